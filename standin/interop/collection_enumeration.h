// Enumerating the non-generic collections: the enumerator walks a snapshot of the elements, each already
// built as its Python value, so that changing the collection meanwhile cannot invalidate it.
#pragma once

#include "standin/interop/enumerables.h"

namespace pexalo::standin::interop {

// The elements of the managed collection or other enumerable behind `handle`, or null when it is
// neither.
std::shared_ptr<const ObjectList> collection_snapshot(ClrHandle handle);

} // namespace pexalo::standin::interop
