/*
 * Throws a NoModificationAllowedError with a fixed message and never returns to its caller.
 */
#include "standin/svg/dom_errors.h"

namespace pexalo::standin::svg {

void refuse_read_only() {
    throw_dom("NoModificationAllowedError", "The value is read-only.");
}

} // namespace pexalo::standin::svg
