// Entry points of the SVG element classes: the reflected properties of the table, and the members that
// are not a single attribute.
#include "standin/dom/document.h"
#include "standin/dom/element.h"
#include "standin/runtime/stale_sweep.h"
#include "standin/svg/geometry.h"
#include "standin/svg/holders.h"
#include "standin/svg/hook_support.h"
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

#include <algorithm>
#include <unordered_map>

using namespace pexalo::standin;
using namespace pexalo::standin::svg;
namespace svg_hook = pexalo::hooks::svg;
using pexalo::standin::dom::Element;

namespace {

// Turns a plain element pointer into a handle that is made from the element's shared owner. Null
// stays null, so lookups that find nothing can be passed straight through.
ClrHandle element_handle(Element* e) {
    return e == nullptr ? nullptr : make_handle(e->shared());
}

// The first element in tree order from `first` on, within `scope`, whose id is `id`; no element's id is
// empty.
Element* element_with_id(const dom::Node* first, const dom::Node* scope, std::string_view id) {
    // Needed because an href of "#" asks for the empty id, which an element with an empty id
    // attribute would otherwise match.
    if (id.empty())
        return nullptr;
    // A null `first`, as for an element without children, skips the loop. `scope` bounds the walk,
    // so it does not run on into what follows that subtree.
    for (const dom::Node* n = first; n != nullptr; n = n->next_in_tree(scope))
        if (n->node_type() == dom::NodeType::Element) {
            auto* candidate = const_cast<Element*>(static_cast<const Element*>(n));
            // Reads through attribute() and not read_attribute, so a caller must see to it that no
            // deferred write is pending. The comparison is exact and case-sensitive, and the first
            // match in tree order wins when ids repeat.
            const std::string* cid = candidate->attribute("id");
            if (cid != nullptr && *cid == id)
                return candidate;
        }
    return nullptr;
}

// Gives 1 for "disable" and 2 for "magnify". The match is exact, so an absent attribute, "Disable"
// or an unknown word reads as 2.
std::uint16_t zoom_and_pan(Element& e) {
    const std::string* text = read_attribute(e, "zoomAndPan");
    return text != nullptr && *text == "disable" ? 1 : 2; // magnify unless disabled
}
void set_zoom_and_pan(Element& e, std::uint16_t v) {
    // Checked before the write, so a refused code such as 0 leaves the attribute as it was.
    if (v != 1 && v != 2)
        throw ArgumentOutOfRange("The value " + std::to_string(v) + " is not a zoomAndPan code.");
    write_attribute(e, "zoomAndPan", v == 1 ? "disable" : "magnify");
}

// Reads an attribute as a string of its own. The fallback stands in only for an absent attribute:
// one that is present but empty reads as empty.
std::string plain(const Element& e, std::string_view name, std::string_view fallback = "") {
    const std::string* text = read_attribute(e, name);
    return text != nullptr ? *text : std::string(fallback);
}

// The state of an outermost svg element that no attribute holds: the user's zoom and pan.
class ViewState : public Object {
public:
    // The state borrows the type information of the svg element. The hooks here hand out handles
    // to its `translate` point, not to the state itself.
    const TypeInfo& type() const override { return pexalo::standin::api::pexalo_ti_42974448_SVGSVGElement(); }
    float scale = 1;
    // One point object for the life of the state, so a change made to it through a handle is there
    // at the next read.
    std::shared_ptr<PointObject> translate = make_value(Point{});
};

// Kept by the element's address, beside a weak owner that tells a gone element from a new one at the same
// address. The states of gone elements are swept once the table has doubled since the last sweep, so it
// holds at most twice the states of the elements alive, at a constant cost a state.
std::shared_ptr<ViewState> view_state(const Element& e) {
    // `element` is weak so that the table does not keep an element alive; once it has expired, the
    // entry counts as gone even if its address matches.
    struct Entry {
        std::weak_ptr<const Object> element;
        std::shared_ptr<ViewState> state;
    };
    struct States {
        std::unordered_map<const Element*, Entry> entries;
        StaleSweep sweep;
    };
    static auto* states = new States; // never destroyed: elements may go while the process exits
    auto found = states->entries.find(&e);
    // Finding the address is not enough: an expired owner means the entry belonged to an earlier
    // element, whose scale and translation must not pass to this one.
    if (found != states->entries.end() && !found->second.element.expired())
        return found->second.state;
    // Runs before the reference below is taken, since the entry at this very address may be among
    // the expired ones that the sweep removes.
    states->sweep.before_insert(states->entries,
                                [](const auto& entry) { return entry.second.element.expired(); });
    Entry& entry = states->entries[&e]; // a new element, maybe at the address of a gone one
    // Replaces owner and state together, so a reused entry starts again at scale 1 with a fresh
    // point.
    entry = Entry{e.shared(), std::make_shared<ViewState>()};
    return entry.state;
}

} // namespace

// The reflected properties.

void svg_hook::SVGPathElement_set_PathSegList(ClrHandle self, ClrHandle value) {
    if (value == nullptr)
        throw_null("value");
    // The segments are copied out before the target is touched, because `value` may be the
    // element's own list, which assign would otherwise change while it is being read.
    std::vector<PathSeg> segs = unwrap<PathSegList>(value)->values();
    // The element's list is reached through the getter, so assigning replaces the contents of that
    // list and does not swap in the caller's. The two lists stay separate afterwards.
    ClrHandle list = svg_hook::SVGPathElement_get_PathSegList(self);
    std::shared_ptr<PathSegList> target = unwrap<PathSegList>(list);
    // The handle was needed only to reach the list; `target` shares ownership, so the list
    // outlives it.
    free_handle(list);
    target->assign(segs);
}

// SVGElement
_object* svg_hook::SVGElement_get_Id(ClrHandle self) {
    // An element without an id gives an empty string, not null.
    return py::make_str(plain(*unwrap<Element>(self), "id"));
}
// As Element.Id, whose attribute it is: null sets the empty id.
void svg_hook::SVGElement_set_Id(ClrHandle self, const PyStringArg* value) {
    write_attribute(*unwrap<Element>(self), "id", py::read_optional_string(value).value_or(""));
}
// This getter and the next two share nearest_viewport, so they give the same element for the same
// `self`. Where there is none, the null pointer becomes a null handle.
ClrHandle svg_hook::SVGElement_get_OwnerSVGElement(ClrHandle self) {
    return element_handle(nearest_viewport(*unwrap<Element>(self)));
}
ClrHandle svg_hook::SVGElement_get_ViewportElement(ClrHandle self) {
    return element_handle(nearest_viewport(*unwrap<Element>(self)));
}
ClrHandle svg_hook::SVGGraphicsElement_get_NearestViewportElement(ClrHandle self) {
    return element_handle(nearest_viewport(*unwrap<Element>(self)));
}
ClrHandle svg_hook::SVGGraphicsElement_get_FarthestViewportElement(ClrHandle self) {
    return element_handle(farthest_viewport(*unwrap<Element>(self)));
}

// The animation target: the element that href names, else the parent.
ClrHandle svg_hook::SVGAnimationElement_get_TargetElement(ClrHandle self) {
    auto e = unwrap<Element>(self);
    const std::string* href = read_attribute(*e, "href");
    // Only a reference into the same document is looked up: "#a" searches for "a". An href such as
    // "other.svg#a" does not start with '#', so it is passed over and the parent is used.
    if (href != nullptr && href->starts_with('#')) {
        const dom::Node* root = e->root();
        // Starts at the root itself, so the root can be the target too. When no element has the id
        // the result is null; the parent is not tried.
        return element_handle(element_with_id(root, root, href->substr(1)));
    }
    // A parent outside the SVG namespace, such as an HTML element around the animation, does not
    // count as a target.
    Element* parent = e->parent_element();
    return parent != nullptr && parent->namespace_uri() == dom::kSvgNamespace ? element_handle(parent)
                                                                              : nullptr;
}

// Marker orientation.
void svg_hook::SVGMarkerElement_call_000_SetOrientToAuto(ClrHandle self) {
    write_attribute(*unwrap<Element>(self), "orient", "auto");
}
void svg_hook::SVGMarkerElement_call_000_SetOrientToAngle(ClrHandle self, ClrHandle angle) {
    auto e = unwrap<Element>(self);
    if (angle == nullptr)
        throw_null("angle");
    // The angle is written as text, so changing the angle object later does not turn the marker. A
    // null angle has been refused by now, with the attribute untouched.
    write_attribute(*e, "orient", format_angle(unwrap<AngleObject>(angle)->get()));
}

// zoomAndPan
#define PEXALO_SVG_ZOOM_AND_PAN(CLASS)                                                                       \
    std::uint16_t svg_hook::CLASS##_get_ZoomAndPan(ClrHandle self) {                                         \
        return zoom_and_pan(*unwrap<Element>(self));                                                         \
    }                                                                                                        \
    void svg_hook::CLASS##_set_ZoomAndPan(ClrHandle self, std::uint16_t value) {                             \
        set_zoom_and_pan(*unwrap<Element>(self), value);                                                     \
    }

// Each line defines a getter and a setter over the same two helpers, so the interface and both
// classes read and write the one attribute alike.
PEXALO_SVG_ZOOM_AND_PAN(ISVGZoomAndPan)
PEXALO_SVG_ZOOM_AND_PAN(SVGSVGElement)
PEXALO_SVG_ZOOM_AND_PAN(SVGViewElement)

// Plain text attributes of script and style elements.
#define PEXALO_SVG_TEXT_ATTRIBUTE(CLASS, PROP, NAME, FALLBACK)                                               \
    _object* svg_hook::CLASS##_get_##PROP(ClrHandle self) {                                                  \
        return py::make_str(plain(*unwrap<Element>(self), NAME, FALLBACK));                                  \
    }                                                                                                        \
    void svg_hook::CLASS##_set_##PROP(ClrHandle self, const PyStringArg* value) {                            \
        write_attribute(*unwrap<Element>(self), NAME, py::read_string(value));                               \
    }

PEXALO_SVG_TEXT_ATTRIBUTE(SVGScriptElement, Type, "type", "")
// crossorigin reads as its keyword, in ASCII case-insensitive match: one that is present but names neither
// keyword, the empty one too, is "anonymous", as the attribute is taken; an absent one reads empty.
_object* svg_hook::SVGScriptElement_get_CrossOrigin(ClrHandle self) {
    const std::string* text = read_attribute(*unwrap<Element>(self), "crossorigin");
    // Absent and empty differ here: no attribute gives an empty string, while an empty one goes on
    // to the comparison and ends as "anonymous".
    if (text == nullptr)
        return py::make_str("");
    constexpr std::string_view credentials = "use-credentials";
    // The lengths are compared first, which keeps the index below within the text and refuses
    // longer text that merely starts with the keyword.
    bool same = text->size() == credentials.size();
    for (std::size_t i = 0; same && i < credentials.size(); ++i) {
        char c = (*text)[i];
        // Folds only A to Z, independent of the locale. "Use-Credentials" has the same 15
        // characters, and its 'U' and 'C' fold to match; "use-credential" has 14 and fails on
        // length alone.
        same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == credentials[i];
    }
    return py::make_str(same ? "use-credentials" : "anonymous");
}
void svg_hook::SVGScriptElement_set_CrossOrigin(ClrHandle self, const PyStringArg* value) {
    // The text is stored without being matched against the keywords, so what is read back may
    // differ: after setting "foo" the getter answers "anonymous".
    write_attribute(*unwrap<Element>(self), "crossorigin", py::read_string(value));
}
// The last argument is what the getter gives for an absent attribute; it is not written to the
// element. A style element without media reads "all", but after media is set to an empty string it
// reads empty.
PEXALO_SVG_TEXT_ATTRIBUTE(SVGStyleElement, Type, "type", "text/css")
PEXALO_SVG_TEXT_ATTRIBUTE(SVGStyleElement, Media, "media", "all")
PEXALO_SVG_TEXT_ATTRIBUTE(SVGStyleElement, Title, "title", "")

// The root svg element: value factories (a free value object of each kind), element lookup, the user's
// zoom and pan.
#define PEXALO_SVG_FACTORY(NAME, VALUE)                                                                      \
    ClrHandle svg_hook::SVGSVGElement_call_000_##NAME(ClrHandle self) {                                      \
        unwrap<Element>(self);                                                                               \
        return make_handle(make_value(VALUE));                                                               \
    }

PEXALO_SVG_FACTORY(CreateSVGNumber, 0.0f)
PEXALO_SVG_FACTORY(CreateSVGLength, Length{})
PEXALO_SVG_FACTORY(CreateSVGAngle, Angle{})
PEXALO_SVG_FACTORY(CreateSVGPoint, Point{})
PEXALO_SVG_FACTORY(CreateSVGMatrix, Matrix{})
PEXALO_SVG_FACTORY(CreateSVGRect, Rect{})
PEXALO_SVG_FACTORY(CreateSVGTransform, Transform::of_matrix(Matrix{}))

ClrHandle svg_hook::SVGSVGElement_call_000_CreateSVGTransformFromMatrix(ClrHandle self, ClrHandle matrix) {
    // The element itself is not used: the new transform is not attached to it or to any list. As
    // in the factories above, the call is there for the check of `self`.
    unwrap<Element>(self);
    if (matrix == nullptr)
        throw_null("matrix");
    return make_handle(make_value(Transform::of_matrix(unwrap<MatrixObject>(matrix)->get())));
}
ClrHandle svg_hook::SVGSVGElement_call_000_GetElementById(ClrHandle self, const PyStringArg* element_id) {
    // The search starts at the first child and is bounded by this element, so the svg element
    // itself is never the result, nor is anything outside it.
    auto e = unwrap<Element>(self);
    std::string wanted = py::read_string(element_id, "elementId");
    // The walk reads ids directly from the elements, so a write that is still pending has to reach
    // its attribute first.
    flush_deferred();
    return element_handle(element_with_id(e->first_child(), e.get(), wanted));
}
// The document's animation clock, which every svg element of a document reads. Animations are not applied
// to what is drawn, so the clock moves nothing on a page.
namespace {
// Finds the clock through the element's document, so two svg elements of one document pause and
// seek the same one. An element can outlive its document, in which case the calls below raise
// ObjectDisposed.
dom::Timeline& timeline(ClrHandle h) {
    std::shared_ptr<dom::Document> document = unwrap<Element>(h)->owner_document_shared();
    if (!document)
        throw ObjectDisposed("The element's document is gone.");
    return document->timeline();
}
} // namespace

void svg_hook::SVGSVGElement_call_000_PauseAnimations(ClrHandle self) {
    timeline(self).pause();
}
void svg_hook::SVGSVGElement_call_000_UnpauseAnimations(ClrHandle self) {
    timeline(self).unpause();
}
bool svg_hook::SVGSVGElement_call_000_AnimationsPaused(ClrHandle self) {
    return timeline(self).paused();
}
float svg_hook::SVGSVGElement_call_000_GetCurrentTime(ClrHandle self) {
    // The clock's value is narrowed to float, which keeps about seven significant digits, so a
    // late time loses its finest fractions.
    return static_cast<float>(timeline(self).now());
}
void svg_hook::SVGSVGElement_call_000_SetCurrentTime(ClrHandle self, float seconds) {
    // NaN and infinity are refused before the clock is touched. A negative time is not refused
    // here but passed on to seek.
    timeline(self).seek(finite(seconds, "seconds"));
}
float svg_hook::SVGSVGElement_get_CurrentScale(ClrHandle self) {
    // Reading is enough to create the state, so an element whose scale was never set answers 1.
    return view_state(*unwrap<Element>(self))->scale;
}
void svg_hook::SVGSVGElement_set_CurrentScale(ClrHandle self, float value) {
    // The value is checked before view_state is called, so a refused one neither changes nor
    // creates a state. Zero is refused with either sign, since -0 compares equal to 0; other
    // negative scales are accepted.
    if (finite(value) == 0)
        throw ArgumentOutOfRange("The scale must not be zero.");
    view_state(*unwrap<Element>(self))->scale = value;
}
ClrHandle svg_hook::SVGSVGElement_get_CurrentTranslate(ClrHandle self) {
    // Repeated calls hand out the same point object, not a copy, so moving the point through its
    // handle changes the element's translation. There is no setter here; this is how the
    // translation is altered.
    return make_handle(view_state(*unwrap<Element>(self))->translate);
}

// Characters of text content elements as drawn, counted as the DOM counts them (UTF-16 code units).
std::int64_t svg_hook::SVGTextContentElement_call_000_GetNumberOfChars(ClrHandle self) {
    return static_cast<std::int64_t>(number_of_chars(*unwrap<Element>(self)));
}

// Path segment factories: free segments of each kind.
namespace {
// The common end of the segment factories. Checking the numbers here spares each factory from
// checking its own arguments, and a bad one throws before the value object is made.
ClrHandle segment(PathSeg seg) {
    // Covers the nine float fields whatever the kind of segment; finite is called only for the
    // exception it throws. A new float field of PathSeg that a factory fills must be added to this
    // list.
    for (float v : {seg.x, seg.y, seg.x1, seg.y1, seg.x2, seg.y2, seg.r1, seg.r2, seg.angle})
        finite(v);
    return make_handle(make_value(seg));
}
// Sets the type alone; the other fields keep the defaults of PathSeg until the factory assigns
// those that its kind uses.
PathSeg seg_of(std::uint16_t type) {
    PathSeg s;
    s.type = type;
    return s;
}
} // namespace

// Defines one factory: ENTRY is the type code, SIGNATURE the whole parameter list in its own
// parentheses, and BODY the assignments. BODY joins them with semicolons, because a bare comma
// would end the macro argument. Inside it `s` is the new segment and the parameters go by the
// names that SIGNATURE gives them.
#define PEXALO_SVG_SEG_FACTORY(NAME, ENTRY, SIGNATURE, BODY)                                                 \
    ClrHandle svg_hook::SVGPathElement_call_000_##NAME SIGNATURE {                                           \
        unwrap<Element>(self);                                                                               \
        PathSeg s = seg_of(ENTRY);                                                                           \
        BODY;                                                                                                \
        return segment(s);                                                                                   \
    }

// Closing a path takes no numbers, so BODY is empty and leaves just a lone semicolon. For
// comparison, CreateSVGPathSegLinetoHorizontalAbs with x = 5 starts from
// seg_of(kSegHorizontalAbs), sets `s.x` to 5, leaves `y` at its default and passes the segment on
// to be checked and wrapped. The absolute and relative forms of a kind differ only in the type
// code: the coordinates are stored as given.
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegClosePath, kSegClosePath, (ClrHandle self), )
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegMovetoAbs, kSegMovetoAbs, (ClrHandle self, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegMovetoRel, kSegMovetoRel, (ClrHandle self, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoAbs, kSegLinetoAbs, (ClrHandle self, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoRel, kSegLinetoRel, (ClrHandle self, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicAbs, kSegCubicAbs,
                       (ClrHandle self, float x, float y, float x1, float y1, float x2, float y2), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicRel, kSegCubicRel,
                       (ClrHandle self, float x, float y, float x1, float y1, float x2, float y2), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticAbs, kSegQuadAbs,
                       (ClrHandle self, float x, float y, float x1, float y1), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticRel, kSegQuadRel,
                       (ClrHandle self, float x, float y, float x1, float y1), s.x = x;
                       s.y = y; s.x1 = x1; s.y1 = y1)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegArcAbs, kSegArcAbs,
                       (ClrHandle self, float x, float y, float r1, float r2, float angle, bool large,
                        bool sweep),
                       s.x = x;
                       s.y = y; s.r1 = r1; s.r2 = r2; s.angle = angle; s.large_arc = large; s.sweep = sweep)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegArcRel, kSegArcRel,
                       (ClrHandle self, float x, float y, float r1, float r2, float angle, bool large,
                        bool sweep),
                       s.x = x;
                       s.y = y; s.r1 = r1; s.r2 = r2; s.angle = angle; s.large_arc = large; s.sweep = sweep)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoHorizontalAbs, kSegHorizontalAbs, (ClrHandle self, float x),
                       s.x = x)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoHorizontalRel, kSegHorizontalRel, (ClrHandle self, float x),
                       s.x = x)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoVerticalAbs, kSegVerticalAbs, (ClrHandle self, float y), s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegLinetoVerticalRel, kSegVerticalRel, (ClrHandle self, float y), s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicSmoothAbs, kSegCubicSmoothAbs,
                       (ClrHandle self, float x, float y, float x2, float y2), s.x = x;
                       s.y = y; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoCubicSmoothRel, kSegCubicSmoothRel,
                       (ClrHandle self, float x, float y, float x2, float y2), s.x = x;
                       s.y = y; s.x2 = x2; s.y2 = y2)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticSmoothAbs, kSegQuadSmoothAbs,
                       (ClrHandle self, float x, float y), s.x = x;
                       s.y = y)
PEXALO_SVG_SEG_FACTORY(CreateSVGPathSegCurvetoQuadraticSmoothRel, kSegQuadSmoothRel,
                       (ClrHandle self, float x, float y), s.x = x;
                       s.y = y)
