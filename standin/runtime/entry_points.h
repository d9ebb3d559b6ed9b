// The assembly's entry points: (managed type name, method name) -> native function. Registration names the
// entry point's signature type from the shared abi headers, so a function that disagrees fails to compile:
//
//     const EntryPoints::Registrar reg{[](EntryPoints& e) {
//         e.add<abi::XhFreeInstance>("Pexalo.WrpGen.Interop.ExchangeHost", "FreeInstance", &free_instance);
//     }};
#pragma once

#include <map>
#include <string>
#include <type_traits>
#include <utility>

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
    EntryPoints() = default;
    struct Entry {
        void* behaviour;
        void* fallback;
    };
    void add_raw(const char* type, const char* method, void* fn, void* fallback);
    std::map<std::string, std::map<std::string, Entry, std::less<>>, std::less<>> m_types;
};

} // namespace pexalo::standin
