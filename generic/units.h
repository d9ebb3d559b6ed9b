// The element types of the generic units and the functions of the units that other parts of the extension
// use by name: type records, readiness queries, iterator slots, parameter converters and the protocol
// functions that the API modules' list classes borrow. The tables are generated from the description
// (build/generated/generic/): which kinds exist for which element type, and at which tier.
#pragma once

#include "generic/element.h"

#include <string>

// The element types' converters, names and policies, the type records and the functions used by name, as
// the description's arrays and collections call for them.
#include "generic/unit_table.h"

// The typed callback tables, in hand-over order.
void*** get_all_pygn_generic_callbacks();

namespace pexalo::generic {

// Arrays of strings come back as the string array type.
struct StringArrayElement : form::HandleForm {
    static constexpr const char* name = "String[]";
    static void reset(In& in) { in = nullptr; }
    static int to_managed(PyObject*, In*) { return element_type_missing_arg(name); } // never an argument
    static Arg arg(In& in) { return in; }
    static PyObject* to_python(Out& out) {
        return fn_conv_clr_clsobj_to_py_clsobj(out, &PEXALO_STRING_ARRAY_TYPE);
    }
    static void discard(Out& out) { release_handle(out); }
};

} // namespace pexalo::generic
