// Entry points of the geometry of graphics elements.
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/svg/geometry.h"
#include "standin/svg/hook_support.h"

#include "standin_api/svg/SVGGeometryElement.h"
#include "standin_api/svg/SVGGraphicsElement.h"
#include "standin_api/svg/SVGTextContentElement.h"

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
namespace svg_hook = pexalo::hooks::svg;
using pexalo::standin::dom::Element;

// Without geometry there are no bounds, and value_or supplies a value-initialised Rect, so the
// caller gets a rectangle object instead of null.
ClrHandle svg_hook::SVGGraphicsElement_call_000_GetBBox(ClrHandle self) {
    return make_handle(make_value(bounding_box(*unwrap<Element>(self)).value_or(Rect{})));
}
ClrHandle svg_hook::SVGGraphicsElement_call_000_GetCTM(ClrHandle self) {
    return make_handle(make_value(finite_result(ctm(*unwrap<Element>(self)))));
}
ClrHandle svg_hook::SVGGraphicsElement_call_000_GetScreenCTM(ClrHandle self) {
    return make_handle(make_value(finite_result(screen_ctm(*unwrap<Element>(self)))));
}
ClrHandle svg_hook::SVGGeometryElement_call_000_GetEquivalentPath(ClrHandle self) {
    return make_handle(PathSegList::make(path_seg_list_type(), outline(*unwrap<Element>(self))));
}
// Narrowing to float loses whole units past 2^24: a length of 16777217 is returned as 16777216.
float svg_hook::SVGGeometryElement_call_000_GetTotalLength(ClrHandle self) {
    return static_cast<float>(total_length(*unwrap<Element>(self)));
}
ClrHandle svg_hook::SVGGeometryElement_call_000_GetPointAtLength(ClrHandle self, float distance) {
    // The distance goes through finite before point_at_length runs; its sign and upper bound are
    // left to that function.
    return make_handle(make_value(point_at_length(*unwrap<Element>(self), finite(distance, "distance"))));
}
ClrHandle svg_hook::SVGGeometryElement_call_000_Combine(ClrHandle self, ClrHandle geometry_element,
                                                        std::int32_t op) {
    auto a = unwrap<Element>(self);
    // Tested before unwrap, so that a null argument is reported under its own parameter name.
    if (geometry_element == nullptr)
        throw_null("geometryElement");
    auto b = unwrap<Element>(geometry_element);
    std::string data = combine(*a, *b, op);
    // The new path is made in the document of self, even if the other element comes from a
    // different one. The shared pointer holds that document until the path exists.
    std::shared_ptr<dom::Document> doc = a->owner_document_shared();
    if (!doc)
        throw InvalidOperation("The element has no document to make the combined path in.");
    std::shared_ptr<Element> path = doc->create_element_ns(dom::kSvgNamespace, "path");
    // Only d is set, and nothing here inserts the path into the tree; placing it is up to the
    // caller.
    path->set_attribute("d", std::move(data));
    return make_handle(std::static_pointer_cast<Object>(path));
}
float svg_hook::SVGTextContentElement_call_000_GetComputedTextLength(ClrHandle self) {
    return static_cast<float>(computed_text_length(*unwrap<Element>(self)));
}
