/*
 * Holds the registry of types by full name and answers whether one type can stand in for another.
 * Defining a known name returns the existing entry unchanged, so the first definition fixes its
 * base and flags, while add_interface can still extend its interfaces. Entries are never freed, so
 * pointers between them stay valid. Nothing here takes a lock.
 */
#include "standin/runtime/type_graph.h"

#include <algorithm>

namespace pexalo::standin {

bool TypeInfo::is_assignable_to(const TypeInfo& target) const {
    if (this == &target)
        return true;
    // Interfaces have a null base too, so without the second test every interface would accept
    // every type.
    if (target.base == nullptr && !target.interface)
        return true; // System.Object, the one class without a base, takes everything
    for (const TypeInfo* i : interfaces)
        if (i->is_assignable_to(target))
            return true;
    return base != nullptr && base->is_assignable_to(target);
}

TypeGraph& TypeGraph::instance() {
    // Never destroyed: handles may still name types while the process exits.
    static TypeGraph* graph = new TypeGraph;
    return *graph;
}

std::int64_t type_key_of(const std::string& full_name) {
    std::uint64_t h = 14695981039346656037ull;
    // The unsigned type keeps bytes above 127 from being sign-extended into the upper bits of the
    // hash.
    for (unsigned char c : full_name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return static_cast<std::int64_t>(h);
}

const TypeInfo* TypeGraph::find(const std::string& full_name) const {
    auto it = m_types.find(full_name);
    return it == m_types.end() ? nullptr : it->second;
}

void TypeGraph::add_interface(const TypeInfo& type, const TypeInfo& interface) {
    auto it = m_types.find(type.full_name);
    // Compares addresses, not just names: the entry found is also what gives write access, as the
    // parameter is const.
    if (it == m_types.end() || it->second != &type)
        return; // not a type of this graph
    auto& interfaces = it->second->interfaces;
    if (std::find(interfaces.begin(), interfaces.end(), &interface) == interfaces.end())
        interfaces.push_back(&interface);
}

TypeInfo& TypeGraph::add(const std::string& full_name) {
    auto* t = new TypeInfo;
    t->full_name = full_name;
    t->key = type_key_of(full_name);
    // The map key views this string, so the name must be set before and never change after. Keying
    // by the parameter would leave a dangling view.
    m_types.emplace(t->full_name, t);
    return *t;
}

const TypeInfo& TypeGraph::object_type() {
    if (const TypeInfo* t = find("System.Object"))
        return *t;
    return add("System.Object");
}

const TypeInfo& TypeGraph::define_class(const std::string& full_name, const TypeInfo* base,
                                        std::initializer_list<const TypeInfo*> interfaces) {
    if (const TypeInfo* t = find(full_name))
        return *t;
    const TypeInfo* root = &object_type();
    TypeInfo& t = add(full_name);
    // A null base is replaced by the root, because is_assignable_to takes a class without a base
    // for System.Object.
    t.base = base != nullptr ? base : root;
    t.interfaces = interfaces;
    return t;
}

const TypeInfo& TypeGraph::define_value(const std::string& full_name,
                                        std::initializer_list<const TypeInfo*> interfaces) {
    if (const TypeInfo* t = find(full_name))
        return *t;
    const TypeInfo* root = &object_type();
    TypeInfo& t = add(full_name);
    t.base = root;
    t.interfaces = interfaces;
    t.value_type = true;
    return t;
}

const TypeInfo& TypeGraph::define_enum(const std::string& full_name,
                                       std::initializer_list<EnumName> members) {
    if (const TypeInfo* t = find(full_name))
        return *t;
    // The cast is allowed since add created the entry as a non-const object.
    auto& t = const_cast<TypeInfo&>(define_value(full_name));
    t.enum_members = members;
    return t;
}

const TypeInfo& TypeGraph::define_interface(const std::string& full_name,
                                            std::initializer_list<const TypeInfo*> interfaces) {
    if (const TypeInfo* t = find(full_name))
        return *t;
    TypeInfo& t = add(full_name);
    t.interfaces = interfaces;
    t.interface = true;
    return t;
}

} // namespace pexalo::standin
