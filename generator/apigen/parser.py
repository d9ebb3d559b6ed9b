"""Reads the .api files into the model. Every mistake raises ApiError with file, line and reason."""
import os
import re

from .model import GENERICS, Api, ApiError, Item, Link, Member, Module, Param, Type, TypeRef, Where

TOKEN = re.compile(r"\s*(->|[A-Za-z_][A-Za-z0-9_]*(?:[.+][A-Za-z_][A-Za-z0-9_]*)*|-?[0-9][0-9A-Za-z]*|[()\[\]<>,:?=*@.])")
HASH = re.compile(r"^[0-9A-F]{8}$")
KEYWORD = re.compile(r"^[a-z_][a-z0-9_]*$")
INDEX_TYPES = ("uint32", "int32", "uint64")
ENUM_WIDTHS = ("int32", "uint16", "uint8")
TYPE_KINDS = ("class", "struct", "interface", "enum", "static")
GENERIC_KINDS = ("iterable", "iter", "array", "ilist", "icol", "col")
LINK_WORDS = ("disposable", "iterable", "collection", "list")


def tokenize(text, where):
    tokens = []
    pos = 0
    text = text.rstrip()
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ApiError(where, "unexpected character %r" % text[pos:].lstrip()[:1])
        tokens.append(m.group(1))
        pos = m.end()
    return tokens


class Cursor:
    """The tokens of one line, read left to right."""

    def __init__(self, tokens, where):
        self.tokens = tokens
        self.i = 0
        self.where = where

    def peek(self, k=0):
        j = self.i + k
        return self.tokens[j] if j < len(self.tokens) else None

    def next(self, what="a token"):
        tok = self.peek()
        if tok is None:
            self.fail("expected %s at the end of the line" % what)
        self.i += 1
        return tok

    def take(self, tok):
        if self.peek() == tok:
            self.i += 1
            return True
        return False

    def expect(self, tok):
        got = self.next("'%s'" % tok)
        if got != tok:
            self.fail("expected '%s', found '%s'" % (tok, got))

    def ident(self, what):
        tok = self.next(what)
        if not re.match(r"^[A-Za-z_]", tok):
            self.fail("expected %s, found '%s'" % (what, tok))
        return tok

    def done(self):
        return self.i >= len(self.tokens)

    def end(self):
        if not self.done():
            self.fail("unexpected '%s'" % self.peek())

    def fail(self, reason):
        raise ApiError(self.where, reason)


def parse_type(cur):
    where = cur.where
    if cur.take("ref"):
        return TypeRef("byref", arg=parse_type(cur), where=where)
    if cur.take("poly"):
        return TypeRef("poly", arg=parse_type(cur), where=where)
    name = cur.ident("a type")
    if name in GENERICS and cur.peek() == "<":
        cur.expect("<")
        arg = parse_type(cur)
        cur.expect(">")
        t = TypeRef("generic", name=name, arg=arg, where=where)
    else:
        t = TypeRef("name", name=name, where=where)
    while True:
        if cur.peek() == "[" and cur.peek(1) == "]":
            cur.i += 2
            t = TypeRef("array", arg=t, where=where)
        elif cur.take("?"):
            t = TypeRef("nullable", arg=t, where=where)
        else:
            return t


def parse_hash(cur, word):
    value = cur.next("a hash after '%s'" % word)
    if not HASH.match(value):
        cur.fail("the %s '%s' is not eight upper-case hexadecimal digits" % (word, value))
    return value


def parse_link(cur):
    where = cur.where
    name = cur.ident("a readiness link")
    if name in LINK_WORDS and cur.take("<"):
        arg = parse_type(cur)
        cur.expect(">")
        return Link(name, arg=arg, where=where)
    return Link(name, where=where)


class Parser:
    def __init__(self, api):
        self.api = api
        self.modules = {m.namespace: m for m in api.modules}
        self.groups = {}

    # -- files -------------------------------------------------------------------------------------------------
    def parse_file(self, path, display):
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        self.module = None
        self.type = None
        for number, raw in enumerate(lines, 1):
            where = Where(display, number)
            text = raw.split("#", 1)[0]
            if "\t" in text:
                raise ApiError(where, "tabs are not allowed; indent with spaces")
            if not text.strip():
                continue
            indented = text[0] == " "
            cur = Cursor(tokenize(text, where), where)
            if self.module is None and (indented or cur.peek() not in ("module", "element", "group", "generic")):
                raise ApiError(where, "a description file starts with its 'module' line")
            if indented:
                if self.type is None:
                    raise ApiError(where, "an indented line belongs to a type, but no type is open")
                self.body_line(cur)
            else:
                self.top_line(cur)

    # -- top level ---------------------------------------------------------------------------------------------
    def top_line(self, cur):
        word = cur.peek()
        if word == "module":
            return self.module_line(cur)
        if word == "element":
            return self.element_line(cur)
        if word == "group":
            return self.group_line(cur)
        if word == "generic":
            return self.generic_order_line(cur)
        if word in TYPE_KINDS:
            return self.type_line(cur)
        cur.fail("expected 'module', 'element', 'group' or a type ('class', 'struct', 'static class', "
                 "'interface', 'enum'), found '%s'" % word)

    def module_line(self, cur):
        cur.expect("module")
        if self.module is not None:
            cur.fail("a file describes one module: a second 'module' line")
        namespace = cur.ident("the managed namespace")
        module = self.modules.get(namespace)
        if module is None:
            module = Module(namespace, cur.where)
            self.modules[namespace] = module
            self.api.modules.append(module)
        module.files.append(cur.where.file)
        if cur.take("hash"):
            if module.hash:
                cur.fail("module %s has its hash already (%s)" % (namespace, module.where))
            module.hash = parse_hash(cur, "hash")
            module.where = cur.where
        cur.end()
        self.module = module
        self.type = None

    def element_line(self, cur):
        cur.expect("element")
        t = parse_type(cur)
        h = parse_hash(cur, "element hash")
        cur.end()
        key = t.text()
        if key in self.api.elements:
            cur.fail("element %s is declared already (%s)" % (key, self.api.element_where[key]))
        self.api.elements[key] = h
        self.api.element_where[key] = cur.where
        self.type = None

    def generic_order_line(self, cur):
        """`generic order <kind> <hash> ...`: the next types of the generic module, in its order."""
        cur.expect("generic")
        cur.expect("order")
        kind = cur.ident("a generic kind")
        if kind not in GENERIC_KINDS:
            cur.fail("the generic kind '%s' is none of %s" % (kind, ", ".join(GENERIC_KINDS)))
        hashes = [parse_hash(cur, "element hash")]
        while cur.peek() is not None:
            hashes.append(parse_hash(cur, "element hash"))
        self.api.generic_order += [(kind, h, cur.where) for h in hashes]
        self.type = None

    def group_line(self, cur):
        cur.expect("group")
        name = cur.ident("the group name")
        cur.expect("=")
        if name in self.groups:
            cur.fail("group %s is defined already" % name)
        self.groups[name] = self.name_list(cur)
        self.type = None

    def type_line(self, cur):
        kind = cur.next()
        if kind == "static":
            cur.expect("class")
        name = cur.ident("the type name")
        t = Type(kind, name, cur.where, module=self.module)
        if cur.take(":"):
            if kind == "enum":
                t.width = cur.next("the underlying type")
                if t.width not in ENUM_WIDTHS:
                    cur.fail("an enumeration's underlying type is one of %s" % ", ".join(ENUM_WIDTHS))
            elif kind == "class":
                t.base_ref = parse_type(cur)
                if t.base_ref.form != "name":
                    cur.fail("a base class is a class name")
            else:
                cur.fail("only classes have a base class and only enumerations an underlying type "
                         "(an interface lists what it implements under 'marks')")
        while not cur.done():
            word = cur.next()
            if word == "hash":
                t.hash = parse_hash(cur, "hash")
            elif word == "wrapper":
                t.wrapper = parse_hash(cur, "wrapper hash")
            elif word == "abstract" and kind == "class":
                t.abstract = True
            else:
                cur.fail("unexpected '%s' in a type line" % word)
        if not t.hash or not t.wrapper:
            cur.fail("a type line gives both 'hash <generator hash>' and 'wrapper <managed-wrapper hash>'")
        self.module.types.append(t)
        self.type = t

    # -- type bodies -------------------------------------------------------------------------------------------
    def body_line(self, cur):
        t = self.type
        word = cur.peek()
        nxt = cur.peek(1)
        if word == "convert" and nxt in ("in", "out"):
            return self.convert_line(cur)
        if t.kind == "enum":
            return self.enum_member(cur)
        if word == "marks" and nxt != "(" and nxt != ":":
            cur.next()
            t.marks.extend(self.type_list(cur))
        elif word == "ready" and nxt not in ("(", ":"):
            cur.next()
            t.ready.extend(self.link_list(cur))
        elif word == "iter" and nxt not in ("(", ":"):
            cur.next()
            if t.iter is not None:
                cur.fail("the iterator slot is given already")
            t.iter = parse_link(cur)
            cur.end()
        elif word == "borrow" and nxt not in ("(", ":"):
            cur.next()
            t.borrows.extend(self.link_list(cur))
        elif word == "item" and nxt == "[":
            self.item_line(cur)
        elif word == "castfrom" and cur.peek(1) is None:
            t.castfrom = True
            cur.next()
        elif word == "use" and nxt not in ("(", ":"):
            self.use_line(cur)
        elif word == "const" and nxt not in ("(", ":"):
            self.const_line(cur)
        else:
            self.member_line(cur)

    def convert_line(self, cur):
        # Enumerations take it too: their members are upper case, so no member reads "convert in".
        t = self.type
        cur.expect("convert")
        while not cur.done():
            way = cur.next()
            if way == "in":
                t.force_in = True
            elif way == "out":
                t.force_out = True
            else:
                cur.fail("'convert' takes 'in' and/or 'out'")

    def name_list(self, cur):
        names = []
        while True:
            if cur.take("@"):
                group = cur.ident("a group name")
                if group not in self.groups:
                    cur.fail("no group named %s (a group is defined before its use)" % group)
                names.extend(self.groups[group])
            else:
                names.append((cur.ident("a name"), cur.where))
            if cur.done():
                return names
            cur.expect(",")

    def type_list(self, cur):
        return [TypeRef("name", name=n, where=w) for n, w in self.name_list(cur)]

    def link_list(self, cur):
        links = []
        while True:
            if cur.take("@"):
                group = cur.ident("a group name")
                if group not in self.groups:
                    cur.fail("no group named %s (a group is defined before its use)" % group)
                links.extend(Link(n, where=w) for n, w in self.groups[group])
            else:
                links.append(parse_link(cur))
            if cur.done():
                return links
            cur.expect(",")

    def item_line(self, cur):
        t = self.type
        cur.expect("item")
        cur.expect("[")
        index = cur.next("the index type")
        if index not in INDEX_TYPES:
            cur.fail("an item index is one of %s" % ", ".join(INDEX_TYPES))
        cur.expect("]")
        cur.expect(":")
        typ = parse_type(cur)
        cur.expect("get")
        settable = cur.take("set")
        cur.end()
        if t.item is not None:
            cur.fail("the item slot is given already")
        t.item = Item(index, typ, settable, cur.where)

    def use_line(self, cur):
        cur.expect("use")
        ref = cur.ident("Interface.Member")
        if cur.take("."):  # `use I.*`: the tokenizer stops before '*'
            cur.expect("*")
            source, name = ref, "*"
        elif cur.peek() is None and "." in ref:
            source, name = ref.rsplit(".", 1)
        else:
            cur.fail("'use' takes Interface.Member or Interface.*")
        cur.end()
        self.type.members.append(Member("use", name, cur.where, source=source))

    def const_line(self, cur):
        cur.expect("const")
        name = cur.ident("the constant's managed name")
        cur.expect(":")
        m = Member("const", name, cur.where, result=parse_type(cur), static=True)
        self.suffix(cur, m)
        self.type.members.append(m)

    def member_line(self, cur):
        static = cur.take("static")
        name = cur.ident("a member")
        where = cur.where
        if name == "new" and cur.peek() == "(":
            if static:
                cur.fail("a constructor is not static")
            m = Member("ctor", name, where, params=self.params(cur))
            cur.end()
        elif cur.peek() == "(":
            m = Member("method", name, where, params=self.params(cur), static=static)
            m.result = TypeRef("name", name="void", where=where)
            if cur.take("->"):
                m.result = parse_type(cur)
            self.suffix(cur, m)
        elif cur.take(":"):
            if static:
                cur.fail("static values are written 'const Name: Type'")
            m = Member("prop", name, where, result=parse_type(cur))
            cur.expect("get")
            m.settable = cur.take("set")
            self.suffix(cur, m)
        else:
            cur.fail("expected a member: 'new(...)', 'Name(...) -> Type', 'Name: Type get [set]', 'const ...', "
                     "'use ...', or a type attribute (marks, ready, iter, item, borrow, castfrom, convert)")
        self.type.members.append(m)

    def suffix(self, cur, m):
        if cur.take("as"):
            m.pyname_override = cur.ident("the Python name")
        cur.end()

    def params(self, cur):
        cur.expect("(")
        params = []
        if cur.take(")"):
            return params
        while True:
            kw = cur.ident("a keyword")
            if not KEYWORD.match(kw):
                cur.fail("the keyword '%s' is written as Python sees it, in snake case" % kw)
            if any(p.keyword == kw for p in params):
                cur.fail("the keyword '%s' appears twice" % kw)
            cur.expect(":")
            params.append(Param(kw, parse_type(cur)))
            if cur.take(")"):
                return params
            cur.expect(",")

    def enum_member(self, cur):
        name = cur.ident("an enumeration member")
        value = None
        if cur.take("="):
            tok = cur.next("a value")
            try:
                value = int(tok, 0)
            except ValueError:
                cur.fail("'%s' is not an integer" % tok)
        managed = cur.ident("the member's managed name") if cur.take("managed") else None
        cur.end()
        self.type.members.append(Member("enum", name, cur.where, value=value, managed=managed))


def read_tree(root):
    """Parses every .api file under `root`, in a stable order."""
    api = Api()
    parser = Parser(api)
    paths = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(".api"):
                paths.append(os.path.join(folder, name))
    # shared files (`_*.api`: element hashes, groups) first, so that every file may use their groups
    for path in sorted(paths, key=lambda p: (not os.path.basename(p).startswith("_"), p)):
        parser.parse_file(path, os.path.relpath(path, os.path.dirname(os.path.abspath(root))))
    return api
