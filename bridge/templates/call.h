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
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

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

// Arguments that need no converter, stored as their converters store them: an exact float for a float or
// double parameter, None or a str for a string, None or a wrapper of the parameter's class (or of a subclass)
// for a class, whose test names the class. Each reads the argument only: it can't fail, run Python or let the
// interpreter lock go. False, with nothing done but what the record may hold from a half-read call, for any
// other argument.
[[nodiscard]] inline bool plain_arg(PyObject* obj, const Accepts&, float& out) {
    if (!PyFloat_CheckExact(obj))
        return false;
    out = static_cast<float>(PyFloat_AS_DOUBLE(obj));
    return true;
}
[[nodiscard]] inline bool plain_arg(PyObject* obj, const Accepts&, double& out) {
    if (!PyFloat_CheckExact(obj))
        return false;
    out = PyFloat_AS_DOUBLE(obj);
    return true;
}
[[nodiscard]] inline bool plain_arg(PyObject* obj, const Accepts& test, ClrHandle& out) {
    if (obj == Py_None)
        out = nullptr;
    else if (PyObject_TypeCheck(obj, static_cast<PyTypeObject*>(const_cast<void*>(test.type))))
        out = reinterpret_cast<PyClrObject*>(obj)->handle;
    else
        return false;
    return true;
}
[[nodiscard]] inline bool plain_arg(PyObject* obj, const Accepts&, PyStringArg& out) {
    if (obj == Py_None)
        out.length = -1;
    else if (PyUnicode_Check(obj) && PyUnicode_IS_COMPACT(obj) && PyUnicode_GET_LENGTH(obj) <= INT32_MAX)
        out = PyStringArg{static_cast<std::int32_t>(PyUnicode_GET_LENGTH(obj)), // ready, of one width
                          static_cast<std::int32_t>(PyUnicode_KIND(obj)), PyUnicode_DATA(obj)};
    else
        return false;
    return true;
}

// How an argument is stored without its converter, as its type settles it for a parameter (`plain_arg`):
// an exact float for a float or double parameter, None or a wrapper of the parameter's class (or of a
// subclass) for a class, None or an exact str for a string. An exact str may still need its converter (a
// string that is not ready), and an instance of a str subclass always does (its text is kept apart from it).
enum class Store : unsigned char { Converter, Float, Double, Handle, String };

// A record filled as `store` says, for an argument of the type that chose it: true; false where that is not
// the record's store or the argument needs its converter after all.
[[nodiscard]] inline bool store_arg(PyObject* obj, Store store, float& out) {
    if (store != Store::Float)
        return false;
    out = static_cast<float>(PyFloat_AS_DOUBLE(obj));
    return true;
}
[[nodiscard]] inline bool store_arg(PyObject* obj, Store store, double& out) {
    if (store != Store::Double)
        return false;
    out = PyFloat_AS_DOUBLE(obj);
    return true;
}
[[nodiscard]] inline bool store_arg(PyObject* obj, Store store, ClrHandle& out) {
    if (store != Store::Handle)
        return false;
    out = obj == Py_None ? nullptr : reinterpret_cast<PyClrObject*>(obj)->handle;
    return true;
}
[[nodiscard]] inline bool store_arg(PyObject* obj, Store store, PyStringArg& out) {
    return store == Store::String && plain_arg(obj, Accepts{Takes::String, nullptr}, out);
}
template <class Record> [[nodiscard]] bool store_arg(PyObject*, Store, Record&) {
    return false; // a record that only its converter fills
}

// The frame of an overload as a type: made in storage when that overload is tried, its records the fields
// `Fields` of it. `make` is null for an overload without parameters, `drop` for a frame with nothing to
// release. `make_stored` makes a frame with nothing to release with its records filled at once, each
// argument as its store says (see `Store`), or null for any other frame.
struct FrameType {
    void* (*make)(void* at, void** records); // the frame made at `at`
    void (*drop)(void* frame);
    // The frame made at `at` from the arguments, or null where one needs its converter after all.
    void* (*make_stored)(void* at, PyObject* const* argv, const Store* stores);
};
template <class F, auto... Fields> struct FrameOf {
    static void* make(void* at, void** records) {
        F* frame = new (at) F();
        int i = 0;
        ((records[i++] = &(frame->*Fields)), ...);
        return frame;
    }
    static void drop(void* frame) { static_cast<F*>(frame)->~F(); }
    static void* make_stored(void* at, PyObject* const* argv, const Store* stores) {
        return stored(new (at) F(), argv, stores, std::index_sequence_for<decltype(Fields)...>{});
    }

private:
    template <std::size_t... I>
    [[gnu::always_inline]] static void* stored(F* frame, PyObject* const* argv, const Store* stores,
                                               std::index_sequence<I...>) {
        return (store_arg(argv[I], stores[I], frame->*Fields) && ...) ? frame : nullptr;
    }
};
template <class F, auto... Fields> constexpr FrameType frame_type() {
    if constexpr (std::is_trivially_destructible_v<F>)
        return {&FrameOf<F, Fields...>::make, nullptr, &FrameOf<F, Fields...>::make_stored};
    else
        return {&FrameOf<F, Fields...>::make, &FrameOf<F, Fields...>::drop, nullptr};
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

template <std::size_t... I, class... Records>
[[nodiscard, gnu::always_inline]] inline bool plain_args(PyObject* const* args, const Accepts* tests,
                                                         std::index_sequence<I...>, Records&... records) {
    return (plain_arg(args[I], tests[I], records) && ...);
}

// Methods take the vector form (METH_FASTCALL | METH_KEYWORDS); constructors the tuple and dict of tp_init.
PyObject* call_one(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                   const Trial& trial);
PyObject* call_group(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                     const Trial* trials, int count);
// A method group of several overloads; `storage` holds a FrameStorage of their frames.
PyObject* call_overloads(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                         const Overload* overloads, int count, void* storage);
// The general way of a call of one signature in the frame type `F`, whose records are `Fields`: a frame made
// afresh. Out of line, so that the straight way below keeps nothing of it.
template <class F, auto... Fields>
[[gnu::noinline]] PyObject* call_framed(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                        PyObject* kwnames, const Sig& sig, Invoke invoke) {
    F frame;
    void* records[] = {&(frame.*Fields)...};
    return call_one(self, args, nargs, kwnames, Trial{&sig, records, &frame, invoke});
}

// A call of one signature whose parameters all take plain arguments (`plain_arg`), with the straight way
// first: a call that gives each argument by position, each plain, has its records filled here, in the
// generated member, which then calls the entry point at once. Nothing of it can run Python, so the call
// counts no conversions and looks at no handle again (see `call_one`). Any other call goes the general way,
// with a frame of its own. `tests` are the signature's argument tests, which name the classes.
template <class F, auto... Fields>
[[gnu::always_inline]] inline PyObject* call_direct(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                                    PyObject* kwnames, const Sig& sig, const Accepts* tests,
                                                    Invoke invoke) {
    F frame;
    if (kwnames == nullptr && nargs == static_cast<Py_ssize_t>(sizeof...(Fields)) &&
        plain_args(args, tests, std::make_index_sequence<sizeof...(Fields)>{}, frame.*Fields...))
        return invoke(self, &frame);
    return call_framed<F, Fields...>(self, args, nargs, kwnames, sig, invoke);
}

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
