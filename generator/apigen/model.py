"""The description as parsed: modules, types, members and type expressions."""
from dataclasses import dataclass, field
from typing import List, Optional


class ApiError(Exception):
    """A mistake in the description: the build stops with `file:line: reason`."""

    def __init__(self, where, reason):
        super().__init__("%s: %s" % (where, reason))
        self.where = where
        self.reason = reason


@dataclass
class Where:
    file: str
    line: int

    def __str__(self):
        return "%s:%d" % (self.file, self.line)


PRIMITIVES = {
    "void", "bool", "char", "int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64",
    "float", "double", "string", "object", "stream", "bytes", "timespan", "datetime", "Type",
    "Color", "PointF", "RectangleF", "SizeF",
}

# Generic collection shapes: type expression -> (kind in generated names, Python type stem).
GENERICS = {
    "IEnumerable": ("iterable", "IterableWrapper"),
    "IEnumerator": ("iter", "IterWrapper"),
    "IList": ("ilist", "IListWrapper"),
    "ICollection": ("icol", "IColWrapper"),
    "Collection": ("col", "ColWrapper"),
}


@dataclass
class TypeRef:
    """A type as written: `string`, `Node`, `dom.Node`, `double?`, `ref int32`, `string[]`, `IList<Node>`,
    `poly Collection<MessageFilter>`."""

    form: str  # "name", "nullable", "byref", "array", "generic", "poly"
    name: str = ""  # form "name": primitive or type name; form "generic": the generic shape
    arg: Optional["TypeRef"] = None
    where: Optional[Where] = None
    resolved: object = None  # form "name": the Type it names, None for primitives

    def text(self):
        if self.form == "name":
            return self.name
        if self.form == "nullable":
            return self.arg.text() + "?"
        if self.form == "byref":
            return "ref " + self.arg.text()
        if self.form == "array":
            return self.arg.text() + "[]"
        if self.form == "poly":
            return "poly " + self.arg.text()
        return "%s<%s>" % (self.name, self.arg.text())

    @property
    def is_void(self):
        return self.form == "name" and self.name == "void"


@dataclass
class Param:
    keyword: str
    type: TypeRef


@dataclass(eq=False)
class Member:
    kind: str  # "ctor", "method", "prop", "const", "use", "enum"
    name: str  # managed name; for "use": the member name or "*"; for "enum": the Python name
    where: Where
    params: List[Param] = field(default_factory=list)
    result: Optional[TypeRef] = None  # methods, properties and constants
    static: bool = False
    settable: bool = False
    pyname_override: Optional[str] = None
    source: Optional[str] = None  # "use": the interface named
    value: Optional[int] = None  # "enum"
    managed: Optional[str] = None  # "enum": the managed name, where it is not the Python name in Pascal case
    # Filled by the resolver:
    number: int = 0  # overload number within its member
    owner: object = None  # the type that declares the member


@dataclass(eq=False)
class Link:
    """A readiness link, an iterator source or a borrowed surface: `disposable`, `iterable`, `collection`,
    `iterable<string>`, `list<MessageHandler>`, `collection<T>`, or an interface type."""

    name: str
    arg: Optional[TypeRef] = None
    where: Optional[Where] = None
    resolved: object = None  # an interface Type, or None for protocol links
    element_hash: str = ""


@dataclass
class Item:
    index: str  # "uint32", "int32", "uint64"
    type: TypeRef
    settable: bool
    where: Where


@dataclass(eq=False)
class Type:
    kind: str  # "class", "struct", "static", "interface", "enum"
    name: str  # managed simple name; a nested type is "Outer+Inner"
    where: Where
    module: object = None
    base_ref: Optional[TypeRef] = None
    hash: str = ""
    wrapper: str = ""
    abstract: bool = False
    width: str = "int32"  # enumerations
    marks: List[TypeRef] = field(default_factory=list)
    ready: List[Link] = field(default_factory=list)
    iter: Optional[Link] = None
    item: Optional[Item] = None
    borrows: List[Link] = field(default_factory=list)
    castfrom: bool = False
    force_in: bool = False
    force_out: bool = False
    members: List[Member] = field(default_factory=list)
    # Filled by the resolver:
    base: object = None
    uses_in: bool = False
    uses_out: bool = False

    @property
    def simple(self):
        return self.name.split("+")[-1]

    @property
    def outer(self):
        return self.name.split("+")[0] if "+" in self.name else None

    def mark_names(self):
        return [m.name for m in self.marks]


@dataclass(eq=False)
class Module:
    namespace: str
    where: Where
    hash: str = ""
    types: List[Type] = field(default_factory=list)
    files: List[str] = field(default_factory=list)
    # Filled by the resolver:
    parent: object = None
    children: List["Module"] = field(default_factory=list)

    @property
    def python_name(self):
        return self.namespace.lower()

    @property
    def leaf(self):
        return self.namespace.split(".")[-1].lower()

    @property
    def is_package(self):
        return bool(self.children)


@dataclass
class Api:
    modules: List[Module] = field(default_factory=list)
    elements: dict = field(default_factory=dict)  # type expression text -> element hash
    element_where: dict = field(default_factory=dict)
    # The generic module's types in the order it readies and adds them: (kind, element hash, where).
    generic_order: List[tuple] = field(default_factory=list)
