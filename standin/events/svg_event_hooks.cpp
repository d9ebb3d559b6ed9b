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
namespace hook = pexalo::hooks::svg_events;

namespace {

// A zoom event's members check the handle, then give the values of no zoom; its rectangle and points are
// read only.
template <class T> ClrHandle no_zoom_value(ClrHandle h, const T& value) {
    unwrap<Event>(h);
    return make_handle(svg::make_read_only_value(value));
}

float no_zoom_scale(ClrHandle h) {
    unwrap<Event>(h);
    return 1.0f;
}

} // namespace

ClrHandle hook::SVGZoomEvent_get_ZoomRectScreen(ClrHandle self) {
    return no_zoom_value(self, svg::Rect{});
}
float hook::SVGZoomEvent_get_PreviousScale(ClrHandle self) {
    return no_zoom_scale(self);
}
ClrHandle hook::SVGZoomEvent_get_PreviousTranslate(ClrHandle self) {
    return no_zoom_value(self, svg::Point{});
}
float hook::SVGZoomEvent_get_NewScale(ClrHandle self) {
    return no_zoom_scale(self);
}
ClrHandle hook::SVGZoomEvent_get_NewTranslate(ClrHandle self) {
    return no_zoom_value(self, svg::Point{});
}

void hook::TimeEvent_call_000_InitTimeEvent(ClrHandle a0, const PyStringArg* type_arg,
                                            const VariantArg* view_arg, std::int64_t detail_arg) {
    std::shared_ptr<TimeEvent> self = unwrap<TimeEvent>(a0);
    std::shared_ptr<Object> view =
        view_arg != nullptr && view_arg->value != nullptr ? checked_object(view_arg->value) : nullptr;
    self->init_time(type_name(py::read_optional_string(*type_arg)), std::move(view), detail_arg);
}
void hook::TimeEvent_get_View(ClrHandle self, PyObjectOutArg* result) {
    const std::shared_ptr<Object>& view = unwrap<TimeEvent>(self)->view();
    *result = object_out(view);
}
std::int64_t hook::TimeEvent_get_Detail(ClrHandle self) {
    return unwrap<TimeEvent>(self)->detail();
}
