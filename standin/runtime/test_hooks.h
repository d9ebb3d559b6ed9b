// What the test controls can change or observe inside the assembly: failing bindings, recorded calls and
// factories for objects that no member returns. Exported to the controls through plain C functions.
#pragma once

#include "standin/runtime/object.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace pexalo::standin {

class TestHooks {
public:
    static TestHooks& instance();

    // Bindings named "Type.Method" (or "Type.*") that resolve as missing.
    bool binding_fails(const std::string& type, const std::string& method) const;
    void fail_binding(const std::string& name) { m_failing.insert(name); }
    void clear_failures() { m_failing.clear(); }

    bool recording = false;
    // Entry points bound from now on take their not-supported default even where behaviour exists, so that
    // a sweep can see every member reach its entry point with its arguments.
    bool defaults_only = false;

    // Entry points that resolve to a function of the tests instead ("Type.Method" -> function), so that a
    // benchmark's baseline and the generated members reach the same function.
    void replace_entry(const std::string& name, void* fn) { m_replaced[name] = fn; }
    void* replacement(const std::string& type, const std::string& method) const;
    void record(const char* entry);
    std::vector<std::string> take_calls();

    // Factories of objects for the tests: name -> object made from an argument text.
    using Factory = std::function<std::shared_ptr<Object>(const std::string& arg)>;
    void add_factory(const std::string& name, Factory factory) { m_factories[name] = std::move(factory); }
    const Factory* factory(const std::string& name) const;

private:
    TestHooks() = default;
    std::set<std::string> m_failing;
    std::map<std::string, void*> m_replaced;
    std::mutex m_calls_lock;
    std::vector<std::string> m_calls;
    std::map<std::string, Factory> m_factories;
};

// Registers a factory at load time: static const TestFactory f{"name", [](const std::string&) {...}};
struct TestFactory {
    TestFactory(const char* name, TestHooks::Factory factory) {
        TestHooks::instance().add_factory(name, std::move(factory));
    }
};

} // namespace pexalo::standin
