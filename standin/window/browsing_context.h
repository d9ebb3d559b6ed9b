// The browsing context of a document. A document stands alone, so its context is a top-level one without a
// parent, whose active document it is; the window is the document's default view, and the sandbox flags
// and the network are those of the configuration the document was made with (the defaults without one).
#pragma once

#include "standin/dom/document.h"
#include "standin/net/fetch.h"

#include <cstdint>
#include <memory>

namespace pexalo::standin::window {

class BrowsingContext : public Object {
public:
    explicit BrowsingContext(std::weak_ptr<dom::Document> document) : m_document(std::move(document)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_document.lock(); }
    // A context is disposed with its document too: both leave every member refused.
    bool disposed() const override;
    void dispose() override;

    std::shared_ptr<dom::Document> active_document() const { return m_document.lock(); }
    // Read anew on every call, so that a change of the configuration shows.
    std::int32_t security() const;
    std::shared_ptr<Object> window() const;
    // One network object while it is not disposed.
    std::shared_ptr<net::Network> network();
    std::shared_ptr<Object> dom_implementation() const;

private:
    std::shared_ptr<dom::Document> document() const;

    std::weak_ptr<dom::Document> m_document;
    std::shared_ptr<net::Network> m_network;
};

// The context of `document`: the same object on every call while anyone holds it and it is not disposed.
// Disposing it leaves the document as it was (the document is its maker's to dispose); the document then
// gets a new context.
std::shared_ptr<BrowsingContext> context_of(const std::shared_ptr<dom::Document>& document);

} // namespace pexalo::standin::window
