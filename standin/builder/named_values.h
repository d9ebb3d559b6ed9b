// Names with their values in the order first set: the attributes of an element builder, the declarations
// of a rule set. Setting a name again replaces its value in place. Names are found through an index, so
// that setting many of them costs their count rather than its square.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pexalo::standin::builder {

class NamedValues {
public:
    using Item = std::pair<std::string, std::string>;

    void set(const std::string& name, std::string value) {
        auto [at, added] = m_index.try_emplace(name, m_items.size());
        if (added)
            m_items.emplace_back(name, std::move(value));
        else
            m_items[at->second].second = std::move(value);
    }

    void remove(const std::string& name) {
        auto at = m_index.find(name);
        if (at == m_index.end())
            return;
        std::size_t position = at->second;
        m_index.erase(at);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t i = position; i < m_items.size(); ++i)
            m_index[m_items[i].first] = i;
    }

    const std::vector<Item>& items() const { return m_items; }

private:
    std::vector<Item> m_items;
    std::unordered_map<std::string, std::size_t> m_index;
};

} // namespace pexalo::standin::builder
