// Managed types of the stand-in: full names, base class, interfaces and a stable 64-bit runtime-type key.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pexalo::standin {

// A member of a managed enumeration: its value and its managed name.
struct EnumName {
    std::int64_t value;
    const char* name;
};

struct TypeInfo {
    std::string full_name; // namespace and name, nested types after "+"
    const TypeInfo* base = nullptr;
    std::vector<const TypeInfo*> interfaces; // directly implemented
    bool value_type = false;
    bool interface = false;
    std::int64_t key = 0; // the runtime-type key handed to Python with every object of this type
    std::vector<EnumName> enum_members; // an enumeration's, in declaration order

    // True when an object of this type can stand where `target` is expected.
    bool is_assignable_to(const TypeInfo& target) const;
};

class TypeGraph {
public:
    static TypeGraph& instance();

    // Defines a type once; a second definition of the same name returns the first.
    const TypeInfo& define_class(const std::string& full_name, const TypeInfo* base,
                                 std::initializer_list<const TypeInfo*> interfaces = {});
    const TypeInfo& define_value(const std::string& full_name,
                                 std::initializer_list<const TypeInfo*> interfaces = {});
    // An enumeration: a value type with its members.
    const TypeInfo& define_enum(const std::string& full_name, std::initializer_list<EnumName> members);
    const TypeInfo& define_interface(const std::string& full_name,
                                     std::initializer_list<const TypeInfo*> interfaces = {});
    // Records that `type` implements `interface` too: for managed interfaces that the type's Python
    // markers don't list.
    void add_interface(const TypeInfo& type, const TypeInfo& interface);
    // Null when no such type is defined.
    const TypeInfo* find(const std::string& full_name) const;

    // System.Object, the root of every class.
    const TypeInfo& object_type();

private:
    TypeGraph() = default;
    TypeInfo& add(const std::string& full_name);
    // By full name; the key views the name inside its TypeInfo, which is never freed.
    std::unordered_map<std::string_view, TypeInfo*> m_types;
};

// The key of a type name: FNV-1a over the name, stable across runs and processes.
std::int64_t type_key_of(const std::string& full_name);

} // namespace pexalo::standin
