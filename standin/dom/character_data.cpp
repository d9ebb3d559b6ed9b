#include "standin/dom/character_data.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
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

namespace {

// Where the UTF-16 offset `units` lies in UTF-8 text: the byte offset of the character it starts (clamped to
// the end), and whether it falls between the two halves of a surrogate pair, which starts at that byte.
struct Position {
    std::size_t byte = 0;
    bool inside_pair = false;
};

Position locate(std::string_view utf8, std::size_t units) {
    std::size_t i = 0;
    while (i < utf8.size() && units > 0) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t width = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        const std::size_t weight = width == 4 ? 2 : 1;
        if (weight > units)
            return {i, true};
        units -= weight;
        i += width;
    }
    return {std::min(i, utf8.size()), false};
}

// The units from `offset` to `offset + count`, clamped to the end of `utf8`.
struct Range {
    Position start, end;
};

Range locate_range(std::string_view utf8, std::size_t offset, std::size_t count) {
    return {locate(utf8, offset), locate(utf8, count > SIZE_MAX - offset ? SIZE_MAX : offset + count)};
}

// The deferred data of character data nodes, beside them as the deferred values of attributes are.
struct DeferredData {
    std::mutex lock;
    std::unordered_map<const CharacterData*, std::shared_ptr<const DeferredValue>> values;
};

DeferredData& deferred() {
    static auto* table = new DeferredData; // never destroyed: nodes may outlive static destruction
    return *table;
}

} // namespace

CharacterData::~CharacterData() {
    if (!deferred_data())
        return;
    DeferredData& table = deferred();
    std::lock_guard guard(table.lock);
    table.values.erase(this);
}

void CharacterData::defer_data(std::shared_ptr<const DeferredValue> value) {
    DeferredData& table = deferred();
    std::lock_guard guard(table.lock);
    table.values[this] = std::move(value);
    m_data.clear();
    set_deferred_data(true);
}

const DeferredValue* CharacterData::deferred_value() const {
    if (!deferred_data())
        return nullptr;
    DeferredData& table = deferred();
    std::lock_guard guard(table.lock);
    return table.values.at(this).get();
}

void CharacterData::settle_data() const {
    if (!deferred_data())
        return;
    DeferredData& table = deferred();
    std::shared_ptr<const DeferredValue> value;
    {
        std::lock_guard guard(table.lock);
        value = table.values.at(this);
    }
    std::string text = value->text();
    std::lock_guard guard(table.lock);
    table.values.erase(this);
    const_cast<std::string&>(m_data) = std::move(text);
    set_deferred_data(false);
}

std::size_t utf8_offset(std::string_view utf8, std::size_t units) {
    return locate(utf8, units).byte;
}

std::size_t CharacterData::length() const {
    return utf16_length(data());
}

std::u16string CharacterData::substring_data(std::size_t offset, std::size_t count) const {
    if (offset > length())
        throw_dom("IndexSizeError", "The offset is past the end of the data.");
    const auto [start, end] = locate_range(data(), offset, count);
    // A range that cuts a surrogate pair holds the half it covers, as the standard's code units do: the
    // pair at either end is taken whole and its other half dropped.
    std::u16string units = to_u16(
        std::string_view(data()).substr(start.byte, end.byte - start.byte + (end.inside_pair ? 4 : 0)));
    if (end.inside_pair)
        units.pop_back();
    if (start.inside_pair)
        units.erase(0, 1);
    return units;
}

bool CharacterData::cuts_pair(std::size_t offset) const {
    return locate(data(), offset).inside_pair;
}

void CharacterData::replace_data(std::size_t offset, std::size_t count, std::string_view data) {
    check_writable();
    if (offset > length()) // writes deferred data out
        throw_dom("IndexSizeError", "The offset is past the end of the data.");
    const auto [start, end] = locate_range(m_data, offset, count);
    // UTF-8 holds no half of a pair: an edit that would leave one is refused, as text holding one is. Only
    // taking nothing out of a pair and putting nothing in keeps it whole.
    if ((start.inside_pair || end.inside_pair) &&
        !(data.empty() && start.byte == end.byte && start.inside_pair == end.inside_pair))
        throw FormatError("The edit would leave half of a surrogate pair, which has no UTF-8 form.");
    std::optional<std::string> old = m_data;
    m_data.replace(start.byte, end.byte - start.byte, data);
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
