// Entry points of get_platform_type() of the DOM object classes: the type object of the instance's runtime
// type, the same that get_type() reports, so a narrowed or a base wrapper of one object gives one answer.
#include "standin/runtime/handles.h"
#include "standin/runtime/marshal.h"
#include "standin/runtime/type_object.h"

#include "standin_api/svg.collections/HTMLCollection.h"
#include "standin_api/svg.collections/NodeList.h"
#include "standin_api/svg.dom.css/CSSValue.h"
#include "standin_api/svg.dom.css/CSSValueList.h"
#include "standin_api/svg.dom.traversal.filters/NodeFilter.h"
#include "standin_api/svg.dom/DOMObject.h"

using namespace pexalo::standin;

namespace {

ClrHandle platform_type(ClrHandle self) {
    return make_handle(std::make_shared<TypeObject>(checked_object(self)->type()));
}

} // namespace

#define PEXALO_PLATFORM_TYPE(Ns, CLASS)                                                                      \
    ClrHandle pexalo::hooks::Ns::CLASS##_call_000_GetPlatformType(ClrHandle h) {                             \
        return platform_type(h);                                                                             \
    }

PEXALO_PLATFORM_TYPE(svg_dom, DOMObject)
PEXALO_PLATFORM_TYPE(svg_dom_css, CSSValue)
PEXALO_PLATFORM_TYPE(svg_dom_css, CSSValueList)
PEXALO_PLATFORM_TYPE(svg_dom_traversal_filters, NodeFilter)
PEXALO_PLATFORM_TYPE(svg_collections, NodeList)
PEXALO_PLATFORM_TYPE(svg_collections, HTMLCollection)
