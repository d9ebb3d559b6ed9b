// Entry points of the browsing context, the window, its timers, the location and local storage.
#include "standin/css/view.h"
#include "standin/dom/hooks.h"
#include "standin/events/events.h"
#include "standin/window/browsing_context.h"
#include "standin/window/window.h"
#include "standin_api/svg.dom/Document.h"
#include "standin_api/svg.dom/IBrowsingContext.h"
#include "standin_api/svg.dom/IStorage.h"
#include "standin_api/svg.window/IWindow.h"
#include "standin_api/svg.window/IWindowTimers.h"
#include "standin_api/svg.window/Location.h"
#include "standin_api/svg.window/MediaQueryList.h"

using namespace pexalo::standin;
using namespace pexalo::standin::window;
namespace dom_hook = pexalo::hooks::svg_dom;
namespace window_hook = pexalo::hooks::svg_window;
using dom::hooks::opt_str;

namespace {

// Every window entry point gets its view through here, even those that need nothing from it, so a
// handle goes through the same unwrapping whichever member is called.
Held<css::DocumentView> view(ClrHandle h) {
    return unwrap<css::DocumentView>(h);
}

// Gives a shared pointer, so the document stays alive while the caller works on it. A view can
// outlast its document; members that need the document then throw ObjectDisposed, while those that
// use only the view or its state, such as the name and the timers, don't ask for it.
std::shared_ptr<dom::Document> document_of(ClrHandle h) {
    std::shared_ptr<dom::Document> document = view(h)->document();
    if (!document)
        throw ObjectDisposed("The window's document no longer exists.");
    return document;
}

// Timeouts and intervals both draw from this one counter and set, so an id is unique across the
// two kinds.
std::int32_t start_timer(ClrHandle h) {
    WindowState& state = state_of(*view(h));
    // Ids count up from 1 and are never reused; past the largest one there are no more.
    if (state.last_timer == INT32_MAX)
        throw InvalidOperation("The window has handed out every timer id.");
    // The increment comes before the insert: last_timer starts at 0, so the first id is 1. The
    // check above has to come first, since incrementing 2147483647 would overflow a signed
    // integer; that value is itself still handed out.
    state.timers.insert(++state.last_timer);
    return state.last_timer;
}

// Erasing an id that was never handed out or is already cleared does nothing. last_timer stays as
// it is, which is what keeps a cleared id from being given again.
void clear_timer(ClrHandle h, std::int32_t id) {
    state_of(*view(h)).timers.erase(id);
}

Held<Storage> storage(ClrHandle h) {
    return unwrap<Storage>(h);
}

// A null string becomes the text "null", as the DOM converts null to a string. The pointer itself
// is dereferenced and must not be null; only the string it describes may be.
std::string text_arg(const PyStringArg* a) {
    return py::read_optional_string(*a).value_or("null");
}

// The record is returned by value and taken from the document's address at the time of the call.
// Two getters called around a navigation therefore describe different addresses.
url::UrlRecord location(ClrHandle h) {
    return unwrap<Location>(h)->record();
}

Held<BrowsingContext> context(ClrHandle h) {
    return unwrap<BrowsingContext>(h);
}

} // namespace

void dom_hook::Document_get_Context(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(context_of(unwrap<dom::Document>(self)));
}
std::int32_t dom_hook::IBrowsingContext_get_Security(ClrHandle self) {
    return context(self)->security();
}
// A document's context is a top-level one.
void dom_hook::IBrowsingContext_get_Parent(ClrHandle self, PyObjectOutArg* result) {
    // The result isn't needed, as the parent is null for every context; the call only puts the
    // handle through the same unwrapping as the other members.
    context(self);
    *result = object_out(nullptr);
}
ClrHandle dom_hook::IBrowsingContext_get_ActiveDocument(ClrHandle self) {
    // The document is converted to a node pointer first, because the shared handle function is
    // given nodes.
    return dom::hooks::handle(std::shared_ptr<dom::Node>(context(self)->active_document()));
}
void dom_hook::IBrowsingContext_get_Window(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(context(self)->window());
}
void dom_hook::IBrowsingContext_get_Network(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(context(self)->network());
}
void dom_hook::IBrowsingContext_get_DOMImplementation(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(context(self)->dom_implementation());
}

// No dialog is ever shown: alert does nothing, confirm answers no and prompt gives null, as the standard
// has it for a window that can't show dialogs.
void window_hook::IWindow_call_000_Alert(ClrHandle self, const PyStringArg*) {
    view(self);
}
bool window_hook::IWindow_call_000_Confirm(ClrHandle self, const PyStringArg*) {
    // Negating the held view unwraps the handle and gives the answer in one step: a view that is
    // there yields false.
    return !view(self);
}
_object* window_hook::IWindow_call_000_Prompt(ClrHandle self, const PyStringArg*, const PyStringArg*) {
    view(self);
    // This is the null string, which a caller can tell apart from an empty answer typed by a user.
    return kNoStr;
}
_object* window_hook::IWindow_call_000_Btoa(ClrHandle self, const PyStringArg* data) {
    view(self);
    // Null data is encoded as the four letters of "null", giving "bnVsbA==", and not as an empty
    // string.
    return py::make_str(to_base64(text_arg(data)));
}
_object* window_hook::IWindow_call_000_Atob(ClrHandle self, const PyStringArg* data) {
    view(self);
    return py::make_str(from_base64(text_arg(data)));
}
// Window, Self, Top and Parent all give the view behind the handle itself, so they must stay the
// same object.
void window_hook::IWindow_get_Window(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(view(self));
}
void window_hook::IWindow_get_Self(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(view(self));
}
// A document's window is a top-level one: it is its own top and parent, and has no opener or frame.
void window_hook::IWindow_get_Top(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(view(self));
}
void window_hook::IWindow_get_Parent(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(view(self));
}
void window_hook::IWindow_get_Opener(ClrHandle self, PyObjectOutArg* result) {
    view(self);
    *result = object_out(nullptr);
}
ClrHandle window_hook::IWindow_get_FrameElement(ClrHandle self) {
    view(self);
    return ClrHandle{};
}
ClrHandle window_hook::IWindow_get_Document(ClrHandle self) {
    return make_handle(document_of(self));
}
// The name is kept in the window's state and not in the document, so it is empty until set and can
// be read without a document.
_object* window_hook::IWindow_get_Name(ClrHandle self) {
    return py::make_str(state_of(*view(self)).name);
}
void window_hook::IWindow_set_Name(ClrHandle self, const PyStringArg* value) {
    // Setting null stores the text "null"; only an empty string empties the name.
    state_of(*view(self)).name = text_arg(value);
}
ClrHandle window_hook::IWindow_get_Location(ClrHandle self) {
    return make_handle(location_of(document_of(self)));
}
// Goes through location_of just as the window's own getter does, so both give the same object
// while it is held.
ClrHandle dom_hook::Document_get_Location(ClrHandle self) {
    return make_handle(location_of(std::shared_ptr<dom::Document>(unwrap<dom::Document>(self))));
}
// The document decides which storage is given, as the list belongs to its origin. A document with
// an opaque origin gets a SecurityError here, before any storage member can be called.
void window_hook::IWindow_get_LocalStorage(ClrHandle self, PyObjectOutArg* result) {
    *result = object_out(Storage::for_document(*document_of(self)));
}

// Timers hand out ids; their handlers never run, since scripts never do.
std::int32_t window_hook::IWindowTimers_call_000_SetTimeout(ClrHandle self, const VariantArg*, std::int32_t,
                                                            const VariantArg*) {
    // Handler, delay and arguments are ignored; the id is recorded and stays in the set until it
    // is cleared.
    return start_timer(self);
}
void window_hook::IWindowTimers_call_000_ClearTimeout(ClrHandle self, std::int32_t handle) {
    // Either clear call accepts an id from either start call, because both kinds share one set.
    clear_timer(self, handle);
}
std::int32_t window_hook::IWindowTimers_call_000_SetInterval(ClrHandle self, const VariantArg*, std::int32_t,
                                                             const VariantArg*) {
    return start_timer(self);
}
void window_hook::IWindowTimers_call_000_ClearInterval(ClrHandle self, std::int32_t handle) {
    clear_timer(self, handle);
}

void window_hook::Location_call_000_Assign(ClrHandle self, const PyStringArg* url) {
    unwrap<Location>(self)->navigate(py::read_string(*url, "url"));
}
// There is no session history, so replacing is assigning.
void window_hook::Location_call_000_Replace(ClrHandle self, const PyStringArg* url) {
    unwrap<Location>(self)->navigate(py::read_string(*url, "url"));
}
void window_hook::Location_call_000_Reload(ClrHandle self) {
    unwrap<Location>(self)->reload();
}
void window_hook::Location_set_Href(ClrHandle self, const PyStringArg* value) {
    // Setting Href takes the same path as Assign; only the parameter name differs.
    unwrap<Location>(self)->navigate(py::read_string(*value, "value"));
}

_object* window_hook::Location_get_Href(ClrHandle self) {
    return py::make_str(location(self).href());
}
_object* window_hook::Location_get_Origin(ClrHandle self) {
    return py::make_str(location(self).origin());
}
_object* window_hook::Location_get_Protocol(ClrHandle self) {
    return py::make_str(url::protocol(location(self)));
}
_object* window_hook::Location_get_Host(ClrHandle self) {
    return py::make_str(url::host(location(self)));
}
_object* window_hook::Location_get_Hostname(ClrHandle self) {
    return py::make_str(url::hostname(location(self)));
}
_object* window_hook::Location_get_Port(ClrHandle self) {
    return py::make_str(url::port(location(self)));
}
_object* window_hook::Location_get_Pathname(ClrHandle self) {
    return py::make_str(url::pathname(location(self)));
}
_object* window_hook::Location_get_Search(ClrHandle self) {
    return py::make_str(url::search(location(self)));
}
_object* window_hook::Location_get_Hash(ClrHandle self) {
    return py::make_str(url::hash(location(self)));
}

// Name is used twice, pasted into the function's name and as the enumerator of Location::Part, so
// it must match both: Hash makes Location_set_Hash, which passes Part::Hash. Null is passed as ""
// and not as "null". The string is a temporary that lives until set_part returns, so the view
// set_part receives must not be kept.
#define PEXALO_LOCATION_SETTER(Name)                                                                         \
    void window_hook::Location_set_##Name(ClrHandle self, const PyStringArg* value) {                        \
        unwrap<Location>(self)->set_part(Location::Part::Name,                                               \
                                         py::read_optional_string(*value).value_or(""));                     \
    }
PEXALO_LOCATION_SETTER(Protocol)
PEXALO_LOCATION_SETTER(Host)
PEXALO_LOCATION_SETTER(Hostname)
PEXALO_LOCATION_SETTER(Port)
PEXALO_LOCATION_SETTER(Pathname)
PEXALO_LOCATION_SETTER(Search)
PEXALO_LOCATION_SETTER(Hash)
#undef PEXALO_LOCATION_SETTER

_object* dom_hook::IStorage_call_000_Key(ClrHandle self, std::int64_t n) {
    // The key comes as a pointer, which lets a missing key be told apart from an empty one.
    return opt_str(storage(self)->key(n));
}
_object* dom_hook::IStorage_call_000_GetItem(ClrHandle self, const PyStringArg* key) {
    return opt_str(storage(self)->get(text_arg(key)));
}
void dom_hook::IStorage_call_000_SetItem(ClrHandle self, const PyStringArg* key, const PyStringArg* value) {
    // Keys go through text_arg in each storage member, so a null key and the key "null" are the
    // same entry: after setting null to null, reading "null" gives "null".
    storage(self)->set(text_arg(key), text_arg(value));
}
void dom_hook::IStorage_call_000_RemoveItem(ClrHandle self, const PyStringArg* key) {
    storage(self)->remove(text_arg(key));
}
void dom_hook::IStorage_call_000_Clear(ClrHandle self) {
    storage(self)->clear();
}
std::int64_t dom_hook::IStorage_get_Length(ClrHandle self) {
    return storage(self)->length();
}

ClrHandle window_hook::IWindow_call_000_MatchMedia(ClrHandle self, const PyStringArg* query) {
    // The document is looked up first, so a window without one throws ObjectDisposed instead of
    // giving a list with no viewport to judge.
    return make_handle(match_media(document_of(self), text_arg(query)));
}
// Change listeners are listeners of "change" events on the list.
void window_hook::MediaQueryList_call_000_AddListener(ClrHandle self, const VariantArg* listener) {
    std::shared_ptr<MediaQueryList> list = unwrap<MediaQueryList>(self);
    // Both the argument and the value inside it may be null; either way nothing is added and no
    // error is raised.
    if (listener != nullptr && listener->value != nullptr)
        events::add_listener(*list, "change", unwrap<events::Listener>(listener->value), false);
}
void window_hook::MediaQueryList_call_000_RemoveListener(ClrHandle self, const VariantArg* listener) {
    std::shared_ptr<MediaQueryList> list = unwrap<MediaQueryList>(self);
    // Removal has to name the same event type and the same false flag as the addition above, and
    // passes the listener's address to identify it.
    if (listener != nullptr && listener->value != nullptr)
        events::remove_listener(*list, "change", unwrap<events::Listener>(listener->value).get(), false);
}
ClrHandle window_hook::MediaQueryList_get_Document(ClrHandle self) {
    // The list holds its document weakly, so the pointer is null once the document is gone.
    return dom::hooks::handle(std::shared_ptr<dom::Node>(unwrap<MediaQueryList>(self)->document()));
}
_object* window_hook::MediaQueryList_get_Media(ClrHandle self) {
    return py::make_str(unwrap<MediaQueryList>(self)->media());
}
bool window_hook::MediaQueryList_get_Matches(ClrHandle self) {
    return unwrap<MediaQueryList>(self)->matches();
}
