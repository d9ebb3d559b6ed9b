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
using dom::hooks::opt_str;

namespace {

std::shared_ptr<css::DocumentView> view(ClrHandle h) {
    return unwrap<css::DocumentView>(h);
}

std::shared_ptr<dom::Document> document_of(ClrHandle h) {
    std::shared_ptr<dom::Document> document = view(h)->document();
    if (!document)
        throw ObjectDisposed("The window's document no longer exists.");
    return document;
}

void put(PyObjectOutArg* out, const std::shared_ptr<Object>& object) {
    *out = PyObjectOutArg{object ? make_handle(object) : nullptr, object ? object->type().key : 0};
}

std::int32_t start_timer(ClrHandle h) {
    WindowState& state = state_of(*view(h));
    // Ids count up from 1 and are never reused; past the largest one there are no more.
    if (state.last_timer == INT32_MAX)
        throw InvalidOperation("The window has handed out every timer id.");
    state.timers.insert(++state.last_timer);
    return state.last_timer;
}

void clear_timer(ClrHandle h, std::int32_t id) {
    state_of(*view(h)).timers.erase(id);
}

std::shared_ptr<Storage> storage(ClrHandle h) {
    return unwrap<Storage>(h);
}

std::string text_arg(const PyStringArg* a) {
    return py::read_optional_string(*a).value_or("null");
}

url::UrlRecord location(ClrHandle h) {
    return unwrap<Location>(h)->record();
}

std::shared_ptr<BrowsingContext> context(ClrHandle h) {
    return unwrap<BrowsingContext>(h);
}

} // namespace

extern "C" {

void pxs_E3E8772F_Document_get_Context(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("Document.Context", [&] { put(a1, context_of(unwrap<dom::Document>(a0))); });
}
std::int32_t pxs_A9D9150C_IBrowsingContext_get_Security(ClrHandle a0) {
    return guarded("IBrowsingContext.Security", std::int32_t{}, [&] { return context(a0)->security(); });
}
// A document's context is a top-level one.
void pxs_A9D9150C_IBrowsingContext_get_Parent(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IBrowsingContext.Parent", [&] {
        context(a0);
        put(a1, nullptr);
    });
}
ClrHandle pxs_A9D9150C_IBrowsingContext_get_ActiveDocument(ClrHandle a0) {
    return guarded("IBrowsingContext.ActiveDocument", ClrHandle{}, [&] {
        return dom::hooks::handle(std::shared_ptr<dom::Node>(context(a0)->active_document()));
    });
}
void pxs_A9D9150C_IBrowsingContext_get_Window(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IBrowsingContext.Window", [&] { put(a1, context(a0)->window()); });
}
void pxs_A9D9150C_IBrowsingContext_get_Network(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IBrowsingContext.Network", [&] { put(a1, context(a0)->network()); });
}
void pxs_A9D9150C_IBrowsingContext_get_DOMImplementation(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IBrowsingContext.DOMImplementation", [&] { put(a1, context(a0)->dom_implementation()); });
}

// No dialog is ever shown: alert does nothing, confirm answers no and prompt gives null, as the standard
// has it for a window that can't show dialogs.
void pxs_5BFB2768_IWindow_call_000_Alert(ClrHandle a0, const PyStringArg*) {
    guarded("IWindow.Alert", [&] { view(a0); });
}
bool pxs_5BFB2768_IWindow_call_000_Confirm(ClrHandle a0, const PyStringArg*) {
    return guarded("IWindow.Confirm", false, [&] { return !view(a0); });
}
_object* pxs_5BFB2768_IWindow_call_000_Prompt(ClrHandle a0, const PyStringArg*, const PyStringArg*) {
    return guarded("IWindow.Prompt", kNoStr, [&] {
        view(a0);
        return kNoStr;
    });
}
_object* pxs_5BFB2768_IWindow_call_000_Btoa(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IWindow.Btoa", kNoStr, [&] {
        view(a0);
        return py::make_str(to_base64(text_arg(a1)));
    });
}
_object* pxs_5BFB2768_IWindow_call_000_Atob(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IWindow.Atob", kNoStr, [&] {
        view(a0);
        return py::make_str(from_base64(text_arg(a1)));
    });
}
void pxs_5BFB2768_IWindow_get_Window(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IWindow.Window", [&] { put(a1, view(a0)); });
}
void pxs_5BFB2768_IWindow_get_Self(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IWindow.Self", [&] { put(a1, view(a0)); });
}
// A document's window is a top-level one: it is its own top and parent, and has no opener or frame.
void pxs_5BFB2768_IWindow_get_Top(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IWindow.Top", [&] { put(a1, view(a0)); });
}
void pxs_5BFB2768_IWindow_get_Parent(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IWindow.Parent", [&] { put(a1, view(a0)); });
}
void pxs_5BFB2768_IWindow_get_Opener(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IWindow.Opener", [&] {
        view(a0);
        put(a1, nullptr);
    });
}
ClrHandle pxs_5BFB2768_IWindow_get_FrameElement(ClrHandle a0) {
    return guarded("IWindow.FrameElement", ClrHandle{}, [&] {
        view(a0);
        return ClrHandle{};
    });
}
ClrHandle pxs_5BFB2768_IWindow_get_Document(ClrHandle a0) {
    return guarded("IWindow.Document", ClrHandle{}, [&] { return make_handle(document_of(a0)); });
}
_object* pxs_5BFB2768_IWindow_get_Name(ClrHandle a0) {
    return guarded("IWindow.Name", kNoStr, [&] { return py::make_str(state_of(*view(a0)).name); });
}
void pxs_5BFB2768_IWindow_set_Name(ClrHandle a0, const PyStringArg* a1) {
    guarded("IWindow.Name", [&] { state_of(*view(a0)).name = text_arg(a1); });
}
ClrHandle pxs_5BFB2768_IWindow_get_Location(ClrHandle a0) {
    return guarded("IWindow.Location", ClrHandle{},
                   [&] { return make_handle(std::make_shared<Location>(document_of(a0))); });
}
ClrHandle pxs_E3E8772F_Document_get_Location(ClrHandle a0) {
    return guarded("Document.Location", ClrHandle{},
                   [&] { return make_handle(std::make_shared<Location>(unwrap<dom::Document>(a0))); });
}
void pxs_5BFB2768_IWindow_get_LocalStorage(ClrHandle a0, PyObjectOutArg* a1) {
    guarded("IWindow.LocalStorage", [&] { put(a1, Storage::for_document(*document_of(a0))); });
}

// Timers hand out ids; their handlers never run, since scripts never do.
std::int32_t pxs_97766860_IWindowTimers_call_000_SetTimeout(ClrHandle a0, const VariantArg*, std::int32_t,
                                                            const VariantArg*) {
    return guarded("IWindowTimers.SetTimeout", std::int32_t{}, [&] { return start_timer(a0); });
}
void pxs_97766860_IWindowTimers_call_000_ClearTimeout(ClrHandle a0, std::int32_t a1) {
    guarded("IWindowTimers.ClearTimeout", [&] { clear_timer(a0, a1); });
}
std::int32_t pxs_97766860_IWindowTimers_call_000_SetInterval(ClrHandle a0, const VariantArg*, std::int32_t,
                                                             const VariantArg*) {
    return guarded("IWindowTimers.SetInterval", std::int32_t{}, [&] { return start_timer(a0); });
}
void pxs_97766860_IWindowTimers_call_000_ClearInterval(ClrHandle a0, std::int32_t a1) {
    guarded("IWindowTimers.ClearInterval", [&] { clear_timer(a0, a1); });
}

void pxs_E309B007_Location_call_000_Assign(ClrHandle a0, const PyStringArg* a1) {
    guarded("Location.Assign", [&] { unwrap<Location>(a0)->navigate(py::read_string(*a1, "url")); });
}
// There is no session history, so replacing is assigning.
void pxs_E309B007_Location_call_000_Replace(ClrHandle a0, const PyStringArg* a1) {
    guarded("Location.Replace", [&] { unwrap<Location>(a0)->navigate(py::read_string(*a1, "url")); });
}
void pxs_E309B007_Location_call_000_Reload(ClrHandle a0) {
    guarded("Location.Reload", [&] { unwrap<Location>(a0)->reload(); });
}
void pxs_E309B007_Location_set_Href(ClrHandle a0, const PyStringArg* a1) {
    guarded("Location.Href", [&] { unwrap<Location>(a0)->navigate(py::read_string(*a1, "value")); });
}

_object* pxs_E309B007_Location_get_Href(ClrHandle a0) {
    return guarded("Location.Href", kNoStr, [&] { return py::make_str(location(a0).href()); });
}
_object* pxs_E309B007_Location_get_Origin(ClrHandle a0) {
    return guarded("Location.Origin", kNoStr, [&] { return py::make_str(location(a0).origin()); });
}
_object* pxs_E309B007_Location_get_Protocol(ClrHandle a0) {
    return guarded("Location.Protocol", kNoStr, [&] { return py::make_str(url::protocol(location(a0))); });
}
_object* pxs_E309B007_Location_get_Host(ClrHandle a0) {
    return guarded("Location.Host", kNoStr, [&] { return py::make_str(url::host(location(a0))); });
}
_object* pxs_E309B007_Location_get_Hostname(ClrHandle a0) {
    return guarded("Location.Hostname", kNoStr, [&] { return py::make_str(url::hostname(location(a0))); });
}
_object* pxs_E309B007_Location_get_Port(ClrHandle a0) {
    return guarded("Location.Port", kNoStr, [&] { return py::make_str(url::port(location(a0))); });
}
_object* pxs_E309B007_Location_get_Pathname(ClrHandle a0) {
    return guarded("Location.Pathname", kNoStr, [&] { return py::make_str(url::pathname(location(a0))); });
}
_object* pxs_E309B007_Location_get_Search(ClrHandle a0) {
    return guarded("Location.Search", kNoStr, [&] { return py::make_str(url::search(location(a0))); });
}
_object* pxs_E309B007_Location_get_Hash(ClrHandle a0) {
    return guarded("Location.Hash", kNoStr, [&] { return py::make_str(url::hash(location(a0))); });
}

// A part's setter navigates to the address it makes, as the standard's setters do.
#define PEXALO_LOCATION_SETTER(Name, setter)                                                                 \
    void pxs_E309B007_Location_set_##Name(ClrHandle a0, const PyStringArg* a1) {                             \
        guarded("Location." #Name, [&] {                                                                     \
            std::shared_ptr<Location> self = unwrap<Location>(a0);                                           \
            url::UrlRecord target = self->record();                                                          \
            url::setter(target, py::read_optional_string(*a1).value_or(""));                                 \
            self->navigate(target);                                                                          \
        });                                                                                                  \
    }
PEXALO_LOCATION_SETTER(Protocol, set_protocol)
PEXALO_LOCATION_SETTER(Host, set_host)
PEXALO_LOCATION_SETTER(Hostname, set_hostname)
PEXALO_LOCATION_SETTER(Port, set_port)
PEXALO_LOCATION_SETTER(Pathname, set_pathname)
PEXALO_LOCATION_SETTER(Search, set_search)
PEXALO_LOCATION_SETTER(Hash, set_hash)
#undef PEXALO_LOCATION_SETTER

_object* pxs_F45356DF_IStorage_call_000_Key(ClrHandle a0, std::int64_t a1) {
    return guarded("IStorage.Key", kNoStr, [&] { return opt_str(storage(a0)->key(a1)); });
}
_object* pxs_F45356DF_IStorage_call_000_GetItem(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IStorage.GetItem", kNoStr, [&] { return opt_str(storage(a0)->get(text_arg(a1))); });
}
void pxs_F45356DF_IStorage_call_000_SetItem(ClrHandle a0, const PyStringArg* a1, const PyStringArg* a2) {
    guarded("IStorage.SetItem", [&] { storage(a0)->set(text_arg(a1), text_arg(a2)); });
}
void pxs_F45356DF_IStorage_call_000_RemoveItem(ClrHandle a0, const PyStringArg* a1) {
    guarded("IStorage.RemoveItem", [&] { storage(a0)->remove(text_arg(a1)); });
}
void pxs_F45356DF_IStorage_call_000_Clear(ClrHandle a0) {
    guarded("IStorage.Clear", [&] { storage(a0)->clear(); });
}
std::int64_t pxs_F45356DF_IStorage_get_Length(ClrHandle a0) {
    return guarded("IStorage.Length", std::int64_t{0}, [&] { return storage(a0)->length(); });
}

ClrHandle pxs_5BFB2768_IWindow_call_000_MatchMedia(ClrHandle a0, const PyStringArg* a1) {
    return guarded("IWindow.MatchMedia", ClrHandle{},
                   [&] { return make_handle(match_media(document_of(a0), text_arg(a1))); });
}
// Change listeners are listeners of "change" events on the list.
void pxs_1A40D2F5_MediaQueryList_call_000_AddListener(ClrHandle a0, const VariantArg* a1) {
    guarded("MediaQueryList.AddListener", [&] {
        std::shared_ptr<MediaQueryList> list = unwrap<MediaQueryList>(a0);
        if (a1 != nullptr && a1->value != nullptr)
            events::add_listener(*list, "change", unwrap<events::Listener>(a1->value), false);
    });
}
void pxs_1A40D2F5_MediaQueryList_call_000_RemoveListener(ClrHandle a0, const VariantArg* a1) {
    guarded("MediaQueryList.RemoveListener", [&] {
        std::shared_ptr<MediaQueryList> list = unwrap<MediaQueryList>(a0);
        if (a1 != nullptr && a1->value != nullptr)
            events::remove_listener(*list, "change", unwrap<events::Listener>(a1->value).get(), false);
    });
}
ClrHandle pxs_1A40D2F5_MediaQueryList_get_Document(ClrHandle a0) {
    return guarded("MediaQueryList.Document", ClrHandle{}, [&] {
        return dom::hooks::handle(std::shared_ptr<dom::Node>(unwrap<MediaQueryList>(a0)->document()));
    });
}
_object* pxs_1A40D2F5_MediaQueryList_get_Media(ClrHandle a0) {
    return guarded("MediaQueryList.Media", kNoStr,
                   [&] { return py::make_str(unwrap<MediaQueryList>(a0)->media()); });
}
bool pxs_1A40D2F5_MediaQueryList_get_Matches(ClrHandle a0) {
    return guarded("MediaQueryList.Matches", false, [&] { return unwrap<MediaQueryList>(a0)->matches(); });
}

} // extern "C"
