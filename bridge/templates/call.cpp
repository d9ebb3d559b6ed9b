#include "bridge/templates/call.h"

#include "bridge/core/py_ref.h"
#include "bridge/interop/exchange_host.h"
#include "bridge/objects/clr_object.h"
#include "bridge/templates/types.h"

#include <cstdint>
#include <cstring>

namespace pexalo::tpl {

namespace {

// Does the call fit the signature, as the parser would take it: at most `count` positional arguments, every
// keyword one of the signature's and none given by position too, every parameter given? Fills `argv`
// (borrowed) in keyword order.
bool fits(const Sig& sig, PyObject* args, PyObject* kwargs, PyObject** argv) {
    Py_ssize_t nargs = PyTuple_GET_SIZE(args);
    if (nargs > sig.count)
        return false;
    for (Py_ssize_t i = 0; i < nargs; ++i)
        argv[i] = PyTuple_GET_ITEM(args, i);
    Py_ssize_t nkw = kwargs != nullptr ? PyDict_GET_SIZE(kwargs) : 0;
    if (nargs + nkw != sig.count)
        return false;
    for (int i = static_cast<int>(nargs); i < sig.count; ++i)
        argv[i] = nullptr;
    if (nkw == 0)
        return true;
    Py_ssize_t pos = 0;
    PyObject* key;
    PyObject* value;
    while (PyDict_Next(kwargs, &pos, &key, &value)) {
        if (!PyUnicode_Check(key))
            return false;
        int found = -1;
        for (int i = 0; i < sig.count; ++i) {
            if (PyUnicode_CompareWithASCIIString(key, sig.keywords[i]) == 0) {
                found = i;
                break;
            }
        }
        if (found < nargs || argv[found] != nullptr)
            return false;
        argv[found] = value;
    }
    return true;
}

// Runs the converters in keyword order; false with the first converter's error pending.
bool convert(const Sig& sig, PyObject* const* argv, void* const* records) {
    for (int i = 0; i < sig.count; ++i)
        if (!convert_value(sig.converters[i], argv[i], records[i]))
            return false;
    return true;
}

// The interpreter's own parser over the same signature: its messages for calls that do not fit.
bool parse(const Sig& sig, PyObject* args, PyObject* kwargs, void* const* records) {
    for (int i = 0; i < sig.count; ++i) {
        if (sig.converters[i] == nullptr) {
            PyErr_SetString(PyExc_TypeError, "a generic collection parameter is not available");
            return false;
        }
    }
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

// One signature, with the parser's exact errors: true with the records filled.
bool take(const Sig& sig, PyObject* args, PyObject* kwargs, void* const* records) {
    PyObject* argv[MaxParams];
    if (fits(sig, args, kwargs, argv))
        return convert(sig, argv, records);
    return parse(sig, args, kwargs, records) != 0;
}

// Errors that end an overload trial instead of counting as a refusal.
bool fatal_error() {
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
// `*quiet` naming the message's parts.
bool convert_unless_refused(const Sig& sig, PyObject* const* argv, void* const* records, int* refused,
                            QuietRefusal* quiet) {
    for (int i = 0; i < sig.count; ++i) {
        if (sig.accepts != nullptr && refuses(sig.accepts[i], argv[i])) {
            *refused = i;
            quiet->source = nullptr;
            return false;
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

// The message of an overload refused by a test: what its converter says when run now. The converter was not
// run during the trial, and the refusing branch calls nothing a caller could see, so the text is the one the
// trial would have kept. Null with the error pending when the group must end (KeyboardInterrupt,
// MemoryError).
PyRef refusal_message(const Sig& sig, PyObject* args, PyObject* kwargs, void* const* records, int param) {
    PyObject* argv[MaxParams];
    if (fits(sig, args, kwargs, argv) && !convert_value(sig.converters[param], argv[param], records[param]))
        return fatal_error() ? PyRef() : take_error_value();
    if (!PyErr_Occurred())
        PyErr_SetString(PyExc_SystemError, "an argument test refused what its converter takes");
    return PyRef();
}

// The TypeError whose single argument is the list of `str()` of each overload's message, in trial order.
void raise_no_overload(const PyRef* errors, int count) {
    PyRef list = PyRef::steal(PyList_New(count));
    if (!list)
        return;
    for (int k = 0; k < count; ++k) {
        PyObject* text = errors[k] ? PyObject_Str(errors[k].get()) : PyUnicode_FromString("");
        if (text == nullptr)
            return;
        PyList_SET_ITEM(list.get(), k, text);
    }
    PyRef error = PyRef::steal(PyObject_CallOneArg(PyExc_TypeError, list.get()));
    if (error)
        PyErr_SetObject(PyExc_TypeError, error.get());
}

// What the trial of a group learnt of the overloads that failed, kept for their messages. Sets of overloads
// are bit masks (a group has at most 64), and the arrays are written only where a mask says so, so that a
// call whose first fitting overload converts pays for nothing of it.
struct Failures {
    std::uint64_t parse_later = 0; // didn't fit: the parser's message is made only if every overload fails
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

// Every overload failed: the TypeError whose single argument is the list of their messages in trial order,
// or the parser's success on an overload that the fit test left to it.
int settle(PyObject* args, PyObject* kwargs, int count, const Sig* const* sigs, void* const* const* records,
           Failures& f) {
    for (int k = 0; k < count; ++k) {
        if (!(f.parse_later & Failures::bit(k)))
            continue;
        if (parse(*sigs[k], args, kwargs, records[k]))
            return k; // the parser took what the fit test refused: its word is final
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
            errors[k] = refusal_message(*sigs[k], args, kwargs, records[k], f.param[k]);
            if (!errors[k])
                return -1;
        }
    }
    raise_no_overload(errors, count);
    return -1;
}

// The first overload whose arguments parse, its records filled; -1 with the error pending otherwise (the
// TypeError whose single argument is the list of every overload's message, in trial order).
int choose(PyObject* args, PyObject* kwargs, int count, const Sig* const* sigs, void* const* const* records) {
    PyObject* argv[MaxParams];
    Failures f;
    for (int k = 0; k < count; ++k) {
        if (!fits(*sigs[k], args, kwargs, argv)) {
            f.parse_later |= Failures::bit(k);
            continue;
        }
        int refused = -1;
        if (convert_unless_refused(*sigs[k], argv, records[k], &refused, &f.quiets[k]))
            return k;
        if (refused >= 0) { // refused by a test: no exception now
            f.param[k] = refused;
            f.refused |= Failures::bit(k);
            if (f.quiets[k].source != nullptr)
                f.quiet |= Failures::bit(k);
            continue;
        }
        if (fatal_error())
            return -1;
        f.errors[k] = take_error_value().release();
        f.failed |= Failures::bit(k);
    }
    return settle(args, kwargs, count, sigs, records, f);
}

template <class T> int choose_of(PyObject* args, PyObject* kwargs, const T* trials, int count) {
    const Sig* sigs[MaxOverloads];
    void* const* records[MaxOverloads];
    for (int k = 0; k < count; ++k) {
        sigs[k] = trials[k].sig;
        records[k] = trials[k].records;
    }
    return choose(args, kwargs, count, sigs, records);
}

// Stores the handle a constructor returned: only on success, freeing the handle held before.
int store_handle(PyObject* self, ClrHandle handle) {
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
    if (old != nullptr)
        value ? host->free_struct(old) : host->free_instance(old);
    return 0;
}

} // namespace

PyObject* call_one(PyObject* self, PyObject* args, PyObject* kwargs, const Trial& trial) {
    if (!take(*trial.sig, args, kwargs, trial.records))
        return nullptr;
    return trial.invoke(self, trial.frame);
}

PyObject* call_group(PyObject* self, PyObject* args, PyObject* kwargs, const Trial* trials, int count) {
    if (count == 1)
        return call_one(self, args, kwargs, trials[0]);
    int k = choose_of(args, kwargs, trials, count);
    return k < 0 ? nullptr : trials[k].invoke(self, trials[k].frame);
}

int init_group(PyObject* self, PyObject* args, PyObject* kwargs, const CtorTrial* trials, int count) {
    int k = 0;
    if (count == 1) {
        if (!take(*trials[0].sig, args, kwargs, trials[0].records))
            return -1;
    } else {
        k = choose_of(args, kwargs, trials, count);
        if (k < 0)
            return -1;
    }
    return store_handle(self, trials[k].invoke(trials[k].frame));
}

ClrHandle handle_of(PyObject* self) {
    return reinterpret_cast<PyClrObject*>(self)->handle;
}

bool convert_value(Converter converter, PyObject* value, void* record) {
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
