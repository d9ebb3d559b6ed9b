// The vectorizer's configuration and stencil. Defaults: potrace's own curves, at most 25 colours, images
// scaled down to 2048 pixels on their longer side, no outline, no background, no stencil, the fidelity
// profile and no output limits.
#include "standin/drawing/drawing_support.h"
#include "standin/imagevectorization/vectorizer.h"
#include "standin/runtime/entry_macros.h"
#include "standin_api/svg.imagevectorization/ImageVectorizerConfiguration.h"
#include "standin_api/svg.imagevectorization/StencilConfiguration.h"

namespace pexalo::standin::vectorize {
namespace {

// Looks the configuration up anew for each property access. The returned shared_ptr holds the
// object until the end of the full expression that reads or writes the field.
std::shared_ptr<VectorizerConfiguration> config(ClrHandle h) {
    return unwrap<VectorizerConfiguration>(h);
}

// Both ends are inclusive. The parameters are 64 bits wide so that one check serves the 32-bit
// properties and the output limit alike. A colour limit of 300 gives "The colour limit must be 1
// to 256. (Parameter 'value')".
void in_range(std::int64_t v, std::int64_t lo, std::int64_t hi, const char* what) {
    if (v < lo || v > hi)
        throw ArgumentOutOfRange(std::string("The ") + what + " must be " + std::to_string(lo) + " to " +
                                 std::to_string(hi) + ". (Parameter 'value')");
}

} // namespace
} // namespace pexalo::standin::vectorize

using namespace pexalo::standin;
using namespace pexalo::standin::vectorize;

// Generates the getter and setter of one 32-bit property. Name is pasted into the exported
// function names and the entry label, so it must match the API spelling, and the macro has to be
// expanded inside the extern "C" block. The setter checks the range before it stores, so a refused
// value leaves the field as it was.
#define INT_PROPERTY(Name, field, lo, hi, what)                                                              \
    std::int32_t pxs_80B2CD02_ImageVectorizerConfiguration_get_##Name(ClrHandle h) {                         \
        return guarded("ImageVectorizerConfiguration." #Name, 0,                                             \
                       [&] { return std::int32_t(config(h)->field); });                                      \
    }                                                                                                        \
    void pxs_80B2CD02_ImageVectorizerConfiguration_set_##Name(ClrHandle h, std::int32_t v) {                 \
        VOID_ENTRY("ImageVectorizerConfiguration." #Name, in_range(v, lo, hi, what); config(h)->field = v);  \
    }

extern "C" {

// The new object takes its defaults from the member initialisers in the header, which include a
// stencil object of its own with kind None.
ClrHandle pxs_80B2CD02_ImageVectorizerConfiguration_ctor_000_ImageVectorizerConfiguration() {
    return H_ENTRY("ImageVectorizerConfiguration.ctor",
                   make_handle(std::make_shared<VectorizerConfiguration>()));
}
void pxs_80B2CD02_ImageVectorizerConfiguration_get_PathBuilder(ClrHandle h, PyObjectOutArg* out) {
    VOID_ENTRY("ImageVectorizerConfiguration.PathBuilder", drawing::write_out(out, config(h)->path_builder));
}
void pxs_80B2CD02_ImageVectorizerConfiguration_set_PathBuilder(ClrHandle h, const VariantArg* v) {
    // Both a null argument pointer and an argument holding a null value clear the builder, which
    // puts tracing back on potrace's own curves. The pointer has to be tested first, since the
    // second test reads through it.
    VOID_ENTRY("ImageVectorizerConfiguration.PathBuilder",
               config(h)->path_builder = v && v->value ? unwrap<PathBuilder>(v->value) : nullptr);
}
// The first two limits start at 1 because 0 would mean no colours or no pixels. The node limits
// start at 0, their value for no limit, and end at the largest 32-bit integer, so for them the
// check can only refuse negative numbers.
INT_PROPERTY(ColorsLimit, colors_limit, 1, 256, "colour limit")
INT_PROPERTY(ImageSizeLimit, image_size_limit, 1, 16384, "image size limit")
INT_PROPERTY(MaxNodes, max_nodes, 0, 0x7FFFFFFF, "node limit")
INT_PROPERTY(MaxNodesPerMegapixel, max_nodes_per_megapixel, 0, 0x7FFFFFFF, "node limit per megapixel")

float pxs_80B2CD02_ImageVectorizerConfiguration_get_LineWidth(ClrHandle h) {
    // The fallback is written as 0.0f so that it has the same type as the field the lambda
    // returns.
    return guarded("ImageVectorizerConfiguration.LineWidth", 0.0f, [&] { return config(h)->line_width; });
}
void pxs_80B2CD02_ImageVectorizerConfiguration_set_LineWidth(ClrHandle h, float v) {
    // The test is a negated range so that NaN is refused too: every comparison with NaN is false,
    // and a test for v < 0 or v > 1000 would let it through.
    guarded("ImageVectorizerConfiguration.LineWidth", [&] {
        if (!(v >= 0 && v <= 1000))
            throw ArgumentOutOfRange("The line width must be 0 to 1000. (Parameter 'value')");
        config(h)->line_width = v;
    });
}
ClrHandle pxs_80B2CD02_ImageVectorizerConfiguration_get_BackgroundColor(ClrHandle h) {
    return H_ENTRY("ImageVectorizerConfiguration.BackgroundColor", make_handle(config(h)->background_color));
}
void pxs_80B2CD02_ImageVectorizerConfiguration_set_BackgroundColor(ClrHandle h, ClrHandle v) {
    VOID_ENTRY("ImageVectorizerConfiguration.BackgroundColor",
               config(h)->background_color = unwrap_or_null<drawing::Color>(v));
}
ClrHandle pxs_80B2CD02_ImageVectorizerConfiguration_get_Stencil(ClrHandle h) {
    return H_ENTRY("ImageVectorizerConfiguration.Stencil", make_handle(config(h)->stencil));
}
void pxs_80B2CD02_ImageVectorizerConfiguration_set_Stencil(ClrHandle h, ClrHandle v) {
    // The field can become null here although a new configuration starts with a stencil, so code
    // that reads it has to allow for null.
    VOID_ENTRY("ImageVectorizerConfiguration.Stencil",
               config(h)->stencil = unwrap_or_null<StencilConfiguration>(v));
}
std::int32_t pxs_80B2CD02_ImageVectorizerConfiguration_get_Profile(ClrHandle h) {
    return guarded("ImageVectorizerConfiguration.Profile", 0,
                   [&] { return std::int32_t(config(h)->profile); });
}
void pxs_80B2CD02_ImageVectorizerConfiguration_set_Profile(ClrHandle h, std::int32_t v) {
    // The bounds 0 and 2 are the first and last values of Profile, and the check runs before the
    // cast. A further profile needs the upper bound raised here as well.
    VOID_ENTRY("ImageVectorizerConfiguration.Profile",
               config(h)->profile = Profile(checked_enum(v, 0, 2, "value")));
}
std::int64_t pxs_80B2CD02_ImageVectorizerConfiguration_get_MaxOutputBytes(ClrHandle h) {
    return guarded("ImageVectorizerConfiguration.MaxOutputBytes", std::int64_t(0),
                   [&] { return config(h)->max_output_bytes; });
}
void pxs_80B2CD02_ImageVectorizerConfiguration_set_MaxOutputBytes(ClrHandle h, std::int64_t v) {
    // Written out by hand because INT_PROPERTY passes 32-bit values. With INT64_MAX as the upper
    // end only negative limits are refused.
    VOID_ENTRY("ImageVectorizerConfiguration.MaxOutputBytes", in_range(v, 0, INT64_MAX, "output limit");
               config(h)->max_output_bytes = v);
}

ClrHandle pxs_78E026A2_StencilConfiguration_ctor_000_StencilConfiguration() {
    return H_ENTRY("StencilConfiguration.ctor", make_handle(std::make_shared<StencilConfiguration>()));
}
std::int32_t pxs_78E026A2_StencilConfiguration_get_Type(ClrHandle h) {
    return guarded("StencilConfiguration.Type", 0,
                   [&] { return std::int32_t(unwrap<StencilConfiguration>(h)->kind); });
}
void pxs_78E026A2_StencilConfiguration_set_Type(ClrHandle h, std::int32_t v) {
    // The bounds follow StencilKind in the same way, from None (0) to Auto (2).
    VOID_ENTRY("StencilConfiguration.Type",
               unwrap<StencilConfiguration>(h)->kind = StencilKind(checked_enum(v, 0, 2, "value")));
}
ClrHandle pxs_78E026A2_StencilConfiguration_get_Color(ClrHandle h) {
    return H_ENTRY("StencilConfiguration.Color", make_handle(unwrap<StencilConfiguration>(h)->color));
}
void pxs_78E026A2_StencilConfiguration_set_Color(ClrHandle h, ClrHandle v) {
    VOID_ENTRY("StencilConfiguration.Color",
               unwrap<StencilConfiguration>(h)->color = unwrap_or_null<drawing::Color>(v));
}

} // extern "C"
