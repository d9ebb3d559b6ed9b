#include "standin/config/configuration.h"

#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/rendering/font_matching.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"
#include "standin/runtime/type_object.h"
#include "standin_types/svg.diagnostics.h"
#include "standin_types/svg.h"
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
    for (const Folder& folder : folders) {
        if (folder.path.empty())
            throw ArgumentError("A fonts folder can't be an empty path. (Parameter 'fontsFolder')");
        if (folder.path.find('\0') != std::string::npos)
            throw ArgumentError("Null character in path. (Parameter 'fontsFolder')");
    }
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
