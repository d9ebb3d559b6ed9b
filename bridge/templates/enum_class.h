// The classes of the enumerations: what `enum.IntFlag(name, ((member, value), ...))` makes.
#pragma once

#include "bridge/py_compat.h"

namespace pexalo::tpl {

struct EnumMember {
    const char* name;
    long long value;
};

// The class that the functional call `enum.IntFlag(name, members)` makes, recorded as a class of the module
// `module_name`: a new reference, or NULL with the error set.
PyObject* make_int_flag(const char* module_name, const char* name, const EnumMember* members, int count);

} // namespace pexalo::tpl
