// Managed code's side of a Python collection handed to a typed parameter: a list (kind 2), another sequence
// with a length (kind 3), or for enumerable parameters any iterable, read element by element through the
// typed callback tables, each element converted by the extension straight into its managed form.
#pragma once

#include "standin/runtime/object.h"
#include "standin/runtime/python.h"

#include "bridge/abi/records.h"

#include <memory>
#include <string>
#include <vector>

namespace pexalo::standin::generic {

// A new managed List of the elements of `obj`, read as a collection of `element` ("string", "float",
// "double", "object", "pointf",
// "interpolationcolor") arrives; null for an element or kind that has no typed table. A conversion
// that fails throws PythonErrorPending with the extension's TypeError pending.
std::shared_ptr<Object> read_python_collection(const char* element, py::PyObj* obj, int kind);
// The same for any Python iterable handed to an enumerable parameter, stepped through once ("string",
// "pointf").
std::shared_ptr<Object> read_python_iterable(const char* element, py::PyObj* obj);

// The strings of a string-collection argument: a managed collection of strings or a Python collection
// read as one. ArgumentException naming `what` for anything else, ArgumentNullException for a null item.
std::vector<std::string> read_strings(const VariantArg& arg, const char* what);

} // namespace pexalo::standin::generic
