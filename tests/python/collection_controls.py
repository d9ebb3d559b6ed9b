"""Managed collections for the tests, made by the stand-in's test controls: no public member returns a
bare array list, object array or collection base."""
import uuid

import _pexalo_testctl as testctl
import pexalo.svg

_interop = pexalo.svg._wrpgen._interop  # an attribute: the package enters no submodule in sys.modules


def make(factory, items=(), wrapper=_interop._ArrListWrapper):
    """A new managed collection of `factory` ("array_list", "object_array", "managed_list", "collection_base",
    "read_only_collection_base") holding the integers, strings or None of `items`, as a `wrapper` object."""
    text = ",".join("None" if item is None else str(item) for item in items)
    return testctl.make(factory, text, wrapper)


def array_list(items=()):
    return make("array_list", items, _interop._ArrListWrapper)


def ilist(items=()):
    return make("managed_list", items, _interop._IListWrapper)


def collection_base(items=()):
    return make("collection_base", items, _interop._ColBaseWrapper)


def object_array(items=()):
    return make("object_array", items, _interop._ArrayWrapper)


def icollection(items=()):
    return make("managed_list", items, _interop._IColWrapper)


def read_only_collection(items=()):
    return make("read_only_collection_base", items, _interop._RoColBaseWrapper)


class Emptying:
    """An index that empties the list it is used on while it is read."""

    def __init__(self, target, value):
        self.target, self.value = target, value

    def __index__(self):
        self.target.clear()
        return self.value


class PosingUuid:
    """An object that the instance tests of an object argument take for a UUID; asked for its class, it runs
    `act` first."""

    bytes_le = bytes(range(16))

    def __init__(self, act):
        self.act = act

    @property
    def __class__(self):
        self.act()
        return uuid.UUID
