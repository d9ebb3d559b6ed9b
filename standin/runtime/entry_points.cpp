#include "standin/runtime/entry_points.h"

#include "standin/runtime/test_hooks.h"
#include "standin/runtime/wrap/assembly_abi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pexalo::standin {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

} // namespace

EntryPoints& EntryPoints::instance() {
    static EntryPoints* entries = new EntryPoints; // filled at load, never destroyed
    return *entries;
}

std::string_view EntryPoints::keep(std::string_view text) {
    if (text.size() > m_left) {
        std::size_t size = std::max(kBlockSize, text.size());
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    std::memcpy(m_free, text.data(), text.size());
    std::string_view kept(m_free, text.size());
    m_free += text.size();
    m_left -= text.size();
    return kept;
}

EntryPoints::Type& EntryPoints::type_named(const char* type) {
    if (m_last == nullptr || m_last_name != type) {
        auto found = m_types.find(type);
        if (found == m_types.end())
            found = m_types.emplace(keep(type), Type{}).first;
        m_last_name = found->first;
        m_last = &found->second; // elements stay where they are when the table grows
    }
    return *m_last;
}

void EntryPoints::add_raw(const char* type, const char* method, void* fn, void* fallback) {
    std::lock_guard<std::mutex> hold(m_lock);
    Type& t = type_named(type);
    t.methods.push_back(Method{keep(method), fn, fallback});
    t.sorted = false;
}

void EntryPoints::add_table(const char* type, std::span<const Entry> entries) {
    std::lock_guard<std::mutex> hold(m_lock);
    Type& t = type_named(type);
    t.tables.push_back(entries);
    t.sorted = false;
}

void EntryPoints::sort_once(std::string_view name, Type& type) {
    if (type.sorted)
        return;
    auto& methods = type.methods;
    for (std::span<const Entry> table : type.tables)
        methods.insert(methods.end(), table.begin(), table.end());
    type.tables.clear();
    std::sort(methods.begin(), methods.end(),
              [](const Method& a, const Method& b) { return a.name < b.name; });
    auto twin = std::adjacent_find(methods.begin(), methods.end(),
                                   [](const Method& a, const Method& b) { return a.name == b.name; });
    if (twin != methods.end()) {
        // Two definitions of one entry point are a build mistake: stop rather than bind either.
        std::fprintf(stderr, "duplicate entry point %.*s.%.*s\n", static_cast<int>(name.size()), name.data(),
                     static_cast<int>(twin->name.size()), twin->name.data());
        std::abort();
    }
    type.sorted = true;
}

int EntryPoints::resolve(const char* type, const char* method, void** out) const {
    Method bound{};
    {
        std::lock_guard<std::mutex> hold(m_lock);
        auto found = m_types.find(type);
        if (found == m_types.end())
            return runtime::kTypeNotFound;
        sort_once(found->first, found->second);
        const auto& methods = found->second.methods;
        std::string_view wanted(method);
        auto at = std::lower_bound(methods.begin(), methods.end(), wanted,
                                   [](const Method& m, std::string_view name) { return m.name < name; });
        if (at == methods.end() || at->name != wanted)
            return runtime::kMethodNotFound;
        bound = *at;
    }
    if (TestHooks::instance().binding_fails(type, method))
        return runtime::kMethodNotFound;
    if (void* replaced = TestHooks::instance().replacement(type, method)) {
        *out = replaced;
        return runtime::kResolved;
    }
    bool fallback =
        bound.fallback != nullptr && (bound.behaviour == nullptr || TestHooks::instance().defaults_only);
    *out = fallback ? bound.fallback : bound.behaviour;
    return runtime::kResolved;
}

} // namespace pexalo::standin

extern "C" int pexalo_assembly_resolve(const char* type, const char* method, void** out) {
    if (type == nullptr || method == nullptr || out == nullptr)
        return pexalo::runtime::kMethodNotFound;
    return pexalo::standin::EntryPoints::instance().resolve(type, method, out);
}
