/*
 * Resolves a wrapper type's entry points by name through the host environment. Failures go into
 * the state and nothing is raised, so a caller has to look at `not_valid` before using the slots.
 */
#include "bridge/templates/host.h"

#include "bridge/interop/exchange_host.h"
#include "bridge/interop/missing_method.h"
#include "host/host_environment.h"

namespace pexalo::tpl {

void bind_entries(HostState& state, const char* wrapper_type, const char* const* names, void** slots,
                  std::size_t count) {
    state.assembly = ExchangeHost::get_instance()->get_assembly_name();
    HostEnvironment* environment = nullptr;
    try {
        // Start-up made the host already; with these arguments the call only returns it.
        environment = HostEnvironment::instance(nullptr, false, nullptr, nullptr, nullptr, nullptr);
    } catch (...) {
        // A throw becomes a null environment, and the loop then takes kNotReady as the code for
        // the first name.
        environment = nullptr;
    }
    for (std::size_t i = 0; i < count; ++i) {
        int code = environment != nullptr
                       ? environment->try_create_delegate(state.assembly, wrapper_type, names[i], &slots[i])
                       : HostEnvironment::kNotReady;
        if (code != 0) {
            state.message = missing_method_error_message(state.assembly, wrapper_type, names[i], code);
            state.not_valid = true;
            return;
        }
    }
}

} // namespace pexalo::tpl
