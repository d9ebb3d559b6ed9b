"""Every member of every described type, called through the recording stand-in with the not-supported
defaults bound, reaches its entry point with the arguments it was given. Run in a process of its own by
test_generated_api."""
import unittest

import _pexalo_testctl as testctl
import pexalo.svg  # binds no host of a generated type

from api_model import TYPES, entries, generic_ref, generics_built, python_type, uses_generics

testctl.use_defaults(True)  # before any type binds its host

GENERICS = generics_built()

NOT_SUPPORTED = "Proxy error(NotSupportedException): "


# An integer that no narrower width takes, so that overloads that differ only in an integer width (an 8-bit
# and a 32-bit form under one keyword list) are each reached.
INTEGERS = {"int8": -100, "uint8": 200, "int16": -30000, "uint16": 60000, "int32": -2**31, "uint32": 2**32 - 1,
            "int64": -2**63, "uint64": 2**64 - 1}


def sample(ref, objects):
    """A value for a parameter and the text the recording stand-in shows for it."""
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
                    continue  # generic collections and by-reference values have no sample yet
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
