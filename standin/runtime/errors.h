// Managed exceptions of the stand-in. Behaviour code throws them; the marshalling layer turns each into the
// exception callback, which Python sees as RuntimeError "Proxy error(<type>): <message>".
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pexalo::standin {

class ManagedError : public std::runtime_error {
public:
    ManagedError(std::string type, const std::string& message)
        : std::runtime_error(message), m_type(std::move(type)), m_message(message) {}
    // The managed exception's type name, for example "ArgumentException".
    const std::string& type_name() const { return m_type; }
    // The whole message: what() ends at the first NUL that a quoted text may hold.
    const std::string& message() const { return m_message; }

private:
    std::string m_type;
    std::string m_message;
};

#define PEXALO_MANAGED_ERROR(Name, Managed)                                                                  \
    struct Name : ManagedError {                                                                             \
        explicit Name(const std::string& message) : ManagedError(Managed, message) {}                        \
    };

PEXALO_MANAGED_ERROR(NotSupported, "NotSupportedException")
PEXALO_MANAGED_ERROR(ArgumentError, "ArgumentException")
PEXALO_MANAGED_ERROR(ArgumentNull, "ArgumentNullException")
PEXALO_MANAGED_ERROR(ArgumentOutOfRange, "ArgumentOutOfRangeException")
PEXALO_MANAGED_ERROR(InvalidOperation, "InvalidOperationException")
PEXALO_MANAGED_ERROR(InvalidCast, "InvalidCastException")
PEXALO_MANAGED_ERROR(NullReference, "NullReferenceException")
PEXALO_MANAGED_ERROR(ObjectDisposed, "ObjectDisposedException")
PEXALO_MANAGED_ERROR(IndexOutOfRange, "IndexOutOfRangeException")
PEXALO_MANAGED_ERROR(KeyNotFound, "KeyNotFoundException")
PEXALO_MANAGED_ERROR(FormatError, "FormatException")
PEXALO_MANAGED_ERROR(IOError, "IOException")
PEXALO_MANAGED_ERROR(FileNotFound, "FileNotFoundException")
PEXALO_MANAGED_ERROR(OverflowError, "OverflowException")
PEXALO_MANAGED_ERROR(HttpRequestError, "HttpRequestException")
PEXALO_MANAGED_ERROR(TimeoutError, "TimeoutException")
PEXALO_MANAGED_ERROR(UnauthorizedAccess, "UnauthorizedAccessException")
PEXALO_MANAGED_ERROR(XmlError, "XmlException")

#undef PEXALO_MANAGED_ERROR

// A DOM exception: its standard name (for example "HierarchyRequestError") and legacy code (0 for names
// that have none). The message starts with the name, so it shows in the Python error.
class DomError : public ManagedError {
public:
    DomError(std::string name, std::uint16_t code, const std::string& message)
        : ManagedError("DOMException", name + ": " + message), m_name(std::move(name)), m_code(code) {}
    const std::string& name() const { return m_name; }
    std::uint16_t code() const { return m_code; }

private:
    std::string m_name;
    std::uint16_t m_code;
};

// Throws the DOM exception of a standard name ("HierarchyRequestError"), with the name's legacy code.
[[noreturn]] void throw_dom(std::string_view name, const std::string& message);
// The legacy code of a DOM exception name; 0 for names that have none.
std::uint16_t dom_error_code(std::string_view name);

// Thrown when a Python callback failed and left its error pending: the marshalling layer returns without
// reporting anything further, so the Python error is what the caller sees.
struct PythonErrorPending {};

// The standard refusal of a null argument: ArgumentNullException "Value cannot be null. (Parameter
// '<name>')".
[[noreturn]] void throw_null(const std::string& parameter);

// The standard refusal of an entry point that has no behaviour: "<Type>.<Member> is not supported".
[[noreturn]] void not_supported(const std::string& type, const std::string& member);

} // namespace pexalo::standin
