// Converters taken from the sibling packages' capsules at start-up, and the link functions that take them.
#pragma once

#include "bridge/abi/siblings.h"
#include "bridge/py_compat.h"

// The version of the siblings this module was built against: major, minor, patch, sub.
extern const int wrpPyl_sibling_reference_version[4];

extern ShlArgConverter wrpPyl_convcaps_py_to_clr_52DA2AC5_Color;
extern ShlColorToPy wrpPyl_convcaps_clr_to_py_52DA2AC5_Color;
extern ShlArgConverter wrpPyl_convcaps_py_to_clr_EDE1485C_PointF;
extern ShlPointFToPy wrpPyl_convcaps_clr_to_py_EDE1485C_PointF;
extern ShlArgConverter wrpPyl_convcaps_py_to_clr_9003D9E4_RectangleF;
extern ShlRectangleFToPy wrpPyl_convcaps_clr_to_py_9003D9E4_RectangleF;
extern ShlArgConverter wrpPyl_convcaps_py_to_clr_3C9568BB_SizeF;
extern ShlArgConverter wrpPyl_convcaps_py_to_clr_C08ECFAB_Type;
extern ShlHandleToPy wrpPyl_convcaps_clr_to_py_C08ECFAB_Type;
extern ShlHandleFromPy wrpPyl_trancaps_py_to_clr_C08ECFAB_Type;
extern ShlHandleToPy wrpPyl_convcaps_clr_to_py_359C4ED8_Object;
extern ShlHandleFromPy wrpPyl_trancaps_py_to_clr_359C4ED8_Object;
extern ShlHandleToPy wrpPyl_convcaps_clr_to_py_738AFABA_Enum;
// The constructor of cast results, from the lifekeep capsule.
extern ShlCastOpResultNew PyShCastOpResult_New;

// Links pexalo.graphix and pexalo.introspex: 0, or -1 with ImportError set.
[[nodiscard]] int wrpPyl_ciap_AA8C5C8B_svg();
// Links pexalo.lifekeep: 0, or -1 with ImportError set.
[[nodiscard]] int wrpPyl_link_lifekeep();
