// The services a configuration hands out: network, user agent, runtime and device information. Each
// configuration makes its own of each on first request (Configuration::service). Configuration.get_service
// hands a service out as a plain object, so each service's type is its interface, which Python knows.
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

// Sizes and resolutions of the output device: a screen of 1920 x 1080 and a window of 1024 x 768 pixels
// at 96 dots per inch, until set.
class DeviceInformationService : public Object {
public:
    DeviceInformationService();
    const TypeInfo& type() const override;
    std::shared_ptr<Object> screen_size;
    std::shared_ptr<Object> window_size;
    std::shared_ptr<Object> horizontal_resolution;
    std::shared_ptr<Object> vertical_resolution;
};

} // namespace pexalo::standin::net
