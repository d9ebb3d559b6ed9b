#include "standin/svg/deferred.h"

#include "standin/runtime/marshal.h"

namespace pexalo::standin::svg {
namespace {

// Never destroyed, like the stand-in's other registries: a writer still pending at exit holds a document,
// which must not be torn down after the statics it uses.
std::shared_ptr<DeferredWriter>& pending() {
    static auto* writer = new std::shared_ptr<DeferredWriter>();
    return *writer;
}

void flush_hook() noexcept {
    flush_deferred();
}

} // namespace

void defer_write(std::shared_ptr<DeferredWriter> writer) {
    if (pending() == writer)
        return;
    flush_deferred();
    pending() = std::move(writer);
    set_deferred_flush(&flush_hook);
}

void flush_deferred() {
    std::shared_ptr<DeferredWriter> writer = std::move(pending());
    pending().reset();
    set_deferred_flush(nullptr);
    if (writer)
        writer->flush_pending();
}

bool is_pending(const DeferredWriter* writer) {
    return pending().get() == writer;
}

} // namespace pexalo::standin::svg
