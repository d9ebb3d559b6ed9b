// The Python type records of the generic units: the builtin record of the wrapper frame with the kind's
// slots and method table. One template per kind; units.cpp instantiates each once.
#pragma once

#include "bridge/builtins/type_record.h"
#include "generic/kinds.h"

namespace pexalo::generic {

// The smallest record: the common members, a constructor from `Unit` and iteration from
// `Enumerable`. As in the other templates here, the tables are static members, so every
// instantiation has its own set and the pointers inside the record stay valid after `make` returns
// it by value.
template <class Unit, class Enumerable> struct IterableType {
    // The empty entry ends the table. The interpreter reads method tables until it meets a null
    // name, so new methods must go before it.
    static inline PyMethodDef methods[] = {PEXALO_GENERIC_BUILTIN_MEMBERS(Unit), {}};
    static PyTypeObject make(const char* name) {
        return unit_type_record(name, methods, Unit::tp_new, Enumerable::iter);
    }
};

// The one record here whose `tp_iter` comes from `Unit` itself and not from a separate enumerable
// unit. Having both `tp_iter` and `tp_iternext` is what makes the objects iterators to Python.
template <class Unit> struct IterType {
    // The context manager methods are not members of `Unit`: all element types share the same two
    // functions. `__exit__` takes a tuple because the `with` statement passes it three arguments:
    // exception type, value and traceback.
    static inline PyMethodDef methods[] = {PEXALO_GENERIC_BUILTIN_MEMBERS(Unit),
                                           {"__enter__", wrpPye_bltp_idisposable_enter, METH_NOARGS, nullptr},
                                           {"__exit__", wrpPye_bltp_idisposable_exit, METH_VARARGS, nullptr},
                                           {}};
    static PyTypeObject make(const char* name) {
        PyTypeObject type = unit_type_record(name, methods, Unit::tp_new, Unit::iter);
        // Set afterwards because `unit_type_record` has no parameter for it.
        type.tp_iternext = Unit::iternext;
        return type;
    }
};

// A sequence whose items can be replaced and reordered, but whose method table offers nothing to
// append, insert or remove. Everything except iteration comes from `Unit`.
template <class Unit, class Enumerable> struct ArrayType {
    // `sort` takes three arguments, so it is cast to `PyCFunction` by way of `void (*)()`, which
    // keeps compilers from warning about mismatched function types. The METH_KEYWORDS flag makes
    // the interpreter call it with all three; dropping the flag would break the call.
    static inline PyMethodDef methods[] = {
        PEXALO_GENERIC_BUILTIN_MEMBERS(Unit),
        {"index", Unit::index, METH_VARARGS, nullptr},
        {"count", Unit::count, METH_O, nullptr},
        {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Unit::sort)),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"reverse", Unit::reverse, METH_NOARGS, nullptr},
        {"copy", Unit::copy, METH_NOARGS, nullptr},
        {"contains", Unit::contains, METH_O, nullptr},
        {}};
    // The in-place slots stay null. When the type is readied they are inherited from the base type
    // if it has them; otherwise `a += b` falls back to `sq_concat` and binds `a` to the result.
    static inline PySequenceMethods sequence{.sq_length = Unit::sq_length,
                                             .sq_concat = Unit::sq_concat,
                                             .sq_repeat = Unit::sq_repeat,
                                             .sq_item = Unit::sq_item,
                                             .sq_ass_item = Unit::sq_ssitem,
                                             .sq_contains = Unit::sq_contains};
    // Python's `a[k]` prefers `mp_subscript` over `sq_item`, so integers and slices both arrive
    // there, negative ones unadjusted. `PySequence_GetItem` uses `sq_item` and adds the length
    // first: for five items, -1 arrives as 4.
    static inline PyMappingMethods mapping{Unit::sq_length, Unit::mp_subscript, Unit::mp_ssubscript};
    // The null setter makes `length` read-only; assigning to it raises AttributeError.
    static inline PyGetSetDef properties[] = {{"length", Unit::length, nullptr, nullptr, nullptr}, {}};
    static PyTypeObject make(const char* name) {
        PyTypeObject type = unit_type_record(name, methods, Unit::tp_new, Enumerable::iter);
        // Python code can therefore test for any of these arrays with one isinstance check against
        // the common base. The base must be ready before this type is.
        type.tp_base = &wrpPye_tyds_ArrayWrapper;
        type.tp_as_sequence = &sequence;
        type.tp_as_mapping = &mapping;
        type.tp_getset = properties;
        return type;
    }
};

// Puts one Python type together from three units: positions, ordering and in-place operators from
// `Unit`, length, membership, append, remove and clear from `Collection`, and iteration from
// `Enumerable`. All of them receive the same Python object, so the three arguments must belong to
// the same element type.
template <class Unit, class Collection, class Enumerable> struct IListType {
    // The Python names `sort` and `reverse` bind to `sort_method` and `reverse_method` here,
    // unlike in the array record.
    static inline PyMethodDef methods[] = {
        PEXALO_GENERIC_BUILTIN_MEMBERS(Unit),
        {"extend", Unit::extend, METH_O, nullptr},
        {"insert", Unit::insert, METH_VARARGS, nullptr},
        {"pop", Unit::pop, METH_VARARGS, nullptr},
        {"index", Unit::index, METH_VARARGS, nullptr},
        {"count", Unit::count, METH_O, nullptr},
        {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Unit::sort_method)),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"reverse", Unit::reverse_method, METH_NOARGS, nullptr},
        {"copy", Unit::copy, METH_NOARGS, nullptr},
        {"append", Collection::append, METH_O, nullptr},
        {"remove", Collection::remove, METH_O, nullptr},
        {"clear", Collection::clear, METH_NOARGS, nullptr},
        {"contains", Collection::contains, METH_O, nullptr},
        {}};
    // Designated initializers must follow the field order of `PySequenceMethods`, and slots left
    // out are null. Length and membership are the two slots taken from `Collection`.
    static inline PySequenceMethods sequence{.sq_length = Collection::sq_length,
                                             .sq_concat = Unit::sq_concat,
                                             .sq_repeat = Unit::sq_repeat,
                                             .sq_item = Unit::sq_item,
                                             .sq_ass_item = Unit::sq_ssitem,
                                             .sq_contains = Collection::sq_contains,
                                             .sq_inplace_concat = Unit::sq_inplace_concat,
                                             .sq_inplace_repeat = Unit::sq_inplace_repeat};
    // Uses the same length function as the sequence table, so `len()` agrees whichever table is
    // consulted.
    static inline PyMappingMethods mapping{Collection::sq_length, Unit::mp_subscript, Unit::mp_ssubscript};
    static inline PyGetSetDef properties[] = {{"length", Collection::length, nullptr, nullptr, nullptr}, {}};
    static PyTypeObject make(const char* name) {
        PyTypeObject type = unit_type_record(name, methods, Unit::tp_new, Enumerable::iter);
        type.tp_as_sequence = &sequence;
        type.tp_as_mapping = &mapping;
        type.tp_getset = properties;
        return type;
    }
};

// A collection without positions: it can grow, shrink, be counted and searched, but this table has
// no `index`, `insert`, `pop` or `sort`.
template <class Unit, class Enumerable> struct IColType {
    static inline PyMethodDef methods[] = {PEXALO_GENERIC_BUILTIN_MEMBERS(Unit),
                                           {"append", Unit::append, METH_O, nullptr},
                                           {"remove", Unit::remove, METH_O, nullptr},
                                           {"clear", Unit::clear, METH_NOARGS, nullptr},
                                           {"extend", Unit::extend, METH_O, nullptr},
                                           {"contains", Unit::contains, METH_O, nullptr},
                                           {"count", Unit::count, METH_O, nullptr},
                                           {"copy", Unit::copy, METH_NOARGS, nullptr},
                                           {}};
    // No `sq_item` or `sq_ass_item` is given, in keeping with the missing positional methods.
    static inline PySequenceMethods sequence{.sq_length = Unit::sq_length,
                                             .sq_concat = Unit::sq_concat,
                                             .sq_repeat = Unit::sq_repeat,
                                             .sq_contains = Unit::sq_contains,
                                             .sq_inplace_concat = Unit::sq_inplace_concat,
                                             .sq_inplace_repeat = Unit::sq_inplace_repeat};
    static inline PyGetSetDef properties[] = {{"length", Unit::length, nullptr, nullptr, nullptr}, {}};
    // Leaves `tp_as_mapping` as `unit_type_record` set it, since there is no subscript function to
    // install.
    static PyTypeObject make(const char* name) {
        PyTypeObject type = unit_type_record(name, methods, Unit::tp_new, Enumerable::iter);
        type.tp_as_sequence = &sequence;
        type.tp_getset = properties;
        return type;
    }
};

// Offers the same Python methods as the list record, but takes them all from the single `Unit`;
// only iteration comes from elsewhere. A method added to one of the two records usually belongs in
// the other as well.
template <class Unit, class Enumerable> struct ColType {
    static inline PyMethodDef methods[] = {
        PEXALO_GENERIC_BUILTIN_MEMBERS(Unit),
        {"extend", Unit::extend, METH_O, nullptr},
        {"append", Unit::append, METH_O, nullptr},
        {"insert", Unit::insert, METH_VARARGS, nullptr},
        {"remove", Unit::remove, METH_O, nullptr},
        {"pop", Unit::pop, METH_VARARGS, nullptr},
        {"clear", Unit::clear, METH_NOARGS, nullptr},
        {"index", Unit::index, METH_VARARGS, nullptr},
        {"count", Unit::count, METH_O, nullptr},
        {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(Unit::sort_method)),
         METH_VARARGS | METH_KEYWORDS, nullptr},
        {"reverse", Unit::reverse_method, METH_NOARGS, nullptr},
        {"copy", Unit::copy, METH_NOARGS, nullptr},
        {"contains", Unit::contains, METH_O, nullptr},
        {}};
    // Fills the same eight slots as the list record, with length and membership also coming from
    // `Unit`.
    static inline PySequenceMethods sequence{.sq_length = Unit::sq_length,
                                             .sq_concat = Unit::sq_concat,
                                             .sq_repeat = Unit::sq_repeat,
                                             .sq_item = Unit::sq_item,
                                             .sq_ass_item = Unit::sq_ssitem,
                                             .sq_contains = Unit::sq_contains,
                                             .sq_inplace_concat = Unit::sq_inplace_concat,
                                             .sq_inplace_repeat = Unit::sq_inplace_repeat};
    static inline PyMappingMethods mapping{Unit::sq_length, Unit::mp_subscript, Unit::mp_ssubscript};
    static inline PyGetSetDef properties[] = {{"length", Unit::length, nullptr, nullptr, nullptr}, {}};
    // The sequence, mapping and property tables are attached after the common record is built, so
    // these assignments replace whatever it held in those fields.
    static PyTypeObject make(const char* name) {
        PyTypeObject type = unit_type_record(name, methods, Unit::tp_new, Enumerable::iter);
        type.tp_as_sequence = &sequence;
        type.tp_as_mapping = &mapping;
        type.tp_getset = properties;
        return type;
    }
};

} // namespace pexalo::generic
