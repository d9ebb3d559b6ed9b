#include "standin/mutations/mutations.h"
#include "standin/interop/collection_objects.h"
#include "standin/runtime/pyvalue.h"
#include "standin_types/svg.dom.mutations.h"

#include <algorithm>
#include <utility>

namespace pexalo::standin::mutations {

using dom::Mutation;
using dom::Node;

const TypeInfo& ObserverInit::type() const {
    return api::pexalo_ti_C30257C6_MutationObserverInit();
}

void ObserverInit::add(const std::string& key, ManagedValue value) {
    if (find(key) != nullptr)
        throw ArgumentError("An item with the same key has already been added. Key: " + key);
    m_entries.emplace_back(key, std::move(value));
}

bool ObserverInit::remove(const std::string& key) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == key; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

std::vector<std::string> ObserverInit::attribute_filter_names() const {
    std::vector<std::string> names;
    if (attribute_filter)
        for (const NameList::Value& name : attribute_filter->items())
            if (name && !py::has_lone_surrogate(*name))
                names.push_back(to_utf8(*name));
    return names;
}

const ManagedValue* ObserverInit::find(const std::string& key) const {
    for (const auto& e : m_entries)
        if (e.first == key)
            return &e.second;
    return nullptr;
}

std::vector<interop::Element> ObserverInit::enumerate() const {
    std::vector<interop::Element> pairs;
    pairs.reserve(m_entries.size());
    const TypeInfo& array = collection_types().object_array;
    for (const auto& [key, value] : m_entries) {
        auto pair =
            std::make_shared<ManagedCollection>(array, ManagedCollection::Shape::FixedSize,
                                                std::vector<ManagedValue>{box_string(to_u16(key)), value});
        pairs.emplace_back(py::Ref::steal(write_element(pair)));
    }
    return pairs;
}

const TypeInfo& Record::type() const {
    return api::pexalo_ti_34B7C6B4_MutationRecord();
}

Observer::~Observer() {
    unwatch();
}

const TypeInfo& Observer::type() const {
    return api::pexalo_ti_7974088D_MutationObserver();
}

void Observer::observe(const std::shared_ptr<Node>& target, const ObserverInit& init) {
    // Asking for old values or a filter implies observing what they are of, unless the options say not to.
    const bool attributes =
        init.attributes.value_or(init.attribute_old_value.has_value() || init.attribute_filter != nullptr);
    const bool character_data = init.character_data.value_or(init.character_data_old_value.has_value());
    const bool attribute_old_value = init.attribute_old_value.value_or(false);
    const bool character_data_old_value = init.character_data_old_value.value_or(false);
    if (!init.child_list && !attributes && !character_data)
        throw ArgumentError(
            "The options must ask for at least one of childList, attributes and characterData.");
    if (attribute_old_value && !attributes)
        throw ArgumentError(
            "The options may ask for attributeOldValue only when attributes is true or left out.");
    if (init.attribute_filter && !attributes)
        throw ArgumentError(
            "The options may give an attributeFilter only when attributes is true or left out.");
    if (character_data_old_value && !character_data)
        throw ArgumentError(
            "The options may ask for characterDataOldValue only when characterData is true or left out.");
    Options o{init.child_list,
              attributes,
              character_data,
              init.subtree,
              attribute_old_value,
              character_data_old_value,
              init.attribute_filter != nullptr,
              init.attribute_filter_names()};
    if (auto found = m_by_node.find(target.get()); found != m_by_node.end()) {
        Registration& r = m_registrations[found->second];
        if (r.node.expired()) { // the node it was made for is gone: it is this node's now
            r.node = target;
            if (std::shared_ptr<dom::Document> document = target->owner_document_shared())
                watch(document);
            ++m_nearest_epoch;
        }
        m_subtree_registrations += std::size_t(o.subtree) - std::size_t(r.options.subtree);
        r.options = std::move(o);
        const std::uint64_t id = r.id;
        for (auto& [node, t] : m_transient)
            std::erase(t.sources, id);
        return;
    }
    if (std::shared_ptr<dom::Document> document = target->owner_document_shared())
        watch(document);
    ++m_nearest_epoch; // a node observed now
    if (m_registrations.empty())
        m_first_id = m_last_id + 1;
    m_subtree_registrations += o.subtree;
    m_by_node.emplace(target.get(), m_registrations.size());
    m_registrations.push_back({target, std::move(o), ++m_last_id});
}

// Registrations are only added, each with the next id, or dropped all at once: an id is a position.
const Observer::Registration* Observer::registration(std::uint64_t id) const {
    if (id < m_first_id || id - m_first_id >= m_registrations.size())
        return nullptr;
    return &m_registrations[id - m_first_id];
}

const Observer::Registration* Observer::registration_on(const Node* node) const {
    auto found = m_by_node.find(node);
    if (found == m_by_node.end() || m_registrations[found->second].node.expired())
        return nullptr; // none, or one of a gone node where this one is now
    return &m_registrations[found->second];
}

bool Observer::observes_beyond_targets() const {
    return m_subtree_registrations > 0 || !m_transient.empty();
}

void Observer::transient_sources(const Node* node, std::vector<std::uint64_t>& sources) {
    auto it = m_transient.find(node);
    if (it == m_transient.end())
        return;
    if (it->second.node.expired()) // another node where a gone one was
        m_transient.erase(it);
    else
        sources.insert(sources.end(), it->second.sources.begin(), it->second.sources.end());
}

// The standard's removing steps: what observes the subtree of an inclusive ancestor of the old parent
// goes on observing the node taken out.
void Observer::removed(Node* node, const Node* parent) {
    if (!observes_beyond_targets())
        return; // nothing observes a subtree, so nothing goes on observing what leaves one
    std::vector<std::uint64_t> sources;
    for (const Node* p = nearest_observed(parent); p != nullptr; p = nearest_observed(p->parent())) {
        if (const Registration* r = registration_on(p); r != nullptr && r->options.subtree)
            sources.push_back(r->id);
        transient_sources(p, sources);
    }
    if (sources.empty())
        return;
    m_transient_sweep.before_insert(m_transient, [](const auto& e) { return e.second.node.expired(); });
    Transient& t = m_transient[node];
    if (t.node.expired())
        t = Transient{node->shared(), {}};
    for (std::uint64_t id : sources)
        if (std::find(t.sources.begin(), t.sources.end(), id) == t.sources.end())
            t.sources.push_back(id);
}

const Node* Observer::nearest_observed(const Node* node) {
    m_path.clear();
    const Node* found = nullptr;
    for (const Node* n = node; n != nullptr; n = n->parent()) {
        if (m_by_node.contains(n) || m_transient.contains(n)) {
            found = n;
            break;
        }
        if (auto it = m_nearest.find(n); it != m_nearest.end()) {
            const Nearest& e = it->second;
            if (e.epoch == m_nearest_epoch && !e.node.expired() &&
                (e.observed_node == nullptr || !e.observed.expired())) {
                found = e.observed_node;
                break;
            }
        }
        m_path.push_back(n);
    }
    const std::weak_ptr<const Object> observed =
        found != nullptr ? found->weak_from_this() : std::weak_ptr<const Object>();
    for (const Node* n : m_path) {
        m_nearest_sweep.before_insert(m_nearest, [this](const auto& entry) {
            return entry.second.epoch != m_nearest_epoch || entry.second.node.expired();
        });
        m_nearest.insert_or_assign(n, Nearest{n->weak_from_this(), observed, found, m_nearest_epoch});
    }
    return found;
}

void Observer::moved(const Node* node) {
    if (m_nearest.empty())
        return;
    if (node->first_child() != nullptr)
        ++m_nearest_epoch; // its descendants moved with it
    else
        m_nearest.erase(node);
}

void Observer::watch(const std::shared_ptr<dom::Document>& document) {
    std::erase_if(m_documents, [](const auto& d) { return d.first.expired(); });
    for (const auto& d : m_documents)
        if (d.first.lock() == document)
            return;
    ++m_nearest_epoch; // its nodes may have moved unseen
    m_documents.emplace_back(document,
                             document->add_mutation_listener(
                                 [this](const Mutation& m) { changed(m); },
                                 [this](const Mutation& m) {
                                     const Interest interest = interest_in(m);
                                     return dom::Document::Interest{interest.interested, interest.old_value};
                                 }));
}

void Observer::unwatch() {
    for (auto& [weak, id] : std::exchange(m_documents, {}))
        if (std::shared_ptr<dom::Document> document = weak.lock())
            document->remove_mutation_listener(id);
}

// A disconnected observer hears no document and holds none: observing again watches anew.
void Observer::disconnect() {
    unwatch();
    m_registrations.clear();
    m_by_node.clear();
    m_subtree_registrations = 0;
    m_transient.clear();
    m_nearest.clear();
    m_queue.clear();
}

std::vector<std::shared_ptr<Record>> Observer::take_records() {
    return std::exchange(m_queue, {});
}

// The standard's interest: a registration on the target, or on an ancestor with subtree, that observes the
// kind (and, for attributes, passes the filter); old values are kept when any of them asks for them.
Observer::Interest Observer::interest_in(const Mutation& m) {
    Interest interest;
    std::vector<const Registration*> registrations;
    std::vector<std::uint64_t> sources;
    // Only the target counts where no registration observes a subtree and none is transient.
    const bool beyond = observes_beyond_targets();
    for (const Node* node = m.target; node != nullptr;
         node = beyond ? nearest_observed(node->parent()) : nullptr) {
        registrations.clear();
        if (const Registration* r = registration_on(node);
            r != nullptr && (node == m.target || r->options.subtree))
            registrations.push_back(r);
        sources.clear();
        transient_sources(node, sources); // a transient one observes as its registration does
        for (std::uint64_t id : sources)
            if (const Registration* r = registration(id))
                registrations.push_back(r);
        for (const Registration* r : registrations) {
            const Options& o = r->options;
            if (m.kind == Mutation::Kind::Attributes) {
                if (!o.attributes)
                    continue;
                // A filter, an empty one too, lets through only the names it lists in no namespace.
                if (o.filtered && (m.attribute_name == nullptr || !m.attribute_name->namespace_uri.empty() ||
                                   std::find(o.attribute_filter.begin(), o.attribute_filter.end(),
                                             m.attribute_name->local_name) == o.attribute_filter.end()))
                    continue;
                interest.old_value |= o.attribute_old_value;
            } else if (m.kind == Mutation::Kind::CharacterData) {
                if (!o.character_data)
                    continue;
                interest.old_value |= o.character_data_old_value;
            } else if (!o.child_list) {
                continue;
            }
            interest.interested = true;
        }
    }
    return interest;
}

// The standard's queueing: the first registration on the target or an ancestor (with subtree) that is
// interested decides; old values are kept when any interested registration asks for them.
void Observer::changed(const Mutation& m) {
    if (m.kind == Mutation::Kind::Adoption) {
        // An observed node that went to another document is observed there from now on.
        for (const Registration& r : m_registrations)
            if (std::shared_ptr<Node> node = r.node.lock())
                if (std::shared_ptr<dom::Document> document = node->owner_document_shared())
                    watch(document);
        for (const auto& [key, t] : m_transient)
            if (std::shared_ptr<Node> node = t.node.lock())
                if (std::shared_ptr<dom::Document> document = node->owner_document_shared())
                    watch(document);
        return;
    }
    if (m.kind == Mutation::Kind::Removal) {
        moved(m.removed.front());
        removed(m.removed.front(), m.target);
        return; // the edit's record follows, or the edit is recorded as a whole
    }
    for (const Node* node : m.added) // what was taken out was told of as it left
        moved(node);
    const Interest interest = interest_in(m);
    if (!interest.interested)
        return;
    auto record = std::make_shared<Record>();
    auto shared = [](Node* n) { return n != nullptr ? n->shared() : nullptr; };
    record->target = shared(m.target);
    switch (m.kind) {
    case Mutation::Kind::Attributes:
        record->kind = "attributes";
        if (m.attribute_name != nullptr) {
            record->attribute_name = m.attribute_name->local_name;
            if (!m.attribute_name->namespace_uri.empty())
                record->attribute_namespace = m.attribute_name->namespace_uri;
        }
        break;
    case Mutation::Kind::CharacterData:
        record->kind = "characterData";
        break;
    case Mutation::Kind::Removal: // left above
    case Mutation::Kind::Adoption:
    case Mutation::Kind::ChildList:
        record->kind = "childList";
        for (Node* n : m.added)
            record->added.push_back(n->shared());
        for (Node* n : m.removed)
            record->removed.push_back(n->shared());
        record->previous_sibling = shared(m.previous_sibling);
        record->next_sibling = shared(m.next_sibling);
        break;
    }
    if (interest.old_value && m.old_value != nullptr)
        record->old_value = *m.old_value;
    std::vector<std::shared_ptr<Node>> pinned = record->added;
    pinned.insert(pinned.end(), record->removed.begin(), record->removed.end());
    for (const std::shared_ptr<Node>* n : {&record->target, &record->previous_sibling, &record->next_sibling})
        if (*n)
            pinned.push_back(*n);
    record->pinned = std::move(pinned);
    m_queue.push_back(std::move(record));
}

} // namespace pexalo::standin::mutations
