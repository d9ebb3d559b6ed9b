"""The API description's reader: naming rules, derived orders, and mistakes that stop the build."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))

from apigen import naming  # noqa: E402
from apigen.entries import entries  # noqa: E402
from apigen.model import ApiError  # noqa: E402
from apigen.parser import read_tree  # noqa: E402
from apigen.resolve import resolve  # noqa: E402

ELEMENTS = "element string CBE911FC\n"


def load(files, dedent=True):
    with tempfile.TemporaryDirectory() as d:
        api = os.path.join(d, "api")
        os.makedirs(api)
        for name, text in files.items():
            with open(os.path.join(api, name), "w") as f:
                f.write(textwrap.dedent(text) if dedent else text)
        return resolve(read_tree(api))


class NamingTest(unittest.TestCase):
    def test_python_names(self):
        cases = [
            ("GetOverrideStyle", "get_override_style"), ("GetScreenCTM", "get_screen_ctm"),
            ("GetBBox", "get_b_box"), ("HrefBase64FromFile", "href_base_64_from_file"), ("In1", "in1"),
            ("URL", "url"), ("GetNamedItemNS", "get_named_item_ns"), ("RootElement", "root_element"),
        ]
        for managed, python in cases:
            self.assertEqual(naming.snake(managed), python, managed)

    def test_constant_names(self):
        for managed, python in [("NonePhase", "NONE_PHASE"), ("KHz", "K_HZ"), ("Em", "EM"),
                                ("SVG_WRONG_TYPE_ERR", "SVG_WRONG_TYPE_ERR")]:
            self.assertEqual(naming.upper_snake(managed), python, managed)

    def test_managed_wrapper_names(self):
        self.assertEqual(naming.managed_wrapper_name("Pexalo.Svg", "SVGDocument", "015C461F"),
                         "WrpNs_Pexalo.WrpNs_Svg.WrpCs_SVGDocum_015C461F")
        self.assertEqual(naming.managed_wrapper_name("Pexalo.Svg", "Url", "E74D10A9"),
                         "WrpNs_Pexalo.WrpNs_Svg.WrpCs_Url_E74D10A9")


ROOT_API = """\
    module Pexalo.Svg hash AA8C5C8B
    class Doc hash 00000001 wrapper 00000011
        marks _IDisposableWrapper
        ready disposable
        new()
        new(address: string)
        Save(path: string)
        Load(url: string) -> Doc
        Save(path: string, pretty: bool)
        Title: string get
        Mode: Mode get set
        const ZeroValue: uint16
        static Create() -> Doc
    enum Mode : uint16 hash 00000002 wrapper 00000012
        A
        B = 4
        C
        TEXT_BOTTOM
        RC4_40 managed RC4_40
    interface IBase hash 00000003 wrapper 00000013
        Name: string get
        Ping(x: int32)
        Pong() -> bool
    interface IDerived hash 00000004 wrapper 00000014
        marks IBase
        ready IBase
        use IBase.Ping
        Own() -> int32
        use IBase.*
"""


class DerivedTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.api = load({"_shared.api": ELEMENTS, "svg.api": ROOT_API, "svg.dom.api": """\
            module Pexalo.Svg.Dom hash 0000000A
            class Zed hash 00000005 wrapper 00000015
            class Alpha : Zed hash 00000006 wrapper 00000016
            class Alpha+Inner hash 00000007 wrapper 00000017
            enum Unit : int32 hash 00000008 wrapper 00000018
                convert in
                PX
            struct Value hash 00000009 wrapper 00000019
                new()
                Width: float get
            """})
        cls.types = {t.name: t for m in cls.api.modules for t in m.types}

    def test_binding_order(self):
        names = [e.name for e in entries(self.types["Doc"])]
        self.assertEqual(names, [
            "ctor_000_Doc", "ctor_001_Doc", "call_000_Save", "call_001_Save", "call_000_Load", "call_000_Create",
            "get_Title", "get_Mode", "set_Mode", "getsa_ZeroValue", "btp_TypeOf", "btp_CastTo",
            "btp_ReInterpretObj", "btp_CastAs", "btp_IsAssignable"])
        self.assertEqual([e.name for e in entries(self.types["IBase"])][-4:],
                         ["btp_TypeOf", "btp_CastTo", "btp_CastAs", "btp_IsAssignable"])
        # a value type's constructor binds first, and its casts take a VariantArg
        value = entries(self.types["Value"])
        self.assertEqual([e.name for e in value], [
            "ctor_000_Value", "get_Width", "btp_TypeOf", "btp_CastTo", "btp_ReInterpretObj", "btp_CastAs",
            "btp_IsAssignable"])
        self.assertEqual(value[-1].params, ["const VariantArg*"])

    def test_enumeration_values_count_on(self):
        self.assertEqual([(m.name, m.value) for m in self.types["Mode"].members],
                         [("A", 0), ("B", 4), ("C", 5), ("TEXT_BOTTOM", 6), ("RC4_40", 7)])

    def test_enumeration_members_managed_names(self):
        # Pascal case of the Python name, unless the line gives the name
        self.assertEqual([m.managed for m in self.types["Mode"].members], ["A", "B", "C", "TextBottom", "RC4_40"])

    def test_shared_members_stand_where_used(self):
        table = [(m.owner.name, m.pyname) for m in self.types["IDerived"].table]
        self.assertEqual(table, [("IBase", "ping"), ("IDerived", "own"), ("IBase", "name"), ("IBase", "pong")])
        self.assertTrue(all(getattr(m, "shared", False) for m in self.types["IBase"].members))

    def test_module_tree_and_orders(self):
        root = [m for m in self.api.modules if m.parent is None][0]
        self.assertEqual([c.python_name for c in root.children], ["pexalo.svg.dom"])
        dom = root.children[0]
        self.assertEqual([t.name for t in dom.own_types], ["Alpha", "Alpha+Inner", "Value", "Zed"])
        self.assertEqual(root.foreign_marks[0].name, "_IDisposableWrapper")

    def test_converters_exist_where_used(self):
        self.assertTrue(self.types["Doc"].uses_out)
        self.assertFalse(self.types["Doc"].uses_in)
        self.assertTrue(self.types["Mode"].uses_in and self.types["Mode"].uses_out)
        # an enumeration that only modules not yet described take asks for its argument converter
        self.assertTrue(self.types["Unit"].uses_in)
        self.assertFalse(self.types["Unit"].uses_out)
        self.assertEqual([m.name for m in self.types["Unit"].members], ["PX"])


class MistakeTest(unittest.TestCase):
    def assertStops(self, text, line, reason):
        with self.assertRaises(ApiError) as caught:
            load({"_shared.api": ELEMENTS, "svg.api": "module Pexalo.Svg hash AA8C5C8B\n" + text}, dedent=False)
        self.assertEqual(caught.exception.where.line, line, str(caught.exception))
        self.assertIn(reason, caught.exception.reason)
        self.assertTrue(str(caught.exception).startswith("api/svg.api:%d: " % line))

    def test_mistakes(self):
        cases = [
            ("class A hash 0000001 wrapper 00000011\n", 2, "eight upper-case"),
            ("class A hash 00000001\n", 2, "both 'hash"),
            ("class A hash 00000001 wrapper 00000011\nclass B hash 00000001 wrapper 00000012\n", 3, "taken by A"),
            ("class A : Nowhere hash 00000001 wrapper 00000011\n", 2, "no base class named Nowhere"),
            ("class A hash 00000001 wrapper 00000011\n    F(x: int32)\n    static F(x: bool)\n", 4,
             "all static or all instance"),
            ("class A hash 00000001 wrapper 00000011\n    F(pseudoElt: string)\n", 3, "snake case"),
            ("class A hash 00000001 wrapper 00000011\n    F(x: int32, x: bool)\n", 3, "appears twice"),
            ("class A hash 00000001 wrapper 00000011\n    F(x: Missing)\n", 3, "no type named Missing"),
            ("class A hash 00000001 wrapper 00000011\n    marks _IDisposableWrapper\n", 2, "disposable"),
            ("enum E : uint8 hash 00000001 wrapper 00000011\n    X = 256\n", 3, "does not fit"),
            ("enum E : int32 hash 00000001 wrapper 00000011\n    RC4_128\n", 3, "give the member's managed name"),
            ("enum E : int32 hash 00000001 wrapper 00000011\n    A_B managed ABee\n", 3, "gives A_BEE, not A_B"),
            ("enum E : int32 hash 00000001 wrapper 00000011\n    TEXT_BOTTOM managed TextBottom\n", 3, "goes without saying"),
            ("interface I hash 00000001 wrapper 00000011\n    new()\n", 3, "no constructor"),
            ("class A hash 00000001 wrapper 00000011\n    iter iterable\n", 3, "_IterableWrapper"),
            ("class A hash 00000001 wrapper 00000011\n    GetType() -> string\n", 3, "builtin"),
            ("class A hash 00000001 wrapper 00000011\n\tF()\n", 3, "tabs"),
            ("    F()\n", 2, "no type is open"),
            ("class A hash 00000001 wrapper 00000011\n    borrow iterable\n", 3, "borrows 'collection' or"),
        ]
        for text, line, reason in cases:
            with self.subTest(text=text):
                self.assertStops(text, line, reason)


class GenericOrderTest(unittest.TestCase):
    # A string array result gives the generic module an array type, its enumerable and its enumerator.
    MODULE = "module Pexalo.Svg hash AA8C5C8B\nclass A hash 00000001 wrapper 00000011\n    F() -> string[]\n"

    def module_types(self, order):
        from apigen import emit_generic

        api = load({"_shared.api": ELEMENTS + order, "svg.api": self.MODULE}, dedent=False)
        return emit_generic.emit_module_types(api).splitlines()[3:]

    def test_types_take_the_order_given(self):
        self.assertEqual(self.module_types("generic order iter CBE911FC\ngeneric order array CBE911FC\n"),
                         ["{&wrpPygn_tyds_CBE911FC_IterWrapper, iter},",
                          "{&wrpPygn_tyds_CBE911FC_ArrayWrapper, list_like},"])

    def test_mistakes(self):
        cases = [
            ("generic order array CBE911FC\n", 2, "leaves out iter CBE911FC"),
            ("generic order iter CBE911FC\ngeneric order array CBE911FC CBE911FC\n", 3, "array CBE911FC twice"),
            ("generic order iter CBE911FC\ngeneric order ilist CBE911FC\n", 3, "ilist CBE911FC, which is no type"),
            ("generic order list CBE911FC\n", 2, "the generic kind 'list' is none of"),
            ("generic order array CBE911F\n", 2, "eight upper-case"),
        ]
        for order, line, reason in cases:
            with self.subTest(order=order):
                with self.assertRaises(ApiError) as caught:
                    self.module_types(order)
                self.assertEqual((caught.exception.where.file, caught.exception.where.line),
                                 ("api/_shared.api", line), str(caught.exception))
                self.assertIn(reason, caught.exception.reason)


class OutputTest(unittest.TestCase):
    def test_output_is_the_same_whatever_the_hash_seed(self):
        # A file that comes out in another order is rewritten and recompiled on every run of the generator.
        def emit(seed, into):
            env = dict(os.environ, PYTHONHASHSEED=str(seed))
            subprocess.run([sys.executable, os.path.join(ROOT, "generator", "gen.py"), "emit",
                            os.path.join(ROOT, "api"), into], env=env, check=True)
            files = {}
            for folder, _, names in os.walk(into):
                for name in names:
                    path = os.path.join(folder, name)
                    with open(path, "rb") as f:
                        files[os.path.relpath(path, into)] = f.read()
            return files

        with tempfile.TemporaryDirectory() as d:
            first = emit(1, os.path.join(d, "a"))
            second = emit(2, os.path.join(d, "b"))
        self.assertEqual(first.keys(), second.keys())
        self.assertEqual([name for name in sorted(first) if first[name] != second[name]], [])


if __name__ == "__main__":
    unittest.main()
