#include "bridge/templates/results.h"

#include "bridge/convert/datetime.h"
#include "bridge/convert/strings.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/objects/clr_object.h"
#include "bridge/startup/sibling_links.h"

namespace pexalo::tpl {

namespace {

void free_handle(ClrHandle handle, bool value_type) {
    if (handle == nullptr)
        return;
    ExchangeHost* host = ExchangeHost::get_instance();
    value_type ? host->free_struct(handle) : host->free_instance(handle);
}

// A declared result type that is not part of this build (a generic collection wrapper): the result cannot
// be made: false with TypeError raised.
[[nodiscard]] bool available(PyTypeObject* declared) {
    if (declared != nullptr)
        return true;
    PyErr_SetString(PyExc_TypeError, "the generic collection type of this result is not available");
    return false;
}

void free_collection(const PyCollectionArg& result) {
    if (result.kind == CollectionArgClrRef || result.kind == CollectionArgClrStc)
        free_handle(result.value, result.kind == CollectionArgClrStc);
}

} // namespace

PyObject* ret_bool(bool value) {
    if (PyErr_Occurred())
        return nullptr;
    return PyBool_FromLong(value);
}

PyObject* ret_long(long long value) {
    return PyErr_Occurred() ? nullptr : PyLong_FromLongLong(value);
}

PyObject* ret_ulong(unsigned long long value) {
    return PyErr_Occurred() ? nullptr : PyLong_FromUnsignedLongLong(value);
}

PyObject* ret_char(std::uint16_t unit) {
    return PyErr_Occurred() ? nullptr : fn_conv_clr_char_to_py_string(unit);
}

PyObject* ret_object(PyObject* result) {
    if (PyErr_Occurred()) {
        Py_XDECREF(result);
        return nullptr;
    }
    if (result == nullptr)
        Py_RETURN_NONE;
    return result;
}

PyObject* drop_handle(ClrHandle handle, bool value_type) {
    free_handle(handle, value_type);
    return nullptr;
}

PyObject* ret_class(ClrHandle handle, PyTypeObject* type) {
    if (PyErr_Occurred() || !available(type)) {
        free_handle(handle, false);
        return nullptr;
    }
    return fn_conv_clr_clsobj_to_py_clsobj(handle, type);
}

PyObject* ret_interface(const PyObjectOutArg& result, PyObject* (*convert)(const PyObjectOutArg&)) {
    if (PyErr_Occurred()) {
        free_handle(result.handle, false);
        return nullptr;
    }
    return convert(result);
}

PyObject* ret_collection(const PyCollectionArg& result, PyTypeObject* declared) {
    if (PyErr_Occurred() || !available(declared)) {
        free_collection(result);
        return nullptr;
    }
    return fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(result, declared);
}

PyObject* ret_abstract(const PyCollectionArg& result, PyTypeObject* declared) {
    if (PyErr_Occurred() || !available(declared)) {
        free_collection(result);
        return nullptr;
    }
    return fn_conv_clr_absobj_to_py_absobj(result, declared);
}

PyObject* ret_polymorphic(const PyCollectionArg& result, PyTypeObject* declared) {
    if (PyErr_Occurred() || !available(declared)) {
        free_collection(result);
        return nullptr;
    }
    return fn_conv_clr_btpobj_to_py_btpobj(result, declared);
}

PyObject* ret_enum(long long value, PyObject* (*convert)(long)) {
    return PyErr_Occurred() ? nullptr : convert(static_cast<long>(value));
}

PyObject* ret_timespan(std::int64_t ticks) {
    return PyErr_Occurred() ? nullptr : fn_conv_clr_timespan_to_py_datetimedelta(ticks);
}

PyObject* ret_datetime(const ClrDateTime& value) {
    if (PyErr_Occurred())
        return nullptr;
    const std::int64_t words[2] = {value.ticks_and_kind, value.utc_offset};
    return fn_conv_clr_datetime_to_py_datetime(words);
}

PyObject* ret_introspex_type(ClrHandle handle) {
    if (PyErr_Occurred()) {
        free_handle(handle, false);
        return nullptr;
    }
    return wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(handle);
}

PyObject* ret_graphix_color(const ShlColorObject& value) {
    return PyErr_Occurred() ? nullptr : wrpPyl_convcaps_clr_to_py_52DA2AC5_Color(&value);
}

PyObject* ret_graphix_pointf(const ShlPointFObject& value) {
    return PyErr_Occurred() ? nullptr : wrpPyl_convcaps_clr_to_py_EDE1485C_PointF(&value);
}

PyObject* ret_graphix_rectanglef(const ShlRectangleFObject& value) {
    return PyErr_Occurred() ? nullptr : wrpPyl_convcaps_clr_to_py_9003D9E4_RectangleF(&value);
}

int conv_introspex_type(PyObject* obj, void* record) {
    return wrpPyl_convcaps_py_to_clr_C08ECFAB_Type(obj, record);
}

int conv_graphix_color(PyObject* obj, void* record) {
    return wrpPyl_convcaps_py_to_clr_52DA2AC5_Color(obj, record);
}

int conv_graphix_pointf(PyObject* obj, void* record) {
    return wrpPyl_convcaps_py_to_clr_EDE1485C_PointF(obj, record);
}

int conv_graphix_rectanglef(PyObject* obj, void* record) {
    return wrpPyl_convcaps_py_to_clr_9003D9E4_RectangleF(obj, record);
}

int conv_graphix_sizef(PyObject* obj, void* record) {
    return wrpPyl_convcaps_py_to_clr_3C9568BB_SizeF(obj, record);
}

} // namespace pexalo::tpl
