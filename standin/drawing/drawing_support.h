// Small helpers shared by the drawing entry points: interface out-records, float arrays, and the
// managed classes that stand behind the drawing interfaces.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/object.h"

#include <memory>
#include <vector>

namespace pexalo::standin::drawing {

// Fills an interface out-record with a new handle of `object` (null for null).
void write_out(PyObjectOutArg* out, std::shared_ptr<Object> object);
// A new managed float[] of the values.
std::shared_ptr<Object> float_array(const std::vector<float>& values);
// The floats of a managed float array or list, or of a Python list or sequence of floats; null gives an
// empty result only when `allow_null`, else ArgumentNullException naming `parameter`.
std::vector<float> read_floats(const VariantArg* arg, const char* parameter, bool allow_null);

} // namespace pexalo::standin::drawing
