// Side tables keyed by an object's address keep their entries until the object is gone. An entry whose
// object went is dropped when its address comes up again, and in a sweep once the table has doubled since
// the last one: the table holds at most twice the entries of the objects alive, and a sweep costs a
// constant amount for each entry added since the one before.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace pexalo::standin {

class StaleSweep {
public:
    // Call before adding an entry. The stale entries leave the table before any of them is destroyed, so
    // that what an entry's destruction runs (a finaliser, a destructor that reaches this table) finds the
    // table whole.
    template <class Table, class Stale> void before_insert(Table& table, Stale stale) {
        if (table.size() < m_at)
            return;
        std::vector<typename Table::node_type> gone;
        for (auto it = table.begin(); it != table.end();) {
            auto next = std::next(it);
            if (stale(*it))
                gone.push_back(table.extract(it));
            it = next;
        }
        m_at = std::max<std::size_t>(kFirst, table.size() * 2);
    }

private:
    static constexpr std::size_t kFirst = 64;
    std::size_t m_at = kFirst;
};

} // namespace pexalo::standin
