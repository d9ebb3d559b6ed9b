// The vectorizer's configuration and stencil. Defaults: potrace's own curves, at most 25 colours, images
// scaled down to 2048 pixels on their longer side, no outline, no background, no stencil, the fidelity
// profile and no output limits.
#include "standin/drawing/drawing_support.h"
#include "standin/imagevectorization/vectorizer.h"
#include "standin/runtime/marshal.h"
#include "standin_api/svg.imagevectorization/ImageVectorizerConfiguration.h"
#include "standin_api/svg.imagevectorization/StencilConfiguration.h"

namespace pexalo::standin::vectorize {
namespace {

// Reads and writes the fields of two shared objects, a vectorizer configuration and a stencil
// configuration, which callers hold through handles. Each accessor unwraps its handle anew and
// touches one field in place, so a change shows wherever the same object is in use. Numeric
// setters test the value before the assignment, and a rejected value leaves the field as it was.
// Fields are checked one by one; no setter here compares one field with another.
Held<VectorizerConfiguration> config(ClrHandle h) {
    return unwrap<VectorizerConfiguration>(h);
}

// Both ends are allowed. The 64-bit parameters let the 32-bit properties and the 64-bit output
// limit share this check without narrowing. A colour limit of 0, for instance, throws "The colour
// limit must be 1 to 256. (Parameter 'value')".
void in_range(std::int64_t v, std::int64_t lo, std::int64_t hi, const char* what) {
    if (v < lo || v > hi)
        throw ArgumentOutOfRange(std::string("The ") + what + " must be " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ". (Parameter 'value')");
}

} // namespace
} // namespace pexalo::standin::vectorize

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;
namespace hook = pexalo::hooks::svg_imagevectorization;

// Defines a getter and a setter for one integer field. The setter checks the range before it
// unwraps the handle, so a bad value is reported first.
#define INT_PROPERTY(Name, field, lo, hi, what)                                                              \
    std::int32_t hook::ImageVectorizerConfiguration_get_##Name(ClrHandle self) {                             \
        return std::int32_t(config(self)->field);                                                            \
    }                                                                                                        \
    void hook::ImageVectorizerConfiguration_set_##Name(ClrHandle self, std::int32_t value) {                 \
        in_range(value, lo, hi, what);                                                                       \
        config(self)->field = value;                                                                         \
    }

ClrHandle hook::ImageVectorizerConfiguration_ctor_000_ImageVectorizerConfiguration() {
    return make_handle(std::make_shared<VectorizerConfiguration>());
}
void hook::ImageVectorizerConfiguration_get_PathBuilder(ClrHandle self, PyObjectOutArg* result) {
    drawing::write_out(result, config(self)->path_builder);
}
// A null argument and an argument holding a null value both clear the builder; v is tested before
// v->value, so the null argument is never dereferenced.
void hook::ImageVectorizerConfiguration_set_PathBuilder(ClrHandle self, const VariantArg* v) {
    config(self)->path_builder = v && v->value ? unwrap<PathBuilder>(v->value) : nullptr;
}
// The first two limits start at 1, so 0 is refused. The two node limits run from 0 to the largest
// 32-bit value, so only negative numbers fail.
INT_PROPERTY(ColorsLimit, colors_limit, 1, 256, "colour limit")
INT_PROPERTY(ImageSizeLimit, image_size_limit, 1, 16384, "image size limit")
INT_PROPERTY(MaxNodes, max_nodes, 0, 0x7FFFFFFF, "node limit")
INT_PROPERTY(MaxNodesPerMegapixel, max_nodes_per_megapixel, 0, 0x7FFFFFFF, "node limit per megapixel")

float hook::ImageVectorizerConfiguration_get_LineWidth(ClrHandle self) {
    return config(self)->line_width;
}
void hook::ImageVectorizerConfiguration_set_LineWidth(ClrHandle self, float v) {
    // The range test is negated so that NaN, which fails every comparison, is rejected too; the
    // form v < 0 || v > 1000 would let it through.
    if (!(v >= 0 && v <= 1000))
        throw ArgumentOutOfRange("The line width must be 0 to 1000. (Parameter 'value')");
    config(self)->line_width = v;
}
ClrHandle hook::ImageVectorizerConfiguration_get_BackgroundColor(ClrHandle self) {
    return make_handle(config(self)->background_color);
}
void hook::ImageVectorizerConfiguration_set_BackgroundColor(ClrHandle self, ClrHandle value) {
    config(self)->background_color = unwrap_or_null<drawing::Color>(value);
}
ClrHandle hook::ImageVectorizerConfiguration_get_Stencil(ClrHandle self) {
    return make_handle(config(self)->stencil);
}
// The stencil object itself is attached, so later changes made through its own handle reach this
// configuration. A null handle removes the stencil.
void hook::ImageVectorizerConfiguration_set_Stencil(ClrHandle self, ClrHandle value) {
    config(self)->stencil = unwrap_or_null<StencilConfiguration>(value);
}
std::int32_t hook::ImageVectorizerConfiguration_get_Profile(ClrHandle self) {
    return std::int32_t(config(self)->profile);
}
void hook::ImageVectorizerConfiguration_set_Profile(ClrHandle self, std::int32_t v) {
    // The number is checked against 0 to 2 before the cast, because a cast to an enum checks
    // nothing itself.
    config(self)->profile = Profile(checked_enum(v, 0, 2, "value"));
}
std::int64_t hook::ImageVectorizerConfiguration_get_MaxOutputBytes(ClrHandle self) {
    return config(self)->max_output_bytes;
}
void hook::ImageVectorizerConfiguration_set_MaxOutputBytes(ClrHandle self, std::int64_t value) {
    // With INT64_MAX as the upper end, only negative values can fail.
    in_range(value, 0, INT64_MAX, "output limit");
    config(self)->max_output_bytes = value;
}

// A new stencil has no effect until it is set on a configuration.
ClrHandle hook::StencilConfiguration_ctor_000_StencilConfiguration() {
    return make_handle(std::make_shared<StencilConfiguration>());
}
std::int32_t hook::StencilConfiguration_get_Type(ClrHandle self) {
    return std::int32_t(unwrap<StencilConfiguration>(self)->kind);
}
void hook::StencilConfiguration_set_Type(ClrHandle self, std::int32_t v) {
    unwrap<StencilConfiguration>(self)->kind = StencilKind(checked_enum(v, 0, 2, "value"));
}
ClrHandle hook::StencilConfiguration_get_Color(ClrHandle self) {
    return make_handle(unwrap<StencilConfiguration>(self)->color);
}
void hook::StencilConfiguration_set_Color(ClrHandle self, ClrHandle value) {
    unwrap<StencilConfiguration>(self)->color = unwrap_or_null<drawing::Color>(value);
}
