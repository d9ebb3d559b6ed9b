#include "bridge/startup/sibling_links.h"

#include "bridge/core/errors.h"
#include "bridge/core/imports.h"
#include "bridge/core/py_ref.h"

using pexalo::PyRef;

const int wrpPyl_sibling_reference_version[4] = {24, 5, 3, 0};

ShlArgConverter wrpPyl_convcaps_py_to_clr_52DA2AC5_Color = nullptr;
ShlColorToPy wrpPyl_convcaps_clr_to_py_52DA2AC5_Color = nullptr;
ShlArgConverter wrpPyl_convcaps_py_to_clr_EDE1485C_PointF = nullptr;
ShlPointFToPy wrpPyl_convcaps_clr_to_py_EDE1485C_PointF = nullptr;
ShlArgConverter wrpPyl_convcaps_py_to_clr_9003D9E4_RectangleF = nullptr;
ShlRectangleFToPy wrpPyl_convcaps_clr_to_py_9003D9E4_RectangleF = nullptr;
ShlArgConverter wrpPyl_convcaps_py_to_clr_3C9568BB_SizeF = nullptr;
ShlArgConverter wrpPyl_convcaps_py_to_clr_C08ECFAB_Type = nullptr;
ShlHandleToPy wrpPyl_convcaps_clr_to_py_C08ECFAB_Type = nullptr;
ShlHandleFromPy wrpPyl_trancaps_py_to_clr_C08ECFAB_Type = nullptr;
ShlHandleToPy wrpPyl_convcaps_clr_to_py_359C4ED8_Object = nullptr;
ShlHandleFromPy wrpPyl_trancaps_py_to_clr_359C4ED8_Object = nullptr;
ShlHandleToPy wrpPyl_convcaps_clr_to_py_738AFABA_Enum = nullptr;
ShlCastOpResultNew PyShCastOpResult_New = nullptr;

namespace {

// The table of a capsule, typed; null with "can't import capsule" raised (chained) when it cannot be had.
template <class Table> const Table* capsule_table(const char* name) {
    auto* table = static_cast<const Table*>(PyCapsule_Import(name, 0));
    if (table == nullptr) {
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_ImportError, "the capsule holds no table");
        PyShlErr_CapsuleImportError(name);
    }
    return table;
}

PyRef import_sibling(const char* module) {
    return PyRef::steal(PyShImport_ImportRefModule("pexalo.svg", module, wrpPyl_sibling_reference_version));
}

[[nodiscard]] bool link_graphix() {
    PyRef module = import_sibling("pexalo.graphix");
    if (!module)
        return false;
    const auto* color = capsule_table<ShlGraphixColorApi>(kShlGraphixColorCapsule);
    if (color == nullptr)
        return false;
    wrpPyl_convcaps_py_to_clr_52DA2AC5_Color = color->py_to_clr;
    wrpPyl_convcaps_clr_to_py_52DA2AC5_Color = color->clr_to_py;
    const auto* point = capsule_table<ShlGraphixPointFApi>(kShlGraphixPointFCapsule);
    if (point == nullptr)
        return false;
    wrpPyl_convcaps_py_to_clr_EDE1485C_PointF = point->py_to_clr;
    wrpPyl_convcaps_clr_to_py_EDE1485C_PointF = point->clr_to_py;
    const auto* rect = capsule_table<ShlGraphixRectangleFApi>(kShlGraphixRectangleFCapsule);
    if (rect == nullptr)
        return false;
    wrpPyl_convcaps_py_to_clr_9003D9E4_RectangleF = rect->py_to_clr;
    wrpPyl_convcaps_clr_to_py_9003D9E4_RectangleF = rect->clr_to_py;
    const auto* size = capsule_table<ShlGraphixSizeFApi>(kShlGraphixSizeFCapsule);
    if (size == nullptr)
        return false;
    wrpPyl_convcaps_py_to_clr_3C9568BB_SizeF = size->py_to_clr;
    return true;
}

[[nodiscard]] bool link_introspex() {
    PyRef module = import_sibling("pexalo.introspex");
    if (!module)
        return false;
    const auto* type = capsule_table<ShlIntrospexApi>(kShlIntrospexTypeCapsule);
    if (type == nullptr)
        return false;
    wrpPyl_convcaps_py_to_clr_C08ECFAB_Type = type->py_to_clr;
    wrpPyl_convcaps_clr_to_py_C08ECFAB_Type = type->clr_to_py;
    wrpPyl_trancaps_py_to_clr_C08ECFAB_Type = type->handle_of;
    const auto* object = capsule_table<ShlIntrospexApi>(kShlIntrospexObjectCapsule);
    if (object == nullptr)
        return false;
    wrpPyl_convcaps_clr_to_py_359C4ED8_Object = object->clr_to_py;
    wrpPyl_trancaps_py_to_clr_359C4ED8_Object = object->handle_of;
    const auto* enumeration = capsule_table<ShlIntrospexApi>(kShlIntrospexEnumCapsule);
    if (enumeration == nullptr)
        return false;
    wrpPyl_convcaps_clr_to_py_738AFABA_Enum = enumeration->clr_to_py;
    return true;
}

} // namespace

int wrpPyl_ciap_AA8C5C8B_svg() {
    return link_graphix() && link_introspex() ? 0 : -1;
}

int wrpPyl_link_lifekeep() {
    PyRef module = import_sibling("pexalo.lifekeep");
    if (!module)
        return -1;
    const auto* api = capsule_table<ShlLifekeepApi>(kShlLifekeepCapsule);
    if (api == nullptr)
        return -1;
    PyShCastOpResult_New = api->cast_op_result_new;
    return 0;
}
