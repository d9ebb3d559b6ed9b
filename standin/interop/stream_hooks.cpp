// Entry points of the support type of the stream wrapper, over any managed stream.
#include "standin/interop/builtin_support.h"
#include "standin/interop/streams.h"
#include "standin/runtime/guarded_entry.h"
#include "standin/runtime/handles.h"

namespace pexalo::standin::interop {

namespace {

constexpr const char* kStream = "Pexalo.WrpGen.Interop.SiApiStream";

// Calls unwrap without the allow-disposed flag; the returned shared_ptr keeps the stream alive
// until the calling expression ends.
std::shared_ptr<Stream> stream_of(void* handle) {
    return unwrap<Stream>(handle);
}

int32_t can_read(void* handle) {
    return stream_of(handle)->can_read() ? 1 : 0;
}

int32_t can_seek(void* handle) {
    return stream_of(handle)->can_seek() ? 1 : 0;
}

int32_t can_write(void* handle) {
    return stream_of(handle)->can_write() ? 1 : 0;
}

int64_t length(void* handle) {
    return stream_of(handle)->length();
}

int64_t position(void* handle) {
    return stream_of(handle)->position();
}

// Passes true to unwrap, unlike stream_of, so that a handle to an already disposed stream is
// accepted.
int32_t close(void* handle) {
    // Closing twice is harmless, as with any managed stream.
    unwrap<Stream>(handle, true)->dispose_when_unused();
    return 0;
}

int32_t flush(void* handle) {
    stream_of(handle)->flush();
    return 0;
}

int32_t read(void* handle, void* destination, int32_t count) {
    return stream_of(handle)->read(destination, count);
}

int64_t seek(void* handle, int64_t offset, int32_t origin) {
    return stream_of(handle)->seek(offset, origin);
}

// A non-zero at_position sets the length to the current position and ignores the length argument:
// at position 5, a length of 99 still gives 5. With zero, position() is not called at all.
int64_t set_length(void* handle, int32_t at_position, int64_t length) {
    std::shared_ptr<Stream> stream = stream_of(handle);
    stream->set_length(at_position != 0 ? stream->position() : length);
    // Asks the stream for the result, since the length argument says nothing about it when
    // at_position is set.
    return stream->length();
}

int32_t write(void* handle, const void* source, int32_t count) {
    stream_of(handle)->write(source, count);
    // Stream::write takes all the bytes or throws, so once it has returned, count is the number
    // written.
    return count;
}

// Length, Position, Seek and SetLength carry -1, which is no valid position or length, whereas 0
// is an ordinary result of theirs; the other entries carry 0.
const EntryPoints::Registrar registrar{[](EntryPoints& e) {
    add_entry<abi::StreamQueryFn, "SiApiStream.CanRead", &can_read, 0>(e, kStream);
    add_entry<abi::StreamQueryFn, "SiApiStream.CanSeek", &can_seek, 0>(e, kStream);
    add_entry<abi::StreamQueryFn, "SiApiStream.CanWrite", &can_write, 0>(e, kStream);
    add_entry<abi::StreamPositionFn, "SiApiStream.Length", &length, -1>(e, kStream);
    add_entry<abi::StreamPositionFn, "SiApiStream.Position", &position, -1>(e, kStream);
    add_entry<abi::StreamActionFn, "SiApiStream.Close", &close, 0>(e, kStream);
    add_entry<abi::StreamActionFn, "SiApiStream.Flush", &flush, 0>(e, kStream);
    add_entry<abi::StreamReadFn, "SiApiStream.Read", &read, 0>(e, kStream);
    add_entry<abi::StreamSeekFn, "SiApiStream.Seek", &seek, -1>(e, kStream);
    add_entry<abi::StreamSetLengthFn, "SiApiStream.SetLength", &set_length, -1>(e, kStream);
    add_entry<abi::StreamWriteFn, "SiApiStream.Write", &write, 0>(e, kStream);
    add_class_builtins<stream_type, serves_as<Stream>>(e, kStream);
}};

} // namespace

} // namespace pexalo::standin::interop
