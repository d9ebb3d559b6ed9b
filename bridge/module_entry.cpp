// The module entry: the start-up sequence of `import pexalo.svg`. Each step that fails raises ImportError
// "One or more errors occurred while loading the module 'pexalo.svg' (<code>)", chained to its cause.
#include "bridge/core/errors.h"
#include "bridge/core/imports.h"
#include "bridge/core/interned.h"
#include "bridge/core/py_ref.h"
#include "bridge/core/version.h"
#include "bridge/startup/clr_start.h"
#include "bridge/startup/root_module.h"
#include "bridge/startup/sibling_links.h"

#include <exception>

using pexalo::PyRef;

namespace {

constexpr const char* kModule = "pexalo.svg";

PyObject* fail(int code) {
    PyShlErr_ModulePyInitError(kModule, code);
    return nullptr;
}

// Adds a version object under `name`; false with the error pending.
[[nodiscard]] bool add_version(PyObject* root, const char* name, int major, int minor, int patch, int sub,
                               const char* text) {
    PyRef version = PyRef::steal(PyShVersionAttr_Create(major, minor, patch, sub, text));
    return version && PyModule_AddObjectRef(root, name, version.get()) == 0;
}

// Steps 6 to 9 on the built root module.
[[nodiscard]] bool add_common_attributes(PyObject* root, int& code) {
    code = PyShInit_CommonWrappers;
    if (wrpPye_mlit_FFFFFFFF_common_wrappers(root) == nullptr)
        return false;
    code = PyShInit_AddVersionType;
    if (PyShModule_AddType(root, &wrpPye_tyds_FFFFFFFF_ModuleVersion, "_ModuleVersionType") < 0)
        return false;
    code = PyShInit_AddVersion;
    if (!add_version(root, "VERSION", 26, 9, 0, 0, "26.9.0.0"))
        return false;
    code = PyShInit_AddThreshold;
    return add_version(root, "_BACKWARD_COMPATIBILITY_THRESHOLD", 22, 6, 0, 0, "22.6.0.0");
}

PyObject* start_up() {
    if (!fn_intern_identifiers())
        return fail(PyShInit_CreateModule); // out of memory before anything else could run
    if (wrpPyl_ciap_AA8C5C8B_svg() < 0)
        return fail(PyShInit_LinkGraphixIntrospex);
    if (wrpPyl_link_lifekeep() < 0)
        return fail(PyShInit_LinkLifekeep);
    if (initialize_clr_host("", "WrpInterop.Pexalo.Svg", false, "pexalo", "svg") < 0)
        return fail(PyShInit_StartRuntime);
    PyRef root = PyRef::steal(wrpPy_mlit_AA8C5C8B_svg());
    if (!root)
        return fail(PyShInit_RootModule);
    int code = 0;
    if (!add_common_attributes(root.get(), code))
        return fail(code); // the partly built root goes with its owner
    return root.release();
}

// `gc.<name>`, or null with no error left pending.
PyRef gc_function(PyObject* gc, const char* name) {
    PyRef function = PyRef::steal(PyObject_GetAttrString(gc, name));
    if (!function)
        PyErr_Clear();
    return function;
}

// Collects the two young generations: `gc.collect(1)`.
void collect_young_generations() {
    PyRef gc = PyRef::steal(PyImport_ImportModule("gc"));
    PyRef collect = gc ? gc_function(gc.get(), "collect") : PyRef();
    PyRef generation = PyRef::steal(PyLong_FromLong(1));
    if (collect && generation)
        PyRef::steal(PyObject_CallOneArg(collect.get(), generation.get()));
    PyErr_Clear();
}

// Moves every object that the collector tracks into its oldest generation, and sets the count of the youngest
// back to zero: what the gc module's freeze and then unfreeze do. Left where the program keeps frozen objects
// of its own, which unfreeze would let go.
void settle_in_oldest_generation() {
    PyRef gc = PyRef::steal(PyImport_ImportModule("gc"));
    PyRef frozen_count = gc ? gc_function(gc.get(), "get_freeze_count") : PyRef();
    PyRef freeze = gc ? gc_function(gc.get(), "freeze") : PyRef();
    PyRef unfreeze = gc ? gc_function(gc.get(), "unfreeze") : PyRef();
    PyRef frozen = frozen_count ? PyRef::steal(PyObject_CallNoArgs(frozen_count.get())) : PyRef();
    bool none_frozen = frozen && PyLong_Check(frozen.get()) && PyLong_AsLong(frozen.get()) == 0;
    if (none_frozen && freeze && unfreeze && PyRef::steal(PyObject_CallNoArgs(freeze.get())))
        PyRef::steal(PyObject_CallNoArgs(unfreeze.get()));
    PyErr_Clear();
}

// Pauses the collector for the start-up, which makes thousands of objects that all live on (type
// dictionaries, descriptors, enumeration classes): the collections it would trigger find nothing to free.
// After a start-up that succeeded they go straight to the oldest generation, where they would end: left in
// the youngest, the first allocation after the pause would trace all twenty thousand of them, a tenth of the
// import, and their arrival in the oldest would later hasten a full collection. So that nothing of the
// program's goes there unexamined, the young generations are collected as the pause begins, a collection
// that the end of the import would otherwise have run. A collector that the program turned off is left
// alone.
class CollectorPause {
public:
    CollectorPause() : m_was_enabled(pexalo_gc_disable()) {
        if (m_was_enabled == 1)
            collect_young_generations();
    }
    ~CollectorPause() {
        if (m_settle && m_was_enabled == 1)
            settle_in_oldest_generation();
        if (m_was_enabled == 1)
            pexalo_gc_enable();
    }
    void settle_on_exit() { m_settle = true; }
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

private:
    int m_was_enabled;
    bool m_settle = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit_svg() {
    CollectorPause pause;
    try {
        PyObject* root = start_up();
        if (root != nullptr)
            pause.settle_on_exit();
        return root;
    } catch (...) {
        // Nothing the implementation throws may reach the interpreter.
        if (!PyErr_Occurred())
            PyErr_NoMemory();
        return fail(PyShInit_StartRuntime);
    }
}
