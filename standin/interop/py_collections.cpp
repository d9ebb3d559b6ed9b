#include "standin/interop/py_collections.h"

#include "standin/runtime/errors.h"

namespace pexalo::standin::interop {

namespace {

using namespace pexalo::abi;

const PyIterCallbacks& iter() {
    return *reinterpret_cast<const PyIterCallbacks*>(py::static_table(StaticIter));
}
const PyUntypedCollectionCallbacks& ucol() {
    return *reinterpret_cast<const PyUntypedCollectionCallbacks*>(py::static_table(StaticUcol));
}
const PyObjectListCallbacks& olist() {
    return *reinterpret_cast<const PyObjectListCallbacks*>(py::static_table(StaticOlist));
}
const PyObjectSequenceCallbacks& oseq() {
    return *reinterpret_cast<const PyObjectSequenceCallbacks*>(py::static_table(StaticOseq));
}

// A failed callback left its Python error pending (IndexError for an index outside the container).
std::int32_t checked(std::int32_t result) {
    if (result < 0)
        throw PythonErrorPending{};
    return result;
}

} // namespace

std::int32_t PyListView::count() const {
    return checked(ucol().list_length(m_list));
}

VariantArg PyListView::get(std::int32_t index) const {
    VariantArg value{};
    checked(olist().get_item(m_list, index, &value));
    return value;
}

void PyListView::set(std::int32_t index, py::Ref item) {
    checked(olist().set_item(m_list, index, item.release()));
}
std::int32_t PyListView::add(py::Ref item) {
    return checked(olist().add(m_list, item.release()));
}
void PyListView::insert(std::int32_t index, py::Ref item) {
    checked(olist().insert(m_list, index, item.release()));
}
void PyListView::remove(py::Ref item) {
    checked(olist().remove(m_list, item.release()));
}
bool PyListView::contains(py::Ref item) const {
    return checked(olist().contains(m_list, item.release())) == 1;
}

std::int32_t PyListView::index_of(py::Ref item) const {
    std::int32_t index = olist().index_of(m_list, item.release());
    if (index == -2)
        throw PythonErrorPending{};
    return index;
}

void PyListView::remove_at(std::int32_t index) {
    checked(ucol().remove_at(m_list, index));
}
void PyListView::clear() {
    checked(ucol().clear(m_list));
}

std::int32_t PySequenceView::count() const {
    return checked(ucol().sequence_length(m_sequence));
}

VariantArg PySequenceView::get(std::int32_t index) const {
    VariantArg value{};
    checked(oseq().get_item(m_sequence, index, &value));
    return value;
}

bool PySequenceView::contains(py::Ref item) const {
    return checked(oseq().contains(m_sequence, item.release())) == 1;
}

std::int32_t PySequenceView::index_of(py::Ref item) const {
    std::int32_t index = oseq().index_of(m_sequence, item.release());
    if (index == -2)
        throw PythonErrorPending{};
    return index;
}

void for_each_item(py::PyObj* iterable, const std::function<void(const VariantArg&, py::PyObj*)>& visit) {
    py::PyObj* made = ucol().get_enumerator(iterable);
    if (made == nullptr)
        throw PythonErrorPending{};
    py::Ref iterator = py::Ref::steal(made);
    for (;;) {
        py::PyObj* raw = nullptr;
        VariantArg value{};
        std::int32_t step = iter().next(iterator.get(), &raw, &value);
        if (step == 1)
            return;
        if (step != 0)
            throw PythonErrorPending{};
        py::Ref item = py::Ref::steal(raw);
        visit(value, item.get());
    }
}

py::Ref make_list(std::vector<py::Ref> items) {
    py::PyObj* list = nullptr;
    py::PyObj** slots = ucol().create_fast_longlist(static_cast<std::int64_t>(items.size()), &list);
    if (list == nullptr)
        throw PythonErrorPending{};
    for (std::size_t i = 0; i < items.size(); ++i)
        olist().set_fast_item(slots, static_cast<std::int32_t>(i), items[i].release());
    return py::Ref::steal(list);
}

} // namespace pexalo::standin::interop
