/*
 * Implements the save options as functions of the hook namespace, on the same option classes that
 * options.cpp serves. A getter or setter unwraps its handle and touches one field directly; there
 * is no guarded here, so an exception from unwrapping or from a range check leaves the function.
 * Both files define the type() methods of the two classes, so a program can link only one of them.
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

// The flag from the constructor picks the API type: true reports SVGZ, false SVG.
const TypeInfo& SaveOptions::type() const {
    return m_compressed ? api::pexalo_ti_7FA96546_SVGZSaveOptions()
                        : api::pexalo_ti_45F13EAF_SVGSaveOptions();
}

} // namespace pexalo::standin::saving

using namespace pexalo::standin;
namespace hook = pexalo::hooks::svg_saving;
using saving::ResourceHandling;
using saving::ResourceHandlingOptions;
using saving::SaveOptions;
using saving::UrlRestriction;

namespace {

// Returns a Held, which the macro below uses as a temporary: it lasts until the end of the
// statement that reads or writes the field.
Held<ResourceHandlingOptions> options_of(ClrHandle h) {
    return unwrap<ResourceHandlingOptions>(h);
}

// Checks before the cast, so that a number such as 4, which has no enumerator, isn't stored as a
// ResourceHandling.
ResourceHandling handling(std::int32_t value) {
    return static_cast<ResourceHandling>(checked_enum(value, 0, 3, "value"));
}
UrlRestriction restriction(std::int32_t value) {
    return static_cast<UrlRestriction>(checked_enum(value, 0, 2, "value"));
}
// Used with a lowest of 0 for the depth and 1 for the request count; a depth of -1 throws with "at
// least 0" in its message.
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
    std::int32_t hook::ResourceHandlingOptions_get_##Name(ClrHandle self) {                                  \
        return read(options_of(self)->field);                                                                \
    }                                                                                                        \
    void hook::ResourceHandlingOptions_set_##Name(ClrHandle self, std::int32_t value) {                      \
        options_of(self)->field = write;                                                                     \
    }

// The read step of the macro: enums need the cast to match the getter's return type, the counts
// don't.
#define PEXALO_AS_INT(v) static_cast<std::int32_t>(v)
#define PEXALO_SAME(v) v

// Here the pasted check refers to the setter's parameter by the name value. It is evaluated before
// the assignment stores anything, so a refused number leaves the option as it was.
PEXALO_RESOURCE_OPTION(JavaScript, java_script, PEXALO_AS_INT, handling(value))
PEXALO_RESOURCE_OPTION(Default, default_handling, PEXALO_AS_INT, handling(value))
PEXALO_RESOURCE_OPTION(ResourceUrlRestriction, resource_url_restriction, PEXALO_AS_INT, restriction(value))
PEXALO_RESOURCE_OPTION(PageUrlRestriction, page_url_restriction, PEXALO_AS_INT, restriction(value))
PEXALO_RESOURCE_OPTION(MaxHandlingDepth, max_handling_depth, PEXALO_SAME, at_least(value, 0))
PEXALO_RESOURCE_OPTION(MaxConcurrentRequests, max_concurrent_requests, PEXALO_SAME, at_least(value, 1))

ClrHandle hook::SaveOptions_get_ResourceHandlingOptions(ClrHandle self) {
    // Hands over the shared pointer itself, so the handle is made for the options object that
    // belongs to these save options.
    return make_handle(unwrap<SaveOptions>(self)->resource_handling());
}

ClrHandle hook::SVGSaveOptions_ctor_000_SVGSaveOptions() {
    return new_options(false);
}
bool hook::SVGSaveOptions_get_VectorizeText(ClrHandle self) {
    return unwrap<SaveOptions>(self)->vectorize_text;
}
void hook::SVGSaveOptions_set_VectorizeText(ClrHandle self, bool value) {
    unwrap<SaveOptions>(self)->vectorize_text = value;
}

// Differs from the SVG constructor only in the flag, which type() and compressed() read later.
ClrHandle hook::SVGZSaveOptions_ctor_000_SVGZSaveOptions() {
    return new_options(true);
}
bool hook::SVGZSaveOptions_get_VectorizeText(ClrHandle self) {
    return unwrap<SaveOptions>(self)->vectorize_text;
}
void hook::SVGZSaveOptions_set_VectorizeText(ClrHandle self, bool value) {
    unwrap<SaveOptions>(self)->vectorize_text = value;
}

#undef PEXALO_RESOURCE_OPTION
#undef PEXALO_AS_INT
#undef PEXALO_SAME
