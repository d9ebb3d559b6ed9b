// Test controls: generic collections made from text (no member of the library returns a bare one yet).
// "generic.<kind>.<element>" from a text of comma-separated items: "None" is the null string or object,
// floats are decimal numbers, PointF items are "x:y", objects are integers or strings.
#include "standin/interop/generic/collections.h"
#include "standin/runtime/test_hooks.h"

#include <charconv>
#include <cstdlib>

namespace pexalo::standin::generic {
namespace {

using form::HandleForm;
using form::ObjectForm;
using form::PointFForm;
using form::StringForm;

constexpr char kString[] = "System.String", kSingle[] = "System.Single", kObject[] = "System.Object",
               kPointF[] = "Pexalo.Graphix.PointF", kHandler[] = "Pexalo.Svg.Net.MessageHandler",
               kFilter[] = "Pexalo.Svg.Net.MessageFilter",
               kRecord[] = "Pexalo.Svg.Dom.Mutations.MutationRecord";

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::size_t begin = 0;
    while (true) {
        std::size_t comma = text.find(',', begin);
        items.push_back(text.substr(begin, comma - begin));
        if (comma == std::string::npos)
            return items;
        begin = comma + 1;
    }
}

Managed<StringForm>::Value parse_string(const std::string& s) {
    if (s == "None")
        return std::nullopt;
    return to_u16(s);
}
float parse_float(const std::string& s) {
    return std::strtof(s.c_str(), nullptr);
}
ManagedValue parse_object(const std::string& s) {
    if (s == "None")
        return nullptr;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error == std::errc() && end == s.data() + s.size())
        return box_int(value);
    return box_string(to_u16(s));
}
ShlPointFObject parse_point(const std::string& s) {
    std::size_t colon = s.find(':');
    return ShlPointFObject{parse_float(s.substr(0, colon)),
                           colon == std::string::npos ? 0.0f : parse_float(s.substr(colon + 1))};
}

template <class F, const char* Element, class Parse> void add_factories(const char* name, Parse parse) {
    auto make = [parse](const TypeInfo& (*type)(const GenericTypes&), Shape shape) {
        return [parse, type, shape](const std::string& text) -> std::shared_ptr<Object> {
            std::vector<typename Managed<F>::Value> items;
            for (const std::string& item : split(text))
                items.push_back(parse(item));
            return std::make_shared<TypedCollection<F>>(type(generic_types(Element)), shape,
                                                        std::move(items));
        };
    };
    TestHooks& hooks = TestHooks::instance();
    std::string stem = std::string("generic.");
    hooks.add_factory(stem + "array." + name,
                      make([](const GenericTypes& t) -> const TypeInfo& { return t.array; }, Shape::Array));
    hooks.add_factory(
        stem + "list." + name,
        make([](const GenericTypes& t) -> const TypeInfo& { return t.list_class; }, Shape::List));
    hooks.add_factory(
        stem + "collection." + name,
        make([](const GenericTypes& t) -> const TypeInfo& { return t.collection_class; }, Shape::List));
}

std::shared_ptr<Object> parse_handle(const std::string& s) {
    if (s != "None")
        throw ArgumentError("Only null elements can be made by text.");
    return nullptr;
}

const struct Factories {
    Factories() {
        add_factories<HandleForm, kFilter>("MessageFilter", parse_handle);
        add_factories<HandleForm, kRecord>("MutationRecord", parse_handle);
        add_factories<HandleForm, kHandler>("MessageHandler", parse_handle);
        add_factories<StringForm, kString>("string", parse_string);
        add_factories<form::FloatForm, kSingle>("float", parse_float);
        add_factories<ObjectForm, kObject>("object", parse_object);
        add_factories<PointFForm, kPointF>("pointf", parse_point);
    }
} factories;

} // namespace
} // namespace pexalo::standin::generic
