// Host classes: the one place where a wrapped type touches managed code. Each generated host binds its entry
// points by name on first use, in binding order, and stops at the first that is missing.
#pragma once

#include <cstddef>
#include <string>

namespace pexalo::tpl {

// What a host holds besides its entry points: the interop assembly's name, whether a binding failed, and
// the binding message of the first entry point that failed. Never changes after construction.
struct HostState {
    const char* assembly = nullptr;
    bool not_valid = false;
    std::string message;
};

// Binds `count` entry points of the managed wrapper type into `slots`, in order, until one fails; the
// slots behind a failure stay null and are never tried again. Raises nothing.
void bind_entries(HostState& state, const char* wrapper_type, const char* const* names, void** slots,
                  std::size_t count);

} // namespace pexalo::tpl
