// How collections and elements come in as arguments of the builtin collection wrappers: managed objects
// offered whole, Python collections handed over as themselves, and the converters of element and
// collection-class parameters.
#pragma once

#include "bridge/builtins/collection_ops.h"

namespace pexalo::builtins {

// The "O&" converter of an element argument: any Python object as a variant.
[[nodiscard]] int variant_arg(PyObject* obj, void* out);

// The handle kinds (0 reference, 1 value) of a managed object given where a collection is read, so that
// managed code can be offered the whole copy; false for any other object.
[[nodiscard]] bool managed_source(PyObject* obj, VariantArg* out);

// Python collections handed over as themselves: a list (or subclass) as kind 2, another sequence with a
// length as kind 3. False for anything else.
[[nodiscard]] bool python_collection_arg(PyObject* obj, VariantArg* out);

// The converter of a parameter whose managed type is a collection class (array, array list, collection
// bases): None, the kind's own type or a subtype, a reference wrapper that managed code accepts, then a
// Python collection; else TypeError "can't build <managed> value from '<type>'".
[[nodiscard]] int convert_class_collection_arg(const BuiltinKind& kind, PyObject* obj, VariantArg* out,
                                               const char* managed);

} // namespace pexalo::builtins
