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

namespace {

constexpr py::PyObj* kNoObj = nullptr;

std::shared_ptr<Event> event(ClrHandle h) {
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

ClrHandle make_event(const TypeInfo& type, const PyStringArg* name) {
    return make_handle(std::make_shared<Event>(type, py::read_optional_string(*name)));
}

std::shared_ptr<Listener> listener_arg(const VariantArg* arg) {
    if (arg == nullptr || arg->value == nullptr)
        return nullptr;
    return unwrap<Listener>(arg->value);
}

// Listener types are strings in the standard; a null type matches nothing.
std::string type_arg(const PyStringArg* a) {
    return py::read_optional_string(*a).value_or("null");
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

extern "C" {

ClrHandle pxs_D1402B7B_Event_ctor_000_Event(const PyStringArg* a0) {
    return guarded("Event.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_D1402B7B_Event(), a0); });
}
void pxs_D1402B7B_Event_call_000_InitEvent(ClrHandle a0, const PyStringArg* a1, bool a2, bool a3) {
    guarded("Event.InitEvent", [&] { event(a0)->init(py::read_optional_string(*a1), a2, a3); });
}
void pxs_D1402B7B_Event_call_000_PreventDefault(ClrHandle a0) {
    guarded("Event.PreventDefault", [&] { event(a0)->prevent_default(); });
}
void pxs_D1402B7B_Event_call_000_StopPropagation(ClrHandle a0) {
    guarded("Event.StopPropagation", [&] { event(a0)->stop_propagation(); });
}
void pxs_D1402B7B_Event_call_000_StopImmediatePropagation(ClrHandle a0) {
    guarded("Event.StopImmediatePropagation", [&] { event(a0)->stop_immediate_propagation(); });
}
bool pxs_D1402B7B_Event_get_Bubbles(ClrHandle a0) {
    return guarded("Event.Bubbles", false, [&] { return event(a0)->bubbles(); });
}
bool pxs_D1402B7B_Event_get_Cancelable(ClrHandle a0) {
    return guarded("Event.Cancelable", false, [&] { return event(a0)->cancelable(); });
}
ClrHandle pxs_D1402B7B_Event_get_CurrentTarget(ClrHandle a0) {
    return guarded("Event.CurrentTarget", ClrHandle{},
                   [&] { return handle_of(event(a0)->current_target()); });
}
std::uint16_t pxs_D1402B7B_Event_get_EventPhase(ClrHandle a0) {
    return guarded("Event.EventPhase", std::uint16_t{}, [&] { return event(a0)->phase(); });
}
ClrHandle pxs_D1402B7B_Event_get_Target(ClrHandle a0) {
    return guarded("Event.Target", ClrHandle{}, [&] { return handle_of(event(a0)->target()); });
}
std::uint64_t pxs_D1402B7B_Event_get_TimeStamp(ClrHandle a0) {
    return guarded("Event.TimeStamp", std::uint64_t{}, [&] { return event(a0)->time_stamp(); });
}
_object* pxs_D1402B7B_Event_get_Type(ClrHandle a0) {
    return guarded("Event.Type", kNoObj, [&] { return dom::hooks::opt_str(event(a0)->name()); });
}
bool pxs_D1402B7B_Event_get_DefaultPrevented(ClrHandle a0) {
    return guarded("Event.DefaultPrevented", false, [&] { return event(a0)->default_prevented(); });
}
// Only events that the runtime itself fires are trusted; none made through these members is.
bool pxs_D1402B7B_Event_get_IsTrusted(ClrHandle a0) {
    return guarded("Event.IsTrusted", false, [&] { return initial(a0, false); });
}
std::uint16_t pxs_D1402B7B_Event_getsa_NonePhase() {
    return NonePhase;
}
std::uint16_t pxs_D1402B7B_Event_getsa_CapturingPhase() {
    return CapturingPhase;
}
std::uint16_t pxs_D1402B7B_Event_getsa_AtTargetPhase() {
    return AtTargetPhase;
}
std::uint16_t pxs_D1402B7B_Event_getsa_BubblingPhase() {
    return BubblingPhase;
}

ClrHandle pxs_7A10107A_CustomEvent_ctor_000_CustomEvent(const PyStringArg* a0) {
    return guarded("CustomEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_7A10107A_CustomEvent(), a0); });
}
void pxs_7A10107A_CustomEvent_call_000_InitCustomEvent(ClrHandle a0, const PyStringArg* a1, bool a2, bool a3,
                                                       const VariantArg* a4) {
    guarded("CustomEvent.InitCustomEvent", [&] {
        std::shared_ptr<Event> e = event(a0);
        ManagedValue detail = a4 == nullptr ? nullptr : read_element(*a4);
        e->init(py::read_optional_string(*a1), a2, a3);
        e->set_detail(std::move(detail));
    });
}
_object* pxs_7A10107A_CustomEvent_get_Detail(ClrHandle a0) {
    return guarded("CustomEvent.Detail", kNoObj, [&] { return write_element(event(a0)->detail()); });
}

_object* pxs_E9EC640B_ErrorEvent_get_Message(ClrHandle a0) {
    return guarded("ErrorEvent.Message", kNoObj,
                   [&] { return py::make_str(unwrap<ErrorEvent>(a0)->message); });
}
_object* pxs_E9EC640B_ErrorEvent_get_FileName(ClrHandle a0) {
    return guarded("ErrorEvent.FileName", kNoObj,
                   [&] { return py::make_str(unwrap<ErrorEvent>(a0)->file_name); });
}
std::uint32_t pxs_E9EC640B_ErrorEvent_get_LineNo(ClrHandle a0) {
    return guarded("ErrorEvent.LineNo", std::uint32_t{}, [&] { return unwrap<ErrorEvent>(a0)->line; });
}
std::uint32_t pxs_E9EC640B_ErrorEvent_get_ColNo(ClrHandle a0) {
    return guarded("ErrorEvent.ColNo", std::uint32_t{}, [&] { return unwrap<ErrorEvent>(a0)->column; });
}
// No error object of a script stands behind these errors.
_object* pxs_E9EC640B_ErrorEvent_get_Error(ClrHandle a0) {
    return guarded("ErrorEvent.Error", kNoObj, [&] {
        unwrap<ErrorEvent>(a0);
        return py::new_none();
    });
}

// The constructors of the user-interface events; their properties keep the standard's initial values,
// since nothing here fires input events.
ClrHandle pxs_355FFA40_UIEvent_ctor_000_UIEvent(const PyStringArg* a0) {
    return guarded("UIEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_355FFA40_UIEvent(), a0); });
}
void pxs_355FFA40_UIEvent_get_View(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("UIEvent.View", [&] {
        event(a0);
        *a1 = PyObjectOutArg{nullptr, 0};
    });
}
std::int64_t pxs_355FFA40_UIEvent_get_Detail(ClrHandle a0) {
    return guarded("UIEvent.Detail", std::int64_t{}, [&] { return initial(a0, std::int64_t{0}); });
}
ClrHandle pxs_352BC526_FocusEvent_ctor_000_FocusEvent(const PyStringArg* a0) {
    return guarded("FocusEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_352BC526_FocusEvent(), a0); });
}
ClrHandle pxs_352BC526_FocusEvent_get_RelatedTarget(ClrHandle a0) {
    return guarded("FocusEvent.RelatedTarget", ClrHandle{}, [&] { return initial(a0, ClrHandle{}); });
}
ClrHandle pxs_C70A6788_InputEvent_ctor_000_InputEvent(const PyStringArg* a0) {
    return guarded("InputEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_C70A6788_InputEvent(), a0); });
}
_object* pxs_C70A6788_InputEvent_get_Data(ClrHandle a0) {
    return guarded("InputEvent.Data", kNoObj, [&] { return initial(a0, kNoObj); });
}
bool pxs_C70A6788_InputEvent_get_IsComposing(ClrHandle a0) {
    return guarded("InputEvent.IsComposing", false, [&] { return initial(a0, false); });
}
ClrHandle pxs_7408130F_KeyboardEvent_ctor_000_KeyboardEvent(const PyStringArg* a0) {
    return guarded("KeyboardEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_7408130F_KeyboardEvent(), a0); });
}
_object* pxs_7408130F_KeyboardEvent_get_Key(ClrHandle a0) {
    return guarded("KeyboardEvent.Key", kNoObj, [&] {
        event(a0);
        return py::make_str("");
    });
}
_object* pxs_7408130F_KeyboardEvent_get_Code(ClrHandle a0) {
    return guarded("KeyboardEvent.Code", kNoObj, [&] {
        event(a0);
        return py::make_str("");
    });
}
std::uint64_t pxs_7408130F_KeyboardEvent_get_Location(ClrHandle a0) {
    return guarded("KeyboardEvent.Location", std::uint64_t{}, [&] { return initial(a0, std::uint64_t{0}); });
}
bool pxs_7408130F_KeyboardEvent_get_CtrlKey(ClrHandle a0) {
    return guarded("KeyboardEvent.CtrlKey", false, [&] { return initial(a0, false); });
}
bool pxs_7408130F_KeyboardEvent_get_ShiftKey(ClrHandle a0) {
    return guarded("KeyboardEvent.ShiftKey", false, [&] { return initial(a0, false); });
}
bool pxs_7408130F_KeyboardEvent_get_AltKey(ClrHandle a0) {
    return guarded("KeyboardEvent.AltKey", false, [&] { return initial(a0, false); });
}
bool pxs_7408130F_KeyboardEvent_get_MetaKey(ClrHandle a0) {
    return guarded("KeyboardEvent.MetaKey", false, [&] { return initial(a0, false); });
}
bool pxs_7408130F_KeyboardEvent_get_Repeat(ClrHandle a0) {
    return guarded("KeyboardEvent.Repeat", false, [&] { return initial(a0, false); });
}
bool pxs_7408130F_KeyboardEvent_get_IsComposing(ClrHandle a0) {
    return guarded("KeyboardEvent.IsComposing", false, [&] { return initial(a0, false); });
}
std::uint64_t pxs_7408130F_KeyboardEvent_getsa_DOM_KEY_LOCATION_STANDARD() {
    return 0;
}
std::uint64_t pxs_7408130F_KeyboardEvent_getsa_DOM_KEY_LOCATION_LEFT() {
    return 1;
}
std::uint64_t pxs_7408130F_KeyboardEvent_getsa_DOM_KEY_LOCATION_RIGHT() {
    return 2;
}
std::uint64_t pxs_7408130F_KeyboardEvent_getsa_DOM_KEY_LOCATION_NUMPAD() {
    return 3;
}
ClrHandle pxs_2894912A_MouseEvent_ctor_000_MouseEvent(const PyStringArg* a0) {
    return guarded("MouseEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_2894912A_MouseEvent(), a0); });
}
std::int64_t pxs_2894912A_MouseEvent_get_ScreenX(ClrHandle a0) {
    return guarded("MouseEvent.ScreenX", std::int64_t{}, [&] { return initial(a0, std::int64_t{0}); });
}
std::int64_t pxs_2894912A_MouseEvent_get_ScreenY(ClrHandle a0) {
    return guarded("MouseEvent.ScreenY", std::int64_t{}, [&] { return initial(a0, std::int64_t{0}); });
}
std::int64_t pxs_2894912A_MouseEvent_get_ClientX(ClrHandle a0) {
    return guarded("MouseEvent.ClientX", std::int64_t{}, [&] { return initial(a0, std::int64_t{0}); });
}
std::int64_t pxs_2894912A_MouseEvent_get_ClientY(ClrHandle a0) {
    return guarded("MouseEvent.ClientY", std::int64_t{}, [&] { return initial(a0, std::int64_t{0}); });
}
bool pxs_2894912A_MouseEvent_get_CtrlKey(ClrHandle a0) {
    return guarded("MouseEvent.CtrlKey", false, [&] { return initial(a0, false); });
}
bool pxs_2894912A_MouseEvent_get_ShiftKey(ClrHandle a0) {
    return guarded("MouseEvent.ShiftKey", false, [&] { return initial(a0, false); });
}
bool pxs_2894912A_MouseEvent_get_AltKey(ClrHandle a0) {
    return guarded("MouseEvent.AltKey", false, [&] { return initial(a0, false); });
}
bool pxs_2894912A_MouseEvent_get_MetaKey(ClrHandle a0) {
    return guarded("MouseEvent.MetaKey", false, [&] { return initial(a0, false); });
}
std::int16_t pxs_2894912A_MouseEvent_get_Button(ClrHandle a0) {
    return guarded("MouseEvent.Button", std::int16_t{}, [&] { return initial(a0, std::int16_t{0}); });
}
std::uint16_t pxs_2894912A_MouseEvent_get_Buttons(ClrHandle a0) {
    return guarded("MouseEvent.Buttons", std::uint16_t{}, [&] { return initial(a0, std::uint16_t{0}); });
}
ClrHandle pxs_2894912A_MouseEvent_get_RelatedTarget(ClrHandle a0) {
    return guarded("MouseEvent.RelatedTarget", ClrHandle{}, [&] { return initial(a0, ClrHandle{}); });
}
ClrHandle pxs_323B361D_WheelEvent_ctor_000_WheelEvent(const PyStringArg* a0) {
    return guarded("WheelEvent.ctor", ClrHandle{},
                   [&] { return make_event(api::pexalo_ti_323B361D_WheelEvent(), a0); });
}
double pxs_323B361D_WheelEvent_get_DeltaX(ClrHandle a0) {
    return guarded("WheelEvent.DeltaX", 0.0, [&] { return initial(a0, 0.0); });
}
double pxs_323B361D_WheelEvent_get_DeltaY(ClrHandle a0) {
    return guarded("WheelEvent.DeltaY", 0.0, [&] { return initial(a0, 0.0); });
}
double pxs_323B361D_WheelEvent_get_DeltaZ(ClrHandle a0) {
    return guarded("WheelEvent.DeltaZ", 0.0, [&] { return initial(a0, 0.0); });
}
std::uint64_t pxs_323B361D_WheelEvent_get_DeltaMode(ClrHandle a0) {
    return guarded("WheelEvent.DeltaMode", std::uint64_t{}, [&] { return initial(a0, std::uint64_t{0}); });
}
std::uint64_t pxs_323B361D_WheelEvent_getsa_DOM_DELTA_PIXEL() {
    return 0;
}
std::uint64_t pxs_323B361D_WheelEvent_getsa_DOM_DELTA_LINE() {
    return 1;
}
std::uint64_t pxs_323B361D_WheelEvent_getsa_DOM_DELTA_PAGE() {
    return 2;
}

ClrHandle pxs_3F7C9691_IDocumentEvent_call_000_CreateEvent(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IDocumentEvent.CreateEvent", ClrHandle{}, [&] {
        checked_object(a0);
        return create(a1);
    });
}
ClrHandle pxs_E3E8772F_Document_call_000_CreateEvent(ClrHandle a0, const PyStringArg* a1) {
    return guarded("Document.CreateEvent", ClrHandle{}, [&] {
        unwrap<dom::Document>(a0);
        return create(a1);
    });
}
ClrHandle pxs_42974448_SVGSVGElement_call_000_CreateEvent(ClrHandle a0, const PyStringArg* a1) {
    return guarded("SVGSVGElement.CreateEvent", ClrHandle{}, [&] {
        unwrap<dom::Element>(a0);
        return create(a1);
    });
}

void pxs_266687F3_IEventListener_call_000_HandleEvent(ClrHandle a0, ClrHandle a1) {
    guarded("IEventListener.HandleEvent", [&] {
        std::shared_ptr<Listener> listener = unwrap<Listener>(a0);
        if (a1 == nullptr)
            throw_null("event");
        listener->handle_event(*event(a1));
    });
}

// The event target members, for the DOM's target class and the interface alike.
ClrHandle pxs_69C3890B_EventTarget_ctor_000_EventTarget() {
    return guarded("EventTarget.ctor", ClrHandle{},
                   [&] { return make_handle(std::make_shared<PlainTarget>()); });
}
void pxs_69C3890B_EventTarget_call_000_AddEventListener(ClrHandle a0, const PyStringArg* a1,
                                                        const VariantArg* a2) {
    guarded("EventTarget.AddEventListener", [&] { add(a0, a1, a2, false); });
}
void pxs_69C3890B_EventTarget_call_001_AddEventListener(ClrHandle a0, const PyStringArg* a1,
                                                        const VariantArg* a2, bool a3) {
    guarded("EventTarget.AddEventListener", [&] { add(a0, a1, a2, a3); });
}
void pxs_69C3890B_EventTarget_call_000_RemoveEventListener(ClrHandle a0, const PyStringArg* a1,
                                                           const VariantArg* a2) {
    guarded("EventTarget.RemoveEventListener", [&] { remove(a0, a1, a2, false); });
}
void pxs_69C3890B_EventTarget_call_001_RemoveEventListener(ClrHandle a0, const PyStringArg* a1,
                                                           const VariantArg* a2, bool a3) {
    guarded("EventTarget.RemoveEventListener", [&] { remove(a0, a1, a2, a3); });
}
bool pxs_69C3890B_EventTarget_call_000_DispatchEvent(ClrHandle a0, ClrHandle a1) {
    return guarded("EventTarget.DispatchEvent", false, [&] { return dispatch_at(a0, a1); });
}
void pxs_11F678B5_IEventTarget_call_000_AddEventListener(ClrHandle a0, const PyStringArg* a1,
                                                         const VariantArg* a2) {
    guarded("IEventTarget.AddEventListener", [&] { add(a0, a1, a2, false); });
}
void pxs_11F678B5_IEventTarget_call_001_AddEventListener(ClrHandle a0, const PyStringArg* a1,
                                                         const VariantArg* a2, bool a3) {
    guarded("IEventTarget.AddEventListener", [&] { add(a0, a1, a2, a3); });
}
void pxs_11F678B5_IEventTarget_call_000_RemoveEventListener(ClrHandle a0, const PyStringArg* a1,
                                                            const VariantArg* a2) {
    guarded("IEventTarget.RemoveEventListener", [&] { remove(a0, a1, a2, false); });
}
void pxs_11F678B5_IEventTarget_call_001_RemoveEventListener(ClrHandle a0, const PyStringArg* a1,
                                                            const VariantArg* a2, bool a3) {
    guarded("IEventTarget.RemoveEventListener", [&] { remove(a0, a1, a2, a3); });
}
bool pxs_11F678B5_IEventTarget_call_000_DispatchEvent(ClrHandle a0, ClrHandle a1) {
    return guarded("IEventTarget.DispatchEvent", false, [&] { return dispatch_at(a0, a1); });
}

} // extern "C"
