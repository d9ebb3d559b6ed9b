"""The start-up of ``import pexalo.svg``: its result, the version objects, and every failing step's code and
cause. Failing imports run in a fresh interpreter, since a process imports the module only once."""

import enum
import os
import subprocess
import sys
import textwrap
import types
import unittest

import pexalo.svg as svg


def run_python(code, **env):
    """Runs `code` in a fresh interpreter with the test's path and `env`; returns (exit status, output)."""
    full_env = dict(os.environ)
    full_env.update(env)
    proc = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=full_env, capture_output=True,
                          text=True, timeout=60)
    return proc.returncode, proc.stdout + proc.stderr


# Prints the ImportError and its chain of causes, one "<type>: <message>" line each.
REPORT_IMPORT = """
try:
    import pexalo.svg
    print("imported")
except ImportError as e:
    err = e
    while err is not None:
        print("%s: %s" % (type(err).__name__, err))
        err = err.__cause__
"""


class StartUpResult(unittest.TestCase):
    def test_versions(self):
        self.assertEqual(str(svg.VERSION), "26.9.0.0")
        self.assertEqual(repr(svg.VERSION), "<pexalo.svg._ModuleVersionType: 26.9.0.0>")
        self.assertEqual((svg.VERSION.major, svg.VERSION.minor, svg.VERSION.patch, svg.VERSION.sub), (26, 9, 0, 0))
        self.assertEqual(svg.VERSION.view, "26.9.0.0")
        self.assertEqual(str(svg._BACKWARD_COMPATIBILITY_THRESHOLD), "22.6.0.0")
        self.assertIs(type(svg.VERSION), svg._ModuleVersionType)

    def test_version_hash_is_fnv1a_of_the_four_numbers(self):
        h = 2166136261
        for byte in b"".join(n.to_bytes(4, "little", signed=True) for n in (26, 9, 0, 0)):
            h = ((h ^ byte) * 16777619) % 2**32
        if h >= 2**31:
            h -= 2**32
        self.assertEqual(hash(svg.VERSION), -2 if h == -1 else h)

    def test_version_comparisons(self):
        v, t = svg.VERSION, svg._BACKWARD_COMPATIBILITY_THRESHOLD
        self.assertTrue(v == v)
        self.assertTrue(t < v and v > t and t <= v and v >= t and v != t)
        self.assertNotEqual(v, "26.9.0.0")
        self.assertNotEqual(v, (26, 9, 0, 0))
        with self.assertRaises(TypeError):
            v < 1

    def test_version_type_is_closed(self):
        with self.assertRaises(TypeError):
            svg._ModuleVersionType()
        with self.assertRaises(TypeError):
            type("Sub", (svg._ModuleVersionType,), {})
        with self.assertRaises(AttributeError):
            svg.VERSION.major = 1

    def test_module_attributes(self):
        self.assertEqual(svg._FieldDescrType.__name__, "_FieldDescrType")
        self.assertEqual(svg._MixMethodDescrType.__name__, "_MixMethodDescrType")
        self.assertEqual(svg.__package__, "pexalo.svg")
        self.assertEqual(svg.__path__, [])
        self.assertNotIn("pexalo.svg._wrpgen", sys.modules)
        self.assertEqual(svg._wrpgen._interop.__name__, "pexalo.svg._wrpgen._interop")

    def test_pyinstaller_hook_dirs(self):
        dirs = svg.get_pyinstaller_hook_dirs()
        here = os.path.dirname(svg.__file__)
        expected = [os.path.join(here, "__pyinstaller")] + [
            os.path.join(here, name, "__pyinstaller") for name in ("svg", "graphix", "introspex", "lifekeep", "trellum")
        ]
        self.assertEqual(dirs, expected)
        self.assertIn("PyInstaller hooks", svg.get_pyinstaller_hook_dirs.__doc__)


class StartUpFailures(unittest.TestCase):
    """Each failing step gives its code, chained to the reason."""

    def expect_report(self, prelude, lines, **env):
        status, out = run_python(prelude + REPORT_IMPORT, **env)
        self.assertEqual(status, 0, out)
        got = out.strip().splitlines()
        self.assertEqual(len(got), len(lines), out)
        for line, expected in zip(got, lines):
            self.assertTrue(line.startswith(expected), "%r does not start with %r\n%s" % (line, expected, out))

    def test_missing_sibling(self):
        cases = [
            ("pexalo.graphix", -1009),
            ("pexalo.introspex", -1009),
            ("pexalo.lifekeep", -1008),
        ]
        for module, code in cases:
            with self.subTest(module=module):
                self.expect_report(
                    "import sys; sys.modules[%r] = None\n" % module,
                    [
                        "ImportError: One or more errors occurred while loading the module 'pexalo.svg' (%d)" % code,
                        "ImportError: Unable to import module dependencies. Cannot import the %s module. The module "
                        "not found" % module,
                        "ModuleNotFoundError: import of %s halted" % module,
                    ],
                )

    def test_sibling_version_attributes_of_another_kind_are_refused(self):
        for value in ("'24.5.3.0'", "object()", "None"):
            with self.subTest(value=value):
                prelude = (
                    "import sys, types\n"
                    "fake = types.ModuleType('pexalo.graphix'); fake.VERSION = %s\n"
                    "fake._BACKWARD_COMPATIBILITY_THRESHOLD = fake.VERSION\n"
                    "sys.modules['pexalo.graphix'] = fake\n" % value
                )
                self.expect_report(
                    prelude,
                    [
                        "ImportError: One or more errors occurred while loading the module 'pexalo.svg' (-1009)",
                        "ImportError: Unable to import module dependencies. Cannot import the pexalo.graphix module. "
                        "The pexalo.graphix module found does not have 'VERSION' attribute",
                    ],
                )

    def test_sibling_without_a_capsule(self):
        prelude = "import pexalo.introspex as x; del x._C_APIT_Enum\n"
        self.expect_report(
            prelude,
            [
                "ImportError: One or more errors occurred while loading the module 'pexalo.svg' (-1009)",
                "ImportError: can't import capsule 'pexalo.introspex._C_APIT_Enum'",
                "AttributeError:",
            ],
        )

    def test_binding_failures(self):
        cases = [
            ("Pexalo.WrpGen.Interop.ExchangeHost.InitServices", "ExchangeHost", "InitServices"),
            ("Pexalo.WrpGen.Interop.ExchangeHost.SetPyStrBuilderCallback", "ExchangeHost", "SetPyStrBuilderCallback"),
            ("Pexalo.WrpGen.Interop.ObjectHost.Dispose", "ObjectHost", "Dispose"),
        ]
        for binding, host, method in cases:
            with self.subTest(binding=binding):
                prelude = "import pexalo, _pexalo_testctl as t; t.fail_binding(%r)\n" % binding
                self.expect_report(
                    prelude,
                    [
                        "ImportError: One or more errors occurred while loading the module 'pexalo.svg' (-1007)",
                        "TypeError: While initializing the host for the 'Pexalo.WrpGen.Interop.%s "
                        "(Assembly=WrpInterop.Pexalo.Svg)' type, an error occurred - Method '%s' not found (error="
                        % (host, method),
                    ],
                )

    def test_runtime_folder_without_the_wrapper_library(self):
        empty = os.path.dirname(os.path.abspath(__file__))
        self.expect_report(
            "",
            [
                "ImportError: One or more errors occurred while loading the module 'pexalo.svg' (-1007)",
                "RuntimeError:",
            ],
            NETCORE_WRAPPER_NETCORE_DIR_pexalo=empty,
        )

    def test_second_import_after_a_failed_one(self):
        code = """
            import pexalo, _pexalo_testctl as t
            t.fail_binding("Pexalo.WrpGen.Interop.ExchangeHost.InitServices")
            try:
                import pexalo.svg
            except ImportError as e:
                print("first:", e)
            t.clear_failures()
            import pexalo.svg
            print("second:", pexalo.svg.VERSION)
        """
        status, out = run_python(code)
        self.assertEqual(status, 0, out)
        self.assertIn("first: One or more errors occurred while loading the module 'pexalo.svg' (-1007)", out)
        self.assertIn("second: 26.9.0.0", out)


class StartUpCollector(unittest.TestCase):
    def test_import_leaves_the_collector_as_it_found_it(self):
        cases = [
            ("", "True"),
            ("gc.disable()\n", "False"),
            ("sys.modules['pexalo.lifekeep'] = None\n", "True"),  # a failing import too
        ]
        for before, expected in cases:
            with self.subTest(before=before):
                status, output = run_python(
                    "import gc, sys\n" + before + "try:\n    import pexalo.svg\nexcept ImportError:\n    pass\n"
                    "print(gc.isenabled())\n")
                self.assertEqual((status, output.strip()), (0, expected))


def enumerations(module, seen=None):
    """Every enumeration class of `module` and its submodules."""
    seen = set() if seen is None else seen
    for value in [getattr(module, name) for name in dir(module)]:
        if isinstance(value, types.ModuleType) and value.__name__.startswith("pexalo.svg") and value not in seen:
            seen.add(value)
            yield from enumerations(value, seen)
        elif isinstance(value, type) and issubclass(value, enum.Enum):
            yield value


# What the module adds to each enumeration class after making it: its builtins and the castable marker.
ADDED_TO_ENUMS = {"_as_uni_enum", "_cast_as", "_cast_from", "_cast_to", "_is_assignable", "_pexalo_clr_castable_obj",
                  "_reinterpret_obj", "_type_of", "get_type"}


def enum_surface(cls):
    """What a caller can see of an enumeration class, including what it makes of values that are no member.
    Attributes that only newer interpreters have read as None on older ones."""
    bits = 0
    for m in cls.__members__.values():
        bits |= m._value_
    values = list(range(2 * bits + 2))[:64] + [-1]
    iterable = sys.version_info >= (3, 11)  # flag members iterate over their bits from 3.11
    made = [(repr(cls(v)), str(cls(v)), list(cls(v)) if iterable else None) for v in values]
    members = [(name, repr(m), getattr(m, "_sort_order_", None)) for name, m in cls.__members__.items()]
    names = sorted(set(vars(cls)) - ADDED_TO_ENUMS - {"_member_map_", "_value2member_map_"})
    extras = [getattr(cls, name, None) for name in ("_boundary_", "_flag_mask_", "_all_bits_")]
    return (cls.__name__, cls.__qualname__, cls.__doc__, cls.__mro__[1:], extras, list(cls), members, names, made)


class EnumerationClasses(unittest.TestCase):
    def test_each_is_the_class_the_functional_call_makes(self):
        found = list(enumerations(svg))
        self.assertGreater(len(found), 100)
        for cls in found:
            with self.subTest(cls=cls.__name__):
                pairs = tuple((name, m._value_) for name, m in cls.__members__.items())
                self.assertEqual(enum_surface(cls), enum_surface(enum.IntFlag(cls.__name__, pairs)))


class EnumerationsOnFirstUse(unittest.TestCase):
    """The classes are made when first used; each case starts in a fresh interpreter that has used none."""

    def check(self, code):
        status, output = run_python("import pexalo.svg, pexalo.svg as svg\n" + textwrap.dedent(code))
        self.assertEqual((status, output.strip()), (0, "ok"))

    def test_listings_show_them_and_leave_the_module_plain(self):
        self.check("""
            assert "Sandbox" in dir(svg) and "SVGUnitTypes" in dir(svg)
            assert "__getattr__" not in dir(svg) and "__dir__" not in vars(svg)
            assert svg.Sandbox is vars(svg)["Sandbox"]
            assert svg.dom.ShadowRootMode is vars(svg.dom)["ShadowRootMode"]
            print("ok")
        """)

    def test_each_names_its_module_and_pickles(self):
        self.check("""
            import pickle
            value = svg.dom.ShadowRootMode(1)
            assert (svg.Sandbox.__module__, type(value).__module__) == ("pexalo.svg", "pexalo.svg.dom")
            assert pickle.loads(pickle.dumps(value)) is value
            print("ok")
        """)

    def test_a_star_import_takes_them(self):
        self.check("""
            from pexalo.svg import *
            assert SVGUnitTypes is svg.SVGUnitTypes and Sandbox.IMAGES == 2048
            print("ok")
        """)

    def test_a_result_before_the_attribute_is_a_member_of_the_module_class(self):
        self.check("""
            value = svg.Configuration().security
            assert type(value) is svg.Sandbox and value is svg.Sandbox.NONE
            print("ok")
        """)

    def test_threads_reading_one_first_get_one_class(self):
        self.check("""
            import threading
            seen, start = [], threading.Barrier(8)
            def read():
                start.wait()
                seen.append(svg.SVGRenderingIntent)
            threads = [threading.Thread(target=read) for _ in range(8)]
            for t in threads: t.start()
            for t in threads: t.join()
            assert len(seen) == 8 and all(c is svg.SVGRenderingIntent for c in seen)
            assert isinstance(svg.Configuration().security, svg.Sandbox)
            print("ok")
        """)

    def test_a_missing_name_is_refused_as_before(self):
        self.check("""
            for module, name in ((svg, "NoSuchName"), (svg.dom, "__all__"), (svg.dom, "__path__")):
                try:
                    getattr(module, name)
                except AttributeError as e:
                    assert str(e) == "module '%s' has no attribute '%s'" % (module.__name__, name), e
                else:
                    assert name == "__path__" and module.__path__ == [], name
            assert not hasattr(svg, "NoSuchName") and hasattr(svg, "SVGZoomAndPan")
            print("ok")
        """)


if __name__ == "__main__":
    unittest.main()
