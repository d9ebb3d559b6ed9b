// Memory for the nodes that a parse makes, taken in document order from a few large blocks, so that a walk
// of a loaded tree reads memory mostly in sequence rather than jumping about the heap. Nodes are made with
// std::allocate_shared over ArenaAllocator: each node's control block holds the arena, so the blocks are
// given back once the last node made in them is gone; the memory of a node freed earlier is not reused.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace pexalo::standin::dom {

class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    // Only the parse that made the arena allocates from it, on its own thread.
    void* allocate(std::size_t bytes, std::size_t alignment);

private:
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
    std::size_t m_block_size = 16 * 1024; // doubles up to a megabyte, so small documents stay small
};

template <class T> class ArenaAllocator {
public:
    using value_type = T;
    explicit ArenaAllocator(std::shared_ptr<NodeArena> arena) : m_arena(std::move(arena)) {}
    template <class U> ArenaAllocator(const ArenaAllocator<U>& other) : m_arena(other.arena()) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(m_arena->allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, std::size_t) noexcept {}

    const std::shared_ptr<NodeArena>& arena() const { return m_arena; }
    template <class U> bool operator==(const ArenaAllocator<U>& other) const {
        return m_arena == other.arena();
    }

private:
    std::shared_ptr<NodeArena> m_arena;
};

} // namespace pexalo::standin::dom
