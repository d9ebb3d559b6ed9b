// Arguments of the builder entry points that need more than a plain read: arrays that arrive as a
// Python list, a sequence or a managed array, read completely during the call and kept by value.
#pragma once

#include "bridge/abi/records.h"

#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::builder {

// A double[] argument; nullopt for a null array.
std::optional<std::vector<double>> read_doubles(const VariantArg* arg);
// A string[] argument; nullopt for a null array. A null item is refused with ArgumentNullException.
std::optional<std::vector<std::string>> read_strings(const VariantArg* arg, const char* parameter);

} // namespace pexalo::standin::builder
