#include "standin/config/configuration.h"

#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/rendering/font_matching.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/test_hooks.h"
#include "standin/runtime/type_object.h"
#include "standin_api/svg.diagnostics/IDiagnosticsBuilder.h"
#include "standin_api/svg/Configuration.h"
#include "standin_api/svg/FontsSettings.h"
#include "standin_types/svg.rendering.fonts.h"

#include <filesystem>
#include <system_error>

namespace pexalo::standin::config {
namespace {

std::map<std::string, ServiceFactory>& service_factories() {
    static std::map<std::string, ServiceFactory> factories;
    return factories;
}

} // namespace

ServiceRegistrar::ServiceRegistrar(const std::string& interface_full_name, ServiceFactory factory) {
    service_factories()[interface_full_name] = std::move(factory);
}

Configuration::Configuration() : m_fonts(std::make_shared<FontsSettings>()) {}

const TypeInfo& Configuration::type() const {
    return api::pexalo_ti_9C3C0156_Configuration();
}

void Configuration::dispose() {
    for (auto& [name, service] : m_services)
        if (service)
            service->dispose_when_unused();
    Object::dispose();
}

void Configuration::set_security(std::int32_t flags) {
    checked_flags(static_cast<std::uint32_t>(flags), kAllSandboxFlags, "value");
    m_security = flags;
}

std::shared_ptr<Object> Configuration::service(const std::string& interface_full_name) {
    auto found = m_services.find(interface_full_name);
    if (found != m_services.end())
        return found->second;
    auto factory = service_factories().find(interface_full_name);
    if (factory == service_factories().end())
        return nullptr;
    std::shared_ptr<Object> made = factory->second(*this);
    m_services.emplace(interface_full_name, made);
    return made;
}

// ---- fonts settings ---------------------------------------------------------------------------------------

const TypeInfo& FontsSettings::type() const {
    return api::pexalo_ti_6979EA2B_FontsSettings();
}

void FontsSettings::set_folders(std::vector<Folder> folders) {
    for (const Folder& folder : folders)
        if (folder.path.empty())
            throw ArgumentError("A fonts folder can't be an empty path. (Parameter 'fontsFolder')");
    m_folders = std::move(folders);
}

std::shared_ptr<Object> FontsSettings::font_matcher() {
    if (m_matcher)
        return m_matcher;
    // Made on first use, and holding the settings weakly, so that the two don't keep each other alive.
    if (!m_own_matcher)
        m_own_matcher = std::make_shared<rendering::FontMatcher>(
            std::static_pointer_cast<const FontsSettings>(shared_from_this()));
    return m_own_matcher;
}

std::vector<std::string> FontsSettings::expanded_folders() const {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const Folder& folder : m_folders) {
        out.push_back(folder.path);
        if (!folder.recursive)
            continue;
        std::error_code ec;
        for (fs::recursive_directory_iterator
                 it(folder.path, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                out.push_back(it->path().string());
    }
    return out;
}

const TypeInfo& DiagnosticsBuilder::type() const {
    return api::pexalo_ti_32FF2BAC_IDiagnosticsBuilder();
}

} // namespace pexalo::standin::config

// ---- entry points -----------------------------------------------------------------------------------------

using namespace pexalo::standin;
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

extern "C" {

ClrHandle pxs_9C3C0156_Configuration_ctor_000_Configuration() {
    return guarded("Configuration.ctor", ClrHandle{},
                   [] { return make_handle(std::make_shared<Configuration>()); });
}

ClrHandle pxs_9C3C0156_Configuration_call_000_Create() {
    return guarded("Configuration.Create", ClrHandle{},
                   [] { return make_handle(std::make_shared<Configuration>()); });
}

_object* pxs_9C3C0156_Configuration_call_000_GetService(ClrHandle a0, ClrHandle a1) {
    return guarded("Configuration.GetService", kNoStr, [&] {
        std::shared_ptr<Configuration> self = unwrap<Configuration>(a0);
        if (a1 == nullptr)
            throw_null("serviceType");
        std::shared_ptr<TypeObject> type = unwrap<TypeObject>(a1);
        return py::make_object(self->service(type->described().full_name));
    });
}

void pxs_9C3C0156_Configuration_call_000_SetExtension(const VariantArg* a0) {
    guarded("Configuration.SetExtension", [&] {
        if (a0 == nullptr || a0->value == nullptr)
            throw_null("extension");
        checked_object(a0->value);
        throw NotSupported("Configuration extensions are not supported by this runtime");
    });
}

std::int32_t pxs_9C3C0156_Configuration_get_Security(ClrHandle a0) {
    return guarded("Configuration.Security", 0, [&] { return unwrap<Configuration>(a0)->security(); });
}

void pxs_9C3C0156_Configuration_set_Security(ClrHandle a0, std::int32_t a1) {
    guarded("Configuration.Security", [&] { unwrap<Configuration>(a0)->set_security(a1); });
}

void pxs_6979EA2B_FontsSettings_call_000_SetFontsLookupFolder(ClrHandle a0, const PyStringArg* a1) {
    guarded("FontsSettings.SetFontsLookupFolder",
            [&] { set_folders(a0, {py::read_string(*a1, "fontsFolder")}, false); });
}

void pxs_6979EA2B_FontsSettings_call_001_SetFontsLookupFolder(ClrHandle a0, const PyStringArg* a1, bool a2) {
    guarded("FontsSettings.SetFontsLookupFolder",
            [&] { set_folders(a0, {py::read_string(*a1, "fontsFolder")}, a2); });
}

void pxs_6979EA2B_FontsSettings_call_000_SetFontsLookupFolders(ClrHandle a0, const VariantArg* a1) {
    guarded("FontsSettings.SetFontsLookupFolders", [&] { set_folders(a0, string_array(a1), false); });
}

void pxs_6979EA2B_FontsSettings_call_001_SetFontsLookupFolders(ClrHandle a0, const VariantArg* a1, bool a2) {
    guarded("FontsSettings.SetFontsLookupFolders", [&] { set_folders(a0, string_array(a1), a2); });
}

ClrHandle pxs_6979EA2B_FontsSettings_call_000_GetFontsLookupFolders(ClrHandle a0) {
    return guarded("FontsSettings.GetFontsLookupFolders", ClrHandle{}, [&] {
        std::vector<Strings::Value> paths;
        for (const FontsSettings::Folder& folder : unwrap<FontsSettings>(a0)->folders())
            paths.emplace_back(to_u16(folder.path));
        return make_handle(std::make_shared<Strings>(generic::generic_types("System.String").array,
                                                     generic::Shape::Array, std::move(paths)));
    });
}

ClrHandle pxs_6979EA2B_FontsSettings_get_FontMatcher(ClrHandle a0) {
    return guarded("FontsSettings.FontMatcher", ClrHandle{},
                   [&] { return make_handle(unwrap<FontsSettings>(a0)->font_matcher()); });
}

void pxs_6979EA2B_FontsSettings_set_FontMatcher(ClrHandle a0, ClrHandle a1) {
    guarded("FontsSettings.FontMatcher", [&] {
        std::shared_ptr<FontsSettings> self = unwrap<FontsSettings>(a0);
        std::shared_ptr<Object> matcher = a1 == nullptr ? nullptr : checked_object(a1);
        if (matcher && !matcher->type().is_assignable_to(api::pexalo_ti_F1BC2DE9_FontMatcher()))
            throw InvalidCast("A FontMatcher is expected. (Parameter 'value')");
        self->set_font_matcher(std::move(matcher));
    });
}

void pxs_32FF2BAC_IDiagnosticsBuilder_call_000_AddMetrics(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IDiagnosticsBuilder.AddMetrics", [&] { next_builder(a0, a1, &DiagnosticsBuilder::metrics); });
}

void pxs_32FF2BAC_IDiagnosticsBuilder_call_000_AddTracing(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IDiagnosticsBuilder.AddTracing", [&] { next_builder(a0, a1, &DiagnosticsBuilder::tracing); });
}

} // extern "C"

namespace {

// Objects that no member hands out, for the tests: a fonts settings object and a diagnostics builder.
const TestFactory fonts_settings_factory{
    "fonts_settings", [](const std::string&) { return std::make_shared<FontsSettings>(); }};
const TestFactory diagnostics_factory{
    "diagnostics_builder", [](const std::string&) { return std::make_shared<DiagnosticsBuilder>(); }};

} // namespace
