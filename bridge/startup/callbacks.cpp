#include "bridge/startup/callbacks.h"

#include "bridge/abi/interop_hosts.h"
#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"
#include "bridge/startup/handover.h"

using pexalo::PendingError;
using pexalo::PyRef;

namespace {

// Managed code may drop references it keeps while the process exits. While the interpreter finishes they are
// still released (a kept file is then flushed and closed as usual); once it has finished they are ignored
// rather than followed into freed memory.
bool g_end_hook_registered = false;
bool g_interpreter_finished = false;

void on_interpreter_finished() {
    g_interpreter_finished = true;
}

[[nodiscard]] bool references_usable() {
    if (g_interpreter_finished)
        return false;
    // A thread that the finishing interpreter ends unwinds without the interpreter lock, releasing what its
    // frames held: those references are left alone, as the process is about to end.
    if (pexalo_is_finalizing() && !PyGILState_Check())
        return false;
    return g_end_hook_registered || Py_IsInitialized();
}

} // namespace

void fn_watch_interpreter_end() {
    if (!g_end_hook_registered)
        g_end_hook_registered = Py_AtExit(on_interpreter_finished) == 0;
}

PyObject* fn_get_py_none() {
    return Py_NewRef(Py_None);
}

void fn_xinc_ref(PyObject* obj) {
    if (obj != nullptr && references_usable())
        Py_INCREF(obj);
}

void fn_xdec_ref(PyObject* obj) {
    if (obj != nullptr && references_usable())
        Py_DECREF(obj);
}

void* m_py_obj_api_callbacks[3] = {
    reinterpret_cast<void*>(&fn_get_py_none),
    reinterpret_cast<void*>(&fn_xinc_ref),
    reinterpret_cast<void*>(&fn_xdec_ref),
};

void on_clr_exception(PyObject* first, PyObject* second) {
    PyRef type = PyRef::steal(first);
    PyRef message = PyRef::steal(second);
    // Anything but a str (managed code hands over strings it built) shows as "<unknown>".
    auto text = [](const PyRef& s) {
        return s && PyUnicode_Check(s.get()) ? s.get() : PyWrpIdTraceBack_Unknown;
    };
    PyErr_Clear();
    PyErr_Format(PyExc_RuntimeError, "Proxy error(%U): %U", text(type), text(message));
}

namespace {

// The interpreter's own rendering of the error, through the traceback module; null when it cannot be had,
// any error raised meanwhile left pending.
PyRef formatted_traceback(const PendingError& error) {
    PyRef module = PyRef::steal(PyImport_ImportModule("traceback"));
    if (!module)
        return {};
    bool with_tb = error.traceback() != nullptr;
    PyObject* name = with_tb ? PyWrpIdTraceBack_FormatException : PyWrpIdTraceBack_FormatExceptionOnly;
    PyRef format = PyRef::steal(PyObject_GetAttr(module.get(), name));
    if (!format || !PyCallable_Check(format.get()))
        return {};
    PyRef lines = PyRef::steal(
        with_tb ? PyObject_CallFunctionObjArgs(format.get(), error.type(), error.value(), error.traceback(),
                                               nullptr)
                : PyObject_CallFunctionObjArgs(format.get(), error.type(), error.value(), nullptr));
    if (!lines)
        return {};
    return PyRef::steal(PyUnicode_Join(PyWrpIdStr_Empty, lines.get()));
}

// "<name>: <str(value)>" or "<name>:", the name being the type's __qualname__ when that is a str.
PyRef fallback_text(const PendingError& error) {
    PyObject* type = error.type();
    PyRef name = PyRef::steal(PyObject_GetAttr(type, PyWrpIdType_Qualname));
    if (!name || !PyUnicode_Check(name.get())) {
        PyErr_Clear();
        name = PyRef::steal(PyObject_Str(type));
        if (!name)
            return {};
    }
    if (error.value() == nullptr)
        return PyRef::steal(PyUnicode_FromFormat("%U:", name.get()));
    PyRef value = PyRef::steal(PyObject_Str(error.value()));
    if (!value)
        return {};
    return PyRef::steal(PyUnicode_FromFormat("%U: %U", name.get(), value.get()));
}

} // namespace

int fn_catch_and_clear_py_error(PyObject** text_owner, PyStringArg* text) {
    if (!PyErr_Occurred())
        return -1;
    PendingError error = PendingError::fetch();
    error.normalize();

    PyRef result;
    PendingError set_aside;
    if (error.value() != nullptr)
        result = formatted_traceback(error);
    if (!result) {
        set_aside = PendingError::fetch();
        if (error.type() != nullptr)
            result = fallback_text(error);
    }
    error.clear();

    int status = -1;
    if (result && text != nullptr && text_owner != nullptr) {
        if (fn_conv_py_string_to_clr_string_value(result.get(), text)) {
            *text_owner = result.release();
            status = 0;
        }
    }
    if (!set_aside.empty()) {
        if (PyErr_Occurred())
            set_aside.clear();
        else
            set_aside.restore();
    }
    if (PyErr_Occurred())
        PyErr_WriteUnraisable(PyWrpIdTraceBack_FormatExceptionWarning);
    return status;
}

void*** get_all_py_wrapper_callbacks() {
    using namespace pexalo::handover;
    static void** tables[pexalo::abi::StaticTableCount];
    tables[pexalo::abi::StaticRead] = read_callbacks();
    tables[pexalo::abi::StaticWrite] = write_callbacks();
    tables[pexalo::abi::StaticBuffer] = buffer_callbacks();
    tables[pexalo::abi::StaticTpoApi] = tpo_api_callbacks();
    tables[pexalo::abi::StaticIter] = iter_callbacks();
    tables[pexalo::abi::StaticUcol] = ucol_callbacks();
    tables[pexalo::abi::StaticOlist] = olist_callbacks();
    tables[pexalo::abi::StaticOseq] = oseq_callbacks();
    tables[pexalo::abi::StaticRawIo] = rawio_callbacks();
    return tables;
}
