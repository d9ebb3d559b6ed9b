// Argument tests: each mirrors the refusing branch of one converter kind, and answers "refused" only where
// that branch is taken before the converter could call managed code or a Python method, or where the
// managed assignability test could only say no. A foreign wrapper given for a value type or interface is
// never refused here, nor one given for a class that its objects may belong to: only managed code can tell.
#include "bridge/convert/scalars.h"
#include "bridge/core/markers.h"
#include "bridge/objects/type_registry.h"
#include "bridge/templates/call.h"

#include <cstdint>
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
// `*lasting` is cleared when the answer may change: while either type is not yet known as a class.
[[nodiscard]] bool outside_line(PyTypeObject* wrapper, PyTypeObject* param, bool* lasting) {
    const PyWrpTypesMap* classes = PyWrpTypesMap::get_instance();
    if (!classes->is_class(wrapper) || !classes->is_class(param)) {
        *lasting = false;
        return false;
    }
    return !PyType_IsSubtype(param, wrapper);
}

// The class test of a non-None argument. A trial that finds no overload by its remembered types asks it of
// the same few pairs of types on every call, each time walking both lines; so the answers for arguments of
// static types, whose lines never change, are remembered per pair (under the interpreter lock), unless
// they may change as more classes become known.
[[nodiscard]] bool class_refuses(PyObject* obj, PyTypeObject* param, bool* lasting_answer) {
    PyTypeObject* type = Py_TYPE(obj);
    if (type == param)
        return false;
    struct Seen {
        PyTypeObject* type;
        PyTypeObject* param;
        bool refused;
    };
    static Seen seen[64];
    auto key = (reinterpret_cast<std::uintptr_t>(type) ^ (reinterpret_cast<std::uintptr_t>(param) >> 3)) >> 4;
    Seen& slot = seen[key % std::size(seen)];
    if (slot.type == type && slot.param == param)
        return slot.refused;
    bool lasting = (type->tp_flags & Py_TPFLAGS_HEAPTYPE) == 0;
    bool refused = !PyObject_TypeCheck(obj, param) &&
                   (!fn_is_refobj_has_host_markattr(obj) || outside_line(type, param, &lasting));
    if (lasting)
        slot = Seen{type, param, refused};
    else
        *lasting_answer = false;
    return refused;
}

bool is_wrapper_type(PyTypeObject* type) {
    return type->tp_dealloc == wrapClrObject_tp_dealloc || type->tp_dealloc == wrapClrStruct_tp_dealloc;
}

unsigned plain_of(PyObject* obj) {
    PyTypeObject* type = Py_TYPE(obj);
    return obj == Py_None            ? PlainNone
           : type == &PyUnicode_Type ? PlainString
           : type == &PyFloat_Type   ? PlainFloat
           : type == &PyLong_Type    ? PlainInteger
           : type == &PyBool_Type    ? PlainBool
           : PyUnicode_Check(obj)    ? PlainString
           : is_wrapper_type(type)   ? PlainOther // spares the walk of its bases that PyFloat_Check makes
           : PyFloat_Check(obj)      ? PlainFloat
                                     : PlainOther;
}

// The test itself: a plain argument is settled by its class, inline in the signature-wide check.
[[nodiscard]] inline bool test(const Accepts& accepts, PyObject* obj, unsigned plain) {
    if (plain != PlainOther)
        return (refused_plain(accepts.kind) >> plain) & 1u;
    return refuses_other(accepts, obj);
}

} // namespace

bool refuses_other(const Accepts& accepts, PyObject* obj) {
    bool lasting = true;
    return refuses_other(accepts, obj, &lasting);
}

bool refuses_other(const Accepts& accepts, PyObject* obj, bool* lasting) {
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
        return obj != Py_None && class_refuses(obj, type_of(accepts), lasting);
    case Takes::Interface:
        return obj != Py_None && Py_TYPE(obj) != type_of(accepts) && !is_wrapper(obj);
    case Takes::Struct:
        return Py_TYPE(obj) != type_of(accepts) && (obj == Py_None || !is_wrapper(obj));
    case Takes::Enum: {
        // Every enumeration class is of int: what is not an int is no member, and needs no type walk.
        PyObject* cls = *static_cast<PyObject* const*>(accepts.type);
        if (cls == nullptr)
            *lasting = false; // its class is made on first use
        return cls == nullptr || !PyLong_Check(obj) ||
               !PyObject_TypeCheck(obj, reinterpret_cast<PyTypeObject*>(cls));
    }
    }
    return false;
}

bool refuses(const Accepts& accepts, PyObject* obj) {
    return test(accepts, obj, plain_of(obj));
}

void classify(PyObject* const* argv, int count, ArgClasses* out) {
    out->argv = argv;
    out->count = count < MaxParams ? count : MaxParams;
    out->bits = 0;
    out->other = 0;
    for (int i = 0; i < out->count; ++i) {
        unsigned plain = plain_of(argv[i]);
        out->plain[i] = static_cast<unsigned char>(plain);
        if (plain == PlainOther)
            out->other |= 1u << i;
        else
            out->bits |= std::uint64_t{1} << (PlainKinds * i + plain);
    }
}

Verdict pre_check(const Accepts* tests, int count, PyObject* const* argv, const ArgClasses* seen) {
    if (tests == nullptr)
        return Verdict::Untested;
    int known = seen != nullptr && seen->argv == argv ? seen->count : 0;
    for (int i = 0; i < count; ++i) {
        if (tests[i].kind == Takes::Anything)
            return Verdict::Untested;
        if (test(tests[i], argv[i], i < known ? seen->plain[i] : plain_of(argv[i])))
            return Verdict::Refused;
    }
    return Verdict::Passed;
}

} // namespace pexalo::tpl
