"""A call acts only on the objects it was given: when converting a later argument runs Python that
re-initialises the wrapper of an earlier one, the handle the call read for it is gone (and its slot may
already name a new object), so the call refuses instead of acting on whatever took the slot. Managed code that reads a sequence argument
(running its Python) takes the objects of its other arguments first. When another thread re-initialises
the wrapper meanwhile, the handle the call read stays its own until the call has entered managed code, so
the call acts on the object the wrapper held when its turn came."""

import io
import os
import threading
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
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
        inside, release = threading.Event(), threading.Event()

        def blocked():
            inside.set()
            release.wait()

        source = {key("source", blocked): svg.SVGDocument(SOURCE, ".")}
        thread = threading.Thread(target=lambda: SvgRenderer().render(ImageDevice(Sink()), **source))
        thread.start()
        inside.wait()
        try:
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
        finally:
            release.set()
            thread.join()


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


if __name__ == "__main__":
    unittest.main()
