#include "standin/dom/node_arena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace pexalo::standin::dom {

void* NodeArena::allocate(std::size_t bytes, std::size_t alignment) {
    auto at = reinterpret_cast<std::uintptr_t>(m_next);
    std::uintptr_t aligned = (at + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    if (m_next == nullptr || aligned + bytes > reinterpret_cast<std::uintptr_t>(m_end)) {
        const std::size_t size = std::max(m_block_size, bytes + alignment);
        m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        m_next = m_blocks.back().get();
        m_end = m_next + size;
        m_block_size = std::min<std::size_t>(m_block_size * 2, 1024 * 1024);
        at = reinterpret_cast<std::uintptr_t>(m_next);
        aligned = (at + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    }
    m_next = reinterpret_cast<std::byte*>(aligned + bytes);
    return reinterpret_cast<void*>(aligned);
}

} // namespace pexalo::standin::dom
