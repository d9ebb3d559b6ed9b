"""Emits the stand-in side of one module: the types of its type graph and every entry point, bound to the
behaviour that the stand-in defines for it or else to the not-supported default."""
from . import naming
from .emit_bridge import HEADER, abi_struct, c_str, registry_key, rel_name
from .entries import entries


def graph_fn(t):
    return "pexalo_ti_%s_%s" % (t.hash, t.simple)


def hook(t, e):
    return "pxs_%s_%s_%s" % (t.hash, t.simple, e.name)


def member_text(t, e):
    """The member named in the not-supported message: `Save`, `Title`, `.ctor`, `[]`."""
    if e.member is None:
        return e.name
    if e.role == "ctor":
        return ".ctor"
    return e.member.name


def failed_value(e):
    if e.ret == "void":
        return None
    if e.role in ("sq_get", "sq_set"):
        return "-1"
    if e.ret.endswith("*"):
        return "static_cast<%s>(nullptr)" % e.ret
    return "%s{}" % e.ret


def declare_hooks(module):
    """The header that behaviour code includes: one weak C function per entry point. A behaviour function whose
    signature disagrees with the description conflicts with its declaration here and fails to compile."""
    out = [HEADER, "// Behaviour hooks of %s. Define `extern \"C\"` functions of these names to give an entry point"
           % module.python_name, "// its behaviour; the rest raise NotSupportedException.\n#pragma once\n",
           '#include "abi/%s.h"' % rel_name(module), '#include "standin/runtime/type_graph.h"\n', 'extern "C" {']
    for t in module.types:
        for e in entries(t):
            if e.role == "builtin":
                continue
            params = ", ".join("%s a%d" % (p, i) for i, p in enumerate(e.params))
            out.append("%s %s(%s) __attribute__((weak));" % (e.ret, hook(t, e), params))
    out.append("}")
    out.append("\nnamespace pexalo::standin::api {")
    for t in module.types:
        out.append("const TypeInfo& %s();" % graph_fn(t))
    out.append("}  // namespace pexalo::standin::api")
    return "\n".join(out) + "\n"


def emit_standin(api, module):
    out = [HEADER, '#include "standin_api/%s.h"' % rel_name(module)]
    deps = set()
    for t in module.types:
        if t.base is not None:
            deps.add(t.base.module)
        for mark in t.marks:
            if mark.resolved[0] == "type":
                deps.add(mark.resolved[1].module)
    for d in sorted(deps - {module}, key=lambda x: x.namespace):
        out.append('#include "standin_api/%s.h"' % rel_name(d))
    out.append('#include "standin/api/entries.h"\n')
    out.append("namespace pexalo::standin::api {\n")
    for t in module.types:
        out.extend(type_graph(t))
    out.append("namespace {\n")
    for t in module.types:
        out.extend(type_entries(t))
    out.append("const EntryPoints::Registrar registrar{[]([[maybe_unused]] EntryPoints& e) {")
    for t in module.types:
        out.append("    %s(); // every type is in the graph from the start" % graph_fn(t))
    for t in module.types:
        for e in entries(t):
            fn = ("%s, &d_%s_%s" % (hook(t, e), t.hash, e.name)) if e.role != "builtin" \
                else "&d_%s_%s" % (t.hash, e.name)
            out.append("    e.add<%s::%s>(%s::wrapper_type, %s, %s);" % (abi_struct(t), e.name, abi_struct(t),
                                                                       c_str(e.name), fn))
    out.append("}};\n\n}  // namespace\n}  // namespace pexalo::standin::api")
    return "\n".join(out) + "\n"


# Managed names of the primitive element types of generic collections.
PRIMITIVE_NAMES = {"string": "System.String", "float": "System.Single", "double": "System.Double",
                   "object": "System.Object", "Color": "Pexalo.Graphix.Color", "PointF": "Pexalo.Graphix.PointF"}


def managed_name(ref):
    if ref.form == "array":
        return managed_name(ref.arg) + "[]"
    if ref.resolved is None:
        return PRIMITIVE_NAMES[ref.name]
    return registry_key(ref.resolved)


def type_graph(t):
    ifaces = ["&%s()" % graph_fn(m.resolved[1]) for m in t.marks if m.resolved[0] == "type"]
    # A type that iterates as an enumerable of T is one: managed code takes it where IEnumerable<T> is due.
    if t.iter is not None and t.iter.arg is not None:
        ifaces.append("&generic_enumerable(%s)" % c_str(managed_name(t.iter.arg)))
    args = ", ".join(ifaces)
    name = c_str(registry_key(t))
    if t.kind == "interface":
        body = "TypeGraph::instance().define_interface(%s, {%s})" % (name, args)
    elif t.kind == "enum":
        members = ", ".join("{%d, %s}" % (m.value, c_str(m.managed)) for m in t.members)
        body = "TypeGraph::instance().define_enum(%s, {%s})" % (name, members)
    elif t.kind == "struct":
        body = "TypeGraph::instance().define_value(%s, {%s})" % (name, args)
    else:
        base = ("&%s()" % graph_fn(t.base)) if t.base is not None else "nullptr"
        body = "TypeGraph::instance().define_class(%s, %s, {%s})" % (name, base, args)
    return ["const TypeInfo& %s() {" % graph_fn(t), "    static const TypeInfo& type = %s;" % body,
            "    return type;", "}\n"]


def type_entries(t):
    out = []
    for e in entries(t):
        params = ", ".join("%s a%d" % (p, i) for i, p in enumerate(e.params))
        args = ", ".join("a%d" % i for i in range(len(e.params)))
        out.append("%s d_%s_%s(%s) {" % (e.ret, t.hash, e.name, params))
        if e.role == "builtin":
            call = "builtin_%s(%s()%s)" % (e.name[4:], graph_fn(t), (", " + args) if args else "")
            out.append("    return %s;" % call if e.ret != "void" else "    %s;" % call)
        else:
            fv = failed_value(e)
            what = "%s, %s, %s" % (c_str(t.simple), c_str(e.name), c_str(member_text(t, e)))
            if fv is None:
                out.append("    unsupported_void(%s%s);" % (what, (", " + args) if args else ""))
            else:
                out.append("    return unsupported(%s, %s%s);" % (fv, what, (", " + args) if args else ""))
        out.append("}\n")
    return out
