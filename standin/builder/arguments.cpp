/*
 * Reads an array argument of a builder call into a vector held by value, or nullopt when there is
 * no array, and leaves conversion of the elements to the generic readers.
 */
#include "standin/builder/arguments.h"

#include "standin/interop/generic/python_side.h"

namespace pexalo::standin::builder {

std::optional<std::vector<double>> read_doubles(const VariantArg* arg) {
    // A missing argument record and a record without a value both count as a null array. An empty
    // array passes this test and goes on to the reader, so callers can tell the two apart.
    if (arg == nullptr || arg->value == nullptr)
        return std::nullopt;
    return generic::read_elements(*arg, generic::element::doubles, generic::Parameter::Array);
}

std::optional<std::vector<std::string>> read_strings(const VariantArg* arg, const char* parameter) {
    if (arg == nullptr || arg->value == nullptr)
        return std::nullopt;
    return generic::read_texts(*arg, generic::Parameter::Array, parameter);
}

} // namespace pexalo::standin::builder
