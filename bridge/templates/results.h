// Results of managed calls as Python values. Each first tests for a pending Python error: then the call
// failed, whatever it returned, and a handle or object it returned is released before NULL is returned.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/abi/siblings.h"
#include "bridge/py_compat.h"

#include <cstdint>
#include <type_traits>

namespace pexalo::tpl {

// The two commonest results inline, as the call path of every void method and number property.
inline PyObject* ret_none() {
    if (PyErr_Occurred())
        return nullptr;
    Py_RETURN_NONE;
}
inline PyObject* ret_double(double value) {
    return PyErr_Occurred() ? nullptr : PyFloat_FromDouble(value);
}
PyObject* ret_bool(bool value);
PyObject* ret_long(long long value);
PyObject* ret_ulong(unsigned long long value);
PyObject* ret_char(std::uint16_t unit);
template <class T> PyObject* ret_int(T value) {
    if constexpr (std::is_signed_v<T>)
        return ret_long(value);
    else
        return ret_ulong(value);
}
// A Python object that managed code built (a new reference, or null for a null string).
PyObject* ret_object(PyObject* result);
// Releases the handle of a failed call; always NULL.
PyObject* drop_handle(ClrHandle handle, bool value_type);
// A class or value-type handle through the type's result converter. Inline, so that the converter is
// called directly: it is the path of every property that returns a new wrapper.
inline PyObject* ret_handle(ClrHandle handle, PyObject* (*convert)(ClrHandle), bool value_type) {
    return PyErr_Occurred() ? drop_handle(handle, value_type) : convert(handle);
}
// A handle as an object of exactly `type` (generic arrays).
PyObject* ret_class(ClrHandle handle, PyTypeObject* type);
PyObject* ret_interface(const PyObjectOutArg& result, PyObject* (*convert)(const PyObjectOutArg&));
PyObject* ret_collection(const PyCollectionArg& result, PyTypeObject* declared);
PyObject* ret_abstract(const PyCollectionArg& result, PyTypeObject* declared);
PyObject* ret_polymorphic(const PyCollectionArg& result, PyTypeObject* declared);
PyObject* ret_enum(long long value, PyObject* (*convert)(long));
PyObject* ret_timespan(std::int64_t ticks);
PyObject* ret_datetime(const ClrDateTime& value);
PyObject* ret_introspex_type(ClrHandle handle);
PyObject* ret_graphix_color(const ShlColorObject& value);
PyObject* ret_graphix_pointf(const ShlPointFObject& value);
PyObject* ret_graphix_rectanglef(const ShlRectangleFObject& value);

// Parameter converters over the sibling capsules, which are only known once the start-up linked them.
[[nodiscard]] int conv_introspex_type(PyObject* obj, void* record);
[[nodiscard]] int conv_graphix_color(PyObject* obj, void* record);
[[nodiscard]] int conv_graphix_pointf(PyObject* obj, void* record);
[[nodiscard]] int conv_graphix_rectanglef(PyObject* obj, void* record);
[[nodiscard]] int conv_graphix_sizef(PyObject* obj, void* record);

} // namespace pexalo::tpl
