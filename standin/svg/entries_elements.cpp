// Entry points of the SVG element classes: the reflected properties of the table, and the members that
// are not a single attribute.
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/svg/entry_support.h"
#include "standin/svg/holders.h"
#include "standin/svg/reflect.h"

#include "standin_api/svg.paths/ISVGAnimatedPathData.h"
#include "standin_api/svg/ISVGAnimatedPoints.h"
#include "standin_api/svg/ISVGFitToViewBox.h"
#include "standin_api/svg/ISVGTests.h"
#include "standin_api/svg/ISVGURIReference.h"
#include "standin_api/svg/ISVGZoomAndPan.h"
#include "standin_api/svg/SVGAElement.h"
#include "standin_api/svg/SVGAnimationElement.h"
#include "standin_api/svg/SVGCircleElement.h"
#include "standin_api/svg/SVGClipPathElement.h"
#include "standin_api/svg/SVGComponentTransferFunctionElement.h"
#include "standin_api/svg/SVGCursorElement.h"
#include "standin_api/svg/SVGElement.h"
#include "standin_api/svg/SVGEllipseElement.h"
#include "standin_api/svg/SVGFilterElement.h"
#include "standin_api/svg/SVGForeignObjectElement.h"
#include "standin_api/svg/SVGGeometryElement.h"
#include "standin_api/svg/SVGGradientElement.h"
#include "standin_api/svg/SVGGraphicsElement.h"
#include "standin_api/svg/SVGImageElement.h"
#include "standin_api/svg/SVGLineElement.h"
#include "standin_api/svg/SVGLinearGradientElement.h"
#include "standin_api/svg/SVGMPathElement.h"
#include "standin_api/svg/SVGMarkerElement.h"
#include "standin_api/svg/SVGMaskElement.h"
#include "standin_api/svg/SVGPathElement.h"
#include "standin_api/svg/SVGPatternElement.h"
#include "standin_api/svg/SVGPolygonElement.h"
#include "standin_api/svg/SVGPolylineElement.h"
#include "standin_api/svg/SVGRadialGradientElement.h"
#include "standin_api/svg/SVGRectElement.h"
#include "standin_api/svg/SVGSVGElement.h"
#include "standin_api/svg/SVGScriptElement.h"
#include "standin_api/svg/SVGStopElement.h"
#include "standin_api/svg/SVGStyleElement.h"
#include "standin_api/svg/SVGSymbolElement.h"
#include "standin_api/svg/SVGTextContentElement.h"
#include "standin_api/svg/SVGTextPathElement.h"
#include "standin_api/svg/SVGTextPositioningElement.h"
#include "standin_api/svg/SVGUseElement.h"
#include "standin_api/svg/SVGViewElement.h"

#include <map>

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
using pexalo::standin::dom::Element;

namespace {

// Gives the SVG element classes C entry points that take an element handle, do their work on the
// unwrapped element and return plain values, strings or new handles. The bodies go through run,
// which gets the entry's name and, where there is a result, a spare value of that type. One-line
// macro entries pair a class with a property, while the written-out ones read and write
// attributes, search the tree or build free value objects. Two kinds of state live outside the
// attributes: the zoom and pan kept per element by view_state, and the animation clock, which
// belongs to the document. Element results leave through element_handle, so a search without a
// match ends as a null handle.
ClrHandle element_handle(Element* e) {
    // Null is tested first because shared() is called on the element itself. The handle is made
    // from what shared() returns and not from the bare pointer.
    return e == nullptr ? nullptr : make_handle(e->shared());
}

// The first element in tree order from `first` on, within `scope`, whose id is `id`.
Element* element_with_id(const dom::Node* first, const dom::Node* scope, std::string_view id) {
    // The walk tests `first` itself before it moves on, and next_in_tree(scope) keeps it inside
    // `scope`. A null `first`, as for an svg element without children, skips the loop and gives
    // null.
    for (const dom::Node* n = first; n != nullptr; n = n->next_in_tree(scope))
        if (n->node_type() == dom::NodeType::Element) {
            // The static_cast relies on the node type test just above, so it must stay inside that
            // branch. The const_cast is needed because the walk uses const nodes while callers
            // make handles from a mutable element.
            auto* candidate = const_cast<Element*>(static_cast<const Element*>(n));
            // An element without an id yields a null pointer here, which has to be ruled out
            // before the text is compared. The comparison is exact, so "Ball" does not match
            // "ball". When two elements share an id, the earlier one in tree order is returned.
            const std::string* cid = candidate->attribute("id");
            if (cid != nullptr && *cid == id)
                return candidate;
        }
    // Reached when the scope holds no match. Callers pass this null straight to element_handle.
    return nullptr;
}

// Turns the attribute into its numeric code: "disable" is 1, and everything else is 2. A missing
// attribute, "magnify" and an unknown word such as "off" all read as 2, so the getter does not
// fail on bad markup.
std::uint16_t zoom_and_pan(Element& e) {
    // The pointer is null when the attribute is absent, so the next line tests it before it looks
    // at the text.
    const std::string* text = read_attribute(e, "zoomAndPan");
    return text != nullptr && *text == "disable" ? 1 : 2; // magnify unless disabled
}
// The inverse of zoom_and_pan for the two valid codes: writing 1 stores "disable", which reads
// back as 1, and writing 2 stores "magnify", which reads back as 2.
void set_zoom_and_pan(Element& e, std::uint16_t v) {
    // The check comes before the write, so a rejected code such as 0 or 3 leaves the attribute as
    // it was. The getter is lenient about text, but the setter is strict about codes.
    if (v != 1 && v != 2)
        throw ArgumentOutOfRange("The value " + std::to_string(v) + " is not a zoomAndPan code.");
    // Only 1 and 2 get this far, so the second branch stands for exactly 2. The word "disable"
    // must stay the same as the one zoom_and_pan compares with.
    write_attribute(e, "zoomAndPan", v == 1 ? "disable" : "magnify");
}

// Reads an attribute as text, with `fallback` used only when the attribute is absent. One that is
// present wins even if its text is empty, so a style element with an empty media attribute does
// not read as "all".
std::string plain(const Element& e, std::string_view name, std::string_view fallback = "") {
    const std::string* text = read_attribute(e, name);
    // The result is a copy, so it does not depend on the attribute after the return. The fallback
    // is turned into a std::string explicitly because both branches of the conditional need a
    // common type.
    return text != nullptr ? *text : std::string(fallback);
}

// The state of an outermost svg element that no attribute holds: the user's zoom and pan.
class ViewState : public Object {
public:
    // Object needs a type, and this class reports that of SVGSVGElement. The entries hand out the
    // scale and the translate point, not a handle to the ViewState itself.
    const TypeInfo& type() const override { return pexalo::standin::api::pexalo_ti_42974448_SVGSVGElement(); }
    // Starts at 1, meaning no zoom. The CurrentScale setter refuses zero and values that are not
    // finite, so neither gets in here by that route.
    float scale = 1;
    // Held by shared pointer because get_CurrentTranslate makes its handle from this very object.
    // Code that changes the point through such a handle changes the stored pan, without a setter
    // call.
    std::shared_ptr<PointObject> translate = make_value(Point{});
};

// Finds or creates the state for an element, using its address as the key. An address can be used
// again after an element dies, so the slot also keeps a weak reference to the element it was made
// for. Say an element with scale 2 dies and a new one is placed at the same address: the weak
// reference has expired, so the new element starts again at scale 1.
std::shared_ptr<ViewState> view_state(const Element& e) {
    // The map is a function-local static, so the state lasts from one entry call to the next. The
    // weak_ptr in the pair means that the map does not keep an element alive.
    static std::map<const Element*, std::pair<std::weak_ptr<const Object>, std::shared_ptr<ViewState>>>
        states;
    // operator[] adds an empty slot for an unknown address. An empty weak_ptr counts as expired,
    // so a first visit and a reused address take the same branch below. The slot is a reference,
    // so the assignments there change the map itself.
    auto& slot = states[&e];
    if (slot.first.expired() || !slot.second) { // a new element at this address
        // Both halves of the slot are replaced together. If only the state were renewed, the
        // reference would stay expired and the next call would throw away the zoom and pan again.
        slot.first = e.shared();
        slot.second = std::make_shared<ViewState>();
    }
    // Callers get a shared pointer to the stored object and not a copy of it, which is why writing
    // `scale` through the result lasts.
    return slot.second;
}

} // namespace

// The reflected properties.
PEXALO_SVG_REFLECT(B156A2C3, SVGAElement, Href)
PEXALO_SVG_REFLECT(B156A2C3, SVGAElement, Target)
PEXALO_SVG_REFLECT(56E5FCDD, SVGAnimationElement, RequiredFeatures)
PEXALO_SVG_REFLECT(56E5FCDD, SVGAnimationElement, RequiredExtensions)
PEXALO_SVG_REFLECT(56E5FCDD, SVGAnimationElement, SystemLanguage)
PEXALO_SVG_REFLECT(5AE4A51A, SVGCircleElement, Cx)
PEXALO_SVG_REFLECT(5AE4A51A, SVGCircleElement, Cy)
PEXALO_SVG_REFLECT(5AE4A51A, SVGCircleElement, R)
PEXALO_SVG_REFLECT(0B2F0D0B, SVGClipPathElement, ClipPathUnits)
PEXALO_SVG_REFLECT(0B2F0D0B, SVGClipPathElement, Transform)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, Type)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, TableValues)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, Slope)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, Intercept)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, Amplitude)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, Exponent)
PEXALO_SVG_REFLECT(7E057DAF, SVGComponentTransferFunctionElement, Offset)
PEXALO_SVG_REFLECT(8ABC790A, SVGCursorElement, Href)
PEXALO_SVG_REFLECT(8ABC790A, SVGCursorElement, RequiredFeatures)
PEXALO_SVG_REFLECT(8ABC790A, SVGCursorElement, RequiredExtensions)
PEXALO_SVG_REFLECT(8ABC790A, SVGCursorElement, SystemLanguage)
PEXALO_SVG_REFLECT(8ABC790A, SVGCursorElement, X)
PEXALO_SVG_REFLECT(8ABC790A, SVGCursorElement, Y)
PEXALO_SVG_REFLECT(103FE62F, SVGElement, ClassName)
PEXALO_SVG_REFLECT(0AB00C8F, SVGEllipseElement, Cx)
PEXALO_SVG_REFLECT(0AB00C8F, SVGEllipseElement, Cy)
PEXALO_SVG_REFLECT(0AB00C8F, SVGEllipseElement, Rx)
PEXALO_SVG_REFLECT(0AB00C8F, SVGEllipseElement, Ry)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, Href)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, FilterUnits)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, PrimitiveUnits)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, X)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, Y)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, Width)
PEXALO_SVG_REFLECT(1897911D, SVGFilterElement, Height)
PEXALO_SVG_REFLECT(1372434C, SVGForeignObjectElement, X)
PEXALO_SVG_REFLECT(1372434C, SVGForeignObjectElement, Y)
PEXALO_SVG_REFLECT(1372434C, SVGForeignObjectElement, Width)
PEXALO_SVG_REFLECT(1372434C, SVGForeignObjectElement, Height)
PEXALO_SVG_REFLECT(62D3AD36, SVGGeometryElement, PathLength)
PEXALO_SVG_REFLECT(2EC2FAD8, SVGGradientElement, Href)
PEXALO_SVG_REFLECT(2EC2FAD8, SVGGradientElement, GradientUnits)
PEXALO_SVG_REFLECT(2EC2FAD8, SVGGradientElement, GradientTransform)
PEXALO_SVG_REFLECT(2EC2FAD8, SVGGradientElement, SpreadMethod)
PEXALO_SVG_REFLECT(BD83B36C, SVGGraphicsElement, Transform)
PEXALO_SVG_REFLECT(BD83B36C, SVGGraphicsElement, RequiredFeatures)
PEXALO_SVG_REFLECT(BD83B36C, SVGGraphicsElement, RequiredExtensions)
PEXALO_SVG_REFLECT(BD83B36C, SVGGraphicsElement, SystemLanguage)
PEXALO_SVG_REFLECT(879806BE, SVGImageElement, X)
PEXALO_SVG_REFLECT(879806BE, SVGImageElement, Y)
PEXALO_SVG_REFLECT(879806BE, SVGImageElement, Width)
PEXALO_SVG_REFLECT(879806BE, SVGImageElement, Height)
PEXALO_SVG_REFLECT(879806BE, SVGImageElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(879806BE, SVGImageElement, Href)
PEXALO_SVG_REFLECT(3EC1C3C4, SVGLineElement, X1)
PEXALO_SVG_REFLECT(3EC1C3C4, SVGLineElement, Y1)
PEXALO_SVG_REFLECT(3EC1C3C4, SVGLineElement, X2)
PEXALO_SVG_REFLECT(3EC1C3C4, SVGLineElement, Y2)
PEXALO_SVG_REFLECT(BBCFD89F, SVGLinearGradientElement, X1)
PEXALO_SVG_REFLECT(BBCFD89F, SVGLinearGradientElement, Y1)
PEXALO_SVG_REFLECT(BBCFD89F, SVGLinearGradientElement, X2)
PEXALO_SVG_REFLECT(BBCFD89F, SVGLinearGradientElement, Y2)
PEXALO_SVG_REFLECT(D0DD48DF, SVGMPathElement, Href)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, ViewBox)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, RefX)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, RefY)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, MarkerUnits)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, MarkerWidth)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, MarkerHeight)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, OrientType)
PEXALO_SVG_REFLECT(42A74892, SVGMarkerElement, OrientAngle)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, RequiredFeatures)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, RequiredExtensions)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, SystemLanguage)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, MaskUnits)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, MaskContentUnits)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, X)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, Y)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, Width)
PEXALO_SVG_REFLECT(84BF5111, SVGMaskElement, Height)
PEXALO_SVG_REFLECT(0D7CBA02, SVGPathElement, AnimatedPathSegList)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, Href)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, RequiredFeatures)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, RequiredExtensions)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, SystemLanguage)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, ViewBox)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, PatternUnits)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, PatternContentUnits)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, PatternTransform)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, X)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, Y)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, Width)
PEXALO_SVG_REFLECT(C01F0B85, SVGPatternElement, Height)
PEXALO_SVG_REFLECT(948B6AA5, SVGPolygonElement, Points)
PEXALO_SVG_REFLECT(948B6AA5, SVGPolygonElement, AnimatedPoints)
PEXALO_SVG_REFLECT(84C0B135, SVGPolylineElement, Points)
PEXALO_SVG_REFLECT(84C0B135, SVGPolylineElement, AnimatedPoints)
PEXALO_SVG_REFLECT(85A3C041, SVGRadialGradientElement, Cx)
PEXALO_SVG_REFLECT(85A3C041, SVGRadialGradientElement, Cy)
PEXALO_SVG_REFLECT(85A3C041, SVGRadialGradientElement, R)
PEXALO_SVG_REFLECT(85A3C041, SVGRadialGradientElement, Fx)
PEXALO_SVG_REFLECT(85A3C041, SVGRadialGradientElement, Fy)
PEXALO_SVG_REFLECT(85A3C041, SVGRadialGradientElement, Fr)
PEXALO_SVG_REFLECT(A84ADB2F, SVGRectElement, X)
PEXALO_SVG_REFLECT(A84ADB2F, SVGRectElement, Y)
PEXALO_SVG_REFLECT(A84ADB2F, SVGRectElement, Width)
PEXALO_SVG_REFLECT(A84ADB2F, SVGRectElement, Height)
PEXALO_SVG_REFLECT(A84ADB2F, SVGRectElement, Rx)
PEXALO_SVG_REFLECT(A84ADB2F, SVGRectElement, Ry)
PEXALO_SVG_REFLECT(42974448, SVGSVGElement, X)
PEXALO_SVG_REFLECT(42974448, SVGSVGElement, Y)
PEXALO_SVG_REFLECT(42974448, SVGSVGElement, Width)
PEXALO_SVG_REFLECT(42974448, SVGSVGElement, Height)
PEXALO_SVG_REFLECT(42974448, SVGSVGElement, ViewBox)
PEXALO_SVG_REFLECT(42974448, SVGSVGElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(17C2AD78, SVGScriptElement, Href)
PEXALO_SVG_REFLECT(88851802, SVGStopElement, Offset)
PEXALO_SVG_REFLECT(9E44801C, SVGSymbolElement, ViewBox)
PEXALO_SVG_REFLECT(9E44801C, SVGSymbolElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(E4512805, SVGTextContentElement, TextLength)
PEXALO_SVG_REFLECT(E4512805, SVGTextContentElement, LengthAdjust)
PEXALO_SVG_REFLECT(F0239D84, SVGTextPathElement, Href)
PEXALO_SVG_REFLECT(F0239D84, SVGTextPathElement, StartOffset)
PEXALO_SVG_REFLECT(F0239D84, SVGTextPathElement, Method)
PEXALO_SVG_REFLECT(F0239D84, SVGTextPathElement, Spacing)
PEXALO_SVG_REFLECT(741CB80D, SVGTextPositioningElement, X)
PEXALO_SVG_REFLECT(741CB80D, SVGTextPositioningElement, Y)
PEXALO_SVG_REFLECT(741CB80D, SVGTextPositioningElement, Dx)
PEXALO_SVG_REFLECT(741CB80D, SVGTextPositioningElement, Dy)
PEXALO_SVG_REFLECT(741CB80D, SVGTextPositioningElement, Rotate)
PEXALO_SVG_REFLECT(3BE9C41D, SVGUseElement, X)
PEXALO_SVG_REFLECT(3BE9C41D, SVGUseElement, Y)
PEXALO_SVG_REFLECT(3BE9C41D, SVGUseElement, Width)
PEXALO_SVG_REFLECT(3BE9C41D, SVGUseElement, Height)
PEXALO_SVG_REFLECT(3BE9C41D, SVGUseElement, Href)
PEXALO_SVG_REFLECT(25C0B214, SVGViewElement, ViewBox)
PEXALO_SVG_REFLECT(25C0B214, SVGViewElement, PreserveAspectRatio)
PEXALO_SVG_REFLECT(25C0B214, SVGViewElement, ViewTarget)
PEXALO_SVG_REFLECT(A7C99D73, ISVGAnimatedPoints, Points)
PEXALO_SVG_REFLECT(A7C99D73, ISVGAnimatedPoints, AnimatedPoints)
PEXALO_SVG_REFLECT(1719EF7C, ISVGFitToViewBox, ViewBox)
PEXALO_SVG_REFLECT(1719EF7C, ISVGFitToViewBox, PreserveAspectRatio)
PEXALO_SVG_REFLECT(82E0CF86, ISVGTests, RequiredFeatures)
PEXALO_SVG_REFLECT(82E0CF86, ISVGTests, RequiredExtensions)
PEXALO_SVG_REFLECT(82E0CF86, ISVGTests, SystemLanguage)
PEXALO_SVG_REFLECT(F2E60FC8, ISVGURIReference, Href)
PEXALO_SVG_REFLECT(0D7CBA02, SVGPathElement, PathSegList)
PEXALO_SVG_REFLECT(25B55103, ISVGAnimatedPathData, PathSegList)
PEXALO_SVG_REFLECT(25B55103, ISVGAnimatedPathData, AnimatedPathSegList)

extern "C" void pxs_0D7CBA02_SVGPathElement_set_PathSegList(ClrHandle h, ClrHandle value) {
    // Assignment replaces the contents of the element's own list and does not swap in the caller's
    // list object. The given list serves only as a source of segments.
    run("SVGPathElement.set_PathSegList", [&] {
        // Tested before unwrap so that the error names the argument. Nothing has been changed at
        // this point.
        if (value == nullptr)
            throw_null("value");
        // The segments are taken into a local vector before the element's list is touched. This
        // matters when a path is assigned its own list, since the source and the target are then
        // the same data.
        std::vector<PathSeg> segs = unwrap<PathSegList>(value)->values();
        // Goes through the same reflected property that the getter offers, so the list changed
        // below is the one that belongs to this element.
        ClrHandle list = reflect(h, "SVGPathElement", "PathSegList");
        // The shared pointer has to be taken while the handle is still valid. From here on it
        // keeps the list alive by itself.
        std::shared_ptr<PathSegList> target = unwrap<PathSegList>(list);
        // The handle was made only for this call and does not leave the function, so it is
        // released here. Freeing it before the unwrap above would leave nothing to unwrap.
        free_handle(list);
        target->assign(segs);
    });
}

// SVGElement
extern "C" _object* pxs_103FE62F_SVGElement_get_Id(ClrHandle h) {
    // An element without an id returns the default of plain, so a missing attribute is not
    // reported as an error.
    return run("SVGElement.get_Id", kNoStr, [&] { return py::make_str(plain(*unwrap<Element>(h), "id")); });
}
// Writes the same attribute that element_with_id compares, so the new id is the one that later
// lookups match.
extern "C" void pxs_103FE62F_SVGElement_set_Id(ClrHandle h, const PyStringArg* v) {
    run("SVGElement.set_Id", [&] { write_attribute(*unwrap<Element>(h), "id", py::read_string(v)); });
}
// The owner svg element and the viewport element are both answered by nearest_viewport, so this
// getter and the next one agree. If there is no such ancestor, the result is a null handle.
extern "C" ClrHandle pxs_103FE62F_SVGElement_get_OwnerSVGElement(ClrHandle h) {
    return run("SVGElement.get_OwnerSVGElement", ClrHandle{},
               [&] { return element_handle(nearest_viewport(*unwrap<Element>(h))); });
}
extern "C" ClrHandle pxs_103FE62F_SVGElement_get_ViewportElement(ClrHandle h) {
    return run("SVGElement.get_ViewportElement", ClrHandle{},
               [&] { return element_handle(nearest_viewport(*unwrap<Element>(h))); });
}
// Shares nearest_viewport with the two SVGElement getters above. A change to that search therefore
// shows in three properties.
extern "C" ClrHandle pxs_BD83B36C_SVGGraphicsElement_get_NearestViewportElement(ClrHandle h) {
    return run("SVGGraphicsElement.get_NearestViewportElement", ClrHandle{},
               [&] { return element_handle(nearest_viewport(*unwrap<Element>(h))); });
}
// Differs from the nearest viewport only when svg elements are nested.
extern "C" ClrHandle pxs_BD83B36C_SVGGraphicsElement_get_FarthestViewportElement(ClrHandle h) {
    return run("SVGGraphicsElement.get_FarthestViewportElement", ClrHandle{},
               [&] { return element_handle(farthest_viewport(*unwrap<Element>(h))); });
}

// The animation target: the element that href names, else the parent.
extern "C" ClrHandle pxs_56E5FCDD_SVGAnimationElement_get_TargetElement(ClrHandle h) {
    // The lambda states its return type because its branches return different things, a handle or
    // a bare nullptr, and these would not deduce to one type.
    return run("SVGAnimationElement.get_TargetElement", ClrHandle{}, [&]() -> ClrHandle {
        auto e = unwrap<Element>(h);
        const std::string* href = read_attribute(*e, "href");
        // Only a reference into the same tree, such as "#ball", is looked up. With no href, or
        // with one that does not start with '#', control falls through to the parent.
        if (href != nullptr && href->starts_with('#')) {
            // The root is both the start and the limit of the search, so the whole tree is
            // covered, the root included. The target may stand before or after the animation
            // element.
            const dom::Node* root = e->root();
            // substr(1) drops the '#', so "#ball" searches for the id "ball". A reference that
            // matches nothing returns null here and does not fall back to the parent.
            return element_handle(element_with_id(root, root, href->substr(1)));
        }
        // An animation element at the top of its tree has no parent element, so null is tested
        // before the namespace is read. A parent outside the SVG namespace, such as an HTML
        // element around the animation, is not a target and gives null.
        Element* parent = e->parent_element();
        return parent != nullptr && parent->namespace_uri() == dom::kSvgNamespace ? element_handle(parent)
                                                                                  : nullptr;
    });
}

// Marker orientation.
extern "C" void pxs_42A74892_SVGMarkerElement_call_000_SetOrientToAuto(ClrHandle h) {
    // Replaces the whole orient attribute, so an angle set earlier is gone. SetOrientToAngle
    // overwrites "auto" in the same way, and the last call wins.
    run("SVGMarkerElement.SetOrientToAuto", [&] { write_attribute(*unwrap<Element>(h), "orient", "auto"); });
}
extern "C" void pxs_42A74892_SVGMarkerElement_call_000_SetOrientToAngle(ClrHandle h, ClrHandle angle) {
    run("SVGMarkerElement.SetOrientToAngle", [&] {
        auto e = unwrap<Element>(h);
        // The null test comes before unwrap so that the error names the argument, and before the
        // write so that orient keeps its old text.
        if (angle == nullptr)
            throw_null("angle");
        // The angle is stored as text taken from its current value. The angle object itself is not
        // attached to the marker.
        write_attribute(*e, "orient", format_angle(unwrap<AngleObject>(angle)->get()));
    });
}

// zoomAndPan
#define PEXALO_SVG_ZOOM_AND_PAN(HASH, CLASS)                                                                 \
    extern "C" std::uint16_t pxs_##HASH##_##CLASS##_get_ZoomAndPan(ClrHandle h) {                            \
        return run(#CLASS ".get_ZoomAndPan", std::uint16_t{},                                                \
                   [&] { return zoom_and_pan(*unwrap<Element>(h)); });                                       \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_ZoomAndPan(ClrHandle h, std::uint16_t v) {                    \
        run(#CLASS ".set_ZoomAndPan", [&] { set_zoom_and_pan(*unwrap<Element>(h), v); });                    \
    }

// The three classes share the two helpers above and differ only in the exported names and the
// label given to run. The getter's spare value is 0, which zoom_and_pan does not produce, so it
// cannot be mistaken for disable (1) or magnify (2).
PEXALO_SVG_ZOOM_AND_PAN(0CD26E9C, ISVGZoomAndPan)
PEXALO_SVG_ZOOM_AND_PAN(42974448, SVGSVGElement)
PEXALO_SVG_ZOOM_AND_PAN(25C0B214, SVGViewElement)

// Plain text attributes of script and style elements.
#define PEXALO_SVG_TEXT_ATTRIBUTE(HASH, CLASS, PROP, NAME, FALLBACK)                                         \
    extern "C" _object* pxs_##HASH##_##CLASS##_get_##PROP(ClrHandle h) {                                     \
        return run(#CLASS ".get_" #PROP, kNoStr,                                                             \
                   [&] { return py::make_str(plain(*unwrap<Element>(h), NAME, FALLBACK)); });                \
    }                                                                                                        \
    extern "C" void pxs_##HASH##_##CLASS##_set_##PROP(ClrHandle h, const PyStringArg* v) {                   \
        run(#CLASS ".set_" #PROP, [&] { write_attribute(*unwrap<Element>(h), NAME, py::read_string(v)); });  \
    }

PEXALO_SVG_TEXT_ATTRIBUTE(17C2AD78, SVGScriptElement, Type, "type", "")
PEXALO_SVG_TEXT_ATTRIBUTE(17C2AD78, SVGScriptElement, CrossOrigin, "crossorigin", "")
PEXALO_SVG_TEXT_ATTRIBUTE(F72B1009, SVGStyleElement, Type, "type", "text/css")
PEXALO_SVG_TEXT_ATTRIBUTE(F72B1009, SVGStyleElement, Media, "media", "all")
PEXALO_SVG_TEXT_ATTRIBUTE(F72B1009, SVGStyleElement, Title, "title", "")

// The root svg element: value factories (a free value object of each kind), element lookup, the user's
// zoom and pan.
#define PEXALO_SVG_FACTORY(NAME, VALUE)                                                                      \
    extern "C" ClrHandle pxs_42974448_SVGSVGElement_call_000_##NAME(ClrHandle h) {                           \
        return run("SVGSVGElement." #NAME, ClrHandle{}, [&] {                                                \
            unwrap<Element>(h);                                                                              \
            return make_handle(make_value(VALUE));                                                           \
        });                                                                                                  \
    }

PEXALO_SVG_FACTORY(CreateSVGNumber, 0.0f)
PEXALO_SVG_FACTORY(CreateSVGLength, Length{})
PEXALO_SVG_FACTORY(CreateSVGAngle, Angle{})
PEXALO_SVG_FACTORY(CreateSVGPoint, Point{})
PEXALO_SVG_FACTORY(CreateSVGMatrix, Matrix{})
PEXALO_SVG_FACTORY(CreateSVGRect, Rect{})
PEXALO_SVG_FACTORY(CreateSVGTransform, Transform::of_matrix(Matrix{}))

extern "C" ClrHandle pxs_42974448_SVGSVGElement_call_000_CreateSVGTransformFromMatrix(ClrHandle h,
                                                                                      ClrHandle m) {
    // Makes a free transform that belongs to no element or list until the caller adds it
    // somewhere.
    return run("SVGSVGElement.CreateSVGTransformFromMatrix", ClrHandle{}, [&] {
        // The result is dropped on purpose. The call is there so that the handle has to unwrap as
        // an element, although the new transform takes nothing from it. The factories made by the
        // macro above do the same.
        unwrap<Element>(h);
        // The text says "matrix" because that is the argument's public name, while the parameter
        // here is called m.
        if (m == nullptr)
            throw_null("matrix");
        return make_handle(make_value(Transform::of_matrix(unwrap<MatrixObject>(m)->get())));
    });
}
// Searches only below this svg element, not the whole document. An element with the wanted id
// elsewhere in the page is not found.
extern "C" ClrHandle pxs_42974448_SVGSVGElement_call_000_GetElementById(ClrHandle h, const PyStringArg* id) {
    return run("SVGSVGElement.GetElementById", ClrHandle{}, [&]() -> ClrHandle {
        // Keeps the unwrapped element in a local, since the walk uses it both for its first child
        // and as the limit.
        auto e = unwrap<Element>(h);
        std::string wanted = py::read_string(id);
        // Deferred work has to be carried out before the walk, or the search could run over a tree
        // that is not up to date. The id has already been read by then.
        flush_deferred();
        // Starting at the first child leaves the svg element itself out, even if its own id
        // matches. Passing it as the scope stops the walk from going on to its siblings.
        return element_handle(element_with_id(e->first_child(), e.get(), wanted));
    });
}
// The document's animation clock, which every svg element of a document reads. Animations are not applied
// to what is drawn, so the clock moves nothing on a page.
namespace {
// Leads from an element handle to the clock of its document. The clock is not stored per element,
// so two svg elements in one document read and change the same time.
dom::Timeline& timeline(ClrHandle h) {
    std::shared_ptr<dom::Document> document = unwrap<Element>(h)->owner_document_shared();
    // An element can outlive its document while a handle still holds it. There is no clock to use
    // then, so the call fails and does not invent a time.
    if (!document)
        throw ObjectDisposed("The element's document is gone.");
    return document->timeline();
}
} // namespace

// Stops the clock for the whole document, so AnimationsPaused then answers true on the other svg
// elements of the same document too.
extern "C" void pxs_42974448_SVGSVGElement_call_000_PauseAnimations(ClrHandle h) {
    run("SVGSVGElement.PauseAnimations", [&] { timeline(h).pause(); });
}
extern "C" void pxs_42974448_SVGSVGElement_call_000_UnpauseAnimations(ClrHandle h) {
    run("SVGSVGElement.UnpauseAnimations", [&] { timeline(h).unpause(); });
}
extern "C" bool pxs_42974448_SVGSVGElement_call_000_AnimationsPaused(ClrHandle h) {
    return run("SVGSVGElement.AnimationsPaused", false, [&] { return timeline(h).paused(); });
}
// The cast narrows the clock's time to the float that this entry returns, so a very large time
// loses its finest digits.
extern "C" float pxs_42974448_SVGSVGElement_call_000_GetCurrentTime(ClrHandle h) {
    return run("SVGSVGElement.GetCurrentTime", 0.0f, [&] { return static_cast<float>(timeline(h).now()); });
}
// The value is checked before seek is called, so NaN or an infinity does not reach the clock that
// the document's svg elements share.
extern "C" void pxs_42974448_SVGSVGElement_call_000_SetCurrentTime(ClrHandle h, float seconds) {
    run("SVGSVGElement.SetCurrentTime", [&] { timeline(h).seek(finite(seconds, "seconds")); });
}
// Reads 1 for an element whose scale has not been set, because view_state creates the state on
// first use.
extern "C" float pxs_42974448_SVGSVGElement_get_CurrentScale(ClrHandle h) {
    return run("SVGSVGElement.get_CurrentScale", 0.0f,
               [&] { return view_state(*unwrap<Element>(h))->scale; });
}
extern "C" void pxs_42974448_SVGSVGElement_set_CurrentScale(ClrHandle h, float v) {
    run("SVGSVGElement.set_CurrentScale", [&] {
        // Rejects a value that is not finite first and then zero. Since -0.0 compares equal to 0,
        // it is refused as well, while 0.5 passes.
        if (finite(v) == 0)
            throw ArgumentOutOfRange("The scale must not be zero.");
        // Stored in the element's ViewState and not in an attribute, so the markup does not show
        // the zoom.
        view_state(*unwrap<Element>(h))->scale = v;
    });
}
// Repeated calls make handles to the same point, so a change made through one is seen through the
// others.
extern "C" ClrHandle pxs_42974448_SVGSVGElement_get_CurrentTranslate(ClrHandle h) {
    return run("SVGSVGElement.get_CurrentTranslate", ClrHandle{},
               [&] { return make_handle(view_state(*unwrap<Element>(h))->translate); });
}

// Characters of text content elements, counted as the DOM counts them (UTF-16 code units).
extern "C" std::int64_t pxs_E4512805_SVGTextContentElement_call_000_GetNumberOfChars(ClrHandle h) {
    // The spare result is -1, which cannot be a real count, because an element without text gives
    // 0.
    return run("SVGTextContentElement.GetNumberOfChars", std::int64_t{-1}, [&] {
        // Collects the text of nested elements too, so characters inside a child tspan count
        // towards the total.
        std::string text = dom::descendant_text(*unwrap<Element>(h));
        // The size is taken after conversion to UTF-16, not from the original string. The letter a
        // followed by one character above U+FFFF counts as 3: one unit for the letter and two for
        // the surrogate pair.
        return static_cast<std::int64_t>(to_u16(text).size());
    });
}

// Path segment factories: free segments of each kind.
namespace {
// The last step of the segment factories: it checks the numbers and wraps the segment in a value
// object of its own. The segment is not added to any path.
ClrHandle segment(PathSeg seg) {
    // Goes through all the numeric fields whatever the segment kind, so the factories need no
    // checks of their own. Fields that a kind does not use still hold their initial values. A new
    // float field would have to be added to this list to be checked.
    for (float v : {seg.x, seg.y, seg.x1, seg.y1, seg.x2, seg.y2, seg.r1, seg.r2, seg.angle})
        finite(v);
    return make_handle(make_value(seg));
}
// Starts a segment with only its type code set. The factory bodies then fill in just the fields
// that their kind uses.
PathSeg seg_of(std::uint16_t type) {
    PathSeg s;
    s.type = type;
    return s;
}
} // namespace

// SIGNATURE is a whole parameter list in parentheses and must name its handle h, because the body
// unwraps h. BODY fills the local s from those parameters and separates its statements with
// semicolons, since a bare comma would start another macro argument. For example,
// CreateSVGPathSegMovetoAbs with 10 and 20 makes a segment of type kSegMovetoAbs, sets x to 10 and
// y to 20, and passes it to segment for checking and wrapping.
#define PEXALO_SVG_SEG_FACTORY(NAME, ENTRY, SIGNATURE, BODY)                                                 \
    extern "C" ClrHandle pxs_0D7CBA02_SVGPathElement_call_000_##NAME SIGNATURE {                             \
        return run("SVGPathElement." #NAME, ClrHandle{}, [&] {                                               \
            unwrap<Element>(h);                                                                              \
            PathSeg s = seg_of(ENTRY);                                                                       \
            BODY;                                                                                            \
            return segment(s);                                                                               \
        });                                                                                                  \
    }

// Closing a path takes no coordinates, so BODY is left empty and expands to a lone semicolon. In
// the entries below, the Abs and Rel forms of a kind fill the same fields and differ only in the
// type code, which alone tells how the numbers are to be read.
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegClosePath, kSegClosePath, (ClrHandle h), )
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegMovetoAbs, kSegMovetoAbs, (ClrHandle h, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegMovetoRel, kSegMovetoRel, (ClrHandle h, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoAbs, kSegLinetoAbs, (ClrHandle h, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoRel, kSegLinetoRel, (ClrHandle h, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicAbs, kSegCubicAbs,
                       (ClrHandle h, float x, float y, float x1, float y1, float x2, float y2), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicRel, kSegCubicRel,
                       (ClrHandle h, float x, float y, float x1, float y1, float x2, float y2), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticAbs, kSegQuadAbs,
                       (ClrHandle h, float x, float y, float x1, float y1), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticRel, kSegQuadRel,
                       (ClrHandle h, float x, float y, float x1, float y1), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegArcAbs, kSegArcAbs,
                       (ClrHandle h, float x, float y, float r1, float r2, float angle, bool large,
                        bool sweep),
                       s.x = x;
                       s.y = y; s.r1 = r1; s.r2 = r2; s.angle = angle; s.large_arc = large; s.sweep = sweep)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegArcRel, kSegArcRel,
                       (ClrHandle h, float x, float y, float r1, float r2, float angle, bool large,
                        bool sweep),
                       s.x = x;
                       s.y = y; s.r1 = r1; s.r2 = r2; s.angle = angle; s.large_arc = large; s.sweep = sweep)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoHorizontalAbs, kSegHorizontalAbs, (ClrHandle h, float x),
                       s.x = x)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoHorizontalRel, kSegHorizontalRel, (ClrHandle h, float x),
                       s.x = x)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoVerticalAbs, kSegVerticalAbs, (ClrHandle h, float y), s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoVerticalRel, kSegVerticalRel, (ClrHandle h, float y), s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicSmoothAbs, kSegCubicSmoothAbs,
                       (ClrHandle h, float x, float y, float x2, float y2), s.x = x;
                       s.y = y; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicSmoothRel, kSegCubicSmoothRel,
                       (ClrHandle h, float x, float y, float x2, float y2), s.x = x;
                       s.y = y; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticSmoothAbs, kSegQuadSmoothAbs,
                       (ClrHandle h, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticSmoothRel, kSegQuadSmoothRel,
                       (ClrHandle h, float x, float y), s.x = x;
                       s.y = y)
