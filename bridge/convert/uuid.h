// uuid.UUID to and from the 16 bytes of a managed GUID, which are in the order of UUID.bytes_le.
#pragma once
#include "bridge/py_compat.h"

#include <cstdint>

PyObject* fn_conv_clr_guid_to_py_uuid(const uint8_t bytes[16]);
// Copies "bytes_le" of a UUID; false with an error when it is not 16 bytes.
[[nodiscard]] bool fn_conv_py_uuid_to_clr_guid_value(PyObject* uuid, uint8_t out[16]);
// 1 for an instance of uuid.UUID, 0 for another object, -1 with an error pending.
[[nodiscard]] int fn_is_py_uuid(PyObject* obj);

[[nodiscard]] int fn_read_py_guid(PyObject* uuid, uint8_t out[16]);
PyObject* fn_write_py_guid(const uint8_t bytes[16]);
