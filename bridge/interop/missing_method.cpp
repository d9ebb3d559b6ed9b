/*
 * Composes the binding error text from the type, assembly, method and code, ending for example in
 * "Method 'Dispose' not found (error=5)".
 */
#include "bridge/interop/missing_method.h"

namespace {
// Appending a null pointer to a std::string is undefined, so null becomes an empty text.
const char* or_empty(const char* text) {
    return text != nullptr ? text : "";
}
} // namespace

std::string missing_method_error_message(const char* assembly, const char* type, const char* method,
                                         int code) {
    std::string text = "While initializing the host for the '";
    text += or_empty(type);
    text += " (Assembly=";
    text += or_empty(assembly);
    text += ")' type, an error occurred - Method '";
    text += or_empty(method);
    text += "' not found (error=";
    text += std::to_string(code);
    text += ")";
    return text;
}
