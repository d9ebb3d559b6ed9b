"""Managed collections for the tests, made by the stand-in's test controls: no public member returns a
bare array list, object array or collection base."""
import ctypes
import os

import pexalo.svg
from pexalo.svg._wrpgen import _interop


def _assembly():
    folder = os.environ.get("NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo")
    if not folder:
        folder = os.path.join(os.path.dirname(pexalo.svg.__file__), "_standin", "assemblies")
    return os.path.join(folder, "svg", "WrpInterop.Pexalo.Svg.so")


# PyDLL: the controls call back into the interpreter, so the lock stays held and a raised error is checked.
_make = ctypes.PyDLL(_assembly()).pexalo_testctl_collection
_make.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int, ctypes.py_object]
_make.restype = ctypes.c_int

AS_ILIST, AS_ARRLIST, AS_ARRAY = 0, 1, 2


def make(factory, items=(), wrap=AS_ARRLIST):
    """A new managed collection of `factory` ("array_list", "object_array", "managed_list", "collection_base",
    "read_only_collection_base") holding the integers, strings or None of `items`, wrapped as `wrap`."""
    out = []
    text = ",".join("None" if item is None else str(item) for item in items)
    if _make(factory.encode(), text.encode(), wrap, out) != 0:
        raise LookupError(factory)
    return out[0]


def cast(wrapper_type, obj):
    """`obj` narrowed to `wrapper_type` by the managed cast; fails the test when the cast is refused."""
    ok, value = wrapper_type._cast_to(obj)
    if not ok:
        raise AssertionError("%s refused %r" % (wrapper_type.__name__, obj))
    return value


def array_list(items=()):
    return make("array_list", items, AS_ARRLIST)


def ilist(items=()):
    return make("managed_list", items, AS_ILIST)


def collection_base(items=()):
    return cast(_interop._ColBaseWrapper, make("collection_base", items, AS_ILIST))


def object_array(items=()):
    return make("object_array", items, AS_ARRAY)


def icollection(items=()):
    return cast(_interop._IColWrapper, make("managed_list", items, AS_ILIST))


def read_only_collection(items=()):
    return cast(_interop._RoColBaseWrapper, make("read_only_collection_base", items, AS_ILIST))
