// Managed streams: System.IO.Stream, a growable in-memory stream, and a stream over a Python binary file
// that managed code reaches through the raw I/O callbacks.
#pragma once

#include "bridge/abi/records.h"
#include "standin/runtime/object.h"
#include "standin/runtime/python.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pexalo::standin::interop {

class Stream : public Object {
public:
    const TypeInfo& type() const override;

    virtual bool can_read() const = 0;
    virtual bool can_seek() const = 0;
    virtual bool can_write() const = 0;
    virtual std::int64_t length() = 0;
    virtual std::int64_t position() = 0;
    // Up to `count` bytes; 0 only at the end.
    virtual std::int32_t read(void* destination, std::int32_t count) = 0;
    // All `count` bytes, or an exception.
    virtual void write(const void* source, std::int32_t count) = 0;
    virtual std::int64_t seek(std::int64_t offset, std::int32_t origin) = 0;
    virtual void set_length(std::int64_t length) = 0;
    virtual void flush() {}
    // Closing is disposing; a closed stream refuses every further member.
    void dispose() override;

protected:
    virtual void close() {}
    // The new position for a Seek, checked against the origin and the range.
    std::int64_t target_position(std::int64_t offset, std::int32_t origin, std::int64_t current,
                                 std::int64_t end) const;
};

class MemoryStream : public Stream {
public:
    explicit MemoryStream(std::vector<std::uint8_t> data = {}, bool writable = true)
        : m_data(std::move(data)), m_writable(writable) {}
    const TypeInfo& type() const override;

    bool can_read() const override { return true; }
    bool can_seek() const override { return true; }
    bool can_write() const override { return m_writable; }
    std::int64_t length() override { return static_cast<std::int64_t>(m_data.size()); }
    std::int64_t position() override { return m_position; }
    std::int32_t read(void* destination, std::int32_t count) override;
    void write(const void* source, std::int32_t count) override;
    std::int64_t seek(std::int64_t offset, std::int32_t origin) override;
    void set_length(std::int64_t length) override;

    const std::vector<std::uint8_t>& data() const { return m_data; }

private:
    void require_writable() const;
    std::vector<std::uint8_t> m_data;
    std::int64_t m_position = 0;
    bool m_writable;
};

// A Python binary file seen as a managed stream. It keeps its own reference to the file, so the stream may
// outlive the call that received it; once the interpreter has ended it no longer touches the file.
class PyFileStream : public Stream {
public:
    explicit PyFileStream(py::PyObj* file) : m_file(py::Ref::borrow(file)) {}
    const TypeInfo& type() const override;

    bool can_read() const override;
    bool can_seek() const override;
    bool can_write() const override;
    std::int64_t length() override;
    std::int64_t position() override;
    std::int32_t read(void* destination, std::int32_t count) override;
    void write(const void* source, std::int32_t count) override;
    std::int64_t seek(std::int64_t offset, std::int32_t origin) override;
    void set_length(std::int64_t length) override;
    void flush() override;

protected:
    void close() override;

private:
    py::PyObj* file() const;
    py::Ref m_file;
};

// The managed stream a Stream parameter received: null, a managed stream (by handle), or a Python binary
// file (kind 2), which gets a PyFileStream. A disposed managed stream is refused unless `allow_disposed`.
std::shared_ptr<Stream> stream_argument(const VariantArg& arg, bool allow_disposed = false);

} // namespace pexalo::standin::interop
