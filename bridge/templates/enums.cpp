#include "bridge/templates/enums.h"

#include "bridge/templates/enum_class.h"

#include "bridge/core/errors.h"
#include "bridge/core/interned.h"
#include "bridge/core/markers.h"
#include "bridge/core/py_ref.h"
#include "bridge/descr/descriptors.h"
#include "bridge/interop/exchange_host.h"

#include <string_view>
#include <utility>
#include <vector>

namespace pexalo::tpl {

namespace {

// The builtins' names, made once: every class has the same eight.
PyObject* builtin_name(const char* text) {
    static std::vector<std::pair<std::string_view, PyObject*>> made; // kept for the life of the process
    for (const auto& [name, object] : made)
        if (name == text)
            return object;
    PyObject* object = PyUnicode_InternFromString(text);
    if (object != nullptr)
        made.emplace_back(text, object);
    return object;
}

[[nodiscard]] bool install_builtins(PyObject* cls, const char* name, const EnumBuiltin* builtins, int count) {
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        PyRef descr =
            PyRef::steal(builtins[i].is_static ? PyShDescr_NewStaticMethod(type, builtins[i].def)
                                               : PyShDescr_NewInstanceMethod(type, builtins[i].def));
        // A descriptor that cannot be made is reported like one that cannot be stored: the import names it.
        PyObject* key = builtin_name(builtins[i].def->ml_name);
        if (!descr || key == nullptr || PyDict_SetItem(type->tp_dict, key, descr.get()) < 0) {
            PyShlErr_TypeInitializationInternalError(PyShInit_AddMember, name, builtins[i].def->ml_name);
            ok = false;
        }
    }
    PyType_Modified(type); // written into the dictionary directly, past the class's own hook
    return ok;
}

} // namespace

PyObject* make_enum(PyObject** holder, const char* module_name, const char* name, const EnumMember* members,
                    int count, const EnumBuiltin* builtins, int builtin_count) {
    PyRef cls = PyRef::steal(make_int_flag(module_name, name, members, count));
    if (!cls)
        return nullptr;
    if (!fn_set_castable_type_markattr(reinterpret_cast<PyTypeObject*>(cls.get()), Py_Ellipsis)) {
        PyShlErr_TypeInitializationInternalError(PyShInit_CastableMarker, name);
        return nullptr;
    }
    if (!install_builtins(cls.get(), name, builtins, builtin_count))
        return nullptr;
    // The holder owns its class too: converters keep working whatever becomes of the module attribute. A
    // class left by an earlier, failed import belonged to modules that are gone: this import's class replaces
    // it.
    PyObject* old = *holder;
    *holder = cls.new_ref();
    Py_XDECREF(old);
    return cls.release();
}

PyObject* enum_member(PyObject* cls, long long value, bool is_unsigned) {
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
        // The plain integer's digits: the str() of a member names its flags on interpreters before 3.11.
        PyRef number = PyRef::steal(PyNumber_Long(obj));
        PyRef text = PyRef::steal(number ? PyObject_Str(number.get()) : nullptr);
        const char* digits = text ? PyUnicode_AsUTF8(text.get()) : nullptr;
        PyErr_Format(PyExc_OverflowError, "value '%s' is out of the %s range", digits ? digits : "?", range);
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
