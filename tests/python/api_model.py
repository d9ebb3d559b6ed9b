"""The API description as the tests see it: the same reader the build uses, and helpers that walk the built
package along it."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))

from apigen.entries import entries  # noqa: E402,F401
from apigen.naming import managed_wrapper_name  # noqa: E402,F401
from apigen.parser import read_tree  # noqa: E402
from apigen.resolve import resolve  # noqa: E402

API = resolve(read_tree(os.path.join(ROOT, "api")))
TYPES = [t for m in API.modules for t in m.types]


def python_module(module):
    import pexalo.svg

    obj = pexalo.svg
    for part in module.python_name.split(".")[2:]:
        obj = getattr(obj, part)
    return obj


def python_type(t):
    obj = python_module(t.module)
    for part in t.name.split("+"):
        obj = getattr(obj, part)
    return obj


def uses_generics(t):
    """Whether the type relies on a generic collection wrapper (its readiness, iteration or marks)."""
    return (any(link.arg is not None for link in t.ready) or (t.iter is not None and t.iter.arg is not None)
            or any(m.resolved[0] == "generic" for m in t.marks))


def generic_ref(ref):
    while ref is not None:
        if ref.form in ("array", "generic"):
            return True
        ref = ref.arg
    return False


def generics_built():
    """The generic collection wrappers are a part of their own; until they are built, the types and members
    that need them refuse with a message that says so."""
    import pexalo.svg

    return hasattr(pexalo.svg._wrpgen._generic, "_ArrayWrapper_CBE911FC")
