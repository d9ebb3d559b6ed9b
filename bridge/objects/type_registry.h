// The process-wide registry from managed type names, and after a first lookup from runtime-type keys, to
// the static wrapper types.
#pragma once

#include "bridge/py_compat.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

class PyWrpTypesMap {
public:
    static PyWrpTypesMap* get_instance();

    // The name map is filled by the module initialisers during the import, before any lookup.
    void add(const std::u16string& name, PyTypeObject* type) { m_name_map[name] = type; }
    [[nodiscard]] bool find(const std::u16string& name, PyTypeObject*& type) const;

    // The wrapper types of managed classes (neither interfaces nor value types), also filled during the
    // import. An instance of one holds an object of that class or of a class derived from it.
    // Answers are remembered per type in a small table (under the interpreter lock): the overload trial asks
    // this of the same few types on every call. Wrapper types are static and never go away, and no other type
    // is a class, so a remembered answer stays right.
    void add_class(PyTypeObject* type) {
        m_classes.insert(type);
        m_class_seen = {};
    }
    [[nodiscard]] bool is_class(PyTypeObject* type) const {
        ClassSeen& seen = m_class_seen[(reinterpret_cast<std::uintptr_t>(type) >> 4) % m_class_seen.size()];
        if (seen.type != type)
            seen = ClassSeen{type, m_classes.count(type) != 0};
        return seen.is_class;
    }

    // Keys whose type was found.
    void add(long key, PyTypeObject* type);
    [[nodiscard]] bool find(long key, PyTypeObject*& type);

    // Keys with their answer, null meaning "no wrapper type registered".
    void add_weak(long key, PyTypeObject* type);
    [[nodiscard]] bool find_weak(long key, PyTypeObject*& type);

private:
    PyWrpTypesMap() = default;
    std::unordered_map<std::u16string, PyTypeObject*> m_name_map;
    std::unordered_set<PyTypeObject*> m_classes;
    struct ClassSeen {
        PyTypeObject* type = nullptr;
        bool is_class = false;
    };
    mutable std::array<ClassSeen, 64> m_class_seen{};
    std::unordered_map<long, PyTypeObject*> m_key_map;
    std::unordered_map<long, PyTypeObject*> m_weak_key_map;
    std::mutex m_key_lock;
    std::mutex m_weak_key_lock;
};

// The wrapper type of the object behind `handle` with runtime-type key `key`, by the strong path
// (misses are not remembered); null when none is registered.
PyTypeObject* get_py_type_object_by_obj(void* handle, long key);

// The same by the weak path (misses are remembered too).
PyTypeObject* get_py_type_object_by_obj_weak(void* handle, long key);
