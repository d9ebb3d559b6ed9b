// DOM events: the event objects, the listeners registered on event targets and dispatch through the node
// tree with its capture, target and bubble phases.
#pragma once

#include "standin/interop/collection_values.h"
#include "standin/runtime/object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pexalo::standin::events {

enum Phase : std::uint16_t { NonePhase = 0, CapturingPhase = 1, AtTargetPhase = 2, BubblingPhase = 3 };

class Event : public Object {
public:
    // A constructed event is initialised with its type; one made by create_event is not.
    Event(const TypeInfo& type, std::optional<std::string> name, bool initialized = true);
    const TypeInfo& type() const override { return *m_type; }

    // Both are ignored while the event is being dispatched, as the standard has it.
    void init(std::optional<std::string> name, bool bubbles, bool cancelable);
    // CustomEvent's initialisation: init, and the detail with it.
    void init_custom(std::optional<std::string> name, bool bubbles, bool cancelable, ManagedValue detail);
    void prevent_default() {
        if (m_cancelable)
            m_canceled = true;
    }
    void stop_propagation() { m_stop = true; }
    void stop_immediate_propagation() { m_stop = m_stop_immediate = true; }

    const std::optional<std::string>& name() const { return m_name; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    bool default_prevented() const { return m_canceled; }
    std::uint16_t phase() const { return m_phase; }
    const std::shared_ptr<Object>& target() const { return m_target; }
    const std::shared_ptr<Object>& current_target() const { return m_current; }
    std::uint64_t time_stamp() const { return m_time_stamp; }
    bool immediate_stopped() const { return m_stop_immediate; }
    bool dispatching() const { return m_dispatching; }

    // CustomEvent's detail, a managed value of its own (a list or tuple is copied into a managed list or
    // array); null for the other classes.
    const ManagedValue& detail() const { return m_detail; }

private:
    friend bool dispatch(const std::shared_ptr<Object>& target, Event& event);
    const TypeInfo* m_type;
    std::optional<std::string> m_name;
    bool m_initialized = false;
    bool m_bubbles = false;
    bool m_cancelable = false;
    bool m_canceled = false;
    bool m_stop = false;
    bool m_stop_immediate = false;
    bool m_dispatching = false;
    std::uint16_t m_phase = NonePhase;
    std::shared_ptr<Object> m_target;
    std::shared_ptr<Object> m_current;
    std::uint64_t m_time_stamp;
    ManagedValue m_detail;
};

// An error event: what went wrong and where. Only the runtime makes them (a document that failed to load
// gives a DocumentLoadErrorEvent).
class ErrorEvent : public Event {
public:
    ErrorEvent(const TypeInfo& type, std::string name, std::string message, std::string file_name,
               std::uint32_t line, std::uint32_t column)
        : Event(type, std::move(name)), message(std::move(message)), file_name(std::move(file_name)),
          line(line), column(column) {}
    const std::string message;
    const std::string file_name;
    const std::uint32_t line;
    const std::uint32_t column;
};

// A timing event of animations: the view and the repeat count it was initialised with. Animations never
// run here, so only initTimeEvent sets them.
class TimeEvent : public Event {
public:
    using Event::Event;
    // Initialises the event as initEvent would, neither bubbling nor cancelable, as timing events are.
    void init_time(std::optional<std::string> name, std::shared_ptr<Object> view, std::int64_t detail);
    const std::shared_ptr<Object>& view() const { return m_view; }
    std::int64_t detail() const { return m_detail_count; }

private:
    std::shared_ptr<Object> m_view;
    std::int64_t m_detail_count = 0;
};

// An event type or listener type as given: a null one is "null", as the standard's string conversion makes
// it, so that a listener for a null type hears an event of a null type.
inline std::string type_name(std::optional<std::string> name) {
    return std::move(name).value_or("null");
}

// An event of the class named as the DOM's createEvent names them (case-insensitive, "MouseEvents" and
// the other legacy plurals included); NotSupportedError for any other name. Such an event is not
// initialised until init_event is called.
std::shared_ptr<Event> create_event(const std::string& interface_name);

// A listener: an object that implements the listener interface. handle_event runs it.
class Listener : public Object {
public:
    virtual void handle_event(Event& event) = 0;
};

// Listeners are keyed by their target object and kept apart from it, so any object can be a target.
void add_listener(const Object& target, const std::string& type, std::shared_ptr<Listener> listener,
                  bool capture);
void remove_listener(const Object& target, const std::string& type, const Listener* listener, bool capture);

// Dispatches `event` at `target`: InvalidStateError for an event being dispatched or not initialised.
// Returns false when a listener cancelled the event. A listener that throws ends the dispatch with its
// exception, and the event is left as any dispatch leaves it, ready to be dispatched again.
bool dispatch(const std::shared_ptr<Object>& target, Event& event);

// A target that is no node (made by its own constructor).
class PlainTarget : public Object {
public:
    const TypeInfo& type() const override;
};

} // namespace pexalo::standin::events
