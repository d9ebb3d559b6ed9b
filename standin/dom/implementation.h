// The DOM implementation of a document: what makes new documents and document types for it.
#pragma once

#include "standin/dom/document.h"

#include <memory>

namespace pexalo::standin::dom {

class DomImplementation : public Object {
public:
    explicit DomImplementation(std::shared_ptr<Document> document) : m_document(std::move(document)) {}
    const TypeInfo& type() const override;
    std::shared_ptr<Object> keepalive() const override { return m_document; }
    Document& document() const { return *m_document; }

private:
    std::shared_ptr<Document> m_document;
};

} // namespace pexalo::standin::dom
