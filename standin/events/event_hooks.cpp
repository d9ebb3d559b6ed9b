// Entry points of the event classes, the event target, listener and document-event interfaces.
#include "standin/dom/hooks.h"
#include "standin/events/events.h"
#include "standin_api/svg.dom.events/CustomEvent.h"
#include "standin_api/svg.dom.events/ErrorEvent.h"
#include "standin_api/svg.dom.events/Event.h"
#include "standin_api/svg.dom.events/FocusEvent.h"
#include "standin_api/svg.dom.events/IDocumentEvent.h"
#include "standin_api/svg.dom.events/IEventListener.h"
#include "standin_api/svg.dom.events/IEventTarget.h"
#include "standin_api/svg.dom.events/InputEvent.h"
#include "standin_api/svg.dom.events/KeyboardEvent.h"
#include "standin_api/svg.dom.events/MouseEvent.h"
#include "standin_api/svg.dom.events/UIEvent.h"
#include "standin_api/svg.dom.events/WheelEvent.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/EventTarget.h"
#include "standin_api/svg/SVGSVGElement.h"

using namespace pexalo::standin;
using namespace pexalo::standin::events;
namespace svg_hook = pexalo::hooks::svg;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace events_hook = pexalo::hooks::svg_dom_events;

namespace {

constexpr py::PyObj* kNoObj = nullptr;

Held<Event> event(ClrHandle h) {
    return unwrap<Event>(h);
}

// A property that keeps its initial value: checks the handle, then gives `value`.
template <class T> T initial(ClrHandle h, T value) {
    event(h);
    return value;
}

ClrHandle handle_of(const std::shared_ptr<Object>& object) {
    return object ? make_handle(object) : nullptr;
}

std::string type_arg(const PyStringArg* a) {
    return type_name(py::read_optional_string(*a));
}

ClrHandle make_event(const TypeInfo& type, const PyStringArg* name) {
    return make_handle(std::make_shared<Event>(type, type_arg(name)));
}

std::shared_ptr<Listener> listener_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return unwrap<Listener>(arg->value);
}

void add(ClrHandle target, const PyStringArg* type, const VariantArg* listener, bool capture) {
    std::shared_ptr<Object> t = checked_object(target);
    add_listener(*t, type_arg(type), listener_arg(listener), capture);
}

void remove(ClrHandle target, const PyStringArg* type, const VariantArg* listener, bool capture) {
    std::shared_ptr<Object> t = checked_object(target);
    std::shared_ptr<Listener> l = listener_arg(listener);
    remove_listener(*t, type_arg(type), l.get(), capture);
}

bool dispatch_at(ClrHandle target, ClrHandle e) {
    if (e == nullptr)
        throw_null("event");
    return dispatch(checked_object(target), *event(e));
}

ClrHandle create(const PyStringArg* name) {
    return make_handle(create_event(py::read_string(*name, "eventInterface")));
}

} // namespace

ClrHandle events_hook::Event_ctor_000_Event(const PyStringArg* type) {
    return make_event(api::pexalo_ti_D1402B7B_Event(), type);
}
void events_hook::Event_call_000_InitEvent(ClrHandle self, const PyStringArg* type, bool bubbles,
                                           bool cancelable) {
    event(self)->init(type_arg(type), bubbles, cancelable);
}
void events_hook::Event_call_000_PreventDefault(ClrHandle self) {
    event(self)->prevent_default();
}
void events_hook::Event_call_000_StopPropagation(ClrHandle self) {
    event(self)->stop_propagation();
}
void events_hook::Event_call_000_StopImmediatePropagation(ClrHandle self) {
    event(self)->stop_immediate_propagation();
}
bool events_hook::Event_get_Bubbles(ClrHandle self) {
    return event(self)->bubbles();
}
bool events_hook::Event_get_Cancelable(ClrHandle self) {
    return event(self)->cancelable();
}
ClrHandle events_hook::Event_get_CurrentTarget(ClrHandle self) {
    return handle_of(event(self)->current_target());
}
std::uint16_t events_hook::Event_get_EventPhase(ClrHandle self) {
    return event(self)->phase();
}
ClrHandle events_hook::Event_get_Target(ClrHandle self) {
    return handle_of(event(self)->target());
}
std::uint64_t events_hook::Event_get_TimeStamp(ClrHandle self) {
    return event(self)->time_stamp();
}
_object* events_hook::Event_get_Type(ClrHandle self) {
    return dom::hooks::opt_str(event(self)->name());
}
bool events_hook::Event_get_DefaultPrevented(ClrHandle self) {
    return event(self)->default_prevented();
}
// Only events that the runtime itself fires are trusted; none made through these members is.
bool events_hook::Event_get_IsTrusted(ClrHandle self) {
    return initial(self, false);
}
std::uint16_t events_hook::Event_getsa_NonePhase() {
    return NonePhase;
}
std::uint16_t events_hook::Event_getsa_CapturingPhase() {
    return CapturingPhase;
}
std::uint16_t events_hook::Event_getsa_AtTargetPhase() {
    return AtTargetPhase;
}
std::uint16_t events_hook::Event_getsa_BubblingPhase() {
    return BubblingPhase;
}

ClrHandle events_hook::CustomEvent_ctor_000_CustomEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_7A10107A_CustomEvent(), type);
}
void events_hook::CustomEvent_call_000_InitCustomEvent(ClrHandle self, const PyStringArg* type, bool bubbles,
                                                       bool cancelable, const VariantArg* a4) {
    std::shared_ptr<Event> e = event(self);
    ManagedValue detail = a4 == nullptr ? nullptr : read_element(*a4);
    e->init_custom(type_arg(type), bubbles, cancelable, std::move(detail));
}
_object* events_hook::CustomEvent_get_Detail(ClrHandle self) {
    return write_element(event(self)->detail());
}

_object* events_hook::ErrorEvent_get_Message(ClrHandle self) {
    return py::make_str(unwrap<ErrorEvent>(self)->message);
}
_object* events_hook::ErrorEvent_get_FileName(ClrHandle self) {
    return py::make_str(unwrap<ErrorEvent>(self)->file_name);
}
std::uint32_t events_hook::ErrorEvent_get_LineNo(ClrHandle self) {
    return unwrap<ErrorEvent>(self)->line;
}
std::uint32_t events_hook::ErrorEvent_get_ColNo(ClrHandle self) {
    return unwrap<ErrorEvent>(self)->column;
}
// No error object of a script stands behind these errors.
_object* events_hook::ErrorEvent_get_Error(ClrHandle self) {
    unwrap<ErrorEvent>(self);
    return py::new_none();
}

// The constructors of the user-interface events; their properties keep the standard's initial values,
// since nothing here fires input events.
ClrHandle events_hook::UIEvent_ctor_000_UIEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_355FFA40_UIEvent(), type);
}
void events_hook::UIEvent_get_View(ClrHandle self, PyObjectOutArg* result) {
    event(self);
    *result = PyObjectOutArg{nullptr, 0};
}
std::int64_t events_hook::UIEvent_get_Detail(ClrHandle self) {
    return initial(self, std::int64_t{0});
}
ClrHandle events_hook::FocusEvent_ctor_000_FocusEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_352BC526_FocusEvent(), type);
}
ClrHandle events_hook::FocusEvent_get_RelatedTarget(ClrHandle self) {
    return initial(self, ClrHandle{});
}
ClrHandle events_hook::InputEvent_ctor_000_InputEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_C70A6788_InputEvent(), type);
}
_object* events_hook::InputEvent_get_Data(ClrHandle self) {
    return initial(self, kNoObj);
}
bool events_hook::InputEvent_get_IsComposing(ClrHandle self) {
    return initial(self, false);
}
ClrHandle events_hook::KeyboardEvent_ctor_000_KeyboardEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_7408130F_KeyboardEvent(), type);
}
_object* events_hook::KeyboardEvent_get_Key(ClrHandle self) {
    event(self);
    return py::make_str("");
}
_object* events_hook::KeyboardEvent_get_Code(ClrHandle self) {
    event(self);
    return py::make_str("");
}
std::uint64_t events_hook::KeyboardEvent_get_Location(ClrHandle self) {
    return initial(self, std::uint64_t{0});
}
bool events_hook::KeyboardEvent_get_CtrlKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::KeyboardEvent_get_ShiftKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::KeyboardEvent_get_AltKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::KeyboardEvent_get_MetaKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::KeyboardEvent_get_Repeat(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::KeyboardEvent_get_IsComposing(ClrHandle self) {
    return initial(self, false);
}
std::uint64_t events_hook::KeyboardEvent_getsa_DOM_KEY_LOCATION_STANDARD() {
    return 0;
}
std::uint64_t events_hook::KeyboardEvent_getsa_DOM_KEY_LOCATION_LEFT() {
    return 1;
}
std::uint64_t events_hook::KeyboardEvent_getsa_DOM_KEY_LOCATION_RIGHT() {
    return 2;
}
std::uint64_t events_hook::KeyboardEvent_getsa_DOM_KEY_LOCATION_NUMPAD() {
    return 3;
}
ClrHandle events_hook::MouseEvent_ctor_000_MouseEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_2894912A_MouseEvent(), type);
}
std::int64_t events_hook::MouseEvent_get_ScreenX(ClrHandle self) {
    return initial(self, std::int64_t{0});
}
std::int64_t events_hook::MouseEvent_get_ScreenY(ClrHandle self) {
    return initial(self, std::int64_t{0});
}
std::int64_t events_hook::MouseEvent_get_ClientX(ClrHandle self) {
    return initial(self, std::int64_t{0});
}
std::int64_t events_hook::MouseEvent_get_ClientY(ClrHandle self) {
    return initial(self, std::int64_t{0});
}
bool events_hook::MouseEvent_get_CtrlKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::MouseEvent_get_ShiftKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::MouseEvent_get_AltKey(ClrHandle self) {
    return initial(self, false);
}
bool events_hook::MouseEvent_get_MetaKey(ClrHandle self) {
    return initial(self, false);
}
std::int16_t events_hook::MouseEvent_get_Button(ClrHandle self) {
    return initial(self, std::int16_t{0});
}
std::uint16_t events_hook::MouseEvent_get_Buttons(ClrHandle self) {
    return initial(self, std::uint16_t{0});
}
ClrHandle events_hook::MouseEvent_get_RelatedTarget(ClrHandle self) {
    return initial(self, ClrHandle{});
}
ClrHandle events_hook::WheelEvent_ctor_000_WheelEvent(const PyStringArg* type) {
    return make_event(api::pexalo_ti_323B361D_WheelEvent(), type);
}
double events_hook::WheelEvent_get_DeltaX(ClrHandle self) {
    return initial(self, 0.0);
}
double events_hook::WheelEvent_get_DeltaY(ClrHandle self) {
    return initial(self, 0.0);
}
double events_hook::WheelEvent_get_DeltaZ(ClrHandle self) {
    return initial(self, 0.0);
}
std::uint64_t events_hook::WheelEvent_get_DeltaMode(ClrHandle self) {
    return initial(self, std::uint64_t{0});
}
std::uint64_t events_hook::WheelEvent_getsa_DOM_DELTA_PIXEL() {
    return 0;
}
std::uint64_t events_hook::WheelEvent_getsa_DOM_DELTA_LINE() {
    return 1;
}
std::uint64_t events_hook::WheelEvent_getsa_DOM_DELTA_PAGE() {
    return 2;
}

ClrHandle events_hook::IDocumentEvent_call_000_CreateEvent(ClrHandle self, const PyStringArg* event_type) {
    checked_object(self);
    return create(event_type);
}
ClrHandle dom_hook::Document_call_000_CreateEvent(ClrHandle self, const PyStringArg* event_type) {
    unwrap<dom::Document>(self);
    return create(event_type);
}
ClrHandle svg_hook::SVGSVGElement_call_000_CreateEvent(ClrHandle self, const PyStringArg* event_type) {
    unwrap<dom::Element>(self);
    return create(event_type);
}

void events_hook::IEventListener_call_000_HandleEvent(ClrHandle self, ClrHandle a1) {
    std::shared_ptr<Listener> listener = unwrap<Listener>(self);
    if (a1 == nullptr)
        throw_null("event");
    listener->handle_event(*event(a1));
}

// The event target members, for the DOM's target class and the interface alike.
ClrHandle dom_hook::EventTarget_ctor_000_EventTarget() {
    return make_handle(std::make_shared<PlainTarget>());
}
void dom_hook::EventTarget_call_000_AddEventListener(ClrHandle self, const PyStringArg* type,
                                                     const VariantArg* listener) {
    add(self, type, listener, false);
}
void dom_hook::EventTarget_call_001_AddEventListener(ClrHandle self, const PyStringArg* type,
                                                     const VariantArg* listener, bool use_capture) {
    add(self, type, listener, use_capture);
}
void dom_hook::EventTarget_call_000_RemoveEventListener(ClrHandle self, const PyStringArg* type,
                                                        const VariantArg* listener) {
    remove(self, type, listener, false);
}
void dom_hook::EventTarget_call_001_RemoveEventListener(ClrHandle self, const PyStringArg* type,
                                                        const VariantArg* listener, bool use_capture) {
    remove(self, type, listener, use_capture);
}
bool dom_hook::EventTarget_call_000_DispatchEvent(ClrHandle self, ClrHandle event) {
    return dispatch_at(self, event);
}
void events_hook::IEventTarget_call_000_AddEventListener(ClrHandle self, const PyStringArg* type,
                                                         const VariantArg* listener) {
    add(self, type, listener, false);
}
void events_hook::IEventTarget_call_001_AddEventListener(ClrHandle self, const PyStringArg* type,
                                                         const VariantArg* listener, bool use_capture) {
    add(self, type, listener, use_capture);
}
void events_hook::IEventTarget_call_000_RemoveEventListener(ClrHandle self, const PyStringArg* type,
                                                            const VariantArg* listener) {
    remove(self, type, listener, false);
}
void events_hook::IEventTarget_call_001_RemoveEventListener(ClrHandle self, const PyStringArg* type,
                                                            const VariantArg* listener, bool use_capture) {
    remove(self, type, listener, use_capture);
}
bool events_hook::IEventTarget_call_000_DispatchEvent(ClrHandle self, ClrHandle event) {
    return dispatch_at(self, event);
}
