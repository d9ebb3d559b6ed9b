#include "bridge/convert/value_tables.h"

#include <type_traits>

#include "bridge/convert/bytes.h"
#include "bridge/convert/datetime.h"
#include "bridge/convert/decimal.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"
#include "bridge/convert/uuid.h"
#include "bridge/objects/clr_object.h"
#include "bridge/startup/handover.h"

// The shared header sees Python objects as the opaque struct _object, which is what PyObject is.
static_assert(std::is_same_v<PyObject, _object>);

namespace {

// A read holds the object it reads until it is done. Reading may run Python code (a tzinfo's utcoffset, a
// subclass's __bool__ or as_tuple), and an item of a Python list that managed code reads may have no other
// owner than the bridge, which keeps only the item last fetched (Python code may have taken it out of its
// list): should that code fetch another item, the one being read would be freed under its own read.
template <auto Read> struct Held;
template <class R, class... Out, R (*Read)(PyObject*, Out...)> struct Held<Read> {
    static R read(PyObject* obj, Out... out) {
        Py_XINCREF(obj);
        R result = Read(obj, out...);
        Py_XDECREF(obj);
        return result;
    }
};

} // namespace

const pexalo::abi::PyReadCallbacks m_py_read_callbacks = {
    Held<fn_read_py_string>::read,        Held<fn_read_py_bool>::read,
    Held<fn_read_py_vers_long>::read,     Held<fn_read_py_double>::read,
    Held<fn_read_py_decimal>::read,       Held<fn_read_py_decimal_tuple>::read,
    Held<fn_read_py_vers_datetime>::read, Held<fn_read_py_vers_date>::read,
    Held<fn_read_py_vers_time>::read,     Held<fn_read_py_datetimedelta>::read,
    Held<fn_read_py_guid>::read,
};

const pexalo::abi::PyWriteCallbacks m_py_write_callbacks = {
    fn_write_py_tpo,           fn_write_py_bool,
    fn_write_py_long,          fn_write_py_ulong,
    fn_write_py_longlong,      fn_write_py_ulonglong,
    fn_write_py_double,        fn_write_py_decimal,
    fn_write_py_date_time,     fn_write_py_date_time_offset,
    fn_write_py_datetimedelta, fn_write_py_timezone,
    fn_write_py_guid,          fn_write_py_char,
};

const pexalo::abi::PyBufferCallbacks m_py_buffer_callbacks = {
    fn_get_sizeof_py_byffer,
    fn_create_py_byffer,
    fn_read_py_buffer_view,
    fn_release_py_buffer,
};

const pexalo::abi::PyTpoApiCallbacks m_py_tpo_api_callbacks = {fn_try_write_py_tpo};

// Managed code receives each table as an array of slots.
namespace pexalo::handover {

namespace {

template <typename Table> void** slots(const Table& table) {
    return reinterpret_cast<void**>(const_cast<Table*>(&table));
}

} // namespace

void** read_callbacks() {
    return slots(m_py_read_callbacks);
}
void** write_callbacks() {
    return slots(m_py_write_callbacks);
}
void** buffer_callbacks() {
    return slots(m_py_buffer_callbacks);
}
void** tpo_api_callbacks() {
    return slots(m_py_tpo_api_callbacks);
}

void* u16_buffer_builder() {
    return reinterpret_cast<void*>(&fn_create_u16_buffer);
}
void* py_string_builder() {
    return reinterpret_cast<void*>(&fn_conv_clr_string_to_py_string);
}
void* py_unraisable_string_builder() {
    return reinterpret_cast<void*>(&fn_conv_clr_string_to_py_unraisable);
}
void* py_bytes_builder() {
    return reinterpret_cast<void*>(&fn_conv_clr_bytes_to_py_bytes);
}

} // namespace pexalo::handover
