#include "bridge/convert/uuid.h"

#include <cstring>

#include "bridge/convert/scalars.h"
#include "bridge/convert/stdlib_types.h"
#include "bridge/core/interned.h"

namespace {

constexpr Py_ssize_t guid_size = 16;

} // namespace

int fn_is_py_uuid(PyObject* obj) {
    return fn_conv_is_stdlib_instance(obj, "uuid", PyWrpIdTypeName_Uuid);
}

PyObject* fn_conv_clr_guid_to_py_uuid(const uint8_t bytes[16]) {
    PyObject* type = fn_conv_stdlib_type("uuid", PyWrpIdTypeName_Uuid);
    if (type == nullptr)
        return nullptr;
    PyObject* result = nullptr;
    PyObject* kwargs = PyDict_New();
    PyObject* value = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(bytes), guid_size);
    PyObject* args = PyTuple_New(0);
    if (kwargs != nullptr && value != nullptr && args != nullptr &&
        PyDict_SetItem(kwargs, PyWrpIdUuid_BytesLe, value) == 0)
        result = PyObject_Call(type, args, kwargs);
    Py_XDECREF(args);
    Py_XDECREF(value);
    Py_XDECREF(kwargs);
    Py_DECREF(type);
    return result;
}

bool fn_conv_py_uuid_to_clr_guid_value(PyObject* uuid, uint8_t out[16]) {
    PyObject* value = PyObject_GetAttr(uuid, PyWrpIdUuid_BytesLe);
    if (value == nullptr)
        return false;
    // A subclass may give anything for the attribute: copy only exactly 16 bytes.
    const bool ok = PyBytes_Check(value) && PyBytes_GET_SIZE(value) == guid_size;
    if (ok)
        std::memcpy(out, PyBytes_AS_STRING(value), guid_size);
    else
        PyErr_Format(PyExc_TypeError, "can't build Guid from '%s'", Py_TYPE(uuid)->tp_name);
    Py_DECREF(value);
    return ok;
}

int fn_read_py_guid(PyObject* uuid, uint8_t out[16]) {
    if (uuid == nullptr || out == nullptr)
        return fn_refuse_null_out("fn_read_py_guid");
    return fn_conv_py_uuid_to_clr_guid_value(uuid, out) ? 1 : 0;
}

PyObject* fn_write_py_guid(const uint8_t bytes[16]) {
    if (bytes == nullptr) {
        fn_refuse_null_out("fn_write_py_guid");
        return nullptr;
    }
    return fn_conv_clr_guid_to_py_uuid(bytes);
}
