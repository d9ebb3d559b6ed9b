"""Names derived from managed names: Python names, entry points, managed wrapper types, file names."""


def words(name):
    """Splits a managed name into its words.

    A word ends before an upper-case letter that follows a lower-case letter or a digit, and before the last
    capital of an upper-case run that a lower-case letter follows. A digit run that follows a lower-case letter
    is a word of its own when another word follows it; a trailing digit run stays with its word. Underscores
    separate words and are dropped.
    """
    out = []
    cur = ""
    n = len(name)
    for i, c in enumerate(name):
        if c == "_":
            if cur:
                out.append(cur)
            cur = ""
            continue
        prev = name[i - 1] if i else ""
        nxt = name[i + 1] if i + 1 < n else ""
        split = False
        if cur:
            if c.isupper() and (prev.islower() or prev.isdigit()):
                split = True
            elif c.isupper() and prev.isupper() and nxt.islower():
                split = True
            elif c.isdigit() and prev.islower():
                j = i
                while j < n and name[j].isdigit():
                    j += 1
                split = j < n and name[j] != "_"
        if split:
            out.append(cur)
            cur = ""
        cur += c
    if cur:
        out.append(cur)
    return out


def snake(name):
    """Python name of a method, property or keyword: `GetBBox` gives `get_b_box`."""
    return "_".join(w.lower() for w in words(name))


def upper_snake(name):
    """Python name of an enumeration member or a static constant: `NonePhase` gives `NONE_PHASE`."""
    return "_".join(w.upper() for w in words(name))


def enum_managed_name(python_name):
    """Managed name of an enumeration member that the description does not give: its Python name in Pascal
    case, each word capitalised (`TEXT_BOTTOM` gives `TextBottom`)."""
    return "".join(w.capitalize() for w in python_name.split("_"))


def cut8(name):
    return name[:8]


def managed_wrapper_name(namespace, simple, wrapper_hash):
    """`Pexalo.Svg`, `SVGDocument`, `015C461F` give "WrpNs_Pexalo.WrpNs_Svg.WrpCs_SVGDocum_015C461F"."""
    parts = ".".join("WrpNs_" + p for p in namespace.split("."))
    return "%s.WrpCs_%s_%s" % (parts, cut8(simple), wrapper_hash)


def module_python_name(namespace):
    """`Pexalo.Svg.Dom.XPath` gives `pexalo.svg.dom.xpath`."""
    return namespace.lower()


def c_ident(text):
    return "".join(ch if ch.isalnum() or ch == "_" else "_" for ch in text)
