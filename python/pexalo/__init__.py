"""The pexalo packages: ``pexalo.svg`` and the sibling packages it links at import.

Importing ``pexalo.svg`` starts the managed runtime named by the variables ``NETCORE_WRAPPER_NETCORE_DIR_pexalo``
(the folder whose highest ``netcore<major>.<minor>`` subfolder holds the runtime wrapper library) and
``NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo`` (the folder whose subfolders hold the managed assemblies). Unless they are
set, they point at the runtime bundled with this package.
"""

import os
import sys
import types

_here = os.path.dirname(os.path.abspath(__file__))
_bundled = os.path.join(_here, "_standin")
os.environ.setdefault("NETCORE_WRAPPER_NETCORE_DIR_pexalo", _bundled)
os.environ.setdefault("NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo", os.path.join(_bundled, "assemblies"))


class _SubmoduleFinder:
    """Resolves ``pexalo.svg.<a>.<b>`` by attribute: the extension builds its submodules as attributes of their
    parents and enters none of them in ``sys.modules``, so the ordinary finders cannot see them.

    A meta path finder and loader by its methods alone: the abstract bases would cost the import of the
    package a millisecond of imports, and add nothing that the import system asks for."""

    _root = "pexalo.svg."

    def find_spec(self, fullname, path=None, target=None):
        if not fullname.startswith(self._root):
            return None
        parent_name, _, child = fullname.rpartition(".")
        parent = sys.modules.get(parent_name)
        if parent is None:
            return None
        module = getattr(parent, child, None)
        if not isinstance(module, types.ModuleType):
            return None
        import importlib.machinery  # here: the package's own import does without it

        return importlib.machinery.ModuleSpec(fullname, self, origin=getattr(parent, "__file__", None),
                                              is_package=False)

    def create_module(self, spec):
        parent_name, _, child = spec.name.rpartition(".")
        return getattr(sys.modules[parent_name], child)

    def exec_module(self, module):
        pass


if not any(isinstance(f, _SubmoduleFinder) for f in sys.meta_path):
    sys.meta_path.append(_SubmoduleFinder())
