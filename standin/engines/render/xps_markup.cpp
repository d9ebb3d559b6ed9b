// What cairo's SVG surface writes, read back as XPS elements. cairo writes a small, regular subset of SVG:
// paths and rectangles with their paint in a style attribute; gradients and patterns in user space; images
// as data URIs; clips as clip paths; groups drawn through `use` with a transform, a clip or a mask (a group
// painted with an opacity is masked by a rectangle of that opacity); and glyphs as symbols. Each of these has
// an XPS form; anything else is refused, so that nothing is lost without a word.
#include "standin/engines/render/xps.h"
#include "standin/runtime/errors.h"

#include <glib.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>

namespace pexalo::standin::render {
namespace {

// Deeper than cairo nests groups for any drawing that a page can hold.
constexpr int max_depth = 256;

// The one way out for anything without an XPS form. `what` is set in the middle of a sentence, so
// it takes no capital and no full stop. Since it doesn't return, functions with a result, such as
// `reference`, may end in a call to it.
[[noreturn]] void refuse(const std::string& what) {
    throw InvalidOperation("The drawing can't be written as XPS elements: " + what + ".");
}

// Written with to_chars so that the decimal point doesn't follow the locale; nine significant
// digits, so 1/3 gives "0.333333333".
std::string number(double v) {
    if (!std::isfinite(v))
        refuse("a number is not finite");
    // Rounding leftovers such as 1e-17, and a negative zero, become a plain "0" instead of an
    // exponent or "-0" in the markup.
    if (std::fabs(v) < 1e-9)
        v = 0;
    char buffer[32];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
    return std::string(buffer, r.ptr);
}

std::string pair(double x, double y) {
    return number(x) + "," + number(y);
}

// from_chars takes neither a leading space nor a plus sign, so both are dropped first. An empty
// text is refused here; callers that allow an absent value must test for it beforehand, as
// `attr_number` does.
double parse_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '+'))
        text.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        refuse("a number can't be read");
    return v;
}

// The attribute's text; empty when it is absent.
std::string attr(xmlNode* node, const char* name) {
    // xmlGetProp looks a name up whatever its namespace, so "href" finds `xlink:href` too. It
    // hands over a copy that has to be freed with xmlFree.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

// An attribute that is there but empty counts as absent and gives the fallback; one that holds
// something unreadable is refused, not defaulted.
double attr_number(xmlNode* node, const char* name, double fallback = 0) {
    std::string text = attr(node, name);
    return text.empty() ? fallback : parse_number(text);
}

// The name is compared without its namespace prefix, which libxml keeps apart from it.
bool is(xmlNode* node, const char* name) {
    return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The numbers of a list separated by commas or spaces.
std::vector<double> numbers(std::string_view text) {
    // Runs of separators count as one, so "1, 2" gives two numbers; an empty text gives an empty
    // list, and callers check the count that they need.
    std::vector<double> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ',' || text[i] == ' ' || text[i] == '\n' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::size_t end = text.find_first_of(", \n\t", i);
        if (end == std::string_view::npos)
            end = text.size();
        out.push_back(parse_number(text.substr(i, end - i)));
        i = end;
    }
    return out;
}

// "matrix(a,b,c,d,e,f)", the only transform cairo writes; the identity when absent.
cairo_matrix_t parse_matrix(const std::string& text) {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    if (text.empty())
        return m;
    // An empty text has returned above, so back() has a character to read. "matrix(" takes 7
    // characters and the bracket one more: "matrix(1,0,0,1,5,6)" has 19, of which the middle 11
    // are the list.
    if (text.rfind("matrix(", 0) != 0 || text.back() != ')')
        refuse("the transform \"" + text + "\"");
    std::vector<double> v = numbers(std::string_view(text).substr(7, text.size() - 8));
    if (v.size() != 6)
        refuse("the transform \"" + text + "\"");
    // cairo takes the six numbers in SVG's own order (xx, yx, xy, yy, x0, y0), so they go in as
    // read.
    cairo_matrix_init(&m, v[0], v[1], v[2], v[3], v[4], v[5]);
    return m;
}

// True for the identity, within what a page's numbers can tell apart.
bool identity(const cairo_matrix_t& m) {
    // The same threshold under which `number` writes zero. A transform that passes this test is
    // left out of the markup altogether.
    auto near = [](double v, double to) { return std::fabs(v - to) < 1e-9; };
    return near(m.xx, 1) && near(m.yx, 0) && near(m.xy, 0) && near(m.yy, 1) && near(m.x0, 0) && near(m.y0, 0);
}

// XPS lists a matrix in the same order as SVG does, so what `parse_matrix` read comes out with its
// places unchanged.
std::string matrix_text(const cairo_matrix_t& m) {
    return number(m.xx) + "," + number(m.yx) + "," + number(m.xy) + "," + number(m.yy) + "," + number(m.x0) +
           "," + number(m.y0);
}

// The declarations of a style attribute.
class Style {
public:
    // Splits at semicolons, then at the first colon of each piece; a piece without a colon, such
    // as the blank after a final semicolon, is skipped. Names and values are copied, so a Style
    // may be built from a temporary string and outlive it.
    explicit Style(const std::string& text) {
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t end = text.find(';', i);
            if (end == std::string::npos)
                end = text.size();
            std::string_view item(text.data() + i, end - i);
            std::size_t colon = item.find(':');
            if (colon != std::string_view::npos)
                m_items.emplace_back(trim(item.substr(0, colon)), trim(item.substr(colon + 1)));
            i = end + 1;
        }
    }
    // Returns a copy, so it can be called on a temporary Style. An absent property is told apart
    // from an empty one, which lets callers fall back to an inherited value or to a default.
    std::optional<std::string> get(std::string_view name) const {
        for (const auto& [key, value] : m_items)
            if (key == name)
                return value;
        return std::nullopt;
    }

private:
    static std::string trim(std::string_view s) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        return std::string(s);
    }
    std::vector<std::pair<std::string, std::string>> m_items;
};

// "#AARRGGBB" of "rgb(r%,g%,b%)" (or of components 0 to 255) at `opacity`.
std::string color(const std::string& text, double opacity) {
    // The prefix is tested first, so an empty text is refused before back() is reached. With both
    // tests passed there are at least five characters, and the length below can't wrap round.
    if (text.rfind("rgb(", 0) != 0 || text.back() != ')')
        refuse("the colour \"" + text + "\"");
    std::string_view inner = std::string_view(text).substr(4, text.size() - 5);
    int channel[3];
    int k = 0;
    // `k` counts the components read. The last one has no comma after it, so the loop is left by
    // `break`, which skips the loop's own increment; hence the extra one there. "rgb(1,2)" ends
    // with k at 2 and is refused.
    for (std::size_t i = 0; k < 3; ++k) {
        std::size_t end = inner.find(',', i);
        std::string_view part =
            inner.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        bool percent = !part.empty() && part.back() == '%';
        double v = parse_number(percent ? part.substr(0, part.size() - 1) : part);
        // 100% times 2.55 is 255, so both notations meet on one scale. "rgb(20%,40%,100%)" gives
        // 51, 102 and 255, and with an opacity of 0.5, which rounds to 128, the result is
        // "#803366FF".
        channel[k] = int(std::lround(std::clamp(percent ? v * 2.55 : v, 0.0, 255.0)));
        if (end == std::string_view::npos) {
            ++k;
            break;
        }
        i = end + 1;
    }
    if (k != 3)
        refuse("the colour \"" + text + "\"");
    const int alpha = int(std::lround(std::clamp(opacity, 0.0, 1.0) * 255));
    // Room for the hash, eight digits and the closing NUL.
    char out[10];
    std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", alpha, channel[0], channel[1], channel[2]);
    return out;
}

// Path data as XPS writes it: cairo's commands (M, L, C, Z) with their points as "x,y". A move that ends the
// data draws nothing and is left out. Empty when nothing is left.
std::string path_data(const std::string& d) {
    // The data is copied number by number as text rather than parsed and written again, so
    // coordinates keep the digits that cairo gave them. `pending` views `d` itself, and `out`
    // grows only when a command or the end of the data flushes it.
    std::string out;
    std::vector<std::string_view> pending; // the numbers after the last command
    char command = 0;
    auto flush = [&] {
        if (pending.size() % 2 != 0)
            refuse("path data with an odd number of coordinates");
        for (std::size_t i = 0; i < pending.size(); i += 2) {
            // Parsed for the check alone: a piece that isn't a number is refused here, and the
            // value is dropped.
            parse_number(pending[i]), parse_number(pending[i + 1]);
            out += ' ';
            out.append(pending[i]).append(",").append(pending[i + 1]);
        }
        pending.clear();
    };
    std::size_t i = 0, last_move = std::string::npos;
    while (i < d.size()) {
        char ch = d[i];
        if (ch == ' ' || ch == ',' || ch == '\n' || ch == '\t') {
            ++i;
            continue;
        }
        if (std::strchr("MLCZ", ch) != nullptr) {
            // The points gathered so far belong to the previous command, so they must be written
            // before the new letter is.
            flush();
            command = ch;
            // Remembers the length before the move's separating space, so that cutting back to it
            // removes the whole move. "M 0 0 L 5 5 Z M 0 0" notes 13 at its second M and comes out
            // as "M 0,0 L 5,5 Z"; a lone "M 0 0" notes 0 and comes out empty.
            if (ch == 'M')
                last_move = out.size();
            else
                last_move = std::string::npos;
            if (!out.empty())
                out += ' ';
            out += ch;
            ++i;
            continue;
        }
        // The letter e is let through because it may belong to an exponent, as in "1e-5"; standing
        // alone it fails later as a number. Relative commands, arcs and the like end here.
        if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E')
            refuse(std::string("the path command ") + ch);
        // Closing a figure takes no points, so numbers after a Z need a command of their own.
        if (command == 0 || command == 'Z')
            refuse("path data without a command");
        std::size_t end = d.find_first_of(" ,\n\tMLCZ", i);
        if (end == std::string::npos)
            end = d.size();
        pending.push_back(std::string_view(d).substr(i, end - i));
        i = end;
    }
    flush();
    if (last_move != std::string::npos)
        out.resize(last_move);
    return out;
}

// Corners in order from (x, y), closed: 1, 2, 3, 4 gives "M 1,2 L 4,2 L 4,6 L 1,6 Z". Used for
// shapes, clips, mask areas and image outlines alike, so all of them agree on the form.
std::string rect_data(double x, double y, double w, double h) {
    return "M " + pair(x, y) + " L " + pair(x + w, y) + " L " + pair(x + w, y + h) + " L " + pair(x, y + h) +
           " Z";
}

// The id that "url(#id)" or "#id" names.
std::string reference(const std::string& text) {
    // Paints, clips and masks come as "url(#id)", links as "#id". For "url(#clip0)", 11 characters
    // long, 5 are skipped and 11 - 6 = 5 are kept: "clip0". A reference to anything outside the
    // document fits neither form and is refused.
    if (text.rfind("url(#", 0) == 0 && text.back() == ')')
        return text.substr(5, text.size() - 6);
    if (!text.empty() && text[0] == '#')
        return text.substr(1);
    refuse("the reference \"" + text + "\"");
}

// The width and height in pixels stated by a PNG or JPEG header.
std::pair<int, int> image_pixels(const std::string& data, bool jpeg) {
    // Reads past the end give 0, so a short image can't cause a read outside the string.
    auto byte = [&](std::size_t i) { return i < data.size() ? int(static_cast<unsigned char>(data[i])) : 0; };
    if (!jpeg) {
        if (data.size() < 24)
            refuse("an image that isn't one");
        auto be32 = [&](std::size_t i) {
            return (byte(i) << 24) | (byte(i + 1) << 16) | (byte(i + 2) << 8) | byte(i + 3);
        };
        // The header chunk comes first in a PNG: 8 bytes of signature, 4 of length and 4 of type
        // put the width at 16 and the height at 20. A value with its top bit set comes out
        // negative, which `image_of` refuses as an empty image.
        return {be32(16), be32(20)};
    }
    // Segments start after the two bytes that open a JPEG. Each is a 0xFF, a marker and a length
    // that counts its own two bytes but not the marker's, hence the step of 2 + length.
    std::size_t i = 2;
    while (i + 9 < data.size()) {
        if (byte(i) != 0xFF)
            break;
        int marker = byte(i + 1);
        std::size_t length = std::size_t(byte(i + 2) << 8 | byte(i + 3));
        // Frame headers hold the size, height before width. The three markers left out share the
        // range but aren't frame headers: Huffman tables, a reserved code and arithmetic coding
        // settings.
        if ((marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return {byte(i + 7) << 8 | byte(i + 8), byte(i + 5) << 8 | byte(i + 6)};
        i += 2 + length;
    }
    refuse("an image that isn't one");
}

// XPS readers size an image by the resolution that it states, 96 pixels to the inch when it states none:
// the image's own resolution is taken out (a PNG's pHYs chunk) or set to 96 (a JPEG's JFIF density), so
// that a pixel of it is a unit of the page.
void normalize_resolution(std::string& data, bool jpeg) {
    if (jpeg) {
        // Applies when the JFIF segment comes directly after the start of the image; its name is
        // compared with the closing NUL included, which is why the length 5 is given. Other JPEGs
        // stay as they are.
        if (data.size() > 18 && static_cast<unsigned char>(data[3]) == 0xE0 &&
            data.compare(6, 5, "JFIF\0", 5) == 0) {
            // Unit 1 is dots per inch; the two densities after it are 16-bit numbers, high byte
            // first, so 0 and 96 mean 96 across and 96 down. No length changes, so the rest of the
            // file stays in place.
            data[13] = 1;
            data[14] = 0, data[15] = 96, data[16] = 0, data[17] = 96;
        }
        return;
    }
    // Chunks follow the 8-byte signature. Each has 12 bytes besides its data: length, type and
    // checksum.
    std::size_t i = 8;
    while (i + 12 <= data.size()) {
        std::size_t length = std::size_t(static_cast<unsigned char>(data[i])) << 24 |
                             std::size_t(static_cast<unsigned char>(data[i + 1])) << 16 |
                             std::size_t(static_cast<unsigned char>(data[i + 2])) << 8 |
                             std::size_t(static_cast<unsigned char>(data[i + 3]));
        // Compared by subtraction so that a huge stated length can't wrap the sum round. The
        // loop's condition guarantees that `i + 12` fits, so the right side can't go below zero. A
        // chunk that runs past the end stops the search and leaves the data as it is.
        if (length > data.size() - i - 12)
            return;
        if (data.compare(i + 4, 4, "pHYs") == 0) {
            // The next chunk slides into position `i`, so the loop goes on without advancing;
            // stepping on would jump over it. A pHYs chunk of 9 data bytes takes 21 bytes out.
            data.erase(i, length + 12);
            continue;
        }
        i += length + 12;
    }
}

// What groups give to what they hold: the paint of glyphs is set on the group around them.
struct Inherited {
    // Unset means that no group around has said anything, and `shape` then uses SVG's defaults.
    // Stroke properties aren't carried: `shape` reads them from the element's own style alone.
    std::optional<std::string> fill, fill_opacity, fill_rule;
};

// Starts inside out, so that the first point added sets all four sides and a box that was given no
// point reads as empty.
struct Box {
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;
    void add(const cairo_matrix_t& m, double x, double y) {
        cairo_matrix_transform_point(&m, &x, &y);
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    // All four corners are needed: under a rotation or a skew, any of them can be the outermost,
    // and two opposite ones would give too small a box.
    void add_rect(const cairo_matrix_t& m, double x, double y, double w, double h) {
        add(m, x, y), add(m, x + w, y), add(m, x, y + h), add(m, x + w, y + h);
    }
    // Written as a negation so that a box without width or without height counts as empty as well
    // as an untouched one. `mask_of` takes an empty box to mean that the mask shows nothing.
    bool empty() const { return !(x2 > x1 && y2 > y1); }
};

// Converts one parsed document, once. Methods append markup to the `out` they are given, while the
// parts used gather in `m_out.parts`. A refusal throws from any depth and leaves half-written text
// and a raised depth count behind, so a converter isn't used again after one. The tree, the parts
// and the drawings have to outlive it.
class Converter {
public:
    Converter(XpsParts& parts, const std::vector<XpsDrawing>& drawings)
        : m_parts(parts), m_drawings(drawings) {}

    XpsMarkup run(xmlNode* root) {
        // The ids come first, because an element may refer to one that stands later in the
        // document or inside `defs`.
        index(root);
        for (xmlNode* n = root->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE && !is(n, "defs"))
                element(n, {}, m_out.text);
        // The result is moved out, which leaves the converter without its text and parts.
        return std::move(m_out);
    }

private:
    // Holds either a stored part with its size in pixels, or a drawing; for a drawing the part is
    // empty and the size stays 0.
    struct Image {
        std::string part;
        int width = 0, height = 0; // pixels
        // Points into the caller's list of drawings, which mustn't change during the conversion.
        const XpsDrawing* drawing = nullptr;
    };

    // Covers `node`, its later siblings and all that they hold, with definitions included, since
    // these are reached by id alone.
    void index(xmlNode* node) {
        for (xmlNode* n = node; n != nullptr; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            std::string id = attr(n, "id");
            if (!id.empty())
                m_ids[id] = n;
            index(n->children);
        }
    }

    // Refuses instead of giving null, so callers use the result without a test.
    xmlNode* find(const std::string& id) {
        auto it = m_ids.find(id);
        if (it == m_ids.end())
            refuse("a reference to an element that isn't there");
        return it->second;
    }

    void children(xmlNode* node, const Inherited& inherited, std::string& out) {
        for (xmlNode* n = node->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                element(n, inherited, out);
    }

    // The count rises through references as well as through nesting, since `use`, patterns and
    // masks come back here for what they hold. An element that refers to itself is therefore
    // refused at level 257 instead of recursing without end.
    void element(xmlNode* node, const Inherited& inherited, std::string& out) {
        if (++m_depth > max_depth)
            refuse("groups nested too deeply");
        if (is(node, "g"))
            group(node, inherited, out);
        else if (is(node, "use"))
            use(node, inherited, out);
        else if (is(node, "path"))
            shape(node, path_data(attr(node, "d")), inherited, out);
        else if (is(node, "rect"))
            shape(node,
                  rect_data(attr_number(node, "x"), attr_number(node, "y"), attr_number(node, "width"),
                            attr_number(node, "height")),
                  inherited, out);
        else if (is(node, "image"))
            image(node, parse_matrix(attr(node, "transform")), out);
        else if (!(is(node, "defs") || is(node, "clipPath") || is(node, "mask") || is(node, "pattern") ||
                   is(node, "linearGradient") || is(node, "radialGradient") || is(node, "filter") ||
                   is(node, "symbol")))
            refuse(std::string("the element <") + reinterpret_cast<const char*>(node->name) + ">");
        // Not reached when something below refuses; that ends the whole conversion, so the count
        // no longer matters then.
        --m_depth;
    }

    // `inherited` is taken by value: what this element sets reaches its own content and leaves the
    // caller's copy, which its siblings get, untouched.
    static Inherited inherit(xmlNode* node, Inherited inherited) {
        Style style(attr(node, "style"));
        if (auto v = style.get("fill"))
            inherited.fill = v;
        if (auto v = style.get("fill-opacity"))
            inherited.fill_opacity = v;
        if (auto v = style.get("fill-rule"))
            inherited.fill_rule = v;
        return inherited;
    }

    // Canvases for what the element does to what it holds: its transform, clip, opacity and mask.
    // False when the mask leaves nothing to show.
    bool open_group(xmlNode* node, const cairo_matrix_t& transform, std::string& out, int& opened) {
        // Writes opening tags and adds their number to `opened`, which the caller passes to
        // `close_groups`. Each `return false` comes before anything is written, and the caller
        // then drops the element.
        std::string clip = attr(node, "clip-path"), mask = attr(node, "mask"), filter = attr(node, "filter");
        double opacity = attr_number(node, "opacity", 1);
        if (!filter.empty())
            refuse("a filter");
        std::string mask_brush, mask_area;
        if (!mask.empty()) {
            // Two kinds of mask are told apart here: a single rectangle of plain colour becomes an
            // opacity and a clip, anything else a brush. The first is far simpler markup for what
            // is the usual way of drawing a group with an opacity.
            xmlNode* content = mask_content(find(reference(mask)));
            if (xmlNode* rect = uniform_rect(content)) {
                // A group drawn with an opacity: a mask of one rectangle of that opacity.
                opacity *= parse_number(Style(attr(rect, "style")).get("fill-opacity").value_or("1"));
                mask_area = rect_data(attr_number(rect, "x"), attr_number(rect, "y"),
                                      attr_number(rect, "width"), attr_number(rect, "height"));
            } else {
                std::optional<std::string> brush = mask_of(content);
                if (!brush)
                    return false;
                mask_brush = std::move(*brush);
            }
            if (opacity <= 0)
                return false;
        }
        // No canvas is written when there is nothing for it to say. `use` relies on this: `opened`
        // still at 0 tells it that no transform, clip or mask stands in the way of writing a glyph
        // as one path.
        if (!(identity(transform) && clip.empty() && opacity == 1 && mask_brush.empty())) {
            out += "<Canvas";
            // The transform goes on the same canvas as the clip, the opacity and the mask. It
            // applies to them too, as an SVG element's clip and mask lie in its own, transformed
            // space.
            if (!identity(transform))
                out += " RenderTransform=\"" + matrix_text(transform) + "\"";
            if (!clip.empty())
                out += " Clip=\"" + clip_geometry(find(reference(clip)), attr(node, "clip-rule")) + "\"";
            if (opacity != 1)
                out += " Opacity=\"" + number(std::clamp(opacity, 0.0, 1.0)) + "\"";
            out += ">";
            if (!mask_brush.empty())
                out += "<Canvas.OpacityMask>" + mask_brush + "</Canvas.OpacityMask>";
            ++opened;
        }
        // A canvas has one clip, and the group's own may have taken it, so the mask's rectangle
        // needs a second canvas within. With a mask of opacity 1 and nothing else to say, this is
        // the only one written.
        if (!mask_area.empty()) { // inside the group's clip; the group's opacity covers it
            out += "<Canvas Clip=\"F 1 " + mask_area + "\">";
            ++opened;
        }
        return true;
    }

    // Every tag that `open_group` opens is a Canvas, so a count is enough to close them in order.
    static void close_groups(std::string& out, int opened) {
        for (int i = 0; i < opened; ++i)
            out += "</Canvas>";
    }

    void group(xmlNode* node, const Inherited& inherited, std::string& out) {
        int opened = 0;
        // The group is built in a string of its own and appended once it is complete and closed.
        std::string inner;
        if (!open_group(node, parse_matrix(attr(node, "transform")), inner, opened))
            return;
        children(node, inherit(node, inherited), inner);
        close_groups(inner, opened);
        out += inner;
    }

    void use(xmlNode* node, const Inherited& inherited, std::string& out) {
        xmlNode* target = find(reference(attr(node, "href")));
        cairo_matrix_t transform = parse_matrix(attr(node, "transform"));
        const double x = attr_number(node, "x"), y = attr_number(node, "y");
        std::string inner;
        int opened = 0;
        cairo_matrix_t shift;
        // The x and y of a `use` move its target before the transform of the `use` applies, so the
        // shift must come first in every product below.
        cairo_matrix_init_translate(&shift, x, y);
        // An image takes the transform itself when nothing else comes between.
        const bool plain = attr(node, "clip-path").empty() && attr(node, "mask").empty() &&
                           attr(node, "opacity").empty() && attr(node, "filter").empty();
        if (is(target, "image") && plain) {
            // cairo applies the first matrix first: with x = 10 and a transform that doubles, the
            // origin lands at 20, not 10. The result may be one of the operands.
            cairo_matrix_multiply(&shift, &shift, &transform);
            image(target, shift, out);
            return;
        }
        if (!open_group(node, transform, inner, opened))
            return;
        // The style of the `use` overrides that of the groups around it, and this is how a glyph's
        // outline, which needs no paint of its own, gets its colour.
        Inherited given = inherit(node, inherited);
        if (is(target, "image")) {
            image(target, shift, inner);
        } else if (is(target, "symbol") && opened == 0 && single_path(target)) {
            // A glyph: its outline, moved to its place.
            shape(single_path(target), path_data(attr(single_path(target), "d")), given, inner, &shift);
        } else if (is(target, "symbol") || is(target, "g")) {
            // The transform of the `use` is already on the canvas that `open_group` wrote, so just
            // the shift is left to add, and a shift of nothing needs no canvas.
            if (!identity(shift))
                inner += "<Canvas RenderTransform=\"" + matrix_text(shift) + "\">";
            // `element` draws nothing for a symbol met on its own, so its children are drawn
            // directly. A group goes through `element`, so that its own transform, clip and mask
            // count.
            if (is(target, "symbol"))
                children(target, given, inner);
            else
                element(target, given, inner);
            if (!identity(shift))
                inner += "</Canvas>";
        } else {
            refuse(std::string("a reference to <") + reinterpret_cast<const char*>(target->name) + ">");
        }
        close_groups(inner, opened);
        out += inner;
    }

    // The only element of `node` when that is a path.
    static xmlNode* single_path(xmlNode* node) {
        // Two or more elements, or one of another kind, give null, and the symbol is then drawn
        // through its children. Text between the elements isn't counted.
        xmlNode* only = nullptr;
        for (xmlNode* n = node->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE) {
                if (only != nullptr)
                    return nullptr;
                only = n;
            }
        return only != nullptr && is(only, "path") ? only : nullptr;
    }

    // A path or a rectangle, filled and stroked as its style says, under `outer` after its own transform.
    void shape(xmlNode* node, const std::string& data, const Inherited& inherited, std::string& out,
               const cairo_matrix_t* outer = nullptr) {
        // Empty outlines are ordinary: a glyph for a space has nothing to draw.
        if (data.empty())
            return;
        Style style(attr(node, "style"));
        // The element's own style wins over what the groups gave.
        auto property = [&](const char* name, const std::optional<std::string>& given) {
            std::optional<std::string> v = style.get(name);
            return v ? v : given;
        };
        std::optional<std::string> fill = property("fill", inherited.fill);
        std::optional<std::string> fill_opacity = property("fill-opacity", inherited.fill_opacity);
        std::optional<std::string> rule = property("fill-rule", inherited.fill_rule);
        std::string fill_attr, fill_element, stroke_attr, stroke_element, stroke_props;
        // A fill that nobody set is opaque black, SVG's default. `paint` fills at most one of the
        // two strings: the attribute for a plain colour, the element for a brush. Both stay empty
        // when there is nothing to paint.
        paint(fill.value_or("rgb(0%,0%,0%)"), fill_opacity ? parse_number(*fill_opacity) : 1, fill_attr,
              fill_element);
        // A stroke of no width is left out entirely, which also keeps the divisions by the width
        // in `stroke_properties` away from zero.
        const double width = style.get("stroke-width") ? parse_number(*style.get("stroke-width")) : 1;
        std::optional<std::string> stroke = style.get("stroke");
        if (stroke && width > 0) {
            std::optional<std::string> opacity = style.get("stroke-opacity");
            paint(*stroke, opacity ? parse_number(*opacity) : 1, stroke_attr, stroke_element);
            // `stroke_props` doubles as the sign that there is a stroke: it stays empty when the
            // stroke's paint turns out to be none, and all the tests below go by it.
            if (!stroke_attr.empty() || !stroke_element.empty())
                stroke_props = stroke_properties(style, width);
        }
        if (fill_attr.empty() && fill_element.empty() && stroke_props.empty())
            return;
        const bool even_odd = rule && *rule == "evenodd";
        out += "<Path";
        // The element's own transform comes first, then the glyph's place from `use`.
        cairo_matrix_t transform = parse_matrix(attr(node, "transform"));
        if (outer != nullptr)
            cairo_matrix_multiply(&transform, &transform, outer);
        if (!identity(transform))
            out += " RenderTransform=\"" + matrix_text(transform) + "\"";
        // In path data "F 0" is the even-odd rule and "F 1" the nonzero one; XPS takes even-odd
        // when none is stated, so the rule is written in both cases.
        out += " Data=\"F " + std::string(even_odd ? "0 " : "1 ") + data + "\"";
        if (!fill_attr.empty())
            out += " Fill=\"" + fill_attr + "\"";
        if (!stroke_props.empty()) {
            if (!stroke_attr.empty())
                out += " Stroke=\"" + stroke_attr + "\"";
            out += stroke_props;
        }
        // Plain colours are complete as attributes, so the tag closes itself; brushes need child
        // elements, and the fill's goes before the stroke's.
        if (fill_element.empty() && (stroke_props.empty() || stroke_element.empty())) {
            out += "/>";
            return;
        }
        out += ">";
        if (!fill_element.empty())
            out += "<Path.Fill>" + fill_element + "</Path.Fill>";
        if (!stroke_props.empty() && !stroke_element.empty())
            out += "<Path.Stroke>" + stroke_element + "</Path.Stroke>";
        out += "</Path>";
    }

    // `width` must be above zero, which `shape` has checked. The cap is written three times
    // because XPS sets the ends of the line and of its dashes apart, where cairo has one cap for
    // all of them.
    static std::string stroke_properties(const Style& style, double width) {
        std::string out = " StrokeThickness=\"" + number(width) + "\"";
        std::string cap = style.get("stroke-linecap").value_or("butt");
        const char* xps_cap = cap == "round" ? "Round" : cap == "square" ? "Square" : "Flat";
        out += std::string(" StrokeStartLineCap=\"") + xps_cap + "\" StrokeEndLineCap=\"" + xps_cap +
               "\" StrokeDashCap=\"" + xps_cap + "\"";
        std::string join = style.get("stroke-linejoin").value_or("miter");
        out += std::string(" StrokeLineJoin=\"") +
               (join == "round"   ? "Round"
                : join == "bevel" ? "Bevel"
                                  : "Miter") +
               "\"";
        // Anything that isn't round or bevel is written as a miter join, so the limit goes with
        // it; SVG's default is 4, and a limit below 1 is raised to 1.
        if (join != "round" && join != "bevel")
            out += " StrokeMiterLimit=\"" +
                   number(std::max(1.0, parse_number(style.get("stroke-miterlimit").value_or("4")))) + "\"";
        std::optional<std::string> dashes = style.get("stroke-dasharray");
        if (dashes && *dashes != "none") {
            // XPS dashes are in units of the stroke's thickness; an odd list repeats, as in cairo.
            std::vector<double> list = numbers(*dashes);
            if (list.size() % 2 != 0)
                list.insert(list.end(), list.begin(), list.end());
            // A list of zeros alone would draw no dash, so it is left out and the line is solid.
            // Otherwise lengths and offset are divided by the width: dashes "6 3" with an offset
            // of 4 at width 2 become "3 1.5" with an offset of 2.
            if (std::any_of(list.begin(), list.end(), [](double d) { return d > 0; })) {
                out += " StrokeDashArray=\"";
                for (std::size_t i = 0; i < list.size(); ++i)
                    out += (i ? " " : "") + number(list[i] / width);
                out += "\" StrokeDashOffset=\"" +
                       number(parse_number(style.get("stroke-dashoffset").value_or("0")) / width) + "\"";
            }
        }
        return out;
    }

    // The brush of a paint: a colour for the attribute, or a brush element; neither for "none".
    void paint(const std::string& text, double opacity, std::string& color_attr, std::string& element) {
        // Both outputs stay empty, which is how callers recognise that nothing is painted.
        if (text == "none")
            return;
        if (text.rfind("rgb(", 0) == 0) {
            // For a plain colour the opacity goes into its alpha; the brushes carry it as an
            // attribute of their own.
            color_attr = color(text, opacity);
            return;
        }
        xmlNode* source = find(reference(text));
        if (is(source, "linearGradient") || is(source, "radialGradient"))
            gradient(source, opacity, color_attr, element);
        else if (is(source, "pattern"))
            element = pattern(source, opacity);
        else
            refuse(std::string("the paint <") + reinterpret_cast<const char*>(source->name) + ">");
    }

    void gradient(xmlNode* node, double opacity, std::string& color_attr, std::string& element) {
        std::vector<std::pair<double, std::string>> stops;
        for (xmlNode* n = node->children; n != nullptr; n = n->next) {
            if (n->type != XML_ELEMENT_NODE || !is(n, "stop"))
                continue;
            Style style(attr(n, "style"));
            double stop_opacity = parse_number(style.get("stop-opacity").value_or("1"));
            // Each stop's own opacity goes into the alpha of its colour. The opacity of the whole
            // paint is kept apart for the brush, unless the gradient shrinks to one colour.
            stops.emplace_back(std::clamp(attr_number(n, "offset"), 0.0, 1.0),
                               color(style.get("stop-color").value_or("rgb(0%,0%,0%)"), stop_opacity));
        }
        if (stops.empty())
            return;
        // One stop is the same colour everywhere, so it is handed back as a plain colour and no
        // brush is begun.
        if (stops.size() == 1) {
            color_attr = color_with_opacity(stops[0].second, opacity);
            return;
        }
        const bool linear = is(node, "linearGradient");
        const char* kind = linear ? "LinearGradientBrush" : "RadialGradientBrush";
        std::string spread = attr(node, "spreadMethod");
        element =
            std::string("<") + kind +
            " MappingMode=\"Absolute\" ColorInterpolationMode=\"SRgbLinearInterpolation\" SpreadMethod=\"" +
            (spread == "repeat"    ? "Repeat"
             : spread == "reflect" ? "Reflect"
                                   : "Pad") +
            "\"";
        if (opacity != 1)
            element += " Opacity=\"" + number(std::clamp(opacity, 0.0, 1.0)) + "\"";
        // The gradient's transform is taken into its points where they can say it alone (some readers
        // apply a brush's transform the wrong way round).
        cairo_matrix_t transform = parse_matrix(attr(node, "gradientTransform"));
        if (linear) {
            double x0 = attr_number(node, "x1"), y0 = attr_number(node, "y1");
            double x1 = attr_number(node, "x2"), y1 = attr_number(node, "y2");
            // Lines of one colour run across the gradient: across (x1 - x0, y1 - y0) before the transform
            // and across its image `n` after it; the end point is moved along them to where the gradient
            // runs straight from the start.
            double nx = y0 - y1, ny = x1 - x0;
            // Transformed as a direction, without the translation; the two end points below are
            // places and take the whole transform.
            cairo_matrix_transform_distance(&transform, &nx, &ny);
            cairo_matrix_transform_point(&transform, &x0, &y0);
            cairo_matrix_transform_point(&transform, &x1, &y1);
            // For (0,0) to (10,0) under matrix(1,0,1,1,0,0), the line across becomes (10,10), so
            // the gradient runs along (-10,10) and mm is 200. The end point stays at (10,0), k is
            // -100 / 200 = -0.5, and the end moves to (5,-5), where the original x is still 10.
            const double mx = -ny, my = nx, mm = mx * mx + my * my;
            // Zero when the two ends coincide or the transform flattens the line across. There is
            // no direction to project on then, and the points are written as they fell.
            if (mm > 0) {
                const double k = ((x1 - x0) * mx + (y1 - y0) * my) / mm;
                element += " StartPoint=\"" + pair(x0, y0) + "\" EndPoint=\"" +
                           pair(x0 + k * mx, y0 + k * my) + "\"";
            } else {
                element += " StartPoint=\"" + pair(x0, y0) + "\" EndPoint=\"" + pair(x1, y1) + "\"";
            }
        } else {
            double cx = attr_number(node, "cx"), cy = attr_number(node, "cy");
            // A focus that isn't given lies in the centre.
            double fx = attr_number(node, "fx", cx), fy = attr_number(node, "fy", cy);
            double rx = attr_number(node, "r"), ry = rx;
            // Scaling and moving turn the circle into an upright ellipse, which two radii can say:
            // radius 5 under scales 2 and 3 gives 10 and 15. A mirrored axis gives the same
            // ellipse, hence fabs. Rotation and skew can't be said that way and stay in the
            // brush's Transform.
            if (transform.xy == 0 && transform.yx == 0) {
                cairo_matrix_transform_point(&transform, &cx, &cy);
                cairo_matrix_transform_point(&transform, &fx, &fy);
                rx *= std::fabs(transform.xx), ry *= std::fabs(transform.yy);
            } else {
                element += " Transform=\"" + matrix_text(transform) + "\"";
            }
            // The brush's opening tag is already begun in `element`. It must be emptied before a
            // colour is returned, or the caller would write the unfinished tag along with it.
            if (!(rx > 0 && ry > 0)) {
                // A circle of no size: what lies beyond it, the last stop's colour, covers everything.
                element.clear();
                color_attr = color_with_opacity(stops.back().second, opacity);
                return;
            }
            element += " Center=\"" + pair(cx, cy) + "\" GradientOrigin=\"" + pair(fx, fy) + "\" RadiusX=\"" +
                       number(rx) + "\" RadiusY=\"" + number(ry) + "\"";
        }
        element += std::string("><") + kind + ".GradientStops>";
        for (const auto& [offset, c] : stops)
            element += "<GradientStop Color=\"" + c + "\" Offset=\"" + number(offset) + "\"/>";
        element += std::string("</") + kind + ".GradientStops></" + kind + ">";
    }

    // Takes the form that `color` gives and scales its first two digits: "#80FF0000" at 0.5 goes
    // from 128 to 64 and becomes "#40FF0000".
    static std::string color_with_opacity(const std::string& c, double opacity) {
        int alpha = int(std::strtol(c.substr(1, 2).c_str(), nullptr, 16));
        char out[3];
        std::snprintf(out, sizeof out, "%02X", int(std::lround(alpha * std::clamp(opacity, 0.0, 1.0))));
        return "#" + std::string(out) + c.substr(3);
    }

    // A brush's viewport under `transform`: the transform is taken into the viewport where it only scales
    // and moves, else given as the brush's own.
    static std::string viewport(double x, double y, double w, double h, const cairo_matrix_t& transform) {
        // A tile of 0,0,8,8 scaled by 2 and moved by 10 both ways becomes "10,10,16,16". Scales
        // must be positive, since a mirrored tile would get a negative size.
        if (transform.xy == 0 && transform.yx == 0 && transform.xx > 0 && transform.yy > 0)
            return pair(x * transform.xx + transform.x0, y * transform.yy + transform.y0) + "," +
                   pair(w * transform.xx, h * transform.yy);
        // The text closes the Viewport attribute and opens a Transform one without closing it. The
        // quote that the caller adds after the call ends whichever attribute was last, so this
        // must stay inside quotes.
        return pair(x, y) + "," + pair(w, h) + "\" Transform=\"" + matrix_text(transform);
    }

    // A pattern tile: an image brush when the tile is an image, else a visual brush of what it holds.
    std::string pattern(xmlNode* node, double opacity) {
        const double w = attr_number(node, "width"), h = attr_number(node, "height");
        const double x = attr_number(node, "x"), y = attr_number(node, "y");
        // Tiles of no size would also give a brush whose viewport has no area.
        if (!(w > 0 && h > 0))
            refuse("an empty pattern");
        cairo_matrix_t transform = parse_matrix(attr(node, "patternTransform"));
        // Shared by both kinds of brush below; each adds its own Viewbox, in pixels for an image
        // and in the tile's units for a visual.
        std::string common = " Viewport=\"" + viewport(x, y, w, h, transform) +
                             "\" ViewportUnits=\"Absolute\" ViewboxUnits=\"Absolute\" TileMode=\"Tile\"";
        if (opacity != 1)
            common += " Opacity=\"" + number(std::clamp(opacity, 0.0, 1.0)) + "\"";
        xmlNode* only = nullptr;
        int count = 0;
        for (xmlNode* n = node->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                only = n, ++count;
        // The short form holds when the tile is one image, neither moved, transformed, masked nor
        // clipped. Anything more goes to the visual brush, which can show whatever `element` can.
        if (count == 1 && is(only, "use") && attr(only, "transform").empty() && attr(only, "x").empty() &&
            attr(only, "y").empty() && attr(only, "mask").empty() && attr(only, "clip-path").empty()) {
            xmlNode* target = find(reference(attr(only, "href")));
            if (is(target, "image") && attr(target, "x").empty() && attr(target, "y").empty()) {
                const Image& image = image_of(target);
                // The image must cover the tile exactly, one pixel to the unit; a larger or
                // smaller one would be stretched by the brush. A drawing has no part to name and
                // needs the visual brush too.
                if (image.drawing == nullptr && image.width == w && image.height == h)
                    return "<ImageBrush ImageSource=\"" + image.part + "\" Viewbox=\"0,0," +
                           pair(image.width, image.height) + "\"" + common + "/>";
            }
        }
        std::string visual;
        // Nothing is inherited: a tile's content takes its paint from itself, not from the shape
        // that the pattern fills.
        children(node, {}, visual);
        return "<VisualBrush Viewbox=\"" + pair(x, y) + "," + pair(w, h) + "\"" + common +
               "><VisualBrush.Visual><Canvas>" + visual + "</Canvas></VisualBrush.Visual></VisualBrush>";
    }

    // Decodes an image that has an id once, however many elements use it. The reference stays good
    // while more images are added, since neither a map nor a deque moves its elements when it
    // grows at the end; a vector for the images without an id would break that.
    const Image& image_of(xmlNode* node) {
        std::string id = attr(node, "id");
        auto found = m_images.find(id);
        if (!id.empty() && found != m_images.end())
            return found->second;
        Image image;
        std::string href = attr(node, "href");
        const std::string marker = xps_drawing_uri(0);
        // Dropping the single digit of index 0 leaves "xps-drawing:", so the scheme is spelled in
        // one place, `xps_drawing_uri`.
        const std::string marker_prefix = marker.substr(0, marker.size() - 1);
        if (href.rfind(marker_prefix, 0) == 0) {
            std::size_t k = 0;
            std::string_view digits = std::string_view(href).substr(marker_prefix.size());
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), k);
            // The index must fill the rest of the URI and lie within the list; "xps-drawing:" with
            // nothing after it is refused as well.
            if (r.ec != std::errc() || r.ptr != digits.data() + digits.size() || k >= m_drawings.size())
                refuse("a drawing that isn't there");
            image.drawing = &m_drawings[k];
        } else {
            const bool png = href.rfind("data:image/png;base64,", 0) == 0;
            const bool jpeg = href.rfind("data:image/jpeg;base64,", 0) == 0;
            if (!png && !jpeg)
                refuse("an image that isn't a PNG or JPEG data URI");
            std::string data = href.substr(href.find(',') + 1);
            gsize length = 0;
            // Decoding in place works because the bytes take less room than their base64 text; the
            // string is then cut to the decoded length.
            g_base64_decode_inplace(data.data(), &length);
            data.resize(length);
            // Done before the image is stored, since the part must hold the data with its
            // resolution already settled.
            normalize_resolution(data, jpeg);
            std::tie(image.width, image.height) = image_pixels(data, jpeg);
            if (image.width <= 0 || image.height <= 0)
                refuse("an empty image");
            image.part = m_parts.add_image(std::move(data), jpeg);
            // `m_parts` serves the whole document, while this set names what the present markup
            // needs.
            m_out.parts.insert(image.part);
        }
        if (id.empty()) {
            m_anonymous.push_back(std::move(image));
            return m_anonymous.back();
        }
        return m_images[id] = std::move(image);
    }

    // An image over its width and height, under `transform`; or the drawing that it stands for.
    void image(xmlNode* node, const cairo_matrix_t& transform, std::string& out) {
        const Image& image = image_of(node);
        const double x = attr_number(node, "x"), y = attr_number(node, "y");
        // Without a size of its own an image takes a unit for each pixel. A drawing has no pixels,
        // so a mark for one without a width and height falls to the test below and shows nothing.
        const double w = attr_number(node, "width", image.width),
                     h = attr_number(node, "height", image.height);
        if (!(w > 0 && h > 0))
            return;
        if (image.drawing != nullptr) {
            // The unit square stands for the drawing's area.
            cairo_matrix_t m, unit;
            // Maps the drawing's own units onto the image's rectangle, before the transform. A
            // drawing of 200 x 100 on a unit square is scaled by 0.005 and 0.01; under a transform
            // of 400 and 200 it ends up at twice its size both ways.
            cairo_matrix_init(&unit, w / image.drawing->width, 0, 0, h / image.drawing->height, x, y);
            cairo_matrix_multiply(&m, &unit, &transform);
            out += "<Canvas RenderTransform=\"" + matrix_text(m) + "\" Clip=\"F 1 " +
                   rect_data(0, 0, image.drawing->width, image.drawing->height) + "\">" +
                   image.drawing->markup.text + "</Canvas>";
            // The drawing's images become needs of this page as well, because its markup, copied
            // in above, names their parts.
            m_out.parts.insert(image.drawing->markup.parts.begin(), image.drawing->markup.parts.end());
            return;
        }
        out += "<Path";
        if (!identity(transform))
            out += " RenderTransform=\"" + matrix_text(transform) + "\"";
        // An image has no element of its own here: it is the fill of a rectangle, its pixels as
        // the Viewbox stretched over the rectangle as the Viewport.
        out += " Data=\"" + rect_data(x, y, w, h) + "\"><Path.Fill><ImageBrush ImageSource=\"" + image.part +
               "\" Viewbox=\"0,0," + pair(image.width, image.height) +
               "\" ViewboxUnits=\"Absolute\" Viewport=\"" + pair(x, y) + "," + pair(w, h) +
               "\" ViewportUnits=\"Absolute\" TileMode=\"None\"/></Path.Fill></Path>";
    }

    // The geometry of a clip path: its paths and rectangles under the clip rule.
    std::string clip_geometry(xmlNode* clip, const std::string& rule) {
        if (!is(clip, "clipPath"))
            refuse("a clip that isn't a clip path");
        // All the shapes join into one geometry under a single rule, which comes from the clipped
        // element and not from the shapes.
        std::string data;
        for (xmlNode* n = clip->children; n != nullptr; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            // The coordinates are copied as they stand, so a shape with a transform would land in
            // the wrong place, and a clip within the clip would be lost.
            if (!attr(n, "transform").empty() || !attr(n, "clip-path").empty())
                refuse("a clip path of transformed or clipped shapes");
            std::string part;
            if (is(n, "path"))
                part = path_data(attr(n, "d"));
            else if (is(n, "rect"))
                part = rect_data(attr_number(n, "x"), attr_number(n, "y"), attr_number(n, "width"),
                                 attr_number(n, "height"));
            else
                refuse(std::string("a clip path holding <") + reinterpret_cast<const char*>(n->name) + ">");
            if (!part.empty())
                data += (data.empty() ? "" : " ") + part;
        }
        // A clip of nothing: a figure with no area.
        if (data.empty())
            data = "M 0,0 L 0,0 Z";
        // Written even when there is nothing in the clip: leaving the attribute out would show
        // everything instead of nothing.
        return std::string("F ") + (rule == "evenodd" ? "0 " : "1 ") + data;
    }

    // What a mask shows: cairo draws a mask's content through a filter that keeps its alpha alone, which
    // is what an XPS opacity mask takes.
    xmlNode* mask_content(xmlNode* mask) {
        if (!is(mask, "mask"))
            refuse("a mask that isn't one");
        xmlNode* only = nullptr;
        int count = 0;
        for (xmlNode* n = mask->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                only = n, ++count;
        // The filter is recognised by the id that cairo gives it. Masks without it would go by
        // brightness, which an opacity mask can't express. The group itself must not go through
        // `element`, where its filter would be refused; callers take its children instead.
        if (count != 1 || !is(only, "g") || attr(only, "filter") != "url(#alpha)")
            refuse("a mask of luminance");
        return only;
    }

    // The mask content's only element when that is a rectangle of one colour, untransformed.
    static xmlNode* uniform_rect(xmlNode* content) {
        xmlNode* only = nullptr;
        for (xmlNode* n = content->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE) {
                if (only != nullptr)
                    return nullptr;
                only = n;
            }
        // A transformed rectangle is left to the mask brush, since `open_group` writes the
        // rectangle from its plain coordinates.
        if (only == nullptr || !is(only, "rect") || !attr(only, "transform").empty())
            return nullptr;
        std::optional<std::string> fill = Style(attr(only, "style")).get("fill");
        // The colour itself doesn't matter, as the mask keeps alpha alone, but it has to be
        // uniform: a gradient or a pattern may vary in opacity and needs the brush.
        return fill && fill->rfind("rgb(", 0) == 0 ? only : nullptr;
    }

    // The opacity mask of a mask's content: a visual brush of it over its extent; nothing when it shows
    // nothing.
    std::optional<std::string> mask_of(xmlNode* content) {
        Box box;
        cairo_matrix_t identity_matrix;
        cairo_matrix_init_identity(&identity_matrix);
        for (xmlNode* n = content->children; n != nullptr; n = n->next)
            if (n->type == XML_ELEMENT_NODE)
                bounds(n, identity_matrix, box, 0);
        // `open_group` takes this as a mask that hides the whole group.
        if (box.empty())
            return std::nullopt;
        std::string visual;
        children(content, {}, visual);
        // Viewbox and Viewport are the same area, so the content is neither moved nor scaled.
        // Nothing is painted beyond it, so the group is hidden there.
        std::string area = pair(box.x1, box.y1) + "," + pair(box.x2 - box.x1, box.y2 - box.y1);
        return "<VisualBrush Viewbox=\"" + area + "\" ViewboxUnits=\"Absolute\" Viewport=\"" + area +
               "\" ViewportUnits=\"Absolute\" TileMode=\"None\"><VisualBrush.Visual><Canvas>" + visual +
               "</Canvas></VisualBrush.Visual></VisualBrush>";
    }

    // The extent of what an element draws under `outer` (a stroke's width aside), into `box`; a clipped
    // element by its clip.
    void bounds(xmlNode* node, const cairo_matrix_t& outer, Box& box, int depth) {
        // This walk doesn't pass through `element`, so it counts its own depth; it is what stops a
        // reference that leads back to itself.
        if (depth > max_depth)
            refuse("groups nested too deeply");
        cairo_matrix_t m, own = parse_matrix(attr(node, "transform"));
        cairo_matrix_multiply(&m, &own, &outer);
        std::string clip = attr(node, "clip-path");
        // The clip's shapes lie in the element's own space and so go under `m`. The content isn't
        // looked at, so the box may be larger than what shows, which does a mask no harm.
        if (!clip.empty()) {
            for (xmlNode* n = find(reference(clip))->children; n != nullptr; n = n->next)
                if (n->type == XML_ELEMENT_NODE)
                    shape_bounds(n, m, box);
            return;
        }
        if (is(node, "use")) {
            xmlNode* target = find(reference(attr(node, "href")));
            cairo_matrix_t shift, inner;
            cairo_matrix_init_translate(&shift, attr_number(node, "x"), attr_number(node, "y"));
            // The same order as in `use`: the shift first, then the element's transform and what
            // surrounds it.
            cairo_matrix_multiply(&inner, &shift, &m);
            if (is(target, "symbol")) {
                for (xmlNode* n = target->children; n != nullptr; n = n->next)
                    if (n->type == XML_ELEMENT_NODE)
                        bounds(n, inner, box, depth + 1);
            } else {
                bounds(target, inner, box, depth + 1);
            }
        } else if (is(node, "g")) {
            for (xmlNode* n = node->children; n != nullptr; n = n->next)
                if (n->type == XML_ELEMENT_NODE)
                    bounds(n, m, box, depth + 1);
        } else if (is(node, "image")) {
            const Image& image = image_of(node);
            box.add_rect(m, attr_number(node, "x"), attr_number(node, "y"),
                         attr_number(node, "width", image.width), attr_number(node, "height", image.height));
        } else {
            // Passes `outer` and not `m`, because `shape_bounds` applies the node's own transform
            // itself; with `m` it would count twice.
            shape_bounds(node, outer, box);
        }
    }

    // The extent of a path's or a rectangle's points under `outer` and its own transform.
    static void shape_bounds(xmlNode* node, const cairo_matrix_t& outer, Box& box) {
        cairo_matrix_t m, own = parse_matrix(attr(node, "transform"));
        cairo_matrix_multiply(&m, &own, &outer);
        if (is(node, "rect")) {
            box.add_rect(m, attr_number(node, "x"), attr_number(node, "y"), attr_number(node, "width"),
                         attr_number(node, "height"));
        } else if (is(node, "path")) {
            std::string d = attr(node, "d");
            // With the commands blanked out, the rest is a plain list of coordinates. The control
            // points of curves are counted too: a curve stays within the hull of its points, so
            // the box may be too large but not too small.
            for (char& ch : d)
                if (std::strchr("MLCZ", ch) != nullptr)
                    ch = ' ';
            std::vector<double> v = numbers(d);
            for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                box.add(m, v[i], v[i + 1]);
        }
    }

    // Shared with the other pages of the document, so an image that is already there gives the
    // same part again.
    XpsParts& m_parts;
    const std::vector<XpsDrawing>& m_drawings;
    XpsMarkup m_out;
    // Points into the parsed tree, which `svg_to_xps` keeps until the conversion is over.
    std::map<std::string, xmlNode*> m_ids;
    std::map<std::string, Image> m_images;
    std::deque<Image> m_anonymous;
    int m_depth = 0;
};

// Lets the parsed tree be released on every way out, a refusal thrown from the converter included.
struct DocumentFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

} // namespace

// `image_of` reads this back: the index has to stay at the end, in plain decimal digits, with
// nothing after it.
std::string xps_drawing_uri(std::size_t index) {
    return "xps-drawing:" + std::to_string(index);
}

XpsDrawing svg_to_xps(std::string_view svg, XpsParts& parts, const std::vector<XpsDrawing>& drawings) {
    // The parser takes the length as an int, so a longer text is refused rather than cut or turned
    // negative.
    if (svg.size() > std::size_t(std::numeric_limits<int>::max()))
        refuse("the drawing is too large");
    // Images are attributes of any length: the parser's limits for huge documents apply.
    std::unique_ptr<xmlDoc, DocumentFree> doc(
        xmlReadMemory(svg.data(), int(svg.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A text that can't be parsed gives no document, and is refused below together with one whose
    // root isn't `svg`; the parser's own messages are switched off.
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr || !is(root, "svg"))
        refuse("cairo's SVG output can't be read");
    std::vector<double> box = numbers(attr(root, "viewBox"));
    if (box.size() != 4 || !(box[2] > 0 && box[3] > 0))
        refuse("cairo's SVG output has no view box");
    // The result holds strings alone and nothing that points into the tree, so it may outlive both
    // the converter, which ends with this expression, and the document.
    return {Converter(parts, drawings).run(root), box[2], box[3]};
}

} // namespace pexalo::standin::render
