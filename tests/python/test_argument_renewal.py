"""A call acts only on the objects it was given: when converting a later argument runs Python that
re-initialises the wrapper of an earlier one, the handle the call read for it is gone (and its slot may
already name a new object), so the call refuses instead of acting on whatever took the slot. Managed code that reads a sequence argument
(running its Python) takes the objects of its other arguments first. When another thread re-initialises
the wrapper meanwhile, the handle the call read stays its own until the call has entered managed code, so
the call acts on the object the wrapper held when its turn came."""

import contextlib
import ctypes
import io
import os
import threading
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
from collection_controls import PosingUuid
from pexalo.svg.imagevectorization import ImageTraceSimplifier, ImageTraceSmoother, SplinePathBuilder
from pexalo.svg.rendering import GraphicContext, SvgRenderer
from pexalo.svg.rendering.image import ImageDevice

SOURCE = '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="2" height="2"/></svg>'
REFUSAL = "an object given to this call was re-initialised while its arguments were converted"
STALE = "The handle does not refer to a live object."


class Sink(io.RawIOBase):
    def __init__(self):
        self.size = 0

    def writable(self):
        return True

    def write(self, b):
        n = memoryview(b).nbytes
        self.size += n
        return n


def on_thread(action):
    """Runs `action` on another thread while this one waits, the interpreter lock let go."""
    thread = threading.Thread(target=action)
    thread.start()
    thread.join()


def key(name, on_compare):
    """A keyword that the parser finds by hash as `name` and whose comparison runs `on_compare` first."""

    class Key(str):
        def __hash__(self):
            return hash(name)

        def __eq__(self, other):
            on_compare()
            return str.__eq__(name, other)

    return Key("zz")


@contextlib.contextmanager
def conversion_waiting():
    """A call on another thread whose conversion of its arguments waits in Python until the block ends."""
    inside, release = threading.Event(), threading.Event()

    def blocked():
        inside.set()
        release.wait()

    source = {key("source", blocked): svg.SVGDocument(SOURCE, ".")}
    thread = threading.Thread(target=lambda: SvgRenderer().render(ImageDevice(Sink()), **source))
    thread.start()
    inside.wait()
    try:
        yield
    finally:
        release.set()
        thread.join()


class Renewal(unittest.TestCase):
    def render(self, renew, by_sequence=False):
        """A document rendered onto a device by keyword, with a key whose comparison may re-initialise the
        device after its turn (on this thread, or on another with `renew` "thread"), or in a sequence whose
        length does: the error raised, if any, and what each stream received."""
        given, renewed, unrelated, keep = Sink(), Sink(), Sink(), []
        device = ImageDevice(given)

        def renewal():
            if not keep:
                device.__init__(renewed)
                keep.append(ImageDevice(unrelated))  # takes the slot the device let go of

        again = (lambda: on_thread(renewal)) if renew == "thread" else renewal

        document = svg.SVGDocument(SOURCE, ".")

        class Documents:
            def __len__(self):
                again()
                return 1

            def __getitem__(self, i):
                if i >= 1:
                    raise IndexError(i)
                return document

        try:
            if by_sequence:
                SvgRenderer().render(device, Documents())
            else:
                SvgRenderer().render(device, **{(key("source", again) if renew else "source"): document})
            error = None
        except RuntimeError as caught:
            error = str(caught)
        return error, (given.size > 0, renewed.size > 0, unrelated.size > 0)

    def render_beside_thread(self, renew):
        """A document rendered onto a device by keyword, with a key whose comparison waits for another thread
        that re-initialises an object of its own: that thread's objects are not this call's."""
        given, theirs = Sink(), ImageDevice(Sink())

        def elsewhere():
            on_thread(lambda: theirs.__init__(Sink()) if renew else None)

        document = svg.SVGDocument(SOURCE, ".")
        try:
            SvgRenderer().render(ImageDevice(given), **{key("source", elsewhere): document})
            return None, given.size > 0
        except RuntimeError as caught:
            return str(caught), given.size > 0

    def build(self, renew):
        """A path builder made of a smoother that a keyword comparison may re-initialise after its turn (on
        this thread, or on another with `renew` "thread"): the error raised, if any, and the extent of the
        smoother the builder holds."""
        smoother, keep = ImageTraceSmoother(3), []

        def renewal():
            if not keep:
                smoother.__init__(7)
                keep.append(ImageTraceSmoother(9))  # takes the slot the smoother let go of

        again = (lambda: on_thread(renewal)) if renew == "thread" else renewal

        tension = key("tension", again) if renew else "tension"
        try:
            return None, SplinePathBuilder(smoother, ImageTraceSimplifier(), **{tension: 0.5}).trace_smoother.extent
        except RuntimeError as caught:
            return str(caught), None

    def test_calls_act_on_what_they_were_given_or_refuse(self):
        cases = [
            # what, call, renew, expected (error, what was reached)
            ("method overloads", self.render, False, (None, (True, False, False))),
            ("method overloads, renewed", self.render, True, (REFUSAL, (False, False, False))),
            # read by managed code once the call began: it draws on the device it was given
            ("method, a sequence argument", lambda renew: self.render(renew, by_sequence=True), True,
             (None, (True, False, False))),
            ("another thread re-initialises its own object meanwhile", self.render_beside_thread, True,
             (None, True)),
            ("constructor", self.build, False, (None, 3)),
            ("constructor, renewed", self.build, True, (REFUSAL, None)),
            # renewed by another thread: the call keeps to the object it read
            ("method overloads, renewed by another thread", self.render, "thread", (None, (True, False, False))),
            ("constructor, renewed by another thread", self.build, "thread", (None, 3)),
        ]
        for what, call, renew, expected in cases:
            with self.subTest(what):
                self.assertEqual(call(renew), expected)

    def test_a_child_forked_while_another_thread_converts_frees_what_it_lets_go_of(self):
        # The converting thread is not in the child: its call never ends there, and must not keep the child's
        # handles waiting for it.
        with conversion_waiting():
            reader, writer = os.pipe()
            pid = os.fork()
            if pid == 0:
                before = testctl.live_handles()
                for _ in range(20):
                    svg.SVGDocument(SOURCE, ".")
                os.write(writer, b"%d" % (testctl.live_handles() - before))
                os._exit(0)
            os.close(writer)
            os.waitpid(pid, 0)
            self.assertEqual(os.read(reader, 32), b"0")
            os.close(reader)


def box(obj):
    """The number of the box that a wrapper's handle names (the bits below the box's generation)."""
    return (testctl.handle_of(obj) >> 4) & 0xFFFFFFFF


def context_in_box(number):
    """A new context in box `number`, freed during the call in progress: contexts are made and dropped until
    so many boxes wait for the calls to end that the longest waiting goes back into use. None if none does."""
    for _ in range(4 << 16):
        made = GraphicContext()
        if box(made) == number:
            return made
    return None


class FreedDuringCall(unittest.TestCase):
    """A handle freed while a call is in progress is not given to a new object before the call ends, or, once
    a great many boxes wait, its box is taken again with a new generation: managed code that reads it late
    finds it stale rather than naming another object."""

    def dash(self, at, on_thread, reuse=False):
        """A dash pattern set from a sequence whose length or item re-initialises the context (on this thread
        or, while the interpreter lock is let go, on another) and makes a new one, in the context's own box
        with `reuse`: the error raised, if any, and the patterns of the two contexts."""
        context, keep = GraphicContext(), []
        old_box = box(context)

        def again():
            if not keep:
                context.__init__()
                keep.append(context_in_box(old_box) if reuse else GraphicContext())

        def renew():
            if on_thread:
                thread = threading.Thread(target=again)
                thread.start()
                thread.join()
            else:
                again()

        class Pattern:
            def __len__(self):
                if at == "len":
                    renew()
                return 2

            def __getitem__(self, i):
                if i >= 2:
                    raise IndexError(i)
                if at == "item":
                    renew()
                return 3.0

        try:
            context.line_dash_pattern = Pattern()
            error = None
        except RuntimeError as caught:
            error = str(caught)
        made = keep[0].line_dash_pattern if keep[0] is not None else "not made in the old box"
        return error, context.line_dash_pattern, made

    def draw(self):
        """A render whose stream, written by managed code, re-initialises the device and makes a new one:
        what each stream received."""
        given, renewed, unrelated, keep = Sink(), Sink(), Sink(), []
        device = ImageDevice(given)
        write = given.write

        def renewing_write(b):
            if not keep:
                device.__init__(renewed)
                keep.append(ImageDevice(unrelated))
            return write(b)

        given.write = renewing_write
        SvgRenderer().render(device, svg.SVGDocument(SOURCE, "."))
        return given.size > 0, renewed.size > 0, unrelated.size > 0

    def test_a_handle_read_late_is_stale_never_another_object(self):
        cases = [(at, on_thread, False) for at in ("len", "item") for on_thread in (False, True)]
        # a call that outlasts a great many frees keeps only so many boxes waiting
        cases += [("len", False, True), ("item", True, True)]
        for at, on_thread, reuse in cases:
            with self.subTest(at=at, on_thread=on_thread, reuse=reuse):
                error, renewed, made = self.dash(at, on_thread, reuse)
                self.assertIn(STALE, error)
                self.assertIsNone(made)
                self.assertIsNone(renewed)

    def test_a_listener_freeing_a_wrapper_leaves_the_call_on_its_object(self):
        self.assertEqual(self.draw(), (True, False, False))


# The interpreter's call of an object with a tuple and a dictionary of its caller's, as `T(**d)` is on the
# older interpreters and any C caller may make it.
call_with = ctypes.pythonapi.PyObject_Call
call_with.restype = ctypes.py_object
call_with.argtypes = [ctypes.py_object, ctypes.py_object, ctypes.py_object]


class KeywordsEmptiedDuringCall(unittest.TestCase):
    """A constructor's keyword arguments whose dictionary a converter's Python empties: the call goes on with
    the objects it was given, which the dictionary alone held."""

    def test_arguments_outlive_their_dictionary(self):
        keywords = {}

        class Emptying(io.BytesIO):
            @property  # asked by the converter's instance tests
            def __class__(self):
                keywords.clear()
                return io.BytesIO

        # (class, its keyword arguments, what the made object shows)
        cases = [
            (svg.SVGDocument, lambda: {"content": Emptying(SOURCE.encode()), "base_uri": "file:///base/" + "b" * 9},
             lambda doc: (doc.document_element.local_name, doc.base_uri)),
            (svg.dom.attributes.DOMTreatNullAsAttribute,
             lambda: {"type": svg.SVGDocument._type_of(), "value": PosingUuid(keywords.clear)}, lambda made: type(made).__name__),
        ]
        expected = [("svg", "file:///base/bbbbbbbbb"), "DOMTreatNullAsAttribute"]
        for (cls, given, shown), want in zip(cases, expected):
            with self.subTest(cls.__name__):
                keywords.update(given())
                self.assertEqual(shown(call_with(cls, (), keywords)), want)


class Turns:
    """Calls on two threads, each of which waits inside, in Python, until the test lets it go on: `place`
    makes the call of a thread and calls its `wait` where it is to wait (a conversion, or managed code reading a
    stream). The test decides the order in which they begin and end, so that they overlap as it asks."""

    def __init__(self, place, rounds):
        self.gates = [tuple(threading.Semaphore(0) for _ in range(4)) for _ in range(2)]
        self.threads = [threading.Thread(target=self.run, args=(place, rounds[i], i)) for i in range(2)]
        for thread in self.threads:
            thread.start()

    def run(self, place, rounds, i):
        begin, entered, go, done = self.gates[i]

        def wait():
            entered.release()
            go.acquire()

        for _ in range(rounds):
            begin.acquire()
            place(wait)
            done.release()

    def begin(self, i):
        self.gates[i][0].release()
        self.gates[i][1].acquire()

    def end(self, i):
        self.gates[i][2].release()
        self.gates[i][3].acquire()

    def join(self):
        for thread in self.threads:
            thread.join()


def overlapping(place, churn, steps=8):
    """Calls of `place` on two threads that overlap without a pause, each beginning before the other ends,
    while this thread runs `churn` between each two: what `churn` gave at each step."""
    turns, seen = Turns(place, (steps + 1, steps)), []
    turns.begin(0)
    for step in range(steps):
        seen.append(churn())
        turns.begin(1)
        turns.end(0)
        turns.begin(0)
        seen.append(churn())
        turns.end(1)
    turns.end(0)
    turns.join()
    return seen


def dropped_documents(count=50):
    """Makes and drops `count` documents of 200 elements: the boxes their handles took."""
    source = SOURCE.replace("<rect", "<rect/>" * 199 + "<rect")
    return {box(svg.SVGDocument(source, ".")) for _ in range(count)}


class WaitsAreBounded(unittest.TestCase):
    """What is let go of while calls on other threads may still read it waits only for those calls: under a
    steady stream of overlapping calls it is freed, and a call that waits in Python for ever keeps only a
    bounded number of handles."""

    def test_a_conversion_that_waits_for_ever_keeps_a_bounded_number(self):
        before = testctl.live_handles()
        with conversion_waiting():
            dropped_documents(3000)
            self.assertLess(testctl.live_handles() - before, 300)
        self.assertLessEqual(testctl.live_handles(), before)

    def test_overlapping_conversions_free_what_waits(self):
        def converting(wait):
            SvgRenderer().render(ImageDevice(Sink()), **{key("source", wait): svg.SVGDocument(SOURCE, ".")})

        before = testctl.live_handles()
        grown = overlapping(converting, lambda: (dropped_documents(), testctl.live_handles() - before)[1])
        self.assertLess(max(grown), 200, grown)  # without the stream's pauses: 50 more at each step

    def test_overlapping_calls_give_their_boxes_back(self):
        class Waiting(io.RawIOBase):
            def __init__(self, wait):
                self.wait, self.data = wait, io.BytesIO(SOURCE.encode())

            def readable(self):
                return True

            def readinto(self, b):
                if self.wait:
                    self.wait, wait = None, self.wait
                    wait()
                return self.data.readinto(b)

        boxes = overlapping(lambda wait: svg.SVGDocument(Waiting(wait), "."), dropped_documents)
        self.assertLess(len(set().union(*boxes)), 4 * 50, "boxes are not taken again")

if __name__ == "__main__":
    unittest.main()
