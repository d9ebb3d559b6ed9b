#include "standin/net/services.h"

#include "standin_api/svg.services.h"

namespace pexalo::standin::net {

const TypeInfo& UserAgentService::type() const {
    static const TypeInfo& type = TypeGraph::instance().define_class(
        "Pexalo.Svg.Services.UserAgentService", nullptr, {&api::pexalo_ti_B0DE7662_IUserAgentService()});
    return type;
}

const TypeInfo& RuntimeService::type() const {
    static const TypeInfo& type = TypeGraph::instance().define_class(
        "Pexalo.Svg.Services.RuntimeService", nullptr, {&api::pexalo_ti_C4C1807D_IRuntimeService()});
    return type;
}

const TypeInfo& DeviceInformationService::type() const {
    static const TypeInfo& type =
        TypeGraph::instance().define_class("Pexalo.Svg.Services.DeviceInformationService", nullptr,
                                           {&api::pexalo_ti_6C24BB0A_IDeviceInformationService()});
    return type;
}

Services make_services() {
    return Services{std::make_shared<NetworkService>(), std::make_shared<UserAgentService>(),
                    std::make_shared<RuntimeService>(), std::make_shared<DeviceInformationService>()};
}

std::shared_ptr<Object> service_for(const Services& services, const TypeInfo& service_type) {
    for (std::shared_ptr<Object> service :
         {std::shared_ptr<Object>(services.network), std::shared_ptr<Object>(services.user_agent),
          std::shared_ptr<Object>(services.runtime), std::shared_ptr<Object>(services.device)})
        if (service && service->type().is_assignable_to(service_type) && service_type.interface)
            return service;
    return nullptr;
}

} // namespace pexalo::standin::net
