// What the start-up hands to managed code, one accessor per builder or callback table. Each is defined in the
// file of the conversions or callbacks it belongs to.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/py_compat.h"

namespace pexalo::handover {

// Builders.
void* u16_buffer_builder();           // fn_create_u16_buffer
void* py_string_builder();            // fn_conv_clr_string_to_py_string
void* py_unraisable_string_builder(); // fn_conv_clr_string_to_py_unraisable
void* py_bytes_builder();             // fn_conv_clr_bytes_to_py_bytes

// The nine static callback tables, in hand-over order.
void** read_callbacks();    // m_py_read_callbacks
void** write_callbacks();   // m_py_write_callbacks
void** buffer_callbacks();  // m_py_buffer_callbacks
void** tpo_api_callbacks(); // m_py_tpo_api_callbacks
void** iter_callbacks();    // m_py_iter_callbacks
void** ucol_callbacks();    // m_py_ucol_callbacks
void** olist_callbacks();   // m_py_olist_callbacks
void** oseq_callbacks();    // m_py_oseq_callbacks
void** rawio_callbacks();   // m_py_rawio_callbacks

// The generic callback tables (get_all_pygn_generic_callbacks).
void*** generic_callbacks();

} // namespace pexalo::handover

// The view of a str's own characters, as the string conversions make it: 1, or 0 with TypeError set.
[[nodiscard]] int fn_conv_py_string_to_clr_string_value(PyObject* obj, PyStringArg* out);
