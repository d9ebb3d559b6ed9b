#include "standin/runtime/handles.h"

#include <mutex>
#include <unordered_set>

namespace pexalo::standin {

namespace {

// Every box not yet freed, so that a stale or foreign handle is refused rather than followed.
// Never destroyed: handles may be freed while the process exits.
struct LiveBoxes {
    std::mutex lock;
    std::unordered_set<const HandleBox*> boxes;
};

LiveBoxes& live() {
    static LiveBoxes* boxes = new LiveBoxes;
    return *boxes;
}

bool is_live(ClrHandle handle) {
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    return l.boxes.count(static_cast<const HandleBox*>(handle)) != 0;
}

} // namespace

ClrHandle make_handle(std::shared_ptr<Object> object) {
    if (!object)
        return nullptr;
    std::shared_ptr<Object> keepalive = object->keepalive();
    auto* box = new HandleBox{std::move(object), std::move(keepalive)};
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    l.boxes.insert(box);
    return box;
}

void free_handle(ClrHandle handle) {
    if (handle == nullptr)
        return;
    auto* box = static_cast<HandleBox*>(handle);
    {
        LiveBoxes& l = live();
        std::lock_guard guard(l.lock);
        if (l.boxes.erase(box) == 0)
            return; // already freed, or never ours
    }
    delete box; // the object may run its destructor here, outside the lock
}

std::int64_t live_handle_count() {
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    return static_cast<std::int64_t>(l.boxes.size());
}

Object* peek(ClrHandle handle) {
    if (handle == nullptr || !is_live(handle))
        return nullptr;
    return static_cast<HandleBox*>(handle)->object.get();
}

std::shared_ptr<Object> checked_object(ClrHandle handle, bool allow_disposed) {
    if (handle == nullptr)
        throw NullReference("Object reference not set to an instance of an object.");
    if (!is_live(handle))
        throw InvalidOperation("The handle does not refer to a live object.");
    const std::shared_ptr<Object>& object = static_cast<HandleBox*>(handle)->object;
    if (!allow_disposed && object->disposed())
        throw ObjectDisposed("Cannot access a disposed object. Object name: '" + object->type().full_name +
                             "'.");
    return object;
}

} // namespace pexalo::standin
