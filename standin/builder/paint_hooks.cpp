// Entry points of the paint, colour, clip path, mask and filter value builders.
#include "standin/builder/arguments.h"
#include "standin/builder/fluent.h"
#include "standin/builder/keywords.h"
#include "standin/builder/paint.h"
#include "standin/builder/text.h"

#include "standin_api/svg.builder/ClipPathBuilder.h"
#include "standin_api/svg.builder/ColorBuilder.h"
#include "standin_api/svg.builder/FilterValueListBuilder.h"
#include "standin_api/svg.builder/MaskBuilder.h"
#include "standin_api/svg.builder/PaintBuilder.h"

#include <optional>

using namespace pexalo::standin;
using namespace pexalo::standin::builder;
namespace hook = pexalo::hooks::svg_builder;

namespace {

// For values that are ready before the builder is touched: the argument is evaluated by the
// caller, so if writing it fails, the handle has not even been unwrapped. Moving out of `value` is
// sound because fluent() runs the change exactly once.
template <class B> ClrHandle choose(ClrHandle self, std::string value) {
    return fluent<B>(self, [&](B& b) { b.set(std::move(value)); });
}

// For values written by a function. make() runs after the handle is unwrapped but finishes before
// set() starts, so an exception from it keeps the previous choice.
template <class B, class Make> ClrHandle choose_with(ClrHandle self, Make&& make) {
    return fluent<B>(self, [&](B& b) { b.set(make()); });
}

// The change gets the whole MaskBuilder, as each setter below writes its own public field. It runs
// before this call returns, so the lambdas may capture their arguments by reference.
template <class Change> ClrHandle mask(ClrHandle self, Change&& change) {
    return fluent<MaskBuilder>(self, std::forward<Change>(change));
}

// Appends and never replaces: calling Blur twice writes two blur() functions. The order of the
// calls is the order in the text, which matters because CSS applies filter functions one after
// another.
template <class Make> ClrHandle filter(ClrHandle self, Make&& make) {
    return add_part<FilterValueListBuilder>(self, std::forward<Make>(make));
}

} // namespace

// ---- PaintBuilder ----------------------------------------------------------------------------------

ClrHandle hook::PaintBuilder_ctor_000_PaintBuilder() {
    // Nothing is chosen yet, so Build() on a fresh builder gives an empty string.
    return construct<PaintBuilder>();
}

// Replaces whatever was chosen before, as do the other setters of this builder: the last call
// decides the value. The fixed words are literals here, so a change to the Paint row of the
// keyword table does not reach them.
ClrHandle hook::PaintBuilder_call_000_None(ClrHandle self) {
    return choose<PaintBuilder>(self, "none");
}

// The colour is dereferenced without a test, so the caller must pass a non-null pointer.
ClrHandle hook::PaintBuilder_call_000_Color(ClrHandle self, const ShlColorObject* value) {
    return choose<PaintBuilder>(self, color(*value));
}

// Writes the reference, then the optional fallback colour after a space, the form SVG uses for a
// paint server that can't be resolved. The id "g1" without a fallback gives "url(#g1)".
ClrHandle hook::PaintBuilder_call_000_PaintServerId(ClrHandle self, const PyStringArg* id,
                                                    std::int32_t has_fallback,
                                                    const ShlColorObject* fallback) {
    return choose_with<PaintBuilder>(self, [&] {
        std::string text = reference(id, "paint_server_id");
        // The flag, not the pointer, says whether there is a fallback; the pointer is read only
        // when the flag is non-zero.
        return has_fallback ? text + " " + color(*fallback) : text;
    });
}

ClrHandle hook::PaintBuilder_call_000_ContextFill(ClrHandle self) {
    return choose<PaintBuilder>(self, "context-fill");
}

ClrHandle hook::PaintBuilder_call_000_ContextStroke(ClrHandle self) {
    return choose<PaintBuilder>(self, "context-stroke");
}

// Reads the text without changing the builder, so more setters and another Build() may follow.
_object* hook::PaintBuilder_call_000_Build(ClrHandle self) {
    return build_text<PaintBuilder>(self);
}

// ---- ColorBuilder ----------------------------------------------------------------------------------

ClrHandle hook::ColorBuilder_ctor_000_ColorBuilder() {
    return construct<ColorBuilder>();
}

// Shares the one value with Color(), so whichever of the two is called last wins.
ClrHandle hook::ColorBuilder_call_000_Current(ClrHandle self) {
    return choose<ColorBuilder>(self, "currentColor");
}

ClrHandle hook::ColorBuilder_call_000_Color(ClrHandle self, const ShlColorObject* value) {
    return choose<ColorBuilder>(self, color(*value));
}

_object* hook::ColorBuilder_call_000_Build(ClrHandle self) {
    return build_text<ColorBuilder>(self);
}

// ---- ClipPathBuilder -------------------------------------------------------------------------------

namespace {

// Keeps a reference box that was set earlier, so shape and box may be given in either order; the
// text puts the shape first in both cases.
template <class Make> ClrHandle clip_shape(ClrHandle self, Make&& make) {
    return fluent<ClipPathBuilder>(self, [&](ClipPathBuilder& b) { b.set_shape(make()); });
}

// Drops any box along with the old shape. The value is written before set_whole() is entered, so a
// refused id clears nothing.
template <class Make> ClrHandle clip_whole(ClrHandle self, Make&& make) {
    return fluent<ClipPathBuilder>(self, [&](ClipPathBuilder& b) { b.set_whole(make()); });
}

} // namespace

ClrHandle hook::ClipPathBuilder_ctor_000_ClipPathBuilder() {
    return construct<ClipPathBuilder>();
}

ClrHandle hook::ClipPathBuilder_call_000_ClipSourceId(ClrHandle self, const PyStringArg* id) {
    return clip_whole(self, [&] { return reference(id, "clip_source_id"); });
}

// Stored as a whole value so that a later GeometryBox() replaces it instead of writing "none" next
// to a box.
ClrHandle hook::ClipPathBuilder_call_000_None(ClrHandle self) {
    return clip_whole(self, [] { return std::string("none"); });
}

// One unit type serves the radius and both centre coordinates; mixed units can't be expressed
// through this call.
ClrHandle hook::ClipPathBuilder_call_000_Circle(ClrHandle self, double radius, double cx, double cy,
                                                std::int32_t type) {
    return clip_shape(self, [&] {
        return "circle(" + length(radius, type, "radius") + " at " + length(cx, type, "center_x") + " " +
               length(cy, type, "center_y") + ")";
    });
}

// The grammar wants both radii before "at" and the centre after it, in the same order as the
// parameters.
ClrHandle hook::ClipPathBuilder_call_000_Ellipse(ClrHandle self, double rx, double ry, double cx, double cy,
                                                 std::int32_t type) {
    return clip_shape(self, [&] {
        return "ellipse(" + length(rx, type, "radius_x") + " " + length(ry, type, "radius_y") + " at " +
               length(cx, type, "center_x") + " " + length(cy, type, "center_y") + ")";
    });
}

// Uses the xywh() shape, which takes a corner and a size, so the arguments need no conversion to
// edge insets.
ClrHandle hook::ClipPathBuilder_call_000_Rectangle(ClrHandle self, double x, double y, double width,
                                                   double height, double rx, double ry, std::int32_t type) {
    return clip_shape(self, [&] {
        std::string text = "xywh(" + length(x, type, "x") + " " + length(y, type, "y") + " " +
                           length(width, type, "width") + " " + length(height, type, "height");
        // The rounding is left out only when both radii are zero. With rx 4 and ry 0 both are
        // still written, horizontal radius before the slash and vertical after it. A NaN compares
        // unequal to 0, so it is passed on to length() too.
        if (rx != 0 || ry != 0)
            text += " round " + length(rx, type, "rx") + " / " + length(ry, type, "ry");
        return text + ")";
    });
}

// Takes a flat list x0, y0, x1, y1 and so on. Six numbers become three pairs separated by commas.
ClrHandle hook::ClipPathBuilder_call_000_Polygon(ClrHandle self, const VariantArg* points) {
    return clip_shape(self, [&] {
        std::optional<std::vector<double>> values = read_doubles(points);
        // Has to throw, because the lines after it dereference the optional.
        if (!values)
            throw_null("points");
        // An even, non-zero count is what makes reading i + 1 in the loop valid: the last i is
        // size - 2.
        if (values->empty() || values->size() % 2 != 0)
            throw ArgumentError("'points' must hold x and y of at least one point");
        std::string text = "polygon(";
        for (std::size_t i = 0; i < values->size(); i += 2) {
            if (i > 0)
                text += ", ";
            // There is no type parameter here, so every coordinate uses the same fixed length
            // type.
            text += length((*values)[i], 5, "points") + " " + length((*values)[i + 1], 5, "points");
        }
        return text + ")";
    });
}

// After a shape the box is added behind it; after a reference or "none" it takes their place. Box
// 4 following Circle() ends the text with " fill-box".
ClrHandle hook::ClipPathBuilder_call_000_GeometryBox(ClrHandle self, std::int32_t box) {
    return fluent<ClipPathBuilder>(self,
                                   [&](ClipPathBuilder& b) { b.set_box(keyword(Kw::GeometryBox, box)); });
}

_object* hook::ClipPathBuilder_call_000_Build(ClrHandle self) {
    return build_text<ClipPathBuilder>(self);
}

// ---- MaskBuilder -----------------------------------------------------------------------------------

ClrHandle hook::MaskBuilder_ctor_000_MaskBuilder() {
    return construct<MaskBuilder>();
}

// All Position overloads assign the same field, so they replace one another rather than combine. A
// single length is the horizontal position; CSS centres the other axis.
ClrHandle hook::MaskBuilder_call_000_Position(ClrHandle self, double position, std::int32_t type) {
    return mask(self, [&](MaskBuilder& b) { b.position = length(position, type, "position"); });
}

ClrHandle hook::MaskBuilder_call_001_Position(ClrHandle self, double horizontal, double vertical,
                                              std::int32_t type) {
    return mask(self, [&](MaskBuilder& b) {
        b.position = length(horizontal, type, "horizontal") + " " + length(vertical, type, "vertical");
    });
}

// The keyword list has three entries, so horizontal 2 writes "right" followed by the vertical
// length.
ClrHandle hook::MaskBuilder_call_002_Position(ClrHandle self, std::int32_t horizontal, double vertical,
                                              std::int32_t type) {
    return mask(self, [&](MaskBuilder& b) {
        b.position = keyword(Kw::HorizontalPosition, horizontal) + " " + length(vertical, type, "vertical");
    });
}

// The two-value form reads the horizontal value first, so the vertical keyword goes second.
ClrHandle hook::MaskBuilder_call_003_Position(ClrHandle self, std::int32_t vertical, double horizontal,
                                              std::int32_t type) {
    return mask(self, [&](MaskBuilder& b) {
        // The reference remains valid while the length is written, as it points into the static
        // table. Reading it first also means that a bad vertical member is reported before a bad
        // length.
        const std::string& edge = keyword(Kw::VerticalPosition, vertical);
        b.position = length(horizontal, type, "horizontal") + " " + edge;
    });
}

// Both values are keywords: 1 and 0 give "center top".
ClrHandle hook::MaskBuilder_call_004_Position(ClrHandle self, std::int32_t horizontal,
                                              std::int32_t vertical) {
    return mask(self, [&](MaskBuilder& b) {
        b.position =
            keyword(Kw::HorizontalPosition, horizontal) + " " + keyword(Kw::VerticalPosition, vertical);
    });
}

// Each offset is measured from the edge named before it. The edges have their own enumerations
// without a centre, so 1 means "right" here but "center" in the keyword overloads; the two must
// not be interchanged.
ClrHandle hook::MaskBuilder_call_005_Position(ClrHandle self, std::int32_t horizontal_edge,
                                              double horizontal_value, std::int32_t vertical_edge,
                                              double vertical_value, std::int32_t type) {
    return mask(self, [&](MaskBuilder& b) {
        b.position = keyword(Kw::HorizontalEdge, horizontal_edge) + " " +
                     length(horizontal_value, type, "horizontal_value") + " " +
                     keyword(Kw::VerticalEdge, vertical_edge) + " " +
                     length(vertical_value, type, "vertical_value");
    });
}

ClrHandle hook::MaskBuilder_call_000_MaskSourceId(ClrHandle self, const PyStringArg* id) {
    return mask(self, [&](MaskBuilder& b) { b.source = reference(id, "mask_source_id"); });
}

// A size can't stand without a position in the mask shorthand, so when none is set text() writes
// "0% 0%" before the slash.
ClrHandle hook::MaskBuilder_call_000_BackgroundSize(ClrHandle self, double width, double height,
                                                    std::int32_t type) {
    return mask(self, [&](MaskBuilder& b) {
        b.size = length(width, type, "width") + " " + length(height, type, "height");
    });
}

ClrHandle hook::MaskBuilder_call_000_RepeatStyle(ClrHandle self, std::int32_t style) {
    return mask(self, [&](MaskBuilder& b) { b.repeat = keyword(Kw::RepeatStyle, style); });
}

// A single box in a mask layer sets both origin and clip, so one word is enough.
ClrHandle hook::MaskBuilder_call_000_GeometryBox(ClrHandle self, std::int32_t box) {
    return mask(self, [&](MaskBuilder& b) {
        b.origin = keyword(Kw::GeometryBox, box);
        // Removes a "no-clip" left by an earlier GeometryBoxNoclip(). The keyword lookup comes
        // first, so a refused box leaves both fields alone.
        b.clip.clear();
    });
}

// The box positions the mask image, and the mask is not clipped to any box.
ClrHandle hook::MaskBuilder_call_000_GeometryBoxNoclip(ClrHandle self, std::int32_t box) {
    return mask(self, [&](MaskBuilder& b) {
        b.origin = keyword(Kw::GeometryBox, box);
        b.clip = "no-clip";
    });
}

// Written last in the layer whatever the order of the calls, because text() fixes the order of the
// fields.
ClrHandle hook::MaskBuilder_call_000_CompositingOperator(ClrHandle self, std::int32_t op) {
    return mask(self, [&](MaskBuilder& b) { b.compositing = keyword(Kw::CompositingOperator, op); });
}

_object* hook::MaskBuilder_call_000_Build(ClrHandle self) {
    return build_text<MaskBuilder>(self);
}

// ---- FilterValueListBuilder ------------------------------------------------------------------------

#define PEXALO_PERCENT_FILTER(Member, name)                                                                  \
    ClrHandle hook::FilterValueListBuilder_call_000_##Member(ClrHandle self, double value) {                 \
        return filter(self, [&] { return percentage_function(name, value); });                               \
    }

ClrHandle hook::FilterValueListBuilder_ctor_000_FilterValueListBuilder() {
    return construct<FilterValueListBuilder>();
}

ClrHandle hook::FilterValueListBuilder_call_000_FilterId(ClrHandle self, const PyStringArg* id) {
    return filter(self, [&] { return reference(id, "filter_id"); });
}

// The deviation has no type parameter and uses the same fixed length type as the polygon points.
ClrHandle hook::FilterValueListBuilder_call_000_Blur(ClrHandle self, double std_deviation) {
    return filter(self, [&] { return "blur(" + length(std_deviation, 5, "std_deviation") + ")"; });
}

// No colour is written, in which case CSS takes the element's own text colour. The three lengths
// must stay in this order, as the grammar tells them apart by position.
ClrHandle hook::FilterValueListBuilder_call_000_DropShadow(ClrHandle self, double offset_x, double offset_y,
                                                           double std_deviation) {
    return filter(self, [&] {
        return "drop-shadow(" + length(offset_x, 5, "offset_x") + " " + length(offset_y, 5, "offset_y") +
               " " + length(std_deviation, 5, "std_deviation") + ")";
    });
}

// The unit is always "deg", so radians have to be converted by the caller.
ClrHandle hook::FilterValueListBuilder_call_000_HueRotate(ClrHandle self, double degrees) {
    return filter(self, [&] { return "hue-rotate(" + number(degrees, "degrees") + "deg)"; });
}

// Each line defines one complete hook, which is why no semicolon follows. The first argument must
// match the hook's name, the second is the CSS function. Values are percentages, not fractions:
// half opacity is 50, while 0.5 would mean half a percent.
PEXALO_PERCENT_FILTER(Brightness, "brightness")
PEXALO_PERCENT_FILTER(Contrast, "contrast")
PEXALO_PERCENT_FILTER(Grayscale, "grayscale")
PEXALO_PERCENT_FILTER(Invert, "invert")
PEXALO_PERCENT_FILTER(Opacity, "opacity")
PEXALO_PERCENT_FILTER(Sepia, "sepia")
PEXALO_PERCENT_FILTER(Saturate, "saturate")

_object* hook::FilterValueListBuilder_call_000_Build(ClrHandle self) {
    return build_text<FilterValueListBuilder>(self);
}
