// The configuration that documents and converters take: its sandbox flags, the services it hands out by
// their managed interface, and the fonts settings of its user agent.
#pragma once

#include "standin/runtime/object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::config {

// The sandboxing flags: a set flag turns the feature off, as an iframe's sandbox does.
enum class Sandbox : std::int32_t {
    None = 0,
    Navigation = 1,
    AuxiliaryNavigation = 2,
    TopLevelNavigation = 4,
    Plugins = 8,
    Origin = 16,
    Forms = 32,
    PointerLock = 64,
    Scripts = 128,
    AutomaticFeatures = 256,
    Fullscreen = 512,
    DocumentDomain = 1024,
    Images = 2048,
};
constexpr std::int32_t kAllSandboxFlags = 4095;

class FontsSettings;
class Configuration;

// Makes the service object of one interface for a configuration. Areas register theirs at load time:
//   static const ServiceRegistrar r{"Pexalo.Svg.Services.INetworkService", [](Configuration& c) {...}};
// The object's type() should be one that Python knows (the interface's own TypeInfo will do).
using ServiceFactory = std::function<std::shared_ptr<Object>(Configuration&)>;
struct ServiceRegistrar {
    ServiceRegistrar(const std::string& interface_full_name, ServiceFactory factory);
};

class Configuration : public Object {
public:
    Configuration();
    const TypeInfo& type() const override;
    void dispose() override;

    std::int32_t security() const { return m_security; }
    void set_security(std::int32_t flags);
    // True when `flag` is set, that is when the feature is sandboxed away.
    bool sandboxed(Sandbox flag) const { return (m_security & static_cast<std::int32_t>(flag)) != 0; }

    // The service of the interface named, made once per configuration; null when none is registered.
    std::shared_ptr<Object> service(const std::string& interface_full_name);
    template <class T> std::shared_ptr<T> service_as(const std::string& interface_full_name) {
        return std::dynamic_pointer_cast<T>(service(interface_full_name));
    }

    const std::shared_ptr<FontsSettings>& fonts_settings() const { return m_fonts; }

private:
    std::int32_t m_security = 0;
    std::map<std::string, std::shared_ptr<Object>> m_services;
    std::shared_ptr<FontsSettings> m_fonts;
};

// The folders that fonts are looked up in, and the font matcher of the user agent.
class FontsSettings : public Object {
public:
    struct Folder {
        std::string path;
        bool recursive = false;
    };

    const TypeInfo& type() const override;

    const std::vector<Folder>& folders() const { return m_folders; }
    // Replaces the folders; ArgumentException for an empty path.
    void set_folders(std::vector<Folder> folders);
    // Every folder to search: the folders given and, for recursive ones, the folders below them (links are
    // not followed, so a loop of links cannot make the list endless).
    std::vector<std::string> expanded_folders() const;

    // The matcher set, else this settings' own, which looks in its folders and the system's fonts.
    std::shared_ptr<Object> font_matcher();
    // Null gives back the settings' own matcher.
    void set_font_matcher(std::shared_ptr<Object> matcher) { m_matcher = std::move(matcher); }

private:
    std::vector<Folder> m_folders;
    std::shared_ptr<Object> m_matcher, m_own_matcher;
};

// The builder of the diagnostics a configuration collects.
class DiagnosticsBuilder : public Object {
public:
    const TypeInfo& type() const override;
    bool metrics = false;
    bool tracing = false;
};

} // namespace pexalo::standin::config
