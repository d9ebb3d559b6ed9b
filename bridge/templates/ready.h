// Readiness: computed once per type from its own host and the hosts it relies on (its Python base, the
// protocol wrappers of its slots, the interfaces whose shared members stand in its tables).
#pragma once

#include "bridge/py_compat.h"

#include <initializer_list>
#include <string>

namespace pexalo::tpl {

struct ReadyState {
    bool not_valid = false;
    bool referenced = false; // the failing host is not the type's own
    std::string message;
};

// Another type's readiness query: true, with its message copied, when that type cannot be used.
using ReadyQuery = bool (*)(std::string& message);

// The own host first; then the links in order, the first failing one giving its message.
ReadyState ready_state(bool own_not_valid, const std::string& own_message,
                       std::initializer_list<ReadyQuery> links);

// The readiness check: true with TypeError raised (chained with "one or more refereced type is not
// initialized" when the cause is a referenced type), false when the type is usable.
bool raise_if_not_ready(const ReadyState& state);

// Readiness queries: a class answers for its whole chain, an interface for its own host only.
bool query_state(const ReadyState& state, std::string& message);
bool query_host(bool not_valid, const std::string& host_message, std::string& message);

} // namespace pexalo::tpl
