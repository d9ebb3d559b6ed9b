#include "bridge/templates/enums.h"

#include "bridge/core/errors.h"
#include "bridge/core/interned.h"
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/descr/descriptors.h"
#include "bridge/interop/exchange_host.h"

namespace pexalo::tpl {

namespace {

PyRef make_pairs(const EnumMember* members, int count) {
    PyRef pairs = PyRef::steal(PyTuple_New(count));
    for (int i = 0; pairs && i < count; ++i) {
        PyObject* pair = Py_BuildValue("(NN)", PyUnicode_FromString(members[i].name),
                                       PyLong_FromLongLong(members[i].value));
        if (pair == nullptr)
            return PyRef();
        PyTuple_SET_ITEM(pairs.get(), i, pair);
    }
    return pairs;
}

// The members as a class body of plain attributes, in order.
PyRef member_body(const EnumMember* members, int count) {
    PyRef body = PyRef::steal(PyDict_New());
    for (int i = 0; body && i < count; ++i) {
        PyRef value = PyRef::steal(PyLong_FromLongLong(members[i].value));
        if (!value || PyDict_SetItemString(body.get(), members[i].name, value.get()) < 0)
            return PyRef();
    }
    return body;
}

bool set_class_entry(PyObject* cls, const char* name, PyObject* value) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    if (PyDict_SetItemString(type->tp_dict, name, value) < 0)
        return false;
    PyType_Modified(type);
    return true;
}

// The enumeration module, by the import statement's own path: the functions that go through
// `builtins.__import__` cost a Python call each, twice for each of over a hundred classes.
PyRef enum_module() {
    PyRef module = PyRef::steal(PyImport_ImportModuleLevel("enum", nullptr, nullptr, nullptr, 0));
    if (!module)
        PyShlErr_UnableToImportModule("enum");
    return module;
}

// The class through the interpreter's own quick enumeration builder (`enum._simple_enum`, from 3.11 on),
// which makes the class that `IntFlag(name, members)` makes, member for member, at half the cost: importing
// makes over a hundred of them. Null with nothing pending when the interpreter has no such builder; null with
// the error pending when it failed.
PyRef quick_enum(PyObject* module, PyObject* flag, PyObject* text, const EnumMember* members, int count) {
    PyObject* found = nullptr;
    if (pexalo_lookup_attr(module, PyWrpIdTypeName_SimpleEnum, &found) <= 0)
        return PyRef();
    PyRef builder = PyRef::steal(found);
    PyRef convert = PyRef::steal(PyObject_CallOneArg(builder.get(), flag));
    PyRef body = member_body(members, count);
    PyRef bases = PyRef::steal(PyTuple_New(0));
    if (!convert || !body || !bases)
        return PyRef();
    PyRef plain = PyRef::steal(PyObject_CallFunctionObjArgs(reinterpret_cast<PyObject*>(&PyType_Type), text,
                                                            bases.get(), body.get(), nullptr));
    if (!plain)
        return PyRef();
    PyRef cls = PyRef::steal(PyObject_CallOneArg(convert.get(), plain.get()));
    // The builder documents the class; the functional call leaves it without a docstring. Written into the
    // class's dictionary as setting the attribute would, without a round through the class's Python hook.
    if (cls && !set_class_entry(cls.get(), "__doc__", Py_None))
        return PyRef();
    return cls;
}

bool install_builtins(PyObject* cls, const char* name, const EnumBuiltin* builtins, int count) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        PyRef descr =
            PyRef::steal(builtins[i].is_static ? PyShDescr_NewStaticMethod(type, builtins[i].def)
                                               : PyShDescr_NewInstanceMethod(type, builtins[i].def));
        // A descriptor that cannot be made is reported like one that cannot be stored: the import names it.
        if (!descr || PyDict_SetItemString(type->tp_dict, builtins[i].def->ml_name, descr.get()) < 0) {
            PyShlErr_TypeInitializationInternalError(PyShInit_AddMember, name, builtins[i].def->ml_name);
            ok = false;
        }
    }
    PyType_Modified(type); // written into the dictionary directly, past the class's own hook
    return ok;
}

} // namespace

PyObject* make_enum(PyObject** holder, const char* name, const EnumMember* members, int count,
                    const EnumBuiltin* builtins, int builtin_count) {
    PyRef module = enum_module();
    if (!module)
        return nullptr;
    PyRef flag = PyRef::steal(PyWrpIdTypeName_IntFlag != nullptr
                                  ? PyObject_GetAttr(module.get(), PyWrpIdTypeName_IntFlag)
                                  : nullptr);
    if (!flag) {
        PyShlErr_UnableToImportType(PyWrpIdTypeName_IntFlag, "enum");
        return nullptr;
    }
    PyRef text = PyRef::steal(PyUnicode_FromString(name));
    if (!text)
        return nullptr;
    PyRef cls = quick_enum(module.get(), flag.get(), text.get(), members, count);
    if (!cls && PyErr_Occurred())
        return nullptr;
    if (!cls) {
        PyRef pairs = make_pairs(members, count);
        if (!pairs)
            return nullptr;
        cls = PyRef::steal(PyObject_CallFunctionObjArgs(flag.get(), text.get(), pairs.get(), nullptr));
        if (!cls)
            return nullptr;
    }
    if (!fn_set_castable_type_markattr(reinterpret_cast<PyTypeObject*>(cls.get()), Py_Ellipsis)) {
        PyShlErr_TypeInitializationInternalError(PyShInit_CastableMarker, name);
        return nullptr;
    }
    if (!install_builtins(cls.get(), name, builtins, builtin_count))
        return nullptr;
    // The holder owns its class: converters keep working whatever becomes of the module attribute. A class
    // that another thread stored while this one was made stays: members of one class never meet another.
    if (*holder == nullptr)
        *holder = cls.new_ref();
    Py_INCREF(*holder);
    return *holder;
}

PyObject* enum_member(PyObject* cls, long long value, bool is_unsigned) {
    if (cls == nullptr)
        return nullptr; // the class could not be made: its error stands
    PyRef number =
        PyRef::steal(is_unsigned ? PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(value))
                                 : PyLong_FromLongLong(value));
    if (!number)
        return nullptr;
    return PyObject_CallOneArg(cls, number.get());
}

bool enum_value(PyObject* obj, long long low, long long high, const char* range, long long* out) {
    int overflow = 0;
    long long value = PyLong_AsLongLongAndOverflow(obj, &overflow);
    if (value == -1 && PyErr_Occurred())
        return false;
    if (overflow != 0 || value < low || value > high) {
        PyRef text = PyRef::steal(PyObject_Str(obj));
        PyErr_Format(PyExc_OverflowError, "value '%s' is out of the %s range",
                     text ? PyUnicode_AsUTF8(text.get()) : "?", range);
        return false;
    }
    *out = value;
    return true;
}

int enum_refused(PyObject* obj, const char* name) {
    PyErr_Format(PyExc_TypeError, "can't build %s value from '%s'", name, Py_TYPE(obj)->tp_name);
    return 0;
}

PyObject* enum_cast_result(std::int32_t status, PyObject* cls, long long value, bool is_unsigned) {
    if (PyErr_Occurred())
        return nullptr;
    if (status == 0)
        return cast_result_none();
    PyRef member = PyRef::steal(enum_member(cls, value, is_unsigned));
    if (!member)
        return PyErr_Occurred() ? nullptr : PyShCastOpResult_New(status, nullptr);
    return PyShCastOpResult_New(status, member.get());
}

PyObject* enum_value_result(std::int32_t status, PyObject* cls, long long value, bool is_unsigned) {
    (void)status;
    if (PyErr_Occurred())
        return nullptr;
    return enum_member(cls, value, is_unsigned);
}

PyObject* handle_result(std::int32_t status, ClrHandle out, ShlHandleToPy convert) {
    (void)status;
    if (PyErr_Occurred()) {
        if (out != nullptr)
            ExchangeHost::get_instance()->free_instance(out);
        return nullptr;
    }
    return convert(out);
}

} // namespace pexalo::tpl
