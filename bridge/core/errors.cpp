#include "bridge/core/errors.h"

#include "bridge/core/py_ref.h"

#include <cstdarg>

using pexalo::PendingError;

namespace {

void chain_vformat(PyObject* exception_type, const char* format, va_list args) {
    PendingError cause = PendingError::fetch();
    cause.normalize();
    if (cause.value() != nullptr && cause.traceback() != nullptr)
        PyException_SetTraceback(cause.value(), cause.traceback());

    PyErr_FormatV(exception_type, format, args);
    PendingError raised = PendingError::fetch();
    raised.normalize();
    if (raised.value() != nullptr && cause.value() != nullptr) {
        // Both setters steal a reference.
        PyException_SetCause(raised.value(), Py_NewRef(cause.value()));
        PyException_SetContext(raised.value(), Py_NewRef(cause.value()));
    }
    raised.restore();
}

// ImportError, chained to the pending error when there is one.
void raise_import_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (PyErr_Occurred())
        chain_vformat(PyExc_ImportError, format, args);
    else
        PyErr_FormatV(PyExc_ImportError, format, args);
    va_end(args);
}

} // namespace

void PyShlErr_ChainFormat(PyObject* exception_type, const char* format, ...) {
    va_list args;
    va_start(args, format);
    chain_vformat(exception_type, format, args);
    va_end(args);
}

void PyShlErr_ModulePyInitError(const char* module, int code) {
    raise_import_error("One or more errors occurred while loading the module '%s' (%i)", module, code);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* module) {
    raise_import_error("Module initialization internal error (%i) <%s>", code, module);
}

void PyShlErr_ModuleInitializationInternalError(int code, const char* module, const char* name) {
    raise_import_error("Module initialization internal error (%i) <%s,%s>", code, module, name);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* type) {
    raise_import_error("Type initialization internal error (%i) <%s>", code, type);
}

void PyShlErr_TypeInitializationInternalError(int code, const char* first, const char* second) {
    raise_import_error("Type initialization internal error (%i) <%s,%s>", code, first, second);
}

void PyShlErr_DependencyImportError(const char* module) {
    raise_import_error(
        "Unable to import module dependencies. Cannot import the %s module. The module not found or "
        "errors occurred while initializing it.",
        module);
}

void PyShlErr_UnableToImportModule(const char* module) {
    raise_import_error(
        "Unable to import the specified module %s. The module not found or errors occurred while "
        "initializing it.",
        module);
}

void PyShlErr_UnableToImportType(PyObject* type_name, const char* module) {
    if (type_name == nullptr) { // "%U" of a null object would crash the formatter
        raise_import_error("Unable to import the specified type %s from the module %s. The type not found or "
                           "errors occurred while initializing it.",
                           "<unknown>", module);
        return;
    }
    raise_import_error(
        "Unable to import the specified type %U from the module %s. The type not found or errors "
        "occurred while initializing it.",
        type_name, module);
}

void PyShlErr_CapsuleImportError(const char* capsule) {
    raise_import_error("can't import capsule '%s'", capsule);
}
