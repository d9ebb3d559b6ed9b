#include "standin/runtime/pyvalue.h"

#include "bridge/abi/value_tables.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/handles.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

namespace pexalo::standin::py {

namespace {

const abi::PyReadCallbacks& read_table() {
    return *reinterpret_cast<const abi::PyReadCallbacks*>(static_table(abi::StaticRead));
}

const abi::PyWriteCallbacks& write_table() {
    return *reinterpret_cast<const abi::PyWriteCallbacks*>(static_table(abi::StaticWrite));
}

const abi::PyBufferCallbacks& buffer_table() {
    return *reinterpret_cast<const abi::PyBufferCallbacks*>(static_table(abi::StaticBuffer));
}

// A callback result of 0 means that a Python error is pending.
int checked(int result) {
    if (result == 0)
        throw PythonErrorPending{};
    return result;
}

PyObj* checked(PyObj* result) {
    if (result == nullptr)
        throw PythonErrorPending{};
    return result;
}

std::u16string code_units(const PyStringArg& view) {
    std::u16string text;
    text.reserve(static_cast<std::size_t>(view.length));
    for (std::int32_t i = 0; i < view.length; ++i) {
        const char32_t cp = view.width == 1   ? static_cast<const std::uint8_t*>(view.data)[i]
                            : view.width == 2 ? static_cast<const std::uint16_t*>(view.data)[i]
                                              : static_cast<const std::uint32_t*>(view.data)[i];
        append_utf16(text, cp);
    }
    return text;
}

// Text of one byte a character (Latin-1) has no surrogates and goes to UTF-8 directly; most names and
// values that Python hands over are such text, and most of that is ASCII, which is copied as it is.
std::string utf8_of_latin1(const std::uint8_t* data, std::size_t length) {
    std::size_t wide = 0;
    for (std::size_t i = 0; i < length; ++i)
        wide += data[i] >> 7;
    std::string out(length + wide, '\0');
    if (wide == 0) {
        std::memcpy(out.data(), data, length);
        return out;
    }
    char* at = out.data();
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t c = data[i];
        if (c < 0x80) {
            *at++ = static_cast<char>(c);
        } else {
            *at++ = static_cast<char>(0xC0 | (c >> 6));
            *at++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf8_of(const PyStringArg& view) {
    if (view.width == 1)
        return utf8_of_latin1(static_cast<const std::uint8_t*>(view.data),
                              static_cast<std::size_t>(std::max(view.length, 0)));
    return utf8_text(code_units(view));
}

Bytes copy_bytes(const PyBytesArg& view) {
    const auto* data = static_cast<const std::uint8_t*>(view.data);
    return view.length <= 0 ? Bytes{} : Bytes(data, data + view.length);
}

// The bytes of a bytes-like object, copied out through a buffer record that is always released.
Bytes read_buffer(PyObj* obj) {
    const abi::PyBufferCallbacks& table = buffer_table();
    std::vector<unsigned char> record(static_cast<std::size_t>(table.sizeof_buffer()));
    table.create_buffer(record.data());
    PyBytesArg view{0, -1, nullptr};
    const int result = table.read_buffer_view(obj, record.data(), &view);
    Bytes bytes = result != 0 ? copy_bytes(view) : Bytes{};
    if (view.acquired)
        table.release_buffer(record.data());
    checked(result);
    return bytes;
}

Value read_integer(PyObj* obj) {
    std::int64_t bits = 0;
    switch (checked(read_table().read_vers_long(obj, &bits))) {
    case 1:
        return static_cast<std::int32_t>(bits);
    case 2:
        return bits;
    default:
        return static_cast<std::uint64_t>(bits);
    }
}

// A datetime or time: a DateTime, or a DateTimeOffset when it carries a UTC offset.
Value read_clock(PyObj* obj, int (*reader)(PyObj*, std::int64_t*)) {
    std::int64_t words[2] = {0, 0};
    if (checked(reader(obj, words)) == 2)
        return ClrDateTimeOffset{words[0], words[1]};
    return ClrDateTime{words[0], 0};
}

Value read_python_value(std::int32_t kind, PyObj* obj) {
    const abi::PyReadCallbacks& table = read_table();
    switch (kind) {
    case VariantStr: {
        PyStringArg view{-1, 0, nullptr};
        checked(table.read_string(obj, &view));
        return code_units(view);
    }
    case VariantBuffer:
        return read_buffer(obj);
    case VariantBool:
        return table.read_bool(obj);
    case VariantInt:
        return read_integer(obj);
    case VariantFloat: {
        double value = 0;
        checked(table.read_double(obj, &value));
        return value;
    }
    case VariantDecimal:
    case VariantDecimalTuple: {
        std::uint32_t words[4] = {0, 0, 0, 0};
        auto reader = kind == VariantDecimal ? table.read_decimal : table.read_decimal_tuple;
        checked(reader(obj, words));
        return ClrDecimal{words[0], words[1], words[2], words[3]};
    }
    case VariantDateTime:
        return read_clock(obj, table.read_vers_datetime);
    case VariantTime:
        return read_clock(obj, table.read_vers_time);
    case VariantDate: {
        std::int64_t ticks = 0;
        checked(table.read_vers_date(obj, &ticks));
        return ClrDateTime{ticks, 0};
    }
    case VariantTimeDelta: {
        TimeSpan span;
        checked(table.read_datetimedelta(obj, &span.ticks));
        return span;
    }
    case VariantUuid: {
        ClrGuid guid{};
        checked(table.read_guid(obj, guid.bytes));
        return guid;
    }
    case VariantList:
    case VariantTuple:
        return Sequence{obj, kind == VariantList};
    default:
        throw ArgumentError("Unknown variant kind " + std::to_string(kind) + ".");
    }
}

} // namespace

bool has_lone_surrogate(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            ++i;
        else if (unit >= 0xD800 && unit < 0xE000)
            return true;
    }
    return false;
}

std::string utf8_text(const std::u16string& text) {
    if (has_lone_surrogate(text))
        throw FormatError("The string contains a lone surrogate and has no UTF-8 form.");
    return to_utf8(text);
}

std::u16string read_u16(const PyStringArg& view, const char* parameter) {
    if (view.length < 0)
        throw_null(parameter);
    return code_units(view);
}

std::optional<std::u16string> read_optional_u16(const PyStringArg& view) {
    return view.length < 0 ? std::nullopt : std::optional(code_units(view));
}

std::string read_string(const PyStringArg& view, const char* parameter) {
    if (view.length < 0)
        throw_null(parameter);
    return utf8_of(view);
}

StringArg::StringArg(const PyStringArg* view, const char* parameter) {
    if (view->length < 0)
        throw_null(parameter);
    const auto* data = static_cast<const char*>(view->data);
    const auto length = static_cast<std::size_t>(view->length);
    if (view->width == 1 && std::all_of(data, data + length, [](char c) { return (c & 0x80) == 0; })) {
        m_view = std::string_view(data, length);
        return;
    }
    m_converted = utf8_of(*view);
    m_view = m_converted;
}

std::optional<std::string> read_optional_string(const PyStringArg& view) {
    return view.length < 0 ? std::nullopt : std::optional(utf8_of(view));
}

Bytes read_bytes(const PyBytesArg& view, const char* parameter) {
    if (view.length < 0)
        throw_null(parameter);
    return copy_bytes(view);
}

std::optional<Bytes> read_optional_bytes(const PyBytesArg& view) {
    return view.length < 0 ? std::nullopt : std::optional(copy_bytes(view));
}

Value read_variant(const VariantArg& arg) {
    switch (arg.kind) {
    case VariantNone:
        return std::monostate{};
    case VariantClrRef:
    case VariantClrStc:
        return checked_object(arg.value, true);
    default:
        return read_python_value(arg.kind, static_cast<PyObj*>(arg.value));
    }
}

PyObj* make_str(std::string_view utf8) {
    // Short ASCII text, most names and values, is widened on the stack.
    char16_t units[64];
    if (utf8.size() <= std::size(units) &&
        std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
        std::copy(utf8.begin(), utf8.end(), units);
        return make_str(std::u16string_view(units, utf8.size()));
    }
    return make_str(std::u16string_view(to_u16(utf8)));
}

PyObj* make_bool(bool value) {
    return checked(write_table().write_bool(value ? 1 : 0));
}

PyObj* make_int(std::int32_t value) {
    return checked(write_table().write_long(value));
}

PyObj* make_int(std::uint32_t value) {
    return checked(write_table().write_ulong(value));
}

PyObj* make_int(std::int64_t value) {
    return checked(write_table().write_longlong(value));
}

PyObj* make_int(std::uint64_t value) {
    return checked(write_table().write_ulonglong(value));
}

PyObj* make_float(double value) {
    return checked(write_table().write_double(value));
}

PyObj* make_char(char16_t unit) {
    return checked(write_table().write_char(unit));
}

PyObj* make_decimal(const ClrDecimal& value) {
    const std::uint32_t words[4] = {value.low, value.middle, value.high, value.flags};
    return checked(write_table().write_decimal(words));
}

PyObj* make_datetime(const ClrDateTime& value) {
    const std::int64_t words[2] = {value.ticks_and_kind, value.utc_offset};
    return checked(write_table().write_date_time(words));
}

PyObj* make_datetime(const ClrDateTimeOffset& value) {
    const std::int64_t words[2] = {value.local_ticks, value.offset};
    return checked(write_table().write_date_time_offset(words));
}

PyObj* make_timedelta(TimeSpan value) {
    return checked(write_table().write_datetimedelta(value.ticks));
}

PyObj* make_timezone(TimeSpan offset, std::optional<std::u16string_view> name) {
    if (name && name->size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw OverflowError("The time zone name is too long.");
    const char16_t* text = name ? name->data() : nullptr;
    const std::int32_t count = name ? static_cast<std::int32_t>(name->size()) : -1;
    return checked(write_table().write_timezone(text, count, offset.ticks));
}

PyObj* make_uuid(const ClrGuid& value) {
    return checked(write_table().write_guid(value.bytes));
}

PyObj* make_object(std::shared_ptr<Object> object) {
    if (!object)
        return new_none();
    const std::int64_t key = object->type().key;
    // The callback consumes the handle whatever happens.
    return checked(write_table().write_tpo(make_handle(std::move(object)), key));
}

PyObj* make_value(const Value& value) {
    struct Maker {
        PyObj* operator()(std::monostate) const { return new_none(); }
        PyObj* operator()(const std::shared_ptr<Object>& o) const { return make_object(o); }
        PyObj* operator()(const std::u16string& s) const { return py::make_str(std::u16string_view(s)); }
        PyObj* operator()(const Bytes& b) const { return make_bytes(b.data(), b.size()); }
        PyObj* operator()(bool b) const { return make_bool(b); }
        PyObj* operator()(std::int32_t i) const { return make_int(i); }
        PyObj* operator()(std::int64_t i) const { return make_int(i); }
        PyObj* operator()(std::uint64_t i) const { return make_int(i); }
        PyObj* operator()(double d) const { return make_float(d); }
        PyObj* operator()(const ClrDecimal& d) const { return make_decimal(d); }
        PyObj* operator()(const ClrDateTime& d) const { return make_datetime(d); }
        PyObj* operator()(const ClrDateTimeOffset& d) const { return make_datetime(d); }
        PyObj* operator()(TimeSpan t) const { return make_timedelta(t); }
        PyObj* operator()(const ClrGuid& g) const { return make_uuid(g); }
        PyObj* operator()(const Sequence& s) const {
            incref(s.object);
            return s.object;
        }
    };
    return std::visit(Maker{}, value);
}

} // namespace pexalo::standin::py
