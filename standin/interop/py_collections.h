// Managed code's side of Python collections handed to it: lists, sequences with a length and any iterable,
// read and edited during the call through the collection callbacks. Elements arrive as tagged values.
#pragma once

#include "bridge/abi/builtin_tables.h"
#include "standin/runtime/python.h"

#include <cstdint>
#include <functional>

namespace pexalo::standin::interop {

// A Python list (kind 2 of a list parameter).
class PyListView {
public:
    explicit PyListView(py::PyObj* list) : m_list(list) {}
    std::int32_t count() const;
    // The item's tagged value; the list keeps the item alive.
    VariantArg get(std::int32_t index) const;
    // Each consumes the item reference it is given.
    void set(std::int32_t index, py::Ref item);
    std::int32_t add(py::Ref item);
    void insert(std::int32_t index, py::Ref item);
    void remove(py::Ref item);
    bool contains(py::Ref item) const;
    std::int32_t index_of(py::Ref item) const;
    void remove_at(std::int32_t index);
    void clear();

private:
    py::PyObj* m_list;
};

// A Python sequence with a length (kind 3).
class PySequenceView {
public:
    explicit PySequenceView(py::PyObj* sequence) : m_sequence(sequence) {}
    std::int32_t count() const;
    VariantArg get(std::int32_t index) const;
    bool contains(py::Ref item) const;
    std::int32_t index_of(py::Ref item) const;

private:
    py::PyObj* m_sequence;
};

// Walks any iterable; `visit` receives each item's tagged value and a borrowed reference to the item.
void for_each_item(py::PyObj* iterable, const std::function<void(const VariantArg&, py::PyObj*)>& visit);

// A new Python list of the given items (references consumed), made in one go.
py::Ref make_list(std::vector<py::Ref> items);

} // namespace pexalo::standin::interop
