/*
 * Defines one global slot per listed name, null until start-up code fills them all by expanding
 * the same list again.
 */
#include "bridge/core/interned.h"

#define PEXALO_DEFINE_INTERNED(name, text) PyObject* PyWrpId##name = nullptr;
PEXALO_INTERNED_NAMES(PEXALO_DEFINE_INTERNED)
#undef PEXALO_DEFINE_INTERNED

namespace {

[[nodiscard]] bool intern(PyObject*& slot, const char* text) {
    // A filled slot is skipped, so a repeated call neither replaces a pointer already in use nor
    // leaks a reference.
    if (slot == nullptr)
        slot = PyUnicode_InternFromString(text); // kept for the life of the process
    return slot != nullptr;
}

} // namespace

bool fn_intern_identifiers() {
// The return leaves the enclosing function, stopping at the first failure.
#define PEXALO_MAKE_INTERNED(name, text)                                                                     \
    if (!intern(PyWrpId##name, text))                                                                        \
        return false;
    PEXALO_INTERNED_NAMES(PEXALO_MAKE_INTERNED)
#undef PEXALO_MAKE_INTERNED
    return true;
}
