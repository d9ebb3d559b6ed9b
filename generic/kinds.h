// The six generic kinds, each written once as a template over an element policy (element.h). A unit is one
// kind instantiated for one element: `Iter<StringElement, H_CBE911FC, &type>` and the like (units.cpp).
// Template bodies stay thin: the host is a function-local static, and the protocol is the shared
// functions of frame.h, sequence.h and the builtin collection algorithms.
#pragma once

#include "bridge/builtins/array.h"
#include "bridge/builtins/disposable.h"
#include "generic/element.h"
#include "generic/frame.h"
#include "generic/sequence.h"

namespace pexalo::generic {

// Turns one managed generic instantiation into the static functions a Python type and its argument
// converter need. A call from Python takes the managed handle out of the wrapper, picks an entry
// point of the unit's host by position and calls it through a function type; typed thunks convert
// elements on the way in and out. Indexing, sorting, extension and repetition go through
// function-pointer tables handed to the shared algorithms. Units name each other as template
// parameters, and state() gathers the validity checks of the units they rely on for ready(). Slot
// numbers must match the order of the names given to the host.
enum class Tier { Full, Conversion, Base };

// Iterable picks its builtins this way. ICol and IList pass None for every tier but Full, and
// Array passes Class or Assignable, so a change here does not reach them.
constexpr Builtins interface_builtins(Tier tier) {
    return tier == Tier::Full         ? Builtins::Interface
           : tier == Tier::Conversion ? Builtins::Assignable
                                      : Builtins::None;
}

// The cast checks nothing: self must be an object laid out as PyClrObject, which holds when the
// method is reached through a slot or method table of such a type. The handle is only read, so
// self has to stay alive for as long as the managed call uses it.
inline void* handle_of(PyObject* self) {
    return reinterpret_cast<PyClrObject*>(self)->handle;
}

// What every unit with a type or converter has: readiness over a record and the builtin members.
template <class Unit> struct UnitMembers {
    // The unit is still incomplete while this base is instantiated, so its frame can be named only
    // in a function body, which is compiled later. Inside a unit the plain name frame means the
    // unit's own data member, which hides this function.
    static const UnitFrame& frame() { return Unit::frame; }
    // The positional and keyword arguments stop here; unit_tp_new gets only the frame and the
    // requested type, which may be a subclass of the unit's own.
    static PyObject* tp_new(PyTypeObject* type, PyObject*, PyObject*) { return unit_tp_new(frame(), type); }
    static PyObject* type_of(PyObject*, PyObject*) { return unit_type_of(frame()); }
    static PyObject* cast_to(PyObject*, PyObject* obj) { return unit_cast_to(frame(), obj); }
    static PyObject* cast_as(PyObject*, PyObject* obj) { return unit_cast_as(frame(), obj); }
    static PyObject* reinterpret_obj(PyObject*, PyObject* obj) { return unit_reinterpret_obj(frame(), obj); }
    static PyObject* is_assignable(PyObject*, PyObject* obj) { return unit_is_assignable(frame(), obj); }
};

// ---- enumerators ------------------------------------------------------------------------------------

template <class E, const char* H, PyTypeObject* Type> struct Iter : UnitMembers<Iter<E, H, Type>> {
    using Entry = form::Entry<E>;

    static const GenericHost& host() {
        // "MoveNext" is the only typed entry point and so sits at slot 0, the number iternext asks
        // for. The static is built on the first call and then shared, so nothing is set up at load
        // time.
        static const GenericHost h(form::EnumeratorStem, H, {"MoveNext"}, Builtins::Interface);
        return h;
    }
    static bool is_not_valid(std::string& message) { return host_is_not_valid(host(), message); }
    static const PyHostState& state() {
        // An enumerator is also disposable, so its record lists the disposable wrapper's check
        // beside its own host.
        static const PyHostState s = make_host_state(host(), {wrpPye_bltp_idisposable_is_not_valid});
        return s;
    }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }
    // The frame takes host and ready as functions, not as their results. Building this static
    // object therefore neither creates the host nor runs the readiness check; both wait for the
    // first use.
    static inline const UnitFrame frame{Type, false, host, ready};

    // An enumerator is its own iterator, and tp_iter must return a new reference, hence the added
    // count.
    static PyObject* iter(PyObject* self) { return Py_NewRef(self); }
    // The status decides the outcome: 0 means out holds an element, 1 means the sequence is
    // exhausted, and anything else is a failure. For a failure, an exception already pending is
    // kept because it says more; only when there is none is a RuntimeError raised with the number,
    // since a null result without an exception would look to Python like a normal end of
    // iteration.
    static PyObject* iternext(PyObject* self) {
        typename E::Out out{};
        int32_t status = host().template slot<typename Entry::MoveNext>(0)(handle_of(self), &out);
        if (status == 0)
            return E::to_python(out);
        if (status == 1)
            PyErr_SetNone(PyExc_StopIteration);
        else if (!PyErr_Occurred())
            PyErr_Format(PyExc_RuntimeError, "the managed enumerator failed with status %d", int(status));
        return nullptr;
    }
};

// ---- enumerables ------------------------------------------------------------------------------------

template <const char* H, Tier T, PyTypeObject* IterType, PyTypeObject* Type = nullptr>
struct Iterable : UnitMembers<Iterable<H, T, IterType, Type>> {
    static const GenericHost& host() {
        // The builtins follow the tier, so a conversion-only unit asks the host for less than a
        // full one, while "GetEnumerator" stays at slot 0 in every tier.
        static const GenericHost h(form::EnumerableStem, H, {"GetEnumerator"}, interface_builtins(T));
        return h;
    }
    static bool is_not_valid(std::string& message) { return host_is_not_valid(host(), message); }
    static const PyHostState& state() {
        // The empty list means that an enumerable relies on no other unit's check. Collection,
        // list and array units list the enumerable in their own records, so the dependency runs
        // one way and cannot loop.
        static const PyHostState s = make_host_state(host(), {});
        return s;
    }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }
    static inline const UnitFrame frame{Type, false, host, ready};

    // `tp_iter`: the managed enumerator, as the enumerator type (or a registered type that claims it).
    static PyObject* iter(PyObject* self) {
        PyObjectOutArg out{};
        // A negative status becomes a null result with no exception raised here, so the managed
        // call must already have set one.
        if (host().template slot<form::GetEnumeratorFn>(0)(handle_of(self), &out) < 0)
            return nullptr;
        // IterType is only the declared type for the result; the object may end up as another
        // registered type, so code after this must not assume the exact layout of the Iter unit.
        return fn_conv_clr_ifcimpl_to_py_ifcimpl(out, IterType);
    }

    // A unit below Tier::Full uses the shape with OwnType::None, because it has no Python type of
    // its own whose instances could be recognised; Type is null by default. The Python side stays
    // Iterable in both shapes.
    static int convert(PyObject* obj, VariantArg* out) {
        static constexpr ConverterShape full{OwnType::Exact, true, true, PythonSide::Iterable, "IEnumerable"};
        static constexpr ConverterShape conversion{OwnType::None, false, true, PythonSide::Iterable,
                                                   "IEnumerable"};
        return convert_unit_arg(frame, T == Tier::Full ? full : conversion, obj, out);
    }
};

// ---- reading through the shared algorithms ------------------------------------------------------------

// Thunks that turn a typed read into the Python object the shared algorithms expect.
template <class E, class Host> struct TypedReads {
    using Entry = form::Entry<E>;
    // The slot positions of "SqGetItem" and "SqGetItemNoCheck" on the host.
    template <std::size_t Get, std::size_t NoCheck> struct At {
        // Three outcomes reach the caller. A non-zero status is passed on unchanged with *out
        // unwritten, a pending error or failed conversion gives -1, and 0 means *out holds a new
        // Python object. The caller must look at the status before it reads *out.
        static int32_t get_item(void* h, int32_t index, PyObject** out) {
            typename E::Out element{};
            int32_t status = Host::host().template slot<typename Entry::GetItem>(Get)(h, index, &element);
            if (status != 0)
                return status;
            if (PyErr_Occurred()) { // an element handed back together with an error is released
                E::discard(element);
                return -1;
            }
            *out = E::to_python(element);
            return *out != nullptr ? 0 : -1;
        }
        // This entry point returns no status, so a pending Python exception is the only sign of
        // failure. It has to be tested before the conversion, and whatever element came back is
        // discarded so that it does not leak.
        static PyObject* get_item_nocheck(void* h, int32_t index) {
            typename E::Out element{};
            auto fn = Host::host().template slot<typename Entry::GetItemNoCheck>(NoCheck);
            // Elements that are records are written through a pointer, others come back as the
            // return value. The two forms have different native signatures, so out_record must
            // agree with the GetItemNoCheck type that Entry declares.
            if constexpr (E::out_record)
                fn(h, index, &element);
            else
                element = fn(h, index);
            if (PyErr_Occurred()) {
                E::discard(element);
                return nullptr;
            }
            return E::to_python(element);
        }
    };
};

// Thunks of the element-taking entry points: convert, then call with the carrier.
template <class E, class Host> struct TypedWrites {
    using Entry = form::Entry<E>;
    using In = typename E::In;
    // The carrier is declared without an initializer by the callers, so it is reset first;
    // to_managed then starts from a known state even when an earlier value was left in it. Zero
    // from to_managed means failure.
    [[nodiscard]] static bool convert(PyObject* value, In& in) {
        E::reset(in);
        return E::to_managed(value, &in) != 0;
    }
    // The result and the status answer different questions. False means the value could not be
    // converted, nothing was called and *status is unwritten; true means the call was made, and
    // only *status tells whether it succeeded. An index out of range, for instance, is reported by
    // status and not by the return value.
    template <std::size_t Slot>
    [[nodiscard]] static bool set_item(void* h, int32_t index, PyObject* value, int32_t* status) {
        In in;
        if (!convert(value, in))
            return false;
        *status = Host::host().template slot<typename Entry::SetItem>(Slot)(h, index, E::arg(in));
        return true;
    }
    // Here false covers both a failed conversion and an error raised by the call, whose own return
    // value is dropped. IndexedOps also binds this thunk to the "Insert" slot, which takes the
    // same handle, index and value, so a change to it affects insertion too.
    template <std::size_t Slot> static bool set_item_nocheck(void* h, int32_t index, PyObject* value) {
        In in;
        if (!convert(value, in))
            return false;
        Host::host().template slot<typename Entry::SetItem>(Slot)(h, index, E::arg(in));
        return !PyErr_Occurred();
    }
    // When the result is false, *answer may be unwritten (conversion failed) or hold a value that
    // came back with an error. Callers can use it only after true.
    template <std::size_t Slot> static bool value_answer(void* h, PyObject* value, int32_t* answer) {
        In in;
        if (!convert(value, in))
            return false;
        *answer = Host::host().template slot<typename Entry::Value>(Slot)(h, E::arg(in));
        return !PyErr_Occurred();
    }
    // For entry points such as "Add" whose answer has no meaning to the caller; conversion
    // failures and pending errors are still reported.
    template <std::size_t Slot> static bool value_only(void* h, PyObject* value) {
        int32_t ignored = 0;
        return value_answer<Slot>(h, value, &ignored);
    }
    // "O&" converter of the carrier, for argument parsing.
    static int parse(PyObject* value, void* in) { return convert(value, *static_cast<In*>(in)) ? 1 : 0; }
};

// ---- collections --------------------------------------------------------------------------------------

// ICollection of T. Entry points: "SqLength", "Add", "Remove", "Clear", "SqInplaceConcat",
// "SqInplaceRepeat", "SqContains", "CountOf", then the builtins of full units.
template <class E, const char* H, Tier T, class Enumerable, PyTypeObject* Type = nullptr>
struct ICol : UnitMembers<ICol<E, H, T, Enumerable, Type>> {
    using Self = ICol;
    using Entry = form::Entry<E>;
    using W = TypedWrites<E, ICol>;

    static const GenericHost& host() {
        // The positions of these names are used as bare numbers in the methods below, from 0 for
        // "SqLength" to 7 for "CountOf". Putting a name in the middle shifts all later ones, and
        // the calls would then reach another entry point through the wrong function type without a
        // compile error.
        static const GenericHost h(form::CollectionStem, H,
                                   {"SqLength", "Add", "Remove", "Clear", "SqInplaceConcat",
                                    "SqInplaceRepeat", "SqContains", "CountOf"},
                                   T == Tier::Full ? Builtins::Interface : Builtins::None);
        return h;
    }
    static bool is_not_valid(std::string& message) { return host_is_not_valid(host(), message); }
    static const PyHostState& state() {
        // The enumerable's check is listed because repeat, concat and copy read the elements by
        // iteration.
        static const PyHostState s = make_host_state(host(), {Enumerable::is_not_valid});
        return s;
    }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }
    static inline const UnitFrame frame{Type, false, host, ready};

    static int32_t inplace_concat(void* h, const VariantArg* other) {
        return host().template slot<typename Entry::InplaceConcat>(4)(h, other);
    }
    static void inplace_repeat(void* h, int32_t count) {
        host().template slot<typename Entry::Int>(5)(h, count);
    }
    // The numbers are host positions: 6 is "SqContains", 7 "CountOf", 1 "Add" and 2 "Remove". For
    // `x in c`, sq_contains passes this table on, and its contains entry converts x and then calls
    // slot 6. Designated initializers must keep the member order of ElementOps; index-based
    // entries such as set_item are left out because a plain collection has no positions.
    static inline const ElementOps ops{.contains = W::template value_answer<6>,
                                       .count_of = W::template value_answer<7>,
                                       .add = W::template value_only<1>,
                                       .remove = W::template value_answer<2>,
                                       .inplace_concat = inplace_concat,
                                       .inplace_repeat = inplace_repeat};

    static Py_ssize_t sq_length(PyObject* self) {
        // IList::sq_length calls this with its own wrapper, so it may rely on nothing in self but
        // the handle.
        return length_of(host().template slot<typename Entry::Length>(0)(handle_of(self)));
    }
    // Getter form of sq_length. A negative length is the error signal and becomes null, so the
    // exception already set goes on to Python.
    static PyObject* length(PyObject* self, void*) {
        Py_ssize_t n = sq_length(self);
        return n < 0 ? nullptr : PyLong_FromSsize_t(n);
    }
    static PyObject* append(PyObject* self, PyObject* x) { return typed_append(ops, self, x); }
    static PyObject* remove(PyObject* self, PyObject* x) { return typed_remove(ops, self, x); }
    // The managed call gives no status, so success can be judged only by whether an exception is
    // pending afterwards.
    static PyObject* clear(PyObject* self, PyObject*) {
        host().template slot<typename Entry::Action>(3)(handle_of(self));
        return none_unless_error();
    }
    static PyObject* extend(PyObject* self, PyObject* x) { return typed_extend(ops, self, x); }
    static PyObject* contains(PyObject* self, PyObject* x) { return typed_contains_method(ops, self, x); }
    static int sq_contains(PyObject* self, PyObject* x) { return typed_contains(ops, self, x); }
    static PyObject* count(PyObject* self, PyObject* x) { return typed_count(ops, self, x); }
    static PyObject* sq_inplace_concat(PyObject* self, PyObject* x) {
        return typed_inplace_concat(ops, self, x);
    }
    static PyObject* sq_inplace_repeat(PyObject* self, Py_ssize_t n) {
        return typed_inplace_repeat(ops, self, n);
    }

    // Whole-collection results read the elements through the collection's own iterator.
    static inline const builtins::ElementReader reader{sq_length, builtins::fill_by_iteration, nullptr};
    // The length comes from slot 0 and the elements from a separate iteration, since this host has
    // no entry point for reading by index.
    static PyObject* sq_repeat(PyObject* self, Py_ssize_t n) {
        return builtins::repeat_elements(reader, self, n);
    }
    static PyObject* sq_concat(PyObject* self, PyObject* other) {
        return builtins::concat_elements(reader, self, other);
    }
    // A copy is the repetition with a count of 1, so it goes through the same element reading and
    // yields the same kind of result as `c * 1`.
    static PyObject* copy(PyObject* self, PyObject*) { return sq_repeat(self, 1); }
};

// The index-based operations shared by IList and Collection units, over a host whose slots are given by
// `Slots` (positions of the entry points on that host).
template <class E, class Host, class Slots> struct IndexedOps {
    using Entry = form::Entry<E>;
    using R = typename TypedReads<E, Host>::template At<Slots::get_item, Slots::get_item_nocheck>;
    using W = TypedWrites<E, Host>;

    // The table needs a length function that takes only self. Units also have a two-argument
    // length getter, which hides this one in a derived class, but inside IndexedOps the name still
    // means this function.
    static Py_ssize_t length(PyObject* self) { return Host::sq_length(self); }
    // The slice arrives already broken down into start, count and step. For example, positions 1,
    // 3 and 5 are start 1, count 3, step 2.
    static int32_t set_items(void* h, VariantArg* src, int32_t start, int32_t count, int32_t step) {
        return Host::host().template slot<typename Entry::SetItems>(Slots::set_items)(h, src, start, count,
                                                                                      step);
    }
    // The status goes back to the caller, unlike in sort and inplace_repeat_thunk, which use the
    // same Entry::Int signature but drop the result and leave only a pending exception to tell of
    // failure.
    static int32_t remove_at(void* h, int32_t index) {
        return Host::host().template slot<typename Entry::Int>(Slots::remove_at)(h, index);
    }
    static void remove_items(void* h, int32_t start, int32_t count, int32_t step) {
        Host::host().template slot<typename Entry::RemoveItems>(Slots::remove_items)(h, start, count, step);
    }
    static void reverse(void* h) { Host::host().template slot<typename Entry::Action>(Slots::reverse)(h); }
    static void sort(void* h, int32_t descending) {
        Host::host().template slot<typename Entry::Int>(Slots::sort)(h, descending);
    }
    // The flag given travels beside index, so that a call without an index stays distinct from one
    // that asks for position 0. On a non-zero status *out is not written.
    static int32_t pop_thunk(void* h, int32_t given, int32_t index, PyObject** out) {
        typename E::Out element{};
        int32_t status =
            Host::host().template slot<typename Entry::Pop>(Slots::pop)(h, given, index, &element);
        if (status == 0)
            *out = E::to_python(element);
        return status;
    }
    static void clear_thunk(void* h) { Host::host().template slot<typename Entry::Action>(Slots::clear)(h); }
    static void inplace_repeat_thunk(void* h, int32_t count) {
        Host::host().template slot<typename Entry::Int>(Slots::inplace_repeat)(h, count);
    }
    static int32_t inplace_concat(void* h, const VariantArg* other) {
        return Host::host().template slot<typename Entry::InplaceConcat>(Slots::inplace_concat)(h, other);
    }

    // Each table entry takes its position from Slots, so the same code serves hosts with different
    // layouts: get_item is slot 0 on a list host and slot 5 on a Col host.
    static inline const builtins::SeqAccess seq{.length = length,
                                                .get_item = R::get_item,
                                                .get_item_nocheck = R::get_item_nocheck,
                                                .set_items = set_items,
                                                .remove_at = remove_at,
                                                .remove_items = remove_items,
                                                .reverse = reverse,
                                                .sort = sort};
    static inline const builtins::ListAccess list{
        .seq = seq, .pop = pop_thunk, .clear = clear_thunk, .inplace_repeat = inplace_repeat_thunk};
    // Holds the typed writes by position. There is no add, remove or contains here, because those
    // may live on another host; extend and sq_inplace_concat get their table from
    // Host::append_ops() instead.
    static inline const ElementOps ops{.set_item = W::template set_item<Slots::set_item>,
                                       .set_item_nocheck =
                                           W::template set_item_nocheck<Slots::set_item_nocheck>,
                                       .insert = W::template set_item_nocheck<Slots::insert>,
                                       .count_of = W::template value_answer<Slots::count_of>,
                                       .inplace_concat = inplace_concat,
                                       .inplace_repeat = inplace_repeat_thunk};

    static PyObject* sq_item(PyObject* self, Py_ssize_t i) { return builtins::seq_item(seq, self, i); }
    // CPython uses this slot for deletion too, with v null for `del x[i]`. Both tables are passed
    // for that reason: seq carries remove_at, ops the typed setters.
    static int sq_ssitem(PyObject* self, Py_ssize_t i, PyObject* v) {
        return typed_ass_item(seq, ops, self, i, v);
    }
    static PyObject* mp_subscript(PyObject* self, PyObject* key) {
        return builtins::seq_subscript(seq, self, key);
    }
    // The key may be an index or a slice, and a null v again means deletion, so this one call can
    // lead to set_item, set_items, remove_at or remove_items.
    static int mp_ssubscript(PyObject* self, PyObject* key, PyObject* v) {
        return typed_ass_subscript(seq, ops, self, key, v);
    }
    static PyObject* sq_repeat(PyObject* self, Py_ssize_t n) {
        // Unlike in ICol, the elements are read by index through seq and not through an iterator.
        return builtins::repeat_elements(builtins::indexed_reader(seq), self, n);
    }
    static PyObject* sq_concat(PyObject* self, PyObject* other) {
        return builtins::concat_elements(builtins::indexed_reader(seq), self, other);
    }
    static PyObject* copy(PyObject* self, PyObject*) { return sq_repeat(self, 1); }
    static PyObject* insert(PyObject* self, PyObject* args) {
        Py_ssize_t index = 0;
        PyObject* value = nullptr;
        // Both arguments are required. The value is a borrowed reference held by args, and the
        // index is still a full Py_ssize_t at this point, wider than the 32-bit index the entry
        // point takes.
        if (!PyArg_ParseTuple(args, "nO:insert", &index, &value))
            return nullptr;
        return typed_insert_result(ops, self, index, value);
    }
    static PyObject* pop(PyObject* self, PyObject* args) { return builtins::list_pop(list, self, args); }
    static PyObject* index(PyObject* self, PyObject* args) {
        // The value is converted once the bounds are: their `__index__` may re-initialise a wrapper value.
        PyObject* value = nullptr;
        Py_ssize_t start = 0, stop = 0;
        // The order of the two tests matters: start and stop mean something only after parsing
        // succeeded. The second test must come before the casts to int32_t below, which would
        // otherwise cut a large bound down to a wrong position.
        if (!PyArg_ParseTuple(args, "O|nn:index", &value, &start, &stop) || !index_bounds_fit(start, stop))
            return nullptr;
        // The carrier lives on this stack frame until the call has returned, so what E::arg draws
        // from it stays valid throughout the search.
        typename E::In in;
        E::reset(in);
        if (!W::parse(value, &in))
            return nullptr;
        // The tuple size tells which bounds were given, because start and stop are 0 when left
        // out. For `index(x, 2)` the size is 2: start goes over as given with value 2, stop as not
        // given with value 0. Without the flags, a stop left out would look like an explicit stop
        // of 0.
        Py_ssize_t given = PyTuple_GET_SIZE(args);
        int32_t position = Host::host().template slot<typename Entry::IndexBy>(Slots::index_by)(
            handle_of(self), given >= 2, int32_t(start), given >= 3, int32_t(stop), E::arg(in));
        return typed_index_result(position);
    }
    static PyObject* count(PyObject* self, PyObject* x) { return typed_count(ops, self, x); }
    static PyObject* sort_method(PyObject* self, PyObject* args, PyObject* kwds) {
        return builtins::seq_sort(seq, self, args, kwds);
    }
    static PyObject* reverse_method(PyObject* self, PyObject*) { return builtins::seq_reverse(seq, self); }
    // The table comes from the host unit, since a list adds its items through another unit while a
    // Col adds them through itself.
    static PyObject* extend(PyObject* self, PyObject* x) { return typed_extend(Host::append_ops(), self, x); }
    static PyObject* sq_inplace_concat(PyObject* self, PyObject* x) {
        return typed_inplace_concat(Host::append_ops(), self, x);
    }
    static PyObject* sq_inplace_repeat(PyObject* self, Py_ssize_t n) {
        return builtins::list_inplace_repeat(list, self, n);
    }
};

// IList of T: the index-based protocol on its own host, the single-element protocol on the ICol unit of
// the same element, which receives the same handle.
struct ListSlots {
    // These numbers repeat the order of the names in IList::host() and must change together with
    // it; for example "IndexBy" is the fourteenth name and so has position 13.
    static constexpr std::size_t get_item = 0, get_item_nocheck = 1, set_item = 2, set_item_nocheck = 3,
                                 insert = 4, remove_at = 5, pop = 6, inplace_concat = 7, inplace_repeat = 8,
                                 set_items = 9, remove_items = 10, reverse = 11, sort = 12, index_by = 13,
                                 count_of = 14;
    static constexpr std::size_t clear = 0; // unused: clearing belongs to the collection unit
};

// IList passes itself to IndexedOps as Host, so the shared operations find its host(), sq_length
// and append_ops at compile time, without virtual calls. Collection has to be a unit for the same
// element, because its entry points receive this wrapper's handle and take carriers of its own
// element policy.
template <class E, const char* H, Tier T, class Collection, class Enumerable, PyTypeObject* Type = nullptr>
struct IList : UnitMembers<IList<E, H, T, Collection, Enumerable, Type>>,
               IndexedOps<E, IList<E, H, T, Collection, Enumerable, Type>, ListSlots> {
    static const GenericHost& host() {
        static const GenericHost h(form::ListStem, H,
                                   {"SqGetItem", "SqGetItemNoCheck", "SqSetItem", "SqSetItemNoChek", "Insert",
                                    "RemoveAt", "Pop", "SqInplaceConcat", "SqInplaceRepeat", "MpSetItems",
                                    "MpRemoveItems", "Reverse", "Sort", "IndexBy", "CountOf"},
                                   T == Tier::Full ? Builtins::Interface : Builtins::None);
        return h;
    }
    static bool is_not_valid(std::string& message) { return host_is_not_valid(host(), message); }
    static const PyHostState& state() {
        static const PyHostState s =
            make_host_state(host(), {Collection::is_not_valid, Enumerable::is_not_valid});
        return s;
    }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }
    static inline const UnitFrame frame{Type, false, host, ready};

    // This list host has no length entry point; its own slot 0 is "SqGetItem", so the length must
    // be asked of the collection's host.
    static Py_ssize_t sq_length(PyObject* self) { return Collection::sq_length(self); }
    // Extension offers the source whole to this list's "SqInplaceConcat", then adds item by item through
    // the collection unit's "Add".
    static inline const ElementOps extend_ops{.add = Collection::W::template value_only<1>,
                                              .inplace_concat = IList::IndexedOps::inplace_concat,
                                              .inplace_repeat = IList::IndexedOps::inplace_repeat_thunk};
    // This table spans two hosts: add runs on the collection's slot 1, while the two in-place
    // entries run on this list's slots 7 and 8.
    static const ElementOps& append_ops() { return extend_ops; }
    // Exact matching against the unit's own type is used for every tier, with no separate
    // conversion shape as in Iterable.
    static int convert(PyObject* obj, VariantArg* out) {
        static constexpr ConverterShape shape{OwnType::Exact, true, true, PythonSide::Collection, "IList"};
        return convert_unit_arg(frame, shape, obj, out);
    }
};

// Collection of T, a class that is both list and collection: one host with every entry point.
struct ColSlots {
    // Same rule as for ListSlots, but with other numbers, because the single-element entry points
    // come first: "Clear" is 3 here and "SqGetItem" moves to 5. A position taken from the wrong
    // struct compiles and calls a different function.
    static constexpr std::size_t length = 0, add = 1, remove = 2, clear = 3, contains = 4, get_item = 5,
                                 get_item_nocheck = 6, set_item = 7, set_item_nocheck = 8, insert = 9,
                                 remove_at = 10, pop = 11, inplace_concat = 12, inplace_repeat = 13,
                                 set_items = 14, remove_items = 15, reverse = 16, sort = 17, index_by = 18,
                                 count_of = 19;
};

// Index-based methods come from IndexedOps with this unit as Host, and the single-element methods
// are defined here on the same host, so no second collection unit is needed.
template <class E, const char* H, class Enumerable, PyTypeObject* Type>
struct Col : UnitMembers<Col<E, H, Enumerable, Type>>, IndexedOps<E, Col<E, H, Enumerable, Type>, ColSlots> {
    using Entry = form::Entry<E>;
    using W = TypedWrites<E, Col>;

    static const GenericHost& host() {
        static const GenericHost h(form::ClassCollectionStem, H, {"SqLength",         "Add",
                                                                  "Remove",           "Clear",
                                                                  "SqContains",       "SqGetItem",
                                                                  "SqGetItemNoCheck", "SqSetItem",
                                                                  "SqSetItemNoChek",  "Insert",
                                                                  "RemoveAt",         "Pop",
                                                                  "SqInplaceConcat",  "SqInplaceRepeat",
                                                                  "MpSetItems",       "MpRemoveItems",
                                                                  "Reverse",          "Sort",
                                                                  "IndexBy",          "CountOf"},
                                   Builtins::Class);
        return h;
    }
    // Queries the whole record, with the enumerable's check in it, where the interface units ask
    // only about their host.
    static bool is_not_valid(std::string& message) { return tpl::query_state(state(), message); }
    static const PyHostState& state() {
        static const PyHostState s = make_host_state(host(), {Enumerable::is_not_valid});
        return s;
    }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }
    // The second field is true for Col and Array, the units whose full form asks for the class
    // builtins, and false for the interface units.
    static inline const UnitFrame frame{Type, true, host, ready};

    static Py_ssize_t sq_length(PyObject* self) {
        return length_of(host().template slot<typename Entry::Length>(ColSlots::length)(handle_of(self)));
    }
    static PyObject* length(PyObject* self, void*) {
        Py_ssize_t n = sq_length(self);
        return n < 0 ? nullptr : PyLong_FromSsize_t(n);
    }
    // Every entry points at this unit's own host, including the in-place pair inherited from
    // IndexedOps. The same table therefore serves append, remove and contains as well as extend
    // and `+=`.
    static inline const ElementOps single{.contains = W::template value_answer<ColSlots::contains>,
                                          .count_of = W::template value_answer<ColSlots::count_of>,
                                          .add = W::template value_only<ColSlots::add>,
                                          .remove = W::template value_answer<ColSlots::remove>,
                                          .inplace_concat = Col::IndexedOps::inplace_concat,
                                          .inplace_repeat = Col::IndexedOps::inplace_repeat_thunk};
    static const ElementOps& append_ops() { return single; }
    static PyObject* append(PyObject* self, PyObject* x) { return typed_append(single, self, x); }
    static PyObject* remove(PyObject* self, PyObject* x) { return typed_remove(single, self, x); }
    static PyObject* clear(PyObject* self, PyObject*) {
        host().template slot<typename Entry::Action>(ColSlots::clear)(handle_of(self));
        return none_unless_error();
    }
    static PyObject* contains(PyObject* self, PyObject* x) { return typed_contains_method(single, self, x); }
    static int sq_contains(PyObject* self, PyObject* x) { return typed_contains(single, self, x); }
};

// Array of T. Entry points: "SqLength", "SqContains", "SqGetItem", "SqGetItemNoCheck", "SqSetItem",
// "SqSetItemNoChek", "MpSetItems", "Reverse", "Sort", "IndexBy", "CountOf", then the class builtins.
struct ArraySlots {
    // The order of the names in the full Array::host(). Reading `a[4]` goes from sq_item through
    // seq.get_item to slot 2, "SqGetItem", with 4 as the index.
    static constexpr std::size_t length = 0, contains = 1, get_item = 2, get_item_nocheck = 3, set_item = 4,
                                 set_item_nocheck = 5, set_items = 6, reverse = 7, sort = 8, index_by = 9,
                                 count_of = 10;
    // Arrays have none of these; the shared tables leave them null.
    static constexpr std::size_t remove_at = 0, remove_items = 0, pop = 0, clear = 0, insert = 0,
                                 inplace_concat = 0, inplace_repeat = 0;
};

// IndexedOps is used here as an alias and not as a base, so pop, insert, extend and the like do
// not become members of an array unit. As member functions of a template are compiled only when
// used, Array does not have to provide append_ops.
template <class E, const char* H, Tier T, class Enumerable, PyTypeObject* Type = nullptr>
struct Array : UnitMembers<Array<E, H, T, Enumerable, Type>> {
    using Entry = form::Entry<E>;
    using Ops = IndexedOps<E, Array, ArraySlots>;
    using W = TypedWrites<E, Array>;

    static const GenericHost& host() {
        // Only the branch for the tier is instantiated, so a unit has one host. Below Tier::Full
        // the name list is empty, and none of the ArraySlots positions may be used on it; such a
        // unit serves through convert alone.
        if constexpr (T == Tier::Full) {
            static const GenericHost h(form::ArrayStem, H,
                                       {"SqLength", "SqContains", "SqGetItem", "SqGetItemNoCheck",
                                        "SqSetItem", "SqSetItemNoChek", "MpSetItems", "Reverse", "Sort",
                                        "IndexBy", "CountOf"},
                                       Builtins::Class);
            return h;
        } else {
            static const GenericHost h(form::ArrayStem, H, {}, Builtins::Assignable);
            return h;
        }
    }
    static const PyHostState& state() {
        if constexpr (T == Tier::Full) {
            // A full array also relies on the builtin array wrapper and on the enumerable unit;
            // the conversion form below uses neither and lists nothing.
            static const PyHostState s =
                make_host_state(host(), {wrpPye_bltp_array_is_not_valid, Enumerable::is_not_valid});
            return s;
        } else {
            static const PyHostState s = make_host_state(host(), {});
            return s;
        }
    }
    static bool is_not_valid(std::string& message) { return tpl::query_state(state(), message); }
    [[nodiscard]] static bool ready() { return tpl::check_ready(state()); }
    static inline const UnitFrame frame{Type, true, host, ready};

    static Py_ssize_t sq_length(PyObject* self) {
        return length_of(host().template slot<typename Entry::Length>(ArraySlots::length)(handle_of(self)));
    }
    // The getter form takes a second argument, which is why seq below takes its length from
    // Ops::length instead.
    static PyObject* length(PyObject* self, void*) {
        Py_ssize_t n = sq_length(self);
        return n < 0 ? nullptr : PyLong_FromSsize_t(n);
    }
    // Fixed length: no removal, so the shared tables carry no removal entry points.
    static inline const builtins::SeqAccess seq{.length = Ops::length,
                                                .get_item = Ops::R::get_item,
                                                .get_item_nocheck = Ops::R::get_item_nocheck,
                                                .set_items = Ops::set_items,
                                                .reverse = Ops::reverse,
                                                .sort = Ops::sort};
    // There is no insert, add or remove entry, since the length of an array cannot change. Only
    // overwriting, searching and counting are bound.
    static inline const ElementOps ops{.set_item = W::template set_item<ArraySlots::set_item>,
                                       .set_item_nocheck =
                                           W::template set_item_nocheck<ArraySlots::set_item_nocheck>,
                                       .contains = W::template value_answer<ArraySlots::contains>,
                                       .count_of = W::template value_answer<ArraySlots::count_of>};

    static PyObject* sq_item(PyObject* self, Py_ssize_t i) { return builtins::seq_item(seq, self, i); }
    // `del a[i]` also arrives here, with v null, and is passed on with a seq table whose remove_at
    // is null.
    static int sq_ssitem(PyObject* self, Py_ssize_t i, PyObject* v) {
        return typed_ass_item(seq, ops, self, i, v);
    }
    static PyObject* mp_subscript(PyObject* self, PyObject* key) {
        return builtins::seq_subscript(seq, self, key);
    }
    static int mp_ssubscript(PyObject* self, PyObject* key, PyObject* v) {
        return typed_ass_subscript(seq, ops, self, key, v);
    }
    static int sq_contains(PyObject* self, PyObject* x) { return typed_contains(ops, self, x); }
    static PyObject* contains(PyObject* self, PyObject* x) { return typed_contains_method(ops, self, x); }
    static PyObject* count(PyObject* self, PyObject* x) { return typed_count(ops, self, x); }
    // Reuses the shared search with Array as Host, so the argument checks are the same and the
    // call goes to slot 9, "IndexBy". Named explicitly because Ops is not a base.
    static PyObject* index(PyObject* self, PyObject* args) { return Ops::index(self, args); }
    static PyObject* sq_repeat(PyObject* self, Py_ssize_t n) {
        return builtins::repeat_elements(builtins::indexed_reader(seq), self, n);
    }
    static PyObject* sq_concat(PyObject* self, PyObject* other) {
        return builtins::concat_elements(builtins::indexed_reader(seq), self, other);
    }
    // As in the other units, a copy is one repetition, here read by index through this unit's seq.
    static PyObject* copy(PyObject* self, PyObject*) { return sq_repeat(self, 1); }
    static PyObject* sort(PyObject* self, PyObject* args, PyObject* kwds) {
        return builtins::seq_sort(seq, self, args, kwds);
    }
    static PyObject* reverse(PyObject* self, PyObject*) { return builtins::seq_reverse(seq, self); }

    // A full array asks for OwnType::Subtype where Iterable and IList ask for Exact, so instances
    // of derived Python types count as its own. Lower tiers have no own type to compare with and
    // use None.
    static int convert(PyObject* obj, VariantArg* out) {
        static constexpr ConverterShape full{OwnType::Subtype, false, false, PythonSide::Collection, "Array"};
        static constexpr ConverterShape conversion{OwnType::None, false, false, PythonSide::Collection,
                                                   "Array"};
        return convert_unit_arg(frame, T == Tier::Full ? full : conversion, obj, out);
    }
};

} // namespace pexalo::generic
