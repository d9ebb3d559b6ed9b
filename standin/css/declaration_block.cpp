// Declaration blocks as text: the declarations that parse, in order and with their priorities.
#include "standin/css/declarations.h"

namespace pexalo::standin::css {

std::string normalize_property_name(std::string_view name) {
    if (name.size() >= 2 && name[0] == '-' && name[1] == '-')
        return std::string(name);
    return ascii_lower(name);
}

namespace {
// What no property value holds: a stray ";", "!" or closing bracket, a bad string or URL, a number beyond
// the double range, and but in custom properties a {} block.
bool valid_value(const Components& values, bool custom) {
    if (values.empty() || any_too_deep(values) || any_out_of_range(values))
        return false;
    for (const ComponentValue& cv : values)
        if (cv.is(TokenType::Semicolon) || cv.is(TokenType::BadString) || cv.is(TokenType::BadUrl) ||
            cv.is(TokenType::RightParen) || cv.is(TokenType::RightBracket) || cv.is(TokenType::RightBrace) ||
            cv.is_delim('!') || (!custom && cv.is_block(TokenType::LeftBrace)))
            return false;
    return true;
}

bool is_custom(std::string_view name) {
    return name.size() >= 2 && name[0] == '-' && name[1] == '-';
}
} // namespace

std::optional<std::string> normalize_value(std::string_view value, bool custom) {
    Parser parser(value);
    Components values = trim(parser.component_values());
    if (!valid_value(values, custom))
        return std::nullopt;
    return serialize(parser.source(), values);
}

DeclarationBlock DeclarationBlock::parse(std::string_view text) {
    Parser parser(text);
    return from(parser.source(), parser.declarations());
}

DeclarationBlock DeclarationBlock::from(const Source& source, const std::vector<Declaration>& list) {
    DeclarationBlock block;
    for (const Declaration& d : list) {
        if (!valid_value(d.value, is_custom(d.name)))
            continue;
        block.add_parsed({normalize_property_name(d.name), serialize(source, d.value), d.important});
    }
    return block;
}

// A later declaration of the same property replaces the earlier one in place, unless only the earlier one
// is important.
void DeclarationBlock::add_parsed(PropertyEntry entry) {
    for (PropertyEntry& e : m_entries)
        if (e.name == entry.name) {
            if (e.important && !entry.important)
                return;
            e = std::move(entry);
            return;
        }
    m_entries.push_back(std::move(entry));
}

std::string DeclarationBlock::css_text() const {
    std::string text;
    for (const PropertyEntry& e : m_entries) {
        if (!text.empty())
            text += ' ';
        text += serialize_identifier(e.name) + ": " + e.value + (e.important ? " !important;" : ";");
    }
    return text;
}

const PropertyEntry* DeclarationBlock::find(std::string_view name) const {
    std::string key = normalize_property_name(name);
    for (const PropertyEntry& e : m_entries)
        if (e.name == key)
            return &e;
    return nullptr;
}

bool DeclarationBlock::set(std::string_view name, std::string_view value, std::string_view priority) {
    if (!priority.empty() && !iequals(priority, "important"))
        return false;
    std::optional<std::string> text = normalize_value(value, is_custom(name));
    if (!text)
        return false;
    std::string key = normalize_property_name(name);
    if (key.empty())
        return false;
    bool important = !priority.empty();
    for (PropertyEntry& e : m_entries)
        if (e.name == key) {
            if (e.value == *text && e.important == important)
                return false;
            e.value = *text;
            e.important = important;
            return true;
        }
    m_entries.push_back({key, *text, important});
    return true;
}

std::optional<std::string> DeclarationBlock::remove(std::string_view name) {
    std::string key = normalize_property_name(name);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->name == key) {
            std::string old = std::move(it->value);
            m_entries.erase(it);
            return old;
        }
    return std::nullopt;
}

} // namespace pexalo::standin::css
