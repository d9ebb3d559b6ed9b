#include "standin/dom/lists.h"

#include "standin_types/svg.collections.h"

#include <algorithm>

namespace pexalo::standin::dom {

namespace {

std::uint64_t class_version_of(const Node& node) {
    Document* document = node.owner_document();
    return document != nullptr ? document->class_version() : 0;
}

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

} // namespace

const TypeInfo& NodeList::type() const {
    return api::pexalo_ti_1D84C1DA_NodeList();
}

std::shared_ptr<Object> NodeList::source_element(std::size_t index) const {
    Node* node = item(index);
    return node == nullptr ? nullptr : node->shared();
}

std::uint64_t ChildNodeList::source_version() const {
    return m_parent->children_version();
}

Node* ChildNodeList::item(std::size_t index) const {
    const std::size_t count = m_parent->child_count();
    if (index >= count)
        return nullptr;
    const std::uint64_t version = m_parent->children_version();
    if (version != m_version || m_node == nullptr) {
        m_version = version;
        m_index = 0;
        m_node = m_parent->first_child();
    }
    // Walk from whichever of the remembered position, the first and the last child is nearest.
    const std::size_t from_cache = index > m_index ? index - m_index : m_index - index;
    if (index < from_cache) {
        m_index = 0;
        m_node = m_parent->first_child();
    } else if (count - 1 - index < from_cache) {
        m_index = count - 1;
        m_node = m_parent->last_child();
    }
    while (m_index < index) {
        m_node = m_node->next_sibling();
        ++m_index;
    }
    while (m_index > index) {
        m_node = m_node->previous_sibling();
        --m_index;
    }
    return m_node;
}

const TypeInfo& ElementCollection::type() const {
    return api::pexalo_ti_74F4272F_HTMLCollection();
}

// The members are looked at again only when elements came or went under the root, so a walk through other
// edits costs nothing more; a walk through such edits pays a pass over the collection for each.
std::uint64_t ElementCollection::structure_version() const {
    return m_descendants ? m_root->element_subtree_version() : m_root->element_children_version();
}

std::uint64_t ElementCollection::source_version() const {
    const std::uint64_t structure = structure_version();
    if (structure == m_structure_seen)
        return m_members_version;
    m_structure_seen = structure;
    m_classes_seen = class_version_of(*m_root);
    std::vector<std::weak_ptr<Object>> members;
    std::vector<Element*> nodes;
    members.reserve(m_members.size());
    nodes.reserve(m_member_nodes.size());
    for (Element* e = next_match(m_root.get()); e != nullptr; e = next_match(e)) {
        members.push_back(e->weak_from_this());
        nodes.push_back(e);
    }
    // Compared by owner, so that a node freed meanwhile never passes for one made at its address.
    auto same = [](const std::weak_ptr<Object>& a, const std::weak_ptr<Object>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    if (!std::equal(members.begin(), members.end(), m_members.begin(), m_members.end(), same))
        ++m_members_version;
    m_members = std::move(members);
    m_member_nodes = std::move(nodes);
    return m_members_version;
}

Node* ElementCollection::step(Node* node) const {
    if (m_descendants)
        return node->next_in_tree(m_root.get());
    return node == m_root.get() ? node->first_child() : node->next_sibling();
}

Element* ElementCollection::next_match(Node* from) const {
    for (Node* n = step(from); n != nullptr; n = step(n))
        if (n->node_type() == NodeType::Element && m_filter(static_cast<const Element&>(*n)))
            return static_cast<Element*>(n);
    return nullptr;
}

void ElementCollection::refresh() const {
    // Both counters only grow, so their sum moves whenever either does.
    std::uint64_t version = structure_version();
    if (m_reads_classes)
        version += class_version_of(*m_root);
    if (version == m_version)
        return;
    m_version = version;
    m_index = 0;
    m_element = nullptr;
    m_length_known = false;
}

std::size_t ElementCollection::length() const {
    if (members_current())
        return m_member_nodes.size();
    refresh();
    if (!m_length_known) {
        std::size_t n = 0;
        for (Element* e = next_match(m_root.get()); e != nullptr; e = next_match(e))
            ++n;
        m_length = n;
        m_length_known = true;
    }
    return m_length;
}

bool ElementCollection::members_current() const {
    return m_structure_seen == structure_version() &&
           (!m_reads_classes || m_classes_seen == class_version_of(*m_root));
}

Element* ElementCollection::item(std::size_t index) const {
    if (members_current())
        return index < m_member_nodes.size() ? m_member_nodes[index] : nullptr;
    refresh();
    if (m_length_known && index >= m_length)
        return nullptr;
    if (m_element == nullptr || index < m_index) {
        m_index = 0;
        m_element = next_match(m_root.get());
    }
    while (m_element != nullptr && m_index < index) {
        m_element = next_match(m_element);
        ++m_index;
    }
    if (m_element == nullptr) {
        // Past the end: the walk has counted the collection.
        m_length = m_index;
        m_length_known = true;
        m_index = 0;
        return nullptr;
    }
    return m_element;
}

Element* ElementCollection::named_item(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (Element* e = next_match(m_root.get()); e != nullptr; e = next_match(e)) {
        const std::string* id = e->attribute("id");
        if (id != nullptr && *id == name)
            return e;
    }
    for (Element* e = next_match(m_root.get()); e != nullptr; e = next_match(e)) {
        const std::string* n = e->attribute("name");
        if (n != nullptr && *n == name)
            return e;
    }
    return nullptr;
}

std::shared_ptr<Object> ElementCollection::source_element(std::size_t index) const {
    Element* e = item(index);
    return e == nullptr ? nullptr : e->shared();
}

ElementCollection::Filter tag_name_filter(std::string qualified_name) {
    if (qualified_name == "*")
        return [](const Element&) { return true; };
    return [name = std::move(qualified_name)](const Element& e) { return e.tag_name() == name; };
}

ElementCollection::Filter tag_name_ns_filter(std::optional<std::string> namespace_uri,
                                             std::string local_name) {
    return [ns = std::move(namespace_uri), local = std::move(local_name)](const Element& e) {
        if (!ns || *ns != "*") {
            if (e.namespace_uri() != ns.value_or(std::string()))
                return false;
        }
        return local == "*" || e.local_name() == local;
    };
}

ElementCollection::Filter class_name_filter(std::string_view class_names) {
    std::vector<std::string> wanted = ordered_token_set(class_names);
    return [wanted = std::move(wanted)](const Element& e) {
        if (wanted.empty())
            return false;
        const std::string* value = e.attribute("class");
        if (value == nullptr)
            return false;
        std::vector<std::string> have = ordered_token_set(*value);
        for (const std::string& w : wanted)
            if (std::find(have.begin(), have.end(), w) == have.end())
                return false;
        return true;
    };
}

const TypeInfo& AttributeMap::type() const {
    return api::pexalo_ti_204E2305_NamedNodeMap();
}

std::vector<std::string> ordered_token_set(std::string_view text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_ascii_space(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_ascii_space(text[i]))
            ++i;
        if (i > start) {
            std::string token(text.substr(start, i - start));
            if (std::find(tokens.begin(), tokens.end(), token) == tokens.end())
                tokens.push_back(std::move(token));
        }
    }
    return tokens;
}

const TypeInfo& TokenList::type() const {
    return api::pexalo_ti_B029CD97_DOMTokenList();
}

const std::vector<std::string>& TokenList::tokens() const {
    if (m_version != m_element->attributes_version()) {
        const std::string* value = m_element->attribute(m_attribute);
        std::vector<std::string> tokens =
            value == nullptr ? std::vector<std::string>() : ordered_token_set(*value);
        if (tokens != m_tokens) {
            m_tokens = std::move(tokens);
            ++m_members;
        }
        m_version = m_element->attributes_version();
    }
    return m_tokens;
}

std::uint64_t TokenList::source_version() const {
    tokens();
    return m_members;
}

std::optional<std::u16string> TokenList::source_element(std::size_t index) const {
    const std::vector<std::string>& t = tokens();
    if (index >= t.size())
        return std::nullopt;
    return to_u16(t[index]);
}

bool TokenList::contains(std::string_view token) const {
    const std::vector<std::string>& t = tokens();
    return std::find(t.begin(), t.end(), token) != t.end();
}

namespace {

void check_token(const std::string& token) {
    if (token.empty())
        throw_dom("SyntaxError", "The token must not be empty.");
    if (std::any_of(token.begin(), token.end(), is_ascii_space))
        throw_dom("InvalidCharacterError", "The token '" + token + "' contains white space.");
}

} // namespace

void TokenList::write(const std::vector<std::string>& tokens) {
    std::string value;
    for (const std::string& t : tokens) {
        if (!value.empty())
            value += ' ';
        value += t;
    }
    m_element->set_attribute(m_attribute, std::move(value));
}

void TokenList::add(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens)
        check_token(t);
    std::vector<std::string> set = this->tokens();
    for (const std::string& t : tokens)
        if (std::find(set.begin(), set.end(), t) == set.end())
            set.push_back(t);
    write(set);
}

void TokenList::remove(const std::vector<std::string>& tokens) {
    for (const std::string& t : tokens)
        check_token(t);
    std::vector<std::string> set = this->tokens();
    for (const std::string& t : tokens)
        set.erase(std::remove(set.begin(), set.end(), t), set.end());
    // Removing from an absent attribute leaves it absent.
    if (m_element->attribute(m_attribute) != nullptr)
        write(set);
}

bool TokenList::toggle(const std::string& token, std::optional<bool> force) {
    check_token(token);
    if (contains(token)) {
        if (!force || !*force) {
            remove({token});
            return false;
        }
        return true;
    }
    if (!force || *force) {
        add({token});
        return true;
    }
    return false;
}

bool TokenList::replace(const std::string& token, const std::string& new_token) {
    check_token(token);
    check_token(new_token);
    std::vector<std::string> set = tokens();
    auto found = std::find(set.begin(), set.end(), token);
    if (found == set.end())
        return false;
    auto existing = std::find(set.begin(), set.end(), new_token);
    if (existing == set.end())
        *found = new_token;
    else if (existing > found) {
        *found = new_token;
        set.erase(existing);
    } else {
        set.erase(found);
    }
    write(set);
    return true;
}

std::string TokenList::value() const {
    const std::string* value = m_element->attribute(m_attribute);
    return value == nullptr ? std::string() : *value;
}

void TokenList::set_value(std::string value) {
    m_element->set_attribute(m_attribute, std::move(value));
}

} // namespace pexalo::standin::dom
