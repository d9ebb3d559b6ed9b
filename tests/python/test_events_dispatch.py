"""DOM events: creation by class name, dispatch through the capture, target and bubble phases, cancellation,
and custom event details kept as copies."""
import datetime
import decimal
import unittest
import uuid

import _pexalo_testctl as testctl
from pexalo.svg import SVGDocument, SVGSVGElement
from pexalo.svg.dom import Element, EventTarget
from pexalo.svg.dom.events import (CustomEvent, DocumentLoadErrorEvent, ErrorEvent, Event, IEventListener,
                                   KeyboardEvent, MouseEvent, WheelEvent)
from pexalo.svg.events import SVGZoomEvent, TimeEvent

SVG_NS = "http://www.w3.org/2000/svg"
_logs = iter(range(1 << 30))


def load():
    return SVGDocument('<svg xmlns="%s"><g id="g"><rect id="r"/></g></svg>' % SVG_NS, "http://example.test/")


def listeners(*specs):
    """Listeners sharing a new log; str() of any of them gives the whole log."""
    log = "log%d" % next(_logs)
    return [testctl.make("event_listener", "%s/%s" % (log, spec), IEventListener) for spec in specs]


def parts(doc):
    root = doc.document_element
    g = root.first_child
    return root, g, g.first_child


def event(type_, bubbles=True, cancelable=True):
    e = Event(type_)
    e.init_event(type_, bubbles, cancelable)
    return e


class DispatchTest(unittest.TestCase):
    def test_phases_run_in_order(self):
        doc = load()
        root, g, rect = parts(doc)
        cap_doc, cap_g, at_cap, at_bubble, bubble_g, bubble_root = listeners(
            "cd", "cg", "tc", "tb", "bg", "br")
        doc.add_event_listener("ping", cap_doc, True)
        g.add_event_listener("ping", cap_g, True)
        rect.add_event_listener("ping", at_bubble)
        rect.add_event_listener("ping", at_cap, True)
        g.add_event_listener("ping", bubble_g)
        root.add_event_listener("ping", bubble_root)
        root.add_event_listener("other", bubble_root)
        self.assertTrue(rect.dispatch_event(event("ping")))
        self.assertEqual(str(cap_doc), "cd@1:#document cg@1:g tc@2:rect tb@2:rect bg@3:g br@3:svg")

    def test_a_document_s_window_is_the_last_in_the_path(self):
        # The window hears what happens in its document, captures first and bubbles last, but for "load";
        # a node that is in no document's tree has no window above it.
        cases = [("ping", True, "wc@1:- dc@1:#document t@2:rect w@3:-"),
                 ("ping", False, "wc@1:- dc@1:#document t@2:rect"),
                 ("load", True, "dc@1:#document t@2:rect")]
        for type_, bubbles, log in cases:
            with self.subTest(type=type_, bubbles=bubbles):
                doc = load()
                win = doc.default_view
                _, _, rect = parts(doc)
                win_cap, doc_cap, at, win_bubble = listeners("wc", "dc", "t", "w")
                win.add_event_listener(type_, win_cap, True)
                win.add_event_listener(type_, win_bubble)
                doc.add_event_listener(type_, doc_cap, True)
                rect.add_event_listener(type_, at)
                rect.dispatch_event(event(type_, bubbles=bubbles))
                self.assertEqual(str(at), log)
        doc = load()
        loose = doc.create_element("g")
        at, up = listeners("at", "up")
        loose.add_event_listener("ping", at)
        doc.default_view.add_event_listener("ping", up)
        loose.dispatch_event(event("ping"))
        self.assertEqual(str(at), "at@2:g")
        # nor does a window once disposed of
        win = doc.default_view
        win.add_event_listener("ping", up)
        win.__exit__()
        doc.document_element.dispatch_event(event("ping"))
        self.assertEqual(str(at), "at@2:g")

    def test_an_event_that_does_not_bubble_stops_at_its_target(self):
        doc = load()
        _, g, rect = parts(doc)
        at, up = listeners("at", "up")
        rect.add_event_listener("ping", at)
        g.add_event_listener("ping", up)
        rect.dispatch_event(event("ping", bubbles=False))
        self.assertEqual(str(at), "at@2:rect")

    def test_stopping(self):
        cases = [
            ("stop", "first@1:g"),  # no further node, but the rest of this node's listeners would run
            ("immediate", "first@1:g"),
        ]
        for action, log in cases:
            with self.subTest(action=action):
                doc = load()
                _, g, rect = parts(doc)
                first, target = listeners("first+" + action, "target")
                g.add_event_listener("ping", first, True)
                rect.add_event_listener("ping", target)
                rect.dispatch_event(event("ping"))
                self.assertEqual(str(first), log)

    def test_stop_lets_the_current_node_finish_but_immediate_does_not(self):
        for action, log in [("stop", "a@2:rect b@2:rect"), ("immediate", "a@2:rect")]:
            with self.subTest(action=action):
                _, _, rect = parts(load())
                a, b = listeners("a+" + action, "b")
                rect.add_event_listener("ping", a)
                rect.add_event_listener("ping", b)
                rect.dispatch_event(event("ping"))
                self.assertEqual(str(a), log)

    def test_cancellation(self):
        for cancelable, result in [(True, False), (False, True)]:
            with self.subTest(cancelable=cancelable):
                _, _, rect = parts(load())
                (prevent,) = listeners("p+prevent")
                rect.add_event_listener("ping", prevent)
                e = event("ping", cancelable=cancelable)
                self.assertIs(rect.dispatch_event(e), result)
                self.assertIs(e.default_prevented, not result)

    def test_event_state_during_and_after_dispatch(self):
        _, g, rect = parts(load())
        e = event("ping")
        self.assertEqual(e.event_phase, Event.NONE_PHASE)
        self.assertIsNone(e.target)
        rect.dispatch_event(e)
        self.assertEqual(e.event_phase, 0)
        self.assertIsNone(e.current_target)
        self.assertIs(type(e.target), EventTarget)
        self.assertEqual(Element._cast_to(e.target).value.get_attribute("id"), "r")
        self.assertFalse(e.is_trusted)
        self.assertGreater(e.time_stamp, 0)

    def test_listeners_are_registered_once_and_removed_by_type_and_phase(self):
        _, _, rect = parts(load())
        (a,) = listeners("a")
        rect.add_event_listener("ping", a)
        rect.add_event_listener("ping", a)
        rect.add_event_listener("ping", a, True)
        rect.remove_event_listener("ping", a, True)
        rect.remove_event_listener("pong", a)
        rect.dispatch_event(event("ping"))
        self.assertEqual(str(a), "a@2:rect")
        rect.remove_event_listener("ping", a)
        rect.dispatch_event(event("ping"))
        self.assertEqual(str(a), "a@2:rect")

    def test_a_null_type_is_the_type_null(self):
        # As a string conversion makes it, for listeners and events of every kind alike.
        def made(cls):
            return cls(None)

        def initialised(name):
            e = load().create_event(name)
            if name == "Event":
                e.init_event(None, True, True)
            elif name == "CustomEvent":
                CustomEvent._cast_to(e).value.init_custom_event(None, True, True, None)
            else:
                TimeEvent._cast_to(e).value.init_time_event(None, None, 0)
            return e

        cases = [("Event()", made, Event), ("CustomEvent()", made, CustomEvent), ("init_event", initialised, "Event"),
                 ("init_custom_event", initialised, "CustomEvent"), ("init_time_event", initialised, "TimeEvent")]
        for label, make, argument in cases:
            with self.subTest(label):
                e = make(argument)
                self.assertEqual(e.type, "null")
                target = EventTarget()
                (a,) = listeners("a")
                target.add_event_listener(None, a)
                target.dispatch_event(e)
                self.assertEqual(str(a), "a@2:-")

    def test_the_path_is_fixed_when_dispatch_starts(self):
        doc = load()
        root, g, rect = parts(doc)
        detach, up = listeners("d+detach", "up")
        rect.add_event_listener("ping", detach)
        root.add_event_listener("ping", up)
        rect.dispatch_event(event("ping"))
        self.assertEqual(str(detach), "d@2:rect up@3:svg")
        self.assertIsNone(g.first_child)

    def test_listeners_that_change_the_dispatch(self):
        # A listener added while the event is at a node waits for the next dispatch, one removed is skipped,
        # and initialising the event anew changes nothing until the dispatch is done.
        cases = [("a+add:n", "a@2:rect b@2:rect up@3:g", "a@2:rect b@2:rect n@2:rect up@3:g"),
                 ("a+remove:b", "a@2:rect up@3:g", "a@2:rect up@3:g"),
                 ("a+init", "a@2:rect b@2:rect up@3:g", "a@2:rect b@2:rect up@3:g")]
        for spec, first, second in cases:
            with self.subTest(spec=spec):
                _, g, rect = parts(load())
                a, b, up = listeners(spec, "b", "up")
                rect.add_event_listener("ping", a)
                rect.add_event_listener("ping", b)
                g.add_event_listener("ping", up)
                e = CustomEvent("ping")
                e.init_custom_event("ping", True, True, 5)
                rect.dispatch_event(e)
                self.assertEqual(str(a), first)
                self.assertEqual((e.type, e.detail, e.bubbles), ("ping", 5, True))
                e.init_custom_event("ping", True, True, 5)
                rect.dispatch_event(e)
                self.assertEqual(str(a), first + " " + second)

    def test_a_dispatch_that_fails_leaves_the_event_ready(self):
        # A listener that dispatches the event again is refused; one that throws ends the dispatch with its
        # error. Either way the event is left as a dispatch leaves it and can be dispatched again.
        for spec, error in [("a+dispatch", r"DOMException\): InvalidStateError: The event is already being "
                                           r"dispatched or was not initialized\."),
                            ("a+throw", r"InvalidOperationException\): The listener a failed")]:
            with self.subTest(spec=spec):
                _, g, rect = parts(load())
                a, up = listeners(spec, "up")
                rect.add_event_listener("ping", a)
                g.add_event_listener("ping", up)
                e = event("ping")
                with self.assertRaisesRegex(RuntimeError, error):
                    rect.dispatch_event(e)
                self.assertEqual((e.event_phase, e.current_target), (Event.NONE_PHASE, None))
                rect.remove_event_listener("ping", a)
                self.assertTrue(rect.dispatch_event(e))
                self.assertEqual(str(a), "a@2:rect up@3:g")

    def test_a_plain_event_target_dispatches_to_itself(self):
        target = EventTarget()
        (a,) = listeners("a")
        target.add_event_listener("ping", a)
        self.assertTrue(target.dispatch_event(event("ping")))
        self.assertEqual(str(a), "a@2:-")

    def test_refused_dispatches(self):
        doc = load()
        _, _, rect = parts(doc)
        with self.assertRaisesRegex(RuntimeError, r"DOMException\): InvalidStateError"):
            rect.dispatch_event(doc.create_event("Event"))
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            rect.dispatch_event(None)
        (handler,) = listeners("h")
        handler.handle_event(event("direct"))
        self.assertEqual(str(handler), "h@0:-")


class CreationTest(unittest.TestCase):
    def test_create_event_by_class_name(self):
        doc = load()
        cases = [("Event", Event), ("HTMLEvents", Event), ("MouseEvents", MouseEvent), ("mouseevent", MouseEvent),
                 ("KeyboardEvent", KeyboardEvent), ("WheelEvent", WheelEvent), ("CustomEvent", CustomEvent),
                 ("SVGZoomEvents", SVGZoomEvent)]
        for name, cls in cases:
            with self.subTest(name=name):
                e = doc.create_event(name)
                self.assertIs(type(e), Event)
                self.assertTrue(cls._cast_as(e).ok)
                self.assertEqual(e.type, "")
        with self.assertRaisesRegex(RuntimeError, r"DOMException\): NotSupportedError"):
            doc.create_event("ErrorEvent")
        root = SVGSVGElement._cast_to(doc.document_element).value
        self.assertTrue(MouseEvent._cast_as(root.create_event("MouseEvent")).ok)

    def test_constructed_events_start_plain(self):
        e = MouseEvent("click")
        self.assertEqual((e.type, e.bubbles, e.cancelable, e.button, e.buttons, e.client_x), ("click", False, False, 0, 0, 0))
        self.assertIsNone(e.view)
        e.init_event("dblclick", True, False)
        self.assertEqual((e.type, e.bubbles), ("dblclick", True))

    def test_svg_events(self):
        doc = load()
        zoom = SVGZoomEvent._cast_to(doc.create_event("SVGZoomEvent")).value
        rect = zoom.zoom_rect_screen
        self.assertEqual((rect.x, rect.y, rect.width, rect.height), (0, 0, 0, 0))
        self.assertEqual((zoom.previous_scale, zoom.new_scale), (1.0, 1.0))
        self.assertEqual((zoom.new_translate.x, zoom.previous_translate.y), (0, 0))
        # The zoom's rectangle and points are read only.
        for value, field in [(rect, "x"), (rect, "height"), (zoom.previous_translate, "x"),
                             (zoom.new_translate, "y")]:
            with self.subTest(field=field):
                with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
                    setattr(value, field, 5.0)
        timing = TimeEvent._cast_to(doc.create_event("TimeEvents")).value
        self.assertEqual((timing.detail, timing.view), (0, None))
        timing.init_time_event("repeatEvent", doc.default_view, 3)
        self.assertEqual((timing.type, timing.detail, timing.bubbles, timing.cancelable), ("repeatEvent", 3, False, False))
        self.assertEqual(timing.view, doc.default_view)
        self.assertTrue(doc.document_element.dispatch_event(timing))
        timing.init_time_event("endEvent", None, -1)
        self.assertEqual((timing.type, timing.detail, timing.view), ("endEvent", -1, None))

    def test_error_events_made_by_the_runtime(self):
        for factory, cls in [("error_event", ErrorEvent), ("document_load_error_event", DocumentLoadErrorEvent)]:
            with self.subTest(factory=factory):
                e = testctl.make(factory, "bad markup|file:///a.svg|3|14", cls)
                self.assertEqual((e.type, e.message, e.file_name, e.line_no, e.col_no, e.error),
                                 ("error", "bad markup", "file:///a.svg", 3, 14, None))
                self.assertTrue(e.bubbles is False and isinstance(e, Event))

    def test_constants(self):
        self.assertEqual([Event.NONE_PHASE, Event.CAPTURING_PHASE, Event.AT_TARGET_PHASE, Event.BUBBLING_PHASE],
                         [0, 1, 2, 3])
        self.assertEqual([KeyboardEvent.DOM_KEY_LOCATION_STANDARD, KeyboardEvent.DOM_KEY_LOCATION_LEFT,
                          KeyboardEvent.DOM_KEY_LOCATION_RIGHT, KeyboardEvent.DOM_KEY_LOCATION_NUMPAD], [0, 1, 2, 3])
        self.assertEqual([WheelEvent.DOM_DELTA_PIXEL, WheelEvent.DOM_DELTA_LINE, WheelEvent.DOM_DELTA_PAGE],
                         [0, 1, 2])


class DetailTest(unittest.TestCase):
    def test_every_kind_of_value_comes_back(self):
        other = Event("x")
        values = [None, True, 7, -2 ** 40, 2.5, "text", b"bytes", decimal.Decimal("1.25"),
                  uuid.UUID("12345678-1234-5678-1234-567812345678"), datetime.timedelta(seconds=90),
                  datetime.datetime(2020, 5, 17, 10, 30)]
        for value in values:
            with self.subTest(value=value):
                e = CustomEvent("c")
                e.init_custom_event("c", False, False, value)
                self.assertEqual(e.detail, value)
        e = CustomEvent("c")
        e.init_custom_event("c", False, False, other)
        self.assertEqual(e.detail.type, "x")

    def test_sequences_are_copied(self):
        inner = [2.5, None]
        given = [1, "a", inner, ("t", 3)]
        e = CustomEvent("c")
        e.init_custom_event("c", True, False, given)
        inner.append("later")
        given.append("later")
        detail = e.detail
        self.assertEqual(len(detail), 4)
        self.assertEqual([detail[0], detail[1], list(detail[2]), list(detail[3])], [1, "a", [2.5, None], ["t", 3]])

    def test_a_new_custom_event_has_no_detail(self):
        self.assertIsNone(CustomEvent("c").detail)


if __name__ == "__main__":
    unittest.main()
