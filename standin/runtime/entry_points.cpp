#include "standin/runtime/entry_points.h"

#include "standin/runtime/test_hooks.h"
#include "standin/runtime/wrap/assembly_abi.h"

#include <cstdio>
#include <cstdlib>

namespace pexalo::standin {

EntryPoints& EntryPoints::instance() {
    static EntryPoints* entries = new EntryPoints; // filled at load, never destroyed
    return *entries;
}

void EntryPoints::add_raw(const char* type, const char* method, void* fn, void* fallback) {
    auto& methods = m_types[type];
    if (!methods.emplace(method, Entry{fn, fallback}).second) {
        // Two definitions of one entry point are a build mistake; say so at once.
        std::fprintf(stderr, "duplicate entry point %s.%s\n", type, method);
        std::abort();
    }
}

int EntryPoints::resolve(const char* type, const char* method, void** out) const {
    auto t = m_types.find(type);
    if (t == m_types.end())
        return runtime::kTypeNotFound;
    auto m = t->second.find(method);
    if (m == t->second.end() || TestHooks::instance().binding_fails(type, method))
        return runtime::kMethodNotFound;
    if (void* replaced = TestHooks::instance().replacement(type, method)) {
        *out = replaced;
        return runtime::kResolved;
    }
    const Entry& entry = m->second;
    bool fallback =
        entry.fallback != nullptr && (entry.behaviour == nullptr || TestHooks::instance().defaults_only);
    *out = fallback ? entry.fallback : entry.behaviour;
    return runtime::kResolved;
}

} // namespace pexalo::standin

extern "C" int pexalo_assembly_resolve(const char* type, const char* method, void** out) {
    if (type == nullptr || method == nullptr || out == nullptr)
        return pexalo::runtime::kMethodNotFound;
    return pexalo::standin::EntryPoints::instance().resolve(type, method, out);
}
