// Mutation observers: registrations on nodes with their options, and the records of the changes they saw.
#pragma once

#include "standin/dom/document.h"
#include "standin/interop/collection_values.h"
#include "standin/interop/enumerables.h"
#include "standin/interop/generic/collections.h"
#include "standin/runtime/stale_sweep.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pexalo::standin::mutations {

// The observation options, which are also a dictionary of further values by key. Enumerating it gives
// each entry as a two-element object array, key then value, as a dictionary's key-value pairs.
class ObserverInit : public Object, public interop::Enumerable {
public:
    const TypeInfo& type() const override;
    std::vector<interop::Element> enumerate() const override;

    // As the standard's dictionary has it, attributes, character_data, the two old values and
    // attribute_filter may be left out, which is not the same as false or an empty filter: observe() fills
    // in and checks what was left out. An option is given once it is set, to any value, so an old value
    // set to false still implies observing what it is of.
    bool child_list = false;
    std::optional<bool> attributes;
    std::optional<bool> character_data;
    bool subtree = false;
    std::optional<bool> attribute_old_value;
    std::optional<bool> character_data_old_value;
    // The filter is a list of the options' own, as its property hands it out: an edit made through that
    // list is the options' edit. Null while left out.
    using NameList = generic::TypedCollection<generic::form::StringForm>;
    std::shared_ptr<NameList> attribute_filter;
    // The names the filter holds now; a null item, or one holding half of a surrogate pair, which no name
    // can, names no attribute.
    std::vector<std::string> attribute_filter_names() const;

    // Dictionary entries in the order they were added. ArgumentException for a key already there.
    void add(const std::string& key, ManagedValue value);
    bool remove(const std::string& key);
    const ManagedValue* find(const std::string& key) const;
    void clear() { m_entries.clear(); }
    const std::vector<std::pair<std::string, ManagedValue>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, ManagedValue>> m_entries;
};

class Record : public Object {
public:
    const TypeInfo& type() const override;

    std::string kind; // "attributes", "characterData" or "childList"
    std::shared_ptr<dom::Node> target;
    std::vector<std::shared_ptr<dom::Node>> added;
    std::vector<std::shared_ptr<dom::Node>> removed;
    std::shared_ptr<dom::Node> previous_sibling;
    std::shared_ptr<dom::Node> next_sibling;
    std::optional<std::string> attribute_name;
    std::optional<std::string> attribute_namespace;
    std::optional<std::string> old_value;
    // Every node above, pinned for the record's life, so that each keeps its tree as a handle would.
    dom::PinnedNodes pinned;
};

// An observer queues records of the changes it observes until they are taken; nothing runs a callback,
// since scripts never run here.
class Observer : public Object {
public:
    ~Observer() override;
    const TypeInfo& type() const override;

    // ArgumentException where the standard throws a TypeError: options that observe nothing, or that
    // ask for old values or a filter of a kind they say not to observe.
    void observe(const std::shared_ptr<dom::Node>& target, const ObserverInit& options);
    void disconnect();
    std::vector<std::shared_ptr<Record>> take_records();

private:
    struct Options {
        bool child_list, attributes, character_data, subtree, attribute_old_value, character_data_old_value;
        bool filtered; // by attribute_filter, which may be empty
        std::vector<std::string> attribute_filter;
    };
    // The node is held weakly, as the standard's node list holds it: observing a node does not keep it,
    // and once it is gone nothing can change it. Its entry stays (an id is a position) until the observer
    // disconnects, or observes a node that came where it was.
    struct Registration {
        std::weak_ptr<dom::Node> node;
        Options options;
        std::uint64_t id;
    };
    // The standard's transient registrations: a node taken out of a subtree that a registration observes
    // goes on being observed as that registration observes, wherever it goes, until the registration is
    // made anew or the observer disconnects (the standard also drops them when records are delivered,
    // which nothing does here). The node is held weakly: once it is gone, nothing can change it.
    struct Transient {
        std::weak_ptr<dom::Node> node;
        std::vector<std::uint64_t> sources; // ids of the registrations it was taken from
    };
    struct Interest {
        bool interested = false;
        bool old_value = false;
    };
    Interest interest_in(const dom::Mutation& mutation);
    void changed(const dom::Mutation& mutation);
    void removed(dom::Node* node, const dom::Node* parent);
    // Adds the sources of `node`'s transient registrations.
    void transient_sources(const dom::Node* node, std::vector<std::uint64_t>& sources);
    const Registration* registration(std::uint64_t id) const;
    const Registration* registration_on(const dom::Node* node) const;
    // Whether a change may concern this observer through an ancestor of the changed node.
    bool observes_beyond_targets() const;
    void watch(const std::shared_ptr<dom::Document>& document);
    void unwatch();
    // The nearest inclusive ancestor of `node` that holds a registration or a transient one, or null; what
    // the walks up from a changed node visit instead of every ancestor.
    const dom::Node* nearest_observed(const dom::Node* node);
    // A tree edit linked or unlinked `node`: what was remembered of its ancestors no longer holds.
    void moved(const dom::Node* node);

    std::vector<Registration> m_registrations;
    std::unordered_map<const dom::Node*, std::size_t> m_by_node; // a node's registration, by position
    std::size_t m_subtree_registrations = 0;
    std::uint64_t m_first_id = 1, m_last_id = 0;
    std::unordered_map<const dom::Node*, Transient> m_transient;
    StaleSweep m_transient_sweep;
    // What nearest_observed() found for a node, kept while the node lives, the ancestor found lives, and no
    // edit has moved a subtree since (the epoch): so a run of changes deep in a tree walks up once, not at
    // every change. A tree edit changes the ancestors of what it moves only; a registration or transient
    // registration made anew ends the epoch. The ancestor is held weakly too, since a parent freed while its
    // child is held elsewhere leaves the child without one, and no edit tells of it.
    struct Nearest {
        std::weak_ptr<const Object> node;
        std::weak_ptr<const Object> observed; // empty when there is none
        const dom::Node* observed_node;
        std::uint64_t epoch;
    };
    std::unordered_map<const dom::Node*, Nearest> m_nearest;
    std::uint64_t m_nearest_epoch = 0;
    StaleSweep m_nearest_sweep;
    std::vector<const dom::Node*> m_path; // the nodes one walk passed, to remember what it found for each
    std::vector<std::pair<std::weak_ptr<dom::Document>, std::uint64_t>> m_documents; // held weakly too
    std::vector<std::shared_ptr<Record>> m_queue;
};

} // namespace pexalo::standin::mutations
