#include "standin/dom/node_arena.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace pexalo::standin::dom {

namespace {

// A large block is mapped with its pages made present at once: the parse fills it from the start, and
// one request for all its pages costs less than a fault for each of them.
constexpr std::size_t kMappedBlock = 256 * 1024;

std::byte* take_block(std::size_t size) {
    if (size < kMappedBlock)
        return static_cast<std::byte*>(::operator new(size));
    void* block =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<std::byte*>(block);
}

void give_back(std::byte* block, std::size_t size) {
    if (size < kMappedBlock)
        ::operator delete(block);
    else
        ::munmap(block, size);
}

} // namespace

NodeArena::~NodeArena() {
    for (const Block& block : m_blocks)
        give_back(block.start, block.size);
}

void* NodeArena::allocate(std::size_t bytes, std::size_t alignment) {
    auto at = reinterpret_cast<std::uintptr_t>(m_next);
    std::uintptr_t aligned = (at + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    if (m_next == nullptr || aligned + bytes > reinterpret_cast<std::uintptr_t>(m_end)) {
        const std::size_t size = std::max(m_block_size, bytes + alignment);
        m_blocks.reserve(m_blocks.size() + 1);
        m_next = take_block(size);
        m_blocks.push_back({m_next, size});
        m_end = m_next + size;
        m_block_size = std::min<std::size_t>(m_block_size * 2, 1024 * 1024);
        at = reinterpret_cast<std::uintptr_t>(m_next);
        aligned = (at + alignment - 1) & ~(static_cast<std::uintptr_t>(alignment) - 1);
    }
    m_next = reinterpret_cast<std::byte*>(aligned + bytes);
    // The owner holds the arena meanwhile, so no other thread can be letting it go.
    m_holders.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<void*>(aligned);
}

} // namespace pexalo::standin::dom
