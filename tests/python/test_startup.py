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

    def test_a_class_that_cannot_be_made_fails_the_import(self):
        cases = [
            ("del enum.IntFlag", ["ImportError: Unable to import the specified type IntFlag from the module enum.",
                                  "AttributeError: module 'enum' has no attribute 'IntFlag'"]),
            ("enum.IntFlag = int", ["AttributeError: type object 'int' has no attribute '_generate_next_value_'"]),
        ]
        for change, reason in cases:
            with self.subTest(change=change):
                self.expect_report("import enum\n%s\n" % change, [
                    "ImportError: One or more errors occurred while loading the module 'pexalo.svg' (-1006)",
                    "ImportError: Type initialization internal error (-1013) <pexalo.svg.builder.AlignmentBaseline>",
                ] + reason)

    def test_a_second_import_makes_them_again(self):
        code = """
            import enum
            saved = enum.IntFlag
            del enum.IntFlag
            try:
                import pexalo.svg
            except ImportError as e:
                print("first:", e)
            enum.IntFlag = saved
            import pexalo.svg as svg
            value = svg.Configuration().security
            print("second:", type(value) is svg.Sandbox, type(svg.builder.FillRule.NONZERO) is svg.builder.FillRule)
        """
        status, out = run_python(code)
        self.assertEqual(status, 0, out)
        self.assertIn("first: One or more errors occurred while loading the module 'pexalo.svg' (-1006)", out)
        self.assertIn("second: True True", out)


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

    def test_what_the_import_makes_goes_to_the_oldest_generation(self):
        # The young generations keep less than a tenth of what the import makes, and the collector finds nothing
        # to free, of the import's or of what the program left before it (the types module's class, say, where
        # the package imports it first). Objects that the program froze stay frozen, and a collector turned off
        # is left alone: the import's objects stay young then.
        young = "sum(len(gc.get_objects(g)) for g in (0, 1)) < 2000"
        cases = [
            ("", "print(gc.get_freeze_count() == 0, %s, gc.collect())" % young, "True True 0"),
            ("gc.freeze()\n", "print(gc.get_freeze_count() == frozen, %s, gc.collect())" % young, "True False 0"),
            ("gc.disable()\n", "print(gc.get_freeze_count() == 0, %s, gc.isenabled())" % young, "True False False"),
        ]
        for before, check, expected in cases:
            with self.subTest(before=before):
                status, output = run_python("import gc\n" + before + "frozen = gc.get_freeze_count()\n"
                                            "import pexalo.svg\n" + check + "\n")
                self.assertEqual((status, output.strip()), (0, expected))


def enumerations(module, seen=None):
    """Every enumeration class of `module` and its submodules."""
    seen = set() if seen is None else seen
    for value in list(vars(module).values()):
        if isinstance(value, types.ModuleType) and value.__name__.startswith("pexalo.svg") and value not in seen:
            seen.add(value)
            yield from enumerations(value, seen)
        elif isinstance(value, type) and issubclass(value, enum.Enum):
            yield value


def modules(module):
    """`module` and every submodule under it."""
    yield module
    for value in list(vars(module).values()):
        if isinstance(value, types.ModuleType) and value.__name__.startswith(module.__name__ + "."):
            yield from modules(value)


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


def same(a, b, cls_a, cls_b):
    """Whether `a` (of `cls_a`) and `b` (of `cls_b`) are the same thing to a caller: members stand for each other,
    containers compare item by item, dictionaries in order, plain values by value, anything else by identity."""
    if a is cls_a or b is cls_b:
        return a is cls_a and b is cls_b
    if type(a) is cls_a or type(b) is cls_b:
        return type(a) is cls_a and type(b) is cls_b and a == b and same_items(vars(a), vars(b), cls_a, cls_b)
    if type(a) is not type(b):
        return False
    if type(a) is dict:
        return same_items(a, b, cls_a, cls_b)
    if type(a) in (list, tuple):
        return len(a) == len(b) and all(same(x, y, cls_a, cls_b) for x, y in zip(a, b))
    if isinstance(a, types.MethodType):
        return a.__func__ is b.__func__ and same(a.__self__, b.__self__, cls_a, cls_b)
    if type(a) in (int, str, bool):
        return a == b
    return a is b


def same_items(a, b, cls_a, cls_b):
    return len(a) == len(b) and all(same(ka, kb, cls_a, cls_b) and same(va, vb, cls_a, cls_b)
                                    for (ka, va), (kb, vb) in zip(a.items(), b.items()))


def first_class_unlike_the_functional_calls():
    """The first enumeration class unlike the one the functional call makes, in its class dictionary (in order),
    its members' dictionaries, its metaclass or its flags (but for the attribute cache's); None when all are
    alike. For a fresh interpreter: values looked up since the import add to the classes' caches."""
    for cls in enumerations(svg):
        made = enum.IntFlag(cls.__name__, tuple((name, m._value_) for name, m in cls.__members__.items()))
        made.__module__ = cls.__module__
        own = {name: value for name, value in vars(cls).items() if name not in ADDED_TO_ENUMS}
        if not (type(cls) is type(made) and (cls.__flags__ ^ made.__flags__) & ~(1 << 19) == 0
                and same_items(own, dict(vars(made)), cls, made)):
            return cls
    return None


class EnumerationClasses(unittest.TestCase):
    def test_each_is_the_class_the_functional_call_makes(self):
        here = os.path.dirname(os.path.abspath(__file__))
        status, output = run_python("import test_startup as t\nprint(t.first_class_unlike_the_functional_calls())",
                                    PYTHONPATH=os.pathsep.join([here, os.environ.get("PYTHONPATH", "")]))
        self.assertEqual((status, output.strip()), (0, "None"))

    def test_each_behaves_as_the_class_the_functional_call_makes(self):
        found = list(enumerations(svg))
        self.assertEqual(len(found), 108)
        for cls in found:
            with self.subTest(cls=cls.__name__):
                pairs = tuple((name, m._value_) for name, m in cls.__members__.items())
                self.assertEqual(enum_surface(cls), enum_surface(enum.IntFlag(cls.__name__, pairs)))

    def test_each_names_its_module_and_pickles(self):
        import pickle
        for cls, module in ((svg.Sandbox, "pexalo.svg"), (svg.dom.ShadowRootMode, "pexalo.svg.dom"),
                            (svg.builder.FillRule, "pexalo.svg.builder")):
            with self.subTest(cls=cls.__name__):
                self.assertEqual(cls.__module__, module)
                for value in (list(cls)[-1], cls(0)):
                    self.assertIs(pickle.loads(pickle.dumps(value)), value)

    def test_results_are_members_of_the_module_classes(self):
        value = svg.Configuration().security
        self.assertIs(type(value), svg.Sandbox)
        self.assertIs(value, svg.Sandbox.NONE)


class EnumerationsAtImport(unittest.TestCase):
    """The classes are made and added during the import, in the place the modules' tables give them."""

    def test_modules_hold_them_as_plain_attributes(self):
        for module in modules(svg):
            with self.subTest(module=module.__name__):
                self.assertNotIn("__getattr__", vars(module))
                self.assertNotIn("__dir__", vars(module))
        self.assertIs(vars(svg)["Sandbox"], svg.Sandbox)
        self.assertIn("ShadowRootMode", vars(svg.dom))

    def test_attributes_in_the_order_they_are_added(self):
        given = {"__name__", "__doc__", "__package__", "__loader__", "__spec__"}  # by the interpreter, first
        own = [name for name in vars(svg.rendering) if name not in given]
        self.assertEqual(own, ["fonts", "image", "pdf", "skia", "xps", "AtPagePriority", "BooleanPathOp", "MediaType",
                               "SizingType", "CssOptions", "Device", "GlyphInfo", "GraphicContext", "IDevice",
                               "PageSetup", "Renderer", "RenderingOptions", "SvgRenderer", "TextInfo", "__path__"])
        own = [name for name in vars(svg.builder) if name not in given]
        kinds = [isinstance(vars(svg.builder)[name], enum.EnumMeta) for name in own]
        self.assertEqual((len(own), kinds), (76 + 119, [True] * 76 + [False] * 119))
        self.assertEqual(own[:76], sorted(own[:76]))

    def test_a_star_import_takes_them(self):
        namespace = {}
        exec("from pexalo.svg import *", namespace)
        self.assertIs(namespace["SVGUnitTypes"], svg.SVGUnitTypes)
        self.assertEqual(namespace["Sandbox"].IMAGES, 2048)


if __name__ == "__main__":
    unittest.main()
