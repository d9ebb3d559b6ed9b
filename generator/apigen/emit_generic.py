"""Emits the tables of the generic units: which kinds exist for which element hash, at which tier, with which
element policy, and the functions and type records that the generated modules refer to by name. Everything is
derived from the description's uses of arrays and generic collections:

- a shape that a member returns (or a mark names) has a Python type: its unit is of the full tier;
- a shape that is only taken (a parameter, a settable property) has a converter: the conversion tier;
- a unit that another relies on (the enumerable of a collection, the collection of a list, an iterator slot's
  enumerable) is of the base tier.
"""
from . import forms
from .emit_bridge import HEADER
from .model import ApiError
from .emit_standin import generic_elements

STEMS = {"iterable": "IterableWrapper", "iter": "IterWrapper", "array": "ArrayWrapper", "ilist": "IListWrapper",
         "icol": "IColWrapper", "col": "ColWrapper"}
KIND_OF_STEM = {v: k for k, v in STEMS.items()}
# Element policies of the element types that have no wrapper of their own (generic/element.h, units.h).
PRIMITIVE_POLICIES = {"string": "StringElement", "float": "FloatElement", "double": "DoubleElement",
                      "object": "ObjectElement", "Color": "ColorElement", "PointF": "PointFElement"}


class Units:
    def __init__(self, api):
        self.elements = generic_elements(api)
        self.order = api.generic_order
        records, convs, lists, iters = set(), set(), set(), set()

        def walk(ref, into):
            while ref is not None:
                if ref.form in ("array", "generic"):
                    into.add(("array" if ref.form == "array" else forms.generic_kind(ref), ref.element_hash))
                ref = ref.arg

        for m in api.modules:
            for t in m.types:
                for mark in t.marks:
                    if mark.resolved[0] == "generic":
                        h, stem = mark.resolved[1][len("wrpPygn_tyds_"):].split("_", 1)
                        records.add((KIND_OF_STEM[stem], h))
                if [(b.name, b.arg is not None) for b in t.borrows] == [("list", True), ("collection", True)]:
                    lists.add(t.borrows[0].element_hash)
                if t.iter is not None and t.iter.arg is not None:
                    iters.add(t.iter.element_hash)
                if t.item is not None:
                    walk(t.item.type, records)
                for x in t.members:
                    for p in x.params:
                        walk(p.type, convs)
                    walk(x.result, records)
                    if x.kind == "prop" and getattr(x, "settable", False):
                        walk(x.result, convs)
        self.records, self.convs, self.borrowed_lists = records, convs, sorted(lists)
        full = lambda kind: sorted(h for k, h in records if k == kind)  # noqa: E731
        self.arrays = {h: "Full" for h in full("array")}
        self.arrays.update({h: "Conversion" for k, h in sorted(convs) if k == "array" and h not in self.arrays})
        self.cols = full("col")
        self.ilists = {h: "Full" for h in full("ilist")}
        self.ilists.update({h: "Base" for h in sorted(lists) if h not in self.ilists})
        self.icols = {h: "Full" for h in full("icol")}
        self.icols.update({h: "Base" for h in self.ilists if h not in self.icols})
        iterable = set(iters) | set(self.icols) | set(self.cols) | {h for h, tier in self.arrays.items()
                                                                     if tier == "Full"}
        iterable |= {h for k, h in records | convs if k == "iterable"}
        self.iterables = {}
        for h in sorted(iterable):
            self.iterables[h] = "Full" if ("iterable", h) in records else \
                "Conversion" if ("iterable", h) in convs else "Base"
        # An element crosses into managed code where a unit reads elements from Python, and out of it where
        # a unit hands elements to Python.
        self.takes = {h for _, h in convs} | set(self.icols) | set(self.cols)
        self.gives = set(self.iterables) | {h for h, tier in self.arrays.items() if tier == "Full"}

    def hashes(self):
        return sorted(set(self.iterables) | set(self.arrays))

    def record(self, kind, h):
        return "wrpPygn_tyds_%s_%s" % (h, STEMS[kind])

    def records_in_order(self):
        """The type records of the module, (kind, hash), in the order in which the module readies and adds
        them: the description's generic order, which must name each of them once, or kind by kind when the
        description gives none."""
        out = [("iterable", h) for h, tier in self.iterables.items() if tier == "Full"]
        out += [("array", h) for h, tier in self.arrays.items() if tier == "Full"]
        out += [("icol", h) for h, tier in self.icols.items() if tier == "Full"]
        out += [("ilist", h) for h, tier in self.ilists.items() if tier == "Full"]
        out += [("col", h) for h in self.cols]
        out += [("iter", h) for h in self.iterables]
        if not self.order:
            return out
        named = []
        for kind, h, where in self.order:
            if (kind, h) not in out:
                raise ApiError(where, "the generic order names %s %s, which is no type of the generic module"
                               % (kind, h))
            if (kind, h) in named:
                raise ApiError(where, "the generic order names %s %s twice" % (kind, h))
            named.append((kind, h))
        missing = ["%s %s" % record for record in out if record not in named]
        if missing:
            raise ApiError(self.order[-1][2], "the generic order leaves out %s" % ", ".join(missing))
        return named

    def policy(self, h):
        ref = self.elements[h]
        if ref.form == "array":
            return "StringArrayElement"
        if ref.resolved is None:
            return PRIMITIVE_POLICIES[ref.name]
        return "%sElement" % ref.resolved.simple

    def typed_elements(self):
        return [(h, self.elements[h].resolved) for h in self.hashes()
                if self.elements[h].form != "array" and self.elements[h].resolved is not None]


def emit_elements(api):
    """generic/unit_table.h: the element types' converters, names and policies, the type records, and the
    functions of the units that other parts of the extension use by name."""
    u = Units(api)
    out = [HEADER, "// The element types of the generic units, their type records and the functions used by name.",
           "#pragma once\n", '#include "generic/element.h"\n', "#include <string>\n",
           "// Converters of the wrapped element types, defined by the generated modules. Weak, so that the units",
           "// build and link before a module is part of the build; a unit whose converter is absent refuses.\n"]
    for h, t in u.typed_elements():
        value = t.kind != "class"
        if h in u.takes:
            out.append("[[gnu::weak]] int wrpPy_conv_py_to_clr_%s_%s(PyObject*, %s*);"
                       % (t.hash, t.simple, "VariantArg" if value else "ClrHandle"))
        if h in u.gives:
            out.append("[[gnu::weak]] PyObject* wrpPy_conv_clr_to_py_%s_%s(%s);"
                       % (t.hash, t.simple, "const PyObjectOutArg&" if t.kind == "interface" else "ClrHandle"))
    out.append("")
    out += ["extern PyTypeObject %s;" % u.record(k, h) for k, h in u.records_in_order()]
    out.append("")
    for h in u.iterables:
        out.append("bool wrpPygn_bltp_%s_iterable_is_not_valid(std::string& message);" % h)
        out.append("PyObject* wrpPygn_bltp_%s_iterable_iter(PyObject* self);" % h)
        out.append("bool wrpPygn_bltp_%s_iter_is_not_valid(std::string& message);" % h)
    for kind, h in queries(u):
        out.append("bool wrpPygn_bltp_%s_%s_is_not_valid(std::string& message);" % (h, kind))
    for kind, h in sorted(u.convs):
        out.append("int wrpPygn_conv_py_to_clr_%s_%s(PyObject* obj, VariantArg* out);" % (kind, h))
    out.append("\nnamespace pexalo::generic {\n")
    out.append("// Managed names of the wrapped element types, for messages, and the converter slots the policies")
    out.append("// read: the generated converters where they exist, else null.")
    for h, t in u.typed_elements():
        out.append('inline constexpr char k%s[] = "%s";' % (t.simple, t.simple))
        if h in u.takes:
            out.append("extern %s arg_%s;" % ("TaggedArgConverter" if t.kind != "class" else "ClassArgConverter",
                                              t.simple))
        if h in u.gives:
            out.append("extern %s res_%s;" % ("InterfaceResultConverter" if t.kind == "interface"
                                              else "ClassResultConverter", t.simple))
    out.append("extern ClassArgConverter no_class_arg;\nextern TaggedArgConverter no_tagged_arg;")
    out.append("extern ClassResultConverter no_class_result;\n")
    for h, t in u.typed_elements():
        if t.kind == "class":
            arg = "&arg_%s" % t.simple if h in u.takes else "&no_class_arg"
            res = "&res_%s" % t.simple if h in u.gives else "&no_class_result"
            out.append("using %sElement = ClassElement<k%s, %s, %s>;" % (t.simple, t.simple, arg, res))
        else:
            arg = "&arg_%s" % t.simple if h in u.takes else "&no_tagged_arg"
            kind = "InterfaceElement" if t.kind == "interface" else "ValueElement"
            out.append("using %sElement = %s<k%s, %s, &res_%s>;" % (t.simple, kind, t.simple, arg, t.simple))
    out.append("\n}  // namespace pexalo::generic\n")
    out.append("// The type that arrays of strings come back as: the string array's.")
    out.append("#define PEXALO_STRING_ARRAY_TYPE wrpPygn_tyds_%s_ArrayWrapper\n" % api.elements["string"])
    out.append("// The hashes whose generic list a type borrows whole, with its collection.")
    out.append("#define PEXALO_BORROWED_LISTS(X) %s" % " ".join("X(%s)" % h for h in u.borrowed_lists))
    return "\n".join(out) + "\n"


def queries(u):
    out = [("array", h) for h, tier in u.arrays.items() if tier == "Full"]
    out += [("ilist", h) for h in u.ilists] + [("icol", h) for h in u.icols] + [("col", h) for h in u.cols]
    return out


def emit_units(api):
    """generic/unit_table.inc: the unit table, included by generic/units.cpp inside its namespace scaffolding:
    every unit a kind instantiated for one element hash, then the type records and the functions used by
    name."""
    u = Units(api)
    out = [HEADER, "// The generic units, included by generic/units.cpp.\n", "namespace pexalo::generic {", ""]
    for h, t in u.typed_elements():
        slots = []
        if h in u.takes:
            slots.append("%s arg_%s = wrpPy_conv_py_to_clr_%s_%s;" % (
                "TaggedArgConverter" if t.kind != "class" else "ClassArgConverter", t.simple, t.hash, t.simple))
        if h in u.gives:
            slots.append("%s res_%s = wrpPy_conv_clr_to_py_%s_%s;" % (
                "InterfaceResultConverter" if t.kind == "interface" else "ClassResultConverter", t.simple, t.hash,
                t.simple))
        out += slots
    out += ["", "namespace {", ""]
    out += ['constexpr char H_%s[] = "%s";' % (h, h) for h in u.hashes()]
    out.append("")
    for h in u.iterables:
        out.append("using Iter_%s = Iter<%s, H_%s, &wrpPygn_tyds_%s_IterWrapper>;" % (h, u.policy(h), h, h))
    for h, tier in u.iterables.items():
        record = ", &wrpPygn_tyds_%s_IterableWrapper" % h if tier == "Full" else ""
        out.append("using Iterable_%s = Iterable<H_%s, Tier::%s, &wrpPygn_tyds_%s_IterWrapper%s>;"
                   % (h, h, tier, h, record))
    for h, tier in u.arrays.items():
        if tier == "Full":
            out.append("using Array_%s = Array<%s, H_%s, Tier::Full, Iterable_%s, &wrpPygn_tyds_%s_ArrayWrapper>;"
                       % (h, u.policy(h), h, h, h))
        else:
            out.append("using Array_%s = Array<%s, H_%s, Tier::Conversion, void>;" % (h, u.policy(h), h))
    for h, tier in u.icols.items():
        record = ", &wrpPygn_tyds_%s_IColWrapper" % h if tier == "Full" else ""
        out.append("using ICol_%s = ICol<%s, H_%s, Tier::%s, Iterable_%s%s>;" % (h, u.policy(h), h, tier, h, record))
    for h, tier in u.ilists.items():
        record = ", &wrpPygn_tyds_%s_IListWrapper" % h if tier == "Full" else ""
        out.append("using IList_%s = IList<%s, H_%s, Tier::%s, ICol_%s, Iterable_%s%s>;"
                   % (h, u.policy(h), h, tier, h, h, record))
    for h in u.cols:
        out.append("using Col_%s = Col<%s, H_%s, Iterable_%s, &wrpPygn_tyds_%s_ColWrapper>;"
                   % (h, u.policy(h), h, h, h))
    out += ["", "}  // namespace", "}  // namespace pexalo::generic", "", "using namespace pexalo::generic;", ""]
    makers = {"iterable": "IterableType<Iterable_{h}, Iterable_{h}>", "array": "ArrayType<Array_{h}, Iterable_{h}>",
              "icol": "IColType<ICol_{h}, Iterable_{h}>", "ilist": "IListType<IList_{h}, ICol_{h}, Iterable_{h}>",
              "col": "ColType<Col_{h}, Iterable_{h}>", "iter": "IterType<Iter_{h}>"}
    for kind, h in u.records_in_order():
        out.append("PyTypeObject %s = %s::make(stored_name<k%s, H_%s>());"
                   % (u.record(kind, h), makers[kind].format(h=h), STEMS[kind], h))
    out.append("")
    for h in u.iterables:
        out.append("bool wrpPygn_bltp_%s_iterable_is_not_valid(std::string& m) { return Iterable_%s::is_not_valid(m); }"
                   % (h, h))
        out.append("PyObject* wrpPygn_bltp_%s_iterable_iter(PyObject* self) { return Iterable_%s::iter(self); }"
                   % (h, h))
        out.append("bool wrpPygn_bltp_%s_iter_is_not_valid(std::string& m) { return Iter_%s::is_not_valid(m); }"
                   % (h, h))
    unit = {"array": "Array", "ilist": "IList", "icol": "ICol", "col": "Col", "iterable": "Iterable"}
    for kind, h in queries(u):
        out.append("bool wrpPygn_bltp_%s_%s_is_not_valid(std::string& m) { return %s_%s::is_not_valid(m); }"
                   % (h, kind, unit[kind], h))
    for kind, h in sorted(u.convs):
        out.append("int wrpPygn_conv_py_to_clr_%s_%s(PyObject* obj, VariantArg* out) { return %s_%s::convert(obj, out); }"
                   % (kind, h, unit[kind], h))
    out.append("")
    out += ["PEXALO_BORROWED_LIST_FUNCTIONS(%s)" % h for h in u.borrowed_lists]
    return "\n".join(out) + "\n"


def emit_module_types(api):
    """generic/module_types.inc: the generic module's types with the interfaces each declares, included by
    generic/module.cpp inside the list it readies."""
    u = Units(api)
    out = [HEADER, "// The types of the generic module and their interfaces, included by generic/module.cpp."]
    for kind, h in u.records_in_order():
        own = []
        if kind == "iter":
            out.append("{&%s, iter}," % u.record(kind, h))
            continue
        if kind in ("array", "col"):
            own = ["ilist", "icol", "iterable"]
        typed = {"array": ["iterable", "icol", "ilist"], "ilist": ["icol", "iterable"], "icol": ["iterable"]}
        for k in typed.get(kind, []):
            if (k, h) in set(u.records_in_order()):
                own.append("&" + u.record(k, h))
        if kind not in ("array", "col"):
            own.append("iterable")
        named = {("ilist", "icol", "iterable"): "list_like", ("iterable",): "only_iterable"}
        out.append("{&%s, %s}," % (u.record(kind, h), named.get(tuple(own), "{%s}" % ", ".join(own))))
    return "\n".join(out) + "\n"
