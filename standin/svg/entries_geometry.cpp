// Entry points of the geometry of graphics elements.
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/svg/entry_support.h"
#include "standin/svg/geometry.h"

#include "standin_api/svg/SVGGeometryElement.h"
#include "standin_api/svg/SVGGraphicsElement.h"
#include "standin_api/svg/SVGTextContentElement.h"

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
using pexalo::standin::dom::Element;

extern "C" ClrHandle pxs_BD83B36C_SVGGraphicsElement_call_000_GetBBox(ClrHandle h) {
    return run("SVGGraphicsElement.GetBBox", ClrHandle{},
               [&] { return make_handle(make_value(bounding_box(*unwrap<Element>(h)).value_or(Rect{}))); });
}
extern "C" ClrHandle pxs_BD83B36C_SVGGraphicsElement_call_000_GetCTM(ClrHandle h) {
    return run("SVGGraphicsElement.GetCTM", ClrHandle{},
               [&] { return make_handle(make_value(ctm(*unwrap<Element>(h)))); });
}
extern "C" ClrHandle pxs_BD83B36C_SVGGraphicsElement_call_000_GetScreenCTM(ClrHandle h) {
    return run("SVGGraphicsElement.GetScreenCTM", ClrHandle{},
               [&] { return make_handle(make_value(screen_ctm(*unwrap<Element>(h)))); });
}
extern "C" ClrHandle pxs_62D3AD36_SVGGeometryElement_call_000_GetEquivalentPath(ClrHandle h) {
    return run("SVGGeometryElement.GetEquivalentPath", ClrHandle{}, [&] {
        return make_handle(PathSegList::make(path_seg_list_type(), outline(*unwrap<Element>(h))));
    });
}
extern "C" float pxs_62D3AD36_SVGGeometryElement_call_000_GetTotalLength(ClrHandle h) {
    return run("SVGGeometryElement.GetTotalLength", 0.0f,
               [&] { return static_cast<float>(total_length(*unwrap<Element>(h))); });
}
extern "C" ClrHandle pxs_62D3AD36_SVGGeometryElement_call_000_GetPointAtLength(ClrHandle h, float distance) {
    return run("SVGGeometryElement.GetPointAtLength", ClrHandle{}, [&] {
        return make_handle(make_value(point_at_length(*unwrap<Element>(h), finite(distance, "distance"))));
    });
}
extern "C" ClrHandle pxs_62D3AD36_SVGGeometryElement_call_000_Combine(ClrHandle h, ClrHandle other,
                                                                      std::int32_t op) {
    return run("SVGGeometryElement.Combine", ClrHandle{}, [&] {
        auto a = unwrap<Element>(h);
        if (other == nullptr)
            throw_null("geometryElement");
        auto b = unwrap<Element>(other);
        std::string data = combine(*a, *b, op);
        std::shared_ptr<dom::Document> doc = a->owner_document_shared();
        if (!doc)
            throw InvalidOperation("The element has no document to make the combined path in.");
        std::shared_ptr<Element> path = doc->create_element_ns(dom::kSvgNamespace, "path");
        path->set_attribute("d", std::move(data));
        return make_handle(std::static_pointer_cast<Object>(path));
    });
}
extern "C" float pxs_E4512805_SVGTextContentElement_call_000_GetComputedTextLength(ClrHandle h) {
    return run("SVGTextContentElement.GetComputedTextLength", 0.0f,
               [&] { return static_cast<float>(computed_text_length(*unwrap<Element>(h))); });
}
