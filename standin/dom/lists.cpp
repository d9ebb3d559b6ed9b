#include "standin/dom/lists.h"

#include "standin_types/svg.collections.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace pexalo::standin::dom {

namespace {

bool is_ascii_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// An enumerator's step onto `node`: false past the end.
bool step_onto(Node* node, std::shared_ptr<Object>& out) {
    if (node == nullptr)
        return false;
    out = node->shared();
    return true;
}

} // namespace

const TypeInfo& NodeList::type() const {
    return api::pexalo_ti_1D84C1DA_NodeList();
}

std::shared_ptr<Object> NodeList::source_element(std::size_t index) const {
    Node* node = item(index);
    return node == nullptr ? nullptr : node->shared();
}

bool NodeList::source_at(std::size_t index, std::shared_ptr<Object>& out) const {
    return step_onto(item(index), out);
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

ElementCollection::ElementCollection(std::shared_ptr<Node> root, bool descendants, Filter filter)
    : m_root(std::move(root)), m_descendants(descendants), m_by_class(false), m_filter(std::move(filter)) {}

ElementCollection::ElementCollection(std::shared_ptr<Node> root, ClassTest classes)
    : m_root(std::move(root)), m_descendants(true), m_by_class(true), m_classes(std::move(classes)) {
    m_filter = [test = m_classes](const Element& e) { return test(e.attribute_ns("", "class")); };
}

const TypeInfo& ElementCollection::type() const {
    return api::pexalo_ti_74F4272F_HTMLCollection();
}

namespace {

// The collections that must hear of element edits before they happen (see ElementCollection::watched). An
// edit looks at the count alone while there are none.
struct Watch {
    std::mutex lock;
    std::vector<const ElementCollection*> collections;
    std::unordered_map<const ElementCollection*, std::size_t> positions; // in `collections`
    std::atomic<std::size_t> count{0};

    void add(const ElementCollection* c) {
        if (!positions.try_emplace(c, collections.size()).second)
            return;
        collections.push_back(c);
        count.store(collections.size(), std::memory_order_relaxed);
    }
    // In place of the last, so that many walks in progress cost the same to end as one.
    void remove(const ElementCollection* c) {
        auto found = positions.find(c);
        if (found == positions.end())
            return;
        const std::size_t at = found->second;
        positions.erase(found);
        if (at + 1 != collections.size()) {
            collections[at] = collections.back();
            positions[collections[at]] = at;
        }
        collections.pop_back();
        count.store(collections.size(), std::memory_order_relaxed);
    }
};

Watch& watch() {
    static Watch* w = new Watch; // never destroyed: collections may go while the process exits
    return *w;
}

// The collections by class walked now, which hear of class edits (under the same lock as watch()).
Watch& class_watch() {
    static Watch* w = new Watch;
    return *w;
}

} // namespace

ElementCollection::~ElementCollection() {
    std::lock_guard guard(watch().lock);
    if (watched())
        watch().remove(this);
    if (m_by_class && m_walks > 0)
        class_watch().remove(this);
}

void ElementCollection::walk_begins() const {
    Watch& w = watch();
    std::lock_guard guard(w.lock);
    ++m_walks;
    if (m_walks > 1)
        return;
    if (m_by_class) {
        // From here on the collection hears of every class edit; the notes tell all of them once the
        // members are listed for the tree as it stands.
        class_watch().add(this);
        m_class_notes.clear();
        m_class_notes_kept = m_listed && reading_version() == m_state_seen;
    } else if (watched()) {
        w.add(this);
    }
}

void ElementCollection::walk_ends() const {
    Watch& w = watch();
    std::lock_guard guard(w.lock);
    const bool was_watched = watched();
    if (--m_walks > 0)
        return;
    if (was_watched) {
        w.remove(this);
        return;
    }
    // With no walk left, nobody needs the list: the next walk lists the members again if an edit needs it
    // (a filter by class keeps it, and the next walk asks again whether it still holds).
    if (m_by_class) {
        class_watch().remove(this);
        m_class_notes_kept = false;
        std::unordered_map<const Element*, bool>().swap(m_class_notes);
        return;
    }
    m_listed = false;
    std::vector<std::weak_ptr<Object>>().swap(m_members);
}

bool ElementCollection::covers(const Node& parent) const {
    if (!m_descendants)
        return m_root.get() == &parent;
    // A few steps up, so that an edit costs the same however deep it is made; past them the edit counts as
    // covered, which costs no more than the one pass over the collection that a covered edit costs anyway.
    const Node* n = &parent;
    for (int steps = 0; n != nullptr && n != m_root.get(); n = n->parent())
        if (++steps > 32)
            return true;
    return n != nullptr;
}

void ElementCollection::before_element_edit(const Node& parent) {
    Watch& w = watch();
    if (w.count.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard guard(w.lock);
    for (std::size_t i = 0; i < w.collections.size();) {
        const ElementCollection* c = w.collections[i];
        if (!c->covers(parent)) {
            ++i;
            continue;
        }
        c->take_members(); // listed now: it no longer needs to hear of edits
        w.remove(c);
    }
}

bool ElementCollection::holds(const Element& element) const {
    const Node* n = element.parent();
    if (!m_descendants)
        return n == m_root.get();
    while (n != nullptr && n != m_root.get())
        n = n->parent();
    return n != nullptr;
}

void ElementCollection::after_class_edit(const Element& element,
                                         const std::optional<std::string>& old_value) {
    Watch& w = class_watch();
    if (w.count.load(std::memory_order_relaxed) == 0)
        return;
    std::lock_guard guard(watch().lock);
    for (const ElementCollection* c : w.collections) {
        if (!c->m_class_notes_kept || !c->holds(element))
            continue;
        // The first note of an element since the last look holds what it was then.
        c->m_class_notes.try_emplace(&element, c->m_classes(old_value ? &*old_value : nullptr));
    }
}

bool ElementCollection::class_edits_kept_members() const {
    if (!m_listed || !m_class_notes_kept || structure_version() != m_structure_seen)
        return false;
    // The elements noted are under the root still, and alive: none came or went since.
    for (const auto& [element, was_member] : m_class_notes)
        if (m_classes(element->attribute_ns("", "class")) != was_member)
            return false;
    m_class_notes.clear();
    m_state_seen = reading_version();
    return true;
}

// The members are looked at again only when elements came or went under the root, so a walk through other
// edits costs nothing more; a walk through such edits pays a pass over the collection for each.
std::uint64_t ElementCollection::structure_version() const {
    if (!m_descendants)
        return m_root->element_children_version();
    if (m_root->elements_changed_since(m_epoch_seen)) {
        m_epoch_seen = Node::end_element_epoch();
        ++m_subtree_version;
    }
    return m_subtree_version;
}

std::uint64_t ElementCollection::reading_version() const {
    const std::uint64_t version = structure_version();
    return m_by_class ? version + Document::class_version() : version;
}

std::uint64_t ElementCollection::step_version(std::uint64_t reading) const {
    if (!m_by_class)
        return reading;
    const std::uint64_t members = source_version();
    return members + structure_version();
}

std::uint64_t ElementCollection::source_version() const {
    if (reading_version() == m_state_seen)
        return m_members_version;
    if (m_by_class && class_edits_kept_members())
        return m_members_version;
    if (m_listed || m_by_class) {
        take_members();
        return m_members_version;
    }
    // Elements came or went with no list of the members: no walk needed them (one in progress has them
    // listed before any such edit), so they count as changed, and stay unlisted.
    m_state_seen = reading_version();
    ++m_members_version;
    return m_members_version;
}

void ElementCollection::take_members() const {
    const std::uint64_t state = reading_version();
    std::vector<std::weak_ptr<Object>> members;
    std::vector<Element*> nodes;
    members.reserve(m_members.size());
    nodes.reserve(m_read.size());
    for (Element* e = next_match(m_root.get()); e != nullptr; e = next_match(e)) {
        members.push_back(e->weak_from_this());
        nodes.push_back(e);
    }
    // Compared by owner, so that a node freed meanwhile never passes for one made at its address.
    auto same = [](const std::weak_ptr<Object>& a, const std::weak_ptr<Object>& b) {
        return !a.owner_before(b) && !b.owner_before(a);
    };
    if (!m_listed ? state != m_state_seen
                  : !std::equal(members.begin(), members.end(), m_members.begin(), m_members.end(), same))
        ++m_members_version;
    m_state_seen = state;
    m_structure_seen = structure_version();
    m_class_notes.clear();
    m_class_notes_kept = m_by_class && m_walks > 0;
    m_members = std::move(members);
    m_listed = true;
    m_read = std::move(nodes);
    m_read_all = true;
    m_read_version = state;
}

Node* ElementCollection::step(Node* node) const {
    if (!m_descendants)
        return node == m_root.get() ? node->first_child() : node->next_sibling();
    // Tree order within the root, as next_in_tree, written out here: every walk of the collection goes
    // through it once a node.
    if (Node* child = node->first_child())
        return child;
    for (const Node* root = m_root.get(); node != nullptr && node != root; node = node->parent())
        if (Node* next = node->next_sibling())
            return next;
    return nullptr;
}

Element* ElementCollection::next_match(Node* from) const {
    for (Node* n = step(from); n != nullptr; n = step(n))
        if (n->node_type() == NodeType::Element && (!m_filter || m_filter(static_cast<const Element&>(*n))))
            return static_cast<Element*>(n);
    return nullptr;
}

void ElementCollection::refresh() const {
    const std::uint64_t version = reading_version();
    if (version == m_read_version)
        return;
    m_read_version = version;
    m_read.clear();
    m_read_all = false;
}

bool ElementCollection::read_to(std::size_t index) const {
    refresh();
    while (!m_read_all && m_read.size() <= index) {
        Element* next = next_match(m_read.empty() ? m_root.get() : m_read.back());
        if (next == nullptr)
            m_read_all = true;
        else
            m_read.push_back(next);
    }
    return index < m_read.size();
}

std::size_t ElementCollection::length() const {
    read_to(SIZE_MAX);
    return m_read.size();
}

Element* ElementCollection::item(std::size_t index) const {
    return read_to(index) ? m_read[index] : nullptr;
}

Element* ElementCollection::named_item(std::string_view name) const {
    // The first member, in tree order, whose id is the name, or which is an HTML element named so.
    if (name.empty())
        return nullptr;
    for (Element* e = next_match(m_root.get()); e != nullptr; e = next_match(e)) {
        const std::string* id = e->attribute("id");
        if (id != nullptr && *id == name)
            return e;
        if (e->namespace_uri() != kHtmlNamespace)
            continue;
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

bool ElementCollection::source_at(std::size_t index, std::shared_ptr<Object>& out) const {
    // A walk in order steps on from the member it read last, listing nothing: only reads by index keep
    // the members they passed.
    const std::uint64_t reading = reading_version();
    const std::uint64_t version = m_by_class ? step_version(reading) : reading;
    Element* e = nullptr;
    if (reading == m_read_version && index < m_read.size())
        e = m_read[index];
    else if (version == m_step_version && index == m_step_index + 1 && m_step != nullptr)
        e = next_match(m_step);
    else
        e = item(index);
    m_step = e;
    m_step_index = index;
    m_step_version = version;
    return step_onto(e, out);
}

ElementCollection::Filter tag_name_filter(std::string qualified_name) {
    if (qualified_name == "*")
        return nullptr;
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

ElementCollection::ClassTest class_name_test(std::string_view class_names) {
    std::vector<std::string> wanted = ordered_token_set(class_names);
    return [wanted = std::move(wanted)](const std::string* value) {
        if (wanted.empty())
            return false;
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

// The standard's update steps: an absent attribute stays absent while there are no tokens to write.
void TokenList::write(const std::vector<std::string>& tokens) {
    if (tokens.empty() && m_element->attribute(m_attribute) == nullptr)
        return;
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
    // Both tokens are tested for emptiness before either is for white space, as the standard orders it.
    for (const std::string* t : {&token, &new_token})
        if (t->empty())
            throw_dom("SyntaxError", "The token must not be empty.");
    check_token(token);
    check_token(new_token);
    std::vector<std::string> set = tokens();
    auto found = std::find(set.begin(), set.end(), token);
    if (found == set.end())
        return false;
    auto existing = std::find(set.begin(), set.end(), new_token);
    // The first place of either token takes the new one and the other goes; a token replaced by itself
    // stays, and the value is written anew all the same.
    if (existing == set.end())
        *found = new_token;
    else if (existing > found) {
        *found = new_token;
        set.erase(existing);
    } else if (existing < found) {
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
