"""Managed objects for the builtin wrapper tests, made through the stand-in's test controls and held by the
builtin wrapper types, as a managed member returning them would hand them over."""
import ctypes
import os

import _pexalo_testctl as testctl
import pexalo.svg

interop = pexalo.svg._wrpgen._interop


def _assembly():
    """The interop assembly, loaded by the import. Its controls for Python objects run with the interpreter
    lock held, and an error they leave pending is raised after the call."""
    folder = os.environ["NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo"]
    lib = ctypes.PyDLL(os.path.join(folder, "svg", "WrpInterop.Pexalo.Svg.so"))
    handle_out = [ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_longlong)]
    lib.pexalo_testctl_enumerable_from_python.argtypes = [ctypes.py_object, ctypes.c_int] + handle_out
    lib.pexalo_testctl_stream_from_python.argtypes = [ctypes.py_object] + handle_out
    lib.pexalo_testctl_copy_stream.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int]
    lib.pexalo_testctl_copy_stream.restype = ctypes.c_longlong
    return lib


_lib = _assembly()


def _wrap(handle, wrapper_type):
    """A new `wrapper_type` object that owns `handle`: made by the type's own creation (with its readiness
    check), then given the handle, as result wrapping does."""
    obj = wrapper_type.__new__(wrapper_type)
    ctypes.c_void_p.from_address(id(obj) + object.__basicsize__).value = handle
    return obj


def _made(call, *args):
    handle, key = ctypes.c_void_p(), ctypes.c_longlong()
    if call(*args, ctypes.byref(handle), ctypes.byref(key)) != 0:
        raise AssertionError("the test control failed")
    return handle.value


def make(factory, arg, wrapper_type):
    return testctl.make(factory, arg, wrapper_type)


def memory_stream(data=b"", factory="memory_stream"):
    """A managed memory stream holding `data` (ASCII without NUL: the factory takes a text)."""
    return make(factory, data.decode("ascii"), interop._StreamWrapper)


def file_stream(file):
    """The managed stream a Stream parameter makes of a Python binary file, wrapped as a `_StreamWrapper`."""
    return _wrap(_made(_lib.pexalo_testctl_stream_from_python, file), interop._StreamWrapper)


def enumerable_from(obj, kind):
    """A managed enumerable of the items of `obj` as managed code reads it: 15 list, 16 sequence, else iterable."""
    return _wrap(_made(_lib.pexalo_testctl_enumerable_from_python, obj, kind), interop._IterableWrapper)


def copy_stream(source, target, block=4096):
    return _lib.pexalo_testctl_copy_stream(testctl.handle_of(source), testctl.handle_of(target), block)


