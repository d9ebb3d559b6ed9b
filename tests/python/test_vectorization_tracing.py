"""Traces of points: smoothing, simplifying and building path data from them."""
import math
import re
import unittest

import pexalo.graphix as graphix
from pexalo.svg import imagevectorization as iv

P = graphix.PointF


def square(size=10.0):
    return [P(0.0, 0.0), P(size, 0.0), P(size, size), P(0.0, size), P(0.0, 0.0)]


def circle(radius=40.0, steps=64):
    points = [P(50 + radius * math.cos(2 * math.pi * k / steps), 50 + radius * math.sin(2 * math.pi * k / steps))
              for k in range(steps)]
    return points + [points[0]]


def numbers(d):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", d)]


def cubic(p0, p1, p2, p3, t):
    u = 1 - t
    return tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d for a, b, c, d in zip(p0, p1, p2, p3))


def curve_points(d, samples=8):
    """Points along the cubic and line segments of path data made of M, C, L and Z."""
    out, cur = [], None
    for cmd, args in re.findall(r"([MCLZ])([^MCLZ]*)", d):
        v = numbers(args)
        if cmd == "M":
            cur = (v[0], v[1])
        elif cmd == "L":
            cur = (v[0], v[1])
            out.append(cur)
        elif cmd == "C":
            p1, p2, p3 = (v[0], v[1]), (v[2], v[3]), (v[4], v[5])
            out.extend(cubic(cur, p1, p2, p3, k / samples) for k in range(1, samples + 1))
            cur = p3
    return out


class SmootherAndSimplifierTest(unittest.TestCase):
    def test_smoothing_averages_neighbours(self):
        s = iv.ImageTraceSmoother(1)
        open_trace = [P(0.0, 0.0), P(1.0, 3.0), P(2.0, 0.0), P(3.0, 3.0)]
        self.assertEqual(list(s.smooth(open_trace)), [P(0.0, 0.0), P(1.0, 1.0), P(2.0, 2.0), P(3.0, 3.0)])
        closed = list(s.smooth(square()))
        self.assertEqual(closed[0], closed[-1])  # a closed trace stays closed
        self.assertAlmostEqual(closed[0].x, 10 / 3, places=5)
        self.assertEqual(list(iv.ImageTraceSmoother(0).smooth(open_trace)), open_trace)
        self.assertEqual(iv.ImageTraceSmoother(severity=3).extent, 3)

    def test_simplifying_drops_points_near_the_line(self):
        trace = [P(0.0, 0.0), P(1.0, 0.1), P(2.0, -0.1), P(3.0, 0.0), P(3.0, 5.0)]
        self.assertEqual(list(iv.ImageTraceSimplifier(0.5).simplify(trace)), [P(0.0, 0.0), P(3.0, 0.0), P(3.0, 5.0)])
        self.assertEqual(len(list(iv.ImageTraceSimplifier(0.0).simplify(trace))), 5)
        dense = [P(float(x), 0.0) for x in range(11)] + [P(10.0, 10.0), P(0.0, 10.0), P(0.0, 0.0)]
        self.assertEqual(list(iv.ImageTraceSimplifier().simplify(dense)), square())

    def test_a_simplified_trace_stays_within_the_tolerance(self):
        def distance(p, a, b):  # from p to the segment a-b
            dx, dy = b.x - a.x, b.y - a.y
            t = 0 if dx == dy == 0 else max(0, min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy)))
            return math.hypot(p.x - a.x - t * dx, p.y - a.y - t * dy)
        traces = [
            [P(0.0, 0.0), P(10.0, 0.0), P(3.0, 0.0)],  # turns back along its own line
            [P(0.0, 0.0), P(5.0, 0.0), P(5.0, 0.0), P(-4.0, 0.0), P(8.0, 0.2)],
            [P(0.0, 0.0), P(4.0, 0.0), P(4.0, 0.3), P(1.0, 0.3), P(9.0, 0.0)],
            circle(),
        ]
        for tolerance in (0.0, 0.25, 2.0):
            for trace in traces:
                with self.subTest(tolerance=tolerance, trace=trace[:3]):
                    kept = list(iv.ImageTraceSimplifier(tolerance).simplify(trace))
                    self.assertEqual((kept[0], kept[-1]), (trace[0], trace[-1]))
                    worst = max(min(distance(p, a, b) for a, b in zip(kept, kept[1:])) for p in trace)
                    self.assertLessEqual(worst, tolerance + 1e-5)

    def test_smoothing_keeps_a_straight_run(self):
        run = [P(float(x), 2.0 * x) for x in range(9)]
        for extent in (1, 3, 1000):
            with self.subTest(extent=extent):
                self.assertEqual(list(iv.ImageTraceSmoother(extent).smooth(run)), run)

    def test_points_far_apart_near_the_float_range(self):
        # Their differences are beyond the range of a single float, not of what is computed from them.
        far = [P(-3e38, 0.0), P(3e38, 3e38), P(-3e38, 1.0)]
        self.assertEqual(list(iv.ImageTraceSimplifier(0.5).simplify(far)), far)
        corners = [P(3e38, -3e38), P(-3e38, 3e38), P(3e38, 3e38), P(3e38, -3e38)]
        for builder in (iv.BezierPathBuilder(), iv.SplinePathBuilder(0.0), iv.SplinePathBuilder(1.0)):
            with self.subTest(builder=type(builder).__name__):
                d = builder.build(corners)
                self.assertTrue(all(math.isfinite(float(v)) for v in re.findall(r"[^ MCLZ]+", d)), d)

    def test_results_chain_in_managed_code(self):
        smoothed = iv.ImageTraceSmoother(2).smooth(circle())
        simplified = iv.ImageTraceSimplifier(0.2).simplify(smoothed)
        self.assertLess(len(list(simplified)), len(list(smoothed)))
        self.assertTrue(iv.BezierPathBuilder().build(simplified).endswith("Z"))
        self.assertEqual(list(iv.ImageTraceSmoother().smooth(p for p in square())), list(iv.ImageTraceSmoother().smooth(square())))

    def test_bad_values(self):
        cases = [(iv.ImageTraceSmoother, -1), (iv.ImageTraceSimplifier, -0.5), (iv.SplinePathBuilder, 1.5)]
        for kind, value in cases:
            with self.subTest(kind=kind.__name__):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
                    kind(value)
        b = iv.BezierPathBuilder()
        for name, value in [("error_threshold", 0.0), ("max_iterations", 0)]:
            with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
                setattr(b, name, value)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            iv.ImageTraceSmoother().smooth(None)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
            b.build([P(0.0, 0.0), P(float("nan"), 1.0)])


class PathBuilderTest(unittest.TestCase):
    def test_corners_stay_sharp(self):
        self.assertEqual(iv.BezierPathBuilder().build(square()), "M 0 0 L 10 0 L 10 10 L 0 10 L 0 0 Z")
        self.assertEqual(iv.BezierPathBuilder().build([P(0.0, 0.0), P(5.0, 5.0)]), "M 0 0 L 5 5")
        self.assertEqual(iv.BezierPathBuilder().build([]), "")

    def test_curves_follow_the_trace(self):
        for error in (0.25, 2.0):
            b = iv.BezierPathBuilder()
            b.error_threshold = error
            d = b.build(circle())
            self.assertRegex(d, r"^M [\d.]+ [\d.]+( C [-\d. ]+)+ Z$")
            worst = max(abs(math.hypot(x - 50, y - 50) - 40) for x, y in curve_points(d))
            self.assertLess(worst, 4 * error + 0.5, d)
        few = iv.BezierPathBuilder()
        few.max_iterations = 1
        self.assertLessEqual(few.build(circle()).count("C"), 2)

    def test_repeated_points_add_no_step(self):
        trace = [P(0.0, 0.0), P(0.0, 0.0), P(5.0, 5.0), P(5.0, 5.0), P(10.0, 0.0)]
        for builder in (iv.BezierPathBuilder(), iv.SplinePathBuilder(0.0)):
            with self.subTest(builder=type(builder).__name__):
                values = numbers(builder.build(trace))
                self.assertTrue(all(0 <= v <= 10 for v in values), values)  # no control point points back
                self.assertEqual(builder.build([P(1.0, 2.0), P(1.0, 2.0)]), "M 1 2")

    def test_smoother_of_a_builder(self):
        b = iv.BezierPathBuilder()
        self.assertIsNone(b.trace_smoother)
        b.trace_smoother = iv.ImageTraceSmoother(1)
        self.assertIsInstance(b.trace_smoother, iv.ImageTraceSmoother)
        self.assertNotEqual(b.build(square()), iv.BezierPathBuilder().build(square()))

    def test_spline_tension(self):
        straight = iv.SplinePathBuilder(1.0).build(square())
        # At full tension the controls sit on the ends: straight sides.
        for _, args in re.findall(r"(C)([^CZ]*)", straight):
            v = numbers(args)
            self.assertEqual(len(set(zip(v[0::2], v[1::2]))), 2, straight)
        round_ = iv.SplinePathBuilder(0.0).build(square())
        self.assertIn("-1.667", round_)
        s = iv.SplinePathBuilder(iv.ImageTraceSmoother(1), iv.ImageTraceSimplifier(0.1), 0.5)
        self.assertIsInstance(s.trace_simplifier, iv.ImageTraceSimplifier)
        self.assertEqual(s.tension, 0.5)
        self.assertTrue(s.build(circle()).startswith("M "))


if __name__ == "__main__":
    unittest.main()
