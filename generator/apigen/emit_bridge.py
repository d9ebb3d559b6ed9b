"""Emits the extension side of one module: host classes (PyH_), types (PyT_) and the module (PyM_)."""
from . import forms, naming
from .entries import entries

HEADER = "// Generated from the API description; do not edit.\n"


def c_str(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def rel_name(module):
    """The folder of a module's files: `svg`, `svg.dom`, `svg.dom.attributes`."""
    return module.python_name[len("pexalo."):]


def type_file(t, prefix):
    return "%s_%s_%s" % (prefix, naming.cut8(t.simple), t.hash)


def module_file(m):
    return "PyM_%s_%s" % (naming.cut8(m.leaf), m.hash)


def py_type_name(t):
    outer = t.name.replace("+", ".")
    return "%s.%s" % (t.module.python_name, outer)


def registry_key(t):
    return "%s.%s" % (t.module.namespace, t.name)


def host_class(t):
    return "PyHost_cs_%s_%s" % (t.hash, t.simple)


def abi_struct(t):
    return "pexalo::abi::api::T_%s_%s" % (t.hash, t.simple)


def tag(t, family, member=""):
    base = "wrpPy_%s_%s_%s" % (family, t.hash, t.simple)
    return base + ("_000_" + member if member else "")


def query(t):
    return "wrpPy_bltp_%s_%s_is_not_valid" % (t.hash, t.simple)


def installer(t):
    return "wrpPy_eypi_%s_%s" % (t.hash, t.simple)


def link_query(link):
    from .resolve import BUILTIN_LINKS, GENERIC_LINKS
    if link.arg is not None:
        return "wrpPygn_bltp_%s_%s_is_not_valid" % (link.element_hash, GENERIC_LINKS[link.name])
    if link.name in BUILTIN_LINKS:
        return BUILTIN_LINKS[link.name]
    return query(link.resolved)


def iter_slot(link):
    if link.arg is not None:
        return "wrpPygn_bltp_%s_iterable_iter" % link.element_hash
    return "wrpPye_bltp_iterable_iter"


def mark_record(mark):
    kind, what = mark.resolved
    return forms.type_record(what) if kind == "type" else what


def shared_member(m):
    return getattr(m, "shared", False) and m.owner.kind == "interface"


def member_fn(t, m, family_local, family_shared):
    """The wrapper function of a member: shared ones are named for the declaring interface."""
    owner = m.owner
    if shared_member(m):
        return tag(owner, family_shared, "%s")
    return tag(t, family_local, "%s")


class ModuleEmitter:
    def __init__(self, api, module):
        self.api = api
        self.m = module

    # -- headers of other modules that a file needs ------------------------------------------------------------
    def referenced_modules(self, types):
        mods = set()

        def add_ref(ref):
            while ref is not None:
                if ref.form == "name" and ref.resolved is not None:
                    mods.add(ref.resolved.module)
                ref = ref.arg

        for t in types:
            mods.add(t.module)
            if t.base is not None:
                mods.add(t.base.module)
            for mark in t.marks:
                if mark.resolved[0] == "type":
                    mods.add(mark.resolved[1].module)
            for link in t.ready:
                if link.resolved is not None:
                    mods.add(link.resolved.module)
            for m in getattr(t, "table", []):
                mods.add(m.owner.module)
            for m in t.members:
                for p in m.params:
                    add_ref(p.type)
                add_ref(m.result)
            if t.item is not None:
                add_ref(t.item.type)
        return sorted(mods, key=lambda x: x.namespace)

    def includes(self, types):
        lines = []
        for mod in self.referenced_modules(types):
            lines.append('#include "modules/%s/%s.h"' % (rel_name(mod), module_file(mod)))
        return "\n".join(lines)

    # -- module header -----------------------------------------------------------------------------------------
    def module_header(self):
        m = self.m
        out = [HEADER, "// Module-wide declarations of %s.\n#pragma once\n" % m.python_name,
               '#include "bridge/templates/module.h"', '#include "modules/external.h"\n',
               "PyObject* wrpPy_mlit_%s_%s();" % (m.hash, m.leaf)]
        for t in m.types:
            out.append("")
            if t.kind == "enum":
                out.append("extern PyObject* %s;" % forms.type_record(t))
                out.append("PyObject* %s();" % installer(t))
                if t.uses_in:
                    out.append("int %s(PyObject* obj, std::int32_t* out);" % forms.converter_in(t))
                if t.uses_out:
                    out.append("PyObject* %s(long value);" % forms.converter_out(t))
                continue
            out.append("extern PyTypeObject %s;" % forms.type_record(t))
            out.append("bool %s(std::string& message);" % query(t))
            if any(x.kind == "const" for x in t.members):
                out.append("int %s();" % installer(t))
            if t.uses_in and t.kind != "static":
                arg = "ClrHandle*" if t.kind == "class" else "VariantArg*"
                out.append("int %s(PyObject* obj, %s out);" % (forms.converter_in(t), arg))
            if t.uses_out and t.kind != "static":
                arg = "const PyObjectOutArg& result" if t.kind == "interface" else "ClrHandle handle"
                out.append("PyObject* %s(%s);" % (forms.converter_out(t), arg))
            for mem in t.members:
                if shared_member(mem) and mem.kind in ("method", "prop"):
                    out.extend(self.shared_declarations(t, mem))
        return "\n".join(out) + "\n"

    def shared_declarations(self, t, mem):
        if mem.kind == "prop":
            decl = ["PyObject* %s(PyObject* self, void* closure);" % (tag(t, "phfn", "get_" + mem.pyname))]
            if mem.settable:
                decl.append("int %s(PyObject* self, PyObject* value, void* closure);"
                            % tag(t, "phfn", "set_" + mem.pyname))
            return decl
        group = len([x for x in t.members if x.kind == "method" and x.name == mem.name]) > 1
        if mem.number:
            return []
        if group:
            return ["PyObject* %s(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);"
                    % tag(t, "hgfn", mem.pyname)]
        if mem.params:
            return ["PyObject* %s(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);"
                    % tag(t, "htfn", mem.pyname)]
        return ["PyObject* %s(PyObject* self, PyObject* unused);" % tag(t, "htfn", mem.pyname)]

    # -- host class --------------------------------------------------------------------------------------------
    def host_header(self, t):
        """The host class, whole: it is used by the type's own file alone (and by files of interfaces that
        share its members), so it needs no source file of its own."""
        es = entries(t)
        cls = host_class(t)
        out = [HEADER, "#pragma once\n", '#include "bridge/templates/host.h"',
               '#include "%s"\n' % abi_type_header(t)]
        out.append("// Binds the entry points of %s on first use; see bridge/templates/host.h." % t.name)
        out.append("class %s {\npublic:" % cls)
        # The one instance, made on first use. instance() is inlined where it is reached: the property getters,
        # so short that a call more shows; the members at large reach it through get_instance().
        out.append("    [[gnu::always_inline]] static const %s& instance() {" % cls)
        out.append("        return pexalo::tpl::HostInstance<%s>::get();\n    }" % cls)
        out.append("    static const %s& get_instance() { return instance(); }" % cls)
        out.append("    bool is_not_valid() const { return m_state.not_valid; }")
        out.append("    const std::string& error_msg() const { return m_state.message; }\n")
        for e in es:
            out.append("    template <class... A> auto %s(A... a) const { return m_%s(a...); }" % (e.thunk, e.name))
        out.append("\nprivate:")
        out.append("    friend class pexalo::tpl::HostInstance<%s>;" % cls)
        # Cold: it runs once, out of the way of the members.
        out.append("    [[gnu::cold]] %s() {" % cls)
        out.append("        static const char* const names[] = {%s};" % ", ".join(c_str(e.name) for e in es))
        out.append("        void* slots[%d] = {};" % len(es))
        out.append("        pexalo::tpl::bind_entries(m_state, %s::wrapper_type, names, slots, %d);"
                   % (abi_struct(t), len(es)))
        for i, e in enumerate(es):
            out.append("        m_%s = reinterpret_cast<%s::%s>(slots[%d]);" % (e.name, abi_struct(t), e.name, i))
        out.append("    }\n\n    pexalo::tpl::HostState m_state;")
        for e in es:
            out.append("    %s::%s m_%s = nullptr;" % (abi_struct(t), e.name, e.name))
        out.append("};")
        return "\n".join(out) + "\n"


class TypeEmitter:
    """The Python side of one class, value type, static class or interface."""

    def __init__(self, module_emitter, t):
        self.me = module_emitter
        self.t = t
        self.out = []
        self.host = host_class(t)

    def w(self, text=""):
        self.out.append(text)

    # -- members ----------------------------------------------------------------------------------------------
    def frame(self, name, m):
        fields = []
        for i, p in enumerate(m.params):
            pf = forms.param_form(p.type)
            if pf.extra:
                fields.append("    %s a%d_value%s;" % (pf.extra, i, init(pf.extra_init)))
            fields.append("    %s a%d%s;" % (pf.record, i, init(pf.init.replace("{v}", "a%d" % i))))
        if fields:
            self.w("struct %s {\n%s\n};" % (name, "\n".join(fields)))
        return bool(fields)

    def sig(self, name, m):
        n = len(m.params)
        kws = ", ".join(c_str(p.keyword) for p in m.params)
        self.w("const char* const %s_kw[] = {%s};" % (name, (kws + ", nullptr") if kws else "nullptr"))
        pforms = [forms.param_form(p.type) for p in m.params]
        if n:
            convs = ", ".join(pf.converter for pf in pforms)
            self.w("const pexalo::tpl::Converter %s_conv[] = {%s};" % (name, convs))
        tests = any(pf.accepts for pf in pforms)
        if tests:
            self.w("constexpr pexalo::tpl::Accepts %s_acc[] = {%s};"
                   % (name, ", ".join(pf.accepts or forms.accepts("Anything") for pf in pforms)))
        if n:
            self.w("PyObject* %s_names[%d] = {};" % (name, n))
        acc = (name + "_acc") if tests else "nullptr"
        self.w("const pexalo::tpl::Sig %s = {%s, %s_kw, %d, %s, %s, %s, pexalo::tpl::shape_of(%s, %d)};"
               % (name, c_str("O&" * n), name, n, (name + "_conv") if n else "nullptr", acc,
                  (name + "_names") if n else "nullptr", acc, n))

    def call_args(self, m, pforms):
        args = []
        for i, pf in enumerate(pforms):
            args.extend(a.replace("{v}", "f.a%d" % i) for a in pf.args)
        return args

    def invoke(self, name, m, entry_name, host, frame_name, has_frame):
        pforms = [forms.param_form(p.type) for p in m.params]
        args = self.call_args(m, pforms)
        if m.kind == "ctor":
            self.w("ClrHandle %s(void* frame) {" % name)
            if has_frame:
                self.w("    auto& f = *static_cast<%s*>(frame);" % frame_name)
            else:
                self.w("    (void)frame;")
            self.w("    return %s::get_instance().%s(%s);\n}" % (host, entry_name, ", ".join(args)))
            return
        rf = forms.result_form(m.result)
        self.w("PyObject* %s(PyObject* self, void* frame) {" % name)
        if has_frame:
            self.w("    auto& f = *static_cast<%s*>(frame);" % frame_name)
        else:
            self.w("    (void)frame;")
        if m.static:
            self.w("    (void)self;")
        else:
            args.insert(0, "pexalo::tpl::handle_of(self)")
        if rf.out:
            self.w("    %s o%s;" % (rf.out, init(rf.out_init)))
            args.append("&o")
        call = "%s::get_instance().%s(%s)" % (host, entry_name, ", ".join(args))
        if rf.ret == "void":
            self.w("    %s;" % call)
        else:
            self.w("    auto r = %s;" % call)
        result = rf.convert.replace("{r}", "r").replace("{o}", "o")
        for i, p in enumerate(m.params):
            if p.type.form == "byref":
                result = "pexalo::tpl::ret_byref(%s, f.a%d)" % (result, i)
        self.w("    return %s;\n}" % result)

    def signature_parts(self, prefix, m, entry_name, host):
        """Frame, signature table and invoke function of one overload; returns their names."""
        fname = "F_%s" % prefix
        has_frame = self.frame(fname, m)
        self.sig("S_%s" % prefix, m)
        self.invoke("I_%s" % prefix, m, entry_name, host, fname, has_frame)
        return fname, "S_" + prefix, "I_" + prefix, has_frame

    def trial_locals(self, parts, m, idx):
        fname, sname, iname, has_frame = parts
        lines = []
        if has_frame:
            lines.append("    %s f%d;" % (fname, idx))
            recs = []
            for i, p in enumerate(m.params):
                pf = forms.param_form(p.type)
                recs.append("&f%d.a%d" % (idx, i))
            lines.append("    void* r%d[] = {%s};" % (idx, ", ".join(recs)))
            return lines, "{&%s, r%d, &f%d, %s}" % (sname, idx, idx, iname)
        return lines, "{&%s, nullptr, nullptr, %s}" % (sname, iname)

    def overload_table(self, table, overloads, parts):
        """The overloads of a group with the type of each one's frame, made only when it is tried."""
        rows = []
        for m, (fname, sname, iname, has_frame) in zip(overloads, parts):
            if has_frame:
                fields = "".join(", &%s::a%d" % (fname, i) for i in range(len(m.params)))
                frame = "pexalo::tpl::frame_type<%s%s>()" % (fname, fields)
            else:
                frame = "pexalo::tpl::FrameType{}"
            rows.append("{&%s, %s, %s}" % (sname, frame, iname))
        self.w("const pexalo::tpl::Overload %s[] = {\n    %s};" % (table, ",\n    ".join(rows)))

    def method_group(self, t, overloads, fn_name, linkage):
        host = host_class(t)
        first = overloads[0]
        parts = []
        for m in overloads:
            entry = "call_%03d_%s" % (m.number, m.name)
            parts.append(self.signature_parts("%s_%03d" % (m.pyname, m.number), m, entry, host))
        table = "O_%s_%03d" % (first.pyname, first.number)
        if len(overloads) > 1:
            self.overload_table(table, overloads, parts)
        self.w("}  // namespace\n")
        ret = "PyObject*"
        if len(overloads) == 1 and not first.params:
            self.w("%s%s %s(PyObject* self, PyObject* unused) {" % (linkage, ret, fn_name))
            self.w("    (void)unused;")
            if first.static:
                self.w("    if (!wrpPy_uafn_%s_%s_ready())\n        return nullptr;" % (t.hash, t.simple))
            self.w("    return %s(self, nullptr);\n}" % parts[0][2])
        else:
            self.w("%s%s %s(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {"
                   % (linkage, ret, fn_name))
            if first.static:
                self.w("    if (!wrpPy_uafn_%s_%s_ready())\n        return nullptr;" % (t.hash, t.simple))
            if len(overloads) == 1 and all(forms.param_form(p.type).direct for p in first.params):
                # Plain arguments by position go the straight way (bridge/templates/call.h).
                fname, sname, iname, _ = parts[0]
                fields = ", ".join("&%s::a%d" % (fname, i) for i in range(len(first.params)))
                self.w("    return pexalo::tpl::call_direct<%s, %s>(self, args, nargs, kwnames, %s, %s_acc, %s);\n}"
                       % (fname, fields, sname, sname, iname))
            elif len(overloads) == 1:
                lines, trial = self.trial_locals(parts[0], first, 0)
                self.out.extend(lines)
                trials = [trial]
                self.w("    const pexalo::tpl::Trial trial = %s;" % trials[0])
                self.w("    return pexalo::tpl::call_one(self, args, nargs, kwnames, trial);\n}")
            else:
                frames = ", ".join(p[0] for p in parts if p[3])
                self.w("    pexalo::tpl::FrameStorage<%s> storage;" % frames)
                self.w("    return pexalo::tpl::call_overloads(self, args, nargs, kwnames, %s, %d, storage.bytes);\n}"
                       % (table, len(overloads)))
        self.w("\nnamespace {")

    def constructors(self, t, ctors):
        host = host_class(t)
        parts = []
        for m in ctors:
            entry = "ctor_%03d_%s" % (m.number, t.simple)
            parts.append(self.signature_parts("ctor_%03d" % m.number, m, entry, host))
        self.w("}  // namespace\n")
        self.w("int %s_tp_init(PyObject* self, PyObject* args, PyObject* kwargs) {" % tag(t, "tpsb"))
        trials = []
        for idx, (m, p) in enumerate(zip(ctors, parts)):
            lines, trial = self.trial_locals(p, m, idx)
            self.out.extend(lines)
            trials.append(trial)
        self.w("    const pexalo::tpl::CtorTrial trials[] = {\n        %s};" % ",\n        ".join(trials))
        self.w("    return pexalo::tpl::init_group(self, args, kwargs, trials, %d);\n}" % len(ctors))
        self.w("\nnamespace {")

    def property(self, t, m, linkage, family):
        host = host_class(m.owner)
        getter = tag(t, family, "get_" + m.pyname)
        rf = forms.result_form(m.result)
        self.w("}  // namespace\n")
        self.w("%sPyObject* %s(PyObject* self, void* closure) {\n    (void)closure;" % (linkage, getter))
        args = ["pexalo::tpl::handle_of(self)"]
        if rf.out:
            self.w("    %s o%s;" % (rf.out, init(rf.out_init)))
            args.append("&o")
        call = "%s::instance().get_%s(%s)" % (host, m.name, ", ".join(args))
        self.w("    %s;" % call if rf.ret == "void" else "    auto r = %s;" % call)
        self.w("    return %s;\n}" % rf.convert.replace("{r}", "r").replace("{o}", "o"))
        setter = None
        if m.settable:
            setter = tag(t, family, "set_" + m.pyname)
            pf = forms.param_form(m.result)
            self.w("\n%sint %s(PyObject* self, PyObject* value, void* closure) {\n    (void)closure;"
                   % (linkage, setter))
            self.w("    if (value == nullptr)\n        return pexalo::tpl::refuse_delete(%s);" % c_str(m.pyname))
            self.w("    %s f%s;" % (pf.record, init(pf.init.replace("{v}", "f"))))
            self.w("    if (!pexalo::tpl::convert_value(%s, value, &f))\n        return -1;" % pf.converter)
            args = ["pexalo::tpl::handle_of(self)"] + [a.replace("{v}", "f") for a in pf.args]
            self.w("    %s::get_instance().set_%s(%s);" % (host, m.name, ", ".join(args)))
            self.w("    return pexalo::tpl::status_after_call();\n}")
        self.w("\nnamespace {")
        return getter, setter


def init(text):
    if not text:
        return ""
    if text.startswith("{"):
        return text
    return " = " + text


# Collection surfaces taken whole from the builtin wrappers: method entries, property entries, sequence slots.
SURFACES = {
    "collection": {
        "methods": [("contains", "wrpPye_bltp_icol_contains", "METH_O"),
                    ("count", "wrpPye_bltp_icol_count", "METH_O"),
                    ("copy", "wrpPye_bltp_icol_copy", "METH_NOARGS")],
        "properties": [("length", "wrpPye_bltp_icol_length")],
        "slots": [("sq_length", "wrpPye_bltp_icol_sq_length"), ("sq_concat", "wrpPye_bltp_icol_sq_concat"),
                  ("sq_repeat", "wrpPye_bltp_icol_sq_repeat"), ("sq_contains", "wrpPye_bltp_icol_sq_contains")],
    },
}


def generic_list_surface(h):
    """The whole Python list protocol of the generic list of element hash `h` with its collection."""
    li, co = "wrpPygn_bltp_%s_ilist_" % h, "wrpPygn_bltp_%s_icol_" % h
    return {
        "methods": [("extend", li + "extend", "METH_O"), ("insert", li + "insert", "METH_VARARGS"),
                    ("pop", li + "pop", "METH_VARARGS"), ("index", li + "index", "METH_VARARGS"),
                    ("count", li + "count", "METH_O"), ("sort", li + "sort", "METH_VARARGS | METH_KEYWORDS"),
                    ("reverse", li + "reverse", "METH_NOARGS"), ("copy", li + "copy", "METH_NOARGS"),
                    ("append", co + "append", "METH_O"), ("remove", co + "remove", "METH_O"),
                    ("clear", co + "clear", "METH_NOARGS"), ("contains", co + "contains", "METH_O")],
        "properties": [("length", co + "length")],
        "slots": [("sq_length", co + "sq_length"), ("sq_concat", li + "sq_concat"), ("sq_repeat", li + "sq_repeat"),
                  ("sq_item", li + "sq_item"), ("sq_ass_item", li + "sq_ssitem"), ("sq_contains", co + "sq_contains"),
                  ("sq_inplace_concat", li + "sq_inplace_concat"), ("sq_inplace_repeat", li + "sq_inplace_repeat")],
        "mapping": [("mp_length", co + "sq_length"), ("mp_subscript", li + "mp_subscript"),
                    ("mp_ass_subscript", li + "mp_ssubscript")],
        "generic": True,  # weak until the generic collection of the element type is built
    }


def surfaces(t):
    """The surfaces a type borrows: the builtin collection's, or a generic list's with its collection."""
    if [(b.name, b.arg is not None) for b in t.borrows] == [("list", True), ("collection", True)]:
        return [generic_list_surface(t.borrows[0].element_hash)]
    return [SURFACES[b.name] for b in t.borrows if b.arg is None and b.name in SURFACES]


# Native signatures of the generic list functions, as the generic collections define them.
GENERIC_SIGNATURES = {
    "METH_O": "PyObject* {}(PyObject* self, PyObject* arg)",
    "METH_NOARGS": "PyObject* {}(PyObject* self, PyObject* unused)",
    "METH_VARARGS": "PyObject* {}(PyObject* self, PyObject* args)",
    "METH_VARARGS | METH_KEYWORDS": "PyObject* {}(PyObject* self, PyObject* args, PyObject* kwargs)",
    "property": "PyObject* {}(PyObject* self, void* closure)",
    "sq_length": "Py_ssize_t {}(PyObject* self)", "mp_length": "Py_ssize_t {}(PyObject* self)",
    "sq_concat": "PyObject* {}(PyObject* self, PyObject* other)",
    "sq_inplace_concat": "PyObject* {}(PyObject* self, PyObject* other)",
    "sq_repeat": "PyObject* {}(PyObject* self, Py_ssize_t count)",
    "sq_inplace_repeat": "PyObject* {}(PyObject* self, Py_ssize_t count)",
    "sq_item": "PyObject* {}(PyObject* self, Py_ssize_t index)",
    "sq_ass_item": "int {}(PyObject* self, Py_ssize_t index, PyObject* value)",
    "sq_contains": "int {}(PyObject* self, PyObject* value)",
    "mp_subscript": "PyObject* {}(PyObject* self, PyObject* key)",
    "mp_ass_subscript": "int {}(PyObject* self, PyObject* key, PyObject* value)",
}


def generic_surface_declarations(surface):
    kinds = {fn: flags for _, fn, flags in surface["methods"]}
    kinds.update({fn: "property" for _, fn in surface["properties"]})
    kinds.update({fn: slot for slot, fn in surface["slots"] + surface["mapping"]})
    return ["%s PEXALO_GENERIC;" % GENERIC_SIGNATURES[kind].format(fn) for fn, kind in kinds.items()]


BUILTIN_KIND = {"class": "ClassBuiltins", "struct": "StructBuiltins", "static": "StaticBuiltins",
                "interface": "InterfaceBuiltins"}


def emit_type(me, t):
    e = TypeEmitter(me, t)
    w = e.w
    t_rec = forms.type_record(t)
    uafn = "wrpPy_uafn_%s_%s" % (t.hash, t.simple)
    w(HEADER)
    w('#include "modules/%s/%s.h"' % (rel_name(t.module), type_file(t, "PyH")))
    w(me.includes([t]))
    w('#include "bridge/templates/members.h"\n')
    w("namespace {\nusing Host = %s;\n" % e.host)

    # readiness
    links = []
    if t.kind != "interface" and t.base is not None:
        links.append("&" + query(t.base))
    links += ["&" + link_query(l) for l in t.ready]
    # Made once, out of the way, so that the test before every new wrapper stays a few instructions inline.
    w("[[gnu::cold]] pexalo::tpl::ReadyState make_host_state() {")
    w("    return pexalo::tpl::ready_state(Host::get_instance().is_not_valid(), Host::get_instance().error_msg(),")
    w("        {%s});\n}\n" % ", ".join(links))
    w("const pexalo::tpl::ReadyState& host_state() {")
    w("    static const pexalo::tpl::ReadyState state = make_host_state();")
    w("    return state;\n}\n}  // namespace\n")
    w("static bool %s_ready() {\n    return pexalo::tpl::check_ready(host_state());\n}\n" % uafn)
    if t.kind == "interface":
        w("bool %s(std::string& message) {" % query(t))
        w("    return pexalo::tpl::query_host(Host::get_instance().is_not_valid(), Host::get_instance().error_msg(), "
          "message);\n}\n")
    else:
        w("bool %s(std::string& message) {\n    return pexalo::tpl::query_state(host_state(), message);\n}\n" % query(t))

    # traits and builtins
    w("namespace {\nstruct Traits {")
    w("    static const Host& host() { return Host::get_instance(); }")
    w("    static PyTypeObject* type() { return &%s; }" % t_rec)
    w("    static bool ready() { return %s_ready(); }" % uafn)
    w("};")
    w("using Builtins = pexalo::tpl::%s<Traits>;" % BUILTIN_KIND[t.kind])
    if t.castfrom:
        w("using CastFrom = pexalo::tpl::ManagedCastFrom<Traits>;")

    # members
    methods = []  # (python name, function, flags)
    getset = []  # (python name, getter, setter)
    ctors = [m for m in t.members if m.kind == "ctor"]
    seen = []
    for m in t.table:
        if m.kind == "method":
            if m.pyname in [s for s, _ in seen]:
                continue
            overloads = [x for x in m.owner.members if x.kind == "method" and x.name == m.name]
            shared = shared_member(m)
            if shared and m.owner is not t:
                fam = "hgfn" if len(overloads) > 1 else "htfn"
                fn = tag(m.owner, fam, m.pyname)
            else:
                if shared:
                    fam = "hgfn" if len(overloads) > 1 else "htfn"
                else:
                    fam = "mgfn" if len(overloads) > 1 else "mtfn"
                fn = tag(t, fam, m.pyname)
                e.method_group(t, overloads, fn, "" if shared else "static ")
            seen.append((m.pyname, fn))
            if len(overloads) == 1 and not m.params:
                flags = "METH_NOARGS"
            else:
                flags = "METH_FASTCALL | METH_KEYWORDS"
            if m.static:
                flags += " | METH_STATIC"
            methods.append((m.pyname, fn, flags))
        elif m.kind == "prop":
            shared = shared_member(m)
            if shared and m.owner is not t:
                g = tag(m.owner, "phfn", "get_" + m.pyname)
                s = tag(m.owner, "phfn", "set_" + m.pyname) if m.settable else None
            else:
                g, s = e.property(t, m, "" if shared else "static ", "phfn" if shared else "pafn")
            getset.append((m.pyname, g, s))
    if ctors:
        e.constructors(t, ctors)

    # static values
    consts = [m for m in t.members if m.kind == "const"]
    for m in consts:
        rf = forms.result_form(m.result)
        w("}  // namespace\n")
        w("static PyObject* wrpPy_spvg_%s_%s_000_get_%s(PyObject* unused, void* closure) {"
          % (t.hash, t.simple, m.pyname))
        w("    (void)unused;\n    (void)closure;")
        w("    if (!%s_ready())\n        return nullptr;" % uafn)
        w("    auto r = Host::get_instance().getsa_%s();" % m.name)
        w("    return %s;\n}\n\nnamespace {" % rf.convert.replace("{r}", "r"))

    # item slot
    if t.item is not None:
        out_type, out_init, convert = forms.item_out_form(t.item.type)
        idx = forms.INT_C[t.item.index]
        w("}  // namespace\n")
        w("static PyObject* wrpPy_bltp_%s_%s_sq_item(PyObject* self, Py_ssize_t index) {" % (t.hash, t.simple))
        w("    if (!pexalo::tpl::index_fits<%s>(index, %s))\n        return nullptr;" % (idx, c_str(t.item.index.upper())))
        w("    %s o%s;" % (out_type, init(out_init)))
        w("    std::int32_t status = Host::get_instance().sq_item(pexalo::tpl::handle_of(self), "
          "static_cast<%s>(index), &o);" % idx)
        w("    if (!pexalo::tpl::item_found(status))\n        return nullptr;")
        w("    return %s;\n}" % convert.replace("{o}", "o"))
        if t.item.settable:
            pf = forms.param_form(t.item.type)
            w("\nstatic int wrpPy_bltp_%s_%s_sq_ssitem(PyObject* self, Py_ssize_t index, PyObject* value) {"
              % (t.hash, t.simple))
            w("    if (value == nullptr)\n        return pexalo::tpl::refuse_item_delete();")
            w("    if (!pexalo::tpl::index_fits<%s>(index, %s))\n        return -1;" % (idx, c_str(t.item.index.upper())))
            w("    %s f%s;" % (pf.record, init(pf.init.replace("{v}", "f"))))
            w("    if (!pexalo::tpl::convert_value(%s, value, &f))\n        return -1;" % pf.converter)
            args = ["pexalo::tpl::handle_of(self)", "static_cast<%s>(index)" % idx] + \
                [a.replace("{v}", "f") for a in pf.args]
            w("    std::int32_t status = Host::get_instance().sq_ssitem(%s);" % ", ".join(args))
            w("    return pexalo::tpl::item_stored(status);\n}")
        w("\nnamespace {")
    slots = [slot for s in surfaces(t) for slot in s["slots"]]
    if t.item is not None:
        slots.append(("sq_item", "wrpPy_bltp_%s_%s_sq_item" % (t.hash, t.simple)))
        if t.item.settable:
            slots.append(("sq_ass_item", "wrpPy_bltp_%s_%s_sq_ssitem" % (t.hash, t.simple)))
    if slots:
        w("PySequenceMethods sequence_slots = [] {\n    PySequenceMethods s{};")
        for slot, fn in slots:
            w("    s.%s = &%s;" % (slot, fn))
        w("    return s;\n}();")
    mapping = [slot for s in surfaces(t) for slot in s.get("mapping", [])]
    if mapping:
        w("\nPyMappingMethods mapping_slots = [] {\n    PyMappingMethods s{};")
        for slot, fn in mapping:
            w("    s.%s = &%s;" % (slot, fn))
        w("    return s;\n}();")

    # method table
    w("\nPyMethodDef method_table[] = {")
    if "_IDisposableWrapper" in t.mark_names():
        w("    {\"__enter__\", reinterpret_cast<PyCFunction>(&wrpPye_bltp_idisposable_enter), METH_NOARGS, nullptr},")
        w("    {\"__exit__\", reinterpret_cast<PyCFunction>(&wrpPye_bltp_idisposable_exit), METH_VARARGS, nullptr},")
    for s in surfaces(t):
        for name, fn, flags in s["methods"]:
            w("    {%s, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&%s)), %s, nullptr},"
              % (c_str(name), fn, flags))
    for name, fn, flags in methods:
        w("    {%s, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&%s)), %s, nullptr},"
          % (c_str(name), fn, flags))
    get_type = "wrapClrStruct_get_type" if t.kind == "struct" else "wrapClrObject_get_type"
    w("    {\"get_type\", reinterpret_cast<PyCFunction>(&%s), METH_NOARGS, nullptr}," % get_type)
    w("    {\"_type_of\", &Builtins::type_of, METH_NOARGS | METH_STATIC, nullptr},")
    w("    {\"_cast_to\", &Builtins::cast_to, METH_O | METH_STATIC, nullptr},")
    w("    {\"_cast_from\", &%s::cast_from, METH_O, nullptr}," % ("CastFrom" if t.castfrom else "Builtins"))
    w("    {\"_reinterpret_obj\", &Builtins::reinterpret_obj, METH_O | METH_STATIC, nullptr},")
    w("    {\"_cast_as\", &Builtins::cast_as, METH_O | METH_STATIC, nullptr},")
    w("    {\"_is_assignable\", &Builtins::is_assignable, METH_O | METH_STATIC, nullptr},")
    w("    {nullptr, nullptr, 0, nullptr}};")
    for s in surfaces(t):
        getset = [(name, fn, None) for name, fn in s["properties"]] + getset
    if getset:
        w("\nPyGetSetDef property_table[] = {")
        for name, g, s in getset:
            w("    {%s, &%s, %s, nullptr, nullptr}," % (c_str(name), g, ("&" + s) if s else "nullptr"))
        w("    {nullptr, nullptr, nullptr, nullptr, nullptr}};")
    for m in consts:
        w("PyGetSetDef wrpPy_sgsf_%s_%s_000_%s = {%s, &wrpPy_spvg_%s_%s_000_get_%s, nullptr, nullptr, nullptr};"
          % (t.hash, t.simple, m.pyname, c_str(m.pyname), t.hash, t.simple, m.pyname))
    w("}  // namespace\n")

    # tp_new and the type record
    w("static PyObject* %s_tp_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {" % tag(t, "tpsb"))
    w("    return pexalo::tpl::tp_new(type, args, kwargs, &%s_ready);\n}\n" % uafn)
    init_slot = ("&%s_tp_init" % tag(t, "tpsb")) if ctors else "&wrapClrObject_tp_init_fault"
    struct = t.kind == "struct"
    w("PyTypeObject %s = {" % t_rec)
    w("    PEXALO_TYPE_HEAD = %s," % c_str(py_type_name(t)))
    w("    .tp_basicsize = sizeof(PyClrObject),")
    w("    .tp_dealloc = &%s," % ("wrapClrStruct_tp_dealloc" if struct else "wrapClrObject_tp_dealloc"))
    w("    .tp_repr = &%s," % ("wrapClrStruct_str" if struct else "wrapClrObject_str"))
    if slots:
        w("    .tp_as_sequence = &sequence_slots,")
    if mapping:
        w("    .tp_as_mapping = &mapping_slots,")
    w("    .tp_hash = &%s," % ("wrapClrStruct_hash" if struct else "wrapClrObject_hash"))
    w("    .tp_richcompare = &%s," % ("wrapClrStruct_tp_richcompare" if struct else "wrapClrObject_tp_richcompare"))
    if t.iter is not None:
        w("    .tp_iter = &%s," % iter_slot(t.iter))
    w("    .tp_methods = method_table,")
    if getset:
        w("    .tp_getset = property_table,")
    if t.base is not None:
        w("    .tp_base = &%s," % forms.type_record(t.base))
    w("    .tp_init = %s," % init_slot)
    w("    .tp_alloc = &PyType_GenericAlloc,")
    w("    .tp_new = &%s_tp_new," % tag(t, "tpsb"))
    w("};\n")

    # converters
    if t.uses_in and t.kind != "static":
        if t.kind == "class":
            w("int %s(PyObject* obj, ClrHandle* out) {" % forms.converter_in(t))
            w("    return pexalo::tpl::class_arg(obj, out, &%s, %s, &%s_ready, [](ClrHandle handle) {"
              % (t_rec, c_str(t.simple), uafn))
            w("        return Host::get_instance().btp_IsAssignable(handle) != 0;\n    });\n}\n")
        else:
            helper = "interface_arg" if t.kind == "interface" else "struct_arg"
            w("int %s(PyObject* obj, VariantArg* out) {" % forms.converter_in(t))
            w("    return pexalo::tpl::%s(obj, out, &%s, %s, &%s_ready, [](const VariantArg* value) {"
              % (helper, t_rec, c_str(t.simple), uafn))
            w("        return Host::get_instance().btp_IsAssignable(value) != 0;\n    });\n}\n")
    if t.uses_out and t.kind != "static":
        if t.kind == "interface":
            w("PyObject* %s(const PyObjectOutArg& result) {" % forms.converter_out(t))
            w("    return fn_conv_clr_ifcimpl_to_py_ifcimpl(result, &%s);\n}\n" % t_rec)
        else:
            w("PyObject* %s(ClrHandle handle) {" % forms.converter_out(t))
            w("    return pexalo::tpl::wrapper_result(handle, &%s, &%s_ready, %s);\n}\n"
              % (t_rec, uafn, "true" if struct else "false"))

    # static-value installer
    if consts:
        w("int %s() {" % installer(t))
        w("    PyGetSetDef* const values[] = {%s};" % ", ".join(
            "&wrpPy_sgsf_%s_%s_000_%s" % (t.hash, t.simple, m.pyname) for m in consts))
        w("    return pexalo::tpl::install_static_values(&%s, values, %d);\n}" % (t_rec, len(consts)))
    return "\n".join(e.out) + "\n"


ENUM_BUILTINS = [("_type_of", "type_of", "METH_NOARGS", True), ("_cast_to", "cast_to", "METH_O", True),
                 ("_cast_from", "cast_from", "METH_O", False),
                 ("_reinterpret_obj", "reinterpret_obj", "METH_O", True),
                 ("_as_uni_enum", "as_uni_enum", "METH_NOARGS", False), ("_cast_as", "cast_as", "METH_O", True),
                 ("_is_assignable", "is_assignable", "METH_O", True), ("get_type", "get_type", "METH_NOARGS", False)]


def emit_enum(me, t):
    out = [HEADER]
    w = out.append
    holder = forms.type_record(t)
    uafn = "wrpPy_uafn_%s_%s" % (t.hash, t.simple)
    w('#include "modules/%s/%s.h"' % (rel_name(t.module), type_file(t, "PyH")))
    w('#include "modules/%s/%s.h"' % (rel_name(t.module), module_file(t.module)))
    w('#include "bridge/templates/enums.h"\n')
    w("PyObject* %s = nullptr;\n" % holder)
    w("namespace {\nusing Host = %s;\n" % host_class(t))
    w("const pexalo::tpl::ReadyState& host_state() {")
    w("    static const pexalo::tpl::ReadyState state = pexalo::tpl::ready_state(Host::get_instance().is_not_valid(),")
    w("        Host::get_instance().error_msg(), {});\n    return state;\n}\n}  // namespace\n")
    w("static bool %s_ready() {\n    return pexalo::tpl::check_ready(host_state());\n}\n" % uafn)
    w("namespace {\nstruct Traits {\n    using Value = %s;" % forms.enum_c(t))
    w("    static const Host& host() { return Host::get_instance(); }")
    w("    static PyObject* cls() { return %s; }" % holder)
    w("    static bool ready() { return %s_ready(); }\n};" % uafn)
    w("using Builtins = pexalo::tpl::EnumBuiltins<Traits>;\n")
    for py, fn, flags, static in ENUM_BUILTINS:
        w("PyMethodDef wrpPy_amml_%s_%s_000_%s = {%s, &Builtins::%s, %s, nullptr};"
          % (t.hash, t.simple, fn, c_str(py), fn, flags + (" | METH_STATIC" if static else "")))
    w("\nconst pexalo::tpl::EnumMember members[] = {")
    for m in t.members:
        w("    {%s, %d}," % (c_str(m.name), m.value))
    w("};\n}  // namespace\n")
    w("PyObject* %s() {" % installer(t))
    w("    static const pexalo::tpl::EnumBuiltin builtins[] = {")
    for py, fn, flags, static in ENUM_BUILTINS:
        w("        {&wrpPy_amml_%s_%s_000_%s, %s}," % (t.hash, t.simple, fn, "true" if static else "false"))
    w("    };")
    w("    return pexalo::tpl::make_enum(&%s, %s, %s, members, %d, builtins, %d);\n}\n"
      % (holder, c_str(t.module.python_name), c_str(t.simple), len(t.members), len(ENUM_BUILTINS)))
    unsigned = "true" if t.width.startswith("u") else "false"
    if t.uses_in:
        w("int %s(PyObject* obj, std::int32_t* out) {" % forms.converter_in(t))
        w("    return pexalo::tpl::enum_arg<%s>(obj, out, %s, %s);\n}\n" % (forms.enum_c(t), holder, c_str(t.simple)))
    if t.uses_out:
        w("PyObject* %s(long value) {" % forms.converter_out(t))
        w("    return pexalo::tpl::enum_member(%s, value, %s);\n}" % (holder, unsigned))
    return "\n".join(out) + "\n"


def emit_module(me):
    m = me.m
    out = [HEADER]
    w = out.append
    w('#include "modules/%s/%s.h"' % (rel_name(m), module_file(m)))
    for c in m.children:
        w('#include "modules/%s/%s.h"' % (rel_name(c), module_file(c)))
    w(me.includes(m.own_types))
    w("")
    if m.parent is None:
        w("static PyMethodDef wrpPy_mlmd_%s_%s[] = {" % (m.hash, m.leaf))
        w("    {\"get_pyinstaller_hook_dirs\", &pexalo::tpl::get_pyinstaller_hook_dirs, METH_NOARGS,")
        w("     pexalo::tpl::doc_get_pyinstaller_hook_dirs},")
        w("    {nullptr, nullptr, 0, nullptr}};")
    else:
        w("static PyMethodDef wrpPy_mlmd_%s_%s[] = {{nullptr, nullptr, 0, nullptr}};" % (m.hash, m.leaf))
    w("PyModuleDef wrpPy_mlds_%s_%s = {PyModuleDef_HEAD_INIT, %s, nullptr, -1, wrpPy_mlmd_%s_%s,"
      % (m.hash, m.leaf, c_str(m.python_name), m.hash, m.leaf))
    w("                                        nullptr, nullptr, nullptr, nullptr};\n")
    w("PyObject* wrpPy_mlit_%s_%s() {" % (m.hash, m.leaf))
    if m.children:
        w("    static const pexalo::tpl::Submodule submodules[] = {")
        for c in m.children:
            w("        {%s, &wrpPy_mlit_%s_%s}," % (c_str(c.leaf), c.hash, c.leaf))
        w("    };")
    if m.foreign_marks:
        w("    static PyTypeObject* const foreign[] = {%s};"
          % ", ".join("&" + mark_record(x) for x in m.foreign_marks))
    for t in m.own_types:
        if t.marks:
            w("    static PyTypeObject* const marks_%s_%s[] = {%s};"
              % (t.hash, t.simple, ", ".join("&" + mark_record(x) for x in t.marks)))
    w("    static const pexalo::tpl::OwnType types[] = {")
    for t in m.own_types:
        marks = ("marks_%s_%s" % (t.hash, t.simple)) if t.marks else "nullptr"
        outer = "nullptr"
        if t.outer:
            outer_t = [x for x in m.types if x.name == t.outer][0]
            outer = "&" + forms.type_record(outer_t)
        inst = ("&" + installer(t)) if any(x.kind == "const" for x in t.members) else "nullptr"
        w("        {&%s, u%s, %s, %d, %s, %s, %s, %s, %s},"
          % (forms.type_record(t), c_str(registry_key(t)), marks, len(t.marks),
             "true" if t.kind == "struct" else "false", "true" if t.kind == "class" else "false",
             outer, c_str(t.simple), inst))
    if not m.own_types:
        w("        {nullptr, nullptr, nullptr, 0, false, false, nullptr, nullptr, nullptr},")
    w("    };")
    if m.enums:
        w("    static const pexalo::tpl::EnumType enums[] = {")
        for t in m.enums:
            w("        {&%s, %s, %s}," % (installer(t), c_str(m.python_name + "." + t.simple), c_str(t.simple)))
        w("    };")
    w("    static const pexalo::tpl::ModuleSpec spec = {")
    w("        .definition = &wrpPy_mlds_%s_%s," % (m.hash, m.leaf))
    w("        .root = %s," % ("true" if m.parent is None else "false"))
    w("        .submodules = %s," % ("submodules" if m.children else "nullptr"))
    w("        .submodule_count = %d," % len(m.children))
    w("        .foreign = %s," % ("foreign" if m.foreign_marks else "nullptr"))
    w("        .foreign_count = %d," % len(m.foreign_marks))
    w("        .types = types,")
    w("        .type_count = %d," % len(m.own_types))
    w("        .enums = %s," % ("enums" if m.enums else "nullptr"))
    w("        .enum_count = %d," % len(m.enums))
    package = m.python_name if m.children else (m.parent.python_name if m.parent else m.python_name)
    w("        .package = %s," % c_str(package))
    w("        .is_package = %s," % ("true" if m.children else "false"))
    w("    };")
    w("    return pexalo::tpl::build_module(spec);\n}")
    return "\n".join(out) + "\n"


def abi_type_header(t):
    """The entry-point signatures of one type: what its host class includes, so that a member added to one
    type recompiles that type's files alone."""
    return "abi/%s/%s.h" % (rel_name(t.module), t.simple)


def emit_abi_type(t):
    out = [HEADER, "// Entry points of the managed wrapper type %s, as both sides see them.\n#pragma once\n"
           % t.name, '#include "bridge/abi/records.h"', '#include "bridge/abi/siblings.h"\n',
           "#include <cstdint>\n", "namespace pexalo::abi::api {\n", "struct T_%s_%s {" % (t.hash, t.simple),
           "    static constexpr const char* wrapper_type = %s;"
           % c_str(naming.managed_wrapper_name(t.module.namespace, t.simple, t.wrapper)),
           "    static constexpr const char* managed_name = %s;" % c_str(registry_key(t))]
    for e in entries(t):
        out.append("    using %s = %s;" % (e.name, e.signature()))
    out.append("};\n\n}  // namespace pexalo::abi::api")
    return "\n".join(out) + "\n"


def emit_abi(module):
    """The entry-point signatures of all of a module's types."""
    out = [HEADER, "// Entry points of the managed wrapper types of %s, as both sides see them.\n#pragma once\n"
           % module.python_name]
    out.extend('#include "%s"' % abi_type_header(t) for t in module.types)
    return "\n".join(out) + "\n"


def emit_external(api):
    """Declarations of the protocol and generic wrappers that the generated code refers to, with the
    signatures the bridge and the generic collections define them with."""
    from .resolve import BUILTIN_LINKS, GENERIC_LINKS
    types, queries, iters, convs = set(), set(), set(), set()

    def walk(ref):
        while ref is not None:
            if ref.form in ("array", "generic"):
                types.add(forms.generic_record(ref))
                if ref.form == "array":
                    kind = "array"
                else:
                    kind = forms.generic_kind(ref)
                convs.add("wrpPygn_conv_py_to_clr_%s_%s" % (kind, ref.element_hash))
            ref = ref.arg

    disposable = stream = False
    for m in api.modules:
        for t in m.types:
            for mark in t.marks:
                if mark.resolved[0] != "type":
                    types.add(mark.resolved[1])
            for link in t.ready:
                if link.resolved is None:
                    queries.add(link_query(link))
            if t.iter is not None:
                iters.add(iter_slot(t.iter))
                if t.iter.arg is not None:
                    queries.add("wrpPygn_bltp_%s_iterable_is_not_valid" % t.iter.element_hash)
            disposable |= "_IDisposableWrapper" in t.mark_names()
            for x in t.members:
                for p in x.params:
                    walk(p.type)
                    stream |= p.type.form == "name" and p.type.name == "stream"
                walk(x.result)
                stream |= x.result is not None and x.result.form == "name" and x.result.name == "stream"
            if t.item is not None:
                walk(t.item.type)
    out = [HEADER, "// Protocol and generic wrappers used by the generated modules. The generic ones are weak: until the",
           "// generic collection of an element type is built, its address is null, the types that rely on it fail",
           "// their readiness check and its converters refuse, each with a message that says so.\n#pragma once\n",
           '#include "bridge/abi/records.h"', '#include "bridge/py_compat.h"\n', "#include <string>\n",
           "#define PEXALO_GENERIC __attribute__((weak))\n"]

    def weak(name):
        return " PEXALO_GENERIC" if name.startswith("wrpPygn_") else ""

    out += ["extern PyTypeObject %s%s;" % (name, weak(name)) for name in sorted(types)]
    if stream:
        out.append("extern PyTypeObject wrpPye_tyds_StreamWrapper;")
        out.append("int wrpPye_conv_py_to_clr_stream(PyObject* obj, VariantArg* out);")
    out += ["bool %s(std::string& message)%s;" % (name, weak(name)) for name in sorted(queries)]
    out += ["PyObject* %s(PyObject* self)%s;" % (name, weak(name)) for name in sorted(iters)]
    out += ["int %s(PyObject* obj, VariantArg* out)%s;" % (name, weak(name)) for name in sorted(convs)]
    generic_lists = {}
    for m in api.modules:
        for t in m.types:
            for surface in surfaces(t):
                if surface.get("generic"):
                    generic_lists.update((d, None) for d in generic_surface_declarations(surface))
    out += list(generic_lists)
    if any(b.arg is None for m in api.modules for t in m.types for b in t.borrows):
        out += ["PyObject* wrpPye_bltp_icol_length(PyObject* self, void* closure);",
                "Py_ssize_t wrpPye_bltp_icol_sq_length(PyObject* self);",
                "int wrpPye_bltp_icol_sq_contains(PyObject* self, PyObject* item);",
                "PyObject* wrpPye_bltp_icol_contains(PyObject* self, PyObject* item);",
                "PyObject* wrpPye_bltp_icol_count(PyObject* self, PyObject* item);",
                "PyObject* wrpPye_bltp_icol_copy(PyObject* self, PyObject* args);",
                "PyObject* wrpPye_bltp_icol_sq_repeat(PyObject* self, Py_ssize_t count);",
                "PyObject* wrpPye_bltp_icol_sq_concat(PyObject* self, PyObject* other);"]
    if disposable:
        out.append("PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject* unused);")
        out.append("PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject* args);")
    return "\n".join(out) + "\n"
