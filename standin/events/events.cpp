/*
 * Keeps the listeners of event targets in one process-wide table and runs them when an event is
 * dispatched. Adding and removing listeners edits a target's list in that table; dispatch works
 * out the path from the target outwards, walks it inwards and back out, and looks up each object's
 * list on arrival. An event carries its own state through this: it must be initialised before
 * dispatch, it ignores initialisation during dispatch, and its stop flags decide how far the walk
 * goes.
 */
#include "standin/events/events.h"
#include "standin/css/view.h"
#include "standin/dom/document.h"
#include "standin/dom/node.h"
#include "standin/runtime/stale_sweep.h"
#include "standin_types/svg.dom.events.h"
#include "standin_types/svg.dom.h"
#include "standin_types/svg.events.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <unordered_map>

namespace pexalo::standin::events {

namespace {

std::uint64_t now_ms() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct Registration {
    std::string type;
    std::shared_ptr<Listener> listener;
    bool capture;
    // Set when the registration leaves its list. A running dispatch holds the same object through
    // its snapshot, so it sees the flag there.
    bool removed = false;
};

struct TargetListeners {
    // Weak, so that having listeners does not keep a target alive. It also tells the registered
    // object from a later one allocated at the same address.
    std::weak_ptr<const Object> owner;
    std::vector<std::shared_ptr<Registration>> registrations;
};

// Entries of targets that are gone are dropped when their address comes up again, and in a sweep once
// the table has doubled since the last one.
class ListenerTable {
public:
    static ListenerTable& instance() {
        static ListenerTable* table = new ListenerTable; // never destroyed: listeners may outlive exit
        return *table;
    }

    // Returns null for a target without an entry. The pointer survives later insertions, since
    // unordered_map does not move its elements, but not the erasure of the entry.
    TargetListeners* find(const Object& target) {
        auto it = m_entries.find(&target);
        if (it == m_entries.end())
            return nullptr;
        if (it->second.owner.expired()) {
            m_entries.erase(it);
            return nullptr;
        }
        return &it->second;
    }

    TargetListeners& get(const Object& target) {
        if (TargetListeners* found = find(target))
            return *found;
        // The sweep may erase entries, so it runs before the new one is made and no reference to
        // it exists yet.
        m_sweep.before_insert(m_entries, [](const auto& e) { return e.second.owner.expired(); });
        TargetListeners& entry = m_entries[&target];
        entry.owner = target.weak_from_this();
        return entry;
    }

private:
    std::unordered_map<const Object*, TargetListeners> m_entries;
    StaleSweep m_sweep;
};

// The event classes by the names createEvent knows.
const TypeInfo* class_of(const std::string& name) {
    // Folding the case first lets one comparison serve every spelling: "MouseEvents" becomes
    // "mouseevents" and gives the MouseEvent class.
    const std::string n = lower(name);
    if (n == "event" || n == "events" || n == "htmlevents" || n == "svgevents")
        return &api::pexalo_ti_D1402B7B_Event();
    if (n == "customevent")
        return &api::pexalo_ti_7A10107A_CustomEvent();
    if (n == "uievent" || n == "uievents")
        return &api::pexalo_ti_355FFA40_UIEvent();
    if (n == "focusevent")
        return &api::pexalo_ti_352BC526_FocusEvent();
    if (n == "inputevent")
        return &api::pexalo_ti_C70A6788_InputEvent();
    if (n == "keyboardevent" || n == "keyboardevents")
        return &api::pexalo_ti_7408130F_KeyboardEvent();
    if (n == "mouseevent" || n == "mouseevents")
        return &api::pexalo_ti_2894912A_MouseEvent();
    if (n == "wheelevent")
        return &api::pexalo_ti_323B361D_WheelEvent();
    if (n == "svgzoomevent" || n == "svgzoomevents")
        return &api::pexalo_ti_74A51460_SVGZoomEvent();
    if (n == "timeevent" || n == "timeevents")
        return &api::pexalo_ti_0C1D2329_TimeEvent();
    return nullptr;
}

// Runs the listeners of `target` for the event's current phase: capture listeners while capturing, the
// others while bubbling, both at the target.
void invoke(const std::shared_ptr<Object>& target, Event& event, bool capture_pass) {
    TargetListeners* entry = ListenerTable::instance().find(*target);
    if (entry == nullptr || !event.name())
        return;
    // Listeners added during this run wait for the next one; removed ones are skipped.
    std::vector<std::shared_ptr<Registration>> snapshot = entry->registrations;
    for (const std::shared_ptr<Registration>& r : snapshot) {
        // The removed flag is read again for each registration, so a listener removed by an
        // earlier one in this same run is not called.
        if (r->removed || r->type != *event.name() || r->capture != capture_pass)
            continue;
        r->listener->handle_event(event);
        if (event.immediate_stopped())
            return;
    }
}

} // namespace

Event::Event(const TypeInfo& type, std::optional<std::string> name, bool initialized)
    : m_type(&type), m_name(std::move(name)), m_initialized(initialized), m_time_stamp(now_ms()) {}

void Event::init(std::optional<std::string> name, bool bubbles, bool cancelable) {
    if (m_dispatching)
        return; // the standard ignores initialisation while the event is being dispatched
    m_initialized = true;
    // Clears what an earlier use left behind. The time stamp is not touched: it stays that of
    // construction.
    m_stop = m_stop_immediate = m_canceled = false;
    m_target.reset();
    m_name = std::move(name);
    m_bubbles = bubbles;
    m_cancelable = cancelable;
}

void Event::init_custom(std::optional<std::string> name, bool bubbles, bool cancelable, ManagedValue detail) {
    // Needs its own check: init returns silently during dispatch, and the detail would then be
    // replaced while the rest stayed.
    if (m_dispatching)
        return;
    init(std::move(name), bubbles, cancelable);
    m_detail = std::move(detail);
}

std::shared_ptr<Event> create_event(const std::string& interface_name) {
    const TypeInfo* type = class_of(interface_name);
    if (type == nullptr)
        throw_dom("NotSupportedError", "The event class '" + interface_name + "' is not known.");
    // This class needs the C++ type TimeEvent, which holds the view and count; the other classes
    // differ only in their type information.
    if (type == &api::pexalo_ti_0C1D2329_TimeEvent())
        return std::make_shared<TimeEvent>(*type, std::string(), false);
    return std::make_shared<Event>(*type, std::string(), false);
}

void TimeEvent::init_time(std::optional<std::string> name, std::shared_ptr<Object> view,
                          std::int64_t detail) {
    if (dispatching())
        return; // as init does
    init(std::move(name), false, false);
    m_view = std::move(view);
    m_detail_count = detail;
}

void add_listener(const Object& target, const std::string& type, std::shared_ptr<Listener> listener,
                  bool capture) {
    if (!listener)
        return;
    TargetListeners& entry = ListenerTable::instance().get(target);
    // Type, listener and capture flag together identify a registration. Adding the same three
    // again changes nothing, while one listener may be registered both with and without capture.
    for (const std::shared_ptr<Registration>& r : entry.registrations)
        if (r->type == type && r->listener == listener && r->capture == capture)
            return;
    entry.registrations.push_back(
        std::make_shared<Registration>(Registration{type, std::move(listener), capture}));
}

void remove_listener(const Object& target, const std::string& type, const Listener* listener, bool capture) {
    TargetListeners* entry = ListenerTable::instance().find(target);
    if (entry == nullptr || listener == nullptr)
        return;
    auto& list = entry->registrations;
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->type == type && (*it)->listener.get() == listener && (*it)->capture == capture) {
            (*it)->removed = true;
            list.erase(it);
            // add_listener admits no duplicates, so there is no second match to look for, and
            // erase has invalidated the iterator.
            return;
        }
}

bool dispatch(const std::shared_ptr<Object>& target, Event& event) {
    if (event.m_dispatching || !event.m_initialized)
        throw_dom("InvalidStateError", "The event is already being dispatched or was not initialized.");
    event.m_dispatching = true;
    event.m_target = target;
    // What every dispatch leaves, however it ends.
    struct Done {
        // Built only after the check above, so a listener that dispatches the same event again
        // gets the exception without resetting the outer dispatch. The target and the cancelled
        // flag are kept for the caller to read.
        Event& event;
        ~Done() {
            event.m_phase = NonePhase;
            event.m_current.reset();
            event.m_dispatching = false;
            event.m_stop = event.m_stop_immediate = false;
        }
    } done{event};

    // The path: the target and its ancestors, held for the whole dispatch so that edits made by
    // listeners change nothing about who is called. A document's parent is its window, for every event
    // but "load", as the standard has it for a document of a browsing context (every document here is).
    std::vector<std::shared_ptr<Object>> ancestors;
    if (auto* node = dynamic_cast<dom::Node*>(target.get())) {
        dom::Node* top = node;
        for (dom::Node* p = node->parent(); p != nullptr; p = p->parent())
            ancestors.push_back(p->shared());
        // The last ancestor is the root of the tree. In a detached subtree it is no document, so
        // no window joins the path; when the document itself is the target, top is already right.
        if (!ancestors.empty())
            top = static_cast<dom::Node*>(ancestors.back().get());
        if (top->node_type() == dom::NodeType::Document && event.name() != "load") {
            std::shared_ptr<Object> window =
                css::view_of(std::static_pointer_cast<dom::Document>(top->shared()));
            if (!window->disposed()) // a window disposed of takes no further part
                ancestors.push_back(std::move(window));
        }
    }

    auto visit = [&](const std::shared_ptr<Object>& at, std::uint16_t phase, bool capture_pass) {
        event.m_phase = phase;
        event.m_current = at;
        invoke(at, event, capture_pass);
    };
    // Ancestors are stored from the inside out, so capturing goes backwards. For a path of parent,
    // document and window, it visits window, document, parent, then the target, and bubbling
    // returns by parent, document, window. The stop flag is tested between visits, so plain
    // stopping still lets the current object's remaining listeners of that pass run.
    for (auto it = ancestors.rbegin(); it != ancestors.rend() && !event.m_stop; ++it)
        visit(*it, CapturingPhase, true);
    if (!event.m_stop)
        visit(target, AtTargetPhase, true);
    // At the target, capture listeners run before the others whatever their order of registration,
    // and a stop in the first pass skips the second.
    if (!event.m_stop)
        visit(target, AtTargetPhase, false);
    if (event.m_bubbles)
        for (auto it = ancestors.begin(); it != ancestors.end() && !event.m_stop; ++it)
            visit(*it, BubblingPhase, false);
    return !event.m_canceled;
}

// Such a target is no node, so dispatch finds no ancestors for it and runs only the two passes at
// the target.
const TypeInfo& PlainTarget::type() const {
    return api::pexalo_ti_69C3890B_EventTarget();
}

} // namespace pexalo::standin::events
