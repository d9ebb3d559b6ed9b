#include "standin/dom/character_data.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "standin/dom/document.h"
#include "standin_types/svg.dom.h"

namespace pexalo::standin::dom {

std::size_t utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80)
            ++units;
        if (c >= 0xF0)
            ++units; // a code point beyond the basic plane is a surrogate pair
    }
    return units;
}

std::size_t utf8_offset(std::string_view utf8, std::size_t units) {
    std::size_t i = 0;
    while (i < utf8.size() && units > 0) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t width = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const std::size_t weight = width == 4 ? 2 : 1;
        // An offset inside a surrogate pair stops before the pair: UTF-8 has no half code points.
        if (weight > units)
            break;
        units -= weight;
        i += width;
    }
    return std::min(i, utf8.size());
}

namespace {

// Both ends are found from the start of the data, so that a range that starts inside a surrogate pair
// ends where `offset + count` does: the ranges that split_text() reads and deletes then meet.
std::pair<std::size_t, std::size_t> byte_range(std::string_view utf8, std::size_t offset, std::size_t count) {
    const std::size_t start = utf8_offset(utf8, offset);
    const std::size_t end = utf8_offset(utf8, count > SIZE_MAX - offset ? SIZE_MAX : offset + count);
    return {start, std::max(start, end)};
}

} // namespace

std::size_t CharacterData::length() const {
    return utf16_length(m_data);
}

std::string CharacterData::substring_data(std::size_t offset, std::size_t count) const {
    if (offset > length())
        throw_dom("IndexSizeError", "The offset is past the end of the data.");
    const auto [start, end] = byte_range(m_data, offset, count);
    return m_data.substr(start, end - start);
}

void CharacterData::replace_data(std::size_t offset, std::size_t count, std::string_view data) {
    check_writable();
    if (offset > length())
        throw_dom("IndexSizeError", "The offset is past the end of the data.");
    const auto [start, end] = byte_range(m_data, offset, count);
    std::optional<std::string> old = m_data;
    m_data.replace(start, end - start, data);
    if (Document* document = owner_document()) {
        Mutation m{Mutation::Kind::CharacterData, this};
        m.old_value = &old;
        document->notify(m);
    }
}

const TypeInfo& Text::type() const {
    return api::pexalo_ti_31B85ABD_Text();
}
const TypeInfo& CDataSection::type() const {
    return api::pexalo_ti_666A3CC1_CDATASection();
}
const TypeInfo& Comment::type() const {
    return api::pexalo_ti_0F9D1884_Comment();
}
const TypeInfo& ProcessingInstruction::type() const {
    return api::pexalo_ti_4F5AE708_ProcessingInstruction();
}
const TypeInfo& DocumentType::type() const {
    return api::pexalo_ti_9B70D18D_DocumentType();
}
const TypeInfo& DocumentFragment::type() const {
    return api::pexalo_ti_43B358F8_DocumentFragment();
}
Node* ShadowRoot::owner_node() const {
    return m_host;
}

const TypeInfo& ShadowRoot::type() const {
    return api::pexalo_ti_34D417E2_ShadowRoot();
}
const TypeInfo& Entity::type() const {
    return api::pexalo_ti_4FD2EA93_Entity();
}
const TypeInfo& Notation::type() const {
    return api::pexalo_ti_141B824A_Notation();
}
const TypeInfo& EntityReference::type() const {
    return api::pexalo_ti_8402C244_EntityReference();
}

} // namespace pexalo::standin::dom
