// The callbacks that only the start-up hands to managed code: the object API, the exception callback and
// the error-to-text callback. Managed code calls them on the thread that called into it, with the
// interpreter lock held.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/py_compat.h"

extern "C" {
PyObject* fn_get_py_none();
void fn_xinc_ref(PyObject* obj);
void fn_xdec_ref(PyObject* obj);
// Sets RuntimeError "Proxy error(<first>): <second>" in place of any pending error; owns both arguments.
void on_clr_exception(PyObject* first, PyObject* second);
// The pending error as text (0), or -1; never leaves an error pending.
[[nodiscard]] int fn_catch_and_clear_py_error(PyObject** text_owner, PyStringArg* text);
}

// Makes the reference callbacks ignore calls once the interpreter has finished (called at start-up).
void fn_watch_interpreter_end();

// The object API table: fn_get_py_none, fn_xinc_ref, fn_xdec_ref.
extern void* m_py_obj_api_callbacks[3];

// The nine static callback tables in hand-over order (filled from the hand-over accessors).
void*** get_all_py_wrapper_callbacks();
