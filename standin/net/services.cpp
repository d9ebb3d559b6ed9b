/*
 * Supplies the default device values and registers a factory for each of four services under its
 * interface name. The registrars are constants at namespace scope, so they are constructed during
 * static initialization, before any of the factories is needed. Each factory call makes a new
 * object, so services made for different configurations share no state.
 */
#include "standin/net/services.h"

#include "standin/config/configuration.h"
#include "standin/drawing/units.h"
#include "standin_types/svg.services.h"

namespace pexalo::standin::net {

const TypeInfo& UserAgentService::type() const {
    return api::pexalo_ti_B0DE7662_IUserAgentService();
}

const TypeInfo& RuntimeService::type() const {
    return api::pexalo_ti_C4C1807D_IRuntimeService();
}

DeviceInformationService::DeviceInformationService() {
    using drawing::Measure;
    // The members are plain object pointers, so code that reads a size back has to cast it to
    // PageSize, and a resolution to Measure.
    screen_size = std::make_shared<drawing::PageSize>(Measure::pixels(1920), Measure::pixels(1080));
    window_size = std::make_shared<drawing::PageSize>(Measure::pixels(1024), Measure::pixels(768));
    // Looked up once and given to both resolutions, so they start in the same unit.
    auto dpi = drawing::UnitKind::by_name("dpi");
    horizontal_resolution = std::make_shared<Measure>(96, dpi);
    vertical_resolution = std::make_shared<Measure>(96, dpi);
}

const TypeInfo& DeviceInformationService::type() const {
    return api::pexalo_ti_6C24BB0A_IDeviceInformationService();
}

namespace {

const config::ServiceRegistrar network{"Pexalo.Svg.Services.INetworkService", [](config::Configuration&) {
                                           return std::make_shared<NetworkService>();
                                       }};
const config::ServiceRegistrar user_agent{"Pexalo.Svg.Services.IUserAgentService",
                                          [](config::Configuration& configuration) {
                                              auto service = std::make_shared<UserAgentService>();
                                              // Read once, as the service is made; nothing here
                                              // copies the configuration's settings into it again.
                                              service->fonts_settings = configuration.fonts_settings();
                                              return service;
                                          }};
const config::ServiceRegistrar runtime{"Pexalo.Svg.Services.IRuntimeService", [](config::Configuration&) {
                                           return std::make_shared<RuntimeService>();
                                       }};
const config::ServiceRegistrar device{
    "Pexalo.Svg.Services.IDeviceInformationService",
    [](config::Configuration&) { return std::make_shared<DeviceInformationService>(); }};

} // namespace

} // namespace pexalo::standin::net
