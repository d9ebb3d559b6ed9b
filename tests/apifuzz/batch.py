"""One batch of the API fuzzer, in a process of its own:

    batch.py <seed> <steps> <log> <stats> [<knowledge>]

Each step is a small block of Python, chosen by a seeded generator from the live objects of the batch: it is
written to <log> (and flushed) before it runs, so that when the process dies the log is a program that replays
the batch up to the step that ended it. The generator reads only Python types and its own record of the
blocks' outcomes (and what earlier batches of the run learnt, from <knowledge>), never the package's state, so a
seed with the same knowledge chooses the same blocks every time."""
import faulthandler
import json
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import hostile  # noqa: E402
import surface  # noqa: E402

STEP_TIMEOUT = float(os.environ.get("APIFUZZ_STEP_TIMEOUT", "60"))

PRELUDE = """import datetime
import gc
import io
import sys
sys.path.insert(0, %r)
from hostile import *  # noqa: F401,F403
import pexalo.graphix as graphix
import pexalo.svg as svg
""" % HERE

SVG_NS = "http://www.w3.org/2000/svg"
MARKUP = [
    '<svg xmlns="%s" width="4" height="4"><rect id="a" width="2" height="2" fill="red"/></svg>' % SVG_NS,
    '<svg xmlns="%s" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8"><defs><linearGradient id="g">'
    '<stop offset="0" stop-color="red"/><stop offset="1"/></linearGradient></defs><a href="#x"><rect width="1" '
    'height="1" fill="url(#g)"/></a><use xlink:href="#t"/><text id="t" x="1" y="5">Hi<tspan>there</tspan></text>'
    '</svg>' % SVG_NS,
    '<svg xmlns="%s" width="10" height="10"><style>rect { fill: blue } .c > * { stroke: red }</style><g class="c">'
    '<circle cx="5" cy="5" r="3"/><path d="M0 0 C1 2 3 4 5 6 A2 3 30 1 0 8 8 Z"/><polygon points="0,0 4,4 0,4"/>'
    '</g><filter id="f"><feGaussianBlur stdDeviation="2"/><feOffset dx="1"/></filter><ellipse filter="url(#f)" '
    'rx="2" ry="1"/><image href="data:image/png;base64,iVBORw0KGgo=" width="2" height="2"/></svg>' % SVG_NS,
    '<svg xmlns="%s" width="16" height="16"><defs><filter id="k" x="0" y="0" width="1" height="1"><feFlood '
    'flood-color="red" result="f"/><feConvolveMatrix order="3" kernelMatrix="1 0 0 0 1 0 0 0 1"/><feComposite '
    'in2="f" operator="arithmetic" k1="1"/><feDropShadow dx="1" dy="1"/><feDiffuseLighting><fePointLight x="1" '
    'y="1" z="1"/></feDiffuseLighting><feSpecularLighting><feSpotLight/></feSpecularLighting><feDisplacementMap '
    'in2="f" scale="2"/><feTurbulence baseFrequency="0.1" numOctaves="2"/><feMorphology radius="1"/><feBlend '
    'mode="multiply"/><feColorMatrix type="hueRotate" values="30"/><feComponentTransfer><feFuncR type="table" '
    'tableValues="0 1"/></feComponentTransfer><feTile/><feImage href="#r"/><feMerge><feMergeNode/></feMerge>'
    '</filter><marker id="m" markerWidth="2" markerHeight="2"><circle r="1"/></marker><pattern id="p" width="2" '
    'height="2"><rect width="1" height="1"/></pattern><mask id="k2"><rect width="8" height="8" fill="white"/>'
    '</mask><radialGradient id="rg"><stop offset="0.5" stop-color="blue"/></radialGradient><clipPath id="c">'
    '<rect width="4" height="4"/></clipPath><cursor id="cu" x="1" y="1"/></defs><path id="r" d="M1 1 A3 2 10 0 1 '
    '9 9 C1 2 3 4 5 6 Q1 1 2 2 T4 4 S5 5 6 6 H2 V3 Z" marker-start="url(#m)" filter="url(#k)" mask="url(#k2)" '
    'clip-path="url(#c)" fill="url(#p)" stroke="url(#rg)"/><switch><g systemLanguage="en"/></switch><foreignObject '
    'width="2" height="2"/><textPath href="#r">x</textPath><animate attributeName="x" dur="1s"/><set '
    'attributeName="y" to="2"/></svg>' % SVG_NS,
]
STRINGS = [
    "", "a", "rect", "g", "svg", "circle", "path", "text", "use", "style", "linearGradient", "feTile", "svg:rect",
    "id", "class", "fill", "stroke", "transform", "href", "xlink:href", "d", "x", "width", SVG_NS,
    "http://www.w3.org/1999/xlink", "#a", "M0 0 L10 10 Z", "M0 0 A0.0001 1000000 60 1 0 15932 0", "fill:red;stroke-width:3",
    "rect > g", "*", "//*", "count(//*)", "1e30", "NaN", "-1", "red", "#fff", "rgb(1,2,3)", "translate(1e308) scale(0)",
    "data:image/svg+xml,<svg xmlns='%s'/>" % SVG_NS, "file:///dev/null/x.svg", "http://127.0.0.1:9/x.svg",
    "\ud800", "a\x00b", "\U0001f600", ".", "..", "/", "image/png", "text/css", "utf-8", "screen and (min-width: 1px)",
] + MARKUP
EXPRESSIONS = [
    "'x' * 1000000", "'<g>' * 3000", "'(' * 5000", "deep_list(100000)",
    "'<svg xmlns=\"%s\">' + '<g>' * 4000 + '</g>' * 4000 + '</svg>'" % SVG_NS,
    "out('o.png')", "out('o.pdf')", "out('o.svg')", "out('o.xps')", "out('o.jpg')", "out('sub/o.svg')",
    "float('nan')", "float('inf')", "float('-inf')", "2 ** 31", "2 ** 63", "2 ** 64", "-2 ** 63 - 1", "10 ** 30",
    "b''", "b'\\x00' * 16", "bytearray(b'<svg/>')", "[]", "[1, 2]", "['a', None]", "{}", "{'a': 1}", "()",
    "object()", "memoryview(b'abc')", "1j", "io.BytesIO(b'<svg xmlns=\"%s\"/>')" % SVG_NS, "print", "svg",
]
NUMBERS = [0, 1, -1, 2, 7, 255, 256, 65535, 65536, 2 ** 31 - 1, -2 ** 31, 0.5, -0.0, 1e-300, 5e-324, 1e308, -1e308,
           3.5, 1e10, True, False, None]
FAULTS = ["none", "dispose", "raise", "collect", "short", "long", "type", "eof", "negative", "none", "dispose"]
STREAM_DATA = ["b''", repr(MARKUP[0].encode()), repr(MARKUP[2].encode()), "b'\\x89PNG\\r\\n\\x1a\\n' + b'\\x00' * 32",
               "b'%PDF-1.4\\n'", "b'\\xff' * 64"]
SEQUENCE_TYPES = {"Array", "IEnumerable", "IList", "ICollection", "List"}
TIME_SPANS = ["datetime.timedelta(0)", "datetime.timedelta(days=999999999)", "datetime.timedelta(microseconds=-1)",
              "datetime.timedelta(seconds=0.5)", "datetime.timedelta(days=-999999999)"]
URLS = ["http://127.0.0.1:9/x.svg", "file:///dev/null/x.svg", "data:image/svg+xml,<svg xmlns='%s'/>" % SVG_NS,
        "about:blank", "x", "http://[::1", "file:///usr/share/icons/Adwaita/index.theme"]
INT_TYPES = {"Int16", "Int32", "Int64", "UInt16", "UInt32", "UInt64", "Byte", "SByte", "Integer", "Char"}
FLOAT_TYPES = {"Double", "Single", "Decimal", "Float"}


def icon_files():
    found = []
    for folder, _, names in os.walk("/usr/share/icons"):
        found.extend(os.path.join(folder, n) for n in names if n.endswith(".svg"))
    return sorted(found)


class Generator:
    def __init__(self, seed, ns, knowledge=None):
        self.rng = random.Random(seed)
        self.ns = ns
        self.surface = surface.Surface()
        self.learned = surface.Learned()
        if knowledge:
            self.learned.merge(knowledge)
        self.icons = icon_files()
        self._kind_names = {}
        self._type_names = {}
        self.argument_types = []
        self.static_classes = [e for e, c in self.surface.classes if self.statics(c)]
        # A batch builds a few classes often, so that their objects get deep into their states; other
        # seeds pick others.
        buildable = [e for e, c in self.surface.classes if c.__name__ + ".__init__" not in self.learned.unbuildable]
        self.focus = self.rng.sample(buildable, min(6, len(buildable)))
        # Half of them take streams, where the package calls back, if earlier batches found such classes.
        takers = self.learned.takers("Stream")
        takers = [e for e in buildable if e.rpartition(".")[2] in takers]
        self.focus += self.rng.sample(takers, min(6, len(takers)))
        self.live = []  # names of live values, oldest first
        self.counter = 0
        self.called = set()  # members that a block named
        self.reached = set()  # members that got past argument conversion
        self.key = None  # the member that the current block calls
        self.wanted_classes = set()  # classes that members asked for, to be built
        self.aim_next = None  # (hostile value, the object it went into) to aim at each other next
        self.hostile_args = []  # hostile values of the pool that the current block passes
        self.errors = {}  # outcomes by the type of exception (NoneType: none)

    # -- values --------------------------------------------------------------------------------------------
    def fresh(self):
        self.counter += 1
        return "v%d" % self.counter

    def objects(self, package_only=False):
        found = [n for n in self.live if n in self.ns]
        if package_only:
            found = [n for n in found if type(self.ns[n]).__module__.startswith("pexalo")]
        return found

    def pick(self, names):
        """A name of the pool, often one of the newest, so that calls build on each other's results."""
        return self.rng.choice(names[-8:] if self.rng.random() < 0.4 else names)

    def target(self):
        names = self.objects(True)
        return self.rng.choice(names) if names else "None"

    def fault(self, target):
        fault = self.rng.choice(FAULTS)
        if fault == "none" and target != "None" and self.rng.random() < 0.3:
            methods = self.surface.members(type(self.ns[target])).methods
            if methods:
                return self.rng.choice(methods)
        return fault

    def hostile(self):
        rng = self.rng
        t = self.target()
        f = repr(self.fault(t))
        kind = rng.randrange(6)
        if kind <= 1:
            return "Stream(%s, %s, %s, %d, %r)" % (rng.choice(STREAM_DATA), f, t, rng.choice((1, 1, 2, 3, 8)),
                                                   rng.choice(("any", "read", "write", "seek")))
        if kind == 2:
            return "Number(%r, %s, %s)" % (rng.choice(NUMBERS[:-3] + [2 ** 40, 1e30]), f, t)
        if kind == 3:
            return "Text(%r, %s, %s)" % (rng.choice(STRINGS[:30]), f, t)
        if kind == 4:
            elements = [self.plain() for _ in range(rng.randrange(4))]
            return "Sequence([%s], %d, %s, %s, %s)" % (", ".join(elements), rng.choice((0, 1, 3, 100, -1, 2 ** 31)),
                                                       f, t, rng.random() < 0.5)
        return "Callback(%s, %s, %s)" % (f, t, rng.choice(("None", "0", "1", "True", "'x'", self.target())))

    def plain(self):
        rng = self.rng
        pick = rng.random()
        if pick < 0.35:
            return repr(rng.choice(STRINGS))
        if pick < 0.6:
            return repr(rng.choice(NUMBERS))
        if pick < 0.8:
            return rng.choice(EXPRESSIONS)
        if self.surface.enum_values:
            return rng.choice(self.surface.enum_values)
        return "None"

    def argument(self, wants):
        rng = self.rng
        if wants and rng.random() < 0.75:
            want = rng.choice(wants)
            if want == "String":
                return repr(rng.choice(STRINGS))
            if want in INT_TYPES:
                return repr(rng.choice([n for n in NUMBERS if isinstance(n, int)] + [2 ** 31, 2 ** 63]))
            if want in FLOAT_TYPES:
                return repr(rng.choice([n for n in NUMBERS if isinstance(n, float)])).replace("inf", "1e999")
            if want in ("Boolean", "bool"):
                return rng.choice(("True", "False"))
            if want in self.surface.enums and rng.random() < 0.8:
                return rng.choice(self.surface.enums[want])
            if want in SEQUENCE_TYPES:
                items = ", ".join(self.argument(()) for _ in range(rng.randrange(4)))
                if rng.random() < 0.5:
                    return "[%s]" % items
                t = self.target()
                return self.hoist("Sequence([%s], %d, %r, %s, %s)" % (items, rng.choice((0, 1, 3, 100, -1)),
                                                                      self.fault(t), t, rng.random() < 0.5))
            if want == "TimeSpan":
                return rng.choice(TIME_SPANS)
            if want == "Char":
                return repr(rng.choice(("a", "\ud800", "\x00", "\U0001f600", "")))
            if want == "Url":
                return "svg.Url(%r)" % rng.choice(URLS)
            if "Stream" in want:
                streams = [n for n in self.objects() if type(self.ns[n]).__name__ == "Stream"]
                if streams and rng.random() < 0.4:
                    return self.use_hostile(rng.choice(streams))
                return self.hoist(self.hostile() if rng.random() < 0.7 else "Stream(%s)" % rng.choice(STREAM_DATA))
            matching = [n for n in self.objects(True) if want in self.kind_names(type(self.ns[n]))]
            if matching and rng.random() < 0.8:
                return rng.choice(matching)
            makers = self.surface.kinds.get(want, ())
            self.wanted_classes.update(makers)
            buildable = [e for e in makers if self.surface.by_expression[e].__name__ + ".__init__" not in
                         self.learned.unbuildable]
            if buildable and rng.random() < 0.3:
                return rng.choice(buildable) + "()"
        pick = rng.random()
        names = self.objects()
        if pick < 0.45 and names:
            name = rng.choice(names)
            return self.use_hostile(name) if type(self.ns[name]).__module__ == "hostile" else name
        if pick < 0.85:
            return self.plain()
        return self.hoist(self.hostile())

    def hoist(self, expression):
        """Binds a hostile argument to a name of its own in the block, so that it joins the pool and can be
        aimed at the object it goes into."""
        name = self.fresh()
        self.before.append("%s = %s" % (name, expression))
        return self.use_hostile(name)

    def use_hostile(self, name):
        self.hostile_args.append(name)
        return name

    def kind_names(self, cls):
        names = self._kind_names.get(cls)
        if names is None:
            names = self._kind_names[cls] = surface.kind_names(cls)
        return names

    def arguments(self, key):
        values = [self.argument(self.learned.wanted(key, i)) for i in range(self.learned.count(key, self.rng))]
        self.argument_types = [self.type_name(v) for v in values]
        return ", ".join(values)

    def type_name(self, expression):
        """The name of the Python type of an argument, as the package's TypeErrors name it."""
        if expression in self.ns:
            return type(self.ns[expression]).__name__
        name = self._type_names.get(expression)
        if name is None:
            head = expression.split("(", 1)[0]
            if "(" in expression and head.replace(".", "").isidentifier():
                name = head.rpartition(".")[2]
                kind = self.surface.by_expression.get(head)
                name = kind.__name__ if kind else name
            else:
                try:
                    name = type(eval(expression, {"deep_list": hostile.deep_list, "out": hostile.out,
                                                  "datetime": self.ns["datetime"],
                                                  "io": hostile.io, "svg": self.ns["svg"],
                                                  "graphix": self.ns["graphix"]})).__name__
                except Exception:
                    name = "?"
            self._type_names[expression] = name
        return name

    # -- actions -------------------------------------------------------------------------------------------
    def _assign(self, expression, key=None):
        self.key = key
        name = self.fresh()
        self.pending = name
        return "%s = %s" % (name, expression)

    def call_method(self):
        names = self.objects(True)
        if not names:
            return self.load()
        obj = self.pick(names)
        kind = type(self.ns[obj])
        members = self.surface.members(kind)
        if self.rng.random() < 0.25 and members.properties:
            prop = self.rng.choice(members.properties)
            key = surface.member_key(kind, prop)
            if self.rng.random() < 0.3 and key not in self.learned.readonly:
                self.key = key
                return "%s.%s = %s" % (obj, prop, self.argument(self.learned.wanted(key)))
            return self._assign("%s.%s" % (obj, prop), key)
        methods = [m for m in members.methods if m not in surface.PROTOCOL]
        if not methods:
            return self.protocol()
        method = self.rng.choice(methods)
        if surface.member_key(kind, method) in self.reached and self.rng.random() < 0.5:
            method = self.rng.choice(methods)  # a second draw, towards members not yet reached
        key = surface.member_key(kind, method)
        return self._assign("%s.%s(%s)" % (obj, method, self.arguments(key)), key)

    def call_static(self):
        pick = self.rng.random()
        if pick < 0.2:
            expr = self.rng.choice(self.static_classes)
            cls = self.surface.by_expression[expr]
        elif pick < 0.5:
            expr = self.rng.choice(self.focus)
            cls = self.surface.by_expression[expr]
        elif self.wanted_classes and pick < 0.8:
            expr = self.rng.choice(sorted(self.wanted_classes))
            cls = self.surface.by_expression[expr]
        else:
            expr, cls = self.rng.choice(self.surface.classes)
        statics = self.statics(cls)
        if statics and self.rng.random() < 0.6:
            member = self.rng.choice(statics)
            key = surface.member_key(cls, member)
            return self._assign("%s.%s(%s)" % (expr, member, self.arguments(key)), key)
        key = cls.__name__ + ".__init__"
        if key in self.learned.unbuildable and self.rng.random() < 0.9:
            return self.element() if self.rng.random() < 0.5 else self.load()
        return self._assign("%s(%s)" % (expr, self.arguments(key)), key)

    def statics(self, cls):
        return [s for s in self.surface.members(cls).statics if not s.startswith("_") and s != "get_type"]

    def cast(self):
        names = self.objects(True)
        if not names:
            return self.load()
        obj = self.rng.choice(names)
        if self.rng.random() < 0.75 and hasattr(type(self.ns[obj]), "local_name"):
            return self._assign("cast(%s)" % obj)
        interfaces = sorted(vars(type(self.ns[obj])).get("_implicit_interfaces", ()), key=lambda k: k.__name__)
        interfaces = [self.surface.expression[k] for k in interfaces if k in self.surface.expression]
        if interfaces and self.rng.random() < 0.6:
            # The members of an interface that the object implements are reached through a cast to it.
            expr = self.rng.choice(interfaces)
            cls = self.surface.by_expression[expr]
        else:
            expr, cls = self.rng.choice(self.surface.classes)
        return self._assign("%s._cast_to(%s).value" % (expr, obj), cls.__name__ + "._cast_to")

    def element(self):
        nodes = [n for n in self.objects(True) if hasattr(type(self.ns[n]), "get_elements_by_tag_name")]
        if not nodes:
            return self.load()
        return self._assign("element(%s, %d)" % (self.rng.choice(nodes), self.rng.randrange(64)))

    def load(self):
        rng = self.rng
        if self.icons and rng.random() < 0.6:
            return self._assign("svg.SVGDocument(%r)" % rng.choice(self.icons), "SVGDocument.__init__")
        return self._assign("svg.SVGDocument(%r, '.')" % rng.choice(MARKUP), "SVGDocument.__init__")

    def protocol(self):
        names = self.objects()
        if not names:
            return self.load()
        ours = [n for n in names if type(self.ns[n]).__module__ != "hostile"]
        if not ours:
            return self.load()
        obj = self.rng.choice(ours)  # the hostile objects' own protocols are not the package's
        other = self.rng.choice(names)
        kind = type(self.ns[obj])
        forms = ["str(%s)" % obj, "repr(%s)" % obj, "%s == %s" % (obj, other), "hash(%s)" % obj, "bool(%s)" % obj]
        # Only the protocols that the type has: the others are Python's own refusals.
        if hasattr(kind, "__iter__"):
            forms += ["items(%s)" % obj, "next(iter(%s))" % obj]
        if hasattr(kind, "__getitem__"):
            forms.append("%s[%s]" % (obj, self.rng.choice(("0", "-1", "1", "2 ** 40", "'a'", "1:3", other))))
        if hasattr(kind, "__len__"):
            forms.append("len(%s)" % obj)
        if hasattr(kind, "__contains__") or hasattr(kind, "__iter__"):
            forms.append("%s in %s" % (other, obj))
        if hasattr(kind, "__enter__"):
            forms.append("%s.__enter__()" % obj)
        return self._assign(self.rng.choice(forms))

    def make_hostile(self):
        return self._assign(self.hostile())

    def aim(self):
        ours = [n for n in self.objects() if type(self.ns[n]).__module__ == "hostile"]
        if not ours:
            return self.make_hostile()
        t = self.target()
        return "%s.aim(%s, %r)" % (self.rng.choice(ours), t, self.fault(t))

    def dispose(self):
        names = self.objects(True)
        if not names:
            return self.load()
        obj = self.rng.choice(names)
        methods = self.surface.members(type(self.ns[obj])).methods
        if "dispose" in methods and self.rng.random() < 0.5:
            return "%s.dispose()" % obj
        return "%s.__exit__(None, None, None)" % obj

    def forget(self):
        names = self.objects()
        if not names:
            return "gc.collect()"
        obj = self.rng.choice(names)
        self.live.remove(obj)
        return "del %s" % obj + ("\ngc.collect()" if self.rng.random() < 0.5 else "")

    def thread(self):
        names = self.objects(True)
        if not names:
            return "Threads.join()"
        obj = self.rng.choice(names)
        members = self.surface.members(type(self.ns[obj]))
        methods = [m for m in members.methods if m not in surface.PROTOCOL] + members.properties
        if not methods:
            return "Threads.join()"
        member = self.rng.choice(methods)
        key = surface.member_key(type(self.ns[obj]), member)
        call = "%s.%s" % (obj, member)
        if member not in members.properties:
            call += "(%s)" % self.arguments(key)
        return "Threads.start(lambda: %s)" % call

    ACTIONS = [("call_method", 48), ("call_static", 12), ("cast", 5), ("element", 8), ("load", 5), ("protocol", 8),
               ("make_hostile", 7), ("aim", 3), ("dispose", 2), ("forget", 3), ("thread", 1)]

    def step(self):
        self.key = None
        self.argument_types = []
        self.pending = None
        self.hostile_args = []
        self.before = []  # statements of the block before its call: hoisted hostile arguments
        code = self.choose()
        return "\n".join(self.before + [code])

    def choose(self):
        aim, self.aim_next = self.aim_next, None
        if aim:
            # A callback of the object just made now acts on that object: a stream that disposes its content.
            hostile_name, owner = aim
            t = owner if self.rng.random() < 0.7 else self.target()
            fault = "dispose" if self.rng.random() < 0.5 else self.fault(t)
            return "%s.aim(%s, %r)" % (hostile_name, t, fault)
        if len(self.objects()) > 120:
            action = "forget"
        else:
            action = self.rng.choices([a for a, _ in self.ACTIONS], [w for _, w in self.ACTIONS])[0]
        return getattr(self, action)()

    def observe(self, error):
        """Learns from the outcome of the block just run."""
        self.live.extend(n for n in (line.split(" = ", 1)[0] for line in self.before) if n in self.ns)
        if self.pending and self.pending in self.ns:
            self.live.append(self.pending)
            made = type(self.ns[self.pending]).__module__.startswith("pexalo")
            if made and self.hostile_args and self.rng.random() < 0.6:
                self.aim_next = (self.rng.choice(self.hostile_args), self.pending)
        self.errors[type(error).__name__] = self.errors.get(type(error).__name__, 0) + 1
        if self.key:
            self.called.add(self.key)
            if isinstance(error, AttributeError) and "not writable" in str(error):
                self.learned.readonly.add(self.key)
            if isinstance(error, TypeError):
                self.learned.observe(self.key, error, self.argument_types)
            else:
                self.reached.add(self.key)


def block(code):
    body = "\n".join("    " + line for line in code.splitlines())
    return "try:\n%s\nexcept BaseException as e:\n    check(e)\n" % body


def main(seed, steps, log_path, stats_path, knowledge_path=None):
    faulthandler.enable()
    ns = {}
    exec(PRELUDE, ns)
    outcome = {}

    def record(error):
        outcome["error"] = error
        why = hostile.odd(error)
        if why:
            findings.append({"step": step, "why": why, "type": type(error).__name__, "text": str(error)[:500]})

    ns["check"] = record
    knowledge = None
    if knowledge_path and os.path.exists(knowledge_path):
        with open(knowledge_path) as f:
            knowledge = json.load(f)
    generator = Generator(seed, ns, knowledge)
    findings = []
    started = time.monotonic()
    with open(log_path, "w") as log:
        log.write(PRELUDE + "\n")
        for step in range(steps):
            text = block(generator.step())
            log.write(text + "\n")
            log.flush()
            outcome.clear()
            faulthandler.dump_traceback_later(STEP_TIMEOUT, exit=True)
            exec(compile(text, "<step %d>" % step, "exec"), ns)
            faulthandler.cancel_dump_traceback_later()
            generator.observe(outcome.get("error"))
        ns["Threads"].join()
    with open(stats_path, "w") as f:
        json.dump({"seed": seed, "steps": steps, "seconds": time.monotonic() - started, "findings": findings,
                   "called": sorted(generator.called), "reached": sorted(generator.reached),
                   "errors": generator.errors, "learned": generator.learned.save()}, f)


if __name__ == "__main__":
    main(int(sys.argv[1]), int(sys.argv[2]), *sys.argv[3:6])
