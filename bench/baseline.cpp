// _pexalo_bench_base: the fastest plain way to make the benchmarked calls. Its objects ("twins", one for each
// wrapper benchmarked) hold the wrapper's handle and have the members benchmarked, in the same form as the
// generated ones: a property is a getter of the type, a method takes its arguments through the fast-call
// convention with keywords, so that Python reaches both sides alike. Each tests the types of its arguments
// (the object called on is tested by its descriptor, on both sides), fills the records and calls the entry
// point that the generated member calls, resolved once from the interop assembly. Nothing here is general:
// it exists to be measured against.
//
// So that the managed call returns at once, whatever behaviour the stand-in has, this module has the test
// controls resolve both entry points to its own functions, which only count the calls; the generated members
// then bind the same functions (the harness checks that both reach them).
#include "abi/svg.datatypes.h"
#include "abi/svg.h"
#include "bridge/objects/clr_object.h"
#include "standin/runtime/wrap/assembly_abi.h"

#include <Python.h>
#include <cstddef>
#include <dlfcn.h>
#include <iterator>

static long g_calls = 0;

static void count_set_translate(ClrHandle, float, float) {
    ++g_calls;
}

static void count_save(ClrHandle, const PyStringArg*, ClrHandle) {
    ++g_calls;
}

static float count_get_value(ClrHandle) {
    ++g_calls;
    return 1.5f;
}

// A new handle to the one length object each time, as a property that returns a new wrapper hands over.
static void* (*g_share_handle)(void*) = nullptr;
static ClrHandle g_length = nullptr;

static ClrHandle count_get_base_val(ClrHandle) {
    ++g_calls;
    return g_share_handle(g_length);
}

namespace {

namespace api = pexalo::abi::api;
using Transform = api::T_FFB97941_SVGTransform;
using Document = api::T_01F2D329_SVGDocument;
using Length = api::T_470DD0A0_SVGLength;
using AnimatedLength = api::T_40D5BD22_SVGAnimatedLength;

Transform::call_000_SetTranslate g_set_translate = nullptr;
Document::call_011_Save g_save = nullptr;
Length::get_Value g_get_value = nullptr;
AnimatedLength::get_BaseVal g_get_base_val = nullptr;
PyTypeObject* g_length_type = nullptr;
PyTypeObject* g_animated_type = nullptr;
PyTypeObject* g_transform_type = nullptr;
PyTypeObject* g_document_type = nullptr;
PyTypeObject* g_options_type = nullptr;
PyObject* g_tx = nullptr;
PyObject* g_ty = nullptr;

void* assembly() {
    return dlopen("WrpInterop.Pexalo.Svg.so", RTLD_NOW | RTLD_NOLOAD);
}

// Makes the entry point resolve to `fn` from now on.
template <class Fn> bool replace(const char* type, const char* method, Fn fn) {
    void* lib = assembly();
    using Replace = void (*)(const char*, const char*, void*);
    auto set =
        lib != nullptr ? reinterpret_cast<Replace>(dlsym(lib, "pexalo_testctl_replace_entry")) : nullptr;
    if (set == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the interop assembly has no test controls");
        return false;
    }
    set(type, method, reinterpret_cast<void*>(fn));
    return true;
}

template <class Fn> bool resolve(const char* type, const char* method, Fn* out) {
    void* lib = assembly();
    auto find = lib != nullptr
                    ? reinterpret_cast<pexalo_assembly_resolve_fn>(dlsym(lib, PEXALO_ASSEMBLY_RESOLVE_SYMBOL))
                    : nullptr;
    void* fn = nullptr;
    if (find == nullptr || find(type, method, &fn) != 0) {
        PyErr_Format(PyExc_RuntimeError, "cannot resolve %s.%s (is the runtime started?)", type, method);
        return false;
    }
    *out = reinterpret_cast<Fn>(fn);
    return true;
}

// A twin: the handle of the wrapper it was made for, which it keeps alive, where a wrapper holds its own.
struct Twin {
    PyObject_HEAD ClrHandle handle;
    PyObject* wrapper;
};
static_assert(offsetof(Twin, handle) == offsetof(PyClrObject, handle));

ClrHandle handle(PyObject* obj) {
    return reinterpret_cast<PyClrObject*>(obj)->handle;
}

bool is(PyObject* obj, PyTypeObject* type) {
    return PyObject_TypeCheck(obj, type);
}

bool string_arg(PyObject* obj, PyStringArg* out) {
    if (!PyUnicode_Check(obj))
        return false;
    out->length = static_cast<std::int32_t>(PyUnicode_GET_LENGTH(obj));
    out->width = PyUnicode_KIND(obj);
    out->data = PyUnicode_DATA(obj);
    return true;
}

PyObject* done() {
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}

// set_translate(tx, ty), by position or by keyword; keywords matched by identity first, as interned names
// usually are.
PyObject* set_translate(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    Py_ssize_t nkw = kwnames != nullptr ? PyTuple_GET_SIZE(kwnames) : 0;
    PyObject* values[2] = {nargs > 0 ? args[0] : nullptr, nargs > 1 ? args[1] : nullptr};
    for (Py_ssize_t i = 0; i < nkw && nargs == 0; ++i) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, i);
        int slot = key == g_tx || PyUnicode_Compare(key, g_tx) == 0   ? 0
                   : key == g_ty || PyUnicode_Compare(key, g_ty) == 0 ? 1
                                                                      : -1;
        if (slot < 0 || values[slot] != nullptr)
            break;
        values[slot] = args[i];
    }
    if (nargs + nkw != 2 || (nargs != 2 && nargs != 0) || values[0] == nullptr || values[1] == nullptr ||
        !PyFloat_Check(values[0]) || !PyFloat_Check(values[1])) {
        PyErr_SetString(PyExc_TypeError, "set_translate(tx, ty)");
        return nullptr;
    }
    g_set_translate(handle(self), static_cast<float>(PyFloat_AS_DOUBLE(values[0])),
                    static_cast<float>(PyFloat_AS_DOUBLE(values[1])));
    return done();
}

PyObject* get_value(PyObject* self, void*) {
    float value = g_get_value(handle(self));
    if (PyErr_Occurred())
        return nullptr;
    return PyFloat_FromDouble(value);
}

// A new wrapper of exactly the length type for the handle the entry point returns.
PyObject* get_base_val(PyObject* self, void*) {
    ClrHandle result = g_get_base_val(handle(self));
    if (PyErr_Occurred())
        return nullptr;
    PyObject* obj = g_length_type->tp_alloc(g_length_type, 0);
    if (obj == nullptr)
        return nullptr;
    reinterpret_cast<PyClrObject*>(obj)->handle = result;
    return obj;
}

// save(path, options), by position only.
PyObject* save(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyStringArg path{-1, 0, nullptr};
    if (nargs != 2 || kwnames != nullptr || !string_arg(args[0], &path) || !is(args[1], g_options_type)) {
        PyErr_SetString(PyExc_TypeError, "save(path, options)");
        return nullptr;
    }
    g_save(handle(self), &path, handle(args[1]));
    return done();
}

void twin_dealloc(PyObject* self) {
    Py_XDECREF(reinterpret_cast<Twin*>(self)->wrapper);
    Py_TYPE(self)->tp_free(self);
}

PyGetSetDef length_members[] = {{"value", &get_value, nullptr, nullptr, nullptr}, {}};
PyGetSetDef animated_members[] = {{"base_val", &get_base_val, nullptr, nullptr, nullptr}, {}};
PyMethodDef transform_members[] = {
    {"set_translate", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&set_translate)),
     METH_FASTCALL | METH_KEYWORDS, nullptr},
    {}};
PyMethodDef document_members[] = {{"save", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&save)),
                                   METH_FASTCALL | METH_KEYWORDS, nullptr},
                                  {}};

PyTypeObject twin_types[] = {{PyVarObject_HEAD_INIT(nullptr, 0)},
                             {PyVarObject_HEAD_INIT(nullptr, 0)},
                             {PyVarObject_HEAD_INIT(nullptr, 0)},
                             {PyVarObject_HEAD_INIT(nullptr, 0)}};
// The wrapper type that each twin type stands beside, set by prepare().
PyTypeObject** twinned[] = {&g_length_type, &g_animated_type, &g_transform_type, &g_document_type};

bool ready_twin_types() {
    const char* names[] = {"_pexalo_bench_base.Length", "_pexalo_bench_base.AnimatedLength",
                           "_pexalo_bench_base.Transform", "_pexalo_bench_base.Document"};
    for (std::size_t i = 0; i < std::size(twin_types); ++i) {
        PyTypeObject& type = twin_types[i];
        type.tp_name = names[i];
        type.tp_basicsize = sizeof(Twin);
        type.tp_dealloc = &twin_dealloc;
        type.tp_flags = Py_TPFLAGS_DEFAULT;
    }
    twin_types[0].tp_getset = length_members;
    twin_types[1].tp_getset = animated_members;
    twin_types[2].tp_methods = transform_members;
    twin_types[3].tp_methods = document_members;
    for (PyTypeObject& type : twin_types)
        if (PyType_Ready(&type) != 0)
            return false;
    return true;
}

// twin(wrapper): the twin of a benchmarked wrapper, once prepare() has named their types.
PyObject* twin(PyObject*, PyObject* wrapper) {
    for (std::size_t i = 0; i < std::size(twin_types); ++i) {
        if (*twinned[i] == nullptr || Py_TYPE(wrapper) != *twinned[i])
            continue;
        PyObject* obj = twin_types[i].tp_alloc(&twin_types[i], 0);
        if (obj == nullptr)
            return nullptr;
        auto* made = reinterpret_cast<Twin*>(obj);
        made->handle = handle(wrapper);
        Py_INCREF(wrapper);
        made->wrapper = wrapper;
        return obj;
    }
    PyErr_SetString(PyExc_TypeError, "twin(wrapper): a wrapper of a benchmarked type");
    return nullptr;
}

// prepare(length_handle, length_type, animated_length_type, transform_type, document_type,
// zip_options_type): points the entry points at this module's counting functions and resolves them; True
// when the assembly now resolves each to this module's. Whether the generated members call them too (a type
// that bound its entry points before keeps what it bound) only a call can tell: the harness counts.
PyObject* prepare(PyObject*, PyObject* const* args, Py_ssize_t nargs) {
    PyTypeObject** types[] = {&g_length_type, &g_animated_type, &g_transform_type, &g_document_type,
                              &g_options_type};
    bool fit = nargs == 1 + static_cast<Py_ssize_t>(std::size(types)) && PyLong_Check(args[0]);
    for (std::size_t i = 0; fit && i < std::size(types); ++i)
        fit = PyType_Check(args[1 + i]);
    if (!fit) {
        PyErr_SetString(PyExc_TypeError, "prepare(length_handle, length_type, animated_length_type, "
                                         "transform_type, document_type, zip_options_type)");
        return nullptr;
    }
    for (std::size_t i = 0; i < std::size(types); ++i)
        *types[i] = reinterpret_cast<PyTypeObject*>(args[1 + i]);
    g_length = PyLong_AsVoidPtr(args[0]); // kept for the whole run
    void* lib = assembly();
    g_share_handle = lib != nullptr
                         ? reinterpret_cast<void* (*)(void*)>(dlsym(lib, "pexalo_testctl_share_handle"))
                         : nullptr;
    if (g_share_handle == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the interop assembly has no test controls");
        return nullptr;
    }
    if (!replace(Transform::wrapper_type, "call_000_SetTranslate", &count_set_translate) ||
        !replace(Document::wrapper_type, "call_011_Save", &count_save) ||
        !replace(Length::wrapper_type, "get_Value", &count_get_value) ||
        !replace(AnimatedLength::wrapper_type, "get_BaseVal", &count_get_base_val) ||
        !resolve(Transform::wrapper_type, "call_000_SetTranslate", &g_set_translate) ||
        !resolve(Document::wrapper_type, "call_011_Save", &g_save) ||
        !resolve(Length::wrapper_type, "get_Value", &g_get_value) ||
        !resolve(AnimatedLength::wrapper_type, "get_BaseVal", &g_get_base_val))
        return nullptr;
    return PyBool_FromLong(g_set_translate == &count_set_translate && g_save == &count_save &&
                           g_get_value == &count_get_value && g_get_base_val == &count_get_base_val);
}

// calls(): how many times the hooks ran.
PyObject* calls(PyObject*, PyObject*) {
    return PyLong_FromLong(g_calls);
}

PyMethodDef methods[] = {{"prepare", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&prepare)),
                          METH_FASTCALL, nullptr},
                         {"twin", &twin, METH_O, nullptr},
                         {"calls", &calls, METH_NOARGS, nullptr},
                         {nullptr, nullptr, 0, nullptr}};

PyModuleDef module = {PyModuleDef_HEAD_INIT, "_pexalo_bench_base", nullptr, -1, methods};

} // namespace

// Exported by hand: before 3.9 PyMODINIT_FUNC leaves the visibility to the build, which hides it.
extern "C" __attribute__((visibility("default"))) PyObject* PyInit__pexalo_bench_base() {
    g_tx = PyUnicode_InternFromString("tx");
    g_ty = PyUnicode_InternFromString("ty");
    if (g_tx == nullptr || g_ty == nullptr || !ready_twin_types())
        return nullptr;
    return PyModule_Create(&module);
}
