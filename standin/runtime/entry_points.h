// The assembly's entry points: (managed type name, method name) -> native function. Registration names the
// entry point's signature type from the shared abi headers, so a function that disagrees fails to compile:
//
//     const EntryPoints::Registrar reg{[](EntryPoints& e) {
//         e.add<abi::XhFreeInstance>("Pexalo.WrpGen.Interop.ExchangeHost", "FreeInstance", &free_instance);
//     }};
//
// A type with many entry points registers them as one table, each row made by entry<Signature>:
//
//     const EntryPoints::Entry node_entries[] = {EntryPoints::entry<abi::NodeClone>("CloneNode", &clone)};
//     ... e.add_table(node_type, node_entries);
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace pexalo::standin {

class EntryPoints {
public:
    static EntryPoints& instance();

    // One entry point: its method name, which must outlive the process (a literal), its behaviour and its
    // fallback (see add).
    struct Entry {
        std::string_view name;
        void* behaviour;
        void* fallback;
    };
    template <class Signature>
    static Entry entry(std::string_view method, std::type_identity_t<Signature> fn,
                       std::type_identity_t<Signature> fallback = nullptr) {
        static_assert(std::is_pointer_v<Signature> && std::is_function_v<std::remove_pointer_t<Signature>>,
                      "an entry point's signature is a function pointer type");
        return Entry{method, reinterpret_cast<void*>(fn), reinterpret_cast<void*>(fallback)};
    }

    // `fn` is the entry point's behaviour; `fallback`, where given, is what it does without behaviour (the
    // not-supported default), bound instead when `fn` is null or the test controls ask for the defaults.
    template <class Signature>
    void add(const char* type, const char* method, std::type_identity_t<Signature> fn,
             std::type_identity_t<Signature> fallback = nullptr) {
        static_assert(std::is_pointer_v<Signature> && std::is_function_v<std::remove_pointer_t<Signature>>,
                      "an entry point's signature is a function pointer type");
        add_raw(type, method, reinterpret_cast<void*>(fn), reinterpret_cast<void*>(fallback));
    }

    // Registers the entry points of `entries`, which must outlive the process, on `type`. Nothing is copied:
    // the rows join the type's list when the type is first looked up.
    void add_table(const char* type, std::span<const Entry> entries);

    // 0 with the function in *out; otherwise the runtime's "type not found" or "method not found" code.
    int resolve(const char* type, const char* method, void** out) const;

    // Runs `fill` while the assembly loads.
    struct Registrar {
        template <class Fill> explicit Registrar(Fill fill) { fill(EntryPoints::instance()); }
    };

private:
    EntryPoints() { m_types.reserve(4096); }
    using Method = Entry;
    struct Type {
        std::vector<Method> methods;
        std::vector<std::span<const Entry>> tables; // not yet in `methods`
        bool sorted = false; // sorted and checked for twins on the type's first look-up
    };
    void add_raw(const char* type, const char* method, void* fn, void* fallback);
    Type& type_named(const char* type);
    std::string_view keep(std::string_view text);
    static void sort_once(std::string_view name, Type& type);

    // Loading the assembly registers some ten thousand entry points, most of which nothing ever binds: so
    // registering is an append to the type's list, or of a whole table, and the list is sorted when the type
    // is first looked up. The names of single entries live in a few large blocks rather than in one
    // allocation each.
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
