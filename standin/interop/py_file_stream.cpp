// A Python binary file as a managed stream, through the raw I/O callbacks. A callback that failed left its
// Python error pending; that error is what the caller sees.
#include "standin/interop/streams.h"

#include "bridge/abi/builtin_tables.h"
#include "standin/runtime/errors.h"

namespace pexalo::standin::interop {

namespace {

// The cast is unchecked, so the entry under abi::StaticRawIo must have exactly the layout of
// abi::PyRawIoCallbacks.
const abi::PyRawIoCallbacks& rawio() {
    return *reinterpret_cast<const abi::PyRawIoCallbacks*>(py::static_table(abi::StaticRawIo));
}

// A negative result becomes PythonErrorPending; zero and above pass through with their type, so
// flags, counts and 64-bit positions share this check.
template <class T> T checked(T result) {
    if (result < 0)
        throw PythonErrorPending{};
    return result;
}

} // namespace

const TypeInfo& PyFileStream::type() const {
    // The qualified Stream::type() call skips virtual dispatch; a virtual call would re-enter this
    // function while the static is being initialised.
    static const TypeInfo& type =
        TypeGraph::instance().define_class("Pexalo.WrpGen.Interop.PyRawIoStream", &Stream::type());
    return type;
}

// The callbacks other than close get their pointer here, so none of them receives the file after
// the interpreter has ended.
py::PyObj* PyFileStream::file() const {
    if (!py::interpreter_alive())
        throw ObjectDisposed("Cannot access a closed file: the Python interpreter has ended.");
    return m_file.get();
}

bool PyFileStream::can_read() const {
    return checked(rawio().readable(file())) == 1;
}
bool PyFileStream::can_seek() const {
    return checked(rawio().seekable(file())) == 1;
}
bool PyFileStream::can_write() const {
    return checked(rawio().writable(file())) == 1;
}

std::int64_t PyFileStream::length() {
    std::int64_t length = rawio().length(file());
    // -3 and -2 are singled out before checked(), which would turn them into PythonErrorPending
    // like any other negative value.
    if (length == -3)
        throw ObjectDisposed("Cannot access a closed file.");
    if (length == -2)
        throw NotSupported("Stream does not support seeking.");
    return checked(length);
}

std::int64_t PyFileStream::position() {
    return checked(rawio().tell(file()));
}

std::int32_t PyFileStream::read(void* destination, std::int32_t count) {
    if (count < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'count')");
    return checked(rawio().read(file(), destination, count));
}

void PyFileStream::write(const void* source, std::int32_t count) {
    if (count < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'count')");
    const char* at = static_cast<const char*>(source);
    // The file may take only part of the data: of 10 bytes, a write of 4 moves the start on by 4
    // and leaves 6 for the next round. A count of 0 still makes one call, so a failure can be
    // reported.
    do {
        std::int32_t written = checked(rawio().write(file(), at, count));
        // A file that accepts nothing would have this loop run for ever.
        if (written == 0 && count > 0)
            throw IOError("The Python stream accepted no bytes.");
        at += written;
        count -= written;
    } while (count > 0);
}

std::int64_t PyFileStream::seek(std::int64_t offset, std::int32_t origin) {
    if (origin < 0 || origin > 2)
        throw ArgumentError("Invalid seek origin. (Parameter 'origin')");
    return checked(rawio().seek(file(), offset, origin));
}

void PyFileStream::set_length(std::int64_t length) {
    if (length < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'value')");
    checked(rawio().truncate(file(), length));
}

void PyFileStream::flush() {
    checked(rawio().flush(file()));
}

// Uses m_file directly because file() throws once the interpreter has ended, whereas closing then
// does nothing.
void PyFileStream::close() {
    if (py::interpreter_alive())
        rawio().close(m_file.get());
}

} // namespace pexalo::standin::interop
