// Import-time errors, version objects and the sibling version check, markers and argument helpers.
#include "bridge/core/args.h"
#include "bridge/core/errors.h"
#include "bridge/core/imports.h"
#include "bridge/core/interned.h"
#include "bridge/core/markers.h"
#include "bridge/core/version.h"
#include "tests/native/core_support.h"

#include <gtest/gtest.h>

using pexalo::PyRef;
using pexalo::testing::run;
using pexalo::testing::started_root;
using pexalo::testing::take_error;

namespace {

class CoreErrors : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(started_root(), nullptr); }
    void TearDown() override { PyErr_Clear(); }
};

TEST_F(CoreErrors, ImportErrorIsChainedToThePendingError) {
    PyErr_SetString(PyExc_KeyError, "k");
    PyShlErr_ModulePyInitError("pexalo.svg", -1006);
    pexalo::PendingError e = pexalo::PendingError::fetch();
    e.normalize();
    ASSERT_TRUE(PyErr_GivenExceptionMatches(e.type(), PyExc_ImportError));
    PyRef text = PyRef::steal(PyObject_Str(e.value()));
    EXPECT_STREQ(PyUnicode_AsUTF8(text.get()),
                 "One or more errors occurred while loading the module 'pexalo.svg' (-1006)");
    PyRef cause = PyRef::steal(PyException_GetCause(e.value()));
    PyRef context = PyRef::steal(PyException_GetContext(e.value()));
    ASSERT_TRUE(cause);
    EXPECT_TRUE(PyErr_GivenExceptionMatches(cause.get(), PyExc_KeyError));
    EXPECT_EQ(cause.get(), context.get());

    PyShlErr_ModulePyInitError("pexalo.svg", -1006); // nothing pending: no cause
    e = pexalo::PendingError::fetch();
    e.normalize();
    EXPECT_FALSE(PyRef::steal(PyException_GetCause(e.value())));
}

TEST_F(CoreErrors, MessagesOfTheImportErrors) {
    struct Case {
        void (*raise)();
        const char* text;
    } cases[] = {
        {[] { PyShlErr_ModuleInitializationInternalError(-1003, "m"); },
         "Module initialization internal error (-1003) <m>"},
        {[] { PyShlErr_ModuleInitializationInternalError(-1002, "m", "n"); },
         "Module initialization internal error (-1002) <m,n>"},
        {[] { PyShlErr_TypeInitializationInternalError(-1015, "T"); },
         "Type initialization internal error (-1015) <T>"},
        {[] { PyShlErr_TypeInitializationInternalError(-1014, "m", "T"); },
         "Type initialization internal error (-1014) <m,T>"},
        {[] { PyShlErr_CapsuleImportError("a.b"); }, "can't import capsule 'a.b'"},
        {[] { PyShlErr_UnableToImportType(nullptr, "m"); },
         "Unable to import the specified type <unknown> from the module m. The type not found or errors "
         "occurred while "
         "initializing it."},
    };
    for (const Case& c : cases) {
        c.raise();
        EXPECT_EQ(take_error(), std::string("ImportError: ") + c.text);
    }
}

// A stand-in for a sibling package: a module with the given version attributes.
PyRef fake_sibling(PyObject* version, PyObject* threshold) {
    PyRef module = PyRef::steal(PyModule_New("pexalo_fake_sibling"));
    if (version != nullptr) {
        EXPECT_EQ(PyModule_AddObjectRef(module.get(), "VERSION", version), 0);
    }
    if (threshold != nullptr) {
        EXPECT_EQ(PyModule_AddObjectRef(module.get(), "_BACKWARD_COMPATIBILITY_THRESHOLD", threshold), 0);
    }
    PyDict_SetItemString(PyImport_GetModuleDict(), "pexalo_fake_sibling", module.get());
    return module;
}

PyRef version(int a, int b, int c, int d) {
    std::string text =
        std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c) + "." + std::to_string(d);
    return PyRef::steal(PyShVersionAttr_Create(a, b, c, d, text.c_str()));
}

TEST_F(CoreErrors, SiblingVersionWindow) {
    const int reference[4] = {24, 5, 3, 0};
    struct Case {
        PyRef version, threshold;
        const char*
            error; // prefix of the error after "Cannot import the pexalo_fake_sibling module. ", or null
    } cases[] = {
        {version(24, 5, 3, 0), version(22, 0, 0, 0), nullptr},
        {version(30, 0, 0, 0), version(24, 5, 3, 0), nullptr},
        {version(24, 5, 2, 9), version(22, 0, 0, 0),
         "The pexalo_fake_sibling module found has a version ('24.5.2.9')"},
        {version(25, 0, 0, 0), version(24, 5, 3, 1),
         "The installed version of the module ('25.0.0.0') is not compatible"},
        {PyRef(), version(22, 0, 0, 0),
         "The pexalo_fake_sibling module found does not have 'VERSION' attribute"},
        {PyRef::steal(PyUnicode_FromString("24.5.3.0")), version(22, 0, 0, 0),
         "The pexalo_fake_sibling module found does not have 'VERSION' attribute"},
        {version(24, 5, 3, 0), PyRef::steal(PyLong_FromLong(1)),
         "The pexalo_fake_sibling module found does not have 'BACKWARD_COMPATIBILITY_THRESHOLD'"},
    };
    for (Case& c : cases) {
        fake_sibling(c.version.get(), c.threshold.get());
        PyRef got = PyRef::steal(PyShImport_ImportRefModule("pexalo.svg", "pexalo_fake_sibling", reference));
        if (c.error == nullptr) {
            EXPECT_TRUE(got) << take_error();
            continue;
        }
        EXPECT_FALSE(got);
        std::string error = take_error();
        std::string prefix =
            "ImportError: Unable to import module dependencies. Cannot import the pexalo_fake_sibling "
            "module. ";
        EXPECT_EQ(error.rfind(prefix + c.error, 0), 0u) << error;
    }
    PyDict_DelItemString(PyImport_GetModuleDict(), "pexalo_fake_sibling");
}

TEST_F(CoreErrors, VersionCompare) {
    PyRef v = version(26, 9, 0, 0);
    const int lower[4] = {26, 8, 9, 9}, equal[4] = {26, 9, 0, 0}, higher[4] = {26, 9, 0, 1},
              negative[4] = {-1, 99, 0, 0};
    EXPECT_EQ(PyShVersionAttr_Compare(lower, v.get()), -1);
    EXPECT_EQ(PyShVersionAttr_Compare(equal, v.get()), 0);
    EXPECT_EQ(PyShVersionAttr_Compare(higher, v.get()), 1);
    EXPECT_EQ(PyShVersionAttr_Compare(negative, v.get()), -1);
}

TEST_F(CoreErrors, ArgumentCountMessages) {
    struct Case {
        Py_ssize_t given;
        const char* name;
        Py_ssize_t min, max;
        const char* text;
    } cases[] = {
        {0, "read", 1, 1, "read() takes exactly 1 argument (0 given)"},
        {1, nullptr, 2, 3, "function takes at least 2 arguments (1 given)"},
        {2, "pop", 0, 1, "pop() takes at most 1 argument (2 given)"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(fn_check_args_count(c.given, c.name, c.min, c.max));
        EXPECT_EQ(take_error(), std::string("TypeError: ") + c.text);
    }
    EXPECT_TRUE(fn_check_args_count(1, "pop", 0, 1));
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(CoreErrors, SizeArguments) {
    PyRef ns = run("big = 2**70\nf = 3.0\nargs_none = (None,)\nargs_five = (5,)\n");
    ASSERT_TRUE(ns);
    Py_ssize_t out = 7;
    EXPECT_EQ(fn_conv_py_obj_to_ssize_t(PyDict_GetItemString(ns.get(), "big"), &out), 0);
    EXPECT_EQ(take_error().rfind("OverflowError", 0), 0u);
    EXPECT_EQ(fn_conv_py_obj_to_ssize_t(PyDict_GetItemString(ns.get(), "f"), &out), 0);
    EXPECT_EQ(take_error(), "TypeError: argument should be integer or None, not 'float'");
    EXPECT_EQ(fn_conv_py_obj_to_ssize_t(Py_True, &out), 1);
    EXPECT_EQ(out, 1);
    out = 7;
    EXPECT_EQ(fn_conv_py_optional_to_ssize_t(PyDict_GetItemString(ns.get(), "args_none"), &out), 1);
    EXPECT_EQ(out, 7);
    EXPECT_EQ(fn_conv_py_optional_to_ssize_t(PyDict_GetItemString(ns.get(), "args_five"), &out), 1);
    EXPECT_EQ(out, 5);
}

// A Python class that copies the marker attributes is still no wrapper type.
TEST_F(CoreErrors, MarkersNeedTheWrapperLayout) {
    PyRef ns = run("class Fake:\n"
                   "    _pexalo_clr_host = None\n"
                   "    _implicit_interfaces = 'not a set'\n"
                   "fake = Fake()\n");
    ASSERT_TRUE(ns);
    PyObject* fake = PyDict_GetItemString(ns.get(), "fake");
    int kind = 42;
    EXPECT_FALSE(fn_is_refobj_has_host_markattr(fake));
    EXPECT_FALSE(fn_is_instance_has_host_markattr(fake, &kind));
    EXPECT_EQ(kind, 42);
    EXPECT_FALSE(fn_contains_implicit_ifc_markattr(Py_TYPE(fake), Py_TYPE(fake)));
    EXPECT_FALSE(fn_contains_additional_ifc_markattr(Py_None, &PyLong_Type));
    EXPECT_FALSE(PyErr_Occurred());
}

} // namespace
