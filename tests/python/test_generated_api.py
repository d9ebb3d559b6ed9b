"""The generated modules against their description: every type is present with its members and passes its
readiness check, importing binds no generated host, and every member reaches its entry point with the
arguments it was given."""
import enum
import os
import subprocess
import sys
import unittest

import pexalo.svg

from api_model import API, TYPES, generics_built, managed_wrapper_name, python_module, python_type, uses_generics

GENERICS = generics_built()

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


class SweepTest(unittest.TestCase):
    def test_every_member_reaches_its_entry_point(self):
        # In a process of its own, where every entry point binds its not-supported default before any type
        # is used, so that members with behaviour are reached and recorded like the rest.
        here = os.path.dirname(os.path.abspath(__file__))
        out = subprocess.run([sys.executable, "-m", "unittest", "-q", "member_sweep"], cwd=here,
                             capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr[-20000:])


if __name__ == "__main__":
    unittest.main()
