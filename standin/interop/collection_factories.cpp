// Collections for the tests: no public member of the library returns a bare array list, object array or
// collection base, so the test controls make them by name from a text of comma-separated items (integers,
// "None", anything else a string).
#include "bridge/abi/builtin_tables.h"
#include "standin/interop/collection_objects.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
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

// Makes a collection with the named factory and appends its wrapper to the Python list `out`: as an
// `_IListWrapper` (wrap 0), `_ArrListWrapper` (1) or `_ArrayWrapper` (2). 0 done, -1 no such factory or
// wrapping, -2 failed with a Python error pending.
extern "C" __attribute__((visibility("default"))) int
pexalo_testctl_collection(const char* factory, const char* items, int wrap, struct _object* out) {
    using namespace pexalo::standin;
    const TestHooks::Factory* make = TestHooks::instance().factory(factory);
    if (make == nullptr || wrap < 0 || wrap > 2)
        return -1;
    try {
        const auto& olist = *reinterpret_cast<const pexalo::abi::PyObjectListCallbacks*>(
            py::static_table(pexalo::abi::StaticOlist));
        ClrHandle handle = make_handle((*make)(items != nullptr ? items : ""));
        auto write = wrap == 0   ? olist.write_clr_ilist
                     : wrap == 1 ? olist.write_clr_arrlist
                                 : olist.write_clr_array;
        py::PyObj* wrapper = write(handle);
        if (wrapper == nullptr || olist.add(out, wrapper) < 0)
            return -2;
        return 0;
    } catch (...) {
        report_current_exception();
        return -2;
    }
}
