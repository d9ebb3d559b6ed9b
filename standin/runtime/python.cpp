#include "standin/runtime/python.h"

#include "standin/runtime/errors.h"
#include "standin/runtime/object.h"

#include <atomic>
#include <cstdlib>
#include <limits>

namespace pexalo::standin::py {

namespace {

std::atomic<bool> g_exiting{false};

void on_exit() {
    g_exiting = true;
}

template <class Fn> Fn object_api(abi::ObjectApiSlot slot) {
    void** table = callbacks().object_api;
    return table == nullptr ? nullptr : reinterpret_cast<Fn>(table[slot]);
}

std::int32_t checked_count(std::size_t n) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw OverflowError("the text or buffer is too long to hand over");
    return static_cast<std::int32_t>(n);
}

// A message quotes texts as given; a control character among them is written as \xNN, so that it shows
// and cannot end or break the line the message is read in.
std::u16string escaped_controls(std::u16string text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::u16string out;
    out.reserve(text.size());
    for (char16_t unit : text) {
        if (unit < 0x20 || unit == 0x7F) {
            out += u"\\x";
            out += char16_t(hex[unit >> 4]);
            out += char16_t(hex[unit & 0xF]);
        } else {
            out += unit;
        }
    }
    return out;
}

} // namespace

Callbacks& callbacks() {
    // Never destroyed, and the exit hook is registered on first use: the interpreter has finished by the
    // time exit handlers run, so references are no longer touched from then on.
    static Callbacks* c = [] {
        std::atexit(on_exit);
        return new Callbacks;
    }();
    return *c;
}

bool interpreter_alive() {
    return !g_exiting.load();
}

void** static_table(abi::StaticTable which) {
    void*** tables = callbacks().static_tables;
    void** table = tables == nullptr ? nullptr : tables[which];
    if (table == nullptr)
        throw NotSupported("the Python callback table " + std::to_string(int(which)) +
                           " was not handed over");
    return table;
}

PyObj* new_none() {
    auto fn = object_api<abi::PyNoneGetter>(abi::ObjApiGetNone);
    if (fn == nullptr)
        throw NotSupported("the Python object API was not handed over");
    return fn();
}

void incref(PyObj* obj) {
    if (obj == nullptr || !interpreter_alive())
        return;
    if (auto fn = object_api<abi::PyRefChanger>(abi::ObjApiXIncRef))
        fn(obj);
}

void decref(PyObj* obj) {
    if (obj == nullptr || !interpreter_alive())
        return;
    if (auto fn = object_api<abi::PyRefChanger>(abi::ObjApiXDecRef))
        fn(obj);
}

PyObj* make_str(std::u16string_view text) {
    auto fn = callbacks().string;
    if (fn == nullptr)
        throw NotSupported("the Python string builder was not handed over");
    PyObj* s = fn(text.data(), checked_count(text.size()));
    if (s == nullptr)
        throw PythonErrorPending{};
    return s;
}

PyObj* make_bytes(const void* data, std::size_t length) {
    auto fn = callbacks().bytes;
    if (fn == nullptr)
        throw NotSupported("the Python bytes builder was not handed over");
    PyObj* b = fn(static_cast<const char*>(data), checked_count(length));
    if (b == nullptr)
        throw PythonErrorPending{};
    return b;
}

std::u16string* make_u16(std::u16string_view text) {
    auto fn = callbacks().u16_buffer;
    if (fn == nullptr)
        throw NotSupported("the UTF-16 builder was not handed over");
    return fn(text.data(), checked_count(text.size()));
}

void raise_exception(const std::string& type, const std::string& message) {
    Callbacks& c = callbacks();
    if (c.exception == nullptr || !interpreter_alive())
        return;
    // A text may quote bytes that are no UTF-8 (a file's, a library's): each invalid sequence is written as
    // U+FFFD, as text of this runtime is wherever it has no UTF-8 form, so that the rest of the message
    // stays. Only a text that cannot be built at all becomes null, which the callback shows as "<unknown>".
    auto build = [&](const std::string& text) -> PyObj* {
        if (c.unraisable_string == nullptr)
            return nullptr;
        std::u16string u = escaped_controls(to_u16(valid_utf8(text)));
        return c.unraisable_string(u.data(),
                                   static_cast<std::int32_t>(std::min<std::size_t>(u.size(), INT32_MAX)));
    };
    PyObj* first = nullptr;
    PyObj* second = nullptr;
    try {
        first = build(type);
        second = build(message);
    } catch (const std::exception&) {
        // no memory for the text: leave it null
    }
    c.exception(first, second); // takes both
}

} // namespace pexalo::standin::py
