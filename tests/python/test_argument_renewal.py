"""A call acts only on the objects it was given: when converting a later argument runs Python that
re-initialises the wrapper of an earlier one, the handle the call read for it is gone (and its slot may
already name a new object), so the call refuses instead of acting on whatever took the slot. Managed code that reads a sequence argument
(running its Python) takes the objects of its other arguments first."""

import io
import unittest

import pexalo.svg as svg
from pexalo.svg.imagevectorization import ImageTraceSimplifier, ImageTraceSmoother, SplinePathBuilder
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice

SOURCE = '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="2" height="2"/></svg>'
REFUSAL = "an object given to this call was re-initialised while its arguments were converted"


class Sink(io.RawIOBase):
    def __init__(self):
        self.size = 0

    def writable(self):
        return True

    def write(self, b):
        n = memoryview(b).nbytes
        self.size += n
        return n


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
        device after its turn, or in a sequence whose length does: the error raised, if any, and what each
        stream received."""
        given, renewed, unrelated, keep = Sink(), Sink(), Sink(), []
        device = ImageDevice(given)

        def again():
            if not keep:
                device.__init__(renewed)
                keep.append(ImageDevice(unrelated))  # takes the slot the device let go of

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

    def build(self, renew):
        """A path builder made of a smoother that a keyword comparison may re-initialise after its turn: the
        error raised, if any, and the extent of the smoother the builder holds."""
        smoother, keep = ImageTraceSmoother(3), []

        def again():
            if not keep:
                smoother.__init__(7)
                keep.append(ImageTraceSmoother(9))  # takes the slot the smoother let go of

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
            ("constructor", self.build, False, (None, 3)),
            ("constructor, renewed", self.build, True, (REFUSAL, None)),
        ]
        for what, call, renew, expected in cases:
            with self.subTest(what):
                self.assertEqual(call(renew), expected)


if __name__ == "__main__":
    unittest.main()
