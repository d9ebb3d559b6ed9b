/*
 * Resolves a managed object to its wrapper type, first by runtime-type key and, on a miss, by the
 * type name that managed code gives for the handle. The answer is then stored under the key, so
 * later lookups skip the managed call. Strong and weak answers live in separate maps, each with
 * its own lock. Neither lock is held while managed code runs, so two threads may resolve one key
 * at once and store the same answer.
 */
#include "bridge/objects/type_registry.h"

#include "bridge/interop/exchange_host.h"

#include <memory>

PyWrpTypesMap* PyWrpTypesMap::get_instance() {
    static PyWrpTypesMap instance;
    return &instance;
}

// Takes no lock, which relies on the name map being complete before lookups start. A miss leaves
// `type` untouched.
bool PyWrpTypesMap::find(const std::u16string& name, PyTypeObject*& type) const {
    auto it = m_name_map.find(name);
    if (it == m_name_map.end())
        return false;
    type = it->second;
    return true;
}

void PyWrpTypesMap::add(long key, PyTypeObject* type) {
    std::lock_guard guard(m_key_lock);
    m_key_map[key] = type;
}

bool PyWrpTypesMap::find(long key, PyTypeObject*& type) {
    std::lock_guard guard(m_key_lock);
    auto it = m_key_map.find(key);
    if (it == m_key_map.end())
        return false;
    type = it->second;
    return true;
}

void PyWrpTypesMap::add_weak(long key, PyTypeObject* type) {
    std::lock_guard guard(m_weak_key_lock);
    m_weak_key_map[key] = type;
}

// True with a null `type` is a hit too: the key is known to have no wrapper type.
bool PyWrpTypesMap::find_weak(long key, PyTypeObject*& type) {
    std::lock_guard guard(m_weak_key_lock);
    auto it = m_weak_key_map.find(key);
    if (it == m_weak_key_map.end())
        return false;
    type = it->second;
    return true;
}

namespace {

// The registered type of the runtime type's name, asked of managed code. When managed code gives no name
// (it failed, its error then pending), `failed` is set and nothing is found.
PyTypeObject* find_by_name(void* handle, bool& failed) {
    // The returned string is owned here and freed on return.
    std::unique_ptr<std::u16string> name(ExchangeHost::get_instance()->get_type_name(handle));
    PyTypeObject* type = nullptr;
    failed = !name;
    if (name && !PyWrpTypesMap::get_instance()->find(*name, type))
        type = nullptr;
    return type;
}

} // namespace

PyTypeObject* get_py_type_object_by_obj(void* handle, long key) {
    PyWrpTypesMap* map = PyWrpTypesMap::get_instance();
    PyTypeObject* type = nullptr;
    if (map->find(key, type))
        return type;
    // `failed` goes unread, as null covers both cases; callers tell them apart by the pending
    // error.
    bool failed = false;
    type = find_by_name(handle, failed);
    if (type != nullptr)
        map->add(key, type);
    return type;
}

PyTypeObject* get_py_type_object_by_obj_weak(void* handle, long key) {
    PyWrpTypesMap* map = PyWrpTypesMap::get_instance();
    PyTypeObject* type = nullptr;
    if (map->find_weak(key, type))
        return type;
    bool failed = false;
    type = find_by_name(handle, failed);
    // If key 7 has an unregistered name, null is stored and the next call returns it without
    // asking managed code.
    if (!failed) // a failed request says nothing about the runtime type
        map->add_weak(key, type);
    return type;
}
