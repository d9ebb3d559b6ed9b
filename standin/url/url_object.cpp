#include "standin/url/url_object.h"

#include "standin/runtime/errors.h"
#include "standin_types/svg.h"

#include <algorithm>

namespace pexalo::standin::url {

using generic::generic_types;

Url::Url(UrlRecord record) : m_state(std::make_shared<UrlState>()) {
    m_state->record = std::move(record);
    reread_list();
}

const TypeInfo& Url::type() const {
    return api::pexalo_ti_E7636C87_Url();
}

std::u16string Url::to_string() const {
    return to_u16(href());
}

void Url::set_href(std::string_view value) {
    std::optional<UrlRecord> parsed = parse(value);
    if (!parsed)
        throw FormatError("Invalid URL: '" + std::string(value) + "'");
    m_state->record = std::move(*parsed);
    reread_list();
}

void Url::reread_list() {
    FormList list = parse_form(m_state->record.query.value_or(""));
    if (list == m_state->list)
        return; // a walk of the parameters goes on
    m_state->list = std::move(list);
    ++m_state->version;
}

std::shared_ptr<UrlSearchParams> Url::search_params() {
    if (!m_params)
        m_params = std::make_shared<UrlSearchParams>(m_state);
    return m_params;
}

std::shared_ptr<Url> make_url(std::string_view text, const UrlRecord* base) {
    std::optional<UrlRecord> parsed = parse(text, base);
    if (!parsed)
        throw FormatError("Invalid URL: '" + std::string(text) + "'");
    return std::make_shared<Url>(std::move(*parsed));
}

// ---- search parameters ------------------------------------------------------------------------------------

const TypeInfo& UrlSearchParams::type() const {
    static const TypeInfo& type = TypeGraph::instance().define_class(
        "Pexalo.Svg.UrlSearchParams", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_DC269E3F_IUrlSearchParams(), &generic_types("System.String[]").enumerable});
    return type;
}

std::u16string UrlSearchParams::to_string() const {
    return to_u16(serialize_form(m_state->list));
}

void UrlSearchParams::update() {
    ++m_state->version;
    std::string query = serialize_form(m_state->list);
    if (query.empty())
        m_state->record.query.reset();
    else
        m_state->record.query = std::move(query);
}

void UrlSearchParams::append(std::string name, std::string value) {
    m_state->list.emplace_back(std::move(name), std::move(value));
    update();
}

void UrlSearchParams::remove(const std::string& name) {
    FormList& list = m_state->list;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; }),
               list.end());
    update();
}

const std::string* UrlSearchParams::get(const std::string& name) const {
    for (const auto& [n, v] : m_state->list)
        if (n == name)
            return &v;
    return nullptr;
}

std::vector<std::string> UrlSearchParams::get_all(const std::string& name) const {
    std::vector<std::string> values;
    for (const auto& [n, v] : m_state->list)
        if (n == name)
            values.push_back(v);
    return values;
}

bool UrlSearchParams::has(const std::string& name) const {
    return get(name) != nullptr;
}

void UrlSearchParams::set(const std::string& name, std::string value) {
    FormList& list = m_state->list;
    auto first = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
    if (first == list.end()) {
        list.emplace_back(name, std::move(value));
    } else {
        first->second = std::move(value);
        list.erase(std::remove_if(first + 1, list.end(), [&](const auto& p) { return p.first == name; }),
                   list.end());
    }
    update();
}

void UrlSearchParams::sort() {
    // Stable, by the names' UTF-16 code units, as the standard orders them.
    FormList& list = m_state->list;
    std::vector<std::pair<std::u16string, std::size_t>> keys;
    for (std::size_t i = 0; i < list.size(); ++i)
        keys.emplace_back(to_u16(list[i].first), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    FormList sorted;
    for (const auto& key : keys)
        sorted.push_back(std::move(list[key.second]));
    list = std::move(sorted);
    update();
}

std::shared_ptr<Object> UrlSearchParams::source_element(std::size_t index) const {
    const auto& [name, value] = m_state->list[index];
    using Strings = generic::TypedCollection<abi::generic::StringForm>;
    return std::make_shared<Strings>(generic_types("System.String").array, generic::Shape::Array,
                                     std::vector<Strings::Value>{to_u16(name), to_u16(value)});
}

} // namespace pexalo::standin::url
