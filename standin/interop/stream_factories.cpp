// The test controls' streams: in memory, read-only, and forward only.
#include "standin/interop/streams.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/test_hooks.h"

namespace pexalo::standin::interop {
namespace {

// A memory stream that reads forward only, as a network or pipe stream does.
class ForwardOnlyStream : public MemoryStream {
public:
    using MemoryStream::MemoryStream;
    bool can_seek() const override { return false; }
    std::int64_t seek(std::int64_t, std::int32_t) override {
        throw NotSupported("Stream does not support seeking.");
    }
};

std::vector<std::uint8_t> bytes_of(const std::string& text) {
    return {text.begin(), text.end()};
}

// "memory_stream": a writable in-memory stream holding the argument's bytes, positioned at 0.
const TestFactory memory_factory{
    "memory_stream", [](const std::string& arg) { return std::make_shared<MemoryStream>(bytes_of(arg)); }};
// "readonly_memory_stream": the same, refusing writes.
const TestFactory readonly_factory{"readonly_memory_stream", [](const std::string& arg) {
                                       return std::make_shared<MemoryStream>(bytes_of(arg), false);
                                   }};

// "forward_only_stream": a readable stream of the argument's bytes that cannot seek.
const TestFactory forward_factory{"forward_only_stream", [](const std::string& arg) {
                                      return std::make_shared<ForwardOnlyStream>(bytes_of(arg), false);
                                  }};

} // namespace
} // namespace pexalo::standin::interop
