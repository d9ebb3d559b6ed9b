// The generic support types of every element hash, and the test controls that make generic collections
// (no member of the library returns a bare one yet) and read Python collections the way a typed parameter
// is read.
#include "standin/interop/generic/python_side.h"
#include "standin/interop/generic/support.h"
#include "standin/runtime/test_hooks.h"

#include <charconv>
#include <cstdlib>

namespace pexalo::standin::generic {
namespace {

using form::ColorForm;
using form::FloatForm;
using form::HandleForm;
using form::InterfaceForm;
using form::ObjectForm;
using form::PointFForm;
using form::StringForm;
using form::ValueForm;

constexpr char kString[] = "System.String", kSingle[] = "System.Single", kDouble[] = "System.Double",
               kObject[] = "System.Object", kStringArray[] = "System.String[]",
               kColor[] = "Pexalo.Graphix.Color", kPointF[] = "Pexalo.Graphix.PointF",
               kElement[] = "Pexalo.Svg.Dom.Element", kNode[] = "Pexalo.Svg.Dom.Node",
               kLength[] = "Pexalo.Svg.DataTypes.SVGLength", kNumber[] = "Pexalo.Svg.DataTypes.SVGNumber",
               kPoint[] = "Pexalo.Svg.DataTypes.SVGPoint", kTransform[] = "Pexalo.Svg.DataTypes.SVGTransform",
               kPathSeg[] = "Pexalo.Svg.Paths.SVGPathSeg", kCssValue[] = "Pexalo.Svg.Dom.Css.CSSValue",
               kCssRule[] = "Pexalo.Svg.Dom.Css.ICSSRule",
               kStyleSheet[] = "Pexalo.Svg.Dom.Css.ICSSStyleSheet", kFile[] = "Pexalo.Svg.IO.IFile",
               kHandler[] = "Pexalo.Svg.Net.MessageHandler", kContent[] = "Pexalo.Svg.Net.Content",
               kHeaderValue[] = "Pexalo.Svg.Net.Headers.NameValueHeaderValue",
               kFilter[] = "Pexalo.Svg.Net.MessageFilter",
               kColorStop[] = "Pexalo.Svg.Drawing.IInterpolationColor",
               kGlyph[] = "Pexalo.Svg.Rendering.GlyphInfo",
               kRecord[] = "Pexalo.Svg.Dom.Mutations.MutationRecord", kDocument[] = "Pexalo.Svg.SVGDocument";

const EntryPoints::Registrar registrar{[](EntryPoints& e) {
    register_element<StringForm, kString>(e, "CBE911FC");
    register_element<FloatForm, kSingle>(e, "FCB07591");
    register_element<form::DoubleForm, kDouble>(e, "1BA766B5");
    register_element<ObjectForm, kObject>(e, "F372CE9B");
    register_element<HandleForm, kStringArray>(e, "951D0259");
    register_element<ColorForm, kColor>(e, "ADFCB9C9");
    register_element<PointFForm, kPointF>(e, "2A1D6ECF");
    register_element<HandleForm, kElement>(e, "82851B48");
    register_element<HandleForm, kNode>(e, "9435ED09");
    register_element<HandleForm, kLength>(e, "0756D689");
    register_element<HandleForm, kNumber>(e, "B029803F");
    register_element<HandleForm, kPoint>(e, "D700C56F");
    register_element<HandleForm, kTransform>(e, "3F5AD091");
    register_element<HandleForm, kPathSeg>(e, "92872728");
    register_element<HandleForm, kCssValue>(e, "59B69C43");
    register_element<InterfaceForm, kCssRule>(e, "456588AB");
    register_element<InterfaceForm, kStyleSheet>(e, "B3AEA51D");
    register_element<InterfaceForm, kFile>(e, "A3E0FC97");
    register_element<HandleForm, kHandler>(e, "568CC616");
    register_element<HandleForm, kContent>(e, "AC2AC90B");
    register_element<HandleForm, kHeaderValue>(e, "872CD734");
    register_element<HandleForm, kFilter>(e, "D625BA66");
    register_element<InterfaceForm, kColorStop>(e, "7C29B40F");
    register_element<ValueForm, kGlyph>(e, "B4D929B1");
    register_element<HandleForm, kRecord>(e, "B4D53FA0");
    register_element<HandleForm, kDocument>(e, "015C461F");
}};

// ---- test factories -------------------------------------------------------------------------------------
// "generic.<kind>.<element>" from a text of comma-separated items: "None" is the null string or object,
// floats are decimal numbers, PointF items are "x:y", objects are integers or strings.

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
        add_factories<FloatForm, kSingle>("float", parse_float);
        add_factories<ObjectForm, kObject>("object", parse_object);
        add_factories<PointFForm, kPointF>("pointf", parse_point);
    }
} factories;

} // namespace
} // namespace pexalo::standin::generic
