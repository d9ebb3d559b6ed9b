// Test controls: event listeners and node filters of the runtime, which no member hands out.
#include "standin/dom/document.h"
#include "standin/events/events.h"
#include "standin/mutations/mutations.h"
#include "standin/runtime/test_hooks.h"
#include "standin/traversal/traversal.h"
#include "standin_types/svg.dom.events.h"

#include <map>
#include <sstream>

using namespace pexalo::standin;

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// The calls of every listener made with the same log name, in order, each as
// "<listener>@<phase>:<node name of the current target>".
std::map<std::string, std::shared_ptr<std::string>>& logs() {
    static auto* all = new std::map<std::string, std::shared_ptr<std::string>>;
    return *all;
}

// "event_listener", argument "<log>/<name>[+<action>]...": records each call in its log, then does what its
// actions say: "stop", "immediate" and "prevent" call the event's members of those names, "detach" removes
// the current target from its parent, "init" initialises the event anew (as a custom event "re" that neither
// bubbles nor may be cancelled, with the detail "re"), "dispatch" dispatches it again at the current
// target, "throw" throws InvalidOperationException, "add:<name>" adds a new listener of that name to the
// current target, for the event's type and the current phase (capture while capturing), and "remove:<name>"
// removes the listener of that name of the same log from there. Its text form is the whole log.
class RecordingListener : public events::Listener {
public:
    explicit RecordingListener(const std::string& spec) {
        std::vector<std::string> parts = split(spec, '+');
        std::string head = parts.empty() ? "log/listener" : parts[0];
        const std::size_t slash = head.find('/');
        m_log_name = slash == std::string::npos ? "log" : head.substr(0, slash);
        m_name = slash == std::string::npos ? head : head.substr(slash + 1);
        auto& slot = logs()[m_log_name];
        if (!slot)
            slot = std::make_shared<std::string>();
        m_log = slot;
        m_actions.assign(parts.begin() + (parts.empty() ? 0 : 1), parts.end());
    }
    static std::shared_ptr<RecordingListener> make(const std::string& spec) {
        auto listener = std::make_shared<RecordingListener>(spec);
        named()[listener->m_log_name + "/" + listener->m_name] = listener;
        return listener;
    }
    const TypeInfo& type() const override {
        static const TypeInfo& t = TypeGraph::instance().define_class(
            "Pexalo.Testing.RecordingListener", nullptr, {&api::pexalo_ti_266687F3_IEventListener()});
        return t;
    }
    std::u16string to_string() const override { return to_u16(*m_log); }

    void handle_event(events::Event& event) override {
        std::string where = "-";
        const std::shared_ptr<Object> current = event.current_target();
        auto* node = dynamic_cast<dom::Node*>(current.get());
        if (node != nullptr)
            where = node->node_name();
        if (!m_log->empty())
            *m_log += ' ';
        *m_log += m_name + "@" + std::to_string(event.phase()) + ":" + where;
        for (const std::string& action : m_actions)
            act(action, event, current, node);
    }

private:
    // The listeners by "<log>/<name>", for "remove:<name>".
    static std::map<std::string, std::weak_ptr<RecordingListener>>& named() {
        static auto* all = new std::map<std::string, std::weak_ptr<RecordingListener>>;
        return *all;
    }

    void act(const std::string& action, events::Event& event, const std::shared_ptr<Object>& current,
             dom::Node* node) {
        const std::string type = event.name().value_or("null");
        const bool capture = event.phase() == events::CapturingPhase;
        if (action == "stop")
            event.stop_propagation();
        else if (action == "immediate")
            event.stop_immediate_propagation();
        else if (action == "prevent")
            event.prevent_default();
        else if (action == "detach" && node != nullptr)
            node->remove();
        else if (action == "init")
            event.init_custom(std::string("re"), false, false, box_string(u"re"));
        else if (action == "dispatch")
            events::dispatch(current, event);
        else if (action == "throw")
            throw InvalidOperation("The listener " + m_name + " failed.");
        else if (action.starts_with("add:"))
            events::add_listener(*current, type, make(m_log_name + "/" + action.substr(4)), capture);
        else if (action.starts_with("remove:"))
            if (std::shared_ptr<RecordingListener> other =
                    named()[m_log_name + "/" + action.substr(7)].lock())
                events::remove_listener(*current, type, other.get(), capture);
    }

    std::string m_log_name;
    std::string m_name;
    std::shared_ptr<std::string> m_log;
    std::vector<std::string> m_actions;
};

const TestFactory listener_factory{"event_listener",
                                   [](const std::string& spec) { return RecordingListener::make(spec); }};

// "node_filter", argument "<result>:<node name>,...": the result (accept, reject, skip) for nodes of that
// name ("*" for any other); nodes that no rule names are accepted.
class RuleFilter : public traversal::NodeFilter {
public:
    explicit RuleFilter(const std::string& spec) {
        for (const std::string& rule : split(spec, ',')) {
            const std::size_t colon = rule.find(':');
            if (colon == std::string::npos)
                throw ArgumentError("A filter rule is written '<result>:<node name>'.");
            const std::string result = rule.substr(0, colon);
            std::int16_t code = 0;
            if (result == "accept")
                code = traversal::FilterAccept;
            else if (result == "reject")
                code = traversal::FilterReject;
            else if (result == "skip")
                code = traversal::FilterSkip;
            if (code == 0)
                throw ArgumentError("Unknown filter result '" + result + "'.");
            m_rules[rule.substr(colon + 1)] = code;
        }
    }
    std::int16_t accept_node(dom::Node& node) override {
        auto it = m_rules.find(node.node_name());
        if (it == m_rules.end())
            it = m_rules.find("*");
        return it == m_rules.end() ? std::int16_t{traversal::FilterAccept} : it->second;
    }

private:
    std::map<std::string, std::int16_t> m_rules;
};

const TestFactory filter_factory{"node_filter",
                                 [](const std::string& spec) { return std::make_shared<RuleFilter>(spec); }};

} // namespace

namespace {
// "mutation_observer": an observer that only queues its records.
const TestFactory observer_factory{
    "mutation_observer", [](const std::string&) { return std::make_shared<mutations::Observer>(); }};
} // namespace

namespace {
// "error_event" and "document_load_error_event", argument "<message>|<file name>|<line>|<column>".
std::shared_ptr<Object> error_event(const TypeInfo& type, const std::string& spec) {
    std::vector<std::string> parts;
    std::stringstream in(spec);
    for (std::string part; std::getline(in, part, '|');)
        parts.push_back(part);
    parts.resize(4);
    auto number = [](const std::string& s) {
        return s.empty() ? 0u : static_cast<std::uint32_t>(std::stoul(s));
    };
    return std::make_shared<events::ErrorEvent>(type, "error", parts[0], parts[1], number(parts[2]),
                                                number(parts[3]));
}
const TestFactory error_factory{"error_event", [](const std::string& spec) {
                                    return error_event(api::pexalo_ti_E9EC640B_ErrorEvent(), spec);
                                }};
const TestFactory load_error_factory{"document_load_error_event", [](const std::string& spec) {
                                         return error_event(api::pexalo_ti_A0AB9B60_DocumentLoadErrorEvent(),
                                                            spec);
                                     }};
} // namespace
