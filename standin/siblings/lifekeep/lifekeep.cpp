// pexalo.lifekeep: the result of a managed cast. It reads as the pair (ok, value):
//
//     ok, value = Node._cast_to(obj)
//     if Node._cast_as(obj): ...
//
// `ok` is True when the cast was done (any status but 0), `value` the cast object or None; `status`
// keeps the managed status itself.
#include "bridge/abi/siblings.h"
#include "standin/siblings/common/sibling.h"

#include <cstdint>

using pexalo::sibling::PyRef;

namespace {

struct CastOpResultObject {
    PyObject_HEAD std::int32_t status;
    PyObject* value; // owned, never null (None when there is no object)
};

PyTypeObject cast_result_type{};

CastOpResultObject* as_result(PyObject* obj) {
    return reinterpret_cast<CastOpResultObject*>(obj);
}

extern "C" PyObject* cast_op_result_new(std::int32_t status, PyObject* obj) {
    CastOpResultObject* result = PyObject_GC_New(CastOpResultObject, &cast_result_type);
    if (result == nullptr) {
        return nullptr;
    }
    PyObject* value = obj != nullptr ? obj : Py_None;
    Py_INCREF(value);
    result->status = status;
    result->value = value;
    PyObject_GC_Track(result);
    return reinterpret_cast<PyObject*>(result);
}

int result_traverse(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(as_result(self)->value);
    return 0;
}

int result_clear(PyObject* self) {
    Py_CLEAR(as_result(self)->value);
    return 0;
}

void result_dealloc(PyObject* self) {
    PyObject_GC_UnTrack(self);
    result_clear(self);
    Py_TYPE(self)->tp_free(self);
}

PyObject* value_or_none(PyObject* self) {
    PyObject* value = as_result(self)->value;
    return value != nullptr ? value : Py_None; // cleared only while a cycle is being broken
}

PyObject* ok_of(PyObject* self) {
    return PyBool_FromLong(as_result(self)->status != 0);
}

Py_ssize_t result_length(PyObject*) {
    return 2;
}

PyObject* result_item(PyObject* self, Py_ssize_t index) {
    if (index == 0) {
        return ok_of(self);
    }
    if (index == 1) {
        PyObject* value = value_or_none(self);
        Py_INCREF(value);
        return value;
    }
    PyErr_SetString(PyExc_IndexError, "cast result index out of range");
    return nullptr;
}

int result_bool(PyObject* self) {
    return as_result(self)->status != 0;
}

PyObject* result_repr(PyObject* self) {
    return PyUnicode_FromFormat("CastOpResult(ok=%s, value=%R, status=%d)",
                                as_result(self)->status != 0 ? "True" : "False", value_or_none(self),
                                static_cast<int>(as_result(self)->status));
}

// Two results are equal when their statuses and objects are.
PyObject* result_richcompare(PyObject* self, PyObject* other, int op) {
    if (Py_TYPE(other) != &cast_result_type || (op != Py_EQ && op != Py_NE)) {
        Py_RETURN_NOTIMPLEMENTED;
    }
    int equal = as_result(self)->status == as_result(other)->status;
    if (equal) {
        equal = PyObject_RichCompareBool(value_or_none(self), value_or_none(other), Py_EQ);
        if (equal < 0) {
            return nullptr;
        }
    }
    return PyBool_FromLong((op == Py_EQ) == (equal != 0));
}

Py_hash_t result_hash(PyObject* self) {
    PyRef key(Py_BuildValue("(iO)", static_cast<int>(as_result(self)->status), value_or_none(self)));
    return key ? PyObject_Hash(key.get()) : -1;
}

PyObject* get_ok(PyObject* self, void*) {
    return ok_of(self);
}
PyObject* get_value(PyObject* self, void*) {
    return result_item(self, 1);
}
PyObject* get_status(PyObject* self, void*) {
    return PyLong_FromLong(as_result(self)->status);
}

PyGetSetDef result_getset[] = {
    {"ok", get_ok, nullptr, "True when the cast was done.", nullptr},
    {"value", get_value, nullptr, "The cast object, or None.", nullptr},
    {"status", get_status, nullptr, "The status of the cast; 0 means not castable.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PySequenceMethods result_sequence = {};
PyNumberMethods result_number = {};

const ShlLifekeepApi lifekeep_api = {cast_op_result_new};

int init_cast_result_type() {
    pexalo::sibling::init_type(cast_result_type, "pexalo.lifekeep.CastOpResult", sizeof(CastOpResultObject),
                               "The result of a cast: the pair (ok, value), true when the cast was done.",
                               {result_dealloc, result_repr, nullptr, result_hash, result_richcompare});
    cast_result_type.tp_flags |= Py_TPFLAGS_HAVE_GC;
    cast_result_type.tp_traverse = result_traverse;
    cast_result_type.tp_clear = result_clear;
    cast_result_type.tp_getset = result_getset;
    result_sequence.sq_length = result_length;
    result_sequence.sq_item = result_item;
    cast_result_type.tp_as_sequence = &result_sequence;
    result_number.nb_bool = result_bool;
    cast_result_type.tp_as_number = &result_number;
    return 0;
}

int fill_lifekeep(PyObject* module) {
    if (init_cast_result_type() < 0 || pexalo::sibling::add_type(module, cast_result_type) < 0) {
        return -1;
    }
    return pexalo::sibling::add_capsule(module, &lifekeep_api, kShlLifekeepCapsule);
}

} // namespace

PEXALO_SIBLING_INIT(lifekeep) {
    return pexalo::sibling::create_package("pexalo.lifekeep", "Results of managed casts.", fill_lifekeep);
}
