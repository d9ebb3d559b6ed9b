#include "standin/runtime/handles.h"

#include "standin/runtime/marshal.h"
#include "standin/runtime/python.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pexalo::standin {

namespace detail {

thread_local CallUses* t_call_uses __attribute__((tls_model("initial-exec"))) = nullptr;
Calls g_calls;

CallUses& first_call_uses() {
    t_call_uses = new CallUses;
    return *t_call_uses;
}

} // namespace detail

namespace {

using detail::CallUses;
using detail::t_call_uses;

// Boxes are the slots of slabs kept for the life of the process, and a handle is the number of its slot
// (shifted, so that it looks like an aligned address) with the box's generation above it, not an address:
// telling a live handle from a stale or foreign one is a bound check, a flag and a comparison, and a box
// comes and goes without the heap. A box taken again has a new generation, so an old handle of it stays
// stale rather than naming the new object.
//
// Every call passes through the functions marked hot here (a new handle, its check, its release, the call's
// scope): the mark keeps them together in the library's hot text, so that where they land, and what a call
// costs, does not move with every change elsewhere in the library.
using Sources = std::vector<std::pair<ClrHandle, std::uint64_t>>;

struct Slot {
    std::shared_ptr<Object> object;
    std::shared_ptr<Object> keepalive; // object->handle_made() when the handle was made
    // For a cast: the handles it was made of, each with the generation of its box then, so that a
    // disposal of any of them ends it too while a box taken again for another handle does not.
    std::unique_ptr<Sources> sources;
    std::uint64_t generation = 0; // counts the handles this box has been
    std::size_t next_free = 0;
    bool live = false;
    bool disposed = false; // ended by a disposal of an object that disposes by handle
};

constexpr std::size_t kSlabSlots = 1024;
constexpr std::size_t kNoSlot = SIZE_MAX;
constexpr unsigned kHandleShift = 4;
constexpr unsigned kNumberBits = 32; // boxes: 64 bytes each, so far more than memory holds
constexpr unsigned kGenerationShift = kHandleShift + kNumberBits;
constexpr std::uintptr_t kNumberMask = (std::uintptr_t{1} << kNumberBits) - 1;
static_assert(sizeof(std::uintptr_t) == 8, "a handle holds a box number and a generation");

// Boxes freed while calls were in progress wait for those calls to end (see free_handle), as long as no more
// than this many wait; past it the longest waiting goes back into use, its old handles stale by generation.
// So a call that never ends (one blocked on a Python stream, or one of a thread that a fork left behind)
// costs at most this many boxes, and an old handle could only name a new object after its box was taken
// again 2^28 times, each after this many others.
constexpr std::size_t kMaxWaitingBoxes = std::size_t{1} << 16;

// Boxes in the order they were freed, chained through next_free.
struct BoxQueue {
    std::size_t first = kNoSlot;
    std::size_t last = kNoSlot;
    std::size_t count = 0;
};

// Never destroyed: handles may be freed while the process exits.
struct Boxes {
    std::vector<Slot*> slabs; // kSlabSlots each
    std::size_t free = kNoSlot;
    // The boxes freed while calls were in progress: in the epoch before the current one, and in this one.
    BoxQueue freed_before, freed_now;
    std::int64_t count = 0;
    // Objects whose last handle was freed while a call used them (see CallScope), with the handle_freed()
    // calls that wait for the last such call to end. Found by address: a call may hold many at once.
    struct Kept {
        std::shared_ptr<Object> object;
        std::uint32_t freed = 0;
    };
    std::unordered_map<const Object*, Kept> kept;

    Slot& at(std::size_t number) { return slabs[number / kSlabSlots][number % kSlabSlots]; }
};

Boxes& boxes() {
    static Boxes* boxes = new Boxes;
    return *boxes;
}

ClrHandle handle_of(std::size_t number, std::uint64_t generation) {
    return reinterpret_cast<ClrHandle>(static_cast<std::uintptr_t>(generation) << kGenerationShift |
                                       static_cast<std::uintptr_t>(number + 1) << kHandleShift);
}

std::size_t number_of(ClrHandle handle) {
    // A null handle wraps past every slab.
    return ((reinterpret_cast<std::uintptr_t>(handle) >> kHandleShift) & kNumberMask) - 1;
}

// The live slot a handle names, or null.
[[gnu::always_inline]] inline Slot* live_slot(Boxes& b, ClrHandle handle) {
    const auto bits = reinterpret_cast<std::uintptr_t>(handle);
    const std::size_t number = number_of(handle);
    if ((bits & ((1u << kHandleShift) - 1)) != 0 || number / kSlabSlots >= b.slabs.size())
        return nullptr;
    Slot& slot = b.at(number);
    const bool same_generation = ((slot.generation << kGenerationShift) ^ bits) >> kGenerationShift == 0;
    return slot.live && same_generation ? &slot : nullptr;
}

void push(Boxes& b, BoxQueue& queue, std::size_t number) {
    b.at(number).next_free = kNoSlot;
    if (queue.count++ == 0)
        queue.first = number;
    else
        b.at(queue.last).next_free = number;
    queue.last = number;
}

// Puts the boxes of `queue` back into use and empties it.
void reuse(Boxes& b, BoxQueue& queue) {
    if (queue.count > 0) {
        b.at(queue.last).next_free = b.free;
        b.free = queue.first;
    }
    queue = BoxQueue{};
}

std::size_t waiting_count(const Boxes& b) {
    return b.freed_before.count + b.freed_now.count;
}

// The box that has waited longest for the calls in progress to end, taken out of the wait.
std::size_t take_waiting(Boxes& b) {
    BoxQueue& queue = b.freed_before.count > 0 ? b.freed_before : b.freed_now;
    const std::size_t number = queue.first;
    queue.first = b.at(number).next_free;
    if (--queue.count == 0)
        queue = BoxQueue{};
    return number;
}

// Whether a live cast was ended by a disposal of a handle it is a cast of that is still the same handle.
bool ended_by_source(Boxes& b, const Slot& slot) {
    return std::any_of(slot.sources->begin(), slot.sources->end(), [&](const auto& source) {
        const Slot* from = live_slot(b, source.first);
        return from != nullptr && from->generation == source.second && from->disposed;
    });
}

// Whether a live handle was ended by a disposal, its own or that of a source.
[[gnu::always_inline]] inline bool ended(Boxes& b, const Slot& slot) {
    return slot.disposed || (slot.sources && ended_by_source(b, slot));
}

[[gnu::hot]] std::size_t take_slot(Boxes& b) {
    if (b.free == kNoSlot && waiting_count(b) >= kMaxWaitingBoxes) [[unlikely]] {
        b.free = take_waiting(b);
        b.at(b.free).next_free = kNoSlot;
    }
    if (b.free == kNoSlot) {
        const std::size_t first = b.slabs.size() * kSlabSlots;
        if (first + kSlabSlots > kNumberMask)
            throw std::bad_alloc();
        auto slab = std::make_unique<Slot[]>(kSlabSlots); // never freed, like the table
        b.slabs.push_back(slab.get());
        for (std::size_t i = kSlabSlots; i-- > 0;) {
            slab[i].next_free = b.free;
            b.free = first + i;
        }
        slab.release();
    }
    const std::size_t number = b.free;
    Slot& slot = b.at(number);
    b.free = slot.next_free;
    slot.live = true;
    ++slot.generation;
    ++b.count;
    return number;
}

[[noreturn]] void throw_not_live() {
    throw InvalidOperation("The handle does not refer to a live object.");
}

} // namespace

void detail::next_epoch() {
    Boxes& b = boxes();
    reuse(b, b.freed_before); // freed before every call now in progress began
    if (g_calls.in_progress == 0)
        reuse(b, b.freed_now);
    b.freed_before = std::exchange(b.freed_now, BoxQueue{});
    ++g_calls.epoch;
    g_calls.freed_meanwhile = b.freed_before.count > 0;
}

PyObjectOutArg object_out(std::shared_ptr<Object> object) {
    const std::int64_t key = object ? object->type().key : 0;
    return PyObjectOutArg{make_handle(std::move(object)), key};
}

[[gnu::hot]] ClrHandle make_handle(std::shared_ptr<Object> object) {
    if (!object)
        return nullptr;
    std::shared_ptr<Object> keepalive = object->handle_made();
    Boxes& b = boxes();
    const std::size_t number = take_slot(b);
    Slot& slot = b.at(number);
    slot.object = std::move(object);
    slot.keepalive = std::move(keepalive);
    return handle_of(number, slot.generation);
}

ClrHandle same_reference(ClrHandle source) {
    Boxes& b = boxes();
    Slot* from = live_slot(b, source);
    if (from == nullptr)
        throw_not_live();
    std::shared_ptr<Object> object = from->object;
    std::shared_ptr<Object> keepalive = object->handle_made();
    auto sources = from->sources ? std::make_unique<Sources>(*from->sources) : std::make_unique<Sources>();
    sources->emplace_back(source, from->generation);
    const bool disposed = ended(b, *from);
    const std::size_t number = take_slot(b); // slabs never move: `from` stays good
    Slot& slot = b.at(number);
    slot.object = std::move(object);
    slot.keepalive = std::move(keepalive);
    slot.sources = std::move(sources);
    slot.disposed = disposed;
    return handle_of(number, slot.generation);
}

void end_handle(ClrHandle handle) {
    if (Slot* slot = live_slot(boxes(), handle))
        slot->disposed = true;
}

[[gnu::hot]] void free_handle(ClrHandle handle) {
    if (handle == nullptr)
        return;
    Boxes& b = boxes();
    Slot* slot = live_slot(b, handle);
    if (slot == nullptr)
        return; // already freed, or never ours
    bool freed_now = true;
    for (std::shared_ptr<Object>* owner : {&slot->object, &slot->keepalive}) {
        Object* object = owner->get();
        if (object == nullptr || object->m_uses == 0)
            continue;
        if (!object->m_kept) {
            object->m_kept = true;
            b.kept.emplace(object, Boxes::Kept{std::move(*owner)});
        }
        if (owner == &slot->object) { // what the handle did for it waits for the calls too
            freed_now = false;
            b.kept.find(object)->second.freed++;
        }
    }
    // What the box held: the object may run its destructor as these go, with the slot free again.
    std::shared_ptr<Object> object = std::move(slot->object);
    std::shared_ptr<Object> keepalive = std::move(slot->keepalive);
    std::unique_ptr<Sources> sources = std::move(slot->sources);
    slot->live = false;
    slot->disposed = false;
    const std::size_t number = number_of(handle);
    // Freeing is itself a call (FreeInstance), and a member that frees a handle of its own won't read it.
    if (detail::g_calls.in_progress <= 1) [[likely]] {
        slot->next_free = b.free;
        b.free = number;
    } else { // another call may still read the handle: it must find it stale
        push(b, b.freed_now, number);
        detail::g_calls.freed_meanwhile = true;
    }
    --b.count;
    if (freed_now)
        object->handle_freed();
}

std::int64_t live_handle_count() {
    return boxes().count;
}

[[gnu::hot]] Object* peek(ClrHandle handle) {
    Slot* slot = live_slot(boxes(), handle);
    return slot != nullptr ? slot->object.get() : nullptr;
}

[[gnu::hot]] Object& held_object(ClrHandle handle, bool allow_disposed) {
    if (handle == nullptr)
        throw NullReference("Object reference not set to an instance of an object.");
    Boxes& b = boxes();
    Slot* slot = live_slot(b, handle);
    if (slot == nullptr)
        throw_not_live();
    Object& object = *slot->object;
    if (!allow_disposed && (ended(b, *slot) || object.disposed()))
        throw ObjectDisposed("Cannot access a disposed object. Object name: '" + object.type().full_name +
                             "'.");
    CallScope::hold(object);
    if (slot->keepalive)
        CallScope::hold(*slot->keepalive);
    return object;
}

std::shared_ptr<Object> checked_object(ClrHandle handle, bool allow_disposed) {
    held_object(handle, allow_disposed);
    return live_slot(boxes(), handle)->object; // nothing ran since the check
}

void throw_invalid_cast(const Object& object) {
    throw InvalidCast("Unable to cast object of type '" + object.type().full_name +
                      "' to the expected type.");
}

void CallScope::make_room(std::vector<Object*>& held) {
    held.reserve(std::max<std::size_t>(16, held.capacity() * 2));
}

CallScope::~CallScope() {
    // Still open: the thread is being ended by the finishing interpreter, without its lock, as the process
    // is about to end. What the scope holds is left alone, held for good, so that nothing here touches what
    // the threads with the lock use; its call stays counted, so boxes freed from then on stay out of use.
}

void CallScope::last_use_ended(CallUses& uses, Object& object) {
    std::shared_ptr<Object> owner;
    std::uint32_t freed = 0;
    if (object.m_kept) { // its last handle is gone: this was its last owner
        Boxes& b = boxes();
        auto found = b.kept.find(&object);
        owner = std::move(found->second.object);
        freed = found->second.freed;
        b.kept.erase(found);
        object.m_kept = false;
    }
    while (freed-- > 0)
        owner->handle_freed();
    if (object.m_dispose_due)
        uses.due.push_back(owner ? std::move(owner) : object.shared_from_this());
}

[[gnu::hot]] bool CallScope::run_due(bool report) {
    bool ok = true;
    CallUses& uses = *t_call_uses;
    while (!uses.due.empty()) {
        std::shared_ptr<Object> object = std::move(uses.due.back());
        uses.due.pop_back();
        if (!object->m_dispose_due)
            continue; // disposed meanwhile
        object->m_dispose_due = false;
        Object::s_disposals_due.fetch_sub(1, std::memory_order_relaxed);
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
