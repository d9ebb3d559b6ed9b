#include "generic/element.h"

#include "bridge/interop/exchange_host.h"

namespace pexalo::generic {

PyObject* element_type_missing(const char* name) {
    PyErr_Format(PyExc_TypeError, "the element type '%s' is not available in this build", name);
    return nullptr;
}

int element_type_missing_arg(const char* name) {
    element_type_missing(name);
    return 0;
}

PyObject* null_element() {
    if (!PyErr_Occurred())
        PyErr_SetString(PyExc_RuntimeError, "managed code handed back no element");
    return nullptr;
}

void release_handle(ClrHandle handle) {
    if (handle != nullptr)
        ExchangeHost::get_instance()->free_instance(handle);
}

PyObject* handle_element(ClassResultConverter convert, ClrHandle handle, const char* name) {
    if (handle == nullptr)
        Py_RETURN_NONE;
    if (convert != nullptr)
        return convert(handle);
    release_handle(handle);
    return element_type_missing(name);
}

} // namespace pexalo::generic
