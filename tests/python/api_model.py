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
