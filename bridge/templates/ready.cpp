#include "bridge/templates/ready.h"

#include "bridge/core/errors.h"

namespace pexalo::tpl {

ReadyState ready_state(bool own_not_valid, const std::string& own_message,
                       std::span<const ReadyQuery> links) {
    ReadyState state;
    if (own_not_valid) {
        state.not_valid = true;
        state.message = own_message;
        return state;
    }
    for (ReadyQuery query : links) {
        if (query == nullptr) {
            // A generic collection wrapper that is not part of this build.
            state.not_valid = true;
            state.referenced = true;
            state.message = "a generic collection type this type relies on is not available";
            return state;
        }
        if (query(state.message)) {
            state.not_valid = true;
            state.referenced = true;
            return state;
        }
    }
    return state;
}

[[nodiscard]] bool refuse_not_ready(const ReadyState& state) {
    PyErr_SetString(PyExc_TypeError, state.message.c_str());
    if (state.referenced)
        PyShlErr_ChainFormat(PyExc_TypeError, "one or more refereced type is not initialized");
    return false;
}

[[nodiscard]] bool query_state(const ReadyState& state, std::string& message) {
    if (state.not_valid)
        message = state.message;
    return state.not_valid;
}

[[nodiscard]] bool query_host(bool not_valid, const std::string& host_message, std::string& message) {
    if (not_valid)
        message = host_message;
    return not_valid;
}

} // namespace pexalo::tpl
