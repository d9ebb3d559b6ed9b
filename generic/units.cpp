// The unit table: every generic unit is one kind instantiated for one element type. Which units exist, at
// which tier, and the functions that other parts of the extension call by name are generated from the
// description (build/generated/generic/unit_table.inc); what each kind is lives in generic/kinds.h.
#include "generic/units.h"
#include "generic/types.h"

namespace pexalo::generic {

ClassArgConverter no_class_arg = nullptr;
TaggedArgConverter no_tagged_arg = nullptr;
ClassResultConverter no_class_result = nullptr;

namespace {

// Ends in a dot because the stem follows directly. For a static type Python takes everything
// before the last dot of the name as `__module__`, so the stem and hash must not contain dots.
constexpr const char* kTypePrefix = "pexalo.svg._wrpgen._generic.";

// With the stem `_ArrayWrapper` and a hash `X` this gives
// `pexalo.svg._wrpgen._generic._ArrayWrapper_X`, of which Python shows `_ArrayWrapper_X` as the
// type's `__name__`.
std::string type_name(const char* stem, const char* hash) {
    return std::string(kTypePrefix) + stem + "_" + hash;
}

// Type names must outlive the records: kept here for the life of the process.
template <const char* Stem, const char* Hash> const char* stored_name() {
    // Each pair of template arguments has its own static string, built on the first call and not
    // changed afterwards. Later calls return the same pointer, which is what lets a type record
    // hold it without a copy.
    static const std::string name = type_name(Stem, Hash);
    return name.c_str();
}

// Named arrays and not plain literals, because a string literal cannot be a template argument,
// while an array with static storage can. They serve as the `Stem` of `stored_name`; the hashes
// need to be arrays of the same sort.
constexpr char kIterableWrapper[] = "_IterableWrapper", kIterWrapper[] = "_IterWrapper",
               kArrayWrapper[] = "_ArrayWrapper", kIListWrapper[] = "_IListWrapper",
               kIColWrapper[] = "_IColWrapper", kColWrapper[] = "_ColWrapper";

} // namespace
} // namespace pexalo::generic

// The list and collection protocol of the element hash h, which a type that borrows the generic list of
// its elements with their collection takes whole into its own type.
#define PEXALO_FORWARD(h, name, Unit, op, result, params, args)                                              \
    result wrpPygn_bltp_##h##_##name params {                                                                \
        return Unit::op args;                                                                                \
    }
// Each entry expands to a whole function, so no semicolons are needed. For `h` = `X` the first one
// becomes `PyObject* wrpPygn_bltp_X_ilist_sq_concat(PyObject* s, PyObject* o) { return
// IList_X::sq_concat(s, o); }`. The parameter and argument lists are passed in parentheses, which
// keeps their commas from splitting the macro arguments and also supplies the parentheses of the
// function and the call. `h` is pasted into names, so it must be a bare token, and both `IList_h`
// and `ICol_h` must be declared before use. Length, membership, append, remove and clear forward
// to `ICol_h`, the rest to `IList_h`, the same split as in `IListType`.
#define PEXALO_BORROWED_LIST_FUNCTIONS(h)                                                                    \
    PEXALO_FORWARD(h, ilist_sq_concat, IList_##h, sq_concat, PyObject*, (PyObject * s, PyObject * o),        \
                   (s, o))                                                                                   \
    PEXALO_FORWARD(h, ilist_sq_repeat, IList_##h, sq_repeat, PyObject*, (PyObject * s, Py_ssize_t n),        \
                   (s, n))                                                                                   \
    PEXALO_FORWARD(h, ilist_sq_item, IList_##h, sq_item, PyObject*, (PyObject * s, Py_ssize_t i), (s, i))    \
    PEXALO_FORWARD(h, ilist_sq_ssitem, IList_##h, sq_ssitem, int,                                            \
                   (PyObject * s, Py_ssize_t i, PyObject * v), (s, i, v))                                    \
    PEXALO_FORWARD(h, ilist_sq_inplace_concat, IList_##h, sq_inplace_concat, PyObject*,                      \
                   (PyObject * s, PyObject * o), (s, o))                                                     \
    PEXALO_FORWARD(h, ilist_sq_inplace_repeat, IList_##h, sq_inplace_repeat, PyObject*,                      \
                   (PyObject * s, Py_ssize_t n), (s, n))                                                     \
    PEXALO_FORWARD(h, ilist_mp_subscript, IList_##h, mp_subscript, PyObject*, (PyObject * s, PyObject * k),  \
                   (s, k))                                                                                   \
    PEXALO_FORWARD(h, ilist_mp_ssubscript, IList_##h, mp_ssubscript, int,                                    \
                   (PyObject * s, PyObject * k, PyObject * v), (s, k, v))                                    \
    PEXALO_FORWARD(h, ilist_extend, IList_##h, extend, PyObject*, (PyObject * s, PyObject * o), (s, o))      \
    PEXALO_FORWARD(h, ilist_insert, IList_##h, insert, PyObject*, (PyObject * s, PyObject * a), (s, a))      \
    PEXALO_FORWARD(h, ilist_pop, IList_##h, pop, PyObject*, (PyObject * s, PyObject * a), (s, a))            \
    PEXALO_FORWARD(h, ilist_index, IList_##h, index, PyObject*, (PyObject * s, PyObject * a), (s, a))        \
    PEXALO_FORWARD(h, ilist_count, IList_##h, count, PyObject*, (PyObject * s, PyObject * x), (s, x))        \
    PEXALO_FORWARD(h, ilist_sort, IList_##h, sort_method, PyObject*,                                         \
                   (PyObject * s, PyObject * a, PyObject * k), (s, a, k))                                    \
    PEXALO_FORWARD(h, ilist_reverse, IList_##h, reverse_method, PyObject*, (PyObject * s, PyObject * u),     \
                   (s, u))                                                                                   \
    PEXALO_FORWARD(h, ilist_copy, IList_##h, copy, PyObject*, (PyObject * s, PyObject * u), (s, u))          \
    PEXALO_FORWARD(h, icol_length, ICol_##h, length, PyObject*, (PyObject * s, void* c), (s, c))             \
    PEXALO_FORWARD(h, icol_sq_length, ICol_##h, sq_length, Py_ssize_t, (PyObject * s), (s))                  \
    PEXALO_FORWARD(h, icol_sq_contains, ICol_##h, sq_contains, int, (PyObject * s, PyObject * x), (s, x))    \
    PEXALO_FORWARD(h, icol_append, ICol_##h, append, PyObject*, (PyObject * s, PyObject * x), (s, x))        \
    PEXALO_FORWARD(h, icol_remove, ICol_##h, remove, PyObject*, (PyObject * s, PyObject * x), (s, x))        \
    PEXALO_FORWARD(h, icol_clear, ICol_##h, clear, PyObject*, (PyObject * s, PyObject * u), (s, u))          \
    PEXALO_FORWARD(h, icol_contains, ICol_##h, contains, PyObject*, (PyObject * s, PyObject * x), (s, x))

#include "generic/unit_table.inc"
