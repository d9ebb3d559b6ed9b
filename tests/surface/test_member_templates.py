"""The member templates on generated types: overload trial and its messages, converters, properties,
enumeration widths, handles kept across a failed constructor, and readiness failures."""
import re
import subprocess
import sys
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
from recording import NOT_SUPPORTED, Calls, recorded



def refused(call):
    try:
        call()
    except RuntimeError as e:
        assert str(e).startswith(NOT_SUPPORTED), e
        return True
    return False


class OverloadTest(unittest.TestCase):
    def test_first_fitting_overload_is_called(self):
        cases = [((), {}, "PlatformException.ctor_000_PlatformException()"),
                 (("text",), {}, "PlatformException.ctor_001_PlatformException('text')"),
                 ((), {"message": None}, "PlatformException.ctor_001_PlatformException(None)")]
        for args, kwargs, call in cases:
            with self.subTest(args=args, kwargs=kwargs), Calls() as r:
                self.assertTrue(refused(lambda: svg.PlatformException(*args, **kwargs)))
            self.assertEqual(r.names, [call])

    def test_no_fitting_overload_lists_every_message_in_trial_order(self):
        with Calls() as r:
            with self.assertRaises(TypeError) as caught:
                svg.PlatformException(5)
        self.assertEqual(r.names, [])
        (messages,) = caught.exception.args
        self.assertIsInstance(messages, list)
        self.assertEqual(len(messages), 2)
        self.assertIn("argument", messages[0])  # the interpreter's own count message
        self.assertEqual(messages[1], "can't build String from 'int'")
        with self.assertRaises(TypeError) as caught:
            svg.PlatformException("a", "b")
        self.assertEqual(len(caught.exception.args[0]), 2)

    def test_overloads_refused_by_their_argument_tests_keep_the_converters_messages(self):
        doc = testctl.make("plain", "Pexalo.Svg.SVGDocument", svg.SVGDocument)
        zipped = testctl.make("plain", "Pexalo.Svg.Saving.SVGZSaveOptions", svg.saving.SVGZSaveOptions)
        with Calls() as r:
            self.assertTrue(refused(lambda: doc.save("out.svgz", zipped)))  # past a managed assignability test
        self.assertEqual(r.names, ["SVGDocument.call_011_Save(<Pexalo.Svg.SVGDocument>, 'out.svgz', "
                                   "<Pexalo.Svg.Saving.SVGZSaveOptions>)"])
        with Calls() as r:
            with self.assertRaises(TypeError) as caught:
                doc.save("out.svg", 5)
        self.assertEqual(r.names, [])
        (messages,) = caught.exception.args
        self.assertEqual(len(messages), 12)
        self.assertTrue(all("argument" in text for text in messages[:3]))
        self.assertEqual(messages[3:], [
            "can't build SVGSaveFormat value from 'int'", "can't build ResourceHandler value from 'str'",
            "can't build SVGSaveOptions value from 'int'", "can't build ResourceHandler value from 'str'",
            "can't build Url value from 'str'", "can't build Url value from 'str'", "can't build Url value from 'str'",
            "can't build ResourceHandler value from 'str'", "can't build SVGZSaveOptions value from 'int'"])

    def test_a_wrapper_refused_by_managed_code_keeps_its_converters_message(self):
        doc = testctl.make("plain", "Pexalo.Svg.SVGDocument", svg.SVGDocument)
        other = testctl.make("plain", "Pexalo.Svg.Configuration", svg.Configuration)
        with self.assertRaises(TypeError) as caught:
            doc.save("out.svg", other)
        (messages,) = caught.exception.args
        self.assertEqual(messages[5], "can't build SVGSaveOptions value from 'pexalo.svg.Configuration'")
        self.assertEqual(messages[11], "can't build SVGZSaveOptions value from 'pexalo.svg.Configuration'")
        # Outside a trial the same converter raises at once.
        with self.assertRaises(TypeError) as caught:
            doc.get_override_style(other, None)
        self.assertEqual(str(caught.exception), "can't build Element value from 'pexalo.svg.Configuration'")

    def test_a_call_of_types_seen_before_keeps_the_trial_order(self):
        # Calls of the same argument types may go straight to the overload that such a call took before;
        # one whose value that overload can't take goes on as a first call would, and an overload taken only
        # after an earlier one failed on the value is no shortcut for later calls.
        def calls(*args):
            with Calls() as r:
                self.assertTrue(refused(lambda: svg.drawing.Color.from_rgb(*args)))
            return r.names

        wide = calls(300, 0, 0)  # past the byte overload, which 300 overflows
        self.assertEqual(wide, ["Color.call_001_FromRgb(300, 0, 0)"])
        for _ in range(2):
            self.assertEqual(calls(1, 2, 3), ["Color.call_000_FromRgb(1, 2, 3)"])
            self.assertEqual(calls(300, 0, 0), wide)
        self.assertEqual(calls(1.0, 2.0, 3.0), ["Color.call_002_FromRgb(1, 2, 3)"])

        def messages():
            with self.assertRaises(TypeError) as caught:
                svg.drawing.Color.from_rgba(2**40, 0, 0, 0)
            return caught.exception.args[0]

        first = messages()
        self.assertEqual(len(first), 3)
        with Calls() as r:
            self.assertTrue(refused(lambda: svg.drawing.Color.from_rgba(1, 2, 3, 4)))
        self.assertEqual(r.names, ["Color.call_000_FromRgba(1, 2, 3, 4)"])
        self.assertEqual(messages(), first)

    def test_calls_of_the_types_of_a_remembered_call_pass_their_own_values(self):
        # Such calls store their arguments without the converters, as the first call's types settled: each
        # reaches the entry point with its own values (strings of every width, None for a class).
        doc = testctl.make("plain", "Pexalo.Svg.SVGDocument", svg.SVGDocument)
        zipped = testctl.make("plain", "Pexalo.Svg.Saving.SVGZSaveOptions", svg.saving.SVGZSaveOptions)
        save = "SVGDocument.call_%03d_Save(<Pexalo.Svg.SVGDocument>, %s, <Pexalo.Svg.Saving.SVGZSaveOptions>)"
        cases = [
            (doc.save, [(path, zipped) for path in ("a.svgz", "é.svgz", "ψ.svgz", "𝄞.svgz", "")],
             lambda path, _: save % (11, repr(path))),
            (doc.save, [(None, zipped)], lambda *_: save % (9, "null")),
            (svg.drawing.Color.from_rgb, [(1.5, 2.0, 3.0), (0.25, -1.0, 1e30)],
             lambda *rgb: "Color.call_002_FromRgb(%s)" % ", ".join("%g" % c for c in rgb)),
        ]
        for member, calls, expected in cases:
            for _ in range(2):
                for args in calls:
                    with self.subTest(args=args), Calls() as r:
                        self.assertTrue(refused(lambda: member(*args)))
                    self.assertEqual(r.names, [expected(*args)])

    def test_calls_of_many_types_in_turn_each_take_their_own_overload(self):
        # More shapes of one group than it keeps the overloads of, in turns: each call takes the overload a
        # first call of its types takes, whatever the calls before it took, and a call that fits none lists
        # every message.
        doc = testctl.make("plain", "Pexalo.Svg.SVGDocument", svg.SVGDocument)
        zipped = testctl.make("plain", "Pexalo.Svg.Saving.SVGZSaveOptions", svg.saving.SVGZSaveOptions)
        plain = testctl.make("plain", "Pexalo.Svg.Saving.SVGSaveOptions", svg.saving.SVGSaveOptions)
        url = testctl.make("plain", "Pexalo.Svg.Url", svg.Url)

        class Path(str):
            pass

        fmt = svg.saving.SVGSaveFormat.SVG
        cases = [(("p", zipped), 11), ((Path("p"), zipped), 11), (("p", plain), 5), ((url, zipped), 9),
                 ((url, plain), 8), ((url, fmt), 7), (("p", fmt), 3), ((url,), 0), (("p",), 1),
                 ((Path("p"), plain), 5), ((None, zipped), 9)]
        for _ in range(3):
            for args, overload in cases:
                with self.subTest(args=args), Calls() as r:
                    self.assertTrue(refused(lambda: doc.save(*args)))
                self.assertEqual([name.split("(")[0] for name in r.names], ["SVGDocument.call_%03d_Save" % overload])
            with self.assertRaises(TypeError) as caught:
                doc.save(url, 5)
            self.assertEqual(len(caught.exception.args[0]), 12)

    def test_single_signature_raises_the_parser_error_itself(self):
        with self.assertRaises(TypeError) as caught:
            svg.MimeType(5)
        self.assertEqual(str(caught.exception), "can't build String from 'int'")
        with self.assertRaises(TypeError) as caught:
            svg.MimeType()
        self.assertNotIsInstance(caught.exception.args[0], list)

    def test_keyboard_interrupt_in_a_trial_propagates(self):
        class Key(str):
            # The parser compares the keyword with this key while it looks for "message".
            def __hash__(self):
                return hash("message")

            def __eq__(self, other):
                raise KeyboardInterrupt

        with self.assertRaises(KeyboardInterrupt):
            svg.PlatformException(**{Key("other"): 1})


class KeywordTest(unittest.TestCase):
    class Name(str):
        pass

    def transform(self):
        return testctl.make("plain", "Pexalo.Svg.DataTypes.SVGTransform", svg.datatypes.SVGTransform)

    def test_each_shape_of_call_reaches_the_parameters_it_names(self):
        built = "".join(["t", "x"]), "".join(["t", "y"])  # equal to the names, but not the same strings
        F = type("F", (float,), {})
        cases = [("by position", lambda t: t.set_translate(1.5, 2.0)),
                 ("in order", lambda t: t.set_translate(tx=1.5, ty=2.0)),
                 ("reversed", lambda t: t.set_translate(ty=2.0, tx=1.5)),
                 ("after a positional", lambda t: t.set_translate(1.5, ty=2.0)),
                 ("from a mapping", lambda t: t.set_translate(**{"tx": 1.5, "ty": 2.0})),
                 ("made at run time", lambda t: t.set_translate(**dict(zip(built, (1.5, 2.0))))),
                 ("str subclass", lambda t: t.set_translate(**{self.Name("ty"): 2.0, self.Name("tx"): 1.5})),
                 ("float subclass", lambda t: t.set_translate(tx=F(1.5), ty=2.0))]
        t = self.transform()
        for name, call in cases:
            with self.subTest(name):
                self.assertEqual(recorded(lambda: call(t)),
                                 ["SVGTransform.call_000_SetTranslate(<Pexalo.Svg.DataTypes.SVGTransform>, 1.5, 2)"])

    def test_arguments_by_position_reach_the_call_whatever_their_class(self):
        # Exact floats go the straight way; a float subclass anywhere sends the whole call the general way, which
        # converts every argument again.
        F = type("F", (float,), {})
        t = self.transform()
        for args in [(1.5, 2.0), (F(1.5), 2.0), (1.5, F(2.0))]:
            with self.subTest(args=args):
                self.assertEqual(recorded(lambda: t.set_translate(*args)),
                                 ["SVGTransform.call_000_SetTranslate(<Pexalo.Svg.DataTypes.SVGTransform>, 1.5, 2)"])
        cases = [((1.5, 2), "numeric argument expected, got 'int'"),
                 ((None, 2.0), "numeric argument expected, got 'NoneType'"),
                 ((1.5,), "function missing required argument 'ty' (pos 2)"),
                 ((1.5, 2.0, 3.0), "function takes at most 2 arguments (3 given)")]
        for args, message in cases:
            with self.subTest(args=args), Calls() as r:
                with self.assertRaises(TypeError) as caught:
                    t.set_translate(*args)
                self.assertEqual(str(caught.exception), message)
            self.assertEqual(r.names, [])

    def test_calls_that_do_not_fit_keep_the_interpreters_messages(self):
        t = self.transform()
        cases = [
            ("missing", lambda: t.set_translate(tx=1.0), "function missing required argument 'ty' (pos 2)"),
            ("unknown", lambda: t.set_translate(tx=1.0, tz=2.0), "function missing required argument 'ty' (pos 2)"),
            ("one too many", lambda: t.set_translate(tx=1.0, ty=2.0, tz=3.0),
             "function takes at most 2 keyword arguments (3 given)"),
            ("by position and by name", lambda: t.set_translate(1.0, tx=2.0),
             "function missing required argument 'ty' (pos 2)"),
            # The interpreter's own checks, worded as each version words them: a key that is not a string is
            # refused before the call by newer versions, and left to the parser by older ones.
            ("twice by name", lambda: t.set_translate(tx=1.0, **{"tx": 2.0}),
             re.compile(r"^(SVGTransform\.)?set_translate\(\) got multiple values for keyword argument 'tx'$")),
            ("key not a string", lambda: t.set_translate(1.0, **{1: 2.0}),
             re.compile(r"^(keywords must be strings|function missing required argument 'ty' \(pos 2\))$")),
            ("value refused", lambda: t.set_translate(tx=1.0, ty="2"), "numeric argument expected, got 'str'"),
            ("value refused, reversed", lambda: t.set_translate(ty=None, tx=1.0),
             "numeric argument expected, got 'NoneType'"),
        ]
        for name, call, message in cases:
            with self.subTest(name), Calls() as r:
                with self.assertRaises(TypeError) as caught:
                    call()
                if isinstance(message, str):
                    self.assertEqual(str(caught.exception), message)
                else:
                    self.assertRegex(str(caught.exception), message)
            self.assertEqual(r.names, [])

    def test_keywords_choose_among_overloads(self):
        cases = [({"red": 1, "green": 2, "blue": 3}, "Color.call_000_FromRgb(1, 2, 3)"),
                 ({"blue": 3, "green": 2, "red": 1}, "Color.call_000_FromRgb(1, 2, 3)"),
                 ({"red": 300, "green": 2, "blue": 3}, "Color.call_001_FromRgb(300, 2, 3)"),  # past the byte one
                 ({"red": 1.0, "green": 2.0, "blue": 3.5}, "Color.call_002_FromRgb(1, 2, 3.5)"),
                 ({self.Name("red"): 1.0, "blue": 3.5, "green": 2.0}, "Color.call_002_FromRgb(1, 2, 3.5)")]
        for kwargs, call in cases:
            with self.subTest(kwargs=kwargs):
                self.assertEqual(recorded(lambda: svg.drawing.Color.from_rgb(**kwargs)), [call])
        with self.assertRaises(TypeError) as caught:
            svg.drawing.Color.from_rgb(red=1, green=2, bleu=3)
        self.assertEqual(caught.exception.args[0], ["function missing required argument 'blue' (pos 3)"] * 2 +
                         ["numeric argument expected, got 'int'"])


class ConverterTest(unittest.TestCase):
    def test_interface_argument(self):
        with Calls() as r:
            self.assertTrue(refused(lambda: svg.Configuration.set_extension(None)))
        self.assertEqual(r.names, ["Configuration.call_000_SetExtension(null)"])
        with self.assertRaises(TypeError) as caught:
            svg.Configuration.set_extension(5)
        self.assertEqual(str(caught.exception), "can't build IConfigurationExtension value from 'int'")

    def test_class_argument(self):
        mime = testctl.make("plain", "Pexalo.Svg.MimeType", svg.MimeType)
        with Calls() as r:
            self.assertTrue(refused(lambda: mime.equals(None)))
        self.assertEqual(r.names, ["MimeType.call_000_Equals(<Pexalo.Svg.MimeType>, null)"])
        with self.assertRaises(TypeError) as caught:
            mime.equals("text")
        self.assertEqual(str(caught.exception), "can't build MimeType value from 'str'")

    def test_enumeration_values_outside_their_width_overflow(self):
        config = testctl.make("plain", "Pexalo.Svg.Configuration", svg.Configuration)
        with self.assertRaises(OverflowError):
            config.security = svg.Sandbox(2**40)
        with self.assertRaises(OverflowError):
            svg.SVGZoomAndPan(70000)._as_uni_enum()
        with self.assertRaises(TypeError):
            config.security = 128
        with Calls() as r:
            self.assertTrue(refused(lambda: setattr(config, "security", svg.Sandbox.SCRIPTS | svg.Sandbox.FORMS)))
        self.assertEqual(r.names, ["Configuration.set_Security(<Pexalo.Svg.Configuration>, 160)"])

    def test_the_type_of_a_value_beyond_its_width_is_the_enumerations_type(self):
        # The value is cut to the width: whatever a combination holds, it is of the enumeration's type.
        cases = [(svg.SVGZoomAndPan, 70000), (svg.SVGZoomAndPan, 65536 | 1), (svg.dom.attributes.Accessors, 300),
                 (svg.Sandbox, 2**40), (svg.Sandbox, 2**32 | 32), (svg.builder.FillRule, 2**33)]
        for cls, value in cases:
            with self.subTest(cls=cls.__name__, value=value):
                self.assertEqual(repr(cls(value).get_type()), repr(cls._type_of()))
        with self.assertRaises(OverflowError):  # beyond what the interpreter reads as a C long
            svg.Sandbox(2**70).get_type()

    def test_unsigned_16_bit_property(self):
        zoom = testctl.make("plain", "Pexalo.Svg.ISVGZoomAndPan", svg.ISVGZoomAndPan)
        with self.assertRaises(OverflowError):
            zoom.zoom_and_pan = 70000
        with self.assertRaises(TypeError):
            zoom.zoom_and_pan = "1"


class PropertyTest(unittest.TestCase):
    def test_delete_raises_attribute_error_without_a_call(self):
        config = testctl.make("plain", "Pexalo.Svg.Configuration", svg.Configuration)
        with Calls() as r:
            with self.assertRaises(AttributeError):
                del config.security
        self.assertEqual(r.names, [])

    def test_read_only_property(self):
        mime = testctl.make("plain", "Pexalo.Svg.MimeType", svg.MimeType)
        with self.assertRaises(AttributeError):
            mime.type = "x"


class ItemSlotTest(unittest.TestCase):
    def test_index_width_and_managed_refusal(self):
        attributes = testctl.make("plain", "Pexalo.Svg.Collections.NamedNodeMap", svg.collections.NamedNodeMap)
        for index in (2**31, -2**31 - 1):
            with self.assertRaises(OverflowError) as caught:
                attributes[index]
            self.assertEqual(str(caught.exception), "the index (%d) is out of the INT32 range" % index)
        with Calls() as r:
            self.assertTrue(refused(lambda: attributes[-1]))  # not counted from the end: there is no length
        self.assertEqual(r.names, ["NamedNodeMap.btp_SqGetItem(<Pexalo.Svg.Collections.NamedNodeMap>, -1)"])
        with self.assertRaises(TypeError):
            len(attributes)


class HandleTest(unittest.TestCase):
    def test_failed_second_init_keeps_the_handle(self):
        mime = testctl.make("plain", "Pexalo.Svg.MimeType", svg.MimeType)
        before = testctl.handle_of(mime)
        live = testctl.live_handles()
        self.assertTrue(refused(lambda: mime.__init__("text/plain")))
        self.assertEqual(testctl.handle_of(mime), before)
        self.assertEqual(testctl.live_handles(), live)


class BuiltinTest(unittest.TestCase):
    def test_casts_from_the_type_graph(self):
        error = testctl.make("plain", "Pexalo.Svg.SVGException", svg.SVGException)
        result = svg.PlatformException._cast_to(error)
        self.assertEqual(result.status, 1)
        self.assertIs(type(result.value), svg.PlatformException)
        self.assertTrue(svg.PlatformException._is_assignable(error))
        self.assertFalse(svg.MimeType._is_assignable(error))
        self.assertEqual(svg.SVGException._cast_as(None).status, 0)
        self.assertFalse(svg.SVGException._is_assignable(42))
        self.assertEqual(error._cast_from(str).status, 0)

    def test_interface_builtins(self):
        with self.assertRaises(TypeError) as caught:
            svg.ISVGUnitTypes._reinterpret_obj(5)
        self.assertEqual(str(caught.exception), "cannot convert from  'int' to 'pexalo.svg.ISVGUnitTypes'")
        with self.assertRaises(TypeError) as caught:
            svg.ISVGUnitTypes()
        self.assertEqual(str(caught.exception), "type has no available constructor")

    def test_reinterpret_wants_a_managed_object(self):
        with self.assertRaises(TypeError) as caught:
            svg.MimeType._reinterpret_obj("x")
        self.assertEqual(str(caught.exception),
                         "_reinterpret_obj() expects a .Net Object argument, got a str object")


class ReadinessTest(unittest.TestCase):
    def run_fresh(self, script):
        code = "import pexalo.svg as svg, _pexalo_testctl as testctl\n" + script
        return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout

    def test_a_failed_base_chains_its_message(self):
        out = self.run_fresh(
            "testctl.fail_binding('WrpNs_Pexalo.WrpNs_Svg.WrpCs_Platform_0C90CB25.btp_CastTo')\n"
            "for attempt in range(2):\n"
            "    try: svg.SVGException(1)\n"
            "    except TypeError as e: print(e, '|', e.__cause__)\n")
        lines = out.splitlines()
        self.assertEqual(len(lines), 2)
        self.assertTrue(lines[0].startswith("one or more refereced type is not initialized | While initializing"))
        self.assertIn("Method 'btp_CastTo' not found", lines[0])
        self.assertEqual(lines[0], lines[1])

    def test_a_static_member_checks_its_own_host(self):
        out = self.run_fresh(
            "testctl.fail_binding('WrpNs_Pexalo.WrpNs_Svg.WrpCs_MimeType_30E76F6C.get_Type')\n"
            "try: svg.MimeType.from_file_extension('a.svg')\n"
            "except TypeError as e: print(e.__cause__ is None, e)\n"
            "print(svg.Sandbox.NONE._cast_from(None).status)\n")
        first, second = out.splitlines()
        self.assertTrue(first.startswith("True While initializing the host for the "
                                         "'WrpNs_Pexalo.WrpNs_Svg.WrpCs_MimeType_30E76F6C (Assembly="))
        self.assertIn("Method 'get_Type' not found", first)
        self.assertEqual(second, "0")


if __name__ == "__main__":
    unittest.main()
