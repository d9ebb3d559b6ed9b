"""The package's build backend (PEP 517), standard library only: CMake builds the extension, the sibling
packages and the bundled stand-in runtime without tests, and the importable tree becomes a wheel for the
interpreter that runs the build.

    pip wheel --no-build-isolation .      (or: python3 -m build --wheel --no-isolation)

The build runs in a temporary folder, or in the folder of the config setting "build-dir", which is kept
so that the next build there compiles only what changed:

    pip wheel --no-build-isolation --config-settings build-dir=build-wheel .

It needs cmake, ninja and a C++ compiler on PATH and the Debian packages of scripts/deps.txt."""
import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import zipfile

NAME = "pexalo_svg"
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def _version():
    """The package's VERSION, as the module entry adds it."""
    with open(os.path.join(SOURCE, "bridge", "module_entry.cpp")) as f:
        found = re.search(r'add_version\(root, "VERSION",[^"]*"([0-9.]+)"\)', f.read())
    if found is None:
        raise RuntimeError("the package version is not where the build expects it")
    return found.group(1)


def _tag():
    python = "cp%d%d" % sys.version_info[:2]
    platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
    return "%s-%s-%s" % (python, python, platform)


def _metadata(version):
    return "\n".join([
        "Metadata-Version: 2.1",
        "Name: pexalo.svg",
        "Version: " + version,
        "Summary: SVG documents for Python: load, edit, convert and render, on a managed SVG library",
        "Requires-Python: >=3.8",
        "",
    ])


def _build_tree(folder):
    """Configures and builds the package into `folder`; returns the importable `pexalo` folder."""
    jobs = os.environ.get("PEXALO_BUILD_JOBS", str(os.cpu_count() or 2))
    subprocess.run(["cmake", "-S", SOURCE, "-B", folder, "-G", "Ninja", "-DPEXALO_TESTS=OFF",
                    "-DCMAKE_BUILD_TYPE=Release", "-DPython_EXECUTABLE=" + sys.executable], check=True)
    subprocess.run(["cmake", "--build", folder, "-j", jobs], check=True)
    return os.path.join(folder, "python", "pexalo")


def _record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return "%s,sha256=%s,%d" % (path, digest, len(data))


def _write_wheel(target, package, version):
    dist_info = "%s-%s.dist-info" % (NAME, version)
    files = []
    for root, dirs, names in os.walk(package):
        dirs[:] = sorted(d for d in dirs if d != "__pycache__")
        for name in sorted(names):
            full = os.path.join(root, name)
            files.append((os.path.join("pexalo", os.path.relpath(full, package)), full))
    extra = {
        dist_info + "/METADATA": _metadata(version),
        dist_info + "/WHEEL": "Wheel-Version: 1.0\nGenerator: pexalo build backend\nRoot-Is-Purelib: false\n"
                              "Tag: %s\n" % _tag(),
        dist_info + "/entry_points.txt": "[pyinstaller40]\nhook-dirs = pexalo.svg:get_pyinstaller_hook_dirs\n",
    }
    record = []
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as wheel:
        for arcname, full in files:
            with open(full, "rb") as f:
                data = f.read()
            info = zipfile.ZipInfo(arcname)
            info.external_attr = (os.stat(full).st_mode & 0o777) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            wheel.writestr(info, data)
            record.append(_record_line(arcname, data))
        for arcname, text in extra.items():
            data = text.encode()
            wheel.writestr(arcname, data)
            record.append(_record_line(arcname, data))
        record.append(dist_info + "/RECORD,,")
        wheel.writestr(dist_info + "/RECORD", "\n".join(record) + "\n")


def get_requires_for_build_wheel(config_settings=None):
    return []


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    version = _version()
    kept = (config_settings or {}).get("build-dir")
    folder = os.path.abspath(kept) if kept else tempfile.mkdtemp(prefix="pexalo-wheel-")
    try:
        package = _build_tree(folder)
        name = "%s-%s-%s.whl" % (NAME, version, _tag())
        _write_wheel(os.path.join(wheel_directory, name), package, version)
    finally:
        if not kept:
            shutil.rmtree(folder, ignore_errors=True)
    return name
