// Deferred attribute writes. A list that is being filled item by item writes its attribute once, when
// something may look at the attribute, rather than after every item, so that filling it takes linear time.
// At most one writer is pending at a time; every entry point of another area flushes it before it runs
// (runtime/marshal.h), and the SVG object model flushes it before it reads an attribute.
#pragma once

#include <memory>

namespace pexalo::standin::svg {

class DeferredWriter {
public:
    virtual ~DeferredWriter() = default;
    // Writes what is pending. Must not throw: the value was already checked when it was set.
    virtual void flush_pending() noexcept = 0;
};

// Makes `writer` the pending one, flushing another pending writer first.
void defer_write(std::shared_ptr<DeferredWriter> writer);
// Flushes the pending writer, if any.
void flush_deferred();
// True when `writer` is the pending one.
bool is_pending(const DeferredWriter* writer);

} // namespace pexalo::standin::svg
