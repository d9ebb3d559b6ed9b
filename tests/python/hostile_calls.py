"""Hostile calls over the whole surface, found by introspection of the built package: every method, static
method, property and constructor of every wrapped type, called with None, wrong types, extreme numbers,
wrappers of the wrong class, objects that hold no managed object, disposed objects and a base's `__init__`
run on a derived object. Each call must end in a result or a Python exception: never a crash, a hang or a
SystemError.

    python hostile_calls.py [first [last]]     (type indexes, for finding a crash)

Run in a temporary folder of its own by test_hostile_use: a call may write a file named by its argument."""
import enum
import faulthandler
import inspect
import math
import sys
import types

import _pexalo_testctl as testctl
import pexalo.svg

faulthandler.enable()


def wrapper_types():
    """Every class of the package's modules, in a stable order."""
    seen, found, modules = set(), [], [pexalo.svg]
    while modules:
        module = modules.pop(0)
        for name in sorted(vars(module)):
            value = getattr(module, name)
            if isinstance(value, types.ModuleType) and value.__name__.startswith("pexalo.svg") \
                    and value.__name__ not in seen:
                seen.add(value.__name__)
                modules.append(value)
            elif isinstance(value, type) and not issubclass(value, enum.Enum) and value not in found \
                    and value.__module__.startswith("pexalo.svg") and "_pexalo_clr_host" in vars(value):
                found.append(value)
    return found


class Odd:
    """An object that no converter takes, whose methods all raise."""

    def __getattr__(self, name):
        raise RuntimeError("odd " + name)


ODD_VALUES = [None, 0, -1, 2**31, -2**63 - 1, 2**64, 1e308, -math.inf, math.nan, "", "\x00\ud800", b"", [], {},
              Odd(), 1j]


TAGS = ("a altGlyph altGlyphDef altGlyphItem animate animateColor animateMotion animateTransform circle clipPath "
        "color-profile cursor defs desc ellipse feBlend feColorMatrix feComponentTransfer feComposite "
        "feConvolveMatrix feDiffuseLighting feDisplacementMap feDistantLight feFlood feFuncA feFuncB feFuncG "
        "feFuncR feGaussianBlur feImage feMerge feMergeNode feMorphology feOffset fePointLight "
        "feSpecularLighting feSpotLight feTile feTurbulence filter font font-face font-face-format "
        "font-face-name font-face-src font-face-uri foreignObject g glyph glyphRef hkern image line "
        "linearGradient marker mask metadata missing-glyph mpath path pattern polygon polyline radialGradient "
        "rect script set stop style svg switch symbol text textPath title tref tspan use view vkern").split()

SAMPLE = ('<?xml version="1.0"?><!DOCTYPE svg><svg xmlns="http://www.w3.org/2000/svg" '
          'xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10" viewBox="0 0 10 10">'
          '<!-- c --><?pi x?><style>rect { fill: red }</style>'
          + "".join('<%s id="e%d" x="1" d="M0 0L1 1z" points="0,0 1,1" transform="rotate(5)" '
                    'style="stroke: blue">t</%s>' % (tag, i, tag) for i, tag in enumerate(TAGS))
          + '<![CDATA[x]]></svg>')


def harvest(classes):
    """Real objects, at most two of each class: documents, configurations, every element of a sample, and
    what their properties and first list items give."""
    wanted = set(classes)
    found = {}
    queue = [pexalo.svg.SVGDocument(), pexalo.svg.SVGDocument(SAMPLE, "."), pexalo.svg.Configuration()]
    expanded = 0
    visited = set()
    while queue and expanded < 5000:
        obj = queue.pop(0)
        if type(obj) not in wanted:
            continue
        try:
            key = (type(obj), hash(obj))  # wrappers hash by their managed object
        except Exception:
            continue
        if key in visited:
            continue
        visited.add(key)
        kept = found.setdefault(type(obj), [])
        if len(kept) < 2:
            kept.append(obj)
        elif not isinstance(obj, pexalo.svg.dom.Node):
            continue  # nodes are walked on: their neighbours are of other classes
        expanded += 1
        if isinstance(obj, pexalo.svg.dom.DOMObject):
            narrowest = None  # a result has its declared class: a cast narrows it to the true one
            for cls in classes:
                if issubclass(cls, type(obj)) and cls is not type(obj) and \
                        (narrowest is None or issubclass(cls, narrowest)):
                    try:
                        if cls._cast_to(obj).ok:
                            narrowest = cls
                    except Exception:
                        pass
            if narrowest is not None:
                queue.append(narrowest._cast_to(obj).value)
        for name in dir(type(obj)):
            if name.startswith("_") or not isinstance(inspect.getattr_static(type(obj), name, None),
                                                      type(pexalo.svg.SVGDocument.title)):
                continue
            try:
                queue.append(getattr(obj, name))
            except Exception:
                pass
        try:
            queue.extend(obj[i] for i in range(2))
        except Exception:
            pass
        try:
            queue.extend(child for child in obj.child_nodes)
        except Exception:
            pass
    return found


def instances(cls, foreign, real):
    """Objects of `cls` in hostile states: no managed object, a managed object of another class, disposed;
    and real ones."""
    made = [("real", obj) for obj in real.get(cls, [])]
    made += [("new", cls.__new__(cls))] if cls.__new__ is not object.__new__ else []
    try:
        made.append(("plain", testctl.make("plain", "Hostile.Other", cls)))
    except Exception:
        pass
    try:
        obj = cls()
        made.append(("made", obj))
        if hasattr(obj, "dispose"):
            gone = cls()
            gone.dispose()
            made.append(("disposed", gone))
    except Exception:
        pass
    return made


def calls_of(cls, obj, foreign):
    """(label, callable) pairs for every member of `cls` on `obj`."""
    argument_lists = [()] + [(v,) for v in ODD_VALUES] + [(foreign,)] + [(v, v) for v in (None, 0, "", foreign)]
    argument_lists += [(None,) * 3, (0,) * 4, ("",) * 6]
    for name in sorted(dir(cls)):
        if name.startswith("__") and name not in ("__init__", "__enter__", "__exit__", "__iter__", "__next__",
                                                   "__getitem__", "__setitem__", "__len__", "__contains__"):
            continue
        member = inspect.getattr_static(cls, name, None)
        if isinstance(member, property) or type(member).__name__ in ("getset_descriptor", "_FieldDescrType"):
            yield name + " get", lambda n=name: getattr(obj, n)
            for v in ODD_VALUES + [foreign]:
                yield name + " set", lambda n=name, v=v: setattr(obj, n, v)
            yield name + " del", lambda n=name: delattr(obj, n)
            continue
        if not callable(getattr(cls, name, None)):
            continue
        for args in argument_lists:
            yield "%s%r" % (name, args[:2]), lambda n=name, a=args: getattr(obj, n)(*a)
            yield "%s(kw)" % name, lambda n=name: getattr(obj, n)(**{"x": None})


def run(first, last):
    classes = wrapper_types()
    foreign = testctl.make("plain", "Hostile.Foreign", classes[0])
    real = harvest(classes)
    count = 0
    for index, cls in enumerate(classes[first:last], first):
        for label, obj in instances(cls, foreign, real):
            sys.stderr.write("%d %s %s\n" % (index, cls.__qualname__, label))  # where a crash happened
            sys.stderr.flush()
            for what, call in calls_of(cls, obj, foreign):
                try:
                    result = call()
                    if hasattr(result, "__next__"):
                        for _ in zip(range(3), result):
                            pass
                except SystemError as e:
                    raise AssertionError("%s.%s on %s: SystemError %s" % (cls.__qualname__, what, label, e))
                except (Exception, KeyboardInterrupt):
                    pass
                count += 1
        # A base's __init__ run on an object of this class.
        for base in cls.__mro__[1:]:
            if "_pexalo_clr_host" in vars(base):
                for args in ((), (None,), ("",)):
                    try:
                        base.__init__(cls.__new__(cls), *args)
                    except Exception:
                        pass
    return count


if __name__ == "__main__":
    first = int(sys.argv[1]) if len(sys.argv) > 1 else 0
    last = int(sys.argv[2]) if len(sys.argv) > 2 else None
    print(run(first, last))
