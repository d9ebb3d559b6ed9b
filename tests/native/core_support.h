// What the bridge's native tests share: the start-up run once in this process, references that clean up,
// and the interop assembly's test controls.
#pragma once

#include "bridge/core/py_ref.h"

#include <string>

namespace pexalo::testing {

// Runs the module entry once (the runtime on the bundled stand-in) and returns the root module (borrowed);
// null when the start-up failed, with the error printed.
PyObject* started_root();

// Runs Python statements in a fresh namespace (holding `svg`, the root module, and `extra`'s items); the
// namespace, or null with the error printed.
PyRef run(const std::string& code, PyObject* extra = nullptr);
// An item of a namespace (borrowed).
PyObject* item(const PyRef& ns, const char* name);

// The pending error's type name and text, clearing it ("" when none is pending).
std::string take_error();

// Test controls of the interop assembly (which the start-up has loaded).
void* control(const char* name);
// A new managed object from the named test factory; its handle and runtime-type key.
void* make_object(const char* factory, const char* arg, long long* key = nullptr);
long live_handles();
void record_calls(bool on);
std::string take_calls();
void fail_binding(const char* name);
void clear_failures();

} // namespace pexalo::testing
