// Helpers shared by the entry points of the CSS types.
#pragma once

#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/pyvalue.h"

#include <memory>
#include <string>

namespace pexalo::standin::css::hooks {

// An interface-typed result: the object's handle and the key of its runtime type.
inline void put(PyObjectOutArg* out, const std::shared_ptr<Object>& object) {
    *out = object_out(object);
}

constexpr std::int32_t kItemOk = 0, kItemOutOfRange = 2;

} // namespace pexalo::standin::css::hooks
