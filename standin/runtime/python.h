// The Python side as managed code sees it: only the callbacks handed over at start-up. No Python header.
#pragma once

#include "bridge/abi/interop_hosts.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pexalo::standin::py {

using PyObj = struct _object;

// What the exchange host received, in hand-over order. Null until handed over.
struct Callbacks {
    abi::ExceptionCallback exception = nullptr;
    abi::CatchAndClearErrorCallback catch_and_clear = nullptr;
    abi::U16BufferBuilder u16_buffer = nullptr;
    abi::PyStringBuilder string = nullptr;
    abi::PyStringBuilder unraisable_string = nullptr;
    void** object_api = nullptr;
    void*** static_tables = nullptr;
    void*** generic_tables = nullptr;
    abi::PyBytesBuilder bytes = nullptr;
    bool services_ready = false;
};

Callbacks& callbacks();

// False once the process has started to exit: from then on no Python object is touched, since the
// interpreter may already be gone.
bool interpreter_alive();

// One of the nine static tables; NotSupportedException when it was not handed over.
void** static_table(abi::StaticTable which);

// The object API. The reference changes do nothing once the interpreter is gone.
PyObj* new_none();
void incref(PyObj* obj);
void decref(PyObj* obj);

// A strong reference to a Python object, kept by managed code beyond one call.
class Ref {
public:
    Ref() = default;
    static Ref steal(PyObj* obj) { return Ref(obj); }
    static Ref borrow(PyObj* obj) {
        incref(obj);
        return Ref(obj);
    }
    Ref(const Ref& other) : Ref(borrow(other.m_obj)) {}
    Ref(Ref&& other) noexcept : m_obj(other.m_obj) { other.m_obj = nullptr; }
    Ref& operator=(Ref other) noexcept {
        std::swap(m_obj, other.m_obj);
        return *this;
    }
    ~Ref() { decref(m_obj); }
    PyObj* get() const { return m_obj; }
    PyObj* release() {
        PyObj* obj = m_obj;
        m_obj = nullptr;
        return obj;
    }
    explicit operator bool() const { return m_obj != nullptr; }

private:
    explicit Ref(PyObj* obj) : m_obj(obj) {}
    PyObj* m_obj = nullptr;
};

// Builders: each returns a new reference or throws PythonErrorPending (NotSupported when not handed over).
PyObj* make_str(std::u16string_view text);
PyObj* make_bytes(const void* data, std::size_t length);
// A native UTF-16 string for the extension, which owns and destroys it.
std::u16string* make_u16(std::u16string_view text);

// Reports a managed exception to Python: RuntimeError "Proxy error(<type>): <message>" becomes pending.
// Does nothing when the exception callback was not handed over or the interpreter is gone.
void raise_exception(const std::string& type, const std::string& message);

} // namespace pexalo::standin::py
