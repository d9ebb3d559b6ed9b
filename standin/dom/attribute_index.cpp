/*
 * Keeps two hash maps over one element's attribute slots, one by qualified name and one by
 * namespace and local name, both leading to the first slot of a name. Beside each map a vector
 * gives the entry of every position, so edits reach the entry without hashing. To take an
 * attribute out, remove runs while the slot still has its name, and emptied after the name is
 * gone. The map keys only view the names, so both must be updated before a name is freed.
 */
#include "standin/dom/attribute_index.h"

#include "standin/dom/element.h"

#include <algorithm>
#include <functional>
#include <type_traits>

namespace pexalo::standin::dom {

namespace {

template <class Key> Key key_of(const QName& name) {
    if constexpr (std::is_same_v<Key, std::string_view>)
        return name.qualified;
    else
        return Key{name.namespace_uri, name.local_name};
}

} // namespace

// An empty namespace skips the second hash. Collisions do no harm, since LocalKey equality
// compares both parts.
std::size_t AttributeIndex::LocalHash::operator()(const LocalKey& key) const {
    const std::size_t local = std::hash<std::string_view>{}(key.local_name);
    return key.namespace_uri.empty() ? local
                                     : local ^ (std::hash<std::string_view>{}(key.namespace_uri) * 31);
}

// Every slot handed in must bear a name, as the count of empty ones starts at zero.
AttributeIndex::AttributeIndex(std::span<const AttributeSlot> slots) {
    m_qualified.reserve(slots.size());
    m_local.reserve(slots.size());
    m_qualified_at.reserve(slots.size());
    m_local_at.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        add(slots[i].name(), i);
}

std::size_t AttributeIndex::find(std::string_view qualified_name,
                                 std::span<const AttributeSlot> slots) const {
    auto found = m_qualified.find(qualified_name);
    return found == m_qualified.end() ? slots.size() : found->second.first;
}

std::size_t AttributeIndex::find(std::string_view namespace_uri, std::string_view local_name,
                                 std::span<const AttributeSlot> slots) const {
    auto found = m_local.find(LocalKey{namespace_uri, local_name});
    return found == m_local.end() ? slots.size() : found->second.first;
}

template <class Key, class Map>
void AttributeIndex::add_to(Map& map, std::vector<Entry*>& at, const QName& name, std::size_t position) {
    const auto place = static_cast<std::uint32_t>(position);
    // try_emplace leaves an existing entry alone; a new one starts at count 0 and is raised just
    // below. Pointers to unordered_map elements survive rehashing, which lets the vectors hold
    // them.
    Entry& entry = map.try_emplace(key_of<Key>(name), Entry{place, 0}).first->second;
    ++entry.count;
    // A slot put in place of another may come before the others of its name.
    if (place < entry.first)
        entry.first = place;
    if (position == at.size())
        at.push_back(&entry);
    else
        at[position] = &entry;
}

// Replacing an attribute means remove and then add at the same position, without emptied between
// them, because add doesn't lower the empty count.
void AttributeIndex::add(const QName& name, std::size_t position) {
    add_to<std::string_view>(m_qualified, m_qualified_at, name, position);
    add_to<LocalKey>(m_local, m_local_at, name, position);
}

template <class Key, class Map>
void AttributeIndex::remove_from(Map& map, std::vector<Entry*>& at, const QName& name, std::size_t position,
                                 std::span<const AttributeSlot> slots) {
    Entry* entry = at[position];
    at[position] = nullptr;
    if (--entry->count == 0) {
        map.erase(key_of<Key>(name));
        return;
    }
    // A name borne by others too (in other namespaces): when the first went, the next that bears it
    // comes after it.
    std::size_t first = entry->first;
    // For a name at positions 1, 4 and 6, removing 1 leaves a count of 2 and the scan stops at 4.
    // A count above zero guarantees a later match.
    if (first == position) {
        first = position + 1;
        while (first < at.size() && at[first] != entry)
            ++first;
        entry->first = static_cast<std::uint32_t>(first);
    }
    // The key may view the name that goes: from now on it views the first slot's.
    auto node = map.extract(key_of<Key>(name));
    // A key can be changed only in an extracted node. The node keeps its address through the
    // reinsertion, so the pointers in the vectors stay good.
    node.key() = key_of<Key>(slots[first].name());
    map.insert(std::move(node));
}

void AttributeIndex::remove(const QName& name, std::size_t position, std::span<const AttributeSlot> slots) {
    remove_from<std::string_view>(m_qualified, m_qualified_at, name, position, slots);
    remove_from<LocalKey>(m_local, m_local_at, name, position, slots);
}

void AttributeIndex::emptied(std::size_t position, std::vector<AttributeSlot>& slots) {
    ++m_empty;
    if (position == m_leading)
        while (m_leading < slots.size() && slots[m_leading].name_ptr() == nullptr)
            ++m_leading;
    // With live, empty, live slots, emptying the last drops two slots, not one, and the empty
    // count returns to 0. The vectors shrink in step to keep positions matched.
    while (!slots.empty() && slots.back().name_ptr() == nullptr) {
        slots.pop_back();
        m_qualified_at.pop_back();
        m_local_at.pop_back();
        --m_empty;
        m_leading = std::min(m_leading, slots.size());
    }
    // Of ten slots, five empty ones may stay; a sixth brings on the compaction, which spreads its
    // cost over many removals.
    if (m_empty * 2 > slots.size())
        compact(slots);
}

// The map keys aren't rebuilt here, so moving a slot must leave its QName where it is in memory.
void AttributeIndex::compact(std::vector<AttributeSlot>& slots) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < slots.size(); ++from) {
        if (slots[from].name_ptr() == nullptr)
            continue;
        // Slots keep their order, so the first of a name is met before any other that bears it.
        for (std::vector<Entry*>* at : {&m_qualified_at, &m_local_at}) {
            Entry* entry = (*at)[from];
            if (entry->first == from)
                entry->first = static_cast<std::uint32_t>(to);
            (*at)[to] = entry;
        }
        if (to != from)
            slots[to] = std::move(slots[from]);
        ++to;
    }
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(to), slots.end());
    m_qualified_at.resize(to);
    m_local_at.resize(to);
    m_empty = 0;
    m_leading = 0;
}

// Equal counts mean that every empty slot lies before the first live one: with 0 and 1 empty out
// of six, the span covers 2 to 5 and nothing moves. The span holds only until the slots next
// change.
std::span<const AttributeSlot> AttributeIndex::live(std::vector<AttributeSlot>& slots) {
    if (m_empty != m_leading)
        compact(slots);
    return std::span<const AttributeSlot>(slots).subspan(m_leading);
}

} // namespace pexalo::standin::dom
