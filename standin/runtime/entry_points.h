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

    template <class Signature>
    void add(const char* type, const char* method, std::type_identity_t<Signature> fn) {
        static_assert(std::is_pointer_v<Signature> && std::is_function_v<std::remove_pointer_t<Signature>>,
                      "an entry point's signature is a function pointer type");
        add_raw(type, method, reinterpret_cast<void*>(fn));
    }

    // 0 with the function in *out; otherwise the runtime's "type not found" or "method not found" code.
    int resolve(const char* type, const char* method, void** out) const;

    // Runs `fill` while the assembly loads.
    struct Registrar {
        template <class Fill> explicit Registrar(Fill fill) { fill(EntryPoints::instance()); }
    };

private:
    EntryPoints() = default;
    void add_raw(const char* type, const char* method, void* fn);
    std::map<std::string, std::map<std::string, void*, std::less<>>, std::less<>> m_types;
};

} // namespace pexalo::standin
