/*
 * Carries objects and float vectors across the managed boundary for the drawing hooks: one way as
 * a keyed handle or a new array, the other way by reading the elements out of an argument.
 */
#include "standin/drawing/drawing_support.h"

#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"

namespace pexalo::standin::drawing {

using FloatForm = abi::generic::FloatForm;
using Floats = generic::TypedCollection<FloatForm>;

void write_out(PyObjectOutArg* out, std::shared_ptr<Object> object) {
    // The key must be read before the move empties `object`; null gives key 0.
    out->type_key = object ? object->type().key : 0;
    out->handle = make_handle(std::move(object));
}

std::shared_ptr<Object> float_array(const std::vector<float>& values) {
    return std::make_shared<Floats>(generic::generic_types("System.Single").array, generic::Shape::Array,
                                    values);
}

std::vector<float> read_floats(const VariantArg* arg, const char* parameter, bool allow_null) {
    if (arg == nullptr || arg->value == nullptr) {
        if (allow_null)
            return {};
        throw_null(parameter);
    }
    return generic::read_elements(*arg, generic::element::floats, generic::Parameter::Array);
}

} // namespace pexalo::standin::drawing
