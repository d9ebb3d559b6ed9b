// Entry points of the configuration, its fonts settings and the diagnostics builder.
#include "standin/config/configuration.h"
#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin/runtime/type_object.h"
#include "standin_api/svg.diagnostics/IDiagnosticsBuilder.h"
#include "standin_api/svg/Configuration.h"
#include "standin_api/svg/FontsSettings.h"
#include "standin_types/svg.rendering.fonts.h"

using namespace pexalo::standin;
namespace svg_hook = pexalo::hooks::svg;
namespace diagnostics_hook = pexalo::hooks::svg_diagnostics;
using config::Configuration;
using config::DiagnosticsBuilder;
using config::FontsSettings;

namespace {

using Strings = generic::TypedCollection<pexalo::abi::generic::StringForm>;

// A string array parameter: a managed array, or a Python list or sequence read item by item.
std::vector<std::string> string_array(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        throw_null("fontsFolders");
    return generic::read_texts(*arg, generic::Parameter::Array, "fontsFolders");
}

void set_folders(ClrHandle self, const std::vector<std::string>& paths, bool recursive) {
    std::vector<FontsSettings::Folder> folders;
    for (const std::string& path : paths)
        folders.push_back({path, recursive});
    unwrap<FontsSettings>(self)->set_folders(std::move(folders));
}

void next_builder(ClrHandle self, PyObjectOutArg* out, bool DiagnosticsBuilder::*flag) {
    std::shared_ptr<DiagnosticsBuilder> builder = unwrap<DiagnosticsBuilder>(self);
    builder.get()->*flag = true;
    *out = PyObjectOutArg{make_handle(builder), builder->type().key};
}

} // namespace

ClrHandle svg_hook::Configuration_ctor_000_Configuration() {
    return make_handle(std::make_shared<Configuration>());
}

ClrHandle svg_hook::Configuration_call_000_Create() {
    return make_handle(std::make_shared<Configuration>());
}

_object* svg_hook::Configuration_call_000_GetService(ClrHandle a0, ClrHandle service_type) {
    std::shared_ptr<Configuration> self = unwrap<Configuration>(a0);
    if (service_type == nullptr)
        throw_null("serviceType");
    std::shared_ptr<TypeObject> type = unwrap<TypeObject>(service_type);
    return py::make_object(self->service(type->described().full_name));
}

void svg_hook::Configuration_call_000_SetExtension(const VariantArg* extension) {
    if (extension == nullptr || extension->value == nullptr)
        throw_null("extension");
    checked_object(extension->value);
    throw NotSupported("Configuration extensions are not supported by this runtime");
}

std::int32_t svg_hook::Configuration_get_Security(ClrHandle self) {
    return unwrap<Configuration>(self)->security();
}

void svg_hook::Configuration_set_Security(ClrHandle self, std::int32_t value) {
    unwrap<Configuration>(self)->set_security(value);
}

void svg_hook::FontsSettings_call_000_SetFontsLookupFolder(ClrHandle self, const PyStringArg* fonts_folder) {
    set_folders(self, {py::read_string(*fonts_folder, "fontsFolder")}, false);
}

void svg_hook::FontsSettings_call_001_SetFontsLookupFolder(ClrHandle self, const PyStringArg* fonts_folder,
                                                           bool recursive) {
    set_folders(self, {py::read_string(*fonts_folder, "fontsFolder")}, recursive);
}

void svg_hook::FontsSettings_call_000_SetFontsLookupFolders(ClrHandle self, const VariantArg* fonts_folders) {
    set_folders(self, string_array(fonts_folders), false);
}

void svg_hook::FontsSettings_call_001_SetFontsLookupFolders(ClrHandle self, const VariantArg* fonts_folders,
                                                            bool recursive) {
    set_folders(self, string_array(fonts_folders), recursive);
}

ClrHandle svg_hook::FontsSettings_call_000_GetFontsLookupFolders(ClrHandle self) {
    std::vector<Strings::Value> paths;
    for (const FontsSettings::Folder& folder : unwrap<FontsSettings>(self)->folders())
        paths.emplace_back(to_u16(folder.path));
    return make_handle(std::make_shared<Strings>(generic::generic_types("System.String").array,
                                                 generic::Shape::Array, std::move(paths)));
}

ClrHandle svg_hook::FontsSettings_get_FontMatcher(ClrHandle self) {
    return make_handle(unwrap<FontsSettings>(self)->font_matcher());
}

void svg_hook::FontsSettings_set_FontMatcher(ClrHandle a0, ClrHandle a1) {
    std::shared_ptr<FontsSettings> self = unwrap<FontsSettings>(a0);
    std::shared_ptr<Object> matcher = a1 == nullptr ? nullptr : checked_object(a1);
    if (matcher && !matcher->type().is_assignable_to(api::pexalo_ti_F1BC2DE9_FontMatcher()))
        throw InvalidCast("A FontMatcher is expected. (Parameter 'value')");
    self->set_font_matcher(std::move(matcher));
}

void diagnostics_hook::IDiagnosticsBuilder_call_000_AddMetrics(ClrHandle self, PyObjectOutArg* result) {
    next_builder(self, result, &DiagnosticsBuilder::metrics);
}

void diagnostics_hook::IDiagnosticsBuilder_call_000_AddTracing(ClrHandle self, PyObjectOutArg* result) {
    next_builder(self, result, &DiagnosticsBuilder::tracing);
}

namespace {

// Objects that no member hands out, for the tests: a fonts settings object and a diagnostics builder.
const TestFactory fonts_settings_factory{
    "fonts_settings", [](const std::string&) { return std::make_shared<FontsSettings>(); }};
const TestFactory diagnostics_factory{
    "diagnostics_builder", [](const std::string&) { return std::make_shared<DiagnosticsBuilder>(); }};

} // namespace
