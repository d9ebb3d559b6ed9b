// The services a configuration hands out: network, user agent, runtime and device information. A
// configuration holds one set and answers Configuration.get_service with service_for().
#pragma once

#include "standin/net/fetch.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace pexalo::standin::net {

class UserAgentService : public Object {
public:
    const TypeInfo& type() const override;

    std::optional<std::string> language = std::string("en-US");
    std::optional<std::string> user_style_sheet = std::string();
    std::optional<std::string> char_set = std::string("UTF-8");
    std::int32_t css_engine_mode = 0; // CSSEngineMode.DEFAULT
    bool show_image_placeholders = false;
    // The configuration's fonts settings, when it gives them.
    std::shared_ptr<Object> fonts_settings;
};

class RuntimeService : public Object {
public:
    const TypeInfo& type() const override;
    // The longest a script may run, in ticks of 100 ns (one minute unless set).
    std::int64_t java_script_timeout = 60LL * 10'000'000;
};

// Sizes and resolutions of the output device, as the drawing values given (null until set).
class DeviceInformationService : public Object {
public:
    const TypeInfo& type() const override;
    std::shared_ptr<Object> screen_size;
    std::shared_ptr<Object> window_size;
    std::shared_ptr<Object> horizontal_resolution;
    std::shared_ptr<Object> vertical_resolution;
};

struct Services {
    std::shared_ptr<NetworkService> network;
    std::shared_ptr<UserAgentService> user_agent;
    std::shared_ptr<RuntimeService> runtime;
    std::shared_ptr<DeviceInformationService> device;
};

// A new set of services, each with its defaults.
Services make_services();
// The service whose interface is `service_type` (INetworkService, IUserAgentService, IRuntimeService or
// IDeviceInformationService, or a type those implement); null for any other type.
std::shared_ptr<Object> service_for(const Services& services, const TypeInfo& service_type);

} // namespace pexalo::standin::net
