// Names with their values in the order first set: the attributes of an element builder, the declarations
// of a rule set. Setting a name again replaces its value in place. The pairs are kept in a list and found
// through an index of list positions, so that setting or removing a name costs the same however many there
// are, and removing one moves no other.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pexalo::standin::builder {

class NamedValues {
public:
    using Item = std::pair<std::string, std::string>;
    using Items = std::list<Item>;

    NamedValues() = default;
    // A copy's index would look into the original's list; a move takes the list's nodes along.
    NamedValues(const NamedValues&) = delete;
    NamedValues& operator=(const NamedValues&) = delete;
    NamedValues(NamedValues&&) = default;
    NamedValues& operator=(NamedValues&&) = default;

    // A failed allocation leaves the names as they were: the pair is appended before its name is indexed,
    // and taken back out if indexing it fails.
    void set(const std::string& name, std::string value) {
        if (auto at = m_index.find(name); at != m_index.end()) {
            at->second->second = std::move(value);
            return;
        }
        m_items.emplace_back(name, std::move(value));
        auto added = std::prev(m_items.end());
        try {
            m_index.emplace(added->first, added);
        } catch (...) {
            m_items.pop_back();
            throw;
        }
    }

    void remove(const std::string& name) {
        auto at = m_index.find(name);
        if (at == m_index.end())
            return;
        Items::iterator item = at->second;
        m_index.erase(at); // the key looks into the pair, so it goes first
        m_items.erase(item);
    }

    const Items& items() const { return m_items; }

private:
    Items m_items;
    // Keys are views of the names held in `m_items`, whose nodes never move.
    std::unordered_map<std::string_view, Items::iterator> m_index;
};

} // namespace pexalo::standin::builder
