#include "standin/rendering/view_boxes.h"

#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/rendering/media_styles.h"
#include "standin/rendering/references.h"
#include "standin/rendering/singular_transforms.h"
#include "standin/runtime/errors.h"
#include "standin/svg/values.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace pexalo::standin::rendering {

namespace {

template <class T, class Parse> std::optional<T> parsed(const std::string* text, Parse parse) {
    if (text == nullptr)
        return std::nullopt;
    try {
        return parse(*text);
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

// A side of the tile in the units its pattern measures it in: for the bounding box, a share of a box of one
// by one, as the engine's arithmetic scales alike with the box. None where the size depends on a viewport.
std::optional<double> tile_side(const std::string* text, bool of_box) {
    const std::optional<svg::Length> length = parsed<svg::Length>(text, svg::parse_length);
    if (!length)
        return std::nullopt;
    svg::LengthContext context;
    if (of_box)
        context.viewport_width = context.viewport_height = 1;
    try {
        return length->value * svg::px_per_length_unit(length->unit, context);
    } catch (const ManagedError&) {
        return std::nullopt;
    }
}

// Where an aligned side of `size` begins within a side of `room`, as the engine places it.
double aligned(int align, double room, double size) {
    return align == 0 ? 0 : align == 1 ? (room - size) / 2 : room - size;
}

// The scale of one side of the view box onto the tile, worked out as the engine works it: the side's ends
// placed first, then their distance taken, which loses a side far shorter than where it begins.
double side_scale(int align, double room, double size, double box) {
    const double begin = aligned(align, room, size);
    const double end = begin + size;
    return (end - begin) / box;
}

// Whether the view box leaves no tile: the standard's zero width or height, as the engine reads the box
// (single precision), or a map onto the tile that has no inverse. A box in error or not finite is drawn as
// none, and a tile of no size disables the pattern already.
bool leaves_no_tile(const std::vector<dom::Element*>& chain) {
    const std::optional<svg::Rect> box = parsed<svg::Rect>(given(chain, "viewBox"), svg::parse_view_box);
    if (!box || !std::isfinite(box->width) || !std::isfinite(box->height))
        return false;
    if (box->width == 0 || box->height == 0)
        return true;
    const svg::AspectRatio ratio =
        parsed<svg::AspectRatio>(given(chain, "preserveAspectRatio"), svg::parse_aspect_ratio)
            .value_or(svg::AspectRatio{});
    if (ratio.align == svg::kAlignNone)
        return false; // each side scales alone, and a single's range can't take it past a double's
    const std::string* units = given(chain, "patternUnits");
    const bool of_box = units == nullptr || *units != "userSpaceOnUse";
    const std::optional<double> width = tile_side(given(chain, "width"), of_box),
                                height = tile_side(given(chain, "height"), of_box);
    if (!width || !height || !(*width > 0) || !(*height > 0))
        return false;
    const double across = *width / box->width, down = *height / box->height;
    const double factor =
        ratio.meet_or_slice == svg::kSlice ? std::max(across, down) : std::min(across, down);
    // The alignments run xMinYMin, xMidYMin, xMaxYMin, xMinYMid ... from 2.
    const int x_align = (ratio.align - svg::kAlignXMinYMin) % 3,
              y_align = (ratio.align - svg::kAlignXMinYMin) / 3;
    const double determinant = side_scale(x_align, *width, box->width * factor, box->width) *
                               side_scale(y_align, *height, box->height * factor, box->height);
    return determinant == 0 || !std::isfinite(determinant);
}

bool has_no_size(const dom::Element& element) {
    const std::optional<svg::Rect> box =
        parsed<svg::Rect>(element.attribute_ns("", "viewBox"), svg::parse_view_box);
    return box && (box->width == 0 || box->height == 0);
}

// Keeps each svg element and symbol whose view box has a zero width or height from drawing: the root's
// content, which leaves its page in place, a nested svg whole, and the uses that draw the symbol (what the
// symbol holds may be drawn by uses of its own).
bool hide_disabled_views(dom::Document& document, const Ids& ids) {
    std::vector<std::shared_ptr<dom::Element>> hidden;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document)) {
        auto* element = dynamic_cast<dom::Element*>(node);
        if (element == nullptr)
            continue;
        if (is_svg(*element, "use")) {
            const dom::Element* target = referred(*element, ids);
            if (target == nullptr || !is_svg(*target, "symbol") || !has_no_size(*target))
                continue;
        } else if (!is_svg(*element, "svg") || !has_no_size(*element)) {
            continue;
        }
        hidden.push_back(std::static_pointer_cast<dom::Element>(element->shared()));
    }
    for (const std::shared_ptr<dom::Element>& element : hidden)
        if (element.get() == document.document_element())
            hide_children(*element);
        else
            hide(*element);
    return !hidden.empty();
}

// Gives each pattern whose view box leaves no tile a zero width. A pattern that is drawn keeps the width it
// took through a template that is disabled. The edits wait until every width is read.
bool disable_empty_tiles(dom::Document& document, const Ids& ids) {
    std::vector<std::vector<dom::Element*>> chains; // each pattern's, the pattern first
    std::unordered_set<const dom::Element*> disabled;
    for (dom::Node* node = document.first_child(); node != nullptr; node = node->next_in_tree(&document))
        if (auto* element = dynamic_cast<dom::Element*>(node);
            element != nullptr && is_svg(*element, "pattern")) {
            chains.push_back(templates(*element, ids));
            if (leaves_no_tile(chains.back()))
                disabled.insert(element);
        }
    if (disabled.empty())
        return false;
    std::vector<std::pair<dom::Element*, std::string>> widths;
    for (const std::vector<dom::Element*>& chain : chains) {
        if (disabled.contains(chain.front())) {
            widths.emplace_back(chain.front(), "0");
            continue;
        }
        for (const dom::Element* at : chain) {
            if (disabled.contains(at)) {
                if (const std::string* width = given(chain, "width"))
                    widths.emplace_back(chain.front(), *width);
                break;
            }
            if (at->attribute_ns("", "width") != nullptr)
                break;
        }
    }
    for (auto& [pattern, width] : widths)
        pattern->set_attribute("width", std::move(width));
    return true;
}

} // namespace

// Whether a view box written in the text has a zero width or height, or may have one: its value is not
// plain text. A pattern's view box may leave no tile at any size, as its tile's size decides.
bool may_have_disabling_view_boxes(std::string_view svg) {
    if (mentions(svg, "pattern") && mentions(svg, "viewbox"))
        return true;
    for (std::size_t at = svg.find("viewBox"); at != std::string_view::npos;
         at = svg.find("viewBox", at + 1)) {
        std::size_t value = svg.find_first_not_of(" \t\r\n", at + 7);
        if (value == std::string_view::npos || svg[value] != '=')
            continue;
        value = svg.find_first_not_of(" \t\r\n", value + 1);
        if (value == std::string_view::npos || (svg[value] != '"' && svg[value] != '\''))
            continue;
        const std::size_t end = svg.find(svg[value], value + 1);
        if (end == std::string_view::npos)
            return true;
        const std::string_view text = svg.substr(value + 1, end - value - 1);
        if (text.find('&') != std::string_view::npos)
            return true;
        const std::string written(text);
        const std::optional<svg::Rect> box = parsed<svg::Rect>(&written, svg::parse_view_box);
        if (box && (box->width == 0 || box->height == 0))
            return true;
    }
    return false;
}

bool view_boxes_for_drawing(dom::Document& document) {
    const Ids ids = ids_of(document); // the edits change attributes only, so the ids stand
    const bool hidden = hide_disabled_views(document, ids);
    return disable_empty_tiles(document, ids) || hidden;
}

} // namespace pexalo::standin::rendering
