// Python values as behaviour code sees them: plain C++ values read from the views and variants the extension
// hands over, and Python results built through the value callbacks it handed over at start-up.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/object.h"
#include "standin/runtime/python.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pexalo::standin::py {

using Bytes = std::vector<std::uint8_t>;

// A time span, kept apart from the plain 64-bit integers it would otherwise be confused with.
struct TimeSpan {
    ClrTimeSpan ticks = 0;
    bool operator==(const TimeSpan&) const = default;
};

// A Python list or tuple handed to an object-typed parameter; borrowed for the call, read through the
// collection callbacks.
struct Sequence {
    PyObj* object = nullptr;
    bool is_list = false;
};

// What an object-typed parameter received, boxed as managed code would box it.
using Value = std::variant<std::monostate, // None
                           std::shared_ptr<Object>, std::u16string, Bytes, bool, std::int32_t, std::int64_t,
                           std::uint64_t, double, ClrDecimal, ClrDateTime, ClrDateTimeOffset, TimeSpan,
                           ClrGuid, Sequence>;

// Strings and bytes arguments. The plain forms refuse None with ArgumentNullException naming `parameter`;
// UTF-8 forms refuse text with a lone surrogate (FormatException), which has no UTF-8 form.
std::u16string read_u16(const PyStringArg& view, const char* parameter = "value");
std::optional<std::u16string> read_optional_u16(const PyStringArg& view);
std::string read_string(const PyStringArg& view, const char* parameter = "value");
std::optional<std::string> read_optional_string(const PyStringArg& view);
// The same by the address at which entry points receive a view.
inline std::string read_string(const PyStringArg* view, const char* parameter = "value") {
    return read_string(*view, parameter);
}
inline std::optional<std::string> read_optional_string(const PyStringArg* view) {
    return read_optional_string(*view);
}
// Null read as the empty string: namespaces and prefixes, and the members that treat null so.
inline std::string read_string_or_empty(const PyStringArg* view) {
    return read_optional_string(*view).value_or(std::string());
}
// A string argument as UTF-8 for the length of the call, for names that are only looked up or copied:
// ASCII text is read where the argument holds it, other text is converted once. Refuses as read_string.
class StringArg {
public:
    StringArg(const PyStringArg* view, const char* parameter);
    StringArg(const StringArg&) = delete;
    StringArg& operator=(const StringArg&) = delete;
    std::string_view view() const { return m_view; }
    operator std::string_view() const { return m_view; }

private:
    std::string m_converted;
    std::string_view m_view;
};
// Whether a text holds half of a surrogate pair alone, which has no UTF-8 form.
bool has_lone_surrogate(const std::u16string& text);
// The UTF-8 form of a text that came from Python, refused as the UTF-8 forms above refuse it.
std::string utf8_text(const std::u16string& text);
Bytes read_bytes(const PyBytesArg& view, const char* parameter = "value");
std::optional<Bytes> read_optional_bytes(const PyBytesArg& view);

// An object-typed argument (variant kinds 0 to 16). A Python error raised while reading throws
// PythonErrorPending; an unknown kind is an ArgumentException.
Value read_variant(const VariantArg& arg);

// Python results; each returns a new reference or throws PythonErrorPending.
PyObj* make_str(std::string_view utf8);
PyObj* make_bool(bool value);
PyObj* make_int(std::int32_t value);
PyObj* make_int(std::uint32_t value);
PyObj* make_int(std::int64_t value);
PyObj* make_int(std::uint64_t value);
PyObj* make_float(double value);
PyObj* make_char(char16_t unit);
PyObj* make_decimal(const ClrDecimal& value);
PyObj* make_datetime(const ClrDateTime& value);
PyObj* make_datetime(const ClrDateTimeOffset& value);
PyObj* make_timedelta(TimeSpan value);
// A fixed-offset timezone, named when `name` is given.
PyObj* make_timezone(TimeSpan offset, std::optional<std::u16string_view> name = std::nullopt);
PyObj* make_uuid(const ClrGuid& value);
// The wrapper object of a managed object (None for null); the wrapper owns a new handle.
PyObj* make_object(std::shared_ptr<Object> object);
// Any value back into Python; a Sequence comes back as the same object.
PyObj* make_value(const Value& value);

} // namespace pexalo::standin::py
