#include "standin/svg/lists.h"

#include "standin_types/svg.datatypes.h"
#include "standin_types/svg.paths.h"

namespace pexalo::standin::svg {
using namespace pexalo::standin::api;

const TypeInfo& length_list_type() {
    return pexalo_ti_4D4214FB_SVGLengthList();
}
const TypeInfo& number_list_type() {
    return pexalo_ti_5AC9D092_SVGNumberList();
}
const TypeInfo& point_list_type() {
    return pexalo_ti_9DF349BF_SVGPointList();
}
const TypeInfo& transform_list_type() {
    return pexalo_ti_450DD261_SVGTransformList();
}
const TypeInfo& path_seg_list_type() {
    return pexalo_ti_38919ED7_SVGPathSegList();
}
const TypeInfo& string_list_type() {
    return pexalo_ti_34FD73E9_SVGStringList();
}

void refuse_index(std::uint64_t index, std::size_t size) {
    throw_dom("IndexSizeError", "The index " + std::to_string(index) + " is not below the number of items (" +
                                    std::to_string(size) + ").");
}

// ---- StringList ---------------------------------------------------------------------------------------
void StringList::sync() const {
    if (!m_source)
        return;
    flush_deferred();
    std::uint64_t version = m_source->version();
    if (m_synced && version == m_seen)
        return;
    std::vector<std::string> items = m_source->read();
    if (items != m_items) {
        m_items = std::move(items);
        ++m_version; // a walk of the list ends: its strings changed
    }
    m_seen = m_source->version();
    m_synced = true;
}

void StringList::writable() {
    if (m_read_only)
        refuse_read_only();
    if (m_source)
        m_source->check_writable();
    sync();
}

void StringList::check_item(const std::string& item) const {
    if (m_source)
        m_source->check_item(item);
}

void StringList::commit() {
    ++m_version;
    if (!m_source)
        return;
    try {
        m_source->write(m_items);
    } catch (...) {
        m_synced = false; // the attribute keeps its text, which the list reads again
        throw;
    }
    m_seen = m_source->version();
    m_synced = true;
}

std::size_t StringList::size() const {
    sync();
    return m_items.size();
}

const std::string& StringList::get(std::uint64_t index) const {
    sync();
    if (index >= m_items.size())
        refuse_index(index, m_items.size());
    return m_items[index];
}

void StringList::clear() {
    writable();
    m_items.clear();
    commit();
}

std::string StringList::initialize(std::string item) {
    writable();
    check_item(item);
    m_items.assign(1, item);
    commit();
    return item;
}

std::string StringList::insert_before(std::string item, std::uint64_t index) {
    writable();
    check_item(item);
    if (index > m_items.size())
        index = m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    commit();
    return item;
}

std::string StringList::replace(std::string item, std::uint64_t index) {
    writable();
    check_item(item);
    if (index >= m_items.size())
        refuse_index(index, m_items.size());
    m_items[index] = item;
    commit();
    return item;
}

std::string StringList::remove(std::uint64_t index) {
    writable();
    if (index >= m_items.size())
        refuse_index(index, m_items.size());
    std::string item = std::move(m_items[index]);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
    commit();
    return item;
}

std::string StringList::append(std::string item) {
    writable();
    check_item(item);
    m_items.push_back(item);
    commit();
    return item;
}

std::optional<std::u16string> StringList::source_element(std::size_t index) const {
    return to_u16(m_items.at(index));
}

} // namespace pexalo::standin::svg
