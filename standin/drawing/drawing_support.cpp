#include "standin/drawing/drawing_support.h"

#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"

namespace pexalo::standin::drawing {

using FloatForm = abi::generic::FloatForm;
using Floats = generic::TypedCollection<FloatForm>;

void write_out(PyObjectOutArg* out, std::shared_ptr<Object> object) {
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
        throw ArgumentNull(std::string("Value cannot be null. (Parameter '") + parameter + "')");
    }
    std::shared_ptr<Object> source;
    if (arg->kind == VariantPyObject || arg->kind == VariantPySequence)
        source = generic::read_python_collection("float", static_cast<py::PyObj*>(arg->value), arg->kind);
    else
        source = checked_object(arg->value);
    auto floats = std::dynamic_pointer_cast<Floats>(source);
    if (!floats)
        throw ArgumentError(std::string("A collection of floats is expected. (Parameter '") + parameter +
                            "')");
    return floats->items();
}

} // namespace pexalo::standin::drawing
