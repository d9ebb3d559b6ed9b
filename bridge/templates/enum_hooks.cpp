// Enumeration classes made on first use. Making the hundred-odd classes of the package is most of what
// importing it would cost, and most programs touch a few of them; so a module with enumerations carries a
// `__getattr__` that makes a class when it is first read, and a `__dir__` that makes the rest before
// listing. Once a module's classes are all made, both hooks leave it: it is then exactly the module that
// making every class during the import would have given.
#include "bridge/core/errors.h"
#include "bridge/core/py_ref.h"
#include "bridge/templates/module.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace pexalo::tpl {

namespace {

// The modules built with enumerations still to make: the latest module of each description, held weakly
// (a failed import releases its modules, and another import builds new ones).
struct Pending {
    const ModuleSpec* spec;
    PyObject* module; // a weak reference
};

std::vector<Pending>& pending() {
    static auto* list = new std::vector<Pending>; // lives as long as the classes that it leads to
    return *list;
}

const ModuleSpec* spec_of(PyObject* module) {
    PyModuleDef* def = PyModule_GetDef(module);
    if (def == nullptr) {
        PyErr_Clear();
        return nullptr;
    }
    for (const Pending& p : pending())
        if (p.spec->definition == def)
            return p.spec;
    return nullptr;
}

constexpr const char hook_getattr[] = "__getattr__";
constexpr const char hook_dir[] = "__dir__";

// Removes the hooks once every class of the module is in it.
void drop_hooks_when_done(PyObject* dict, const ModuleSpec& spec) {
    for (int i = 0; i < spec.enum_count; ++i)
        if (PyDict_GetItemString(dict, spec.enums[i].attribute) == nullptr)
            return;
    for (const char* hook : {hook_getattr, hook_dir})
        if (PyDict_DelItemString(dict, hook) < 0)
            PyErr_Clear(); // already gone
}

// Makes the class of `spec.enums[index]` into its holder unless it is there. The class names its module:
// left to itself it would take the name of whatever code happened to read it first.
bool make_into_holder(const ModuleSpec& spec, int index) {
    const EnumType& e = spec.enums[index];
    if (*e.holder != nullptr)
        return true;
    PyRef made = PyRef::steal(e.make()); // the holder's class: another thread may have stored one meanwhile
    if (!made) {
        PyShlErr_TypeInitializationInternalError(PyShInit_CreateEnum, e.dotted_name);
        return false;
    }
    auto* type = reinterpret_cast<PyTypeObject*>(made.get());
    PyRef module_name = PyRef::steal(PyUnicode_FromString(spec.definition->m_name));
    if (!module_name || PyDict_SetItemString(type->tp_dict, "__module__", module_name.get()) < 0) {
        PyShlErr_TypeInitializationInternalError(PyShInit_CreateEnum, e.dotted_name);
        return false;
    }
    PyType_Modified(type);
    return true;
}

// A new reference to the class of `spec.enums[index]` in `module`, made there if it is not made yet.
PyObject* materialize(PyObject* module, const ModuleSpec& spec, int index) {
    const EnumType& e = spec.enums[index];
    PyObject* dict = PyModule_GetDict(module);
    if (!make_into_holder(spec, index))
        return nullptr;
    PyObject* cls = *e.holder;
    // What the module holds under the name is left alone: only an absent name receives the class.
    PyRef key = PyRef::steal(PyUnicode_FromString(e.attribute));
    if (!key || PyDict_SetDefault(dict, key.get(), cls) == nullptr) {
        PyShlErr_TypeInitializationInternalError(PyShInit_AddType, spec.definition->m_name, e.dotted_name);
        return nullptr;
    }
    drop_hooks_when_done(dict, spec);
    Py_INCREF(cls);
    return cls;
}

bool materialize_all(PyObject* module, const ModuleSpec& spec) {
    for (int i = 0; i < spec.enum_count; ++i) {
        PyObject* cls = materialize(module, spec, i);
        if (cls == nullptr)
            return false;
        Py_DECREF(cls);
    }
    return true;
}

PyObject* module_getattr(PyObject* module, PyObject* name) {
    if (!PyUnicode_Check(name)) {
        PyErr_Format(PyExc_TypeError, "attribute name must be string, not '%.200s'", Py_TYPE(name)->tp_name);
        return nullptr;
    }
    const ModuleSpec* spec = spec_of(module);
    const char* text = PyUnicode_AsUTF8(name);
    if (text == nullptr)
        PyErr_Clear(); // a name that is no text names no class
    if (spec != nullptr && text != nullptr) {
        for (int i = 0; i < spec->enum_count; ++i)
            if (std::string_view(spec->enums[i].attribute) == text)
                return materialize(module, *spec, i);
        // A star import asks for "__all__" first and, without one, takes the dictionary: so it gets the
        // classes too.
        if (std::string_view(text) == "__all__" && !materialize_all(module, *spec))
            return nullptr;
    }
    PyRef module_name = PyRef::steal(PyModule_GetNameObject(module));
    if (!module_name)
        return nullptr;
    PyErr_Format(PyExc_AttributeError, "module '%U' has no attribute '%U'", module_name.get(), name);
    return nullptr;
}

PyObject* module_dir(PyObject* module, PyObject*) {
    const ModuleSpec* spec = spec_of(module);
    if (spec != nullptr && !materialize_all(module, *spec))
        return nullptr;
    return PyDict_Keys(PyModule_GetDict(module));
}

PyMethodDef getattr_def = {hook_getattr, &module_getattr, METH_O, nullptr};
PyMethodDef dir_def = {hook_dir, &module_dir, METH_NOARGS, nullptr};

bool remember(PyObject* module, const ModuleSpec& spec) {
    PyRef weak = PyRef::steal(PyWeakref_NewRef(module, nullptr));
    if (!weak)
        return false;
    for (Pending& p : pending())
        if (p.spec == &spec) {
            Py_DECREF(p.module);
            p.module = weak.release();
            return true;
        }
    pending().push_back(Pending{&spec, weak.release()});
    return true;
}

bool add_hook(PyObject* module, PyMethodDef* def) {
    PyRef fn = PyRef::steal(PyCFunction_NewEx(def, module, nullptr));
    return fn && PyModule_AddObjectRef(module, def->ml_name, fn.get()) == 0;
}

} // namespace

int add_enum_hooks(PyObject* module, const ModuleSpec& spec) {
    if (spec.enum_count == 0)
        return 0;
    // Classes left by an earlier import belong to modules that no longer exist: this module makes its own.
    for (int i = 0; i < spec.enum_count; ++i)
        Py_CLEAR(*spec.enums[i].holder);
    if (!remember(module, spec) || !add_hook(module, &getattr_def) || !add_hook(module, &dir_def)) {
        PyShlErr_ModuleInitializationInternalError(PyShInit_AddType, spec.definition->m_name);
        return -1;
    }
    return 0;
}

PyObject* enum_class(PyObject** holder) {
    if (*holder != nullptr)
        return *holder;
    for (const Pending& p : pending())
        for (int i = 0; i < p.spec->enum_count; ++i) {
            if (p.spec->enums[i].holder != holder)
                continue;
            PyRef module = PyRef::steal(pexalo_weakref_target(p.module));
            if (module) {
                PyRef cls = PyRef::steal(materialize(module.get(), *p.spec, i));
                return cls ? *holder : nullptr;
            }
            // Its module is gone: the class is still made, for the objects that need it.
            return make_into_holder(*p.spec, i) ? *holder : nullptr;
        }
    PyErr_SetString(PyExc_SystemError, "an enumeration of no module");
    return nullptr;
}

} // namespace pexalo::tpl
