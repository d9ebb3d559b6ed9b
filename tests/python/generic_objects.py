"""Generic managed collections for the tests, made by the stand-in's test controls and held by the generic
wrapper types as a managed member returning them would hand them over, and the control through which
managed code reads a Python collection as a typed parameter receives it."""
import ctypes
import os

import _pexalo_testctl as testctl
import pexalo.svg

generic = pexalo.svg._wrpgen._generic
interop = pexalo.svg._wrpgen._interop


def make(kind, element, items, wrapper):
    """A managed `kind` ("array", "list", "collection") of `element` ("string", "float", "object", "pointf")
    holding `items` (None is the null string or object), as a `wrapper` object."""
    text = ",".join("None" if item is None else str(item) for item in items)
    return testctl.make("generic.%s.%s" % (kind, element), text, wrapper)


def string_array(items):
    return make("array", "string", items, generic._ArrayWrapper_CBE911FC)


def float_array(items):
    return make("array", "float", items, generic._ArrayWrapper_FCB07591)


def string_list(items):
    return make("list", "string", items, generic._IListWrapper_CBE911FC)


def string_collection(items):
    return make("list", "string", items, generic._IColWrapper_CBE911FC)


def object_collection(items):
    return make("list", "object", items, generic._IColWrapper_F372CE9B)


def _assembly():
    folder = os.environ["NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo"]
    lib = ctypes.PyDLL(os.path.join(folder, "svg", "WrpInterop.Pexalo.Svg.so"))
    lib.pexalo_testctl_generic_read.argtypes = [ctypes.c_char_p, ctypes.py_object, ctypes.c_int,
                                                ctypes.POINTER(ctypes.c_void_p),
                                                ctypes.POINTER(ctypes.c_longlong)]
    return lib


_lib = _assembly()

LIST, SEQUENCE, ITERABLE = 2, 3, 0

# The generic type through which the managed list of each element is read back.
_READ_BACK = {
    "string": generic._IListWrapper_CBE911FC,
    "float": generic._ArrayWrapper_FCB07591,
    "object": generic._IColWrapper_F372CE9B,
    "pointf": generic._IterableWrapper_2A1D6ECF,
}


def read_back(element, obj, kind):
    """What managed code reads of `obj` handed over as `kind`, element by element through the typed
    callbacks: a plain list of the elements as managed code holds them."""
    handle, key = ctypes.c_void_p(), ctypes.c_longlong()
    status = _lib.pexalo_testctl_generic_read(element.encode(), obj, kind, ctypes.byref(handle), ctypes.byref(key))
    if status != 0:
        raise AssertionError("no typed reading of %s as kind %d" % (element, kind))
    wrapper = _READ_BACK[element]
    obj = wrapper.__new__(wrapper)
    ctypes.c_void_p.from_address(id(obj) + object.__basicsize__).value = handle.value
    return list(obj)
