#include "bridge/convert/variant.h"

#include <utility>

#include "bridge/convert/datetime.h"
#include "bridge/convert/decimal.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/uuid.h"
#include "bridge/core/imports.h"
#include "bridge/core/interned.h"
#include "bridge/core/markers.h"
#include "bridge/objects/clr_object.h"

namespace {

[[nodiscard]] int set_kind(VariantArg* out, int32_t kind) {
    out->kind = kind;
    return 1;
}

// The kinds that exact builtin types decide without a lookup: the usual arguments.
[[nodiscard]] int classify_exact(PyObject* obj, VariantArg* out) {
    PyTypeObject* type = Py_TYPE(obj);
    if (obj == Py_None)
        return set_kind(out, VariantNone);
    if (type == &PyBool_Type)
        return set_kind(out, VariantBool);
    if (type == &PyLong_Type)
        return set_kind(out, VariantInt);
    if (type == &PyFloat_Type)
        return set_kind(out, VariantFloat);
    if (type == &PyUnicode_Type)
        return set_kind(out, VariantStr);
    if (type == &PyList_Type)
        return set_kind(out, VariantList);
    if (type == &PyTuple_Type)
        return set_kind(out, VariantTuple);
    if (type == &PyBytes_Type || type == &PyByteArray_Type)
        return set_kind(out, VariantBuffer);
    return 0;
}

[[nodiscard]] bool offers_bytes(PyObject* obj) {
    const bool bytes_like =
        PyBytes_Check(obj) || PyByteArray_Check(obj) || Py_TYPE(obj) == &PyMemoryView_Type;
    return bytes_like && PyObject_CheckBuffer(obj);
}

[[nodiscard]] int classify_wrapper(PyObject* obj, VariantArg* out) {
    int kind = 0;
    if (!fn_is_this_module_clr_instance(obj, &kind) && !fn_is_instance_has_host_markattr(obj, &kind))
        return 0;
    void* handle = reinterpret_cast<PyClrObject*>(obj)->handle;
    if (handle == nullptr)
        return 0;
    out->value = handle;
    return set_kind(out, kind == 0 ? VariantClrRef : VariantClrStc);
}

[[nodiscard]] int unknown_variant() {
    PyErr_SetString(PyExc_TypeError, "unknown variant type");
    return 0;
}

} // namespace

int fn_conv_py_variant_to_clr_variant(PyObject* obj, VariantArg* out) {
    out->value = obj;
    if (classify_exact(obj, out))
        return 1;
    if (PyShLong_Check(obj) > 0) // int subclasses; bool was taken above
        return set_kind(out, VariantInt);
    if (PyFloat_Check(obj))
        return set_kind(out, VariantFloat);
    // Dates and strings before the instance tests of the decimal and uuid types: no class can derive from
    // both sides (their layouts conflict), so the order changes no answer, and these need no lookup.
    const int datetime_kind = fn_classify_py_datetime(obj);
    if (datetime_kind < 0)
        return 0;
    if (datetime_kind > 0)
        return set_kind(out, datetime_kind);
    if (PyUnicode_Check(obj))
        return set_kind(out, VariantStr);
    // The tuple test comes first: a DecimalTuple is a named tuple, and no Decimal.
    using InstanceTest = int (*)(PyObject*);
    const std::pair<InstanceTest, VariantKind> instance_tests[] = {
        {fn_is_py_decimal_tuple, VariantDecimalTuple},
        {fn_is_py_decimal, VariantDecimal},
        {fn_is_py_uuid, VariantUuid}};
    for (auto [test, kind] : instance_tests) {
        const int found = test(obj);
        if (found < 0)
            return 0;
        if (found > 0)
            return set_kind(out, kind);
    }
    if (offers_bytes(obj))
        return set_kind(out, VariantBuffer);
    if (PyList_CheckExact(obj))
        return set_kind(out, VariantList);
    if (PyTuple_CheckExact(obj))
        return set_kind(out, VariantTuple);
    if (classify_wrapper(obj, out))
        return 1;
    return unknown_variant();
}
