"""The managed entry points of a type, in binding order, with their C signatures."""
from dataclasses import dataclass, field
from typing import List, Optional

from . import forms


@dataclass
class Entry:
    name: str  # "ctor_000_SVGDocument", "call_003_Save", "get_Title", "btp_TypeOf" ...
    ret: str
    params: List[str]
    member: Optional[object] = None
    role: str = ""  # "ctor", "call", "get", "set", "getsa", "sq_get", "sq_set", "builtin"
    out: Optional[str] = None  # the out record passed last, if any
    thunk: str = ""  # host method name (the entry's name, but "sq_item" / "sq_ssitem")
    forms: List[object] = field(default_factory=list)

    def signature(self):
        return "%s (*)(%s)" % (self.ret, ", ".join(self.params))


def member_entry(t, m, prefix, name):
    params = [] if (m.static or m.kind in ("ctor", "const")) else ["ClrHandle"]
    pforms = [forms.param_form(p.type) for p in m.params]
    for pf in pforms:
        params.extend(pf.abi)
    if m.kind == "ctor":
        return Entry(name, "ClrHandle", params, m, "ctor", thunk=name, forms=pforms)
    rf = forms.result_form(m.result)
    if rf.out:
        params.append(rf.out + "*")
    return Entry(name, rf.ret, params, m, prefix, out=rf.out, thunk=name, forms=pforms)


def builtin_entries(t):
    kind = t.kind
    if kind == "static":
        return [Entry("btp_TypeOf", "std::int32_t", ["ClrHandle*"], role="builtin", thunk="btp_TypeOf")]
    if kind == "enum":
        e = forms.enum_c(t)
        spec = [("btp_TypeOf", ["ClrHandle*"]), ("btp_CastTo", ["const VariantArg*", e + "*"]),
                ("btp_ReInterpretObj", ["ClrHandle", e + "*"]), ("btp_AsUniEnum", [e, "ClrHandle*"]),
                ("btp_CastAs", ["ClrHandle", e + "*"]), ("btp_IsAssignable", ["ClrHandle"]),
                ("btp_GetType", [e, "ClrHandle*"])]
    elif kind == "interface":
        spec = [("btp_TypeOf", ["ClrHandle*"]), ("btp_CastTo", ["const VariantArg*", "ClrHandle*"]),
                ("btp_CastAs", ["const VariantArg*", "ClrHandle*"]), ("btp_IsAssignable", ["const VariantArg*"])]
    else:
        source = "const VariantArg*" if kind == "struct" else "ClrHandle"
        spec = [("btp_TypeOf", ["ClrHandle*"]), ("btp_CastTo", ["const VariantArg*", "ClrHandle*"])]
        if t.castfrom:
            spec.append(("btp_CastFrom", ["ClrHandle", "ClrHandle", "ClrHandle*"]))
        spec += [("btp_ReInterpretObj", ["ClrHandle", "ClrHandle*"]), ("btp_CastAs", [source, "ClrHandle*"]),
                 ("btp_IsAssignable", [source])]
    return [Entry(n, "std::int32_t", p, role="builtin", thunk=n) for n, p in spec]


def entries(t):
    """Binding order: constructors, methods member after member, properties (getter, then setter), static
    values, the item slots, then the builtins of the type's kind."""
    if t.kind == "enum":
        return builtin_entries(t)
    out = []
    own = [m for m in t.members if m.kind != "use"]
    for m in own:
        if m.kind == "ctor":
            out.append(member_entry(t, m, "ctor", "ctor_%03d_%s" % (m.number, t.simple)))
    order = []
    for m in own:
        if m.kind == "method" and m.name not in order:
            order.append(m.name)
    for name in order:
        for m in own:
            if m.kind == "method" and m.name == name:
                out.append(member_entry(t, m, "call", "call_%03d_%s" % (m.number, m.name)))
    for m in own:
        if m.kind == "prop":
            out.append(member_entry(t, m, "get", "get_" + m.name))
            if m.settable:
                pf = forms.param_form(m.result)
                out.append(Entry("set_" + m.name, "void", ["ClrHandle"] + pf.abi, m, "set", thunk="set_" + m.name,
                                 forms=[pf]))
    for m in own:
        if m.kind == "const":
            out.append(member_entry(t, m, "getsa", "getsa_" + m.name))
    if t.item is not None:
        index = forms.INT_C[t.item.index]
        out_type, _, _ = forms.item_out_form(t.item.type)
        out.append(Entry("btp_SqGetItem", "std::int32_t", ["ClrHandle", index, out_type + "*"], role="sq_get",
                         thunk="sq_item"))
        if t.item.settable:
            pf = forms.param_form(t.item.type)
            out.append(Entry("btp_SqSetItem", "std::int32_t", ["ClrHandle", index] + pf.abi, role="sq_set",
                             thunk="sq_ssitem", forms=[pf]))
    return out + builtin_entries(t)
