// The Python object of every wrapper type, and the slot functions its types share.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/py_compat.h"

#include <cstdint>

// The object header followed by the managed handle the object owns (null while it holds nothing).
// No GC support, no weak references, no instance dictionary.
struct PyClrObject {
    PyObject_HEAD ClrHandle handle;
};

namespace pexalo {

// How many times a live wrapper let go of its handle for another (a second `__init__`). A call reads each
// class argument's handle when that argument's turn comes, and a later argument's conversion may run Python
// that re-initialises an earlier one: its handle is then freed, and the next object made may take its slot.
// So a call of several arguments notes this count before converting and compares it before entering managed
// code, and refuses if it moved, rather than act on an object it was not given. The count is the thread's
// own: Python that another thread runs meanwhile re-initialises its own objects, and a call must not refuse
// for them.
inline thread_local std::uint64_t released_wrapper_handles __attribute__((tls_model("initial-exec"))) = 0;

// The count when a call began converting its arguments.
class ArgumentHandles {
public:
    ArgumentHandles() : m_seen(released_wrapper_handles) {}
    // True while no wrapper let go of its handle since; else false with RuntimeError.
    [[nodiscard]] bool still_held() const { return released_wrapper_handles == m_seen || refuse_released(); }

private:
    [[nodiscard, gnu::cold]] static bool refuse_released();
    std::uint64_t m_seen;
};

// The calls, on every thread, that are converting their arguments. While a conversion runs Python, that
// Python may let the interpreter lock go, and another thread may re-initialise a wrapper whose handle the
// call has read and make a new object, which the freed handle's box could go to before the call enters
// managed code. So a handle that a wrapper lets go of while any call converts waits, and is freed once every
// call that was converting then has entered managed code, which finds it stale if it reads it late. A call
// is counted from its first conversion that may run Python: one whose arguments are all converted without
// any (see `Conversions::begin`) lets the lock go nowhere between reading a handle and entering managed code.
//
// Conversions are counted by the epoch they began in, of which at most two have conversions going on: the
// current one and the one before. When a call returns with none of the one before left, the epoch moves on
// and the handles let go of two epochs back are freed; so they are freed under a steady stream of
// overlapping calls on several threads too, where none converting is never seen. A conversion that takes its
// time in Python keeps a bounded number waiting (see release_wrapper_handle). Counted under the interpreter
// lock, the two epochs' counts in one word: those that began in an even epoch in its low half, in an odd one
// in its high half, so that "none converts" is one test.
inline std::uint64_t converting = 0;
inline unsigned conversion_epoch = 0;
inline bool handles_waiting = false;
// Those of them on this thread, counted alike: all that go on in a child process forked from it.
inline thread_local std::uint64_t converting_here __attribute__((tls_model("initial-exec"))) = 0;

// What a conversion that begins in epoch `epoch` adds to the counts.
constexpr std::uint64_t conversion_unit(unsigned epoch) {
    return std::uint64_t{1} << (32 * (epoch & 1));
}
// The conversions going on that began in an epoch of the parity of `epoch`.
inline std::uint32_t converting_in(unsigned epoch) {
    return static_cast<std::uint32_t>(converting >> (32 * (epoch & 1)));
}

// Frees the handle a wrapper let go of (a value type's with `value`), or keeps it while calls that may have
// read it convert.
void release_wrapper_handle(ClrHandle handle, bool value);
// Moves to the next epoch, freeing the handles that no conversion going on may have read.
[[gnu::cold]] void free_waiting_handles();

// A call's conversions, counted from the first that may run Python to the call's return. Ended explicitly on
// every path (see CallScope for why nothing happens in a destructor); a call whose conversions can run no
// Python counts nothing.
class Conversions {
public:
    Conversions() noexcept = default;
    Conversions(const Conversions&) = delete;
    Conversions& operator=(const Conversions&) = delete;
    // A conversion that may run Python comes next: counted from here on. Before the call reads a handle that
    // it keeps past that conversion.
    void begin() noexcept {
        if (m_unit != 0)
            return;
        m_unit = conversion_unit(conversion_epoch);
        converting += m_unit;
        converting_here += m_unit;
    }
    // The arguments are converted: managed code is entered next, with no Python in between.
    void converted() noexcept {
        if (m_unit == 0)
            return;
        converting -= m_unit;
        converting_here -= m_unit;
    }
    // The call returned `result`: what waited is freed once no conversion that may have read it goes on (a
    // pending error is kept). A call that counted nothing leaves that to those that did: the last of them to
    // return frees it.
    template <class R> R returned(R result) {
        if (m_unit != 0 && handles_waiting && converting_in(conversion_epoch + 1) == 0) [[unlikely]]
            free_waiting_handles();
        return result;
    }

private:
    std::uint64_t m_unit = 0; // what the call added to the counts; none until it began
};

} // namespace pexalo

// Reference wrappers (managed classes and interfaces).
void wrapClrObject_tp_dealloc(PyObject* self);
Py_hash_t wrapClrObject_hash(PyObject* self);
PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrObject_str(PyObject* self);
PyObject* wrapClrObject_get_type(PyObject* self, PyObject* args);
[[nodiscard]] int wrapClrObject_tp_init_fault(PyObject* self, PyObject* args, PyObject* kwds);

// Value wrappers (managed value types): the same through the value operations of the object host.
void wrapClrStruct_tp_dealloc(PyObject* self);
Py_hash_t wrapClrStruct_hash(PyObject* self);
PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrStruct_str(PyObject* self);
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject* args);

// Argument side: recognising wrapper objects and taking their handle. None of these raises.
[[nodiscard]] bool fn_is_this_module_clr_instance(PyObject* obj, int* kind);
[[nodiscard]] int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, void** handle);
[[nodiscard]] int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out);
[[nodiscard]] int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out);

// Result side: each consumes the handle and returns a new reference, or NULL with an error set.
PyObject* fn_py_clr_type_generic_new(void* handle, PyTypeObject* type);
PyObject* fn_conv_clr_clsobj_to_py_clsobj(void* handle, PyTypeObject* type);
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(const PyObjectOutArg& res, PyTypeObject* declared);
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(const PyCollectionArg& res, PyTypeObject* declared);
PyObject* fn_conv_clr_absobj_to_py_absobj(const PyCollectionArg& res, PyTypeObject* declared);
PyObject* fn_conv_clr_btpobj_to_py_btpobj(const PyCollectionArg& res, PyTypeObject* declared);

// Type-object callbacks handed to managed code (slot 0 of the write table; the type-object API table).
extern "C" PyObject* fn_write_py_tpo(void* handle, long key);
extern "C" int fn_try_write_py_tpo(void* handle, long key, PyObject** out);
