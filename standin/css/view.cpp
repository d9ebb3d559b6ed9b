// Entry points of the document view and IViewCSS.
#include "standin/css/view.h"

#include "standin/css/cascade.h"
#include "standin/css/hook_support.h"
#include "standin/dom/document.h"

#include "standin_api/svg.dom.css/IDocumentCSS.h"
#include "standin_api/svg.dom.css/IViewCSS.h"
#include "standin_api/svg.dom.views/IAbstractView.h"
#include "standin_api/svg.dom.views/IDocumentView.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg/SVGDocument.h"
#include "standin_types/svg.window.h"

#include <unordered_map>

namespace pexalo::standin::css {

const TypeInfo& DocumentView::type() const {
    static const TypeInfo& t = TypeGraph::instance().define_class(
        "Pexalo.Svg.Window.DocumentView", &TypeGraph::instance().object_type(),
        {&api::pexalo_ti_5BFB2768_IWindow(), &api::pexalo_ti_3E01733D_IViewCSS()});
    return t;
}

std::shared_ptr<Object> DocumentView::keepalive() const {
    return m_document.lock();
}

std::shared_ptr<DocumentView> view_of(const std::shared_ptr<dom::Document>& document) {
    struct Entry {
        std::weak_ptr<dom::Document> document;
        std::shared_ptr<DocumentView> view;
    };
    static auto* views = new std::unordered_map<const dom::Document*, Entry>();
    auto it = views->find(document.get());
    if (it != views->end() && it->second.document.lock() == document)
        return it->second.view;
    if (views->size() > 64)
        for (auto i = views->begin(); i != views->end();)
            i = i->second.document.expired() ? views->erase(i) : std::next(i);
    auto view = std::make_shared<DocumentView>(document);
    (*views)[document.get()] = Entry{document, view};
    return view;
}

} // namespace pexalo::standin::css

using namespace pexalo::standin;
using namespace pexalo::standin::css;

namespace {
std::shared_ptr<dom::Element> element_arg(ClrHandle h, const char* parameter) {
    if (h == nullptr)
        throw_null(parameter);
    return unwrap<dom::Element>(h);
}
void default_view(ClrHandle h, PyObjectOutArg* out, const char* entry) {
    guarded(entry, [&] { hooks::put(out, view_of(unwrap<dom::Document>(h))); });
}
void computed(ClrHandle view, ClrHandle element, const std::string& pseudo, PyObjectOutArg* out) {
    unwrap<DocumentView>(view);
    hooks::put(out, computed_style(element_arg(element, "element"), pseudo));
}
} // namespace

extern "C" {

void pxs_E3E8772F_Document_get_DefaultView(ClrHandle a0, PyObjectOutArg* a1) {
    default_view(a0, a1, "Document.DefaultView");
}
void pxs_DF6AB65B_IDocumentView_get_DefaultView(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IDocumentView.DefaultView", [&] {
        std::shared_ptr<Object> self = checked_object(a0);
        if (auto view = std::dynamic_pointer_cast<DocumentView>(self))
            hooks::put(a1, view);
        else
            hooks::put(a1, view_of(unwrap<dom::Document>(a0)));
    });
}
void pxs_A02D5059_IAbstractView_get_Document(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IAbstractView.Document", [&] { hooks::put(a1, unwrap<DocumentView>(a0)->document()); });
}
void pxs_3E01733D_IViewCSS_call_000_GetComputedStyle(ClrHandle a0, ClrHandle a1, PyObjectOutArg* a2) {
    guarded("IViewCSS.GetComputedStyle", [&] { computed(a0, a1, "", a2); });
}
void pxs_3E01733D_IViewCSS_call_001_GetComputedStyle(ClrHandle a0, ClrHandle a1, const PyStringArg* a2,
                                                     PyObjectOutArg* a3) {
    guarded("IViewCSS.GetComputedStyle", [&] { computed(a0, a1, py::read_string_or_empty(a2), a3); });
}
void pxs_74B429C5_IDocumentCSS_call_000_GetOverrideStyle(ClrHandle a0, ClrHandle a1, const PyStringArg* a2,
                                                         PyObjectOutArg* a3) {
    guarded("IDocumentCSS.GetOverrideStyle", [&] {
        unwrap<dom::Document>(a0);
        hooks::put(a3, override_style(element_arg(a1, "elt"), py::read_string_or_empty(a2)));
    });
}
void pxs_01F2D329_SVGDocument_call_000_GetOverrideStyle(ClrHandle a0, ClrHandle a1, const PyStringArg* a2,
                                                        PyObjectOutArg* a3) {
    guarded("SVGDocument.GetOverrideStyle", [&] {
        unwrap<dom::Document>(a0);
        hooks::put(a3, override_style(element_arg(a1, "elt"), py::read_string_or_empty(a2)));
    });
}

} // extern "C"
