/*
 * Supplies the shared behaviour of managed streams, a growable in-memory stream, and the
 * conversion of a tagged argument into a stream. The in-memory stream works on one buffer and one
 * position: read and write start at the position and advance it, seek may put it past the end, and
 * set_length pulls it back when the buffer ends before it. Disposing runs the subclass's close()
 * before Object::dispose().
 */
#include "standin/interop/streams.h"

#include "standin/interop/builtin_support.h"
#include "standin/runtime/handles.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pexalo::standin::interop {

const TypeInfo& Stream::type() const {
    return stream_type();
}

void Stream::dispose() {
    if (!disposed())
        close();
    Object::dispose();
}

std::int64_t Stream::target_position(std::int64_t offset, std::int32_t origin, std::int64_t current,
                                     std::int64_t end) const {
    std::int64_t base = 0;
    switch (origin) {
    case 0:
        break;
    case 1:
        base = current;
        break;
    case 2:
        base = end;
        break;
    default:
        throw ArgumentError("Invalid seek origin. (Parameter 'origin')");
    }
    // The first test keeps base + offset from overflowing, so it must come before the sum. With an
    // end of 10 and origin 2, an offset of -3 gives 7 and one of -11 is refused; a target past the
    // end is allowed.
    if ((offset > 0 && base > std::numeric_limits<std::int64_t>::max() - offset) || base + offset < 0)
        throw IOError("An attempt was made to move the position before the beginning of the stream.");
    return base + offset;
}

const TypeInfo& MemoryStream::type() const {
    static const TypeInfo& type =
        TypeGraph::instance().define_class("System.IO.MemoryStream", &stream_type());
    return type;
}

std::int32_t MemoryStream::read(void* destination, std::int32_t count) {
    if (count < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'count')");
    std::int64_t size = length();
    // A seek can leave the position past the end, so this also keeps size - m_position positive
    // below. With size 10, position 8 and count 5, 2 bytes are read.
    if (m_position >= size || count == 0)
        return 0;
    std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(count, size - m_position));
    std::memcpy(destination, m_data.data() + m_position, static_cast<std::size_t>(n));
    m_position += n;
    return n;
}

void MemoryStream::require_writable() const {
    if (!m_writable)
        throw NotSupported("Stream does not support writing.");
}

void MemoryStream::write(const void* source, std::int32_t count) {
    require_writable();
    if (count < 0)
        throw ArgumentOutOfRange("Non-negative number required. (Parameter 'count')");
    // The position may lie anywhere past the end (a seek does not check it), so the end is not added up
    // before it is known to fit.
    constexpr std::int64_t kMaxLength = std::numeric_limits<std::int32_t>::max();
    if (m_position > kMaxLength - count)
        throw IOError("Stream was too long.");
    std::int64_t end = m_position + count;
    if (end > length())
        m_data.resize(static_cast<std::size_t>(end)); // a gap after a seek past the end reads as zeros
    // With a count of 0 nothing is copied, so source may then be null.
    if (count > 0)
        std::memcpy(m_data.data() + m_position, source, static_cast<std::size_t>(count));
    m_position = end;
}

std::int64_t MemoryStream::seek(std::int64_t offset, std::int32_t origin) {
    // target_position throws before the assignment, so a refused seek leaves the position
    // unchanged.
    m_position = target_position(offset, origin, m_position, length());
    return m_position;
}

void MemoryStream::set_length(std::int64_t length) {
    require_writable();
    if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
        throw ArgumentOutOfRange("Stream length must be non-negative and less than 2^31 - 1 - origin. "
                                 "(Parameter 'value')");
    m_data.resize(static_cast<std::size_t>(length));
    // Shrinking to 4 moves a position of 9 back to 4; growing leaves the position where it was.
    m_position = std::min(m_position, length);
}

std::shared_ptr<Stream> stream_argument(const VariantArg& arg, bool allow_disposed) {
    // Tested before the kind, so a null value means no stream whatever kind it is tagged with.
    if (arg.value == nullptr)
        return nullptr;
    // Each call makes a new wrapper, so one file passed twice yields two stream objects over the
    // same file.
    if (arg.kind == VariantPyObject)
        return std::make_shared<PyFileStream>(static_cast<py::PyObj*>(arg.value));
    if (arg.kind != VariantHandleRef)
        throw ArgumentError("A stream was expected.");
    return unwrap<Stream>(arg.value, allow_disposed);
}

} // namespace pexalo::standin::interop
