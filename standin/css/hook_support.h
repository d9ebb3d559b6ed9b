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
    *out = PyObjectOutArg{make_handle(object), object ? object->type().key : 0};
}

inline std::string text(const PyStringArg* view, const char* parameter) {
    return py::read_string(*view, parameter);
}
// A string argument where null means the empty string, as the CSS members treat it.
inline std::string text_or_empty(const PyStringArg* view) {
    return py::read_optional_string(*view).value_or(std::string());
}

constexpr std::int32_t kItemOk = 0, kItemOutOfRange = 2, kItemFailed = -1;

} // namespace pexalo::standin::css::hooks
