// The assembly's entry points: (managed type name, method name) -> native function. Registration names the
// entry point's signature type from the shared abi headers, so a function that disagrees fails to compile:
//
//     const EntryPoints::Registrar reg{[](EntryPoints& e) {
//         e.add<abi::XhFreeInstance>("Pexalo.WrpGen.Interop.ExchangeHost", "FreeInstance", &free_instance);
//     }};
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace pexalo::standin {

class EntryPoints {
public:
    static EntryPoints& instance();

    // `fn` is the entry point's behaviour; `fallback`, where given, is what it does without behaviour (the
    // not-supported default), bound instead when `fn` is null or the test controls ask for the defaults.
    template <class Signature>
    void add(const char* type, const char* method, std::type_identity_t<Signature> fn,
             std::type_identity_t<Signature> fallback = nullptr) {
        static_assert(std::is_pointer_v<Signature> && std::is_function_v<std::remove_pointer_t<Signature>>,
                      "an entry point's signature is a function pointer type");
        add_raw(type, method, reinterpret_cast<void*>(fn), reinterpret_cast<void*>(fallback));
    }

    // 0 with the function in *out; otherwise the runtime's "type not found" or "method not found" code.
    int resolve(const char* type, const char* method, void** out) const;

    // Runs `fill` while the assembly loads.
    struct Registrar {
        template <class Fill> explicit Registrar(Fill fill) { fill(EntryPoints::instance()); }
    };

private:
    EntryPoints() { m_types.reserve(4096); }
    struct Method {
        std::string_view name;
        void* behaviour;
        void* fallback;
    };
    struct Type {
        std::vector<Method> methods;
        bool sorted = false; // sorted and checked for twins on the type's first look-up
    };
    void add_raw(const char* type, const char* method, void* fn, void* fallback);
    std::string_view keep(std::string_view text);
    static void sort_once(std::string_view name, Type& type);

    // Loading the assembly registers some ten thousand entry points, most of which nothing ever binds: so
    // registering is an append to the type's list, and the list is sorted when the type is first looked
    // up. The names live in a few large blocks rather than in one allocation each.
    mutable std::mutex m_lock;
    mutable std::unordered_map<std::string_view, Type> m_types;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
    // Registrations come in runs of one type, which need one look-up.
    std::string_view m_last_name;
    Type* m_last = nullptr;
};

} // namespace pexalo::standin
