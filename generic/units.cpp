// The unit table: every generic unit is one kind instantiated for one element type. What a unit is (its
// tier, its element, the units of the same element it relies on) is said here once; the functions that
// other parts of the extension call by name forward to the instantiation.
#include "generic/units.h"

#include "generic/types.h"

namespace pexalo::generic {

// Converter slots: the generated converter where it is linked in, null otherwise.
ClassArgConverter arg_SVGDocument = wrpPy_conv_py_to_clr_01F2D329_SVGDocument;
ClassArgConverter arg_SVGTransform = wrpPy_conv_py_to_clr_FFB97941_SVGTransform;
ClassArgConverter arg_SVGPathSeg = wrpPy_conv_py_to_clr_F2A84858_SVGPathSeg;
ClassArgConverter arg_CSSValue = wrpPy_conv_py_to_clr_D9876730_CSSValue;
ClassArgConverter arg_MutationRecord = wrpPy_conv_py_to_clr_34B7C6B4_MutationRecord;
ClassArgConverter arg_MessageHandler = wrpPy_conv_py_to_clr_F634D9DD_MessageHandler;
ClassArgConverter arg_NameValueHeaderValue = wrpPy_conv_py_to_clr_8762EEF5_NameValueHeaderValue;
ClassArgConverter arg_MessageFilter = wrpPy_conv_py_to_clr_36E0211E_MessageFilter;
ClassArgConverter no_class_arg = nullptr;
TaggedArgConverter arg_IInterpolationColor = wrpPy_conv_py_to_clr_1CC5A55F_IInterpolationColor;
TaggedArgConverter arg_GlyphInfo = wrpPy_conv_py_to_clr_14272CE0_GlyphInfo;
TaggedArgConverter no_tagged_arg = nullptr;
ClassResultConverter res_Node = wrpPy_conv_clr_to_py_F49E9026_Node;
ClassResultConverter res_Element = wrpPy_conv_clr_to_py_22F85ADC_Element;
ClassResultConverter res_SVGTransform = wrpPy_conv_clr_to_py_FFB97941_SVGTransform;
ClassResultConverter res_SVGPathSeg = wrpPy_conv_clr_to_py_F2A84858_SVGPathSeg;
ClassResultConverter res_SVGLength = wrpPy_conv_clr_to_py_470DD0A0_SVGLength;
ClassResultConverter res_SVGPoint = wrpPy_conv_clr_to_py_97319A40_SVGPoint;
ClassResultConverter res_SVGNumber = wrpPy_conv_clr_to_py_F0F31142_SVGNumber;
ClassResultConverter res_CSSValue = wrpPy_conv_clr_to_py_D9876730_CSSValue;
ClassResultConverter res_MutationRecord = wrpPy_conv_clr_to_py_34B7C6B4_MutationRecord;
ClassResultConverter res_GlyphInfo = wrpPy_conv_clr_to_py_14272CE0_GlyphInfo;
ClassResultConverter res_Content = wrpPy_conv_clr_to_py_CC0CA43A_Content;
ClassResultConverter res_MessageHandler = wrpPy_conv_clr_to_py_F634D9DD_MessageHandler;
ClassResultConverter res_NameValueHeaderValue = wrpPy_conv_clr_to_py_8762EEF5_NameValueHeaderValue;
ClassResultConverter res_MessageFilter = wrpPy_conv_clr_to_py_36E0211E_MessageFilter;
ClassResultConverter no_class_result = nullptr;
InterfaceResultConverter res_ICSSRule = wrpPy_conv_clr_to_py_C5365398_ICSSRule;
InterfaceResultConverter res_ICSSStyleSheet = wrpPy_conv_clr_to_py_33C81F3E_ICSSStyleSheet;
InterfaceResultConverter res_IFile = wrpPy_conv_clr_to_py_A321940C_IFile;
InterfaceResultConverter res_IInterpolationColor = wrpPy_conv_clr_to_py_1CC5A55F_IInterpolationColor;

namespace {

#define PEXALO_HASH(h) constexpr char H_##h[] = #h;
PEXALO_ITER_HASHES(PEXALO_HASH)
PEXALO_HASH(1BA766B5)
PEXALO_HASH(015C461F)
#undef PEXALO_HASH

constexpr const char* kTypePrefix = "pexalo.svg._wrpgen._generic.";

// ---- enumerators: every element hash but double and SVGDocument -------------------------------------
#define PEXALO_ITER_UNIT(h, element) using Iter_##h = Iter<element, H_##h, &wrpPygn_tyds_##h##_IterWrapper>;
PEXALO_ITER_UNIT(CBE911FC, StringElement)
PEXALO_ITER_UNIT(FCB07591, FloatElement)
PEXALO_ITER_UNIT(F372CE9B, ObjectElement)
PEXALO_ITER_UNIT(951D0259, StringArrayElement)
PEXALO_ITER_UNIT(ADFCB9C9, ColorElement)
PEXALO_ITER_UNIT(2A1D6ECF, PointFElement)
PEXALO_ITER_UNIT(82851B48, ElementElement)
PEXALO_ITER_UNIT(9435ED09, NodeElement)
PEXALO_ITER_UNIT(0756D689, SVGLengthElement)
PEXALO_ITER_UNIT(B029803F, SVGNumberElement)
PEXALO_ITER_UNIT(D700C56F, SVGPointElement)
PEXALO_ITER_UNIT(3F5AD091, SVGTransformElement)
PEXALO_ITER_UNIT(92872728, SVGPathSegElement)
PEXALO_ITER_UNIT(59B69C43, CSSValueElement)
PEXALO_ITER_UNIT(456588AB, ICSSRuleElement)
PEXALO_ITER_UNIT(B3AEA51D, ICSSStyleSheetElement)
PEXALO_ITER_UNIT(A3E0FC97, IFileElement)
PEXALO_ITER_UNIT(568CC616, MessageHandlerElement)
PEXALO_ITER_UNIT(AC2AC90B, ContentElement)
PEXALO_ITER_UNIT(872CD734, NameValueHeaderValueElement)
PEXALO_ITER_UNIT(D625BA66, MessageFilterElement)
PEXALO_ITER_UNIT(7C29B40F, IInterpolationColorElement)
PEXALO_ITER_UNIT(B4D929B1, GlyphInfoElement)
PEXALO_ITER_UNIT(B4D53FA0, MutationRecordElement)
#undef PEXALO_ITER_UNIT

// ---- enumerables -------------------------------------------------------------------------------------
#define PEXALO_ITERABLE_UNIT(h, tier)                                                                        \
    using Iterable_##h = Iterable<H_##h, Tier::tier, &wrpPygn_tyds_##h##_IterWrapper>;
using Iterable_CBE911FC = Iterable<H_CBE911FC, Tier::Full, &wrpPygn_tyds_CBE911FC_IterWrapper,
                                   &wrpPygn_tyds_CBE911FC_IterableWrapper>;
using Iterable_2A1D6ECF = Iterable<H_2A1D6ECF, Tier::Full, &wrpPygn_tyds_2A1D6ECF_IterWrapper,
                                   &wrpPygn_tyds_2A1D6ECF_IterableWrapper>;
PEXALO_ITERABLE_UNIT(3F5AD091, Conversion)
PEXALO_ITERABLE_UNIT(59B69C43, Conversion)
PEXALO_ITERABLE_UNIT(92872728, Conversion)
PEXALO_ITERABLE_UNIT(FCB07591, Base)
PEXALO_ITERABLE_UNIT(F372CE9B, Base)
PEXALO_ITERABLE_UNIT(951D0259, Base)
PEXALO_ITERABLE_UNIT(ADFCB9C9, Base)
PEXALO_ITERABLE_UNIT(82851B48, Base)
PEXALO_ITERABLE_UNIT(9435ED09, Base)
PEXALO_ITERABLE_UNIT(0756D689, Base)
PEXALO_ITERABLE_UNIT(B029803F, Base)
PEXALO_ITERABLE_UNIT(D700C56F, Base)
PEXALO_ITERABLE_UNIT(456588AB, Base)
PEXALO_ITERABLE_UNIT(B3AEA51D, Base)
PEXALO_ITERABLE_UNIT(A3E0FC97, Base)
PEXALO_ITERABLE_UNIT(568CC616, Base)
PEXALO_ITERABLE_UNIT(AC2AC90B, Base)
PEXALO_ITERABLE_UNIT(872CD734, Base)
PEXALO_ITERABLE_UNIT(D625BA66, Base)
PEXALO_ITERABLE_UNIT(7C29B40F, Base)
PEXALO_ITERABLE_UNIT(B4D929B1, Base)
PEXALO_ITERABLE_UNIT(B4D53FA0, Base)
#undef PEXALO_ITERABLE_UNIT

// ---- arrays ------------------------------------------------------------------------------------------
#define PEXALO_FULL_ARRAY(h, element)                                                                        \
    using Array_##h = Array<element, H_##h, Tier::Full, Iterable_##h, &wrpPygn_tyds_##h##_ArrayWrapper>;
#define PEXALO_CONVERSION_ARRAY(h, element) using Array_##h = Array<element, H_##h, Tier::Conversion, void>;
PEXALO_FULL_ARRAY(CBE911FC, StringElement)
PEXALO_FULL_ARRAY(FCB07591, FloatElement)
PEXALO_FULL_ARRAY(7C29B40F, IInterpolationColorElement)
PEXALO_FULL_ARRAY(ADFCB9C9, ColorElement)
PEXALO_CONVERSION_ARRAY(2A1D6ECF, PointFElement)
PEXALO_CONVERSION_ARRAY(F372CE9B, ObjectElement)
PEXALO_CONVERSION_ARRAY(1BA766B5, DoubleElement)
PEXALO_CONVERSION_ARRAY(015C461F, SVGDocumentElement)
PEXALO_CONVERSION_ARRAY(59B69C43, CSSValueElement)
#undef PEXALO_FULL_ARRAY
#undef PEXALO_CONVERSION_ARRAY

// ---- collections and lists ---------------------------------------------------------------------------
using ICol_CBE911FC =
    ICol<StringElement, H_CBE911FC, Tier::Full, Iterable_CBE911FC, &wrpPygn_tyds_CBE911FC_IColWrapper>;
using ICol_F372CE9B =
    ICol<ObjectElement, H_F372CE9B, Tier::Full, Iterable_F372CE9B, &wrpPygn_tyds_F372CE9B_IColWrapper>;
using ICol_872CD734 = ICol<NameValueHeaderValueElement, H_872CD734, Tier::Full, Iterable_872CD734,
                           &wrpPygn_tyds_872CD734_IColWrapper>;
using ICol_568CC616 = ICol<MessageHandlerElement, H_568CC616, Tier::Base, Iterable_568CC616>;
using ICol_B4D929B1 = ICol<GlyphInfoElement, H_B4D929B1, Tier::Base, Iterable_B4D929B1>;
using ICol_B4D53FA0 = ICol<MutationRecordElement, H_B4D53FA0, Tier::Base, Iterable_B4D53FA0>;

using IList_CBE911FC = IList<StringElement, H_CBE911FC, Tier::Full, ICol_CBE911FC, Iterable_CBE911FC,
                             &wrpPygn_tyds_CBE911FC_IListWrapper>;
using IList_B4D929B1 = IList<GlyphInfoElement, H_B4D929B1, Tier::Full, ICol_B4D929B1, Iterable_B4D929B1,
                             &wrpPygn_tyds_B4D929B1_IListWrapper>;
using IList_B4D53FA0 = IList<MutationRecordElement, H_B4D53FA0, Tier::Full, ICol_B4D53FA0, Iterable_B4D53FA0,
                             &wrpPygn_tyds_B4D53FA0_IListWrapper>;
using IList_568CC616 = IList<MessageHandlerElement, H_568CC616, Tier::Base, ICol_568CC616, Iterable_568CC616>;

using Col_D625BA66 =
    Col<MessageFilterElement, H_D625BA66, Iterable_D625BA66, &wrpPygn_tyds_D625BA66_ColWrapper>;

std::string type_name(const char* stem, const char* hash) {
    return std::string(kTypePrefix) + stem + "_" + hash;
}

} // namespace

// ---- type records ------------------------------------------------------------------------------------
namespace {
// Type names must outlive the records: kept here for the life of the process.
template <const char* Stem, const char* Hash> const char* stored_name() {
    static const std::string name = type_name(Stem, Hash);
    return name.c_str();
}
constexpr char kIterable[] = "_IterableWrapper", kIter[] = "_IterWrapper", kArray[] = "_ArrayWrapper",
               kIList[] = "_IListWrapper", kICol[] = "_IColWrapper", kCol[] = "_ColWrapper";
} // namespace

} // namespace pexalo::generic

using namespace pexalo::generic;

PyTypeObject wrpPygn_tyds_CBE911FC_IterableWrapper =
    IterableType<Iterable_CBE911FC, Iterable_CBE911FC>::make(stored_name<kIterable, H_CBE911FC>());
PyTypeObject wrpPygn_tyds_2A1D6ECF_IterableWrapper =
    IterableType<Iterable_2A1D6ECF, Iterable_2A1D6ECF>::make(stored_name<kIterable, H_2A1D6ECF>());
PyTypeObject wrpPygn_tyds_CBE911FC_ArrayWrapper =
    ArrayType<Array_CBE911FC, Iterable_CBE911FC>::make(stored_name<kArray, H_CBE911FC>());
PyTypeObject wrpPygn_tyds_FCB07591_ArrayWrapper =
    ArrayType<Array_FCB07591, Iterable_FCB07591>::make(stored_name<kArray, H_FCB07591>());
PyTypeObject wrpPygn_tyds_7C29B40F_ArrayWrapper =
    ArrayType<Array_7C29B40F, Iterable_7C29B40F>::make(stored_name<kArray, H_7C29B40F>());
PyTypeObject wrpPygn_tyds_ADFCB9C9_ArrayWrapper =
    ArrayType<Array_ADFCB9C9, Iterable_ADFCB9C9>::make(stored_name<kArray, H_ADFCB9C9>());
PyTypeObject wrpPygn_tyds_CBE911FC_IListWrapper =
    IListType<IList_CBE911FC, ICol_CBE911FC, Iterable_CBE911FC>::make(stored_name<kIList, H_CBE911FC>());
PyTypeObject wrpPygn_tyds_B4D929B1_IListWrapper =
    IListType<IList_B4D929B1, ICol_B4D929B1, Iterable_B4D929B1>::make(stored_name<kIList, H_B4D929B1>());
PyTypeObject wrpPygn_tyds_B4D53FA0_IListWrapper =
    IListType<IList_B4D53FA0, ICol_B4D53FA0, Iterable_B4D53FA0>::make(stored_name<kIList, H_B4D53FA0>());
PyTypeObject wrpPygn_tyds_CBE911FC_IColWrapper =
    IColType<ICol_CBE911FC, Iterable_CBE911FC>::make(stored_name<kICol, H_CBE911FC>());
PyTypeObject wrpPygn_tyds_F372CE9B_IColWrapper =
    IColType<ICol_F372CE9B, Iterable_F372CE9B>::make(stored_name<kICol, H_F372CE9B>());
PyTypeObject wrpPygn_tyds_872CD734_IColWrapper =
    IColType<ICol_872CD734, Iterable_872CD734>::make(stored_name<kICol, H_872CD734>());
PyTypeObject wrpPygn_tyds_D625BA66_ColWrapper =
    ColType<Col_D625BA66, Iterable_D625BA66>::make(stored_name<kCol, H_D625BA66>());
#define PEXALO_ITER_TYPE(h)                                                                                  \
    PyTypeObject wrpPygn_tyds_##h##_IterWrapper = IterType<Iter_##h>::make(stored_name<kIter, H_##h>());
PEXALO_ITER_HASHES(PEXALO_ITER_TYPE)
#undef PEXALO_ITER_TYPE

// ---- functions used by name --------------------------------------------------------------------------
#define PEXALO_ITERABLE_FUNCTIONS(h)                                                                         \
    bool wrpPygn_bltp_##h##_iterable_is_not_valid(std::string& m) {                                          \
        return Iterable_##h::is_not_valid(m);                                                                \
    }                                                                                                        \
    PyObject* wrpPygn_bltp_##h##_iterable_iter(PyObject* self) {                                             \
        return Iterable_##h::iter(self);                                                                     \
    }                                                                                                        \
    bool wrpPygn_bltp_##h##_iter_is_not_valid(std::string& m) {                                              \
        return Iter_##h::is_not_valid(m);                                                                    \
    }
PEXALO_ITER_HASHES(PEXALO_ITERABLE_FUNCTIONS)
#undef PEXALO_ITERABLE_FUNCTIONS

#define PEXALO_QUERY(h, kind, Unit)                                                                          \
    bool wrpPygn_bltp_##h##_##kind##_is_not_valid(std::string& m) {                                          \
        return Unit::is_not_valid(m);                                                                        \
    }
PEXALO_QUERY(CBE911FC, array, Array_CBE911FC)
PEXALO_QUERY(FCB07591, array, Array_FCB07591)
PEXALO_QUERY(7C29B40F, array, Array_7C29B40F)
PEXALO_QUERY(ADFCB9C9, array, Array_ADFCB9C9)
PEXALO_QUERY(CBE911FC, ilist, IList_CBE911FC)
PEXALO_QUERY(B4D929B1, ilist, IList_B4D929B1)
PEXALO_QUERY(B4D53FA0, ilist, IList_B4D53FA0)
PEXALO_QUERY(568CC616, ilist, IList_568CC616)
PEXALO_QUERY(CBE911FC, icol, ICol_CBE911FC)
PEXALO_QUERY(F372CE9B, icol, ICol_F372CE9B)
PEXALO_QUERY(872CD734, icol, ICol_872CD734)
PEXALO_QUERY(568CC616, icol, ICol_568CC616)
PEXALO_QUERY(B4D929B1, icol, ICol_B4D929B1)
PEXALO_QUERY(B4D53FA0, icol, ICol_B4D53FA0)
PEXALO_QUERY(D625BA66, col, Col_D625BA66)
#undef PEXALO_QUERY

#define PEXALO_CONVERTER(kind, h, Unit)                                                                      \
    int wrpPygn_conv_py_to_clr_##kind##_##h(PyObject* obj, VariantArg* out) {                                \
        return Unit::convert(obj, out);                                                                      \
    }
PEXALO_CONVERTER(iterable, CBE911FC, Iterable_CBE911FC)
PEXALO_CONVERTER(iterable, 2A1D6ECF, Iterable_2A1D6ECF)
PEXALO_CONVERTER(iterable, 3F5AD091, Iterable_3F5AD091)
PEXALO_CONVERTER(iterable, 59B69C43, Iterable_59B69C43)
PEXALO_CONVERTER(iterable, 92872728, Iterable_92872728)
PEXALO_CONVERTER(array, CBE911FC, Array_CBE911FC)
PEXALO_CONVERTER(array, FCB07591, Array_FCB07591)
PEXALO_CONVERTER(array, 7C29B40F, Array_7C29B40F)
PEXALO_CONVERTER(array, 2A1D6ECF, Array_2A1D6ECF)
PEXALO_CONVERTER(array, F372CE9B, Array_F372CE9B)
PEXALO_CONVERTER(array, 1BA766B5, Array_1BA766B5)
PEXALO_CONVERTER(array, 015C461F, Array_015C461F)
PEXALO_CONVERTER(array, 59B69C43, Array_59B69C43)
PEXALO_CONVERTER(ilist, CBE911FC, IList_CBE911FC)
#undef PEXALO_CONVERTER

// The list and collection protocol of MessageHandler elements, which the network module's handler
// collection takes whole into its own type.
#define PEXALO_FORWARD(name, Unit, op, result, params, args)                                                 \
    result wrpPygn_bltp_568CC616_##name params {                                                             \
        return Unit::op args;                                                                                \
    }
PEXALO_FORWARD(ilist_sq_concat, IList_568CC616, sq_concat, PyObject*, (PyObject * s, PyObject* o), (s, o))
PEXALO_FORWARD(ilist_sq_repeat, IList_568CC616, sq_repeat, PyObject*, (PyObject * s, Py_ssize_t n), (s, n))
PEXALO_FORWARD(ilist_sq_item, IList_568CC616, sq_item, PyObject*, (PyObject * s, Py_ssize_t i), (s, i))
PEXALO_FORWARD(ilist_sq_ssitem, IList_568CC616, sq_ssitem, int, (PyObject * s, Py_ssize_t i, PyObject* v),
               (s, i, v))
PEXALO_FORWARD(ilist_sq_inplace_concat, IList_568CC616, sq_inplace_concat, PyObject*,
               (PyObject * s, PyObject* o), (s, o))
PEXALO_FORWARD(ilist_sq_inplace_repeat, IList_568CC616, sq_inplace_repeat, PyObject*,
               (PyObject * s, Py_ssize_t n), (s, n))
PEXALO_FORWARD(ilist_mp_subscript, IList_568CC616, mp_subscript, PyObject*, (PyObject * s, PyObject* k),
               (s, k))
PEXALO_FORWARD(ilist_mp_ssubscript, IList_568CC616, mp_ssubscript, int,
               (PyObject * s, PyObject* k, PyObject* v), (s, k, v))
PEXALO_FORWARD(ilist_extend, IList_568CC616, extend, PyObject*, (PyObject * s, PyObject* o), (s, o))
PEXALO_FORWARD(ilist_insert, IList_568CC616, insert, PyObject*, (PyObject * s, PyObject* a), (s, a))
PEXALO_FORWARD(ilist_pop, IList_568CC616, pop, PyObject*, (PyObject * s, PyObject* a), (s, a))
PEXALO_FORWARD(ilist_index, IList_568CC616, index, PyObject*, (PyObject * s, PyObject* a), (s, a))
PEXALO_FORWARD(ilist_count, IList_568CC616, count, PyObject*, (PyObject * s, PyObject* x), (s, x))
PEXALO_FORWARD(ilist_sort, IList_568CC616, sort_method, PyObject*, (PyObject * s, PyObject* a, PyObject* k),
               (s, a, k))
PEXALO_FORWARD(ilist_reverse, IList_568CC616, reverse_method, PyObject*, (PyObject * s, PyObject* u), (s, u))
PEXALO_FORWARD(ilist_copy, IList_568CC616, copy, PyObject*, (PyObject * s, PyObject* u), (s, u))
PEXALO_FORWARD(icol_length, ICol_568CC616, length, PyObject*, (PyObject * s, void* c), (s, c))
PEXALO_FORWARD(icol_sq_length, ICol_568CC616, sq_length, Py_ssize_t, (PyObject * s), (s))
PEXALO_FORWARD(icol_sq_contains, ICol_568CC616, sq_contains, int, (PyObject * s, PyObject* x), (s, x))
PEXALO_FORWARD(icol_append, ICol_568CC616, append, PyObject*, (PyObject * s, PyObject* x), (s, x))
PEXALO_FORWARD(icol_remove, ICol_568CC616, remove, PyObject*, (PyObject * s, PyObject* x), (s, x))
PEXALO_FORWARD(icol_clear, ICol_568CC616, clear, PyObject*, (PyObject * s, PyObject* u), (s, u))
PEXALO_FORWARD(icol_contains, ICol_568CC616, contains, PyObject*, (PyObject * s, PyObject* x), (s, x))
#undef PEXALO_FORWARD
