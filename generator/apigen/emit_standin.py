"""Emits the stand-in side of one module: the types of its type graph and every entry point, bound to the
behaviour that the stand-in defines for it or else to the not-supported default."""
from . import naming
from .emit_bridge import HEADER, abi_struct, abi_type_header, c_str, registry_key, rel_name
from .entries import entries


def graph_fn(t):
    return "pexalo_ti_%s_%s" % (t.hash, t.simple)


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


# Names a parameter may not take in C++ (and ours): a description name among them gets a trailing '_'.
CXX_WORDS = {"alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
             "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export",
             "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable",
             "namespace", "new", "noexcept", "not", "nullptr", "operator", "or", "private", "protected", "public",
             "register", "requires", "return", "short", "signed", "sizeof", "static", "struct", "switch",
             "template", "this", "throw", "true", "try", "typedef", "typename", "union", "unsigned", "using",
             "virtual", "void", "volatile", "while", "xor"}


def ref_names(ref, name):
    """The C parameter names of one described parameter: a nullable passes `has_<name>` before its value, a
    by-reference parameter `<name>_out` after it."""
    if ref.form == "nullable":
        return ["has_" + name] + ref_names(ref.arg, name)
    if ref.form == "byref":
        return ref_names(ref.arg, name) + [name + "_out"]
    return [name]


def hook_params(e):
    """The hook's parameters as (C type, name): `self`, then the description's names; a setter's value is
    `value`, an item slot's position `index`, and an out record `result`."""
    m = e.member
    names = []
    if e.role in ("sq_get", "sq_set"):
        names = ["self", "index"] + (["result"] if e.role == "sq_get" else ["value"] * (len(e.params) - 2))
    else:
        if len(e.params) > len(names) and not (m.static or m.kind in ("ctor", "const")):
            names.append("self")
        if e.role == "set":
            names += ref_names(m.result, "value")
        else:
            for p in m.params:
                names += ref_names(p.type, p.keyword)
        if e.out:
            names.append("result")
    assert len(names) == len(e.params), (e.name, names, e.params)
    seen, out = set(), []
    for ctype, name in zip(e.params, names):
        while name in CXX_WORDS or name in seen:
            name += "_"
        seen.add(name)
        out.append((ctype, name))
    return out


def hook_name(t, e):
    return "%s_%s" % (t.simple, e.name)


def hook_namespace(module):
    return "pexalo::hooks::" + rel_name(module).replace(".", "_")


def types_header(module):
    return "standin_types/%s.h" % rel_name(module)


def type_hooks_header(t):
    return "standin_api/%s/%s.h" % (rel_name(t.module), t.simple)


def declare_types(module):
    """The type graph's accessors of a module and the records that cross between the two sides: all that
    behaviour code needs to name a type. It changes only when a type is added or removed."""
    out = [HEADER, "// The types of %s in the stand-in's type graph.\n#pragma once\n" % module.python_name,
           '#include "bridge/abi/records.h"', '#include "bridge/abi/siblings.h"',
           '#include "standin/runtime/type_graph.h"\n', "namespace pexalo::standin::api {"]
    for t in module.types:
        out.append("const TypeInfo& %s();" % graph_fn(t))
    out.append("}  // namespace pexalo::standin::api\n")
    # The same accessors by the type's name alone, for tables of behaviour that name their types.
    ns = "pexalo::standin::types::" + rel_name(module).replace(".", "_")
    out.append("namespace %s {" % ns)
    for t in module.types:
        out.append("inline const ::pexalo::standin::TypeInfo& %s() { return api::%s(); }"
                   % (t.simple, graph_fn(t)))
    out.append("}  // namespace %s" % ns)
    return "\n".join(out) + "\n"


def hooked(t):
    return [e for e in entries(t) if e.role != "builtin"]


def declare_type_hooks(t):
    """The behaviour hooks of one type, `<Type>_<entry>` in the module's hook namespace. A hook is defined by
    its qualified name in a `<subject>_hooks.cpp` file, so that one whose name or signature disagrees with
    the description does not compile; its entry point runs it under the one guard. An entry point without
    a hook raises NotSupportedException, but for the reflected properties, which must have theirs (see
    reflects_attribute). Hooks are hidden: the linker settles a missing one as null, where an exported weak reference
    would cost the loader a failed search of every loaded library, thousands of them at each start."""
    ns = hook_namespace(t.module)
    out = [HEADER, "// Behaviour hooks of %s (%s)." % (t.name, t.module.python_name), "#pragma once\n",
           '#include "%s"' % abi_type_header(t), '#include "%s"' % types_header(t.module),
           '#include "standin/runtime/marshal.h"\n', "namespace %s {\n" % ns]
    for e in hooked(t):
        params = ", ".join("%s %s" % p for p in hook_params(e))
        weak = "" if reflects_attribute(t, e) else "gnu::weak, "
        out.append("[[%sgnu::visibility(\"hidden\")]] %s %s(%s);" % (weak, e.ret, hook_name(t, e), params))
    out.append("\n}  // namespace %s" % ns)
    return "\n".join(out) + "\n"


def inherited(t, e):
    """The classes above `t` that declare the entry `e` with the same signature, nearest first: a member that
    a class declares again reaches the hook of the class above that has one, unless it has its own."""
    b = t.base
    while b is not None:
        if b.kind == "class" and any(be.name == e.name and be.ret == e.ret and be.params == e.params
                                     for be in hooked(b)):
            yield b
        b = b.base


def declare_hooks(module):
    """The hooks of every type of a module, and its types."""
    out = [HEADER, "// Behaviour hooks of %s.\n#pragma once\n" % module.python_name,
           '#include "abi/%s.h"' % rel_name(module), '#include "%s"' % types_header(module)]
    out.extend('#include "%s"' % type_hooks_header(t) for t in module.types)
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
        out.append('#include "%s"' % types_header(d))
    above = sorted({b for t in module.types for e in hooked(t) for b in inherited(t, e) if b.module is not module},
                   key=lambda b: (b.module.namespace, b.simple))
    out.extend('#include "%s"' % type_hooks_header(b) for b in above)
    out.append('#include "standin/api/entries.h"\n')
    out.append("namespace pexalo::standin::api {\n")
    for t in module.types:
        out.extend(type_graph(t))
    out.append("namespace {\n")
    for t in module.types:
        out.extend(type_entries(t))
        out.extend(type_guards(t))
    for t in module.types:
        out.extend(entry_table(module, t))
    out.append("const EntryPoints::Registrar registrar{[]([[maybe_unused]] EntryPoints& e) {")
    for t in module.types:
        out.append("    %s(); // every type is in the graph from the start" % graph_fn(t))
    for t in module.types:
        if entries(t):
            out.append("    e.add_table(%s::wrapper_type, %s);" % (abi_struct(t), table_name(t)))
    out.append("}};\n\n}  // namespace\n}  // namespace pexalo::standin::api")
    return "\n".join(out) + "\n"


def table_name(t):
    return "entries_%s" % t.hash


def entry_table(module, t):
    """The entry points of a type as one table, registered in one step while the assembly loads: some ten
    thousand rows in all, which one registration each made a tenth of the import."""
    rows = []
    for e in entries(t):
        if e.role == "builtin":
            fn = "&d_%s_%s" % (t.hash, e.name)
        elif reflects_attribute(t, e):
            fn = "&h_%s_%s, &d_%s_%s" % (t.hash, e.name, t.hash, e.name)
        else:
            fn = "&%s::%s ? &h_%s_%s : " % (hook_namespace(module), hook_name(t, e), t.hash, e.name)
            for b in inherited(t, e):
                fn += "&%s::%s ? &h_%s_%s_%s : " % (hook_namespace(b.module), hook_name(b, e), t.hash,
                                                     e.name, b.hash)
            fn += "nullptr, &d_%s_%s" % (t.hash, e.name)
        rows.append("    EntryPoints::entry<%s::%s>(%s, %s)," % (abi_struct(t), e.name, c_str(e.name), fn))
    if not rows:
        return []
    return ["const EntryPoints::Entry %s[] = {" % table_name(t)] + rows + ["};\n"]


# Managed names of the primitive element types of generic collections.
PRIMITIVE_NAMES = {"string": "System.String", "float": "System.Single", "double": "System.Double",
                   "object": "System.Object", "Color": "Pexalo.Graphix.Color", "PointF": "Pexalo.Graphix.PointF"}


def managed_name(ref):
    if ref.form == "array":
        return managed_name(ref.arg) + "[]"
    if ref.resolved is None:
        return PRIMITIVE_NAMES[ref.name]
    return registry_key(ref.resolved)


# The managed interfaces behind the protocol wrappers that may stand among a type's marks.
PROTOCOL_INTERFACES = {"_IDisposableWrapper": "protocol_disposable", "_IterableWrapper": "protocol_enumerable",
                       "_IColWrapper": "protocol_collection", "_IListWrapper": "protocol_list"}


def type_graph(t):
    ifaces = []
    for m in t.marks:
        if m.resolved[0] == "type":
            ifaces.append("&%s()" % graph_fn(m.resolved[1]))
        elif m.resolved[0] == "builtin":
            ifaces.append("&%s()" % PROTOCOL_INTERFACES[m.name])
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


# The builtins that look at the object they are given and so may refuse it, with their failure values: they
# run under the one guard, recorded by the type's managed name. The others answer from the type graph alone.
THROWING_BUILTINS = {"btp_CastFrom": "std::int32_t(-1)", "btp_ReInterpretObj": "std::int32_t(0)"}


def type_entries(t):
    out = []
    for e in entries(t):
        params = ", ".join("%s a%d" % (p, i) for i, p in enumerate(e.params))
        args = ", ".join("a%d" % i for i in range(len(e.params)))
        out.append("%s d_%s_%s(%s) {" % (e.ret, t.hash, e.name, params))
        if e.role == "builtin":
            call = "builtin_%s(%s()%s)" % (e.name[4:], graph_fn(t), (", " + args) if args else "")
            if e.name in THROWING_BUILTINS:
                what = c_str("%s.%s" % (registry_key(t), e.name[4:]))
                call = "guarded(%s, %s, [&] { return %s; })" % (what, THROWING_BUILTINS[e.name], call)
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


# The modules of the SVG object model's values: lengths, lists and the rest, path segments, filter primitives.
VALUE_MODULES = ("pexalo.svg.datatypes", "pexalo.svg.paths", "pexalo.svg.filters")


def is_svg_element(t):
    while t is not None:
        if t.simple == "SVGElement" and t.module.python_name == "pexalo.svg":
            return True
        t = t.base
    return False


def keeps_pending_write(t):
    """The SVG object model keeps a list's attribute write pending while the list is filled item by item, and
    writes it itself before it reads an attribute (standin/svg/deferred.h); every other entry point writes it
    first. Its types: the SVG element classes, the interfaces of the root module that they list, and every
    type of the value modules."""
    if t.module.python_name in VALUE_MODULES or is_svg_element(t):
        return True
    if t.kind != "interface" or t.module.python_name != "pexalo.svg":
        return False
    return any(m.resolved[0] == "type" and m.resolved[1] is t for e in t.module.types if is_svg_element(e)
               for m in e.marks)


# The live lists of the object model that read one attribute each, beside the animated values.
ATTRIBUTE_LISTS = ("SVGStringList", "SVGPointList", "SVGPathSegList")


def reflects_attribute(t, e):
    """A property of the SVG object model that reflects an attribute: an animated value or a live attribute
    list. Its hook is made from the reflection table (standin/svg/reflect_table.h) and is declared strong, so
    that a property the table lacks fails the link rather than a call."""
    m = e.member
    if e.role != "get" or m.result.form != "name" or m.result.resolved is None or not keeps_pending_write(t):
        return False
    name = m.result.resolved.simple
    return name.startswith("SVGAnimated") or name in ATTRIBUTE_LISTS


def guard(t, e, owner, suffix):
    """The entry point that runs the hook of `owner` (the type itself or a class above it) for the entry `e`
    of `t` under the one guard, which records its call and turns any exception into the managed error."""
    params = hook_params(e)
    call = "%s::%s(%s)" % (hook_namespace(owner.module), hook_name(owner, e), ", ".join(n for _, n in params))
    what = c_str("%s.%s" % (t.simple, e.name))
    out = ["%s h_%s_%s%s(%s) {" % (e.ret, t.hash, e.name, suffix, ", ".join("%s %s" % p for p in params))]
    fv = failed_value(e)
    run = "guarded_keeping_deferred" if keeps_pending_write(t) else "guarded"
    if fv is None:
        out.append("    %s(%s, [&] { %s; });" % (run, what, call))
    else:
        out.append("    return %s(%s, %s, [&] { return %s; });" % (run, what, fv, call))
    out.append("}\n")
    return out


def type_guards(t):
    """The entry point of each hook, and of each hook above it that the entry may reach."""
    out = []
    for e in hooked(t):
        out.extend(guard(t, e, t, ""))
        for b in inherited(t, e):
            out.extend(guard(t, e, b, "_" + b.hash))
    return out


# The element forms of the generic support types: how managed code holds an element of each kind.
PRIMITIVE_FORMS = {"string": "StringForm", "float": "FloatForm", "double": "DoubleForm", "object": "ObjectForm",
                   "Color": "ColorForm", "PointF": "PointFForm"}
TYPE_FORMS = {"class": "HandleForm", "interface": "InterfaceForm", "struct": "ValueForm"}


def element_form(ref):
    if ref.form == "array":
        return "HandleForm"  # an array element is a managed array: a handle
    if ref.resolved is None:
        return PRIMITIVE_FORMS[ref.name]
    return TYPE_FORMS[ref.resolved.kind]


def generic_elements(api):
    """Every element type of a generic collection or array of the description: element hash -> its type as
    written, in the order of first use."""
    found = {}

    def walk(ref):
        if ref is None:
            return
        if ref.form in ("array", "generic"):
            found.setdefault(ref.element_hash, ref.arg)
        if ref.arg is not None:
            walk(ref.arg)

    for m in api.modules:
        for t in m.types:
            for link in t.borrows + ([t.iter] if t.iter else []):
                if link.arg is not None:
                    found.setdefault(link.element_hash, link.arg)
            if t.item is not None:
                walk(t.item.type)
            for x in t.members:
                for p in getattr(x, "params", None) or []:
                    walk(p.type)
                walk(getattr(x, "result", None))
    return found


# Elements per file of generic support types: enough that the shared headers are read once for several
# elements, few enough that the files compile side by side.
GENERIC_ELEMENTS_PER_FILE = 5


def generic_files(api):
    """Yields (relative path, [(element hash, element type)]) for the generic support types."""
    elements = sorted(generic_elements(api).items())
    for k in range(0, len(elements), GENERIC_ELEMENTS_PER_FILE):
        yield "standin/generic/elements_%d.cpp" % (k // GENERIC_ELEMENTS_PER_FILE), \
            elements[k:k + GENERIC_ELEMENTS_PER_FILE]


def emit_generic_elements(elements):
    """The generic support types of some element hashes: enumerable, enumerator, array, list and collection,
    with their entry points."""
    out = [HEADER, "// The generic support types of %s." % ", ".join("%s (%s)" % (ref.text(), h) for h, ref in elements),
           '#include "standin/interop/generic/support.h"\n', "namespace pexalo::standin::generic {",
           "namespace {\n"]
    out += ["constexpr char k%s[] = %s;" % (h, c_str(managed_name(ref))) for h, ref in elements]
    out.append("\nconst EntryPoints::Registrar registrar{[](EntryPoints& e) {")
    out += ["    register_element<form::%s, k%s>(e, %s);" % (element_form(ref), h, c_str(h)) for h, ref in elements]
    out += ["}};\n", "}  // namespace", "}  // namespace pexalo::standin::generic"]
    return "\n".join(out) + "\n"
