// The DOM exceptions by their standard names, with the legacy codes of those that have one.
#include "standin/runtime/errors.h"

#include <string_view>

namespace pexalo::standin {

namespace {

struct DomErrorName {
    std::string_view name;
    std::uint16_t code;
};

constexpr DomErrorName kDomErrors[] = {
    {"IndexSizeError", 1},
    {"HierarchyRequestError", 3},
    {"WrongDocumentError", 4},
    {"InvalidCharacterError", 5},
    {"NoModificationAllowedError", 7},
    {"NotFoundError", 8},
    {"NotSupportedError", 9},
    {"InUseAttributeError", 10},
    {"InvalidStateError", 11},
    {"SyntaxError", 12},
    {"InvalidModificationError", 13},
    {"NamespaceError", 14},
    {"InvalidAccessError", 15},
    {"TypeMismatchError", 17},
    {"SecurityError", 18},
    {"NetworkError", 19},
    {"AbortError", 20},
    {"URLMismatchError", 21},
    {"QuotaExceededError", 22},
    {"TimeoutError", 23},
    {"InvalidNodeTypeError", 24},
    {"DataCloneError", 25},
    {"InvalidExpressionError", 51},
    {"XPathTypeError", 52},
};

} // namespace

std::uint16_t dom_error_code(std::string_view name) {
    for (const DomErrorName& e : kDomErrors)
        if (e.name == name)
            return e.code;
    return 0;
}

void throw_dom(std::string_view name, const std::string& message) {
    throw DomError(std::string(name), dom_error_code(name), message);
}

} // namespace pexalo::standin
