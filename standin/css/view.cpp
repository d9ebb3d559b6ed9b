// The document view: the window object of a document, which IViewCSS and the window members reach.
#include "standin/css/view.h"

#include "standin/dom/document.h"
#include "standin/runtime/stale_sweep.h"

#include "standin_types/svg.dom.css.h"
#include "standin_types/svg.dom.h"
#include "standin_types/svg.dom.views.h"
#include "standin_types/svg.window.h"

#include <unordered_map>

namespace pexalo::standin::css {

namespace {

// A document is a document view (DOM views): what the document of a view comes back as, and what its
// default view is read through.
const bool documents_are_document_views = [] {
    TypeGraph::instance().add_interface(api::pexalo_ti_E3E8772F_Document(),
                                        api::pexalo_ti_DF6AB65B_IDocumentView());
    return true;
}();

} // namespace

const TypeInfo& DocumentView::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Window.DocumentView", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_5BFB2768_IWindow(), &api::pexalo_ti_3E01733D_IViewCSS()});
    return t;
}

std::shared_ptr<Object> DocumentView::keepalive() const {
    return m_document.lock();
}

bool DocumentView::disposed() const {
    return Object::disposed() || disposed_with(m_document);
}

std::shared_ptr<DocumentView> view_of(const std::shared_ptr<dom::Document>& document) {
    struct Entry {
        std::weak_ptr<dom::Document> document;
        std::shared_ptr<DocumentView> view;
    };
    struct Views {
        std::unordered_map<const dom::Document*, Entry> entries;
        StaleSweep sweep;
    };
    static auto* views = new Views();
    auto it = views->entries.find(document.get());
    if (it != views->entries.end() && it->second.document.lock() == document)
        return it->second.view;
    views->sweep.before_insert(views->entries, [](const auto& e) { return e.second.document.expired(); });
    auto view = std::make_shared<DocumentView>(document);
    views->entries[document.get()] = Entry{document, view};
    return view;
}

} // namespace pexalo::standin::css
