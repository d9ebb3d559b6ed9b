// Host classes: the one place where a wrapped type touches managed code. Each generated host binds its entry
// points by name on first use, in binding order, and stops at the first that is missing.
#pragma once

#include <atomic>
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

// The one instance of a host class, made (and its entry points bound) on first use. The way to every entry
// point is a load and a test; the making is out of line, so that a member keeps no register for it. A
// function-local static in `instance()` would cost the same test, and its out-of-line guard call makes the
// members that inline it save registers on every call.
template <class Host> class HostInstance {
public:
    [[gnu::always_inline]] static const Host& get() {
        const Host* host = s_made.load(std::memory_order_acquire);
        if (host == nullptr) [[unlikely]]
            return make();
        return *host;
    }

private:
    [[gnu::cold, gnu::noinline]] static const Host& make() {
        static const Host host; // thread-safe: a second caller waits for the first
        s_made.store(&host, std::memory_order_release);
        return host;
    }
    static inline std::atomic<const Host*> s_made{nullptr};
};

} // namespace pexalo::tpl
