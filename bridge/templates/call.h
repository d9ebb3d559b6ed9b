// Argument parsing and overload trial. A generated member describes each signature as a `Sig` (format,
// keywords, converters) and hands over its argument records; everything else happens here, once.
//
// A call whose arguments fit a signature (count and keywords) is converted directly, without the
// interpreter's parser. A call that does not fit is left for the parser, whose messages are the exact ones,
// and an overload group asks the parser only once every overload has failed, so that no failing trial
// builds an exception it does not need. No converter runs twice for one trial.
//
// Within a group, each parameter may also say what its converter takes (`Accepts`): a test that refuses an
// argument the converter would surely refuse, without running it and without side effects. An overload so
// refused builds no exception during the trial; its message comes from that converter only once every
// overload has failed. Converters without such a test run as they are; those that ask managed code whether a
// foreign wrapper is assignable refuse quietly during a trial, so no refused overload builds an exception.
// As the tests look at types only, a call whose argument types were settled before goes straight to the
// overload that the tests left for them, and on to the full trial only if that overload fails.
#pragma once

#include "bridge/abi/records.h"
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"
#include "bridge/templates/accepts.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace pexalo::tpl {

using Converter = int (*)(PyObject* obj, void* record);

// An "O&" converter of any record type.
template <class Record> Converter conv(int (*converter)(PyObject*, Record*)) {
    return reinterpret_cast<Converter>(converter);
}

struct Sig {
    const char* format;          // "O&" once per parameter
    const char* const* keywords; // snake-case names, null-terminated
    int count;
    const Converter* converters;
    const Accepts* accepts; // one per parameter, or null: no tests
    PyObject** names;       // the keywords as interned strings, made on first use (one per parameter)
    Shape shape;            // the tests as bits: shape_of(accepts, count)
};

// A method overload: converts the result of its call (self is null for static methods).
using Invoke = PyObject* (*)(PyObject* self, void* frame);
// A constructor overload: the new managed handle.
using CtorInvoke = ClrHandle (*)(void* frame);

struct Trial {
    const Sig* sig;
    void* const* records; // one per parameter, in keyword order
    void* frame;
    Invoke invoke;
};

// The frame of an overload as a type: made in storage when that overload is tried, its records the fields
// `Fields` of it. `make` is null for an overload without parameters, `drop` for a frame with nothing to
// release.
struct FrameType {
    void* (*make)(void* at, void** records); // the frame made at `at`
    void (*drop)(void* frame);
};
template <class F, auto... Fields> struct FrameOf {
    static void* make(void* at, void** records) {
        F* frame = new (at) F();
        int i = 0;
        ((records[i++] = &(frame->*Fields)), ...);
        return frame;
    }
    static void drop(void* frame) { static_cast<F*>(frame)->~F(); }
};
template <class F, auto... Fields> constexpr FrameType frame_type() {
    if constexpr (std::is_trivially_destructible_v<F>)
        return {&FrameOf<F, Fields...>::make, nullptr};
    else
        return {&FrameOf<F, Fields...>::make, &FrameOf<F, Fields...>::drop};
}
// Storage for the frame of any one overload of a group.
template <class... F> struct FrameStorage { alignas(F...) unsigned char bytes[std::max({sizeof(F)...})]; };
template <> struct FrameStorage<> { unsigned char bytes[1]; };

// A method overload whose frame is made only when it is tried.
struct Overload {
    const Sig* sig;
    FrameType frame;
    Invoke invoke;
};

struct CtorTrial {
    const Sig* sig;
    void* const* records;
    void* frame;
    CtorInvoke invoke;
};

// The largest overload group.
constexpr int MaxOverloads = 64;

// Methods take the vector form (METH_FASTCALL | METH_KEYWORDS); constructors the tuple and dict of tp_init.
PyObject* call_one(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                   const Trial& trial);
PyObject* call_group(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                     const Trial* trials, int count);
// A method group of several overloads; `storage` holds a FrameStorage of their frames.
PyObject* call_overloads(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                         const Overload* overloads, int count, void* storage);
// tp_init: a group of one behaves as a single constructor.
[[nodiscard]] int init_group(PyObject* self, PyObject* args, PyObject* kwargs, const CtorTrial* trials,
                             int count);

// The handle of a wrapper object (null while it holds nothing).
inline ClrHandle handle_of(PyObject* self) {
    return reinterpret_cast<PyClrObject*>(self)->handle;
}

// A setter's value conversion: true with the record filled, false with an error pending.
[[nodiscard]] bool convert_value(Converter converter, PyObject* value, void* record);
// 0, or -1 when the managed call left a Python error pending.
[[nodiscard]] int status_after_call();
// `del obj.name`: AttributeError; nothing reaches the converter or managed code.
[[nodiscard]] int refuse_delete(const char* name);

} // namespace pexalo::tpl

namespace tpl = pexalo::tpl;
