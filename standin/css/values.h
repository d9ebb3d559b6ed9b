// Typed CSS values: what a declaration's text is as an object. A value read from a declaration stays tied to
// it: changing the value (a number, a unit, a string) writes the new text back into the declaration. So do
// its parts (list items, rect sides, colour channels): a handle to a part keeps the value it belongs to.
#pragma once

#include "standin/css/syntax.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::css {

// Kinds and primitive types, by the numbers of the DOM style interfaces; the units added since keep counting
// upwards after them.
namespace unit {
enum : std::uint16_t {
    Inherit = 0,
    PrimitiveValue = 1,
    ValueList = 2,
    Custom = 3,
};
enum : std::uint16_t {
    Unknown = 0,
    Number = 1,
    Percentage = 2,
    Ems = 3,
    Exs = 4,
    Px = 5,
    Cm = 6,
    Mm = 7,
    In = 8,
    Pt = 9,
    Pc = 10,
    Deg = 11,
    Rad = 12,
    Grad = 13,
    Ms = 14,
    S = 15,
    Hz = 16,
    KHz = 17,
    Dimension = 18,
    String = 19,
    Uri = 20,
    Ident = 21,
    Attr = 22,
    Counter = 23,
    Rect = 24,
    RgbColor = 25,
    Rem = 26,
    Ch = 27,
    Dpi = 28,
    Dpcm = 29,
    Dppx = 30,
    Vw = 31,
    Vh = 32,
    Vmin = 33,
    Vmax = 34,
    X = 35,
    Fr = 36,
    StyleValue = 37,
};
} // namespace unit

class CssValue;

// What a handle to a part keeps alive: the outermost value that it belongs to.
std::shared_ptr<Object> whole_of(const std::weak_ptr<CssValue>& whole);

// The parts of counter, rect and colour values.
class CounterValue : public Object {
public:
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::string identifier, list_style = "decimal", separator;
};

class RectValue : public Object {
public:
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::shared_ptr<Object> keepalive() const override { return whole_of(whole); }
    std::shared_ptr<CssValue> sides[4]; // top, right, bottom, left
    std::weak_ptr<CssValue> whole;
};

class RGBColorValue : public Object {
public:
    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::shared_ptr<Object> keepalive() const override { return whole_of(whole); }
    std::shared_ptr<CssValue> channels[4]; // red, green, blue, alpha
    std::weak_ptr<CssValue> whole;
    // 0..255 each.
    void to_bytes(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const;
};

class CssValue : public Object, public generic::TypedSource<generic::form::HandleForm> {
public:
    // What a value writes its new text into when it changes: its declaration, or the value it is part of.
    using Sink = std::function<void(const std::string& text)>;

    const TypeInfo& type() const override;
    std::u16string to_string() const override;
    std::shared_ptr<Object> keepalive() const override { return whole_of(m_whole); }

    std::uint16_t value_type() const { return m_kind; }
    std::uint16_t primitive_type() const { return m_primitive; }
    std::string css_text() const;
    // Takes new text of the same kind of value (a primitive stays primitive); InvalidModificationError else,
    // SyntaxError for text that is not a value.
    void set_css_text(const std::string& text);

    float get_float(std::uint16_t unit) const;
    void set_float(std::uint16_t unit, float value);
    std::string get_string() const;
    void set_string(std::uint16_t type, const std::string& value);
    std::shared_ptr<CounterValue> counter() const;
    std::shared_ptr<RectValue> rect() const;
    std::shared_ptr<RGBColorValue> color() const;

    // Lists.
    std::int32_t length() const { return std::int32_t(m_items.size()); }
    std::shared_ptr<CssValue> item(std::int32_t index) const; // null outside the list
    void append(std::shared_ptr<CssValue> item);

    // Read-only values refuse every change with NoModificationAllowedError.
    void set_read_only(bool value);
    void set_sink(Sink sink) { m_sink = std::move(sink); }

    std::size_t source_size() const override { return m_items.size(); }
    std::shared_ptr<Object> source_element(std::size_t index) const override { return m_items[index]; }
    // Changes when the items are replaced or added to, not when one of them is edited.
    std::uint64_t source_version() const override { return m_version; }

    static std::shared_ptr<CssValue> parse(const std::string& text);
    static std::shared_ptr<CssValue> make_list(bool comma_separated);
    static std::shared_ptr<CssValue> make_number(std::uint16_t unit, double value);

private:
    static std::shared_ptr<CssValue> from_components(const Source& source, const Components& values);
    static std::shared_ptr<CssValue> primitive_from(const Source& source, const ComponentValue& cv);
    void check_writable() const;
    // InvalidAccessError unless the value may take primitive type `type`: a colour channel takes only a
    // number or a percentage.
    void check_part_type(std::uint16_t type) const;
    void changed(); // regenerates the text and tells the sink
    void adopt(const std::shared_ptr<CssValue>& part);
    void adopt_parts(); // the sides of the rect and the channels of the colour
    std::string generate() const;

    std::uint16_t m_kind = unit::PrimitiveValue;
    std::uint16_t m_primitive = unit::Unknown;
    double m_number = 0;
    std::string m_string; // string, uri, ident or attr name; the unit of a dimension
    std::string m_text;   // the text as written, or as regenerated after a change
    std::shared_ptr<CounterValue> m_counter;
    std::shared_ptr<RectValue> m_rect;
    std::shared_ptr<RGBColorValue> m_color;
    std::vector<std::shared_ptr<CssValue>> m_items;
    bool m_comma = false;
    bool m_read_only = false;
    bool m_channel = false; // a channel of a colour: a number or a percentage, as the colour reads it
    std::uint64_t m_version = 0;
    Sink m_sink;
    std::weak_ptr<CssValue> m_whole; // the value this one is a part of
};

// Named colours of CSS and SVG; false for an unknown name.
bool named_color(std::string_view name, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// An alpha byte as a number from 0 to 1, in the fewest decimals (two or three) that read back to the byte,
// as CSS Color writes it.
double alpha_of_byte(std::uint8_t a);

// A number as CSS writes it: the shortest text that reads back to the same 32-bit value.
std::string format_number(double value);

} // namespace pexalo::standin::css
