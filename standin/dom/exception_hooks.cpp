// The exception classes that Python can make and read: PlatformException, SVGException and DOMException.
#include "standin/dom/hooks.h"
#include "standin_api/svg.dom/DOMException.h"
#include "standin_api/svg/PlatformException.h"
#include "standin_api/svg/SVGException.h"

using namespace pexalo::standin;
using namespace pexalo::standin::dom;
using namespace pexalo::standin::dom::hooks;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace svg_hook = pexalo::hooks::svg;

namespace {

// An exception object as managed code holds one: its message, and for DOM and SVG exceptions a name and
// a code.
class ExceptionObject : public Object {
public:
    ExceptionObject(const TypeInfo& type, std::string name, std::uint16_t code, std::string message)
        : m_type(type), m_name(std::move(name)), m_code(code), m_message(std::move(message)) {}
    const TypeInfo& type() const override { return m_type; }
    std::u16string to_string() const override {
        std::string text = m_type.full_name;
        if (!m_message.empty())
            text += ": " + m_message;
        return to_u16(text);
    }
    const std::string& name() const { return m_name; }
    std::uint16_t code() const { return m_code; }

private:
    const TypeInfo& m_type;
    std::string m_name;
    std::uint16_t m_code;
    std::string m_message;
};

ClrHandle make_exception(const TypeInfo& type, std::string name, std::uint16_t code, std::string message) {
    return make_handle(std::make_shared<ExceptionObject>(type, std::move(name), code, std::move(message)));
}

} // namespace

ClrHandle svg_hook::PlatformException_ctor_000_PlatformException() {
    return make_exception(api::pexalo_ti_0C468524_PlatformException(), {}, 0, "A platform error occurred.");
}

ClrHandle svg_hook::PlatformException_ctor_001_PlatformException(const PyStringArg* message) {
    return make_exception(api::pexalo_ti_0C468524_PlatformException(), {}, 0,
                          py::read_optional_string(message).value_or(""));
}

ClrHandle svg_hook::SVGException_ctor_000_SVGException(std::uint16_t code) {
    return make_exception(api::pexalo_ti_D98AEDA6_SVGException(), {}, code,
                          "SVG error " + std::to_string(code));
}

std::uint16_t svg_hook::SVGException_get_Code(ClrHandle self) {
    return unwrap<ExceptionObject>(self)->code();
}

// The codes of SVG 1.1's SVGException.
std::uint16_t svg_hook::SVGException_getsa_SVG_WRONG_TYPE_ERR() {
    return 0;
}
std::uint16_t svg_hook::SVGException_getsa_SVG_INVALID_VALUE_ERR() {
    return 1;
}
std::uint16_t svg_hook::SVGException_getsa_SVG_MATRIX_NOT_INVERTABLE() {
    return 2;
}

ClrHandle dom_hook::DOMException_ctor_000_DOMException(const PyStringArg* message) {
    return make_exception(api::pexalo_ti_B5EE6E1B_DOMException(), "Error", 0,
                          py::read_optional_string(message).value_or(""));
}

ClrHandle dom_hook::DOMException_ctor_001_DOMException(const PyStringArg* name, const PyStringArg* message) {
    std::string error_name = py::read_optional_string(name).value_or("Error");
    const std::uint16_t code = dom_error_code(error_name);
    return make_exception(api::pexalo_ti_B5EE6E1B_DOMException(), std::move(error_name), code,
                          py::read_optional_string(message).value_or(""));
}

std::uint16_t dom_hook::DOMException_get_Code(ClrHandle self) {
    return unwrap<ExceptionObject>(self)->code();
}

_object* dom_hook::DOMException_get_Name(ClrHandle self) {
    return py::make_str(unwrap<ExceptionObject>(self)->name());
}

// The legacy codes of the DOM standard, and the two of DOM Level 3 XPath.
std::uint16_t dom_hook::DOMException_getsa_INDEX_SIZE_ERR() {
    return 1;
}
std::uint16_t dom_hook::DOMException_getsa_DOMSTRING_SIZE_ERR() {
    return 2;
}
std::uint16_t dom_hook::DOMException_getsa_HIERARCHY_REQUEST_ERR() {
    return 3;
}
std::uint16_t dom_hook::DOMException_getsa_WRONG_DOCUMENT_ERR() {
    return 4;
}
std::uint16_t dom_hook::DOMException_getsa_INVALID_CHARACTER_ERR() {
    return 5;
}
std::uint16_t dom_hook::DOMException_getsa_NO_DATA_ALLOWED_ERR() {
    return 6;
}
std::uint16_t dom_hook::DOMException_getsa_NO_MODIFICATION_ALLOWED_ERR() {
    return 7;
}
std::uint16_t dom_hook::DOMException_getsa_NOT_FOUND_ERR() {
    return 8;
}
std::uint16_t dom_hook::DOMException_getsa_NOT_SUPPORTED_ERR() {
    return 9;
}
std::uint16_t dom_hook::DOMException_getsa_INUSE_ATTRIBUTE_ERR() {
    return 10;
}
std::uint16_t dom_hook::DOMException_getsa_INVALID_STATE_ERR() {
    return 11;
}
std::uint16_t dom_hook::DOMException_getsa_SYNTAX_ERR() {
    return 12;
}
std::uint16_t dom_hook::DOMException_getsa_INVALID_MODIFICATION_ERR() {
    return 13;
}
std::uint16_t dom_hook::DOMException_getsa_NAMESPACE_ERR() {
    return 14;
}
std::uint16_t dom_hook::DOMException_getsa_INVALID_ACCESS_ERR() {
    return 15;
}
std::uint16_t dom_hook::DOMException_getsa_VALIDATION_ERR() {
    return 16;
}
std::uint16_t dom_hook::DOMException_getsa_TYPE_MISMATCH_ERR() {
    return 17;
}
std::uint16_t dom_hook::DOMException_getsa_SECURITY_ERR() {
    return 18;
}
std::uint16_t dom_hook::DOMException_getsa_NETWORK_ERR() {
    return 19;
}
std::uint16_t dom_hook::DOMException_getsa_ABORT_ERR() {
    return 20;
}
std::uint16_t dom_hook::DOMException_getsa_URL_MISMATCH_ERR() {
    return 21;
}
std::uint16_t dom_hook::DOMException_getsa_QUOTA_EXCEEDED_ERR() {
    return 22;
}
std::uint16_t dom_hook::DOMException_getsa_TIMEOUT_ERR() {
    return 23;
}
std::uint16_t dom_hook::DOMException_getsa_INVALID_NODE_TYPE_ERR() {
    return 24;
}
std::uint16_t dom_hook::DOMException_getsa_DATA_CLONE_ERR() {
    return 25;
}
std::uint16_t dom_hook::DOMException_getsa_INVALID_EXPRESSION_ERR() {
    return 51;
}
std::uint16_t dom_hook::DOMException_getsa_TYPE_ERR() {
    return 52;
}
