// Markers kept in the own dictionary of a wrapper type (base types are never consulted).
#pragma once

#include "bridge/py_compat.h"

#include <cstdarg>

// Setters: true when the store succeeded; false leaves the interpreter's error pending.
[[nodiscard]] bool fn_set_obj_type_host_markattr(PyTypeObject* type); // None: a managed reference type
[[nodiscard]] bool fn_set_stc_type_host_markattr(PyTypeObject* type); // Ellipsis: a managed value type
[[nodiscard]] bool fn_set_castable_type_markattr(PyTypeObject* type, PyObject* value);
[[nodiscard]] bool fn_set_any_ifcs_markattr(PyTypeObject* type, PyObject* key, int count, va_list interfaces);
[[nodiscard]] bool fn_set_additional_ifcs_markattr(PyTypeObject* type, int count, ...);
[[nodiscard]] bool fn_set_implicit_ifcs_markattr(PyTypeObject* type, int count, ...);

// Tests: never raise and never leave an error pending. Only types with the wrapper object layout count as
// wrapper types, so a Python class that merely carries the marker attribute is not taken for one.
[[nodiscard]] bool fn_is_refobj_has_host_markattr(PyObject* obj);
[[nodiscard]] bool fn_is_instance_has_host_markattr(PyObject* obj, int* kind);
[[nodiscard]] bool fn_contains_any_ifc_markattr(PyTypeObject* type, PyObject* key, PyTypeObject* interface);
[[nodiscard]] bool fn_contains_additional_ifc_markattr(PyObject* obj, PyTypeObject* interface);
[[nodiscard]] bool fn_contains_implicit_ifc_markattr(PyTypeObject* type, PyTypeObject* interface);
