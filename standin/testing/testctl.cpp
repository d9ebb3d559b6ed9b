// _pexalo_testctl: what the tests need to reach inside the interop assembly, through the control functions
// it exports (fail a binding, record calls, count live handles, make objects that no member returns).
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"

#include <dlfcn.h>
#include <string>

namespace {

// Used in two ways: as a bare name, to find a copy that is already loaded, and as the last part of
// the path under the bundled folder.
constexpr const char* kAssemblyFile = "WrpInterop.Pexalo.Svg.so";

// Handle shared by every control function. It is set on the first successful lookup and not closed
// in this file, so function pointers taken from it stay valid between calls.
void* g_assembly = nullptr;

// The assembly as the runtime loaded it, or loaded here from the bundled folder when the runtime has not
// started yet (the runtime then finds the same library).
void* assembly() {
    if (g_assembly != nullptr)
        return g_assembly;
    // RTLD_NOLOAD loads nothing: it gives a handle only when the library is already in the
    // process. Trying this first makes the controls act on the copy the runtime uses, with its
    // counters and recorded calls.
    g_assembly = dlopen(kAssemblyFile, RTLD_NOW | RTLD_NOLOAD);
    if (g_assembly == nullptr) {
        const char* dir = getenv("NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo");
        if (dir == nullptr) {
            PyErr_SetString(PyExc_RuntimeError,
                            "the interop assembly is not loaded and its folder is not set");
            return nullptr;
        }
        // With the folder "/opt/x" this gives "/opt/x/svg/WrpInterop.Pexalo.Svg.so".
        std::string path = std::string(dir) + "/svg/" + kAssemblyFile;
        // RTLD_LOCAL keeps the library's symbols out of global lookup; dlsym still finds them,
        // since it is given this handle.
        g_assembly = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (g_assembly == nullptr) {
            // g_assembly is still null here, so the next control call tries both steps again.
            PyErr_Format(PyExc_RuntimeError, "cannot load %s: %s", path.c_str(), dlerror());
            return nullptr;
        }
    }
    return g_assembly;
}

// Looks up an exported control and casts it to Fn. Nothing checks the cast, so Fn must match the
// exported signature exactly. A null result means a Python exception is already set, which is why
// callers just return nullptr.
template <class Fn> Fn control(const char* name) {
    void* lib = assembly();
    if (lib == nullptr)
        return nullptr;
    auto fn = reinterpret_cast<Fn>(dlsym(lib, name));
    if (fn == nullptr)
        PyErr_Format(PyExc_RuntimeError, "the interop assembly has no control %s", name);
    return fn;
}

PyObject* fail_binding(PyObject*, PyObject* arg) {
    const char* name = PyUnicode_AsUTF8(arg);
    // A null name means PyUnicode_AsUTF8 has already raised, so the lookup is skipped to keep that
    // error. The text belongs to the str object and is not freed here.
    auto fn = name != nullptr ? control<void (*)(const char*)>("pexalo_testctl_fail_binding") : nullptr;
    if (fn == nullptr)
        return nullptr;
    fn(name);
    Py_RETURN_NONE;
}

PyObject* clear_failures(PyObject*, PyObject*) {
    auto fn = control<void (*)()>("pexalo_testctl_clear_failures");
    if (fn == nullptr)
        return nullptr;
    fn();
    Py_RETURN_NONE;
}

PyObject* record_calls(PyObject*, PyObject* arg) {
    int on = PyObject_IsTrue(arg);
    // PyObject_IsTrue gives 1 or 0, or -1 with an exception set when the truth test itself fails.
    // An empty list therefore passes 0 and turns recording off.
    auto fn = on >= 0 ? control<void (*)(int)>("pexalo_testctl_record_calls") : nullptr;
    if (fn == nullptr)
        return nullptr;
    fn(on);
    Py_RETURN_NONE;
}

PyObject* use_defaults(PyObject*, PyObject* arg) {
    int on = PyObject_IsTrue(arg);
    auto fn = on >= 0 ? control<void (*)(int)>("pexalo_testctl_use_defaults") : nullptr;
    if (fn == nullptr)
        return nullptr;
    fn(on);
    Py_RETURN_NONE;
}

PyObject* take_calls(PyObject*, PyObject*) {
    auto fn = control<long (*)(char*, long)>("pexalo_testctl_take_calls");
    if (fn == nullptr)
        return nullptr;
    // The first call passes no buffer, and its result sizes the one for the second call, with one
    // byte to spare: a result of 5 makes a buffer of 6.
    std::string text(static_cast<std::size_t>(fn(nullptr, 0)) + 1, '\0');
    long n = fn(text.data(), static_cast<long>(text.size()));
    text.resize(static_cast<std::size_t>(n));
    PyObject* whole = PyUnicode_FromStringAndSize(text.data(), n);
    if (whole == nullptr)
        return nullptr;
    // The 0 drops the line ends, so "a\nb\n" becomes ['a', 'b'] and empty text an empty list.
    PyObject* lines = PyUnicode_Splitlines(whole, 0);
    Py_DECREF(whole);
    return lines;
}

PyObject* live_handles(PyObject*, PyObject*) {
    auto fn = control<long (*)()>("pexalo_testctl_live_handles");
    return fn == nullptr ? nullptr : PyLong_FromLong(fn());
}

PyObject* pinned_trees(PyObject*, PyObject*) {
    auto fn = control<long (*)()>("pexalo_testctl_pinned_trees");
    return fn == nullptr ? nullptr : PyLong_FromLong(fn());
}

PyObject* live_documents(PyObject*, PyObject*) {
    auto fn = control<long (*)()>("pexalo_testctl_live_documents");
    return fn == nullptr ? nullptr : PyLong_FromLong(fn());
}

// make(factory, arg, type=None): with a wrapper type, a new object of that type holding the new handle;
// without one, the pair (handle, runtime-type key) as integers.
PyObject* make(PyObject*, PyObject* args) {
    const char* factory = nullptr;
    const char* text = "";
    PyObject* type_obj = Py_None;
    if (!PyArg_ParseTuple(args, "s|sO:make", &factory, &text, &type_obj))
        return nullptr;
    if (type_obj != Py_None) {
        auto* type = reinterpret_cast<PyTypeObject*>(type_obj);
        // PyType_Check must come first, since the other tests read fields that only a type object
        // has. Heap types, which include classes written in Python, are refused, and the size test
        // ensures there is room for the handle field written below. All this runs before the
        // factory, so a bad type leaves no handle behind.
        if (!PyType_Check(type_obj) || (type->tp_flags & Py_TPFLAGS_HEAPTYPE) != 0 ||
            type->tp_basicsize < static_cast<Py_ssize_t>(sizeof(PyClrObject)) || type->tp_new == nullptr) {
            PyErr_SetString(PyExc_TypeError, "make() needs a wrapper type");
            return nullptr;
        }
    }
    auto fn = control<int (*)(const char*, const char*, void**, long long*)>("pexalo_testctl_make");
    if (fn == nullptr)
        return nullptr;
    void* handle = nullptr;
    long long key = 0;
    int status = fn(factory, text, &handle, &key);
    // Only -1 means an unknown factory name, and the KeyError is raised here; other nonzero
    // results come with their exception already set.
    if (status == -1)
        return PyErr_Format(PyExc_KeyError, "no test factory '%s'", factory);
    if (status != 0)
        return nullptr; // the factory's managed error is pending
    // The caller gets the raw handle as a number, with no wrapper object to own it.
    if (type_obj == Py_None)
        return Py_BuildValue("(KL)",
                             static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(handle)), key);
    auto* type = reinterpret_cast<PyTypeObject*>(type_obj);
    PyObject* empty = PyTuple_New(0);
    PyObject* obj = empty != nullptr ? type->tp_new(type, empty, nullptr) : nullptr;
    Py_XDECREF(empty);
    if (obj == nullptr) {
        // No object took the handle, so it is released here; otherwise it would stay in the live
        // count.
        if (auto free_fn = control<void (*)(void*)>("pexalo_testctl_free"))
            free_fn(handle);
        return nullptr;
    }
    // tp_new ran with no arguments, so the handle is put in afterwards, and from here the object
    // holds it.
    reinterpret_cast<PyClrObject*>(obj)->handle = handle;
    return obj;
}

// handle_of(obj): the handle a wrapper object holds, as an integer (0 for none).
PyObject* handle_of(PyObject*, PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    // The same layout test as in make(), needed before the cast below reads the handle field. An
    // instance of a Python subclass is refused too.
    if ((type->tp_flags & Py_TPFLAGS_HEAPTYPE) != 0 ||
        type->tp_basicsize < static_cast<Py_ssize_t>(sizeof(PyClrObject)))
        return PyErr_Format(PyExc_TypeError, "'%s' is no wrapper type", type->tp_name);
    return PyLong_FromVoidPtr(reinterpret_cast<PyClrObject*>(obj)->handle);
}

PyMethodDef methods[] = {
    {"fail_binding", fail_binding, METH_O,
     "Makes the binding 'Type.Method' (or 'Type.*') resolve as missing."},
    {"clear_failures", clear_failures, METH_NOARGS, "Lets every binding resolve again."},
    {"record_calls", record_calls, METH_O, "Starts or stops recording entry-point calls."},
    {"use_defaults", use_defaults, METH_O,
     "Makes entry points bound from now on take their not-supported default even where behaviour exists."},
    {"take_calls", take_calls, METH_NOARGS, "The calls recorded since the last take, oldest first."},
    {"live_handles", live_handles, METH_NOARGS, "The number of managed handles not yet freed."},
    {"pinned_trees", pinned_trees, METH_NOARGS,
     "The number of trees kept whole because a node in them is held."},
    {"live_documents", live_documents, METH_NOARGS, "The number of documents that exist."},
    {"make", make, METH_VARARGS, "make(factory, arg='', type=None): an object that no member returns."},
    {"handle_of", handle_of, METH_O, "The handle a wrapper object holds."},
    {nullptr, nullptr, 0, nullptr},
};

// The size of -1 says that the module keeps its state in globals, as g_assembly is.
PyModuleDef module = {PyModuleDef_HEAD_INIT,
                      "_pexalo_testctl",
                      "Test controls of the interop assembly.",
                      -1,
                      methods,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr};

} // namespace

// The import system looks this symbol up by name, so it must stay unmangled, exported and matched
// to the module name.
extern "C" __attribute__((visibility("default"))) PyObject* PyInit__pexalo_testctl() {
    return PyModule_Create(&module);
}
