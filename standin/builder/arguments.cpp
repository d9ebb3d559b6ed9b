#include "standin/builder/arguments.h"

#include "standin/interop/generic/collections.h"
#include "standin/interop/generic/python_side.h"
#include "standin/runtime/handles.h"
#include "standin/runtime/object.h"

namespace pexalo::standin::builder {

namespace {

namespace form = pexalo::abi::generic;

// The collection behind an array argument: a managed array for a handle, a list read now for a Python
// list or sequence. Null for a null array.
template <class F>
std::shared_ptr<generic::TypedCollection<F>> collection(const VariantArg* arg, const char* element) {
    if (arg == nullptr)
        return nullptr;
    std::shared_ptr<Object> object;
    if (arg->kind == VariantPyObject || arg->kind == VariantPySequence)
        object = generic::read_python_collection(element, static_cast<py::PyObj*>(arg->value), arg->kind);
    else if (arg->value != nullptr)
        object = checked_object(arg->value);
    if (!object)
        return nullptr;
    auto typed = std::dynamic_pointer_cast<generic::TypedCollection<F>>(object);
    if (!typed)
        throw InvalidCast("Unable to cast object of type '" + object->type().full_name + "' to an array of " +
                          element + ".");
    return typed;
}

} // namespace

std::optional<std::vector<double>> read_doubles(const VariantArg* arg) {
    auto values = collection<form::DoubleForm>(arg, "double");
    if (!values)
        return std::nullopt;
    return values->items();
}

std::optional<std::vector<std::string>> read_strings(const VariantArg* arg, const char* parameter) {
    auto values = collection<form::StringForm>(arg, "string");
    if (!values)
        return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& item : values->items()) {
        if (!item)
            throw ArgumentNull(std::string("Value cannot be null. (Parameter '") + parameter + "')");
        texts.push_back(to_utf8(*item));
    }
    return texts;
}

} // namespace pexalo::standin::builder
