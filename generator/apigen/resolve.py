"""Checks the description and derives what it leaves out: references, overload numbers, member order,
shared interface members, converters, module tree and the orders of the module initialisations."""
from .model import GENERICS, PRIMITIVES, ApiError, Member, TypeRef
from . import naming

# Protocol wrappers of the bridge that may stand among a type's marks: Python name -> type record.
BUILTIN_MARKS = {
    "_IDisposableWrapper": "wrpPye_tyds_IDisposableWrapper",
    "_IterableWrapper": "wrpPye_tyds_IterableWrapper",
    "_IListWrapper": "wrpPye_tyds_IListWrapper",
    "_IColWrapper": "wrpPye_tyds_IColWrapper",
}
# Generic wrapper stems that may stand among marks as `_<Stem>_<H>`.
GENERIC_STEMS = {stem: kind for kind, stem in GENERICS.values()}
GENERIC_STEMS["ArrayWrapper"] = "array"
# Readiness links and iterator sources.
BUILTIN_LINKS = {
    "disposable": "wrpPye_bltp_idisposable_is_not_valid",
    "iterable": "wrpPye_bltp_iterable_is_not_valid",
    "collection": "wrpPye_bltp_icollection_is_not_valid",
}
GENERIC_LINKS = {"iterable": "iterable", "list": "ilist", "collection": "icol"}
INT_RANGES = {
    "int8": (-2**7, 2**7 - 1), "int16": (-2**15, 2**15 - 1), "int32": (-2**31, 2**31 - 1),
    "int64": (-2**63, 2**63 - 1), "uint8": (0, 2**8 - 1), "uint16": (0, 2**16 - 1),
    "uint32": (0, 2**32 - 1), "uint64": (0, 2**64 - 1),
}
CONST_TYPES = ("uint16", "int16", "int64", "uint64")
MAX_PARAMS = 12
BUILTIN_NAMES = {"get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as",
                 "_is_assignable", "__enter__", "__exit__"}


def fail(where, reason):
    raise ApiError(where, reason)


class Resolver:
    def __init__(self, api):
        self.api = api
        self.by_name = {}  # simple or nested name -> [types]
        self.by_qualified = {}

    # -- entry ------------------------------------------------------------------------------------------------
    def run(self):
        self.modules()
        self.index_types()
        for t in self.all_types():
            self.type_header(t)
        for t in self.all_types():
            self.type_body(t)
        for t in self.all_types():
            self.shared(t)
        for t in self.all_types():
            self.usage(t)
        for m in self.api.modules:
            self.module_orders(m)
        return self.api

    def all_types(self):
        for m in self.api.modules:
            yield from m.types

    # -- modules ----------------------------------------------------------------------------------------------
    def modules(self):
        by_ns = {m.namespace: m for m in self.api.modules}
        roots = []
        hashes = {}
        for m in self.api.modules:
            if not m.hash:
                fail(m.where, "module %s has no hash: one of its files gives 'module %s hash <H>'"
                     % (m.namespace, m.namespace))
            if m.hash in hashes:
                fail(m.where, "module hash %s is used by %s too" % (m.hash, hashes[m.hash].namespace))
            hashes[m.hash] = m
            parent_ns = m.namespace.rsplit(".", 1)[0] if "." in m.namespace else None
            parent = by_ns.get(parent_ns)
            if parent is None:
                roots.append(m)
            else:
                m.parent = parent
                parent.children.append(m)
        if len(roots) > 1:
            names = ", ".join(r.namespace for r in roots)
            fail(roots[1].where, "every module but the root needs its parent module described (roots: %s)" % names)
        for m in self.api.modules:
            m.children.sort(key=lambda c: c.namespace.rsplit(".", 1)[1])
        self.root = roots[0] if roots else None

    def index_types(self):
        gen_hashes = {}
        wrapper_hashes = {}
        for m in self.api.modules:
            local = set()
            for t in m.types:
                if t.name in local:
                    fail(t.where, "type %s is described twice in module %s" % (t.name, m.namespace))
                local.add(t.name)
                if t.hash in gen_hashes:
                    fail(t.where, "generator hash %s is taken by %s (%s)"
                         % (t.hash, gen_hashes[t.hash].name, gen_hashes[t.hash].where))
                gen_hashes[t.hash] = t
                if t.wrapper in wrapper_hashes:
                    fail(t.where, "managed-wrapper hash %s is taken by %s (%s)"
                         % (t.wrapper, wrapper_hashes[t.wrapper].name, wrapper_hashes[t.wrapper].where))
                wrapper_hashes[t.wrapper] = t
                if t.outer and t.outer not in local:
                    fail(t.where, "a nested type follows its outer type %s in the same module" % t.outer)
                for key in {t.name, t.simple}:
                    self.by_name.setdefault(key, []).append(t)
                rel = m.python_name[len("pexalo.svg"):].lstrip(".")
                for q in (m.namespace + "." + t.name, (rel + "." if rel else "") + t.name,
                          m.python_name[len("pexalo."):] + "." + t.name):
                    self.by_qualified[q] = t

    def lookup(self, name, where, what="type"):
        if name in self.by_qualified:
            return self.by_qualified[name]
        found = self.by_name.get(name, [])
        if len(found) == 1:
            return found[0]
        if not found:
            fail(where, "no %s named %s is described" % (what, name))
        options = ", ".join(sorted(t.module.python_name[len("pexalo.svg."):] + "." + t.name for t in found))
        fail(where, "%s names several types (%s): qualify it" % (name, options))

    # -- types ------------------------------------------------------------------------------------------------
    def type_header(self, t):
        if t.base_ref is not None:
            base = self.lookup(t.base_ref.name, t.where, "base class")
            if base.kind != "class":
                fail(t.where, "the base of a class is a class, and %s is a %s" % (base.name, base.kind))
            t.base = base
        seen = set()
        b = t
        while b is not None:
            if b.name in seen:
                fail(t.where, "the base chain of %s loops" % t.name)
            seen.add(b.name)
            b = b.base

    def element_hash(self, ref, where):
        if ref.form == "name" and ref.name not in PRIMITIVES:
            return self.lookup(ref.name, where).wrapper
        key = ref.text()
        if key not in self.api.elements:
            fail(where, "no element hash for %s: declare it with 'element %s <H>'" % (key, key))
        return self.api.elements[key]

    def resolve_ref(self, ref, result=False):
        where = ref.where
        if ref.form == "name":
            if ref.name in PRIMITIVES:
                if ref.name == "void" and not result:
                    fail(where, "void is a result type only")
                return
            ref.resolved = self.lookup(ref.name, where)
            if ref.resolved.kind == "static":
                fail(where, "%s is a static class: nothing takes or returns it" % ref.name)
            return
        if ref.form == "poly":
            if not result:
                fail(where, "'poly' marks results only")
            self.resolve_ref(ref.arg, result)
            return
        if ref.form == "nullable":
            if ref.arg.form != "name" or ref.arg.name not in PRIMITIVES - {"string", "object", "stream", "bytes"}:
                fail(where, "only value types are nullable (%s)" % ref.text())
            if result:
                fail(where, "nullable results are not supported")
            return
        if ref.form == "byref":
            if result:
                fail(where, "by-reference values are parameters only")
            self.resolve_ref(ref.arg)
            return
        # array and generic collection shapes carry their element hash
        self.resolve_ref(ref.arg, False)
        ref.element_hash = self.element_hash(ref.arg, where)

    def type_body(self, t):
        for mark in t.marks:
            self.resolve_mark(t, mark)
        names = t.mark_names()
        if len(set(names)) != len(names):
            fail(t.where, "a mark of %s is listed twice" % t.name)
        for link in t.ready + t.borrows + ([t.iter] if t.iter else []):
            self.resolve_link(link)
        shape = [(b.name, b.arg is not None) for b in t.borrows]
        if shape and (shape not in ([("collection", False)], [("list", True), ("collection", True)])
                      or len({b.element_hash for b in t.borrows}) > 1):
            fail(t.borrows[0].where, "a type borrows 'collection' or 'list<T>, collection<T>' of one element type")
        if t.iter is not None and "_IterableWrapper" not in names:
            fail(t.iter.where, "a type with an iterator slot lists _IterableWrapper among its marks")
        disposable = "_IDisposableWrapper" in names
        ready_names = [l.name for l in t.ready]
        if disposable != ("disposable" in ready_names) and t.kind in ("class", "interface"):
            fail(t.where, "a type that lists _IDisposableWrapper among its marks has 'disposable' in its "
                          "readiness links, and only such a type")
        if t.kind == "enum":
            return self.enum_body(t)
        if t.castfrom and t.kind != "class":
            fail(t.where, "only classes have the managed _cast_from")
        if t.item is not None:
            if t.kind not in ("class", "interface"):
                fail(t.item.where, "only classes and interfaces have an item slot")
            self.resolve_ref(t.item.type, True)
        counters = {}
        py_names = {}
        for m in t.members:
            m.owner = t
            if m.kind == "use":
                continue
            self.member(t, m, counters)
            key = ("member", m.pyname)
            if m.kind in ("method", "prop", "const") and m.number == 0:
                if m.pyname in BUILTIN_NAMES:
                    fail(m.where, "%s collides with a builtin member" % m.pyname)
                if key in py_names:
                    fail(m.where, "the Python name %s is taken by %s" % (m.pyname, py_names[key]))
                py_names[key] = m.where

    def resolve_mark(self, t, mark):
        name = mark.name
        if name in BUILTIN_MARKS:
            mark.resolved = ("builtin", BUILTIN_MARKS[name])
            return
        if name.startswith("_"):
            stem, _, h = name[1:].rpartition("_")
            if stem in GENERIC_STEMS and len(h) == 8:
                if h not in self.api.elements.values() and not any(x.wrapper == h for x in self.all_types()):
                    fail(mark.where, "%s: %s is no element hash of the description" % (name, h))
                mark.resolved = ("generic", "wrpPygn_tyds_%s_%s" % (h, stem))
                return
            fail(mark.where, "unknown protocol wrapper %s" % name)
        target = self.lookup(name, mark.where, "interface")
        if target.kind != "interface":
            fail(mark.where, "marks list interfaces and protocol wrappers, and %s is a %s" % (name, target.kind))
        mark.resolved = ("type", target)

    def resolve_link(self, link):
        if link.arg is not None:
            if link.name not in GENERIC_LINKS:
                fail(link.where, "'%s<...>' is no protocol; use iterable<T>, list<T> or collection<T>" % link.name)
            self.resolve_ref(link.arg)
            link.element_hash = self.element_hash(link.arg, link.where)
            return
        if link.name in BUILTIN_LINKS:
            return
        target = self.lookup(link.name, link.where, "readiness link")
        if target.kind not in ("class", "interface"):
            fail(link.where, "a readiness link is a protocol, a class or an interface, not a %s" % target.kind)
        link.resolved = target

    def enum_body(self, t):
        lo, hi = INT_RANGES[t.width]
        next_value = 0
        names = set()
        for m in t.members:
            if m.kind != "enum":
                fail(m.where, "an enumeration holds members only")
            if m.name in names:
                fail(m.where, "member %s appears twice" % m.name)
            names.add(m.name)
            if m.value is None:
                m.value = next_value
            if not lo <= m.value <= hi:
                fail(m.where, "%d does not fit the enumeration's %s" % (m.value, t.width))
            if m.managed is None:
                m.managed = naming.enum_managed_name(m.name)
                if naming.upper_snake(m.managed) != m.name:
                    fail(m.where, "the managed name %s gives %s, not %s: give the member's managed name with "
                         "'managed'" % (m.managed, naming.upper_snake(m.managed), m.name))
            elif naming.upper_snake(m.managed) != m.name:
                fail(m.where, "the managed name %s gives %s, not %s" % (m.managed, naming.upper_snake(m.managed),
                                                                       m.name))
            elif m.managed == naming.enum_managed_name(m.name):
                fail(m.where, "the managed name %s goes without saying" % m.managed)
            next_value = m.value + 1
            m.owner = t
        if not t.members:
            fail(t.where, "an enumeration has at least one member")

    def member(self, t, m, counters):
        if m.kind == "ctor":
            # a value type may have one: it asks managed code for a value and holds its struct handle
            if t.kind in ("interface", "static"):
                fail(m.where, "a %s has no constructor" % ("static class" if t.kind == "static" else t.kind))
            m.number = counters.setdefault(("ctor",), [0])[0]
            counters[("ctor",)][0] += 1
        elif m.kind == "method":
            group = counters.setdefault(("method", m.name), [0, m.static])
            if group[1] != m.static:
                fail(m.where, "the overloads of %s are all static or all instance methods" % m.name)
            m.number = group[0]
            group[0] += 1
            if t.kind == "static" and not m.static:
                fail(m.where, "a static class has static methods only")
        elif m.kind == "prop":
            if ("prop", m.name) in counters:
                fail(m.where, "property %s is described twice" % m.name)
            counters[("prop", m.name)] = [1]
        elif m.kind == "const":
            if t.kind != "class":
                fail(m.where, "static values belong to classes")
            if ("const", m.name) in counters:
                fail(m.where, "constant %s is described twice" % m.name)
            counters[("const", m.name)] = [1]
        if len(m.params) > MAX_PARAMS:
            fail(m.where, "more than %d parameters" % MAX_PARAMS)
        for p in m.params:
            self.resolve_ref(p.type)
        if m.result is not None:
            self.resolve_ref(m.result, True)
        if m.kind == "const":
            r = m.result
            if not (r.form == "name" and (r.name in CONST_TYPES or (r.resolved and r.resolved.kind == "class"))):
                fail(m.where, "a static value is %s or a class" % ", ".join(CONST_TYPES))
        if m.kind == "prop" and m.settable and m.result.form == "poly":
            fail(m.where, "a 'poly' property is read-only")
        m.pyname = m.pyname_override or (naming.upper_snake(m.name) if m.kind == "const" else naming.snake(m.name))

    # -- shared interface members ------------------------------------------------------------------------------
    def shared(self, t):
        expanded = []
        for m in t.members:
            if m.kind != "use":
                expanded.append(m)
                continue
            if t.kind != "interface":
                fail(m.where, "only interfaces take members from other interfaces; a class declares them itself")
            source = self.lookup(m.source, m.where, "interface")
            if source.kind != "interface" or source is t:
                fail(m.where, "'use' names another interface, and %s is not one" % m.source)
            if source not in [l.resolved for l in t.ready]:
                fail(m.where, "%s stands in the tables of %s: list it among the readiness links" % (source.name, t.name))
            own = {x.pyname for x in t.members if x.kind != "use" and x.kind != "ctor"}
            declared = [x for x in source.members if x.kind in ("method", "prop")]
            if m.name == "*":
                taken = own | {x.pyname for x in expanded if x.kind in ("method", "prop")}
                picked = [x for x in declared if x.pyname not in taken]
            else:
                picked = [x for x in declared if x.name == m.name]
                if not picked:
                    fail(m.where, "%s declares no method or property %s" % (source.name, m.name))
                if picked[0].pyname in own:
                    fail(m.where, "%s declares %s itself" % (t.name, m.name))
            for x in picked:
                x.shared = True
                expanded.append(x)
        t.table = expanded  # methods and properties in table order, shared ones included

    # -- converters -------------------------------------------------------------------------------------------
    def usage(self, t):
        def mark(ref, way):
            if ref is None:
                return
            if ref.form == "name":
                if ref.resolved is not None:
                    if way == "in":
                        ref.resolved.uses_in = True
                    else:
                        ref.resolved.uses_out = True
            elif ref.form in ("array", "generic"):
                mark(ref.arg, "in")
                mark(ref.arg, "out")
            else:
                mark(ref.arg, way)

        for m in t.members:
            if m.kind in ("use", "enum"):
                continue
            for p in m.params:
                mark(p.type, "in")
            if m.kind == "prop" and m.settable:
                mark(m.result, "in")
            mark(m.result, "out")
        if t.item is not None:
            mark(t.item.type, "out")
            if t.item.settable:
                mark(t.item.type, "in")
        for link in t.ready + t.borrows + ([t.iter] if t.iter else []):
            mark(link.arg, "in")
            mark(link.arg, "out")
        if t.force_in:
            t.uses_in = True
        if t.force_out:
            t.uses_out = True

    # -- module orders ----------------------------------------------------------------------------------------
    def module_orders(self, m):
        m.own_types = sorted((t for t in m.types if t.kind != "enum"), key=lambda t: t.name.split("+"))
        m.enums = sorted((t for t in m.types if t.kind == "enum"), key=lambda t: t.name)
        foreign = []
        for t in m.own_types:
            for mark in t.marks:
                kind, what = mark.resolved
                if kind == "type" and what.module is m:
                    continue
                key = mark.name if kind != "type" else what
                if key not in [k for k, _ in foreign]:
                    foreign.append((key, mark))
        m.foreign_marks = [mark for _, mark in foreign]


def resolve(api):
    return Resolver(api).run()
