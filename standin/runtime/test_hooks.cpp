/*
 * Keeps one process-wide set of switches and tables: binding names to fail, functions to put in
 * place of entry points, a log of calls and factories of objects. Only the call log is guarded by
 * a mutex; the other tables are read and written without one.
 */
#include "standin/runtime/test_hooks.h"

#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/python.h"

#include <cstring>

namespace pexalo::standin {

TestHooks& TestHooks::instance() {
    static TestHooks* hooks = new TestHooks; // never destroyed, as every stand-in registry
    return *hooks;
}

bool TestHooks::binding_fails(const std::string& type, const std::string& method) const {
    // For type "A.B" and method "C", either "A.B.C" or "A.B.*" in the set is enough.
    return m_failing.count(type + "." + method) != 0 || m_failing.count(type + ".*") != 0;
}

void* TestHooks::replacement(const std::string& type, const std::string& method) const {
    if (m_replaced.empty())
        return nullptr;
    auto found = m_replaced.find(type + "." + method);
    return found == m_replaced.end() ? nullptr : found->second;
}

void TestHooks::record(const char* entry) {
    std::lock_guard guard(m_calls_lock);
    m_calls.emplace_back(entry);
}

std::vector<std::string> TestHooks::take_calls() {
    std::lock_guard guard(m_calls_lock);
    // Emptying the log under the same lock means no call is taken twice or lost in between.
    return std::exchange(m_calls, {});
}

const TestHooks::Factory* TestHooks::factory(const std::string& name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : &it->second;
}

} // namespace pexalo::standin
