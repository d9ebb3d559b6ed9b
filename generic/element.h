// Element policies: how one element type of a generic collection crosses between Python and managed code.
// A policy is its abi form (the carrier and the returned element, bridge/abi/generic_tables.h) plus
//   reset(In&)              the carrier's start value, set before every conversion;
//   to_managed(obj, In*)    the element's argument converter: 1, or 0 with an error set;
//   arg(In&)                how the carrier is passed to an entry point;
//   to_python(Out&)         the element handed back, as a new reference (the policy takes over what Out
//                           owns), or NULL with an error set;
//   discard(Out&)           releases what Out owns, for an element handed back together with an error;
//   name                    the managed element name, for messages.
// The kinds of kinds.h are written once over these policies; the units (units.cpp) only pick one.
#pragma once

#include "bridge/abi/generic_tables.h"
#include "bridge/convert/scalars.h"
#include "bridge/convert/strings.h"
#include "bridge/convert/variant.h"
#include "bridge/objects/clr_object.h"
#include "bridge/py_compat.h"
#include "bridge/startup/sibling_links.h"

namespace pexalo::generic {

namespace form = pexalo::abi::generic;

// Raised when a wrapped element type's converters are not part of this build.
PyObject* element_type_missing(const char* name);
int element_type_missing_arg(const char* name);
// A managed element came back as a null Python object without an error: a fault of the managed side.
PyObject* null_element();
// Frees a handle that will not be wrapped (null is ignored).
void release_handle(ClrHandle handle);

struct StringElement : form::StringForm {
    static constexpr const char* name = "String";
    static void reset(In& in) { in = PyStringArg{-1, 0, nullptr}; }
    static int to_managed(PyObject* obj, In* in) { return fn_conv_py_string_to_clr_string(obj, in); }
    static Arg arg(In& in) { return &in; }
    static PyObject* to_python(Out& out) { return out != nullptr ? out : null_element(); }
    static void discard(Out& out) { Py_XDECREF(out); }
};

struct ObjectElement : form::ObjectForm {
    static constexpr const char* name = "Object";
    static void reset(In& in) { in = VariantArg{}; }
    static int to_managed(PyObject* obj, In* in) { return fn_conv_py_variant_to_clr_variant(obj, in); }
    static Arg arg(In& in) { return &in; }
    static PyObject* to_python(Out& out) { return out != nullptr ? out : null_element(); }
    static void discard(Out& out) { Py_XDECREF(out); }
};

struct FloatElement : form::FloatForm {
    static constexpr const char* name = "Single";
    static void reset(In& in) { in = 0; }
    static int to_managed(PyObject* obj, In* in) { return fn_conv_py_float_to_clr_float(obj, in); }
    static Arg arg(In& in) { return in; }
    static PyObject* to_python(Out& out) { return PyFloat_FromDouble(static_cast<double>(out)); }
    static void discard(Out&) {}
};

struct DoubleElement : form::DoubleForm {
    static constexpr const char* name = "Double";
    static void reset(In& in) { in = 0; }
    static int to_managed(PyObject* obj, In* in) { return fn_conv_py_float_to_clr_double(obj, in); }
    static Arg arg(In& in) { return in; }
    static PyObject* to_python(Out& out) { return PyFloat_FromDouble(out); }
    static void discard(Out&) {}
};

struct PointFElement : form::PointFForm {
    static constexpr const char* name = "PointF";
    static void reset(In& in) { in = ShlPointFObject{}; }
    static int to_managed(PyObject* obj, In* in) {
        return wrpPyl_convcaps_py_to_clr_EDE1485C_PointF(obj, in);
    }
    static Arg arg(In& in) { return &in; }
    static PyObject* to_python(Out& out) { return wrpPyl_convcaps_clr_to_py_EDE1485C_PointF(&out); }
    static void discard(Out&) {}
};

struct ColorElement : form::ColorForm {
    static constexpr const char* name = "Color";
    static void reset(In& in) { in = ShlColorObject{}; }
    static int to_managed(PyObject* obj, In* in) { return wrpPyl_convcaps_py_to_clr_52DA2AC5_Color(obj, in); }
    static Arg arg(In& in) { return &in; }
    static PyObject* to_python(Out& out) { return wrpPyl_convcaps_clr_to_py_52DA2AC5_Color(&out); }
    static void discard(Out&) {}
};

// The converters of wrapped API types, in the shapes the generated modules define them.
using ClassArgConverter = int (*)(PyObject* obj, ClrHandle* out);
using TaggedArgConverter = int (*)(PyObject* obj, VariantArg* out);
using ClassResultConverter = PyObject* (*)(ClrHandle handle);
using InterfaceResultConverter = PyObject* (*)(const PyObjectOutArg& out);

// A class or value element handed back: None for the null handle, else its wrapper made by `convert`; while
// the type is not part of the build (no converter) the handle is freed and TypeError raised.
PyObject* handle_element(ClassResultConverter convert, ClrHandle handle, const char* name);

// An element of a managed class: the bare handle both ways. `In` and `Out` name its generated argument and
// result converters (either may be null where no unit needs it, or while the type is not yet part of the
// build: a call then raises instead of converting).
template <const char* Name, ClassArgConverter* InConv, ClassResultConverter* OutConv>
struct ClassElement : form::HandleForm {
    static constexpr const char* name = Name;
    static void reset(In& in) { in = nullptr; }
    static int to_managed(PyObject* obj, In* in) {
        if (obj == Py_None) { // the null reference, as every class converter gives it
            *in = nullptr;
            return 1;
        }
        return *InConv != nullptr ? (*InConv)(obj, in) : element_type_missing_arg(Name);
    }
    static Arg arg(In& in) { return in; }
    static PyObject* to_python(Out& out) { return handle_element(*OutConv, out, Name); }
    static void discard(Out& out) { release_handle(out); }
};

// An element of a managed value type: a tagged handle in, the boxed value's handle out.
template <const char* Name, TaggedArgConverter* InConv, ClassResultConverter* OutConv>
struct ValueElement : form::ValueForm {
    static constexpr const char* name = Name;
    static void reset(In& in) { in = VariantArg{}; }
    static int to_managed(PyObject* obj, In* in) {
        return *InConv != nullptr ? (*InConv)(obj, in) : element_type_missing_arg(Name);
    }
    static Arg arg(In& in) { return &in; }
    static PyObject* to_python(Out& out) { return handle_element(*OutConv, out, Name); }
    static void discard(Out& out) { release_handle(out); }
};

// An element of a managed interface: a tagged handle in; the handle and its runtime-type key out.
template <const char* Name, TaggedArgConverter* InConv, InterfaceResultConverter* OutConv>
struct InterfaceElement : form::InterfaceForm {
    static constexpr const char* name = Name;
    static void reset(In& in) { in = VariantArg{}; }
    static int to_managed(PyObject* obj, In* in) {
        if (obj == Py_None) { // the null reference, as every interface converter gives it
            *in = VariantArg{VariantHandleRef, nullptr};
            return 1;
        }
        return *InConv != nullptr ? (*InConv)(obj, in) : element_type_missing_arg(Name);
    }
    static Arg arg(In& in) { return &in; }
    static PyObject* to_python(Out& out) {
        if (out.handle == nullptr)
            Py_RETURN_NONE;
        if (*OutConv != nullptr)
            return (*OutConv)(out);
        release_handle(out.handle);
        return element_type_missing(Name);
    }
    static void discard(Out& out) { release_handle(out.handle); }
};

} // namespace pexalo::generic
