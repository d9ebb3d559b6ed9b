// Memory for the nodes that a parse makes, taken in document order from a few large blocks, so that a walk
// of a loaded tree reads memory mostly in sequence rather than jumping about the heap. Nodes are made with
// std::allocate_shared over ArenaAllocator: each node's control block holds the arena (a counted pointer
// of one word), so the blocks are given back once the last node made in them is gone; the memory of a node
// freed earlier is not reused.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace pexalo::standin::dom {

class NodeArena {
public:
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // Only the parse that made the arena allocates from it, on its own thread.
    void* allocate(std::size_t bytes, std::size_t alignment);

private:
    template <class T> friend class ArenaAllocator;
    NodeArena() = default;
    ~NodeArena();
    void hold() { m_holders.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    struct Block {
        std::byte* start;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    std::size_t m_block_size = 16 * 1024; // doubles up to a megabyte, so small documents stay small
    // The allocators that refer to the arena: the builder's, and one in the control block of every node
    // made in it.
    std::atomic<std::size_t> m_holders{0};
};

template <class T> class ArenaAllocator {
public:
    using value_type = T;
    // An allocator over a new arena.
    ArenaAllocator() : m_arena(new NodeArena) { m_arena->hold(); }
    ArenaAllocator(const ArenaAllocator& other) : m_arena(other.m_arena) { m_arena->hold(); }
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) : m_arena(other.m_arena) {
        m_arena->hold();
    }
    ArenaAllocator& operator=(const ArenaAllocator&) = delete;
    ~ArenaAllocator() { m_arena->release(); }

    T* allocate(std::size_t count) {
        return static_cast<T*>(m_arena->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) noexcept {}

    template <class U> bool operator==(const ArenaAllocator<U>& other) const {
        return m_arena == other.m_arena;
    }

private:
    template <class U> friend class ArenaAllocator;
    NodeArena* m_arena;
};

} // namespace pexalo::standin::dom
