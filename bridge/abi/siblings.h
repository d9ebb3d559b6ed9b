// Records and capsule tables shared with the sibling packages pexalo.graphix, pexalo.introspex,
// pexalo.lifekeep and pexalo.trellum.
//
// Each capsule holds a pointer to one of the tables below; the entries are plain function pointers in
// the order given. The value records cross by address between the extension, the managed side and the
// graphix converters, so their layout is fixed here once. No Python header is needed: PyObject is the
// opaque `struct _object`.
#pragma once

#include <cstdint>

struct _object;

// ---- graphix value records ------------------------------------------------------------------------

// A colour: four 8-bit channels and a word that is always zero (room for the colour's state bits,
// which nothing uses yet). A zero-filled record is transparent black.
struct ShlColorObject {
    std::uint8_t a;
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    std::uint32_t reserved;
};

struct ShlPointFObject {
    float x;
    float y;
};

struct ShlSizeFObject {
    float width;
    float height;
};

struct ShlRectangleFObject {
    float x;
    float y;
    float width;
    float height;
};

static_assert(sizeof(ShlColorObject) == 8);
static_assert(sizeof(ShlPointFObject) == 8);
static_assert(sizeof(ShlSizeFObject) == 8);
static_assert(sizeof(ShlRectangleFObject) == 16);

// ---- capsule entry types --------------------------------------------------------------------------

extern "C" {

// An "O&" argument converter: fills the caller-zeroed record at `target` (the record type of the
// capsule) and returns 1, or returns 0 with a Python error set. It has the converter signature itself,
// so it can be handed to the argument parser unchanged.
using ShlArgConverter = int (*)(_object* obj, void* target);

// Record to a new Python object, or NULL with a Python error set.
using ShlColorToPy = _object* (*)(const ShlColorObject* record);
using ShlPointFToPy = _object* (*)(const ShlPointFObject* record);
using ShlSizeFToPy = _object* (*)(const ShlSizeFObject* record);
using ShlRectangleFToPy = _object* (*)(const ShlRectangleFObject* record);

// A managed handle to a new introspex object that takes over the handle (it frees it when it dies, and
// right away when the object cannot be made). A null handle gives None. NULL with a Python error set
// on failure.
using ShlHandleToPy = _object* (*)(void* handle);

// Nonzero with the object's managed handle in `*handle` when `obj` is of the capsule's introspex type
// (the handle stays owned by the object); 0 otherwise, `*handle` untouched. Never raises.
using ShlHandleFromPy = int (*)(_object* obj, void** handle);

// A new cast result carrying `status` and `obj` (None when `obj` is null). The object is not consumed:
// the result takes its own reference. NULL with a Python error set on failure.
using ShlCastOpResultNew = _object* (*)(std::int32_t status, _object* obj);

} // extern "C"

// What the introspex Type argument converter fills: the managed handle the call receives, and a Python
// reference that the converter may leave behind for the caller to release after the call (null when the
// argument itself keeps the handle alive).
struct ShlInterimArg {
    void* handle;
    _object* owned;
};

// ---- capsule tables -------------------------------------------------------------------------------

// "pexalo.graphix._C_APITV1_Color", "..._PointF", "..._RectangleF", "..._SizeF". The converter's
// target is the capsule's record.
struct ShlGraphixColorApi {
    ShlArgConverter py_to_clr;
    ShlColorToPy clr_to_py;
};
struct ShlGraphixPointFApi {
    ShlArgConverter py_to_clr;
    ShlPointFToPy clr_to_py;
};
struct ShlGraphixRectangleFApi {
    ShlArgConverter py_to_clr;
    ShlRectangleFToPy clr_to_py;
};
struct ShlGraphixSizeFApi {
    ShlArgConverter py_to_clr;
    ShlSizeFToPy clr_to_py;
};

// "pexalo.introspex._C_APIT_Type", "..._Object", "..._Enum". `py_to_clr` is an "O&" converter whose
// target is a ShlInterimArg: None gives a null handle, an object of the capsule's type its handle, and
// anything else a TypeError. A Type and an Enum are also Objects.
struct ShlIntrospexApi {
    ShlArgConverter py_to_clr;
    ShlHandleToPy clr_to_py;
    ShlHandleFromPy handle_of;
};

// "pexalo.lifekeep._C_APIF".
struct ShlLifekeepApi {
    ShlCastOpResultNew cast_op_result_new;
};

inline constexpr char kShlGraphixColorCapsule[] = "pexalo.graphix._C_APITV1_Color";
inline constexpr char kShlGraphixPointFCapsule[] = "pexalo.graphix._C_APITV1_PointF";
inline constexpr char kShlGraphixRectangleFCapsule[] = "pexalo.graphix._C_APITV1_RectangleF";
inline constexpr char kShlGraphixSizeFCapsule[] = "pexalo.graphix._C_APITV1_SizeF";
inline constexpr char kShlIntrospexTypeCapsule[] = "pexalo.introspex._C_APIT_Type";
inline constexpr char kShlIntrospexObjectCapsule[] = "pexalo.introspex._C_APIT_Object";
inline constexpr char kShlIntrospexEnumCapsule[] = "pexalo.introspex._C_APIT_Enum";
inline constexpr char kShlLifekeepCapsule[] = "pexalo.lifekeep._C_APIF";

// ---- version objects ------------------------------------------------------------------------------

// A sibling's VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD are objects of its static type
// "<package>._ModuleVersionType": the Python object header, then these fields (the same layout as the
// extension's own version objects). The type cannot be subclassed and its instances are exactly
// header + ShlVersionFields in size, so a reader can tell a version object by its type's name and size
// before it reads the fields.
struct ShlVersionFields {
    std::int32_t major;
    std::int32_t minor;
    std::int32_t patch;
    std::int32_t sub;
    _object* view; // the version's text, a str (owned)
};

inline constexpr char kShlVersionTypeSuffix[] = "._ModuleVersionType";
