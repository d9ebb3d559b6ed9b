// Null stand-ins for hand-over accessors whose owners have not been written yet. Whoever defines one of them
// in its own file deletes its line here.
#include "bridge/startup/handover.h"

namespace pexalo::handover {

void*** generic_callbacks() {
    return nullptr;
}

} // namespace pexalo::handover
