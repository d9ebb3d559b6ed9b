"""The generated modules against their description: every type is present with its members and passes its
readiness check, importing binds no generated host, and every member reaches its entry point with the
arguments it was given."""
import enum
import subprocess
import sys
import unittest

import _pexalo_testctl as testctl
import pexalo.svg

from api_model import (API, TYPES, entries, generic_ref, generics_built, managed_wrapper_name, python_module,
                       python_type, uses_generics)

GENERICS = generics_built()

NOT_SUPPORTED = "Proxy error(NotSupportedException): "


class PresenceTest(unittest.TestCase):
    def test_modules(self):
        for m in API.modules:
            with self.subTest(module=m.python_name):
                module = python_module(m)
                self.assertEqual(module.__name__, m.python_name)
                self.assertEqual(module.__package__, m.python_name if m.children else m.parent.python_name
                                 if m.parent else m.python_name)
                self.assertEqual(getattr(module, "__path__", None), [] if m.children else None)

    def test_types_with_their_members(self):
        for t in TYPES:
            with self.subTest(type=t.name):
                cls = python_type(t)
                if t.kind == "enum":
                    self.assertTrue(issubclass(cls, enum.IntFlag))
                    self.assertEqual([(x.name, x.value) for x in t.members],
                                     [(x.name, int(getattr(cls, x.name))) for x in t.members])
                    self.assertIs(cls.__dict__["_pexalo_clr_castable_obj"], Ellipsis)
                    continue
                self.assertEqual(cls.__name__, t.simple)
                for member in t.table:
                    if member.kind in ("method", "prop"):
                        self.assertIn(member.pyname, cls.__dict__)
                for const in (x for x in t.members if x.kind == "const"):
                    self.assertIn(const.pyname, cls.__dict__)
                self.assertIs(cls.__dict__["_pexalo_clr_host"], Ellipsis if t.kind == "struct" else None)
                marks = cls.__dict__.get("_additional_interfaces")
                self.assertEqual(marks, cls.__dict__.get("_implicit_interfaces"))
                generic_marks = sum(m.resolved[0] == "generic" for m in t.marks)
                self.assertEqual(len(marks or ()), len(t.marks) - (0 if GENERICS else generic_marks))

    def test_every_type_passes_its_readiness_check(self):
        for t in TYPES:
            with self.subTest(type=t.name):
                if uses_generics(t) and not GENERICS:
                    with self.assertRaises(TypeError) as caught:
                        python_type(t)._type_of()
                    self.assertIn("generic collection", str(caught.exception.__cause__))
                    continue
                self.assertIsNotNone(python_type(t)._type_of())


class LazyBindingTest(unittest.TestCase):
    def test_import_binds_no_generated_host(self):
        # A binding made to fail after the import still fails: no generated host bound during the import.
        wrappers = [managed_wrapper_name(t.module.namespace, t.simple, t.wrapper) for t in TYPES]
        names = [".".join(["pexalo.svg"] + t.module.python_name.split(".")[2:] + t.name.split("+")) for t in TYPES]
        script = "\n".join([
            "import pexalo.svg, _pexalo_testctl as testctl, functools",
            "for w in %r: testctl.fail_binding(w + '.*')" % wrappers,
            "failed = 0",
            "for name in %r:" % names,
            "    cls = functools.reduce(getattr, name.split('.')[1:], pexalo)",
            "    try: cls._type_of()",
            "    except TypeError as e: failed += 'not found' in str(e)",
            "print(failed)",
        ])
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True)
        self.assertEqual(out.stdout.strip(), str(len(TYPES)))


# An integer that no narrower width takes, so that overloads that differ only in an integer width (an 8-bit
# and a 32-bit form under one keyword list) are each reached.
INTEGERS = {"int8": -100, "uint8": 200, "int16": -30000, "uint16": 60000, "int32": -2**31, "uint32": 2**32 - 1,
            "int64": -2**63, "uint64": 2**64 - 1}


def sample(ref, objects):
    """A value for a parameter and the text the recording stand-in shows for it."""
    if ref.form == "byref" and ref.arg.form == "name" and ref.arg.name == "object":
        return [None], "null"  # the caller's list; its item 0 crosses as the in-value
    if ref.form == "name" and ref.resolved is None:
        if ref.name in INTEGERS:
            return INTEGERS[ref.name], str(INTEGERS[ref.name])
        return {"string": ("s", "'s'"), "bool": (True, "True"), "double": (1.5, "1.5"), "float": (1.5, "1.5"),
                "char": ("c", "'c'")}.get(ref.name)
    if ref.form == "name":
        t = ref.resolved
        if t.kind == "enum":
            member = t.members[0]
            return getattr(python_type(t), member.name), str(member.value)
        if uses_generics(t) and not GENERICS:
            return None  # no object of the type can be made until the generic wrappers are built
        return objects(t), "<%s.%s>" % (t.module.namespace, t.name)
    return None


class SweepTest(unittest.TestCase):
    """Calls every member of every described type through the recording stand-in."""

    def setUp(self):
        self.made = {}
        testctl.record_calls(True)
        testctl.take_calls()

    def tearDown(self):
        testctl.record_calls(False)

    def object_of(self, t):
        if t.name not in self.made:
            self.made[t.name] = testctl.make("plain", "%s.%s" % (t.module.namespace, t.name), python_type(t))
        return self.made[t.name]

    def call(self, fn, kwargs):
        try:
            fn(**kwargs)
        except RuntimeError as e:
            self.assertTrue(str(e).startswith(NOT_SUPPORTED), str(e))
        else:
            self.fail("the entry point without behaviour did not refuse")
        return testctl.take_calls()

    def test_every_member_reaches_its_entry_point(self):
        reached = 0
        for t in TYPES:
            if t.kind == "enum" or (uses_generics(t) and not GENERICS):
                continue
            cls = python_type(t)
            for e in entries(t):
                m = e.member
                if m is None or generic_ref(m.result) or any(generic_ref(p.type) for p in m.params):
                    continue  # generic collections are exercised with their own part
                values = [sample(p.type, self.object_of) for p in m.params]
                if None in values:
                    continue  # generic collections have no sample yet
                kwargs = {p.keyword: v for p, (v, _) in zip(m.params, values)}
                texts = [text for _, text in values]
                owner = self.object_of(t) if not (m.static or m.kind in ("ctor", "const")) else None
                if owner is not None and t.kind != "static":
                    texts.insert(0, "<%s.%s>" % (t.module.namespace, t.name))
                with self.subTest(entry="%s.%s" % (t.name, e.name)):
                    if e.role == "ctor":
                        calls = self.call(lambda **kw: cls(**kw), kwargs)
                    elif e.role == "call":
                        calls = self.call(getattr(owner if owner is not None else cls, m.pyname), kwargs)
                    elif e.role == "get":
                        calls = self.call(lambda: getattr(owner, m.pyname), {})
                    elif e.role == "set":
                        value, text = sample(m.result, self.object_of) or (None, None)
                        if text is None:
                            continue
                        texts.append(text)
                        calls = self.call(lambda: setattr(owner, m.pyname, value), {})
                    elif e.role == "getsa":
                        calls = self.call(lambda: getattr(cls, m.pyname), {})
                    else:
                        continue
                    self.assertEqual(calls, ["%s.%s(%s)" % (t.simple, e.name, ", ".join(texts))])
                    reached += 1
        self.assertGreater(reached, 0)



if __name__ == "__main__":
    unittest.main()
