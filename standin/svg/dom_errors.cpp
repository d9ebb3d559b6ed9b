#include "standin/svg/dom_errors.h"

namespace pexalo::standin::svg {

DomError dom_error(DomCode code, const std::string& message) {
    const char* name = "Error";
    switch (code) {
    case DomCode::IndexSize:
        name = "IndexSizeError";
        break;
    case DomCode::NoModificationAllowed:
        name = "NoModificationAllowedError";
        break;
    case DomCode::NotSupported:
        name = "NotSupportedError";
        break;
    case DomCode::InvalidState:
        name = "InvalidStateError";
        break;
    case DomCode::Syntax:
        name = "SyntaxError";
        break;
    case DomCode::InvalidAccess:
        name = "InvalidAccessError";
        break;
    }
    return DomError(name, static_cast<std::uint16_t>(code), message);
}

void refuse_read_only() {
    throw dom_error(DomCode::NoModificationAllowed, "The value is read-only.");
}

} // namespace pexalo::standin::svg
