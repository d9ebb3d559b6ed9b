/*
 * Turns CSS text into typed values and back, and keeps both in step when either is edited. Parsing
 * runs from parse() through from_components(), which picks a keyword, a list or a single value, to
 * primitive_from(), which types one component. Each value caches its text in m_text: as written
 * after parsing, rebuilt by generate() after an edit. Edits climb: changed() hands the new text to
 * m_sink, and adopt() points a part's sink at its whole. The setters check before they write, so a
 * refused edit changes nothing. Values that hold parts must be owned by a shared_ptr.
 */
#include "standin/css/values.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

namespace pexalo::standin::css {

namespace {

struct NamedColor {
    const char* name;
    // Packed as 0xRRGGBB.
    std::uint32_t rgb;
};
// Names stand in lower case because named_color lowers its argument before the lookup. A colour
// with two spellings, such as gray and grey, needs an entry for each.
constexpr NamedColor kColors[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"grey", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};

struct UnitName {
    const char* name;
    std::uint16_t unit;
};
// Read in both directions: primitive_from looks up the unit of a name, unit_suffix the name of a
// unit. Each name and each unit stands here once, so a number written with its suffix parses back
// to the same unit.
constexpr UnitName kUnits[] = {
    {"em", unit::Ems},    {"ex", unit::Exs}, {"px", unit::Px},     {"cm", unit::Cm},     {"mm", unit::Mm},
    {"in", unit::In},     {"pt", unit::Pt},  {"pc", unit::Pc},     {"deg", unit::Deg},   {"rad", unit::Rad},
    {"grad", unit::Grad}, {"ms", unit::Ms},  {"s", unit::S},       {"hz", unit::Hz},     {"khz", unit::KHz},
    {"rem", unit::Rem},   {"ch", unit::Ch},  {"dpi", unit::Dpi},   {"dpcm", unit::Dpcm}, {"dppx", unit::Dppx},
    {"vw", unit::Vw},     {"vh", unit::Vh},  {"vmin", unit::Vmin}, {"vmax", unit::Vmax}, {"x", unit::X},
    {"fr", unit::Fr},
};

// A percentage has its own token type and no entry in kUnits, so it is answered first. Hz and kHz
// get their usual capitals, which still parse because iequals ignores case. A plain number has no
// entry either and gets an empty suffix.
const char* unit_suffix(std::uint16_t u) {
    if (u == unit::Percentage)
        return "%";
    for (const UnitName& n : kUnits)
        if (n.unit == u)
            return u == unit::Hz ? "Hz" : u == unit::KHz ? "kHz" : n.name;
    return "";
}

// Relies on the order of the unit constants: Number to Dimension and Rem to Fr have to be unbroken
// runs of numeric types. A numeric unit added outside them would be refused by get_float and
// set_float.
bool is_numeric(std::uint16_t u) {
    return (u >= unit::Number && u <= unit::Dimension) || (u >= unit::Rem && u <= unit::Fr);
}

// Units that convert into each other, with the factor to the group's base unit.
struct Conversion {
    int group;
    // How many base units one of this unit makes; a conversion is value * from.factor / to.factor.
    double factor;
};
// The base units are px, deg, ms, Hz and dppx. For example, 2.54cm to pt: 2.54 * (96 / 2.54) =
// 96px, and 96 / (96 / 72) = 72pt. Units that depend on context, such as em, rem and vw, have no
// fixed factor and give nullopt, as do plain numbers and percentages.
std::optional<Conversion> conversion(std::uint16_t u) {
    constexpr double kPi = 3.14159265358979323846;
    switch (u) {
    case unit::Px:
        return Conversion{1, 1};
    case unit::In:
        return Conversion{1, 96};
    case unit::Cm:
        return Conversion{1, 96 / 2.54};
    case unit::Mm:
        return Conversion{1, 96 / 25.4};
    case unit::Pt:
        // 96.0 and not 96, since integer division would make the factor 1 instead of 1.333.
        return Conversion{1, 96.0 / 72};
    case unit::Pc:
        return Conversion{1, 16};
    case unit::Deg:
        return Conversion{2, 1};
    case unit::Rad:
        return Conversion{2, 180 / kPi};
    case unit::Grad:
        return Conversion{2, 0.9};
    case unit::Ms:
        return Conversion{3, 1};
    case unit::S:
        return Conversion{3, 1000};
    case unit::Hz:
        return Conversion{4, 1};
    case unit::KHz:
        return Conversion{4, 1000};
    case unit::Dppx:
    case unit::X:
        return Conversion{5, 1};
    case unit::Dpi:
        return Conversion{5, 1.0 / 96};
    case unit::Dpcm:
        return Conversion{5, 2.54 / 96};
    default:
        return std::nullopt;
    }
}

// Callers go on to use the very thing they have just tested, such as an optional, so this must not
// return.
[[noreturn]] void invalid_access(const std::string& what) {
    throw_dom("InvalidAccessError", what);
}

// Takes the digits without the "#", as a Hash token holds them. Three or six digits leave alpha at
// 255, four or eight set it; any other length, or a character that is no hex digit, gives false.
bool hex_color(const std::string& hex, std::uint8_t rgba[4]) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Checked up front so that the -1 from nibble never enters the arithmetic below.
    for (char c : hex)
        if (nibble(c) < 0)
            return false;
    rgba[3] = 255;
    if (hex.size() == 3 || hex.size() == 4) {
        // A short digit stands for itself written twice, and d * 17 equals d * 16 + d: "f80" gives
        // 255, 136, 0.
        for (std::size_t i = 0; i < hex.size(); ++i)
            rgba[i] = std::uint8_t(nibble(hex[i]) * 17);
        return true;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        for (std::size_t i = 0; i < hex.size() / 2; ++i)
            rgba[i] = std::uint8_t(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));
        return true;
    }
    return false;
}

// The arguments of a function, split at commas or, in the space form, at whitespace and "/".
std::vector<Components> arguments(const Components& children) {
    std::vector<Components> args;
    Components current;
    // A single comma puts the whole list in the comma form, where whitespace no longer splits. "1,
    // 2, 3" gives three arguments and "1 2 3 / 50%" gives four.
    bool commas = std::any_of(children.begin(), children.end(),
                              [](const ComponentValue& c) { return c.is(TokenType::Comma); });
    for (const ComponentValue& cv : children) {
        bool split = commas ? cv.is(TokenType::Comma) : (cv.is_whitespace() || cv.is_delim('/'));
        if (split) {
            // The comma form keeps an empty argument, so "rgb(1,,3)" counts three and then fails
            // on the empty one in primitive_from. The space form drops it, since the spaces around
            // "/" leave empty runs that mean nothing.
            if (!trim(current).empty() || commas)
                args.push_back(trim(std::move(current)));
            current.clear();
        } else {
            current.push_back(cv);
        }
    }
    // The last argument has no separator after it. In the comma form a trailing comma therefore
    // adds an empty argument; a function without children has no arguments.
    if (!trim(current).empty() || commas)
        args.push_back(trim(std::move(current)));
    return args;
}

// Level of one colour channel in the HSL conversion. t is the hue as a fraction of a turn, shifted
// by a third for red and blue; p and q are the lowest and highest level. The level climbs from p
// to q over the first sixth, stays at q up to one half, and falls back to p at two thirds.
double hue_to_rgb(double p, double q, double t) {
    // One step either way is enough, because the caller passes a hue in [0, 1) shifted by a third
    // at most.
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

} // namespace

// For an unknown name r, g and b are left unset, so the result has to be tested before they are
// read.
bool named_color(std::string_view name, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    // Built once, on the first call. Initialisation of a local static is thread-safe, and later
    // calls only read the map.
    static const auto index = [] {
        std::unordered_map<std::string, std::uint32_t> map;
        for (const NamedColor& c : kColors)
            map.emplace(c.name, c.rgb);
        return map;
    }();
    auto it = index.find(ascii_lower(name));
    if (it == index.end())
        return false;
    // Each cast keeps the low eight bits: coral, 0xff7f50, comes apart into 0xff, 0x7f and 0x50.
    r = std::uint8_t(it->second >> 16);
    g = std::uint8_t(it->second >> 8);
    b = std::uint8_t(it->second);
    return true;
}

// Uses two decimals if they lead back to the same byte, otherwise three. 128 gives 0.5, as 0.5 *
// 255 = 127.5 rounds to 128. 127 would give 0.5 as well and come back as 128, so it becomes 0.498.
double alpha_of_byte(std::uint8_t a) {
    double alpha = std::round(a / 255.0 * 100) / 100;
    if (std::lround(alpha * 255) != a)
        alpha = std::round(a / 255.0 * 1000) / 1000;
    return alpha;
}

std::string format_number(double value) {
    // Catches negative zero too, which to_chars would write as "-0".
    if (value == 0)
        return "0";
    char buffer[64];
    // to_chars writes the shortest text that reads back to the same float, whatever the locale.
    // Without the cast, 0.1 set through a float would come out as 0.10000000149011612.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}

// ---- the parts --------------------------------------------------------------------------------------------

std::u16string CounterValue::to_string() const {
    std::string text = separator.empty() ? "counter(" + identifier
                                         : "counters(" + identifier + ", " + serialize_string(separator);
    // The default style is left out: identifier "item", separator "." and style "decimal" give
    // counters(item, "."), and style "lower-roman" adds it as the last argument.
    if (list_style != "decimal")
        text += ", " + list_style;
    return to_u16(text + ")");
}

std::u16string RectValue::to_string() const {
    std::string text = "rect(";
    // The sides are joined by their own texts, so a side given as "auto" is written as "auto".
    for (int i = 0; i < 4; ++i)
        text += (i ? ", " : "") + sides[i]->css_text();
    return to_u16(text + ")");
}

void RGBColorValue::to_bytes(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, std::uint8_t& a) const {
    // A percentage is taken of 255, so 20% gives 51. The get_float calls find a matching type
    // because primitive_from and check_part_type hold channels to numbers and percentages.
    auto channel = [](const CssValue& v, double scale) {
        double x = v.primitive_type() == unit::Percentage ? v.get_float(unit::Percentage) / 100.0 * 255
                                                          : v.get_float(unit::Number) * scale;
        return rounded_within<std::uint8_t>(x, 0, 255);
    };
    r = channel(*channels[0], 1);
    g = channel(*channels[1], 1);
    b = channel(*channels[2], 1);
    // A plain alpha number runs from 0 to 1, unlike the colour channels, so it is scaled first:
    // 0.2 gives 51.
    a = channels[3]->primitive_type() == unit::Percentage
            ? channel(*channels[3], 1)
            : rounded_within<std::uint8_t>(channels[3]->get_float(unit::Number) * 255, 0, 255);
}

std::u16string RGBColorValue::to_string() const {
    // The form depends on the text of the alpha channel and not on its value: "1" gives rgb( with
    // three parts, "100%" gives rgba( with four.
    std::string text = channels[3]->css_text() == "1" ? "rgb(" : "rgba(";
    for (int i = 0; i < 3; ++i)
        text += (i ? ", " : "") + channels[i]->css_text();
    if (channels[3]->css_text() != "1")
        text += ", " + channels[3]->css_text();
    return to_u16(text + ")");
}

// ---- values -------------------------------------------------------------------------------------------

std::u16string CssValue::to_string() const {
    return to_u16(css_text());
}

// Returns the cached text and does not generate, so a parsed "#F80" or hsl() keeps its spelling
// until an edit replaces it.
std::string CssValue::css_text() const {
    return m_text;
}

std::string CssValue::generate() const {
    if (m_kind == unit::ValueList) {
        std::string text;
        // Uses the cached text of each item, so an item has to refresh its own text before the
        // list is regenerated.
        for (std::size_t i = 0; i < m_items.size(); ++i)
            text += (i ? (m_comma ? ", " : " ") : "") + m_items[i]->css_text();
        return text;
    }
    // Inherit and custom values such as "initial" have no data besides their text.
    if (m_kind != unit::PrimitiveValue)
        return m_text;
    switch (m_primitive) {
    case unit::String:
        return serialize_string(m_string);
    case unit::Uri:
        return "url(" + serialize_string(m_string) + ")";
    case unit::Ident:
        return serialize_identifier(m_string);
    case unit::Attr:
        return "attr(" + serialize_identifier(m_string) + ")";
    case unit::Counter:
        return to_utf8(m_counter->to_string());
    case unit::Rect:
        return to_utf8(m_rect->to_string());
    case unit::RgbColor:
        return to_utf8(m_color->to_string());
    case unit::Dimension:
        return format_number(m_number) + serialize_identifier(m_string);
    case unit::Unknown:
        return m_text;
    default:
        // The remaining types are a number and a suffix: 1.5 with unit::Px gives "1.5px".
        return format_number(m_number) + unit_suffix(m_primitive);
    }
}

void CssValue::check_writable() const {
    if (m_read_only)
        throw_dom("NoModificationAllowedError", "The value is read-only.");
}

// Goes down into items, sides and channels because each can be held through a handle of its own,
// and a setter looks only at the flag of the value it is called on.
void CssValue::set_read_only(bool value) {
    m_read_only = value;
    for (auto& item : m_items)
        item->set_read_only(value);
    if (m_rect)
        for (auto& s : m_rect->sides)
            s->set_read_only(value);
    if (m_color)
        for (auto& c : m_color->channels)
            c->set_read_only(value);
}

// The text comes before the sink: a part's sink calls changed() on its whole, whose generate()
// reads the part's new text. An edit of a rect's side thus rewrites the rect value, then a list
// around it, and so on up to the outermost sink.
void CssValue::changed() {
    m_text = generate();
    if (m_sink)
        m_sink(m_text);
}

// A part regenerates its whole when it changes. The part keeps a weak link, so no cycle is made; a handle to
// the part keeps the whole alive (keepalive), and with it the declaration that the whole writes into.
void CssValue::adopt(const std::shared_ptr<CssValue>& part) {
    std::weak_ptr<CssValue> whole = std::static_pointer_cast<CssValue>(shared_from_this());
    part->m_whole = whole;
    // Replaces the sink the part had before, so a part reports to one whole at a time.
    // set_css_text relies on this when it takes over the parts of a parsed value.
    part->set_sink([whole](const std::string&) {
        if (auto w = whole.lock())
            w->changed();
    });
}

void CssValue::adopt_parts() {
    // shared_from_this() throws if no shared_ptr owns this value yet, so parts are adopted after
    // make_shared and not in a constructor.
    std::weak_ptr<CssValue> self = std::static_pointer_cast<CssValue>(shared_from_this());
    if (m_rect) {
        m_rect->whole = self;
        for (auto& s : m_rect->sides)
            adopt(s);
    }
    if (m_color) {
        m_color->whole = self;
        for (auto& c : m_color->channels) {
            adopt(c);
            // From here on the value is held to numbers and percentages, which
            // RGBColorValue::to_bytes depends on.
            c->m_channel = true;
        }
    }
}

void CssValue::check_part_type(std::uint16_t type) const {
    if (m_channel && type != unit::Number && type != unit::Percentage)
        invalid_access("A colour channel is a number or a percentage.");
}

// Finds the object that has to stay alive for a part to keep writing through: the keepalive of the
// whole if it has one, otherwise the whole itself. Null if the whole is already gone.
std::shared_ptr<Object> whole_of(const std::weak_ptr<CssValue>& whole) {
    std::shared_ptr<CssValue> w = whole.lock();
    if (!w)
        return nullptr;
    std::shared_ptr<Object> outer = w->keepalive();
    return outer ? outer : w;
}

float CssValue::get_float(std::uint16_t u) const {
    if (m_kind != unit::PrimitiveValue || !is_numeric(m_primitive))
        invalid_access("The value is not a number.");
    // The same unit needs no factor, so types without a conversion, such as em, percentages and
    // plain numbers, can still be read in their own unit.
    if (u == m_primitive)
        return static_cast<float>(m_number);
    auto from = conversion(m_primitive), to = conversion(u);
    if (!from || !to || from->group != to->group)
        invalid_access("The value cannot be converted to the requested unit.");
    // 1in read in cm: 1 * 96 / (96 / 2.54) = 2.54.
    return static_cast<float>(m_number * from->factor / to->factor);
}

void CssValue::set_float(std::uint16_t u, float value) {
    check_writable();
    // A dimension is numeric but needs a unit name, which this call does not take. The present
    // type is not tested, so a string value can be turned into a number here.
    if (m_kind != unit::PrimitiveValue || !is_numeric(u) || u == unit::Dimension)
        invalid_access("The unit is not a numeric unit.");
    if (!std::isfinite(value))
        invalid_access("The value is not a finite number.");
    check_part_type(u);
    m_primitive = u;
    m_number = value;
    // What belonged to the former type is dropped, so that the getters and generate() find only
    // data of the new one.
    m_string.clear();
    m_counter.reset();
    m_rect.reset();
    m_color.reset();
    changed();
}

std::string CssValue::get_string() const {
    if (m_kind != unit::PrimitiveValue || (m_primitive != unit::String && m_primitive != unit::Uri &&
                                           m_primitive != unit::Ident && m_primitive != unit::Attr))
        invalid_access("The value is not a string.");
    return m_string;
}

void CssValue::set_string(std::uint16_t type, const std::string& value) {
    check_writable();
    if (m_kind != unit::PrimitiveValue ||
        (type != unit::String && type != unit::Uri && type != unit::Ident && type != unit::Attr))
        invalid_access("The type is not a string type.");
    // An empty name would be written as nothing and could not be read back as an identifier.
    // Strings and urls may be empty.
    if ((type == unit::Ident || type == unit::Attr) && value.empty())
        throw_dom("SyntaxError", "An identifier cannot be empty.");
    check_part_type(type);
    m_primitive = type;
    m_string = value;
    m_number = 0;
    m_counter.reset();
    m_rect.reset();
    m_color.reset();
    changed();
}

std::shared_ptr<CounterValue> CssValue::counter() const {
    if (m_primitive != unit::Counter || !m_counter)
        invalid_access("The value is not a counter.");
    return m_counter;
}

std::shared_ptr<RectValue> CssValue::rect() const {
    if (m_primitive != unit::Rect || !m_rect)
        invalid_access("The value is not a rect.");
    return m_rect;
}

std::shared_ptr<RGBColorValue> CssValue::color() const {
    // A named colour keeps the type Ident; its colour is worked out on each call and is not
    // stored.
    if (m_kind == unit::PrimitiveValue && m_primitive == unit::Ident) {
        std::uint8_t r, g, b;
        if (named_color(m_string, r, g, b)) {
            auto c = std::make_shared<RGBColorValue>();
            c->channels[0] = make_number(unit::Number, r);
            c->channels[1] = make_number(unit::Number, g);
            c->channels[2] = make_number(unit::Number, b);
            c->channels[3] = make_number(unit::Number, 1);
            // These channels are not adopted, so an edit could not reach the name they came from;
            // being read-only, they throw instead.
            for (auto& ch : c->channels)
                ch->set_read_only(true);
            return c;
        }
    }
    if (m_primitive != unit::RgbColor || !m_color)
        invalid_access("The value is not a colour.");
    return m_color;
}

std::shared_ptr<CssValue> CssValue::item(std::int32_t index) const {
    // Negative indexes are refused before the cast to size_t, which would turn -1 into a huge
    // number.
    if (index < 0 || std::size_t(index) >= m_items.size())
        return nullptr;
    return m_items[std::size_t(index)];
}

// The list's text grows by the item's alone, so a list made item by item costs the sum of their texts.
void CssValue::append(std::shared_ptr<CssValue> item) {
    // Has to come before the moves below, which leave item null.
    adopt(item);
    if (m_kind == unit::ValueList) {
        // The separator goes in front of every item but the first, so the list is tested before
        // the new item is pushed.
        if (!m_items.empty())
            m_text += m_comma ? ", " : " ";
        m_text += item->css_text();
        m_items.push_back(std::move(item));
    } else {
        m_items.push_back(std::move(item));
        m_text = generate();
    }
    // Goes up whenever the items change, here and in set_css_text.
    ++m_version;
}

std::shared_ptr<CssValue> CssValue::make_list(bool comma_separated) {
    auto v = std::make_shared<CssValue>();
    v->m_kind = unit::ValueList;
    v->m_comma = comma_separated;
    return v;
}

std::shared_ptr<CssValue> CssValue::make_number(std::uint16_t u, double value) {
    auto v = std::make_shared<CssValue>();
    v->m_primitive = u;
    v->m_number = value;
    // Generated at once, because css_text() only returns the cache: unit::Number with 255 gets the
    // text "255".
    v->m_text = v->generate();
    return v;
}

void CssValue::set_css_text(const std::string& text) {
    check_writable();
    // Parsed into a separate value first, so that the checks below can throw while this one is
    // still untouched.
    std::shared_ptr<CssValue> parsed = parse(text);
    if (!parsed)
        throw_dom("SyntaxError", "'" + text + "' is not a valid CSS value.");
    // The kind is fixed but the primitive type is not: "1px" may become "red", but not "1px 2px",
    // which is a list. A colour channel is held to numbers and percentages as well.
    if (parsed->m_kind != m_kind ||
        (m_channel && parsed->m_primitive != unit::Number && parsed->m_primitive != unit::Percentage))
        throw_dom("InvalidModificationError", "'" + text + "' is a different kind of value.");
    m_primitive = parsed->m_primitive;
    m_number = parsed->m_number;
    m_string = parsed->m_string;
    m_counter = parsed->m_counter;
    m_rect = parsed->m_rect;
    m_color = parsed->m_color;
    m_comma = parsed->m_comma;
    m_items.clear();
    // The items still report to the parsed value, which goes away at the end of this call;
    // adopting them again points them at this one.
    for (auto& item : parsed->m_items) {
        adopt(item);
        m_items.push_back(item);
    }
    // Runs after m_rect and m_color are taken over, since it links their sides and channels to
    // this value.
    adopt_parts();
    ++m_version;
    // Takes the text as parsed instead of calling changed(), which would regenerate it and lose
    // the way it was written.
    m_text = parsed->m_text;
    if (m_sink)
        m_sink(m_text);
}

std::shared_ptr<CssValue> CssValue::parse(const std::string& text) {
    Parser parser(text);
    // Outer whitespace is removed because from_components tells a single value from a list by the
    // number of components.
    Components values = trim(parser.component_values());
    if (values.empty() || any_too_deep(values) || any_out_of_range(values))
        return nullptr;
    // Looks at the top level only. These components cannot be part of a value: a semicolon ends a
    // declaration, "!" begins a priority, and a closing bracket here has no partner.
    for (const ComponentValue& cv : values)
        if (cv.is(TokenType::Semicolon) || cv.is(TokenType::BadString) || cv.is(TokenType::BadUrl) ||
            cv.is(TokenType::RightParen) || cv.is(TokenType::RightBracket) || cv.is(TokenType::RightBrace) ||
            cv.is_delim('!') || cv.is_block(TokenType::LeftBrace))
            return nullptr;
    // The source must be the parser's own, as token offsets refer to its preprocessed text.
    return from_components(parser.source(), values);
}

std::shared_ptr<CssValue> CssValue::from_components(const Source& source, const Components& values) {
    if (values.size() == 1) {
        const ComponentValue& only = values[0];
        // The wide keywords count only when they stand alone; in "inherit 1px" the word becomes an
        // ordinary identifier item of a list.
        if (only.is(TokenType::Ident) && iequals(only.token.value, "inherit")) {
            auto v = std::make_shared<CssValue>();
            v->m_kind = unit::Inherit;
            v->m_text = "inherit";
            return v;
        }
        if (only.is(TokenType::Ident) &&
            (iequals(only.token.value, "initial") || iequals(only.token.value, "unset"))) {
            auto v = std::make_shared<CssValue>();
            v->m_kind = unit::Custom;
            // Lowered, so that "UNSET" reads back as "unset".
            v->m_text = ascii_lower(only.token.value);
            return v;
        }
        return primitive_from(source, only);
    }
    // One comma at the top level makes this a comma list, whose whitespace then separates only
    // inside its items.
    bool commas = std::any_of(values.begin(), values.end(),
                              [](const ComponentValue& c) { return c.is(TokenType::Comma); });
    auto list = make_list(commas);
    Components part;
    // Ends the current item. In "a b, c" the first item has three components, one of them
    // whitespace, and becomes a nested space list of two; the second is a plain primitive.
    auto flush = [&] {
        Components item = trim(std::move(part));
        part.clear();
        // Runs of separators leave empty parts, which add no item.
        if (item.empty())
            return;
        // primitive_from does not return null, so v is null here only when the item has several
        // components.
        std::shared_ptr<CssValue> v = item.size() == 1 ? primitive_from(source, item[0]) : nullptr;
        if (!v) { // a group of tokens: space-separated inside a comma list, or standing together
            v = make_list(false);
            for (const ComponentValue& cv : item)
                if (!cv.is_whitespace())
                    v->append(primitive_from(source, cv));
            v->m_text = serialize(source, item); // as written: "1px/2px" is no "1px / 2px"
        }
        list->append(std::move(v));
    };
    for (const ComponentValue& cv : values) {
        if (commas ? cv.is(TokenType::Comma) : cv.is_whitespace())
            flush();
        else
            part.push_back(cv);
    }
    // The last item has no separator after it.
    flush();
    // Replaces the text that append() put together, so the list reads back with its own spacing.
    list->m_text = serialize(source, values);
    return list;
}

// Types one component. The text is stored first, and where nothing below matches, v is returned
// with that text and its default type, so an unrecognised component is kept and not lost.
std::shared_ptr<CssValue> CssValue::primitive_from(const Source& source, const ComponentValue& cv) {
    auto v = std::make_shared<CssValue>();
    v->m_text = serialize(source, cv);
    const Token& t = cv.token;
    if (cv.kind == ComponentValue::Kind::Token) {
        switch (t.type) {
        case TokenType::Number:
            v->m_primitive = unit::Number;
            v->m_number = t.number;
            return v;
        case TokenType::Percentage:
            v->m_primitive = unit::Percentage;
            v->m_number = t.number;
            return v;
        case TokenType::Dimension: {
            v->m_number = t.number;
            // Starts as an unknown dimension that keeps its unit name, which generate() needs to
            // write it. A match in kUnits replaces the type and drops the name.
            v->m_primitive = unit::Dimension;
            v->m_string = t.value;
            for (const UnitName& n : kUnits)
                if (iequals(t.value, n.name)) {
                    v->m_primitive = n.unit;
                    v->m_string.clear();
                }
            return v;
        }
        case TokenType::String:
            v->m_primitive = unit::String;
            v->m_string = t.value;
            return v;
        case TokenType::Url:
            v->m_primitive = unit::Uri;
            v->m_string = t.value;
            return v;
        case TokenType::Ident:
            v->m_primitive = unit::Ident;
            v->m_string = t.value;
            return v;
        case TokenType::Hash: {
            std::uint8_t rgba[4];
            // A name that is not hex digits of a known length, such as "#main", keeps its text but
            // gets no colour.
            if (!hex_color(t.value, rgba))
                return v;
            auto c = std::make_shared<RGBColorValue>();
            for (int i = 0; i < 3; ++i)
                c->channels[i] = make_number(unit::Number, rgba[i]);
            // Alpha goes from a byte to a fraction: "#ff000080" ends in 128 and gets alpha 0.5.
            c->channels[3] = make_number(unit::Number, alpha_of_byte(rgba[3]));
            v->m_primitive = unit::RgbColor;
            v->m_color = c;
            // Links the channels to v, so that editing one rewrites the text from "#f80" to the
            // rgb() form.
            v->adopt_parts();
            return v;
        }
        default:
            return v;
        }
    }
    if (!cv.is_function())
        return v;
    std::string name = ascii_lower(t.value);
    std::vector<Components> args = arguments(cv.children);
    auto single = [&](const Components& arg) -> const ComponentValue* {
        return arg.size() == 1 ? &arg[0] : nullptr;
    };
    // A quoted url arrives as a function with a string argument, an unquoted one as a Url token
    // handled above; both end up as unit::Uri.
    if (name == "url" && args.size() == 1 && single(args[0]) && args[0][0].is(TokenType::String)) {
        v->m_primitive = unit::Uri;
        v->m_string = args[0][0].token.value;
    } else if (name == "attr" && args.size() == 1 && single(args[0]) && args[0][0].is(TokenType::Ident)) {
        v->m_primitive = unit::Attr;
        v->m_string = args[0][0].token.value;
    } else if ((name == "counter" && (args.size() == 1 || args.size() == 2)) ||
               (name == "counters" && (args.size() == 2 || args.size() == 3))) {
        // Filled in on the side and attached to v only when all arguments fit, so the early
        // returns leave v untyped.
        auto c = std::make_shared<CounterValue>();
        const ComponentValue* id = single(args[0]);
        if (!id || !id->is(TokenType::Ident))
            return v;
        c->identifier = id->token.value;
        // Index of the optional style: 1 after the name in counter(), 2 after the name and
        // separator in counters().
        std::size_t next = 1;
        if (name == "counters") {
            const ComponentValue* sep = single(args[1]);
            if (!sep || !sep->is(TokenType::String))
                return v;
            c->separator = sep->token.value;
            next = 2;
        }
        if (next < args.size()) {
            const ComponentValue* style = single(args[next]);
            if (!style || !style->is(TokenType::Ident))
                return v;
            c->list_style = style->token.value;
        }
        v->m_primitive = unit::Counter;
        v->m_counter = c;
    } else if (name == "rect" && args.size() == 4) {
        auto r = std::make_shared<RectValue>();
        for (int i = 0; i < 4; ++i) {
            const ComponentValue* side = single(args[std::size_t(i)]);
            if (!side)
                return v;
            // Any single component may be a side, so lengths and "auto" are both accepted.
            r->sides[i] = primitive_from(source, *side);
        }
        v->m_primitive = unit::Rect;
        v->m_rect = r;
        v->adopt_parts();
    } else if ((name == "rgb" || name == "rgba" || name == "hsl" || name == "hsla") &&
               (args.size() == 3 || args.size() == 4)) {
        std::shared_ptr<CssValue> parts[4];
        for (std::size_t i = 0; i < args.size(); ++i) {
            const ComponentValue* p = single(args[i]);
            // Only a hue may be an angle: an rgb() channel with a unit is no colour.
            if (!p || !(p->is(TokenType::Number) || p->is(TokenType::Percentage) ||
                        (i == 0 && name[0] == 'h' && p->is(TokenType::Dimension))))
                return v;
            parts[i] = primitive_from(source, *p);
        }
        // With three arguments the colour is opaque.
        if (!parts[3])
            parts[3] = make_number(unit::Number, 1);
        if (name[0] == 'h') {
            double h = 0;
            if (parts[0]->m_primitive == unit::Number)
                h = parts[0]->m_number;
            else if (conversion(parts[0]->m_primitive) && conversion(parts[0]->m_primitive)->group == 2)
                h = parts[0]->get_float(unit::Deg);
            else
                return v;
            if (parts[1]->m_primitive != unit::Percentage || parts[2]->m_primitive != unit::Percentage)
                return v;
            // The clamp keeps p and q within 0 to 1, so "150%" counts as 100%.
            double s = std::clamp(parts[1]->m_number / 100, 0.0, 1.0);
            double l = std::clamp(parts[2]->m_number / 100, 0.0, 1.0);
            // The inner fmod keeps the sign of the hue; adding 360 and reducing again brings it
            // into [0, 360). -120 becomes 240, and 480 becomes 120.
            h = std::fmod(std::fmod(h, 360) + 360, 360) / 360;
            // hsl(120, 100%, 50%): l = 0.5 and s = 1 give q = 1 and p = 0. Green reads the hue 1/3
            // and gets q, red at 2/3 and blue at 0 get p, so the channels are 0, 255, 0.
            double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
            parts[0] = make_number(unit::Number, std::round(hue_to_rgb(p, q, h + 1.0 / 3) * 255));
            parts[1] = make_number(unit::Number, std::round(hue_to_rgb(p, q, h) * 255));
            parts[2] = make_number(unit::Number, std::round(hue_to_rgb(p, q, h - 1.0 / 3) * 255));
        }
        auto c = std::make_shared<RGBColorValue>();
        for (int i = 0; i < 4; ++i)
            c->channels[i] = parts[i];
        // An hsl() colour is stored as rgb channels from here on. Its text stays as written until
        // a channel is edited, and is then generated as rgb() or rgba().
        v->m_primitive = unit::RgbColor;
        v->m_color = c;
        v->adopt_parts();
    }
    return v;
}

} // namespace pexalo::standin::css
