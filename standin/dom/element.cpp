/*
 * Keeps an element's attributes in a vector of slots and carries out lookups and edits on them.
 * Edits find a slot by name, check that the element is writable, change the slot and end in
 * attribute_changed, which bumps versions and tells the document's listeners;
 * append_attribute_unchecked skips the check and the notice. An Attr node is made on demand, and
 * while it has an owner its value lives in the slot. Three process-wide tables, each behind its
 * own mutex, hold the shared names, the name indexes and the deferred values. The last two are
 * keyed by element address, so the destructor must clear its entries.
 */
#include "standin/dom/element.h"

#include "standin/dom/attribute_index.h"
#include "standin/dom/document.h"
#include "standin/dom/lists.h"
#include "standin_types/svg.dom.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace pexalo::standin::dom {

namespace {

// Names are shared: one QName per namespace and qualified name while any node bears it.
struct NameTable {
    std::mutex lock;
    // The pointers are weak so that the table keeps no name alive; an expired entry stays until it
    // is asked for again or purged.
    std::unordered_map<std::string, std::weak_ptr<const QName>> names;
    std::size_t purge_at = 1024;
};

NameTable& names() {
    static auto* table = new NameTable; // never destroyed: nodes may outlive static destruction
    return *table;
}

// The indexes of elements of many attributes, kept beside them so that an element of a few carries
// nothing for them.
struct IndexTable {
    std::mutex lock;
    // The key is a bare address: an entry left behind by a dead element would be found by a later
    // one at the same place. The unique_ptr keeps each index at a fixed address when the map
    // grows, so name_index can return a reference that outlasts the lock.
    std::unordered_map<const Element*, std::unique_ptr<AttributeIndex>> indexes;
};

IndexTable& indexes() {
    static auto* table = new IndexTable; // never destroyed, as the names
    return *table;
}

// The old value of an attribute that was new.
const std::optional<std::string> kAbsent;

// The deferred values of attributes (Element::edit_deferred), one an element at most, beside the
// elements as the indexes are.
struct DeferredTable {
    std::mutex lock;
    // The name says which attribute of the element is deferred. The slot's own text is empty
    // meanwhile.
    std::unordered_map<const Element*, std::pair<QNamePtr, std::shared_ptr<const DeferredValue>>> values;
};

DeferredTable& deferred() {
    static auto* table = new DeferredTable; // never destroyed, as the names
    return *table;
}

} // namespace

// Equal parts give the same pointer for as long as some holder keeps the name, which lets
// is_deferred compare names by pointer. The prefix is part of the key, so a:href and b:href of one
// namespace are two names.
QNamePtr make_qname(std::string_view namespace_uri, std::string_view prefix, std::string_view local_name) {
    std::string key;
    key.reserve(namespace_uri.size() + prefix.size() + local_name.size() + 2);
    // The zero characters keep the parts apart: without them prefix "ab" with local name "c" and
    // prefix "a" with "bc" would share the key "abc".
    key.append(namespace_uri).append(1, '\0').append(prefix).append(1, '\0').append(local_name);
    NameTable& table = names();
    std::lock_guard guard(table.lock);
    auto& slot = table.names[key];
    if (QNamePtr existing = slot.lock())
        return existing;
    auto name = std::make_shared<QName>();
    name->namespace_uri = namespace_uri;
    name->prefix = prefix;
    name->local_name = local_name;
    name->qualified =
        prefix.empty() ? std::string(local_name) : std::string(prefix) + ":" + std::string(local_name);
    // With no namespace or no prefix, a colon in the qualified name separates nothing. A name made
    // from "xlink:href" as a bare local name gets 5 here.
    if (namespace_uri.empty() || prefix.empty())
        name->seeming_colon = name->qualified.find(':');
    name->element_type = &element_type_for(namespace_uri, local_name);
    slot = name;
    // Expired entries are swept only when the table reaches its limit, which then becomes twice
    // what is left but at least 1024: 900 survivors give 1800, 300 give 1024. The new name is
    // stored before the sweep and held here, so it survives it.
    if (table.names.size() >= table.purge_at) {
        for (auto it = table.names.begin(); it != table.names.end();)
            it = it->second.expired() ? table.names.erase(it) : std::next(it);
        table.purge_at = std::max<std::size_t>(1024, table.names.size() * 2);
    }
    return name;
}

QNamePtr validate_and_extract(std::string_view namespace_uri, std::string_view qualified_name) {
    QualifiedName name = check_qualified_name(namespace_uri, qualified_name);
    return make_qname(namespace_uri, name.prefix, name.local_name);
}

const TypeInfo& Attr::type() const {
    return api::pexalo_ti_D7626A98_Attr();
}

Node* Attr::owner_node() const {
    return m_owner;
}

// While the node has an owner, its own m_value is not the value: the slot is, and reading it may
// write out a deferred value first.
const std::string& Attr::value() const {
    return m_owner != nullptr ? m_owner->value_of(m_owner->slot_of(*this)) : m_value;
}

// For an owned node this is an edit of the element, with its writable check and notice; a free
// node just takes the text.
void Attr::set_value(std::string value) {
    if (m_owner != nullptr)
        m_owner->change_value(m_owner->slot_of(*this), std::move(value));
    else
        m_value = std::move(value);
}

Element::~Element() {
    // This comes before the index is dropped because settle_deferred finds its slot by name, which
    // may use the index or even make it.
    if (m_has_deferred) {
        // An Attr node that outlives the element takes its value along.
        try {
            for (const AttributeSlot& slot : m_attributes)
                if (slot.m_node && is_deferred(slot))
                    settle_deferred();
        } catch (...) { // no memory for the text: the node keeps what it had
        }
        // Still needed when no Attr node was deferred or the text could not be written; after a
        // successful settle it does nothing.
        forget_deferred();
    }
    // An index exists only while there are at least this many slots, as remove_attribute_at drops
    // it below that, so smaller elements skip the lock.
    if (m_attributes.size() >= kIndexedAttributes)
        drop_name_index();
    for (AttributeSlot& slot : m_attributes)
        detach(slot);
    // A shadow root held elsewhere can outlive its host, so its link back is cleared. With no
    // shadow root the cast gives null.
    if (auto* root = dynamic_cast<ShadowRoot*>(m_shadow_root.get()))
        root->clear_host();
}

// Hands the slot's text to its Attr node and frees the node from this element. The text is moved
// as it stands, so a deferred value must be settled before, and a caller that still needs the old
// value must copy it first.
void Element::detach(AttributeSlot& slot) {
    if (!slot.m_node)
        return;
    slot.m_node->m_value = std::move(slot.m_value);
    slot.m_node->m_owner = nullptr;
    slot.m_node->left_keeper(*this);
}

// Makes the index from the current slots on first use. The lock covers the table, not the index
// that is returned.
AttributeIndex& Element::name_index() const {
    IndexTable& table = indexes();
    std::lock_guard guard(table.lock);
    std::unique_ptr<AttributeIndex>& index = table.indexes[this];
    if (!index)
        index = std::make_unique<AttributeIndex>(m_attributes);
    return *index;
}

// For callers that only keep an existing index in step; if there is none, a later lookup builds it
// from the slots as they are then.
AttributeIndex* Element::name_index_if_made() const {
    IndexTable& table = indexes();
    std::lock_guard guard(table.lock);
    auto found = table.indexes.find(this);
    return found == table.indexes.end() ? nullptr : found->second.get();
}

void Element::drop_name_index() const {
    IndexTable& table = indexes();
    std::lock_guard guard(table.lock);
    table.indexes.erase(this);
}

// The flag is tested first, so an element without a deferred value takes no lock.
bool Element::is_deferred(const AttributeSlot& slot) const {
    if (!m_has_deferred)
        return false;
    DeferredTable& table = deferred();
    std::lock_guard guard(table.lock);
    auto found = table.values.find(this);
    return found != table.values.end() && found->second.first == slot.m_name;
}

const std::string& Element::value_of(const AttributeSlot& slot) const {
    if (is_deferred(slot))
        settle_deferred();
    return slot.m_value;
}

// Writes the deferred text into its slot. The attribute's value stays the same, only its form
// changes, so no version is bumped and no listener is told.
void Element::settle_deferred() const {
    if (!m_has_deferred)
        return;
    std::pair<QNamePtr, std::shared_ptr<const DeferredValue>> entry;
    {
        DeferredTable& table = deferred();
        std::lock_guard guard(table.lock);
        // The entry is copied so that text() runs with the mutex released: that mutex is not
        // recursive, and the copy keeps the value alive once the table has dropped it.
        entry = table.values.at(this);
    }
    // The text is made before the entry is forgotten, so if making it throws, the deferred value
    // is still in place.
    std::string text = entry.second->text();
    forget_deferred();
    const std::size_t i = find_local(entry.first->namespace_uri, entry.first->local_name);
    if (i < m_attributes.size())
        const_cast<AttributeSlot&>(m_attributes[i]).m_value = std::move(text);
}

// Drops the value without writing it, which leaves the slot's text empty. The caller must have
// settled it already, or go on to replace or remove the attribute.
void Element::forget_deferred() const {
    if (!m_has_deferred)
        return;
    DeferredTable& table = deferred();
    std::lock_guard guard(table.lock);
    table.values.erase(this);
    m_has_deferred = 0;
}

// Asks with the change that would be made, before it is made. Without a document there is nobody
// to keep the value.
bool Element::old_value_wanted(const QName& name) const {
    Document* document = owner_document();
    if (document == nullptr)
        return false;
    Mutation m{Mutation::Kind::Attributes, const_cast<Element*>(this)};
    m.attribute_name = &name;
    return document->wants_old_value(m);
}

bool Element::change_recorded(std::string_view qualified_name) const {
    Document* document = owner_document();
    if (document == nullptr || !document->asks_interest())
        return false;
    const std::size_t i = find_qualified(qualified_name);
    // An attribute not there yet gets the name that set_attribute would give it. The pointer is
    // held here because the mutation refers to the name without owning it.
    const QNamePtr name =
        i < m_attributes.size() ? m_attributes[i].name_ptr() : make_qname({}, {}, qualified_name);
    Mutation m{Mutation::Kind::Attributes, const_cast<Element*>(this)};
    m.attribute_name = name.get();
    return document->records(m);
}

// Returns whether the slot's text is the real old value. A deferred value is written out only if
// the caller needs it or a listener would keep it; otherwise it is dropped, the result is false,
// and the caller reports a null old value.
bool Element::settle_for_change(const AttributeSlot& slot, bool needed) {
    if (!is_deferred(slot))
        return true;
    if (needed || old_value_wanted(slot.name())) {
        settle_deferred();
        return true;
    }
    forget_deferred();
    return false;
}

// The result belongs to the table and is good only until the value is settled, replaced or
// forgotten. It is null when this attribute is absent or holds plain text.
const DeferredValue* Element::deferred_value(std::string_view local_name) const {
    const std::size_t i = m_has_deferred ? find_local({}, local_name) : m_attributes.size();
    if (i == m_attributes.size() || !is_deferred(m_attributes[i]))
        return nullptr;
    DeferredTable& table = deferred();
    std::lock_guard guard(table.lock);
    return table.values.at(this).second.get();
}

// To be called before the object behind a deferred value is edited, while its old text can still
// be written. Once settled, the attribute is plain text to store_deferred, which then reports that
// text as the old value.
void Element::prepare_deferred(std::string_view local_name) {
    const std::size_t i = find_local({}, local_name);
    if (i < m_attributes.size() && is_deferred(m_attributes[i]) && old_value_wanted(m_attributes[i].name()))
        settle_deferred();
}

// The old value reported depends on what was there: an empty optional for a new attribute, the
// former text for a plain one, and null for one already deferred.
void Element::store_deferred(std::string_view local_name, std::shared_ptr<const DeferredValue> value) {
    check_writable();
    std::size_t i = find_local({}, local_name);
    std::optional<std::string> old;
    const std::optional<std::string>* kept = &old; // nothing: the attribute is new
    if (i == m_attributes.size()) {
        push_attribute(AttributeSlot(make_qname({}, {}, local_name), std::string()));
        i = m_attributes.size() - 1;
    } else if (is_deferred(m_attributes[i])) {
        kept = nullptr; // written out before the edit if a listener keeps it
    } else {
        old = std::exchange(m_attributes[i].m_value, std::string());
    }
    // The table has one entry an element, so storing this value over another attribute's would
    // lose that attribute's text.
    if (m_has_deferred && !is_deferred(m_attributes[i]))
        settle_deferred(); // another attribute's: one an element
    {
        DeferredTable& table = deferred();
        std::lock_guard guard(table.lock);
        table.values[this] = {m_attributes[i].m_name, std::move(value)};
        m_has_deferred = 1;
    }
    QNamePtr name = m_attributes[i].m_name;
    attribute_changed(*name, kept);
}

const AttributeSlot& Element::slot_of(const Attr& attr) const {
    // m_slot is only a hint, since erasing or compacting moves slots. It is trusted if the slot
    // still holds this very node; otherwise the name is tried, then a scan by node, as unchecked
    // appends can leave two slots of one name. The Attr must belong to this element, so that the
    // scan finds it.
    if (attr.m_slot >= m_attributes.size() || m_attributes[attr.m_slot].m_node.get() != &attr) {
        const std::size_t named = find_local(attr.name().namespace_uri, attr.name().local_name);
        if (named < m_attributes.size() && m_attributes[named].m_node.get() == &attr) {
            attr.m_slot = named;
            return m_attributes[named];
        }
        auto found = std::find_if(m_attributes.begin(), m_attributes.end(),
                                  [&](const AttributeSlot& s) { return s.m_node.get() == &attr; });
        attr.m_slot = static_cast<std::size_t>(found - m_attributes.begin());
    }
    return m_attributes[attr.m_slot];
}

// Removal from an indexed element leaves empty slots that only the index counts: 12 slots of which
// 2 are empty make 10 attributes.
std::size_t Element::indexed_attribute_count() const {
    const AttributeIndex* names = name_index_if_made();
    return m_attributes.size() - (names != nullptr ? names->empty_slots() : 0);
}

// The span looks into the element's own storage and does not outlast the next attribute edit.
std::span<const AttributeSlot> Element::indexed_attributes() const {
    AttributeIndex* names = name_index_if_made();
    if (names == nullptr)
        return m_attributes;
    // Taking empty slots out changes no attribute, so a reader may do it.
    return names->live(const_cast<std::vector<AttributeSlot>&>(m_attributes));
}

// The index counts attributes, while node_of_slot wants a position in the vector; the difference
// of addresses turns one into the other.
std::shared_ptr<Attr> Element::attribute_node_at(std::size_t index) const {
    return node_of_slot(static_cast<std::size_t>(&attributes()[index] - m_attributes.data()));
}

// Makes the Attr node the first time it is asked for and keeps it in the slot, so later calls
// return the same object. It starts with an empty text of its own because the slot holds the
// value.
std::shared_ptr<Attr> Element::node_of_slot(std::size_t slot_index) const {
    const AttributeSlot& slot = m_attributes[slot_index];
    if (!slot.m_node) {
        slot.m_node = std::make_shared<Attr>(owner_document_shared(), slot.m_name, std::string());
        slot.m_node->m_owner = const_cast<Element*>(this);
    }
    slot.m_node->m_slot = slot_index;
    return slot.m_node;
}

namespace {

// Returns the first match, or the number of slots when there is none. Callers of the find
// functions test for that number to learn that an attribute is absent.
template <class Slots, class Match> std::size_t find_slot(const Slots& slots, Match match) {
    std::size_t i = 0;
    while (i < slots.size() && !match(slots[i].name()))
        ++i;
    return i;
}

auto by_qualified(std::string_view qualified_name) {
    return [qualified_name](const QName& name) { return name.qualified == qualified_name; };
}

auto by_local(std::string_view namespace_uri, std::string_view local_name) {
    return [namespace_uri, local_name](const QName& name) {
        return name.local_name == local_name && name.namespace_uri == namespace_uri;
    };
}

} // namespace

// The first lookup on an element with enough slots builds its index; below that a plain scan does.
std::size_t Element::find_qualified(std::string_view qualified_name) const {
    if (m_attributes.size() >= kIndexedAttributes)
        return name_index().find(qualified_name, m_attributes);
    return find_slot(m_attributes, by_qualified(qualified_name));
}

std::size_t Element::find_local(std::string_view namespace_uri, std::string_view local_name) const {
    if (m_attributes.size() >= kIndexedAttributes)
        return name_index().find(namespace_uri, local_name, m_attributes);
    return find_slot(m_attributes, by_local(namespace_uri, local_name));
}

// The pointer leads into the slot, so it must not be kept across a change of the attributes. Null
// means absent, unlike an attribute that is present but empty.
const std::string* Element::attribute(std::string_view qualified_name) const {
    const std::size_t i = find_qualified(qualified_name);
    return i < m_attributes.size() ? &value_of(m_attributes[i]) : nullptr;
}

const std::string* Element::attribute_ns(std::string_view namespace_uri, std::string_view local_name) const {
    const std::size_t i = find_local(namespace_uri, local_name);
    return i < m_attributes.size() ? &value_of(m_attributes[i]) : nullptr;
}

std::shared_ptr<Attr> Element::attribute_node(std::string_view qualified_name) const {
    const std::size_t i = find_qualified(qualified_name);
    return i < m_attributes.size() ? node_of_slot(i) : nullptr;
}

std::shared_ptr<Attr> Element::attribute_node_ns(std::string_view namespace_uri,
                                                 std::string_view local_name) const {
    const std::size_t i = find_local(namespace_uri, local_name);
    return i < m_attributes.size() ? node_of_slot(i) : nullptr;
}

void Element::set_name(QNamePtr name) {
    check_writable();
    // The parent is told while the old name is still in place, and only if the qualified name
    // differs; a change of namespace alone is not reported to it.
    if (name->qualified != m_name->qualified)
        if (Node* p = parent())
            p->element_child_renamed();
    m_name = std::move(name);
}

// Versions and class collections are brought up to date before the notice, so a listener that
// reads them sees the change. A null old value means it was not kept; an empty optional means the
// attribute is new.
void Element::attribute_changed(const QName& name, const std::optional<std::string>* old_value) {
    ++m_attributes_version;
    if (name.local_name == "class" && name.namespace_uri.empty()) {
        Document::class_changed();
        // A class is never deferred, so its old value is always kept.
        ElementCollection::after_class_edit(*this, old_value != nullptr ? *old_value : kAbsent);
    }
    if (Document* document = owner_document()) {
        Mutation m{Mutation::Kind::Attributes, this};
        m.attribute_name = &name;
        m.old_value = old_value;
        document->notify(m);
    }
}

void Element::change_value(AttributeSlot& slot, std::string value) {
    check_writable();
    const bool known = settle_for_change(slot, false);
    std::optional<std::string> old = std::move(slot.m_value);
    slot.m_value = std::move(value);
    // The slot's name stays alive through the notice even if a listener removes the attribute.
    QNamePtr name = slot.m_name;
    attribute_changed(*name, known ? &old : nullptr);
}

void Element::push_attribute(AttributeSlot slot) {
    m_attributes.push_back(std::move(slot));
    attribute_pushed();
}

// Only a push beyond the threshold can meet an existing index: with a threshold of 8, the eighth
// attribute finds none yet and the ninth is added as slot 8.
void Element::attribute_pushed() {
    if (m_attributes.size() > kIndexedAttributes)
        if (AttributeIndex* names = name_index_if_made())
            names->add(m_attributes.back().name(), m_attributes.size() - 1);
}

// The caller has already looked the name up and found it absent; no check for a duplicate is made
// here.
void Element::append_attribute(QNamePtr name, std::string value) {
    check_writable();
    push_attribute(AttributeSlot(name, std::move(value)));
    attribute_changed(*name, &kAbsent);
}

void Element::remove_attribute_at(std::size_t index) {
    check_writable();
    const PinnedNode keep(*this); // a held Attr leaving may have been all that held this tree
    // An Attr node takes the value along.
    const bool known = settle_for_change(m_attributes[index], m_attributes[index].m_node != nullptr);
    // An element of many attributes leaves an empty slot, so that none moves: made now if need be, its
    // index keeps track of them.
    AttributeIndex* names = m_attributes.size() >= kIndexedAttributes ? &name_index() : nullptr;
    // The index is told while the slot still holds its name, and again through emptied once the
    // slot has been moved out.
    if (names != nullptr)
        names->remove(m_attributes[index].name(), index, m_attributes);
    AttributeSlot slot = std::move(m_attributes[index]);
    if (names == nullptr) {
        m_attributes.erase(m_attributes.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        names->emptied(index, m_attributes);
        // When the attributes left no longer need an index, the empty slots must go with it, since
        // nothing else tracks them. With a threshold of 8, 10 slots with 3 empty ones hold 7
        // attributes and are compacted.
        if (m_attributes.size() - names->empty_slots() < kIndexedAttributes) {
            names->compact(m_attributes);
            drop_name_index();
        }
    }
    // Copied rather than moved, because detach is about to move the text into the Attr node. The
    // slot is a local by now, so its name outlives the notice.
    std::optional<std::string> old = slot.m_value;
    detach(slot);
    attribute_changed(slot.name(), known ? &old : nullptr);
}

// For building an element: the caller answers for unique names, and neither version nor listeners
// hear of it. An index already made is still kept in step.
void Element::append_attribute_unchecked(const QNamePtr& name, std::string_view value) {
    m_attributes.emplace_back(name, std::string(value));
    attribute_pushed();
}

// The name is not split: a new "xlink:href" has no namespace and the whole text as its local name.
// An attribute that already bears this qualified name, in whatever namespace, is changed instead.
void Element::set_attribute(std::string_view qualified_name, std::string value) {
    if (!is_valid_name(qualified_name))
        throw_dom("InvalidCharacterError",
                  "'" + std::string(qualified_name) + "' is not a valid attribute name.");
    const std::size_t i = find_qualified(qualified_name);
    if (i < m_attributes.size())
        change_value(m_attributes[i], std::move(value));
    else
        append_attribute(make_qname({}, {}, qualified_name), std::move(value));
}

void Element::set_attribute_ns(std::string_view namespace_uri, std::string_view qualified_name,
                               std::string value) {
    QNamePtr name = validate_and_extract(namespace_uri, qualified_name);
    // The match ignores the prefix, so setting b:href where a:href of the same namespace exists
    // changes the value and leaves the name a:href.
    const std::size_t i = find_local(name->namespace_uri, name->local_name);
    if (i < m_attributes.size())
        change_value(m_attributes[i], std::move(value));
    else
        append_attribute(std::move(name), std::move(value));
}

bool Element::remove_attribute(std::string_view qualified_name) {
    const std::size_t i = find_qualified(qualified_name);
    if (i == m_attributes.size())
        return false;
    remove_attribute_at(i);
    return true;
}

bool Element::remove_attribute_ns(std::string_view namespace_uri, std::string_view local_name) {
    const std::size_t i = find_local(namespace_uri, local_name);
    if (i == m_attributes.size())
        return false;
    remove_attribute_at(i);
    return true;
}

std::shared_ptr<Attr> Element::set_attribute_node(std::shared_ptr<Attr> attr) {
    if (!attr)
        throw_null("attr");
    if (attr->m_owner != nullptr && attr->m_owner != this)
        throw_dom("InUseAttributeError", "The attribute is in use by another element.");
    // Setting a node that is already here changes nothing, so no listener is told.
    if (attr->m_owner == this)
        return attr;
    check_writable();
    const PinnedNode keep(*this);
    if (Document* document = owner_document())
        attr->adopt_into(*document);
    // The node's text is moved into the slot before the owner is set, because from then on value()
    // reads the slot.
    AttributeSlot slot(attr->name_ptr(), std::move(attr->m_value));
    slot.m_node = attr;
    attr->m_owner = this;
    attr->kept_by_new_keeper();
    const std::size_t i = find_local(attr->name().namespace_uri, attr->name().local_name);
    if (i == m_attributes.size()) {
        attr->m_slot = i;
        push_attribute(std::move(slot));
        attribute_changed(attr->name(), &kAbsent);
        return nullptr;
    }
    settle_for_change(m_attributes[i], true); // the node replaced takes the value along
    // Makes a node for the replaced attribute if it had none, so the caller gets one that carries
    // the old value.
    std::shared_ptr<Attr> old = node_of_slot(i);
    // Copied before detach moves the text into the old node.
    std::optional<std::string> old_value = m_attributes[i].m_value;
    detach(m_attributes[i]);
    // The new node may bear another prefix, so another qualified name, than the one it replaces.
    AttributeIndex* names = m_attributes.size() >= kIndexedAttributes ? name_index_if_made() : nullptr;
    if (names != nullptr)
        names->remove(m_attributes[i].name(), i, m_attributes);
    attr->m_slot = i;
    m_attributes[i] = std::move(slot);
    if (names != nullptr)
        names->add(m_attributes[i].name(), i);
    attribute_changed(attr->name(), &old_value);
    return old;
}

std::shared_ptr<Attr> Element::remove_attribute_node(Attr& attr) {
    if (attr.m_owner != this)
        throw_dom("NotFoundError", "The attribute is not one of this element's attributes.");
    const auto index = static_cast<std::size_t>(&slot_of(attr) - m_attributes.data());
    // Taken before the removal, which moves the slot away; it also keeps the referenced node alive
    // until the return.
    std::shared_ptr<Attr> kept = m_attributes[index].m_node;
    remove_attribute_at(index);
    return kept;
}

} // namespace pexalo::standin::dom
