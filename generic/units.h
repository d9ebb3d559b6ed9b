// The element types of the generic units and the functions of the units that other parts of the extension
// use by name: type records, readiness queries, iterator slots, parameter converters and the protocol
// functions that the API modules' list classes borrow.
#pragma once

#include "generic/element.h"

#include <string>

// ---- converters of wrapped API types --------------------------------------------------------------------
// Defined by the generated modules. Declared weak, so that the units build and link before a module is part
// of the build; a unit whose element converter is absent refuses to convert (element.h).
#define PEXALO_CLASS_ARG(hash, name)                                                                         \
    [[gnu::weak]] int wrpPy_conv_py_to_clr_##hash##_##name(PyObject*, ClrHandle*);
#define PEXALO_TAGGED_ARG(hash, name)                                                                        \
    [[gnu::weak]] int wrpPy_conv_py_to_clr_##hash##_##name(PyObject*, VariantArg*);
#define PEXALO_CLASS_RESULT(hash, name)                                                                      \
    [[gnu::weak]] PyObject* wrpPy_conv_clr_to_py_##hash##_##name(ClrHandle);
#define PEXALO_INTERFACE_RESULT(hash, name)                                                                  \
    [[gnu::weak]] PyObject* wrpPy_conv_clr_to_py_##hash##_##name(const PyObjectOutArg&);

PEXALO_CLASS_ARG(01F2D329, SVGDocument)
PEXALO_CLASS_ARG(FFB97941, SVGTransform)
PEXALO_CLASS_ARG(F2A84858, SVGPathSeg)
PEXALO_CLASS_ARG(D9876730, CSSValue)
PEXALO_CLASS_ARG(34B7C6B4, MutationRecord)
PEXALO_CLASS_ARG(F634D9DD, MessageHandler)
PEXALO_CLASS_ARG(8762EEF5, NameValueHeaderValue)
PEXALO_CLASS_ARG(36E0211E, MessageFilter)
PEXALO_TAGGED_ARG(1CC5A55F, IInterpolationColor)
PEXALO_TAGGED_ARG(14272CE0, GlyphInfo)

PEXALO_CLASS_RESULT(F49E9026, Node)
PEXALO_CLASS_RESULT(22F85ADC, Element)
PEXALO_CLASS_RESULT(FFB97941, SVGTransform)
PEXALO_CLASS_RESULT(F2A84858, SVGPathSeg)
PEXALO_CLASS_RESULT(470DD0A0, SVGLength)
PEXALO_CLASS_RESULT(97319A40, SVGPoint)
PEXALO_CLASS_RESULT(F0F31142, SVGNumber)
PEXALO_CLASS_RESULT(D9876730, CSSValue)
PEXALO_CLASS_RESULT(34B7C6B4, MutationRecord)
PEXALO_CLASS_RESULT(14272CE0, GlyphInfo)
PEXALO_CLASS_RESULT(CC0CA43A, Content)
PEXALO_CLASS_RESULT(F634D9DD, MessageHandler)
PEXALO_CLASS_RESULT(8762EEF5, NameValueHeaderValue)
PEXALO_CLASS_RESULT(36E0211E, MessageFilter)
PEXALO_INTERFACE_RESULT(C5365398, ICSSRule)
PEXALO_INTERFACE_RESULT(33C81F3E, ICSSStyleSheet)
PEXALO_INTERFACE_RESULT(A321940C, IFile)
PEXALO_INTERFACE_RESULT(1CC5A55F, IInterpolationColor)

// ---- the generic type records ---------------------------------------------------------------------------
#define PEXALO_GENERIC_TYPE(hash, stem) extern PyTypeObject wrpPygn_tyds_##hash##_##stem;
PEXALO_GENERIC_TYPE(CBE911FC, IterableWrapper)
PEXALO_GENERIC_TYPE(2A1D6ECF, IterableWrapper)
PEXALO_GENERIC_TYPE(CBE911FC, ArrayWrapper)
PEXALO_GENERIC_TYPE(FCB07591, ArrayWrapper)
PEXALO_GENERIC_TYPE(7C29B40F, ArrayWrapper)
PEXALO_GENERIC_TYPE(ADFCB9C9, ArrayWrapper)
PEXALO_GENERIC_TYPE(CBE911FC, IListWrapper)
PEXALO_GENERIC_TYPE(B4D929B1, IListWrapper)
PEXALO_GENERIC_TYPE(B4D53FA0, IListWrapper)
PEXALO_GENERIC_TYPE(CBE911FC, IColWrapper)
PEXALO_GENERIC_TYPE(F372CE9B, IColWrapper)
PEXALO_GENERIC_TYPE(872CD734, IColWrapper)
PEXALO_GENERIC_TYPE(D625BA66, ColWrapper)
// clang-format off
#define PEXALO_ITER_HASHES(X) \
    X(AC2AC90B) \
    X(9435ED09) \
    X(CBE911FC) \
    X(82851B48) \
    X(92872728) \
    X(3F5AD091) \
    X(59B69C43) \
    X(0756D689) \
    X(D700C56F) \
    X(B029803F) \
    X(456588AB) \
    X(B3AEA51D) \
    X(A3E0FC97) \
    X(951D0259) \
    X(568CC616) \
    X(2A1D6ECF) \
    X(FCB07591) \
    X(872CD734) \
    X(D625BA66) \
    X(7C29B40F) \
    X(B4D929B1) \
    X(B4D53FA0) \
    X(ADFCB9C9) \
    X(F372CE9B)
// clang-format on
#define PEXALO_DECLARE_ITER_TYPE(hash) PEXALO_GENERIC_TYPE(hash, IterWrapper)
PEXALO_ITER_HASHES(PEXALO_DECLARE_ITER_TYPE)
#undef PEXALO_DECLARE_ITER_TYPE

// ---- readiness queries, iterator slots and converters ---------------------------------------------------
#define PEXALO_DECLARE_ITERABLE(hash)                                                                        \
    bool wrpPygn_bltp_##hash##_iterable_is_not_valid(std::string& message);                                  \
    PyObject* wrpPygn_bltp_##hash##_iterable_iter(PyObject* self);                                           \
    bool wrpPygn_bltp_##hash##_iter_is_not_valid(std::string& message);
PEXALO_ITER_HASHES(PEXALO_DECLARE_ITERABLE)
#undef PEXALO_DECLARE_ITERABLE

bool wrpPygn_bltp_CBE911FC_array_is_not_valid(std::string& message);
bool wrpPygn_bltp_FCB07591_array_is_not_valid(std::string& message);
bool wrpPygn_bltp_7C29B40F_array_is_not_valid(std::string& message);
bool wrpPygn_bltp_ADFCB9C9_array_is_not_valid(std::string& message);
bool wrpPygn_bltp_CBE911FC_ilist_is_not_valid(std::string& message);
bool wrpPygn_bltp_B4D929B1_ilist_is_not_valid(std::string& message);
bool wrpPygn_bltp_B4D53FA0_ilist_is_not_valid(std::string& message);
bool wrpPygn_bltp_568CC616_ilist_is_not_valid(std::string& message);
bool wrpPygn_bltp_CBE911FC_icol_is_not_valid(std::string& message);
bool wrpPygn_bltp_F372CE9B_icol_is_not_valid(std::string& message);
bool wrpPygn_bltp_872CD734_icol_is_not_valid(std::string& message);
bool wrpPygn_bltp_568CC616_icol_is_not_valid(std::string& message);
bool wrpPygn_bltp_B4D929B1_icol_is_not_valid(std::string& message);
bool wrpPygn_bltp_B4D53FA0_icol_is_not_valid(std::string& message);
bool wrpPygn_bltp_D625BA66_col_is_not_valid(std::string& message);

int wrpPygn_conv_py_to_clr_iterable_CBE911FC(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_iterable_2A1D6ECF(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_iterable_3F5AD091(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_iterable_59B69C43(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_iterable_92872728(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_CBE911FC(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_FCB07591(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_7C29B40F(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_2A1D6ECF(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_F372CE9B(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_1BA766B5(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_015C461F(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_array_59B69C43(PyObject* obj, VariantArg* out);
int wrpPygn_conv_py_to_clr_ilist_CBE911FC(PyObject* obj, VariantArg* out);

// The MessageHandler list and collection protocol, for the network module's handler collection.
PyObject* wrpPygn_bltp_568CC616_ilist_sq_concat(PyObject* self, PyObject* other);
PyObject* wrpPygn_bltp_568CC616_ilist_sq_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPygn_bltp_568CC616_ilist_sq_item(PyObject* self, Py_ssize_t index);
int wrpPygn_bltp_568CC616_ilist_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value);
PyObject* wrpPygn_bltp_568CC616_ilist_sq_inplace_concat(PyObject* self, PyObject* other);
PyObject* wrpPygn_bltp_568CC616_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t count);
PyObject* wrpPygn_bltp_568CC616_ilist_mp_subscript(PyObject* self, PyObject* key);
int wrpPygn_bltp_568CC616_ilist_mp_ssubscript(PyObject* self, PyObject* key, PyObject* value);
PyObject* wrpPygn_bltp_568CC616_ilist_extend(PyObject* self, PyObject* iterable);
PyObject* wrpPygn_bltp_568CC616_ilist_insert(PyObject* self, PyObject* args);
PyObject* wrpPygn_bltp_568CC616_ilist_pop(PyObject* self, PyObject* args);
PyObject* wrpPygn_bltp_568CC616_ilist_index(PyObject* self, PyObject* args);
PyObject* wrpPygn_bltp_568CC616_ilist_count(PyObject* self, PyObject* value);
PyObject* wrpPygn_bltp_568CC616_ilist_sort(PyObject* self, PyObject* args, PyObject* kwds);
PyObject* wrpPygn_bltp_568CC616_ilist_reverse(PyObject* self, PyObject* unused);
PyObject* wrpPygn_bltp_568CC616_ilist_copy(PyObject* self, PyObject* unused);
PyObject* wrpPygn_bltp_568CC616_icol_length(PyObject* self, void* closure);
Py_ssize_t wrpPygn_bltp_568CC616_icol_sq_length(PyObject* self);
int wrpPygn_bltp_568CC616_icol_sq_contains(PyObject* self, PyObject* value);
PyObject* wrpPygn_bltp_568CC616_icol_append(PyObject* self, PyObject* value);
PyObject* wrpPygn_bltp_568CC616_icol_remove(PyObject* self, PyObject* value);
PyObject* wrpPygn_bltp_568CC616_icol_clear(PyObject* self, PyObject* unused);
PyObject* wrpPygn_bltp_568CC616_icol_contains(PyObject* self, PyObject* value);

// The typed callback tables, in hand-over order.
void*** get_all_pygn_generic_callbacks();

namespace pexalo::generic {

// Managed names of the wrapped element types, for messages.
#define PEXALO_ELEMENT_NAME(name) inline constexpr char k##name[] = #name;
PEXALO_ELEMENT_NAME(SVGDocument)
PEXALO_ELEMENT_NAME(SVGTransform)
PEXALO_ELEMENT_NAME(SVGPathSeg)
PEXALO_ELEMENT_NAME(CSSValue)
PEXALO_ELEMENT_NAME(MutationRecord)
PEXALO_ELEMENT_NAME(MessageHandler)
PEXALO_ELEMENT_NAME(NameValueHeaderValue)
PEXALO_ELEMENT_NAME(MessageFilter)
PEXALO_ELEMENT_NAME(IInterpolationColor)
PEXALO_ELEMENT_NAME(GlyphInfo)
PEXALO_ELEMENT_NAME(Node)
PEXALO_ELEMENT_NAME(Element)
PEXALO_ELEMENT_NAME(SVGLength)
PEXALO_ELEMENT_NAME(SVGPoint)
PEXALO_ELEMENT_NAME(SVGNumber)
PEXALO_ELEMENT_NAME(Content)
PEXALO_ELEMENT_NAME(ICSSRule)
PEXALO_ELEMENT_NAME(ICSSStyleSheet)
PEXALO_ELEMENT_NAME(IFile)
#undef PEXALO_ELEMENT_NAME

// The converter slots the policies read: the generated converters where they exist, else null.
extern ClassArgConverter arg_SVGDocument, arg_SVGTransform, arg_SVGPathSeg, arg_CSSValue, arg_MutationRecord,
    arg_MessageHandler, arg_NameValueHeaderValue, arg_MessageFilter, no_class_arg;
extern TaggedArgConverter arg_IInterpolationColor, arg_GlyphInfo, no_tagged_arg;
extern ClassResultConverter res_Node, res_Element, res_SVGTransform, res_SVGPathSeg, res_SVGLength,
    res_SVGPoint, res_SVGNumber, res_CSSValue, res_MutationRecord, res_GlyphInfo, res_Content,
    res_MessageHandler, res_NameValueHeaderValue, res_MessageFilter, no_class_result;
extern InterfaceResultConverter res_ICSSRule, res_ICSSStyleSheet, res_IFile, res_IInterpolationColor;

using SVGDocumentElement = ClassElement<kSVGDocument, &arg_SVGDocument, &no_class_result>;
using SVGTransformElement = ClassElement<kSVGTransform, &arg_SVGTransform, &res_SVGTransform>;
using SVGPathSegElement = ClassElement<kSVGPathSeg, &arg_SVGPathSeg, &res_SVGPathSeg>;
using CSSValueElement = ClassElement<kCSSValue, &arg_CSSValue, &res_CSSValue>;
using MutationRecordElement = ClassElement<kMutationRecord, &arg_MutationRecord, &res_MutationRecord>;
using MessageHandlerElement = ClassElement<kMessageHandler, &arg_MessageHandler, &res_MessageHandler>;
using NameValueHeaderValueElement =
    ClassElement<kNameValueHeaderValue, &arg_NameValueHeaderValue, &res_NameValueHeaderValue>;
using MessageFilterElement = ClassElement<kMessageFilter, &arg_MessageFilter, &res_MessageFilter>;
using NodeElement = ClassElement<kNode, &no_class_arg, &res_Node>;
using ElementElement = ClassElement<kElement, &no_class_arg, &res_Element>;
using SVGLengthElement = ClassElement<kSVGLength, &no_class_arg, &res_SVGLength>;
using SVGPointElement = ClassElement<kSVGPoint, &no_class_arg, &res_SVGPoint>;
using SVGNumberElement = ClassElement<kSVGNumber, &no_class_arg, &res_SVGNumber>;
using ContentElement = ClassElement<kContent, &no_class_arg, &res_Content>;
using GlyphInfoElement = ValueElement<kGlyphInfo, &arg_GlyphInfo, &res_GlyphInfo>;
using IInterpolationColorElement =
    InterfaceElement<kIInterpolationColor, &arg_IInterpolationColor, &res_IInterpolationColor>;
using ICSSRuleElement = InterfaceElement<kICSSRule, &no_tagged_arg, &res_ICSSRule>;
using ICSSStyleSheetElement = InterfaceElement<kICSSStyleSheet, &no_tagged_arg, &res_ICSSStyleSheet>;
using IFileElement = InterfaceElement<kIFile, &no_tagged_arg, &res_IFile>;

// Arrays of strings come back as the string array type.
struct StringArrayElement : form::HandleForm {
    static constexpr const char* name = "String[]";
    static void reset(In& in) { in = nullptr; }
    static int to_managed(PyObject*, In*) { return element_type_missing_arg(name); } // never an argument
    static Arg arg(In& in) { return in; }
    static PyObject* to_python(Out& out) {
        return fn_conv_clr_clsobj_to_py_clsobj(out, &wrpPygn_tyds_CBE911FC_ArrayWrapper);
    }
    static void discard(Out& out) { release_handle(out); }
};

} // namespace pexalo::generic
