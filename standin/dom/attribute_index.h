// Finding one attribute by name among many. An element of many attributes has a hash index of their names
// beside it (not in it: an element of a few attributes pays nothing and scans its slots), made when a
// lookup first needs it and kept up to date through every edit after that.
//
// While it has one, a slot removed stays where it was, empty, so that no other slot moves and the index
// stays as it is: removing is O(1) in any order. The empty slots are taken out when a reader asks for the
// attributes in order while some of them lie between live ones, or once they are as many as the live
// ones; those before the first live one are simply stepped over.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::dom {

class AttributeSlot;
struct QName;

class AttributeIndex {
public:
    explicit AttributeIndex(std::span<const AttributeSlot> slots);

    // The position of the first slot that bears the name; `slots.size()` when there is none.
    std::size_t find(std::string_view qualified_name, std::span<const AttributeSlot> slots) const;
    std::size_t find(std::string_view namespace_uri, std::string_view local_name,
                     std::span<const AttributeSlot> slots) const;

    // The slot at `position` now bears `name`: a slot appended (`position` is the count before), or put
    // in place of one removed.
    void add(const QName& name, std::size_t position);
    // The slot at `position` of `slots` is about to give up its name (alive until this returns).
    void remove(const QName& name, std::size_t position, std::span<const AttributeSlot> slots);
    // The slot at `position`, whose name was removed, was emptied. Trailing empty slots are dropped at
    // once, and all of them once they are as many as the live ones.
    void emptied(std::size_t position, std::vector<AttributeSlot>& slots);
    // Takes every empty slot out, the live ones keeping their order.
    void compact(std::vector<AttributeSlot>& slots);

    std::size_t empty_slots() const { return m_empty; }
    // The live slots in order: compacted first when empty ones lie between them.
    std::span<const AttributeSlot> live(std::vector<AttributeSlot>& slots);

private:
    struct LocalKey {
        std::string_view namespace_uri;
        std::string_view local_name;
        bool operator==(const LocalKey&) const = default;
    };
    struct LocalHash {
        std::size_t operator()(const LocalKey& key) const;
    };
    // The first slot of a name and how many slots bear it (names repeat only across namespaces).
    struct Entry {
        std::uint32_t first;
        std::uint32_t count;
    };
    template <class Key, class Map>
    static void add_to(Map& map, std::vector<Entry*>& at, const QName& name, std::size_t position);
    template <class Key, class Map>
    static void remove_from(Map& map, std::vector<Entry*>& at, const QName& name, std::size_t position,
                            std::span<const AttributeSlot> slots);

    // The keys view the names of the slots, which the element holds for as long as they are here.
    std::unordered_map<std::string_view, Entry> m_qualified;
    std::unordered_map<LocalKey, Entry, LocalHash> m_local;
    // The entries of the slots by position, so that moving slots costs no lookup.
    std::vector<Entry*> m_qualified_at;
    std::vector<Entry*> m_local_at;
    std::size_t m_empty = 0;   // empty slots
    std::size_t m_leading = 0; // of them before the first live one
};

} // namespace pexalo::standin::dom
