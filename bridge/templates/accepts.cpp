// Argument tests: each mirrors the refusing branch of one converter kind, and answers "refused" only where
// that branch is taken before the converter could call managed code or a Python method, or where the
// managed assignability test could only say no. A foreign wrapper given for a value type or interface is
// never refused here, nor one given for a class that its objects may belong to: only managed code can tell.
#include "bridge/convert/scalars.h"
#include "bridge/core/markers.h"
#include "bridge/objects/type_registry.h"
#include "bridge/templates/call.h"

#include <initializer_list>
#include <iterator>

namespace pexalo::tpl {

namespace {

PyTypeObject* type_of(const Accepts& accepts) {
    return static_cast<PyTypeObject*>(const_cast<void*>(accepts.type));
}

[[nodiscard]] bool is_wrapper(PyObject* obj) {
    int kind = 0;
    return fn_is_instance_has_host_markattr(obj, &kind);
}

// A wrapper of class A holds an object of A or of a class derived from A. Classes derive from one base
// each, and their wrapper types derive as they do, so an object of A's line belongs to class P only when P
// is A, derives from A, or is one of A's bases; the last is the type check that the caller made first. When
// P does not derive from A either, no such object is assignable to P, whatever managed code would be asked.
[[nodiscard]] bool outside_line(PyTypeObject* wrapper, PyTypeObject* param) {
    const PyWrpTypesMap* classes = PyWrpTypesMap::get_instance();
    return classes->is_class(wrapper) && classes->is_class(param) && !PyType_IsSubtype(param, wrapper);
}

// The arguments whose type settles every test without looking further: None and the builtin scalars. None
// of them is a wrapper, nor an instance of one. A subclass of str or float answers every test as str or
// float does: its layout can't be a wrapper's, and every enumeration class is of int; so a full trial on
// such an argument (a Python class: nothing about it is remembered) pays no type walk for it.
enum Plain : unsigned { PlainNone, PlainString, PlainFloat, PlainInteger, PlainBool, PlainOther };

unsigned plain_of(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    return obj == Py_None            ? PlainNone
           : type == &PyUnicode_Type ? PlainString
           : type == &PyFloat_Type   ? PlainFloat
           : type == &PyLong_Type    ? PlainInteger
           : type == &PyBool_Type    ? PlainBool
           : PyUnicode_Check(obj)    ? PlainString
           : PyFloat_Check(obj)      ? PlainFloat
                                     : PlainOther;
}

constexpr unsigned bits(std::initializer_list<Plain> plain) {
    unsigned mask = 0;
    for (Plain p : plain)
        mask |= 1u << p;
    return mask;
}

// What each kind of parameter refuses of those, in the order of `Takes`: the answers of the general test
// below, without its branches. A call of many overloads asks these over and over.
constexpr unsigned kRefusesPlain[] = {
    0,                                                                   // Anything
    bits({PlainNone, PlainString, PlainFloat, PlainInteger}),            // Bool
    bits({PlainNone, PlainString, PlainFloat, PlainBool}),               // Integer
    bits({PlainNone, PlainString, PlainInteger, PlainBool}),             // Float
    bits({PlainFloat, PlainInteger, PlainBool}),                         // String
    bits({PlainString, PlainFloat, PlainInteger, PlainBool}),            // Class
    bits({PlainString, PlainFloat, PlainInteger, PlainBool}),            // Interface
    bits({PlainNone, PlainString, PlainFloat, PlainInteger, PlainBool}), // Struct
    bits({PlainNone, PlainString, PlainFloat, PlainInteger, PlainBool}), // Enum
};
static_assert(std::size(kRefusesPlain) == static_cast<std::size_t>(Takes::Enum) + 1);

// The test itself, inlined into the signature-wide check. The general branches below then only see
// arguments of other types.
[[nodiscard]] inline bool test(const Accepts& accepts, PyObject* obj, unsigned plain) {
    if (plain != PlainOther)
        return (kRefusesPlain[static_cast<unsigned>(accepts.kind)] >> plain) & 1u;
    switch (accepts.kind) {
    case Takes::Anything:
        return false;
    case Takes::Bool:
        return !PyBool_Check(obj);
    case Takes::Integer:
        return PyShLong_Check(obj) <= 0;
    case Takes::Float:
        return !PyFloat_Check(obj);
    case Takes::String:
        return obj != Py_None && !PyUnicode_Check(obj);
    case Takes::Class:
        return obj != Py_None && !PyObject_TypeCheck(obj, type_of(accepts)) &&
               (!fn_is_refobj_has_host_markattr(obj) || outside_line(Py_TYPE(obj), type_of(accepts)));
    case Takes::Interface:
        return obj != Py_None && Py_TYPE(obj) != type_of(accepts) && !is_wrapper(obj);
    case Takes::Struct:
        return Py_TYPE(obj) != type_of(accepts) && (obj == Py_None || !is_wrapper(obj));
    case Takes::Enum: {
        PyObject* cls = *static_cast<PyObject* const*>(accepts.type);
        return cls == nullptr || !PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(cls));
    }
    }
    return false;
}

} // namespace

bool refuses(const Accepts& accepts, PyObject* obj) {
    return test(accepts, obj, plain_of(obj));
}

Verdict pre_check(const Accepts* tests, int count, PyObject* const* argv, ArgClasses* seen) {
    if (tests == nullptr)
        return Verdict::Untested;
    if (seen != nullptr && seen->argv != argv)
        seen = nullptr;
    for (int i = 0; i < count; ++i) {
        if (tests[i].kind == Takes::Anything)
            return Verdict::Untested;
        unsigned plain;
        if (seen != nullptr && i < static_cast<int>(std::size(seen->plain))) {
            for (; seen->known <= i; ++seen->known)
                seen->plain[seen->known] = static_cast<unsigned char>(plain_of(argv[seen->known]));
            plain = seen->plain[i];
        } else {
            plain = plain_of(argv[i]);
        }
        if (test(tests[i], argv[i], plain))
            return Verdict::Refused;
    }
    return Verdict::Passed;
}

} // namespace pexalo::tpl
