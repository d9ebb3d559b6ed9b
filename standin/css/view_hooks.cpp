// Entry points of the document view, IViewCSS and the override style.
#include "standin/css/cascade.h"
#include "standin/css/hook_support.h"
#include "standin/css/view.h"
#include "standin/dom/document.h"

#include "standin_api/svg.dom.css/IDocumentCSS.h"
#include "standin_api/svg.dom.css/IViewCSS.h"
#include "standin_api/svg.dom.views/IAbstractView.h"
#include "standin_api/svg.dom.views/IDocumentView.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg/SVGDocument.h"

using namespace pexalo::standin;
using namespace pexalo::standin::css;
namespace css_hook = pexalo::hooks::svg_dom_css;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace svg_hook = pexalo::hooks::svg;
namespace views_hook = pexalo::hooks::svg_dom_views;

namespace {
// The null check comes before the unwrap so that the error carries the parameter name of the
// calling hook: "element" for computed styles, "elt" for override styles.
std::shared_ptr<dom::Element> element_arg(ClrHandle h, const char* parameter) {
    if (h == nullptr)
        throw_null(parameter);
    return unwrap<dom::Element>(h);
}
// Common path of both GetComputedStyle overloads. The view is unwrapped before the element is
// looked at, and its result is dropped: the style depends on the element and the pseudo name
// alone.
void computed(ClrHandle view, ClrHandle element, const std::string& pseudo, PyObjectOutArg* out) {
    unwrap<DocumentView>(view);
    css::hooks::put(out, computed_style(element_arg(element, "element"), pseudo));
}
} // namespace

void dom_hook::Document_get_DefaultView(ClrHandle self, PyObjectOutArg* result) {
    css::hooks::put(result, view_of(unwrap<dom::Document>(self)));
}
// The handle may stand for a view or for a document. The cast yields null for an object that isn't
// a view, which sends it on to the document branch; a view answers with itself.
void views_hook::IDocumentView_get_DefaultView(ClrHandle self, PyObjectOutArg* result) {
    if (auto view = std::dynamic_pointer_cast<DocumentView>(checked_object(self)))
        css::hooks::put(result, view);
    else
        css::hooks::put(result, view_of(unwrap<dom::Document>(self)));
}
// The document test has to come first, since only an object that fails it is unwrapped as a
// separate view and asked for its document.
void views_hook::IAbstractView_get_Document(ClrHandle self, PyObjectOutArg* result) {
    if (auto document = std::dynamic_pointer_cast<dom::Document>(checked_object(self)))
        css::hooks::put(result, document); // a document view is its own document
    else
        css::hooks::put(result, unwrap<DocumentView>(self)->document());
}
void css_hook::IViewCSS_call_000_GetComputedStyle(ClrHandle self, ClrHandle element, PyObjectOutArg* result) {
    computed(self, element, "", result);
}
// A pseudo name read as empty gives the same call as the overload without one.
void css_hook::IViewCSS_call_001_GetComputedStyle(ClrHandle self, ClrHandle element,
                                                  const PyStringArg* pseudo_element, PyObjectOutArg* result) {
    computed(self, element, py::read_string_or_empty(pseudo_element), result);
}
// The document is unwrapped but plays no part in the result, which comes from the element and the
// pseudo name.
void css_hook::IDocumentCSS_call_000_GetOverrideStyle(ClrHandle self, ClrHandle elt,
                                                      const PyStringArg* pseudo_elt, PyObjectOutArg* result) {
    unwrap<dom::Document>(self);
    css::hooks::put(result, override_style(element_arg(elt, "elt"), py::read_string_or_empty(pseudo_elt)));
}
// Takes the same steps as the IDocumentCSS hook above, so a change to one belongs in the other
// too, or the two entry points would give different styles.
void svg_hook::SVGDocument_call_000_GetOverrideStyle(ClrHandle self, ClrHandle elt,
                                                     const PyStringArg* pseudo_elt, PyObjectOutArg* result) {
    unwrap<dom::Document>(self);
    css::hooks::put(result, override_style(element_arg(elt, "elt"), py::read_string_or_empty(pseudo_elt)));
}
