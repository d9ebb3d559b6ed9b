// The view of a document: what its default view is until a fuller window model takes it over. It answers
// the view interfaces (its document, the computed style of an element) and nothing else.
#pragma once

#include "standin/runtime/object.h"

#include <memory>

namespace pexalo::standin::dom {
class Document;
}

namespace pexalo::standin::css {

class DocumentView : public Object {
public:
    explicit DocumentView(std::weak_ptr<dom::Document> document) : m_document(std::move(document)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override;
    // A window is disposed with its document too, as its browsing context is.
    bool disposed() const override;
    std::shared_ptr<dom::Document> document() const { return m_document.lock(); }

private:
    std::weak_ptr<dom::Document> m_document;
};

// One view per document, the same object on every call.
std::shared_ptr<DocumentView> view_of(const std::shared_ptr<dom::Document>& document);

} // namespace pexalo::standin::css
