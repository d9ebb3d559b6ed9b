/*
 * Ties a document to its window, network, sandbox flags and DOM implementation through an object
 * that holds the document only weakly. Members that need the document lock it on each call and
 * throw once it is gone. context_of keeps a process-wide table, keyed by the document's address,
 * so that callers share one context for as long as somebody holds it.
 */
#include "standin/window/browsing_context.h"

#include "standin/config/document_configuration.h"
#include "standin/css/view.h"
#include "standin/dom/implementation.h"
#include "standin/runtime/errors.h"
#include "standin/runtime/stale_sweep.h"
#include "standin_types/svg.dom.h"

#include <unordered_map>

namespace pexalo::standin::window {

const TypeInfo& BrowsingContext::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Dom.BrowsingContext", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_A9D9150C_IBrowsingContext()});
    return t;
}

bool BrowsingContext::disposed() const {
    // The context's own flag comes first; after that it counts as disposed when its document is
    // disposed or no longer exists.
    if (Object::disposed())
        return true;
    std::shared_ptr<dom::Document> document = m_document.lock();
    return !document || document->disposed();
}

// The network is the context's own, and goes with it.
void BrowsingContext::dispose() {
    Object::dispose();
    // The network is made on first use, so there may be none to dispose.
    if (m_network)
        m_network->dispose_when_unused();
    m_network.reset();
}

std::shared_ptr<dom::Document> BrowsingContext::document() const {
    std::shared_ptr<dom::Document> document = m_document.lock();
    if (!document)
        throw ObjectDisposed("The browsing context's document no longer exists.");
    return document;
}

std::int32_t BrowsingContext::security() const {
    std::shared_ptr<config::Configuration> configuration = config::configuration_of(*document());
    return configuration ? configuration->security() : 0;
}

std::shared_ptr<Object> BrowsingContext::window() const {
    return css::view_of(document());
}

std::shared_ptr<net::Network> BrowsingContext::network() {
    // Made at the first call and again after the old one was disposed, with the configuration the
    // document has at that moment.
    if (!m_network || m_network->disposed())
        m_network = std::make_shared<net::Network>(
            net::network_service_of(config::configuration_of(*document()).get()));
    return m_network;
}

std::shared_ptr<Object> BrowsingContext::dom_implementation() const {
    return std::make_shared<dom::DomImplementation>(document());
}

std::shared_ptr<BrowsingContext> context_of(const std::shared_ptr<dom::Document>& document) {
    // Held weakly: a context nobody holds can't be told from a new one.
    struct Contexts {
        std::unordered_map<const dom::Document*, std::weak_ptr<BrowsingContext>> entries;
        StaleSweep sweep;
    };
    // Never destroyed, so a call made while the process exits still finds the table.
    static auto* contexts = new Contexts();
    auto it = contexts->entries.find(document.get());
    if (it != contexts->entries.end())
        if (std::shared_ptr<BrowsingContext> known = it->second.lock())
            // An entry of a document that is gone may stand at the address of a new one.
            if (known->active_document() == document && !known->disposed())
                return known;
    contexts->sweep.before_insert(contexts->entries, [](const auto& e) { return e.second.expired(); });
    auto context = std::make_shared<BrowsingContext>(document);
    // Assigning, not inserting, matters here: an entry that was expired, disposed or left by
    // another document at this address is overwritten, where an insert would keep it.
    contexts->entries[document.get()] = context;
    return context;
}

} // namespace pexalo::standin::window
