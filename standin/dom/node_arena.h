// Memory for the nodes that a parse makes, taken in document order from a few large blocks, so that a walk
// of a loaded tree reads memory mostly in sequence rather than jumping about the heap. Nodes are made with
// std::allocate_shared over ArenaAllocator, whose control block keeps the arena (a pointer of one word).
// The arena counts what it has handed out and not yet been given back, and the one owner that made it: the
// blocks are given back once the owner and the last node made in them are gone; the memory of a node
// freed earlier is not reused. Copies of the allocator count nothing, since the standard library copies
// it several times for every node it makes.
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

    // Holds a new arena for the parse that fills it, until it is destroyed.
    class Owner {
    public:
        Owner() : m_arena(new NodeArena) {}
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;
        ~Owner() { m_arena->release(); }
        NodeArena& operator*() const { return *m_arena; }

    private:
        NodeArena* m_arena;
    };

    // Only the parse that made the arena allocates from it, on its own thread. Each allocation holds the
    // arena until it is given back.
    void* allocate(std::size_t bytes, std::size_t alignment);
    // Gives an allocation back, on any thread: the last lets the arena go.
    void deallocate() noexcept { release(); }

private:
    NodeArena() = default;
    ~NodeArena();
    void release() noexcept {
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
    // The owner, and every allocation not given back yet.
    std::atomic<std::size_t> m_holders{1};
};

template <class T> class ArenaAllocator {
public:
    using value_type = T;
    explicit ArenaAllocator(NodeArena& arena) : m_arena(&arena) {}
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) : m_arena(other.m_arena) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(m_arena->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) noexcept { m_arena->deallocate(); }

    template <class U> bool operator==(const ArenaAllocator<U>& other) const {
        return m_arena == other.m_arena;
    }

private:
    template <class U> friend class ArenaAllocator;
    NodeArena* m_arena;
};

} // namespace pexalo::standin::dom
