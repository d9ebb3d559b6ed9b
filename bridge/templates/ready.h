// Readiness: computed once per type from its own host and the hosts it relies on (its Python base, the
// protocol wrappers of its slots, the interfaces whose shared members stand in its tables).
#pragma once

#include "bridge/py_compat.h"

#include <initializer_list>
#include <span>
#include <string>

namespace pexalo::tpl {

struct ReadyState {
    bool not_valid = false;
    bool referenced = false; // the failing host is not the type's own
    std::string message;
};

// Another type's readiness query: true, with its message copied, when that type cannot be used. A question,
// not a status: it raises nothing.
using ReadyQuery = bool (*)(std::string& message);

// The own host first; then the links in order, the first failing one giving its message.
ReadyState ready_state(bool own_not_valid, const std::string& own_message, std::span<const ReadyQuery> links);
inline ReadyState ready_state(bool own_not_valid, const std::string& own_message,
                              std::initializer_list<ReadyQuery> links) {
    return ready_state(own_not_valid, own_message, std::span<const ReadyQuery>(links.begin(), links.size()));
}

// The readiness check, a status like every other: true when the type is usable; false with TypeError raised
// (chained with "one or more refereced type is not initialized" when the cause is a referenced type).
// Inline: it stands before every new wrapper and most calls, and a usable type is the common case.
[[nodiscard]] bool refuse_not_ready(const ReadyState& state);
[[nodiscard]] inline bool check_ready(const ReadyState& state) {
    return !state.not_valid || refuse_not_ready(state);
}

// Readiness queries: a class answers for its whole chain, an interface for its own host only.
[[nodiscard]] bool query_state(const ReadyState& state, std::string& message);
[[nodiscard]] bool query_host(bool not_valid, const std::string& host_message, std::string& message);

} // namespace pexalo::tpl
