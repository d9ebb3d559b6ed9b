// Reflection: element properties as live views of their attributes, driven by one table (class, property,
// attribute, kind, default, keywords). A holder reads its attribute when the element's attributes changed
// since it last looked (Element::attributes_version), and writes it when its value is set; each element
// hands out one holder per property, so the value objects taken from it stay live.
#pragma once

#include "bridge/abi/records.h"
#include "standin/svg/values.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pexalo::standin::dom {
class Element;
}

namespace pexalo::standin::svg {

enum class Kind {
    Length,        // SVGAnimatedLength
    LengthList,    // SVGAnimatedLengthList
    Number,        // SVGAnimatedNumber
    NumberList,    // SVGAnimatedNumberList
    NumberPart,    // SVGAnimatedNumber: one of the one-or-two numbers of the attribute
    Integer,       // SVGAnimatedInteger
    IntegerPart,   // SVGAnimatedInteger: one of the one-or-two integers of the attribute
    Boolean,       // SVGAnimatedBoolean
    Enum,          // SVGAnimatedEnumeration over the keywords
    String,        // SVGAnimatedString
    Href,          // SVGAnimatedString over href, or xlink:href where only that is present
    TransformList, // SVGAnimatedTransformList
    Rect,          // SVGAnimatedRect (view box)
    AspectRatio,   // SVGAnimatedPreserveAspectRatio
    OrientType,    // SVGAnimatedEnumeration over orient: auto or an angle
    OrientAngle,   // SVGAnimatedAngle over orient
    StringList,    // SVGStringList, space separated
    CommaList,     // SVGStringList, comma separated (systemLanguage)
    PointList,     // SVGPointList
    AnimPointList, // SVGPointList, read-only
    PathSegList,   // SVGPathSegList
    AnimPathSegList,
};

struct Keyword {
    std::string_view text;
    std::uint16_t code;
};

// Defaults that other attributes of the element decide (reflect.cpp).
enum class Derived {
    None,
    Centre,    // a radial gradient's focus: its centre, "cx" or "cy" by the axis
    KernelSum, // a convolution's divisor: the sum of "kernelMatrix" where it is not zero; zero is in error
    HalfOrder, // a convolution's target cell: the middle of the kernel, floor of the order's part / 2
};

struct Reflected {
    std::string_view klass;     // the class that declares the property
    std::string_view property;  // its managed name
    std::string_view attribute; // the attribute's qualified name
    Kind kind;
    std::string_view fallback = {}; // the value, as attribute text, when the attribute is absent or invalid
    Axis axis = Axis::Other;        // lengths: what a percentage refers to
    std::vector<Keyword> keywords = {};
    int part = 0; // which of one-or-two numbers, or which order a target cell is in the middle of
    Derived derived = Derived::None; // a default that stands before `fallback`
};

// The holder, list or value object of the property of `row` (a row of the reflection table, reflect_table.h)
// for the element behind `element`.
ClrHandle reflect(ClrHandle element, const Reflected& row);

// The font size of `element` in px: the nearest absolute font-size attribute, else 16 (medium).
double font_size(const dom::Element& element);
// The context lengths of `element` resolve against.
LengthContext length_context(const dom::Element& element, Axis axis);
// The nearest ancestor svg element (null for the outermost), and the outermost one.
dom::Element* nearest_viewport(const dom::Element& element);
dom::Element* farthest_viewport(const dom::Element& element);

// Reads an attribute for the object model: a pending write is flushed first.
const std::string* read_attribute(const dom::Element& element, std::string_view name);
void write_attribute(dom::Element& element, std::string_view name, std::string value);

} // namespace pexalo::standin::svg
