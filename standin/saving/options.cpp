/*
 * Offers the save options as C functions that work on handles. Each function runs a lambda inside
 * guarded, which unwraps the handle to its C++ object and reads or writes one field there. The SVG
 * and SVGZ functions share the one class SaveOptions, told apart by the flag given to its
 * constructor. Numbers from the caller pass a range check before they are stored as an enum, a
 * depth or a request count.
 */
#include "standin/saving/options.h"

#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin_api/svg.saving/ResourceHandlingOptions.h"
#include "standin_api/svg.saving/SVGSaveOptions.h"
#include "standin_api/svg.saving/SVGZSaveOptions.h"
#include "standin_api/svg.saving/SaveOptions.h"

namespace pexalo::standin::saving {

const TypeInfo& ResourceHandlingOptions::type() const {
    return api::pexalo_ti_D35FBB79_ResourceHandlingOptions();
}

// One C++ class stands for two API types, so the type reported depends on the flag set at
// construction and can't change afterwards.
const TypeInfo& SaveOptions::type() const {
    return m_compressed ? api::pexalo_ti_7FA96546_SVGZSaveOptions()
                        : api::pexalo_ti_45F13EAF_SVGSaveOptions();
}

} // namespace pexalo::standin::saving

using namespace pexalo::standin;
using saving::ResourceHandling;
using saving::ResourceHandlingOptions;
using saving::SaveOptions;
using saving::UrlRestriction;

namespace {

std::shared_ptr<ResourceHandlingOptions> options_of(ClrHandle h) {
    return unwrap<ResourceHandlingOptions>(h);
}

// The bounds are the first and last enumerators, Save = 0 and Ignore = 3. An enumerator added to
// ResourceHandling needs the upper bound raised with it, or its setter calls won't pass the check.
ResourceHandling handling(std::int32_t value) {
    return static_cast<ResourceHandling>(checked_enum(value, 0, 3, "value"));
}
// Bounds as above, here RootAndSubFolders = 0 to None = 2.
UrlRestriction restriction(std::int32_t value) {
    return static_cast<UrlRestriction>(checked_enum(value, 0, 2, "value"));
}
// The limit itself is accepted: with a lowest of 1, the value 1 comes back unchanged and 0 throws.
std::int32_t at_least(std::int32_t value, std::int32_t lowest) {
    if (value < lowest)
        throw ArgumentOutOfRange("The value must be at least " + std::to_string(lowest) +
                                 ". (Parameter 'value')");
    return value;
}

ClrHandle new_options(bool compressed) {
    return make_handle(std::make_shared<SaveOptions>(compressed));
}

} // namespace

// Each option: a getter and a setter of one field, the setter checking the value.
#define PEXALO_RESOURCE_OPTION(Name, field, read, write)                                                     \
    std::int32_t pxs_D35FBB79_ResourceHandlingOptions_get_##Name(ClrHandle a0) {                             \
        return guarded("ResourceHandlingOptions." #Name, 0, [&] { return read(options_of(a0)->field); });    \
    }                                                                                                        \
    void pxs_D35FBB79_ResourceHandlingOptions_set_##Name(ClrHandle a0, std::int32_t a1) {                    \
        guarded("ResourceHandlingOptions." #Name, [&] { options_of(a0)->field = write; });                   \
    }

// Enum fields leave as plain 32-bit numbers; the two counts already are such numbers and go
// through PEXALO_SAME.
#define PEXALO_AS_INT(v) static_cast<std::int32_t>(v)
#define PEXALO_SAME(v) v

extern "C" {

// The last argument is pasted into the setter's body, so a1 is the setter's own parameter and has
// to keep that name. The check is the right side of the assignment: when it throws, the field
// keeps its old value. A depth of 0 is allowed, while the request count starts at 1.
PEXALO_RESOURCE_OPTION(JavaScript, java_script, PEXALO_AS_INT, handling(a1))
PEXALO_RESOURCE_OPTION(Default, default_handling, PEXALO_AS_INT, handling(a1))
PEXALO_RESOURCE_OPTION(ResourceUrlRestriction, resource_url_restriction, PEXALO_AS_INT, restriction(a1))
PEXALO_RESOURCE_OPTION(PageUrlRestriction, page_url_restriction, PEXALO_AS_INT, restriction(a1))
PEXALO_RESOURCE_OPTION(MaxHandlingDepth, max_handling_depth, PEXALO_SAME, at_least(a1, 0))
PEXALO_RESOURCE_OPTION(MaxConcurrentRequests, max_concurrent_requests, PEXALO_SAME, at_least(a1, 1))

ClrHandle pxs_D7C6BF89_SaveOptions_get_ResourceHandlingOptions(ClrHandle a0) {
    // Passes on the pointer the save options hold, not a fresh set of resource options.
    return guarded("SaveOptions.ResourceHandlingOptions", ClrHandle{},
                   [&] { return make_handle(unwrap<SaveOptions>(a0)->resource_handling()); });
}

ClrHandle pxs_45F13EAF_SVGSaveOptions_ctor_000_SVGSaveOptions() {
    return guarded("SVGSaveOptions.ctor", ClrHandle{}, [] { return new_options(false); });
}
bool pxs_45F13EAF_SVGSaveOptions_get_VectorizeText(ClrHandle a0) {
    return guarded("SVGSaveOptions.VectorizeText", false,
                   [&] { return unwrap<SaveOptions>(a0)->vectorize_text; });
}
void pxs_45F13EAF_SVGSaveOptions_set_VectorizeText(ClrHandle a0, bool a1) {
    guarded("SVGSaveOptions.VectorizeText", [&] { unwrap<SaveOptions>(a0)->vectorize_text = a1; });
}

ClrHandle pxs_7FA96546_SVGZSaveOptions_ctor_000_SVGZSaveOptions() {
    return guarded("SVGZSaveOptions.ctor", ClrHandle{}, [] { return new_options(true); });
}
// Reads the same field as the SVG getter, since both kinds unwrap to SaveOptions.
bool pxs_7FA96546_SVGZSaveOptions_get_VectorizeText(ClrHandle a0) {
    return guarded("SVGZSaveOptions.VectorizeText", false,
                   [&] { return unwrap<SaveOptions>(a0)->vectorize_text; });
}
void pxs_7FA96546_SVGZSaveOptions_set_VectorizeText(ClrHandle a0, bool a1) {
    guarded("SVGZSaveOptions.VectorizeText", [&] { unwrap<SaveOptions>(a0)->vectorize_text = a1; });
}

} // extern "C"

#undef PEXALO_RESOURCE_OPTION
#undef PEXALO_AS_INT
#undef PEXALO_SAME
