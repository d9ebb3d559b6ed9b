#include "bridge/templates/call.h"

#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"
#include "bridge/core/py_ref.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/objects/clr_object.h"
#include "bridge/templates/types.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>

namespace pexalo::tpl {

namespace {

// A call's arguments in either of the interpreter's forms: a tuple and a dict (tp_init), or a vector with a
// tuple of keyword names (METH_FASTCALL | METH_KEYWORDS). The parser wants the first form: a vector call
// builds it only when the parser has to be asked.
class CallArgs {
public:
    CallArgs(PyObject* args, PyObject* kwargs)
        : m_pos(&PyTuple_GET_ITEM(args, 0)), m_npos(PyTuple_GET_SIZE(args)), m_tuple(args), m_dict(kwargs) {}
    CallArgs(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames)
        : m_pos(args), m_npos(nargs), m_kwnames(kwnames) {}

    Py_ssize_t positional() const { return m_npos; }
    PyObject* positional(Py_ssize_t i) const { return m_pos[i]; }
    // The positional arguments as a vector (both forms hold them so).
    PyObject* const* vector() const { return m_pos; }
    // The keyword names of the vector form, or null.
    PyObject* keyword_names() const { return m_kwnames; }
    Py_ssize_t keywords() const {
        if (m_kwnames != nullptr)
            return PyTuple_GET_SIZE(m_kwnames);
        return m_dict != nullptr ? PyDict_GET_SIZE(m_dict) : 0;
    }
    // Calls `each(name, value)` for every keyword argument until it returns false; false then.
    template <class Each> bool each_keyword(Each each) const {
        if (m_kwnames != nullptr) {
            for (Py_ssize_t j = 0; j < PyTuple_GET_SIZE(m_kwnames); ++j)
                if (!each(PyTuple_GET_ITEM(m_kwnames, j), m_pos[m_npos + j]))
                    return false;
            return true;
        }
        Py_ssize_t pos = 0;
        PyObject* key;
        PyObject* value;
        while (m_dict != nullptr && PyDict_Next(m_dict, &pos, &key, &value))
            if (!each(key, value))
                return false;
        return true;
    }
    // The tuple and dict forms for the parser (null with the error pending).
    bool parser_form(PyObject** args, PyObject** kwargs) const;

private:
    PyObject* const* m_pos;
    Py_ssize_t m_npos;
    PyObject* m_kwnames = nullptr;
    mutable PyObject* m_tuple = nullptr; // borrowed in the tuple form, owned once built
    mutable PyObject* m_dict = nullptr;
    mutable PyRef m_built_tuple;
    mutable PyRef m_built_dict;
};

bool CallArgs::parser_form(PyObject** args, PyObject** kwargs) const {
    if (m_tuple == nullptr) {
        m_built_tuple = PyRef::steal(PyTuple_New(m_npos));
        if (!m_built_tuple)
            return false;
        for (Py_ssize_t i = 0; i < m_npos; ++i) {
            Py_INCREF(m_pos[i]);
            PyTuple_SET_ITEM(m_built_tuple.get(), i, m_pos[i]);
        }
        if (m_kwnames != nullptr && PyTuple_GET_SIZE(m_kwnames) > 0) {
            m_built_dict = PyRef::steal(PyDict_New());
            if (!m_built_dict)
                return false;
            for (Py_ssize_t j = 0; j < PyTuple_GET_SIZE(m_kwnames); ++j)
                if (PyDict_SetItem(m_built_dict.get(), PyTuple_GET_ITEM(m_kwnames, j), m_pos[m_npos + j]) < 0)
                    return false;
        }
        m_tuple = m_built_tuple.get();
        m_dict = m_built_dict.get();
    }
    *args = m_tuple;
    *kwargs = m_dict;
    return true;
}

// The keyword strings of a signature, interned on first use; null when they could not be made (the
// keywords are then compared by their text).
[[gnu::noinline]] PyObject* const* interned_names(const Sig& sig) {
    if (sig.names == nullptr || sig.count == 0)
        return nullptr;
    if (sig.names[sig.count - 1] != nullptr)
        return sig.names;
    for (int i = 0; i < sig.count; ++i) {
        PyObject*& name = sig.names[i];
        if (name == nullptr && (name = PyUnicode_InternFromString(sig.keywords[i])) == nullptr) {
            PyErr_Clear();
            return nullptr;
        }
    }
    return sig.names;
}

// The parameter that the keyword `key` names, or -1. Keywords written in a call are interned strings, so
// they are found by identity first; any other string is compared by its text.
[[nodiscard]] int keyword_slot(const Sig& sig, PyObject* key) {
    if (PyObject* const* names = interned_names(sig)) {
        for (int i = 0; i < sig.count; ++i)
            if (names[i] == key)
                return i;
    }
    for (int i = 0; i < sig.count; ++i)
        if (PyUnicode_CompareWithASCIIString(key, sig.keywords[i]) == 0)
            return i;
    return -1;
}

// The keywords of a signature as interned strings, or null (see `interned_names`): made on the first call,
// read from then on.
inline PyObject* const* names_of(const Sig& sig) {
    if (sig.count > 0 && sig.names != nullptr && sig.names[sig.count - 1] != nullptr)
        return sig.names;
    return interned_names(sig);
}

// A keyword call in the vector form whose keywords are the very strings the signature interned, in any
// order, each naming a parameter after the positional ones and none named twice: `scratch` filled
// (borrowed) in keyword order. Null when the call is not of that shape, which decides nothing: `fits`
// then compares the keywords by their text, and the parser words what is wrong.
[[gnu::noinline]] PyObject* const* placed_keywords(const Sig& sig, PyObject* const* names,
                                                   PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                                                   PyObject** scratch) {
    for (Py_ssize_t i = 0; i < sig.count; ++i)
        scratch[i] = i < nargs ? args[i] : nullptr;
    PyObject* const* given = &PyTuple_GET_ITEM(kwnames, 0);
    for (Py_ssize_t j = 0; nargs + j < sig.count; ++j) {
        Py_ssize_t i = nargs;
        while (i < sig.count && names[i] != given[j])
            ++i;
        if (i == sig.count || scratch[i] != nullptr)
            return nullptr;
        scratch[i] = args[nargs + j];
    }
    return scratch;
}

// The arguments of a call in the vector form in keyword order (borrowed), when its keywords are the strings
// the signature interned: the call's own vector when every argument came by position or the keywords follow
// in the signature's order, the common case, else `scratch` as `placed_keywords` filled it. Null when the
// call is not of that shape, which decides nothing.
[[nodiscard]] inline PyObject* const* interned_arguments(const Sig& sig, PyObject* const* args,
                                                         Py_ssize_t nargs, PyObject* kwnames,
                                                         PyObject** scratch) {
    if (kwnames == nullptr)
        return nargs == sig.count ? args : nullptr;
    if (nargs + PyTuple_GET_SIZE(kwnames) != sig.count)
        return nullptr;
    PyObject* const* names = names_of(sig);
    if (names == nullptr)
        return nullptr;
    PyObject* const* given = &PyTuple_GET_ITEM(kwnames, 0);
    for (Py_ssize_t i = nargs; i < sig.count; ++i)
        if (given[i - nargs] != names[i])
            return placed_keywords(sig, names, args, nargs, kwnames, scratch);
    return args;
}

// Does the call fit the signature, as the parser would take it: at most `count` positional arguments, every
// keyword one of the signature's and none given by position too, every parameter given? Fills `argv`
// (borrowed) in keyword order. Out of line, so that the positional path of `arguments` stays small.
[[gnu::noinline]] bool fits(const Sig& sig, const CallArgs& a, PyObject** argv) {
    Py_ssize_t nargs = a.positional();
    if (nargs > sig.count)
        return false;
    for (Py_ssize_t i = 0; i < nargs; ++i)
        argv[i] = a.positional(i);
    Py_ssize_t nkw = a.keywords();
    if (nargs + nkw != sig.count)
        return false;
    if (nkw == 0)
        return true;
    for (int i = static_cast<int>(nargs); i < sig.count; ++i)
        argv[i] = nullptr;
    return a.each_keyword([&](PyObject* key, PyObject* value) {
        if (!PyUnicode_Check(key))
            return false;
        int found = keyword_slot(sig, key);
        if (found < nargs || argv[found] != nullptr)
            return false;
        argv[found] = value;
        return true;
    });
}

// `arguments` for a call with keywords. Out of line, as `fits` is.
[[gnu::noinline]] PyObject* const* keyword_arguments(const Sig& sig, const CallArgs& a, PyObject** scratch) {
    if (a.keyword_names() != nullptr)
        if (PyObject* const* argv =
                interned_arguments(sig, a.vector(), a.positional(), a.keyword_names(), scratch))
            return argv;
    return fits(sig, a, scratch) ? scratch : nullptr;
}

// The arguments of a fitting call in keyword order (borrowed): the call's own vector when all came by
// position or the keywords follow in order, else `scratch` as `fits` filled it; null when the call does not
// fit.
inline PyObject* const* arguments(const Sig& sig, const CallArgs& a, PyObject** scratch) {
    if (a.keywords() == 0)
        return a.positional() == sig.count ? a.vector() : nullptr;
    return keyword_arguments(sig, a, scratch);
}

// What the converter of a Class parameter does with None or an object of its wrapper type (or of a subclass),
// and that of a String parameter with None or a str, done here: those branches call nothing a caller could
// see, so only the converter's own call is saved. Taken (the record filled), Failed (the error pending), or
// Left to the converter.
enum class Direct { Taken, Failed, Left };

// The branches of `convert_known` that only read the argument (`plain_arg`): true with the record filled.
// They can't fail, nor run Python, nor let the interpreter lock go.
[[nodiscard]] inline bool known_plain(const Accepts* tests, int i, PyObject* obj, void* record) {
    if (tests == nullptr)
        return false;
    if (tests[i].kind == Takes::Class)
        return plain_arg(obj, tests[i], *static_cast<ClrHandle*>(record));
    if (tests[i].kind == Takes::String)
        return plain_arg(obj, tests[i], *static_cast<PyStringArg*>(record));
    return false;
}

[[nodiscard]] inline Direct convert_known(const Accepts* tests, int i, PyObject* obj, void* record) {
    if (known_plain(tests, i, obj, record))
        return Direct::Taken;
    if (tests == nullptr || tests[i].kind != Takes::String || !PyUnicode_Check(obj))
        return Direct::Left;
    return fn_conv_py_string_to_clr_string_value(obj, static_cast<PyStringArg*>(record)) ? Direct::Taken
                                                                                         : Direct::Failed;
}

// An exact float for a float or double parameter, stored here as its converter would store it: nothing can
// fail, so neither the converter nor the error test is needed. False, with nothing done, for any other value
// or converter.
[[nodiscard]] inline bool exact_float(Converter converter, PyObject* value, void* record) {
    constexpr Accepts any{Takes::Float, nullptr};
    if (!PyFloat_CheckExact(value))
        return false;
    if (converter == conv(fn_conv_py_float_to_clr_float))
        return plain_arg(value, any, *static_cast<float*>(record));
    if (converter == conv(fn_conv_py_float_to_clr_double))
        return plain_arg(value, any, *static_cast<double*>(record));
    return false;
}

// One parameter's conversion: true with the record filled, false with an error pending.
[[nodiscard]] inline bool convert_param(const Sig& sig, int i, PyObject* obj, void* record) {
    if (exact_float(sig.converters[i], obj, record))
        return true;
    Direct direct = convert_known(sig.accepts, i, obj, record);
    if (direct != Direct::Left)
        return direct == Direct::Taken;
    return convert_value(sig.converters[i], obj, record);
}

// Every parameter's conversion in keyword order. Made part of each caller: for a simple call, the call into
// it would cost as much as the loop.
[[nodiscard, gnu::always_inline]] inline bool convert(const Sig& sig, PyObject* const* argv,
                                                      void* const* records) {
    for (int i = 0; i < sig.count; ++i)
        if (!convert_param(sig, i, argv[i], records[i]))
            return false;
    return true;
}

// Every argument converted by `exact_float` or `known_plain`, where nothing can run Python: no wrapper can
// then be re-initialised, on this thread or another, between reading its handle and entering managed code,
// so the call need neither count its conversions nor look at its handles again. False, with nothing
// pending, where an argument needs its converter; its records are then filled again by the general way.
[[nodiscard, gnu::always_inline]] inline bool convert_plain(const Sig& sig, PyObject* const* argv,
                                                            void* const* records) {
    for (int i = 0; i < sig.count; ++i)
        if (!exact_float(sig.converters[i], argv[i], records[i]) &&
            !known_plain(sig.accepts, i, argv[i], records[i]))
            return false;
    return true;
}

// A call's conversions are done: is every handle they read still held by its wrapper (see ArgumentHandles)?
// A call of one parameter reads only that argument's handle, last, so nothing can free it before the call.
[[nodiscard]] inline bool still_held(const Sig& sig, const ArgumentHandles& handles) {
    return sig.count < 2 || handles.still_held();
}

// The interpreter's own parser over the same signature: its messages for calls that do not fit.
[[nodiscard]] bool parse(const Sig& sig, const CallArgs& a, void* const* records) {
    for (int i = 0; i < sig.count; ++i) {
        if (sig.converters[i] == nullptr) {
            PyErr_SetString(PyExc_TypeError, "a generic collection parameter is not available");
            return false;
        }
    }
    PyObject* args;
    PyObject* kwargs;
    if (!a.parser_form(&args, &kwargs))
        return false;
    auto kw = const_cast<char**>(sig.keywords);
    const char* f = sig.format;
    const Converter* c = sig.converters;
    void* const* r = records;
    switch (sig.count) {
    case 0:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw);
#define C(i) c[i], r[i]
    case 1:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0));
    case 2:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1));
    case 3:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2));
    case 4:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3));
    case 5:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4));
    case 6:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5));
    case 7:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5), C(6));
    case 8:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5), C(6),
                                           C(7));
    case 9:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5), C(6),
                                           C(7), C(8));
    case 10:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5), C(6),
                                           C(7), C(8), C(9));
    case 11:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5), C(6),
                                           C(7), C(8), C(9), C(10));
    case 12:
        return PyArg_ParseTupleAndKeywords(args, kwargs, f, kw, C(0), C(1), C(2), C(3), C(4), C(5), C(6),
                                           C(7), C(8), C(9), C(10), C(11));
#undef C
    }
    PyErr_SetString(PyExc_SystemError, "too many parameters");
    return false;
}

// `convert`, counted in `conversions` from before it may first run Python.
[[nodiscard, gnu::always_inline]] inline bool
convert_counted(const Sig& sig, PyObject* const* argv, void* const* records, Conversions& conversions) {
    if (convert_plain(sig, argv, records))
        return true;
    conversions.begin();
    ArgumentHandles handles;
    return convert(sig, argv, records) && still_held(sig, handles);
}

// One signature, with the parser's exact errors: true with the records filled.
[[nodiscard]] bool take(const Sig& sig, const CallArgs& a, void* const* records, Conversions& conversions) {
    PyObject* scratch[MaxParams];
    if (PyObject* const* argv = arguments(sig, a, scratch))
        return convert_counted(sig, argv, records, conversions);
    conversions.begin();
    ArgumentHandles handles;
    return parse(sig, a, records) != 0 && still_held(sig, handles);
}

// `take` for a call in the vector form. Out of line: the common shapes of a call of one signature never
// come here (see `call_one`).
[[nodiscard, gnu::noinline]] bool take_vector(const Sig& sig, PyObject* const* args, Py_ssize_t nargs,
                                              PyObject* kwnames, void* const* records,
                                              Conversions& conversions) {
    return take(sig, CallArgs(args, nargs, kwnames), records, conversions);
}

// Errors that end an overload trial instead of counting as a refusal.
[[nodiscard]] bool fatal_error() {
    return PyErr_ExceptionMatches(PyExc_KeyboardInterrupt) || PyErr_ExceptionMatches(PyExc_MemoryError);
}

// The value of the pending error, its type and traceback dropped.
PyRef take_error_value() {
    PyObject* type;
    PyObject* value;
    PyObject* traceback;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return PyRef::steal(value);
}

// Converts in keyword order, as `convert`, but stops before a converter whose test refuses its argument:
// false with `*refused` set to that parameter and no error pending, or false with the converter's error.
//
// A wrapper of another class, given for a class, value type or interface parameter, is decided by managed
// code; its converter then refuses quietly (`QuietRefusal`): false with `*refused` set, no error pending and
// `*quiet` naming the message's parts. With `Tested`, every test has passed already and is not run again.
template <bool Tested>
[[nodiscard, gnu::always_inline]] inline bool convert_refusing(const Sig& sig, PyObject* const* argv,
                                                               void* const* records, int* refused,
                                                               QuietRefusal* quiet) {
    for (int i = 0; i < sig.count; ++i) {
        if (!Tested && sig.accepts != nullptr && refuses(sig.accepts[i], argv[i])) {
            *refused = i;
            quiet->source = nullptr;
            return false;
        }
        if (Direct direct = convert_known(sig.accepts, i, argv[i], records[i]); direct != Direct::Left) {
            if (direct == Direct::Failed)
                return false;
            continue;
        }
        if (sig.accepts != nullptr && asks_managed(sig.accepts[i]) && sig.converters[i] != nullptr) {
            QuietRefusal& state = quiet_refusal();
            QuietRefusal saved = state;
            state = QuietRefusal{true, nullptr, nullptr};
            int ok = sig.converters[i](argv[i], records[i]);
            QuietRefusal seen = state;
            state = saved;
            if (!ok && seen.source != nullptr && !PyErr_Occurred()) {
                *refused = i;
                *quiet = seen;
                return false;
            }
            if (ok && !PyErr_Occurred())
                continue;
            if (!PyErr_Occurred())
                PyErr_Format(PyExc_TypeError, "can't convert '%.100s'", Py_TYPE(argv[i])->tp_name);
            return false;
        }
        if (!convert_value(sig.converters[i], argv[i], records[i]))
            return false;
    }
    return true;
}

[[nodiscard]] bool convert_unless_refused(const Sig& sig, PyObject* const* argv, void* const* records,
                                          int* refused, QuietRefusal* quiet, bool tested) {
    return tested ? convert_refusing<true>(sig, argv, records, refused, quiet)
                  : convert_refusing<false>(sig, argv, records, refused, quiet);
}

// `convert_unless_refused` of an overload whose tests have passed, made part of its caller.
[[nodiscard, gnu::always_inline]] inline bool convert_tested(const Sig& sig, PyObject* const* argv,
                                                             void* const* records, int* refused,
                                                             QuietRefusal* quiet) {
    return convert_refusing<true>(sig, argv, records, refused, quiet);
}

// The message of an overload refused by a test: what its converter says when run now. The converter was not
// run during the trial, and the refusing branch calls nothing a caller could see, so the text is the one the
// trial would have kept. Null with the error pending when the group must end (KeyboardInterrupt,
// MemoryError).
PyRef refusal_message(const Sig& sig, const CallArgs& a, void* const* records, int param) {
    PyObject* scratch[MaxParams];
    PyObject* const* argv = arguments(sig, a, scratch);
    if (argv != nullptr && !convert_value(sig.converters[param], argv[param], records[param]))
        return fatal_error() ? PyRef() : take_error_value();
    if (!PyErr_Occurred())
        PyErr_SetString(PyExc_SystemError, "an argument test refused what its converter takes");
    return PyRef();
}

// The TypeError whose single argument is the list of `str()` of each overload's message, in trial order.
void raise_no_overload(const PyRef* errors, int count) {
    PyRef texts[MaxOverloads];
    for (int k = 0; k < count; ++k) {
        texts[k] = PyRef::steal(errors[k] ? PyObject_Str(errors[k].get()) : PyUnicode_FromString(""));
        if (!texts[k])
            return;
    }
    PyRef list = list_of(std::span(texts, static_cast<size_t>(count)));
    if (!list)
        return;
    PyRef error = PyRef::steal(PyObject_CallOneArg(PyExc_TypeError, list.get()));
    if (error)
        PyErr_SetObject(PyExc_TypeError, error.get());
}

// What the trial of a group learnt of the overloads that failed, kept for their messages. Sets of overloads
// are bit masks (a group has at most 64), and the arrays are written only where a mask says so, so that a
// call whose first fitting overload converts pays for nothing of it.
struct Failures {
    std::uint64_t parse_later = 0; // didn't fit: the parser's message is made only if every overload fails
    std::uint64_t deferred = 0;    // refused by the tests before any converter ran: tried again only if
                                   // every overload fails, for the message the full trial gives
    std::uint64_t refused = 0;     // refused by an argument test (or quietly, by managed code)
    std::uint64_t failed = 0;      // its converter raised: errors[k]
    std::uint64_t quiet = 0;       // refused by managed code: quiet[k]
    int param[MaxOverloads];       // the refused parameter
    PyObject* errors[MaxOverloads];
    QuietRefusal quiets[MaxOverloads];

    static std::uint64_t bit(int k) { return std::uint64_t{1} << k; }
    ~Failures() {
        for (std::uint64_t left = failed; left != 0; left &= left - 1)
            Py_DECREF(errors[__builtin_ctzll(left)]);
    }
};

// Keeps in `f` why the conversion of overload `k` failed: refused by a test or quietly by managed code
// (`refused` is the parameter, `quiet` the parts of the message), or the converter's error, pending. False
// when the group must end (KeyboardInterrupt, MemoryError).
[[nodiscard]] bool note_failure(int k, int refused, const QuietRefusal& quiet, Failures& f) {
    if (refused >= 0) { // refused by a test: no exception now
        f.param[k] = refused;
        f.refused |= Failures::bit(k);
        f.quiets[k] = quiet;
        if (quiet.source != nullptr)
            f.quiet |= Failures::bit(k);
        return true;
    }
    if (fatal_error())
        return false;
    f.errors[k] = take_error_value().release();
    f.failed |= Failures::bit(k);
    return true;
}

// Tries overload `k` on arguments that fit it: true when it converted; else what it learnt is kept in `f`.
// False with `*fatal` set when the group must end (KeyboardInterrupt, MemoryError).
[[nodiscard]] bool try_overload(int k, const Sig& sig, PyObject* const* argv, void* const* records,
                                bool tested, Failures& f, bool* fatal) {
    int refused = -1;
    QuietRefusal quiet{};
    ArgumentHandles handles;
    if (convert_unless_refused(sig, argv, records, &refused, &quiet, tested)) {
        *fatal = !still_held(sig, handles);
        return !*fatal;
    }
    *fatal = !note_failure(k, refused, quiet, f);
    return false;
}

// Every overload failed: the TypeError whose single argument is the list of their messages in trial order,
// or the parser's success on an overload that the fit test left to it. An overload deferred by its tests
// is tried now as the trial would have tried it, so that its message is the one that trial gives.
template <class Records>
[[nodiscard]] int settle(const CallArgs& a, int count, const Sig* const* sigs, Records& records,
                         Failures& f) {
    for (int k = 0; k < count; ++k) {
        if (f.deferred & Failures::bit(k)) {
            PyObject* scratch[MaxParams];
            bool fatal = false;
            if (try_overload(k, *sigs[k], arguments(*sigs[k], a, scratch), records(k), false, f, &fatal))
                return k;
            if (fatal)
                return -1;
            continue;
        }
        if (!(f.parse_later & Failures::bit(k)))
            continue;
        ArgumentHandles handles;
        if (parse(*sigs[k], a, records(k)))
            return still_held(*sigs[k], handles) ? k : -1; // the parser took what the fit test refused: its
                                                           // word is final
        if (fatal_error())
            return -1;
        f.errors[k] = take_error_value().release();
        f.failed |= Failures::bit(k);
    }
    PyRef errors[MaxOverloads];
    for (int k = 0; k < count; ++k) {
        if (f.failed & Failures::bit(k)) {
            errors[k] = PyRef::steal(f.errors[k]);
            f.failed &= ~Failures::bit(k);
        } else if (f.quiet & Failures::bit(k)) { // decided by managed code: not asked again
            errors[k] = PyRef::steal(refusal_text(f.quiets[k].name, f.quiets[k].source));
            if (!errors[k])
                return -1;
        } else if (f.refused & Failures::bit(k)) {
            errors[k] = refusal_message(*sigs[k], a, records(k), f.param[k]);
            if (!errors[k])
                return -1;
        }
    }
    raise_no_overload(errors, count);
    return -1;
}

// A remembered overload `k` failed this call: what the full trial would know on reaching it. The overloads
// before it refuse by their argument count or by their tests, as they did when it was remembered.
template <class T> void refused_before(const CallArgs& a, const T* trials, int k, Failures& f) {
    for (int j = 0; j < k; ++j) {
        PyObject* scratch[MaxParams];
        PyObject* const* argv = arguments(*trials[j].sig, a, scratch);
        f.parse_later |= argv == nullptr ? Failures::bit(j) : 0;
        f.deferred |= argv != nullptr ? Failures::bit(j) : 0;
    }
}

// The overloads that earlier calls took, by the types of their arguments. A call of positional arguments
// whose types are all static (the builtin types and the wrapper types, which never change and never go
// away) is settled by the argument tests alone up to the overload it takes, when every overload before it
// was refused by its argument count or by its tests: the tests ask nothing of an argument but its type, so
// a later call of the same types meets the same refusals and may try that overload first. A group keeps the
// last few such calls; no heap type is ever kept, so a call whose types match one is of static types too.
struct Remembered {
    static constexpr int MaxArgs = 4;
    PyTypeObject* types[MaxArgs] = {};
    int count = -1; // none
    int chosen = 0;
    Store stores[MaxArgs] = {};
    bool plain = false; // every argument stored without its converter
};

// What `convert_plain` does with an argument of type `type` for parameter `i` of `sig`, as far as the type
// settles it.
Store store_of(PyTypeObject* type, const Sig& sig, int i) {
    if (type == &PyFloat_Type && sig.converters[i] == conv(fn_conv_py_float_to_clr_float))
        return Store::Float;
    if (type == &PyFloat_Type && sig.converters[i] == conv(fn_conv_py_float_to_clr_double))
        return Store::Double;
    if (sig.accepts == nullptr)
        return Store::Converter;
    const Accepts& test = sig.accepts[i];
    const bool none = type == Py_TYPE(Py_None);
    if (test.kind == Takes::Class &&
        (none || PyType_IsSubtype(type, static_cast<PyTypeObject*>(const_cast<void*>(test.type)))))
        return Store::Handle;
    if (test.kind == Takes::String && (none || type == &PyUnicode_Type))
        return Store::String;
    return Store::Converter;
}

// `store_arg` for a record given by its address.
template <class Record> [[nodiscard]] bool store_at(PyObject* obj, Store store, void* record) {
    return store_arg(obj, store, *static_cast<Record*>(record));
}

// `convert_plain` for the arguments of a remembered call, whose types chose each one's store: true with the
// records filled, false where an argument needs its converter after all (nothing pending). Each record
// takes only the store of its own type.
[[nodiscard]] bool store_plain(const Remembered& r, PyObject* const* argv, void* const* records) {
    for (int i = 0; i < r.count; ++i) {
        const Store store = r.stores[i];
        if (!store_at<float>(argv[i], store, records[i]) && !store_at<double>(argv[i], store, records[i]) &&
            !store_at<ClrHandle>(argv[i], store, records[i]) &&
            !store_at<PyStringArg>(argv[i], store, records[i]))
            return false;
    }
    return true;
}

// What the argument tests of a group say of positional arguments by their plain classes, as sets of
// overloads, made once for the group: a trial passes over the overloads that plain arguments rule out, and
// those of another argument count, without looking at them one by one. Beside them, the overloads that
// earlier calls took.
struct GroupIndex {
    const Sig* group = nullptr;                         // the group's first signature
    std::uint64_t by_count[MaxParams + 1] = {};         // the overloads of each parameter count
    std::uint64_t refuses[MaxParams * PlainKinds] = {}; // whose test of parameter i refuses plain class c:
                                                        // at PlainKinds * i + c, as in ArgClasses::bits
    std::uint64_t tested[MaxParams] = {};               // whose test of parameter i counts
    std::uint64_t untested = 0;                         // with a parameter that has no test
    Remembered remembered[4];
    unsigned next_kept = 0;   // the entry that the next call to remember replaces
    unsigned kept_counts = 0; // bit n for each argument count n that some entry holds
    // What the tests of parameter `param` say of an argument of no plain class and of static type `type`,
    // for every overload at once: the overloads they refuse. Kept only where no answer may change.
    struct TypeTests {
        PyTypeObject* type = nullptr;
        int param = -1;
        std::uint64_t refused = 0;
    };
    TypeTests type_tests[4];
    unsigned next_type_tests = 0;

    // The remembered call of the types of a call's positional arguments, or null (for a call with keywords
    // too).
    [[nodiscard]] const Remembered* chosen(PyObject* const* args, Py_ssize_t nargs,
                                           Py_ssize_t keywords) const {
        if (nargs > Remembered::MaxArgs || keywords != 0 || ((kept_counts >> nargs) & 1u) == 0)
            return nullptr;
        for (const Remembered& r : remembered) {
            if (r.count != nargs)
                continue;
            Py_ssize_t i = 0;
            while (i < nargs && Py_TYPE(args[i]) == r.types[i])
                ++i;
            if (i == nargs)
                return &r;
        }
        return nullptr;
    }
    // Whether the call is one whose overload may be remembered.
    static bool may_remember(const CallArgs& a) {
        if (a.positional() > Remembered::MaxArgs || a.keywords() != 0)
            return false;
        for (Py_ssize_t i = 0; i < a.positional(); ++i)
            if (Py_TYPE(a.positional(i))->tp_flags & Py_TPFLAGS_HEAPTYPE)
                return false;
        return true;
    }
    // The call took overload `k`, of signature `sig`.
    void remember(const CallArgs& a, int k, const Sig& sig) {
        Remembered& r = remembered[next_kept++ % std::size(remembered)];
        r = Remembered{};
        r.count = static_cast<int>(a.positional());
        r.chosen = k;
        r.plain = true;
        for (int i = 0; i < r.count; ++i) {
            r.types[i] = Py_TYPE(a.positional(i));
            r.stores[i] = store_of(r.types[i], sig, i);
            r.plain = r.plain && r.stores[i] != Store::Converter;
        }
        kept_counts = 0;
        for (const Remembered& kept : remembered)
            kept_counts |= kept.count >= 0 ? 1u << kept.count : 0;
    }
};

// Only the tests before a signature's first parameter without a test count (see `pre_check`).
GroupIndex make_index(const Sig* const* sigs, int count) {
    GroupIndex index;
    index.group = sigs[0];
    for (int k = 0; k < count; ++k) {
        const Sig& sig = *sigs[k];
        const std::uint64_t bit = std::uint64_t{1} << k;
        index.by_count[sig.count] |= bit;
        int first_open = sig.shape.open != 0 ? __builtin_ctz(sig.shape.open) : MaxParams;
        if (first_open < MaxParams)
            index.untested |= bit;
        for (int i = 0; i < sig.count && i < first_open; ++i) {
            index.tested[i] |= bit;
            for (int c = 0; c < PlainKinds; ++c)
                if ((sig.shape.refuses >> (PlainKinds * i + c)) & 1u)
                    index.refuses[PlainKinds * i + c] |= bit;
        }
    }
    return index;
}

// The index of a group, made on its first use and kept for good (under the interpreter lock). The groups
// of recent calls are found in a small table by the group's first signature.
[[gnu::noinline]] GroupIndex& find_index(const Sig* const* sigs, int count) {
    static auto* made = new std::unordered_map<const Sig*, std::unique_ptr<GroupIndex>>;
    std::unique_ptr<GroupIndex>& index = (*made)[sigs[0]];
    if (!index)
        index = std::make_unique<GroupIndex>(make_index(sigs, count));
    return *index;
}
template <class T> [[gnu::noinline]] GroupIndex* find_index(const T* trials, int count) {
    const Sig* sigs[MaxOverloads];
    for (int k = 0; k < count; ++k)
        sigs[k] = trials[k].sig;
    return &find_index(sigs, count);
}
template <class T> [[gnu::always_inline]] inline GroupIndex& index_of(const T* trials, int count) {
    static GroupIndex* recent[128]; // under the interpreter lock
    GroupIndex*& slot = recent[(reinterpret_cast<std::uintptr_t>(trials[0].sig) >> 4) % std::size(recent)];
    if (slot == nullptr || slot->group != trials[0].sig) [[unlikely]]
        slot = find_index(trials, count);
    return *slot;
}

// The overloads from `k` to `count`, as a set.
inline std::uint64_t overloads_from(int k, int count) {
    if (k >= count)
        return 0;
    const std::uint64_t below_count = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    return below_count & ~((std::uint64_t{1} << k) - 1);
}

// The overloads of a call that are worth a trial, found in trial order: those whose count and keywords fit
// the call and whose argument tests do not refuse it. The others are marked in `Failures` as they are passed
// over. A call of positional arguments, the common one, is matched by the group's index, the classes of its
// arguments found once: only the arguments of no plain class are tested overload by overload. The loop is
// kept apart from the trial's, so that it stays small.
class Candidates {
public:
    Candidates(const CallArgs& a, GroupIndex& index)
        : m_a(a), m_index(index), m_positional(a.keywords() == 0) {
        if (m_positional)
            classify(a.vector(), static_cast<int>(a.positional()), &m_classes);
    }
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    // The first candidate from `k` on, or `count`.
    template <class T> [[nodiscard, gnu::noinline]] int next(const T* trials, int k, int count, Failures& f) {
        if (m_positional)
            return next_positional(m_index, trials, k, count, f);
        std::uint64_t unfit = 0;
        std::uint64_t refused = 0;
        Verdict verdict = Verdict::Refused;
        for (; k < count; ++k) {
            const Sig& sig = *trials[k].sig;
            m_argv = arguments(sig, m_a, m_scratch);
            if (m_argv == nullptr) {
                unfit |= Failures::bit(k);
                continue;
            }
            verdict = pre_check(sig.accepts, sig.count, m_argv);
            if (verdict != Verdict::Refused)
                break;
            refused |= Failures::bit(k);
        }
        m_verdict = verdict;
        f.parse_later |= unfit;
        f.deferred |= refused;
        return k;
    }
    // The arguments of the last candidate in keyword order, and what its tests said of them.
    PyObject* const* argv() const { return m_argv; }
    Verdict verdict() const { return m_verdict; }

private:
    template <class T>
    int next_positional(GroupIndex& index, const T* trials, int k, int count, Failures& f) {
        if (!m_indexed) { // the first look: what the count and the plain arguments leave
            m_indexed = true;
            m_argv = m_a.vector();
            Py_ssize_t nargs = m_a.positional();
            m_fit = nargs <= MaxParams ? index.by_count[nargs] : 0;
            std::uint64_t out = 0;
            for (std::uint64_t left = m_classes.bits; left != 0; left &= left - 1) {
                int b = __builtin_ctzll(left);
                out |= index.refuses[b];
            }
            for (std::uint32_t left = m_classes.other; left != 0; left &= left - 1)
                out |= type_refusals(index, trials, __builtin_ctz(left));
            m_left = m_fit & ~out;
        }
        const std::uint64_t range = overloads_from(k, count);
        std::uint64_t left = m_left & range;
        for (; left != 0; left &= left - 1) {
            int j = __builtin_ctzll(left);
            if (refused_by_others(index, trials[j].sig->accepts, j))
                continue;
            const std::uint64_t passed = range & ~overloads_from(j, 64);
            f.parse_later |= passed & ~m_fit;
            f.deferred |= passed & m_fit;
            m_verdict = (index.untested >> j) & 1u ? Verdict::Untested : Verdict::Passed;
            return j;
        }
        f.parse_later |= range & ~m_fit;
        f.deferred |= range & m_fit;
        return count;
    }
    // The overloads that the tests of parameter `i` refuse for its argument, of no plain class, when its type
    // settles them for good: found once for the group and that type. Else none, the argument left out of
    // `m_by_type` and tested overload by overload.
    template <class T> std::uint64_t type_refusals(GroupIndex& index, const T* trials, int i) {
        PyTypeObject* type = Py_TYPE(m_argv[i]);
        if (type->tp_flags & Py_TPFLAGS_HEAPTYPE)
            return 0;
        for (const GroupIndex::TypeTests& seen : index.type_tests)
            if (seen.type == type && seen.param == i) {
                m_by_type |= 1u << i;
                return seen.refused;
            }
        std::uint64_t refused = 0;
        bool lasting = true;
        for (std::uint64_t left = index.tested[i]; left != 0; left &= left - 1) {
            int j = __builtin_ctzll(left);
            if (refuses_other(trials[j].sig->accepts[i], m_argv[i], &lasting))
                refused |= Failures::bit(j);
        }
        if (!lasting)
            return 0;
        index.type_tests[index.next_type_tests++ % std::size(index.type_tests)] = {type, i, refused};
        m_by_type |= 1u << i;
        return refused;
    }
    // Whether the test of some argument of no plain class, not settled by its type, refuses overload `j`.
    [[nodiscard]] bool refused_by_others(const GroupIndex& index, const Accepts* tests, int j) const {
        for (std::uint32_t left = m_classes.other & ~m_by_type; left != 0; left &= left - 1) {
            int i = __builtin_ctz(left);
            if (((index.tested[i] >> j) & 1u) && refuses_other(tests[i], m_argv[i]))
                return true;
        }
        return false;
    }

    const CallArgs& m_a;
    GroupIndex& m_index;
    bool m_positional;
    ArgClasses m_classes;
    PyObject* m_scratch[MaxParams];
    PyObject* const* m_argv = nullptr;
    Verdict m_verdict = Verdict::Refused;
    std::uint64_t m_fit = 0;     // positional: the overloads of the call's argument count
    std::uint64_t m_left = 0;    // of those, the ones that the plain arguments leave
    std::uint32_t m_by_type = 0; // the arguments of no plain class whose type settled their tests
    bool m_indexed = false;
};

// The trial of a group past its remembered overload, if any: `failed` is that overload, whose conversion
// failed (`refused` and `quiet` as `convert_unless_refused` left them), or -1.
template <class T, class Records>
[[nodiscard, gnu::noinline]] int choose_by_trial(const CallArgs& a, const T* trials, int count,
                                                 Records& records, GroupIndex& index, int failed, int refused,
                                                 const QuietRefusal& quiet) {
    Failures f;
    int first = 0;
    if (failed >= 0) {
        if (!note_failure(failed, refused, quiet, f))
            return -1;
        refused_before(a, trials, failed, f);
        first = failed + 1;
    }
    // Every overload so far refused by its count or its tests alone.
    bool by_tests = first == 0 && GroupIndex::may_remember(a);
    Candidates candidates(a, index);
    for (int k = candidates.next(trials, first, count, f); k < count;
         k = candidates.next(trials, k + 1, count, f)) {
        const Sig& sig = *trials[k].sig;
        PyObject* const* argv = candidates.argv();
        Verdict verdict = candidates.verdict();
        bool fatal = false;
        if (try_overload(k, sig, argv, records(k), verdict == Verdict::Passed, f, &fatal)) {
            if (by_tests && verdict == Verdict::Passed)
                index.remember(a, k, sig);
            return k;
        }
        if (fatal)
            return -1;
        by_tests = false;
    }
    const Sig* sigs[MaxOverloads];
    for (int k = 0; k < count; ++k)
        sigs[k] = trials[k].sig;
    return settle(a, count, sigs, records, f);
}

// The first overload whose arguments parse, its records filled; -1 with the error pending otherwise (the
// TypeError whose single argument is the list of every overload's message, in trial order). The argument
// tests of an overload run before its converters: one that refuses settles the overload for this call
// without running any converter. A call of the types an earlier call settled by its tests (`seen`, found in
// `index`) goes straight to the overload that call took, every test of it passed. Made for methods and
// constructors alike. Counted in `conversions` from before it may first run Python: a call of that overload
// whose arguments need no converter counts nothing.
template <class T, class Records>
[[nodiscard]] int choose(const CallArgs& a, const T* trials, int count, Records& records,
                         Conversions& conversions, GroupIndex& index, const Remembered* seen) {
    if (seen == nullptr || seen->chosen >= count) {
        conversions.begin();
        return choose_by_trial(a, trials, count, records, index, -1, -1, QuietRefusal{});
    }
    const int k = seen->chosen;
    const Sig& sig = *trials[k].sig;
    void* const* chosen_records = records(k);
    if (seen->plain && store_plain(*seen, a.vector(), chosen_records))
        return k;
    conversions.begin();
    int refused = -1;
    QuietRefusal quiet{};
    ArgumentHandles handles;
    if (convert_tested(sig, a.vector(), chosen_records, &refused, &quiet))
        return still_held(sig, handles) ? k : -1;
    return choose_by_trial(a, trials, count, records, index, k, refused, quiet);
}
template <class T, class Records>
[[nodiscard]] int choose(const CallArgs& a, const T* trials, int count, Records& records,
                         Conversions& conversions) {
    GroupIndex& index = index_of(trials, count);
    return choose(a, trials, count, records, conversions, index,
                  index.chosen(a.vector(), a.positional(), a.keywords()));
}

// The records of trials whose frames the caller made, one per overload.
template <class T> struct GivenRecords {
    const T* trials;
    void* const* operator()(int k) const { return trials[k].records; }
};

// One frame at a time, made for the overload about to be tried (or asked for its message) in storage the
// caller holds, so that a call pays only for the frames of the overloads it tries. A frame is made afresh
// for each use: no trial depends on what an earlier one left in its records.
class OverloadFrames {
public:
    OverloadFrames(const Overload* overloads, void* storage) : m_overloads(overloads), m_storage(storage) {}
    OverloadFrames(const OverloadFrames&) = delete;
    OverloadFrames& operator=(const OverloadFrames&) = delete;
    ~OverloadFrames() { drop(); }

    void* const* operator()(int k) {
        drop();
        const FrameType& type = m_overloads[k].frame;
        if (type.make == nullptr)
            return nullptr;
        m_frame = type.make(m_storage, m_records);
        m_live = k;
        return m_records;
    }
    // The frame of overload `k`, made by the last call above.
    void* frame(int k) const { return m_live == k ? m_frame : nullptr; }

private:
    void drop() {
        if (m_live >= 0 && m_overloads[m_live].frame.drop != nullptr)
            m_overloads[m_live].frame.drop(m_frame);
        m_live = -1;
        m_frame = nullptr;
    }

    const Overload* m_overloads;
    void* m_storage;
    void* m_frame = nullptr;
    void* m_records[MaxParams];
    int m_live = -1;
};

// Stores the handle a constructor returned: only on success, freeing the handle held before.
[[nodiscard]] int store_handle(PyObject* self, ClrHandle handle) {
    bool value = Py_TYPE(self)->tp_dealloc == &wrapClrStruct_tp_dealloc;
    ExchangeHost* host = ExchangeHost::get_instance();
    if (PyErr_Occurred()) {
        if (handle != nullptr)
            value ? host->free_struct(handle) : host->free_instance(handle);
        return -1;
    }
    auto* object = reinterpret_cast<PyClrObject*>(self);
    ClrHandle old = object->handle;
    object->handle = handle;
    if (old != nullptr) {
        ++released_wrapper_handles; // a call converting its arguments may have read `old`
        release_wrapper_handle(old, value);
    }
    return 0;
}

// `call_overloads` past its straight way.
[[gnu::always_inline]] inline PyObject* call_tried(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                                   PyObject* kwnames, const Overload* overloads, int count,
                                                   void* storage, GroupIndex& index, const Remembered* seen) {
    OverloadFrames frames(overloads, storage);
    Conversions conversions;
    int k = choose(CallArgs(args, nargs, kwnames), overloads, count, frames, conversions, index, seen);
    conversions.converted();
    return conversions.returned(k < 0 ? nullptr : overloads[k].invoke(self, frames.frame(k)));
}

} // namespace

PyObject* call_one(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                   const Trial& trial) {
    // The common shapes, every argument by position or by the keywords as written in the call, are
    // converted straight from the call's vector or from where their keywords placed them; any other goes the
    // general way.
    const Sig& sig = *trial.sig;
    PyObject* scratch[MaxParams];
    PyObject* const* argv = interned_arguments(sig, args, nargs, kwnames, scratch);
    if (argv != nullptr && sig.count < 2) // its one handle is read last: nothing runs before the call
        return convert(sig, argv, trial.records) ? trial.invoke(self, trial.frame) : nullptr;
    Conversions conversions;
    bool taken = argv != nullptr ? convert_counted(sig, argv, trial.records, conversions)
                                 : take_vector(sig, args, nargs, kwnames, trial.records, conversions);
    conversions.converted();
    return conversions.returned(taken ? trial.invoke(self, trial.frame) : nullptr);
}

PyObject* call_group(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                     const Trial* trials, int count) {
    if (count == 1)
        return call_one(self, args, nargs, kwnames, trials[0]);
    GivenRecords<Trial> records{trials};
    Conversions conversions;
    int k = choose(CallArgs(args, nargs, kwnames), trials, count, records, conversions);
    conversions.converted();
    return conversions.returned(k < 0 ? nullptr : trials[k].invoke(self, trials[k].frame));
}

PyObject* call_overloads(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                         const Overload* overloads, int count, void* storage) {
    // A call of the types of a remembered call whose arguments need no converter is made here: its frame
    // holds nothing to release, and nothing runs Python before the call, so nothing is counted or checked
    // again (see `choose`).
    GroupIndex& index = index_of(overloads, count);
    const Remembered* seen = index.chosen(args, nargs, kwnames != nullptr ? PyTuple_GET_SIZE(kwnames) : 0);
    if (seen != nullptr && seen->plain && seen->chosen < count) {
        const Overload& overload = overloads[seen->chosen];
        if (overload.frame.make == nullptr)
            return overload.invoke(self, nullptr);
        if (overload.frame.make_stored != nullptr)
            if (void* frame = overload.frame.make_stored(storage, args, seen->stores))
                return overload.invoke(self, frame);
    }
    return call_tried(self, args, nargs, kwnames, overloads, count, storage, index, seen);
}

int init_group(PyObject* self, PyObject* args, PyObject* kwargs, const CtorTrial* trials, int count) {
    // The keyword arguments are held for the call in a dictionary of its own: the caller's may be one that
    // Python code run by a converter empties (the older interpreters hand `T(**d)` the caller's d, and any C
    // caller may), which would free the arguments under the conversions that read them.
    PyRef keywords;
    if (kwargs != nullptr && PyDict_GET_SIZE(kwargs) > 0) {
        keywords = PyRef::steal(PyDict_Copy(kwargs));
        if (!keywords)
            return -1;
    }
    CallArgs a(args, keywords.get());
    Conversions conversions;
    int k = 0;
    if (count == 1) {
        k = take(*trials[0].sig, a, trials[0].records, conversions) ? 0 : -1;
    } else {
        GivenRecords<CtorTrial> records{trials};
        k = choose(a, trials, count, records, conversions);
    }
    conversions.converted();
    return conversions.returned(k < 0 ? -1 : store_handle(self, trials[k].invoke(trials[k].frame)));
}

bool convert_value(Converter converter, PyObject* value, void* record) {
    if (exact_float(converter, value, record))
        return true;
    if (converter == nullptr) {
        PyErr_Format(PyExc_TypeError, "can't build a generic collection value from '%.100s': not available",
                     Py_TYPE(value)->tp_name);
        return false;
    }
    int ok = converter(value, record);
    if (ok && !PyErr_Occurred())
        return true;
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_TypeError, "can't convert '%.100s'", Py_TYPE(value)->tp_name);
    return false;
}

int status_after_call() {
    return PyErr_Occurred() ? -1 : 0;
}

int refuse_delete(const char* name) {
    PyErr_Format(PyExc_AttributeError, "cannot delete attribute '%s'", name);
    return -1;
}

} // namespace pexalo::tpl
