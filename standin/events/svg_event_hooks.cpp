// Entry points of the SVG zoom and timing events. Nothing here zooms or runs animations: a zoom event
// made by createEvent describes no zoom (an empty rectangle, scale 1, no translation), and a timing
// event holds what initTimeEvent gave it.
#include "standin/dom/hooks.h"
#include "standin/events/events.h"
#include "standin/svg/objects.h"
#include "standin/svg/values.h"
#include "standin_api/svg.events/SVGZoomEvent.h"
#include "standin_api/svg.events/TimeEvent.h"

using namespace pexalo::standin;
using namespace pexalo::standin::events;

namespace {

// A zoom event's members check the handle, then give the values of no zoom.
template <class T> ClrHandle no_zoom_value(ClrHandle h, const T& value) {
    unwrap<Event>(h);
    return make_handle(svg::make_value(value));
}

float no_zoom_scale(ClrHandle h) {
    unwrap<Event>(h);
    return 1.0f;
}

} // namespace

extern "C" {

ClrHandle pxs_74A51460_SVGZoomEvent_get_ZoomRectScreen(ClrHandle a0) {
    return guarded("SVGZoomEvent.ZoomRectScreen", ClrHandle{},
                   [&] { return no_zoom_value(a0, svg::Rect{}); });
}
float pxs_74A51460_SVGZoomEvent_get_PreviousScale(ClrHandle a0) {
    return guarded("SVGZoomEvent.PreviousScale", 0.0f, [&] { return no_zoom_scale(a0); });
}
ClrHandle pxs_74A51460_SVGZoomEvent_get_PreviousTranslate(ClrHandle a0) {
    return guarded("SVGZoomEvent.PreviousTranslate", ClrHandle{},
                   [&] { return no_zoom_value(a0, svg::Point{}); });
}
float pxs_74A51460_SVGZoomEvent_get_NewScale(ClrHandle a0) {
    return guarded("SVGZoomEvent.NewScale", 0.0f, [&] { return no_zoom_scale(a0); });
}
ClrHandle pxs_74A51460_SVGZoomEvent_get_NewTranslate(ClrHandle a0) {
    return guarded("SVGZoomEvent.NewTranslate", ClrHandle{}, [&] { return no_zoom_value(a0, svg::Point{}); });
}

void pxs_0C1D2329_TimeEvent_call_000_InitTimeEvent(ClrHandle a0, const PyStringArg* a1, const VariantArg* a2,
                                                   std::int64_t a3) {
    guarded("TimeEvent.InitTimeEvent", [&] {
        std::shared_ptr<TimeEvent> self = unwrap<TimeEvent>(a0);
        std::shared_ptr<Object> view =
            a2 != nullptr && a2->value != nullptr ? checked_object(a2->value) : nullptr;
        self->init_time(py::read_optional_string(*a1), std::move(view), a3);
    });
}
void pxs_0C1D2329_TimeEvent_get_View(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("TimeEvent.View", [&] {
        const std::shared_ptr<Object>& view = unwrap<TimeEvent>(a0)->view();
        *a1 = PyObjectOutArg{view ? make_handle(view) : nullptr, view ? view->type().key : 0};
    });
}
std::int64_t pxs_0C1D2329_TimeEvent_get_Detail(ClrHandle a0) {
    return guarded("TimeEvent.Detail", std::int64_t{}, [&] { return unwrap<TimeEvent>(a0)->detail(); });
}

} // extern "C"
