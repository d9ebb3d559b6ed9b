/*
 * Carries out item assignment, searching and editing for a typed collection by calling the entry
 * points of an `ElementOps` table with the collection's managed handle. Each function first makes
 * sure that an index or count fits 32 bits, then calls the entry point, then turns its answer into
 * what the Python slot or method must return. Errors travel as a pending Python exception together
 * with -1 or a null result. Deletion and slice handling go to the shared builtin algorithms, which
 * get the table back as an opaque context through the two thunks below.
 */
#include "generic/sequence.h"

#include "bridge/builtins/enumerable.h"
#include "bridge/core/markers.h"

namespace pexalo::generic {

using builtins::check_count_range;
using builtins::check_index_range;
using builtins::handle_of;
using builtins::SeqAccess;
using builtins::status_ok;

namespace {

// `context` must be the address of an `ElementOps`, since the cast is unchecked. There is no
// status output here, so false is the only failure sign.
bool store_element(const void* context, void* handle, Py_ssize_t position, PyObject* item) {
    return static_cast<const ElementOps*>(context)->set_item_nocheck(handle, int32_t(position), item);
}

bool add_element(const void* context, void* handle, Py_ssize_t, PyObject* item) {
    return static_cast<const ElementOps*>(context)->add(handle, item);
}

// Tries a bulk append first and falls back to adding items one at a time. The second test runs
// only when the first fails, and `kind` comes from the one that matched.
bool extend(const ElementOps& ops, PyObject* self, PyObject* iterable) {
    void* handle = handle_of(self);
    int kind = 0;
    if (fn_is_this_module_clr_instance(iterable, &kind) ||
        fn_is_instance_has_host_markattr(iterable, &kind)) {
        VariantArg other{kind, handle_of(iterable)};
        int32_t done = ops.inplace_concat(handle, &other);
        // The answer carries no error sign of its own, so a pending exception must be ruled out
        // before the fallback runs more code.
        if (PyErr_Occurred())
            return false;
        if (done == 1)
            return true;
    }
    return builtins::append_python_items(handle, iterable, {add_element, nullptr, &ops});
}

} // namespace

Py_ssize_t length_of(int32_t answer) {
    return builtins::managed_length(answer);
}

int typed_ass_item(const SeqAccess& seq, const ElementOps& ops, PyObject* self, Py_ssize_t index,
                   PyObject* value) {
    // Deletion leaves before the range check and never touches `ops`.
    if (value == nullptr)
        return builtins::seq_ass_item(seq, self, index, nullptr);
    // Guards the narrowing below: 2147483648 cast to int32_t would become -2147483648.
    if (!check_index_range(index))
        return -1;
    int32_t status = 0;
    if (!ops.set_item(handle_of(self), int32_t(index), value, &status))
        return -1;
    return status_ok(status) ? 0 : -1;
}

int typed_ass_subscript(const SeqAccess& seq, const ElementOps& ops, PyObject* self, PyObject* key,
                        PyObject* value) {
    if (value == nullptr)
        return builtins::seq_ass_subscript(seq, self, key, nullptr);
    builtins::Subscript sub;
    if (!builtins::read_subscript(seq, self, key, &sub))
        return -1;
    // A plain key ends in the same code as item assignment; only slices need the `store_element`
    // thunk.
    if (!sub.is_slice)
        return typed_ass_item(seq, ops, self, sub.index, value);
    return builtins::assign_exact_slice(seq, handle_of(self), sub.start, sub.step, sub.count, value,
                                        {store_element, nullptr, &ops});
}

int typed_contains(const ElementOps& ops, PyObject* self, PyObject* value) {
    int32_t found = 0;
    if (!ops.contains(handle_of(self), value, &found))
        return -1;
    // Reduces the answer to 0 or 1, so that a managed -1 would read as found and not as the slot's
    // error value.
    return found != 0;
}

PyObject* typed_contains_method(const ElementOps& ops, PyObject* self, PyObject* value) {
    int found = typed_contains(ops, self, value);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* typed_count(const ElementOps& ops, PyObject* self, PyObject* value) {
    int32_t count = 0;
    if (!ops.count_of(handle_of(self), value, &count))
        return nullptr;
    return PyLong_FromLong(count);
}

bool index_bounds_fit(Py_ssize_t start, Py_ssize_t stop) {
    return check_index_range(start) && check_index_range(stop);
}

PyObject* typed_index_result(int32_t position) {
    // A pending error comes first, because the position means nothing then. Position 0 is a valid
    // hit; only negatives mean absent.
    if (PyErr_Occurred())
        return nullptr;
    if (position < 0) {
        PyErr_SetString(PyExc_ValueError, "value is not in list");
        return nullptr;
    }
    return PyLong_FromLong(position);
}

PyObject* typed_append(const ElementOps& ops, PyObject* self, PyObject* value) {
    if (!ops.add(handle_of(self), value))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* typed_remove(const ElementOps& ops, PyObject* self, PyObject* value) {
    int32_t removed = 0;
    if (!ops.remove(handle_of(self), value, &removed))
        return nullptr;
    // The call itself worked here; 0 means that nothing matched, so the exception has to be raised
    // by hand.
    if (removed == 0) {
        PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* typed_extend(const ElementOps& ops, PyObject* self, PyObject* iterable) {
    if (!extend(ops, self, iterable))
        return nullptr;
    Py_RETURN_NONE;
}

PyObject* typed_inplace_concat(const ElementOps& ops, PyObject* self, PyObject* other) {
    if (!extend(ops, self, other))
        return nullptr;
    // In-place slots return a new reference, which the interpreter binds to the left operand.
    return Py_NewRef(self);
}

PyObject* typed_inplace_repeat(const ElementOps& ops, PyObject* self, Py_ssize_t count) {
    if (!check_count_range(count))
        return nullptr;
    ops.inplace_repeat(handle_of(self), int32_t(count));
    // `inplace_repeat` returns nothing, so the pending exception is the only sign of failure.
    if (PyErr_Occurred())
        return nullptr;
    return Py_NewRef(self);
}

PyObject* typed_insert_result(const ElementOps& ops, PyObject* self, Py_ssize_t index, PyObject* value) {
    // Checked before `value` is converted, so a bad index is reported ahead of a bad value.
    if (!check_index_range(index))
        return nullptr;
    if (!ops.insert(handle_of(self), int32_t(index), value))
        return nullptr;
    Py_RETURN_NONE;
}

} // namespace pexalo::generic
