#!/usr/bin/env python3
"""The generator: reads the API description, checks it, and emits the module glue of the extension and the
entry points of the stand-in.

    gen.py check <api>                 parse and check only
    gen.py list <api>                  the files that `emit` writes, one a line, relative to its folder
    gen.py emit <api> <out>            write them; a file whose text is unchanged is left untouched
    gen.py dump <api> <module>         what is derived for one module (entry points, tables, names)

A mistake in the description stops with `file:line: reason` and exit status 1.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from apigen import emit_bridge, emit_generic, emit_standin, naming  # noqa: E402
from apigen.entries import entries  # noqa: E402
from apigen.model import ApiError  # noqa: E402
from apigen.parser import read_tree  # noqa: E402
from apigen.resolve import resolve  # noqa: E402


def load(root):
    api = resolve(read_tree(root))
    emit_generic.Units(api).records_in_order()  # the generic order names each generic type once
    return api


def outputs(api):
    """Yields (relative path, function making its text)."""
    yield "modules/external.h", lambda: emit_bridge.emit_external(api)
    yield "generic/unit_table.h", lambda: emit_generic.emit_elements(api)
    yield "generic/unit_table.inc", lambda: emit_generic.emit_units(api)
    yield "generic/module_types.inc", lambda: emit_generic.emit_module_types(api)
    for m in api.modules:
        me = emit_bridge.ModuleEmitter(api, m)
        folder = "modules/%s" % emit_bridge.rel_name(m)
        yield "abi/%s.h" % emit_bridge.rel_name(m), lambda m=m: emit_bridge.emit_abi(m)
        for t in m.types:
            yield emit_bridge.abi_type_header(t), lambda t=t: emit_bridge.emit_abi_type(t)
        yield "%s/%s.h" % (folder, emit_bridge.module_file(m)), me.module_header
        yield "%s/%s.cpp" % (folder, emit_bridge.module_file(m)), lambda me=me: emit_bridge.emit_module(me)
        for t in m.types:
            yield "%s/%s.h" % (folder, emit_bridge.type_file(t, "PyH")), lambda t=t, me=me: me.host_header(t)
            if t.kind == "enum":
                yield "%s/%s.cpp" % (folder, emit_bridge.type_file(t, "PyT")), \
                    lambda t=t, me=me: emit_bridge.emit_enum(me, t)
            else:
                yield "%s/%s.cpp" % (folder, emit_bridge.type_file(t, "PyT")), \
                    lambda t=t, me=me: emit_bridge.emit_type(me, t)
        yield "standin_api/%s.h" % emit_bridge.rel_name(m), lambda m=m: emit_standin.declare_hooks(m)
        yield emit_standin.types_header(m), lambda m=m: emit_standin.declare_types(m)
        for t in m.types:
            yield emit_standin.type_hooks_header(t), lambda t=t: emit_standin.declare_type_hooks(t)
        yield "standin/%s.cpp" % emit_bridge.rel_name(m), lambda m=m: emit_standin.emit_standin(api, m)
    for rel, elements in emit_standin.generic_files(api):
        yield rel, lambda elements=elements: emit_standin.emit_generic_elements(elements)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def dump(api, name):
    for m in api.modules:
        if name not in (m.python_name, m.namespace, emit_bridge.rel_name(m)):
            continue
        print("module %s (%s) %s, %s" % (m.python_name, m.hash, "package" if m.children else "leaf",
                                         ", ".join(c.leaf for c in m.children) or "no submodules"))
        print("  readies first: %s" % ", ".join(x.name for x in m.foreign_marks))
        for t in m.own_types + m.enums:
            wrapper = naming.managed_wrapper_name(m.namespace, t.simple, t.wrapper)
            print("\n%s %s %s  host %s  \"%s\"" % (t.kind, emit_bridge.py_type_name(t), t.hash,
                                                   emit_bridge.host_class(t), wrapper))
            print("  entries: %s" % ", ".join(e.name for e in entries(t)))
            if t.kind == "enum":
                print("  members: %s" % ", ".join("%s=%d" % (x.name, x.value) for x in t.members))
                continue
            for x in t.table:
                if x.kind == "method":
                    sig = ", ".join("%s: %s" % (p.keyword, p.type.text()) for p in x.params)
                    print("  %s %03d %s(%s)%s" % ("shared" if getattr(x, "shared", False) else "method", x.number,
                                                  x.pyname, sig, "" if x.owner is t else "  from " + x.owner.name))
                elif x.kind == "prop":
                    print("  property %s%s" % (x.pyname, " rw" if x.settable else ""))
            for x in t.members:
                if x.kind == "ctor":
                    print("  new %03d (%s)" % (x.number, ", ".join(p.keyword for p in x.params)))
                if x.kind == "const":
                    print("  const %s" % x.pyname)
            if t.marks:
                print("  marks: %s" % ", ".join(t.mark_names()))
        return 0
    print("no module %s" % name, file=sys.stderr)
    return 1


def main(argv):
    if len(argv) < 3 or argv[1] not in ("check", "list", "emit", "dump"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        api = load(argv[2])
        if argv[1] == "check":
            return 0
        if argv[1] == "list":
            for rel, _ in outputs(api):
                print(rel)
            return 0
        if argv[1] == "dump":
            return dump(api, argv[3])
        out = argv[3]
        for rel, make in outputs(api):
            write_if_changed(os.path.join(out, rel), make())
        return 0
    except ApiError as e:
        print("%s: error: %s" % (e.where, e.reason), file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
