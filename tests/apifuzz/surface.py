"""What the fuzzer knows of the package: its classes, found by walking the imported modules, and each class's
members as Python sees them; the parameter counts and types that the package's own TypeErrors name.

Nothing here calls the package: the walk reads only module and type dictionaries."""
import enum
import inspect
import re
import types

PROTOCOL = {"__enter__", "__exit__", "__iter__", "__next__", "__len__", "__getitem__", "__contains__"}


def kind_names(cls):
    """The names of a class, its bases and the interfaces it implements."""
    names = {k.__name__ for k in cls.__mro__}
    for extra in ("_implicit_interfaces", "_additional_interfaces"):
        names.update(k.__name__ for k in vars(cls).get(extra, ()) if isinstance(k, type))
    return names


def member_key(cls, name):
    """'Class.member', named by the class that defines the member, so that a member is one whatever class of
    the object it is called on."""
    for kind in cls.__mro__:
        if name in vars(kind):
            return kind.__name__ + "." + name
    return cls.__name__ + "." + name


class Members:
    def __init__(self, methods, properties, statics):
        self.methods, self.properties, self.statics = methods, properties, statics


class Surface:
    def __init__(self):
        self.classes = []  # (expression, class), by expression
        self.enum_values = []  # expressions of enumeration members
        self._by_type = {}
        self._seen = set()
        # Imported here, so that the driver, which only reads what batches learnt, never loads the package.
        import pexalo.graphix
        import pexalo.svg

        self.enums = {}  # enumeration class names to the expressions of their members
        self._walk(pexalo.svg, "svg", "pexalo.svg")
        self._walk(pexalo.graphix, "graphix", "pexalo.graphix")
        self.classes.sort(key=lambda c: c[0])
        self.enum_values.sort()
        self.by_expression = dict(self.classes)
        self.expression = {cls: expr for expr, cls in self.classes}
        # Element classes by their tag: SVGFEGaussianBlurElement is found as 'svgfegaussianblurelement'.
        self.by_lower_name = {cls.__name__.lower(): cls for _, cls in self.classes}
        # Classes by the names of their bases and of the interfaces that they implement.
        self.kinds = {}
        for expr, cls in self.classes:
            for name in kind_names(cls):
                self.kinds.setdefault(name, []).append(expr)

    def _walk(self, module, path, package):
        for name in sorted(vars(module)):
            if name.startswith("_"):
                continue
            value = vars(module)[name]
            if isinstance(value, types.ModuleType):
                if id(value) not in self._seen and value.__name__.startswith(package):
                    self._seen.add(id(value))
                    self._walk(value, path + "." + name, package)
            elif isinstance(value, type) and id(value) not in self._seen:
                self._seen.add(id(value))
                expr = path + "." + name
                self.classes.append((expr, value))
                if issubclass(value, enum.Enum):
                    members = [expr + "." + m for m in value.__members__]
                    self.enum_values.extend(members)
                    self.enums[value.__name__] = members

    def members(self, cls):
        """The methods, properties and static members that the package's classes give `cls`."""
        found = self._by_type.get(cls)
        if found is None:
            methods, properties, statics = [], [], []
            for name in sorted(dir(cls)):
                if name.startswith("_") and name not in PROTOCOL:
                    continue
                if _builtin_member(cls, name):
                    continue  # int's to_bytes on an enumeration member, say: the interpreter's, not the package's
                try:
                    raw = inspect.getattr_static(cls, name)
                except AttributeError:
                    continue
                if isinstance(raw, (staticmethod, classmethod, types.BuiltinFunctionType)):
                    statics.append(name)
                elif isinstance(raw, (property, types.GetSetDescriptorType, types.MemberDescriptorType)):
                    properties.append(name)
                elif callable(raw):
                    methods.append(name)
            found = self._by_type[cls] = Members(methods, properties, statics)
        return found


def _builtin_member(cls, name):
    """Whether `name` comes to `cls` from one of the interpreter's own classes (int, str, object, ...)."""
    for klass in cls.__mro__:
        if name in vars(klass):
            return klass.__module__ == "builtins"
    return False


_MOST = re.compile(r"takes (?:at most|exactly) (\d+) argument|missing required argument '\w+' \(pos (\d+)\)")
_NONE = re.compile(r"takes no arguments")
_BUILD = re.compile(r"can't build (\w+)(?: value)? from '([\w.]+)'")
_EXPECTED = re.compile(r"(integer|numeric|float|str|bool)\w* argument expected, got '([\w.]+)'")
_EXPECTED_TYPES = {"integer": "Int32", "numeric": "Double", "float": "Double", "str": "String", "bool": "Boolean"}


class Learned:
    """Per member: the argument counts of its overloads and the types it asked for, from TypeErrors; classes
    without a constructor, properties without a setter. A run carries it from batch to batch."""

    def __init__(self):
        self.counts = {}
        self.wants = {}
        self.unbuildable = set()
        self.readonly = set()  # properties found to have no setter

    def observe(self, key, error, types):
        text = str(error)
        counts = {int(a or b) for a, b in _MOST.findall(text)}
        if _NONE.search(text):
            counts.add(0)
        if "no available constructor" in text:
            self.unbuildable.add(key)
        if counts:
            self.counts.setdefault(key, set()).update(counts)
        found = _BUILD.findall(text) + [(_EXPECTED_TYPES[w], got) for w, got in _EXPECTED.findall(text)]
        for want, got in found:
            self.wants.setdefault(key, set()).add(want)
            # The message names the Python type of the argument that failed: the positions holding one are
            # the ones that want the type.
            got = got.rpartition(".")[2]
            for position, given in enumerate(types):
                if given == got:
                    self.wants.setdefault((key, position), set()).add(want)

    def save(self):
        """The knowledge as JSON data; keys of a position are written 'member#position'."""
        def name(key):
            return key if isinstance(key, str) else "%s#%d" % key

        return {"counts": {name(k): sorted(v) for k, v in self.counts.items()},
                "wants": {name(k): sorted(v) for k, v in self.wants.items()},
                "unbuildable": sorted(self.unbuildable), "readonly": sorted(self.readonly)}

    def merge(self, data):
        def key(name):
            member, _, position = name.partition("#")
            return (member, int(position)) if position else member

        for k, v in data.get("counts", {}).items():
            self.counts.setdefault(key(k), set()).update(v)
        for k, v in data.get("wants", {}).items():
            self.wants.setdefault(key(k), set()).update(v)
        self.unbuildable.update(data.get("unbuildable", ()))
        self.readonly.update(data.get("readonly", ()))

    def takers(self, want):
        """The names of the classes of members found to want an argument of type `want`."""
        found = set()
        for key, wants in self.wants.items():
            if want in wants:
                found.add((key if isinstance(key, str) else key[0]).partition(".")[0])
        return found

    def count(self, key, rng):
        known = self.counts.get(key)
        if known and rng.random() < 0.85:
            return rng.choice(sorted(known))
        return rng.choice((0, 1, 1, 2, 2, 3, 4))

    def wanted(self, key, position=None):
        return sorted(self.wants.get((key, position)) or self.wants.get(key, ()))
