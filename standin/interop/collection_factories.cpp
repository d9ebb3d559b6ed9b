// Collections for the tests: no public member of the library returns a bare array list, object array or
// collection base, so the test controls make them by name from a text of comma-separated items (integers,
// "None", anything else a string).
#include "standin/interop/collection_objects.h"
#include "standin/runtime/test_hooks.h"

#include <charconv>

namespace pexalo::standin {
namespace {

ManagedValue parse_item(const std::string& token) {
    if (token == "None")
        return nullptr;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc() && end == token.data() + token.size())
        return box_int(value);
    return box_string(to_u16(token));
}

std::vector<ManagedValue> parse_items(const std::string& text) {
    std::vector<ManagedValue> items;
    if (text.empty())
        return items;
    std::size_t begin = 0;
    while (true) {
        std::size_t comma = text.find(',', begin);
        items.push_back(parse_item(text.substr(begin, comma - begin)));
        if (comma == std::string::npos)
            return items;
        begin = comma + 1;
    }
}

using S = ManagedCollection::Shape;

std::shared_ptr<Object> make(const TypeInfo& type, S shape, const std::string& text) {
    return std::make_shared<ManagedCollection>(type, shape, parse_items(text));
}

const CollectionTypes& types() {
    return collection_types();
}

const TestFactory array_list{"array_list",
                             [](const std::string& t) { return make(types().array_list, S::Growable, t); }};
const TestFactory object_array{
    "object_array", [](const std::string& t) { return make(types().object_array, S::FixedSize, t); }};
const TestFactory object_list{"managed_list",
                              [](const std::string& t) { return make(types().object_list, S::Growable, t); }};
const TestFactory collection_base{
    "collection_base", [](const std::string& t) { return make(types().sample_collection, S::Growable, t); }};
const TestFactory read_only_collection{"read_only_collection_base", [](const std::string& t) {
                                           return make(types().sample_read_only_collection, S::ReadOnly, t);
                                       }};

} // namespace
} // namespace pexalo::standin
