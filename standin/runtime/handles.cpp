#include "standin/runtime/handles.h"

#include "standin/runtime/marshal.h"
#include "standin/runtime/python.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

namespace pexalo::standin {

namespace {

// Boxes are taken from slabs kept for the life of the process, so that telling a live handle from a stale or
// foreign one is a range check and a flag rather than a hash look-up, and a box comes and goes without the
// heap. A box is the first member of its slot, so a handle is the address of both.
//
// Every call passes through the functions marked hot here (a new handle, its check, its release, the call's
// scope): the mark keeps them together in the library's hot text, so that where they land, and what a call
// costs, does not move with every change elsewhere in the library.
struct Slot {
    HandleBox box;
    Slot* next_free = nullptr;
    bool live = false;
    std::uint64_t generation = 0; // counts the handles this box has been
};

// Never destroyed: handles may be freed while the process exits.
struct LiveBoxes {
    std::mutex lock;
    std::vector<std::pair<Slot*, Slot*>> slabs; // [first, end) of each, by address
    Slot* free = nullptr;
    std::size_t next_slab = 1024; // slots in the next slab, doubling up to 65,536
    std::int64_t count = 0;
    // Objects whose last handle was freed while a call used them (see CallScope), with the handle_freed()
    // calls that wait for the last such call to end.
    struct Kept {
        std::shared_ptr<Object> object;
        std::uint32_t freed = 0;
    };
    std::vector<Kept> kept;
};

LiveBoxes& live() {
    static LiveBoxes* boxes = new LiveBoxes;
    return *boxes;
}

// The live slot a handle names, or null; with the lock held.
[[gnu::hot]] Slot* live_slot(LiveBoxes& l, ClrHandle handle) {
    auto* at = static_cast<Slot*>(handle);
    auto slab = std::upper_bound(l.slabs.begin(), l.slabs.end(), at,
                                 [](const Slot* p, const std::pair<Slot*, Slot*>& s) { return p < s.first; });
    if (slab == l.slabs.begin())
        return nullptr;
    --slab;
    const auto offset = reinterpret_cast<std::uintptr_t>(at) - reinterpret_cast<std::uintptr_t>(slab->first);
    if (at >= slab->second || offset % sizeof(Slot) != 0 || !at->live)
        return nullptr;
    return at;
}

[[gnu::hot]] bool is_live(ClrHandle handle) {
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    return live_slot(l, handle) != nullptr;
}

// Whether a live handle was ended by a disposal, its own or that of a handle it is a cast of that is still
// the same handle; with the lock held.
bool ended(const HandleBox& box) {
    if (box.disposed)
        return true;
    return std::any_of(box.sources.begin(), box.sources.end(), [](const auto& source) {
        const auto* slot = static_cast<const Slot*>(source.first);
        return slot->live && slot->generation == source.second && slot->box.disposed;
    });
}

[[gnu::hot]] Slot* take_slot(LiveBoxes& l) {
    if (l.free == nullptr) {
        auto* slab = new Slot[l.next_slab]; // never freed, like the table
        for (std::size_t i = l.next_slab; i-- > 0;) {
            slab[i].next_free = l.free;
            l.free = &slab[i];
        }
        auto range = std::make_pair(slab, slab + l.next_slab);
        l.slabs.insert(std::upper_bound(l.slabs.begin(), l.slabs.end(), range), range);
        l.next_slab = std::min<std::size_t>(l.next_slab * 2, 65536);
    }
    Slot* slot = l.free;
    l.free = slot->next_free;
    slot->live = true;
    ++slot->generation;
    ++l.count;
    return slot;
}

// What the calls in progress on this thread hold (see CallScope).
// The objects are held by plain pointers, so that a call costs no reference counting: each came from a
// live handle, and a handle freed meanwhile hands its object to `kept` (see free_handle).
struct Uses {
    std::vector<Object*> held;
    std::vector<std::shared_ptr<Object>> due; // disposals waiting for a scope to end
    int depth = 0;
};
// Reached on every call, so kept cheap to reach: a plain pointer (a thread-local object with a
// constructor is reached through a function that checks it was made), of the initial-exec model, which
// spares the look-up that a library loaded at run time otherwise makes on each access. Made on a thread's
// first call and never freed: a thread that ends with calls in progress (see thread_ending) leaves it.
__attribute__((tls_model("initial-exec"))) thread_local Uses* t_uses = nullptr;

Uses& uses_of_thread() {
    if (t_uses == nullptr)
        t_uses = new Uses;
    return *t_uses;
}

} // namespace

PyObjectOutArg object_out(std::shared_ptr<Object> object) {
    const std::int64_t key = object ? object->type().key : 0;
    return PyObjectOutArg{make_handle(std::move(object)), key};
}

[[gnu::hot]] ClrHandle make_handle(std::shared_ptr<Object> object) {
    if (!object)
        return nullptr;
    std::shared_ptr<Object> keepalive = object->handle_made();
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    Slot* slot = take_slot(l);
    slot->box = HandleBox{std::move(object), std::move(keepalive)};
    return &slot->box;
}

ClrHandle same_reference(ClrHandle source) {
    const auto* from = static_cast<const HandleBox*>(source);
    std::shared_ptr<Object> object = from->object;
    std::shared_ptr<Object> keepalive = object->handle_made();
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    std::vector<std::pair<ClrHandle, std::uint64_t>> sources = from->sources;
    sources.emplace_back(source, static_cast<const Slot*>(source)->generation);
    Slot* slot = take_slot(l);
    slot->box = HandleBox{std::move(object), std::move(keepalive), ended(*from), std::move(sources)};
    return &slot->box;
}

void end_handle(ClrHandle handle) {
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    if (Slot* slot = live_slot(l, handle))
        slot->box.disposed = true;
}

[[gnu::hot]] void free_handle(ClrHandle handle) {
    if (handle == nullptr)
        return;
    HandleBox box; // what the box held: the object may run its destructor as this goes, outside the lock
    bool freed_now = true;
    {
        LiveBoxes& l = live();
        std::lock_guard guard(l.lock);
        Slot* slot = live_slot(l, handle);
        if (slot == nullptr)
            return; // already freed, or never ours
        for (std::shared_ptr<Object>* owner : {&slot->box.object, &slot->box.keepalive}) {
            Object* object = owner->get();
            if (object == nullptr || object->m_uses == 0)
                continue;
            if (!object->m_kept) {
                object->m_kept = true;
                l.kept.push_back({std::move(*owner)});
            }
            if (owner == &slot->box.object) { // what the handle did for it waits for the calls too
                freed_now = false;
                std::find_if(l.kept.begin(), l.kept.end(), [&](const auto& k) {
                    return k.object.get() == object;
                })->freed++;
            }
        }
        box = std::move(slot->box);
        slot->live = false;
        slot->next_free = l.free;
        l.free = slot;
        --l.count;
    }
    if (freed_now)
        box.object->handle_freed();
}

std::int64_t live_handle_count() {
    LiveBoxes& l = live();
    std::lock_guard guard(l.lock);
    return l.count;
}

[[gnu::hot]] Object* peek(ClrHandle handle) {
    if (handle == nullptr || !is_live(handle))
        return nullptr;
    return static_cast<HandleBox*>(handle)->object.get();
}

[[gnu::hot]] std::shared_ptr<Object> checked_object(ClrHandle handle, bool allow_disposed) {
    if (handle == nullptr)
        throw NullReference("Object reference not set to an instance of an object.");
    bool handle_ended = false;
    {
        LiveBoxes& l = live();
        std::lock_guard guard(l.lock);
        if (live_slot(l, handle) == nullptr)
            throw InvalidOperation("The handle does not refer to a live object.");
        handle_ended = ended(*static_cast<HandleBox*>(handle));
    }
    const HandleBox& box = *static_cast<HandleBox*>(handle);
    const std::shared_ptr<Object>& object = box.object;
    if (!allow_disposed && (handle_ended || object->disposed()))
        throw ObjectDisposed("Cannot access a disposed object. Object name: '" + object->type().full_name +
                             "'.");
    CallScope::hold(object.get());
    CallScope::hold(box.keepalive.get());
    return object;
}

void CallScope::hold(Object* object) {
    Uses* uses = t_uses;
    if (uses == nullptr || uses->depth == 0 || object == nullptr)
        return;
    uses->held.push_back(object);
    ++object->m_uses;
}

[[gnu::hot]] CallScope::CallScope() noexcept {
    Uses& uses = uses_of_thread();
    m_mark = uses.held.size();
    ++uses.depth;
}

CallScope::~CallScope() {
    if (m_open) // the thread is being ended: what the scope holds is let go, and nothing more runs
        release();
}

[[gnu::hot]] void CallScope::release() {
    m_open = false;
    Uses& uses = *t_uses;
    --uses.depth;
    // One at a time from the top: letting go of an object may run Python, whose calls open scopes above
    // this one and close them again before it returns.
    while (uses.held.size() > m_mark) {
        Object* object = uses.held.back();
        uses.held.pop_back();
        if (--object->m_uses > 0)
            continue;
        std::shared_ptr<Object> owner;
        std::uint32_t freed = 0;
        if (object->m_kept) { // its last handle is gone: this was its last owner
            LiveBoxes& l = live();
            std::lock_guard guard(l.lock);
            auto found = std::find_if(l.kept.begin(), l.kept.end(),
                                      [&](const LiveBoxes::Kept& k) { return k.object.get() == object; });
            owner = std::move(found->object);
            freed = found->freed;
            l.kept.erase(found);
            object->m_kept = false;
        }
        while (freed-- > 0)
            owner->handle_freed();
        if (object->m_dispose_due)
            uses.due.push_back(owner ? std::move(owner) : object->shared_from_this());
    }
}

[[gnu::hot]] bool CallScope::run_due(bool report) {
    bool ok = true;
    Uses& uses = *t_uses;
    while (!uses.due.empty()) {
        std::shared_ptr<Object> object = std::move(uses.due.back());
        uses.due.pop_back();
        if (!object->m_dispose_due)
            continue; // disposed meanwhile
        object->m_dispose_due = false;
        try {
            object->dispose();
        } catch (...) {
            if (!std::current_exception())
                throw; // the thread is being ended
            if (report && ok)
                report_current_exception();
            ok = false;
        }
    }
    return ok;
}

[[gnu::hot]] bool CallScope::end() {
    release();
    return run_due(true);
}

void CallScope::end_failed() {
    release();
    try {
        throw;
    } catch (const PythonErrorPending&) {
        return; // what became due waits
    } catch (...) {
    }
    run_due(false);
}

void discard(struct _object* object) {
    py::decref(object);
}

} // namespace pexalo::standin
