/*
 * Starts the bridge's root module once in the embedded interpreter, runs Python code against it
 * and turns pending errors into text. The other helpers drive the interop library through exported
 * functions, which `control` looks up by name and each wrapper casts to its C signature. The
 * start-up has to come before any of them, because `control` finds only a library that is already
 * loaded.
 */
#include "tests/native/core_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

extern "C" PyObject* PyInit_svg();

namespace pexalo::testing {

PyObject* started_root() {
    // The start-up is tried once. A failure is kept as null and is not tried again, so its error
    // is printed only on the first call.
    static PyObject* root = [] {
        // The package sets the folder variables to the bundled stand-in unless they are set.
        PyRef package = PyRef::steal(PyImport_ImportModule("pexalo"));
        PyObject* module = package ? PyInit_svg() : nullptr;
        if (module == nullptr)
            PyErr_Print();
        return module;
    }();
    return root;
}

PyObject* item(const PyRef& ns, const char* name) {
    // A missing name gives null without an exception. The result lives only as long as the
    // namespace or another owner holds it.
    return PyDict_GetItemString(ns.get(), name);
}

PyRef run(const std::string& code, PyObject* extra) {
    PyRef globals = PyRef::steal(PyDict_New());
    // Copied in first, so that the builtins and `svg` set below win over items of the same name in
    // `extra`.
    if (extra != nullptr)
        PyDict_Update(globals.get(), extra);
    PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
    if (PyObject* root = started_root())
        PyDict_SetItemString(globals.get(), "svg", root);
    // One dictionary serves as globals and locals, so functions defined by the code can see its
    // other names.
    PyRef result = PyRef::steal(PyRun_String(code.c_str(), Py_file_input, globals.get(), globals.get()));
    if (!result) {
        PyErr_Print();
        return {};
    }
    return globals;
}

std::string take_error() {
    if (!PyErr_Occurred())
        return "";
    PendingError e = PendingError::fetch();
    e.normalize();
    PyRef text = PyRef::steal(PyObject_Str(e.value()));
    std::string out = reinterpret_cast<PyTypeObject*>(e.type())->tp_name;
    out += ": ";
    out += text ? PyUnicode_AsUTF8(text.get()) : "?";
    // Drops the error that a failing `str()` would leave behind; the text is "?" then.
    PyErr_Clear();
    return out;
}

void* control(const char* name) {
    // RTLD_NOLOAD gives a handle only for a library already in the process, and the static keeps
    // the first answer, even null.
    static void* lib = dlopen("WrpInterop.Pexalo.Svg.so", RTLD_NOW | RTLD_NOLOAD);
    void* fn = lib != nullptr ? dlsym(lib, name) : nullptr;
    EXPECT_NE(fn, nullptr) << "test control " << name;
    return fn;
}

void* make_object(const char* factory, const char* arg, long long* key) {
    auto make = reinterpret_cast<int (*)(const char*, const char*, void**, long long*)>(
        control("pexalo_testctl_make"));
    void* handle = nullptr;
    long long k = 0;
    EXPECT_EQ(make(factory, arg, &handle, &k), 0);
    if (key != nullptr)
        *key = k;
    return handle;
}

long live_handles() {
    return reinterpret_cast<long (*)()>(control("pexalo_testctl_live_handles"))();
}
void record_calls(bool on) {
    reinterpret_cast<void (*)(int)>(control("pexalo_testctl_record_calls"))(on);
}
void fail_binding(const char* name) {
    reinterpret_cast<void (*)(const char*)>(control("pexalo_testctl_fail_binding"))(name);
}
void clear_failures() {
    reinterpret_cast<void (*)()>(control("pexalo_testctl_clear_failures"))();
}

std::string take_calls() {
    auto take = reinterpret_cast<long (*)(char*, long)>(control("pexalo_testctl_take_calls"));
    // The first call, without a buffer, asks for the length. If it answers 12, the second call
    // gets 13 bytes, and the resize cuts the text to the length that call reports.
    std::string text(static_cast<std::size_t>(take(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<std::size_t>(take(text.data(), static_cast<long>(text.size()))));
    return text;
}

} // namespace pexalo::testing
