// Paint, colour, clip path, mask layer and filter function values.
#include "standin/builder/paint.h"
#include "standin/builder/keywords.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/pyvalue.h"

#include <algorithm>
#include <cstring>

namespace pexalo::standin::builder {

// An id that the plain form can't hold (blanks, quotes, parentheses, control characters) is written as an
// escaped string, so that no id can end the reference early or make it a bad url.
std::string reference(const PyStringArg* id, const char* parameter) {
    std::string name = py::read_string(id, parameter);
    if (name.empty())
        throw ArgumentError(std::string("'") + parameter + "' must not be empty");
    bool plain = std::none_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F || std::strchr("\"'()\\", c) != nullptr;
    });
    if (plain)
        return "url(#" + name + ")";
    std::string text = "url(\"#";
    for (char c : name) {
        if (c == '\n' || c == '\r' || c == '\f')
            throw ArgumentError(std::string("'") + parameter + "' must not contain a line break");
        if (c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + "\")";
}

std::string percentage_function(const char* name, double percentage) {
    return std::string(name) + "(" + number(percentage, "percentage") + "%)";
}

} // namespace pexalo::standin::builder
