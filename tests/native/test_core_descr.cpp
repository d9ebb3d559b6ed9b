// Method objects and descriptors, installed on a class the way the enumeration installers do it.
#include "bridge/descr/descriptors.h"
#include "bridge/descr/method_object.h"
#include "tests/native/core_support.h"

#include <gtest/gtest.h>

using pexalo::PyRef;
using namespace pexalo::testing;

namespace {

// Each reports how it was called: (self or None, the argument object or tuple or None).
PyObject* report(PyObject* self, PyObject* arg) {
    return Py_BuildValue("(OO)", self != nullptr ? self : Py_None, arg != nullptr ? arg : Py_None);
}
PyObject* report_kw(PyObject* self, PyObject* args, PyObject* kwargs) {
    return Py_BuildValue("(OOO)", self != nullptr ? self : Py_None, args,
                         kwargs != nullptr ? kwargs : Py_None);
}
// No-argument functions ignore their second argument, which the interpreter leaves unspecified.
PyObject* report_noargs(PyObject* self, PyObject*) {
    return report(self, nullptr);
}
PyObject* other_report(PyObject* self, PyObject*) {
    return report(self, nullptr);
}

int g_field_reads = 0;
PyObject* field_getter(PyObject* self, void*) {
    ++g_field_reads;
    return PyLong_FromLong(self == nullptr ? g_field_reads : -1);
}

PyMethodDef defs[] = {
    {"get_type", report_noargs, METH_NOARGS, "The runtime type."},
    {"_type_of", report_noargs, METH_NOARGS | METH_STATIC, nullptr},
    {"_cast_to", report, METH_O | METH_STATIC, ""},
    {"_cast_from", report, METH_O, nullptr},
    {"varargs", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(report_kw)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"other", other_report, METH_NOARGS, nullptr},
    {"mixed_static", report_noargs, METH_NOARGS | METH_STATIC, nullptr},
};
PyGetSetDef field = {"CONSTANT", field_getter, nullptr, "A constant.", nullptr};

class CoreDescr : public ::testing::Test {
protected:
    static PyRef env;

    static void SetUpTestSuite() {
        ASSERT_NE(started_root(), nullptr);
        PyRef ns = run("class E(int):\n    pass\nm = E(3)\n");
        ASSERT_TRUE(ns);
        auto* e = reinterpret_cast<PyTypeObject*>(item(ns, "E"));
        auto install = [&](const char* name, PyObject* descr) {
            ASSERT_NE(descr, nullptr);
            ASSERT_EQ(PyObject_SetAttrString(reinterpret_cast<PyObject*>(e), name, descr), 0);
            Py_DECREF(descr);
        };
        install("get_type", PyShDescr_NewInstanceMethod(e, &defs[0]));
        install("_type_of", PyShDescr_NewStaticMethod(e, &defs[1]));
        install("_cast_to", PyShDescr_NewStaticMethod(e, &defs[2]));
        install("_cast_from", PyShDescr_NewInstanceMethod(e, &defs[3]));
        install("varargs", PyShDescr_NewInstanceMethod(e, &defs[4]));
        install("other", PyShDescr_NewInstanceMethod(e, &defs[5]));
        install("mixed", PyShDescr_NewMixedMethod(e, &defs[6], &defs[0]));
        install("CONSTANT", PyShDescr_NewStaticField(e, &field));
        env = std::move(ns);
    }
    static void TearDownTestSuite() { env.reset(); }

    void expect_runs(const char* code) { EXPECT_TRUE(run(code, env.get())) << code; }
};
PyRef CoreDescr::env;

TEST_F(CoreDescr, InstanceMethods) {
    expect_runs("assert type(E.get_type).__name__ == '_MethodObjectType'\n"
                "assert E.get_type(m) == m.get_type() == (m, None)\n"
                "assert m.get_type.__doc__ == 'The runtime type.' and m._cast_to.__doc__ is None\n"
                "assert m._cast_from(5) == E._cast_from(m, 5) == (m, 5)\n"
                "assert E.varargs(m, 1, 2, k=3) == (m, (1, 2), {'k': 3})\n"
                "assert m.varargs(1, 2) == (m, (1, 2), None)\n");
}

TEST_F(CoreDescr, ArgumentErrors) {
    struct Case {
        const char* call;
        const char* text;
    } cases[] = {
        {"E.get_type()", "unbound method get_type() needs a 'self' argument"},
        {"E.get_type(1)", "descriptor 'get_type' for 'E' objects doesn't apply to a 'int' object"},
        {"E._cast_to()", "_cast_to() takes exactly one argument (0 given)"},
        {"E._cast_to(1, key=1)", "_cast_to() takes no keyword arguments"},
        {"m.get_type(1)", "get_type() takes no arguments (1 given)"},
        {"E.get_type(m, 1)", "get_type() takes no arguments (1 given)"},
        {"E._cast_from(m)", "_cast_from() takes exactly one argument (0 given)"},
        {"E.__dict__['get_type'].__get__(1, int)",
         "descriptor 'get_type' for 'E' objects doesn't apply to a 'int' object"},
        {"E.__dict__['_type_of'].__get__(None, 1)",
         "descriptor '_type_of' needs a type, not 'int', as arg 2"},
    };
    for (const Case& c : cases) {
        std::string code =
            std::string("try:\n    ") + c.call + "\nexcept TypeError as e:\n    text = str(e)\n";
        PyRef ns = run(code, env.get());
        ASSERT_TRUE(ns) << c.call;
        PyObject* text = item(ns, "text");
        ASSERT_NE(text, nullptr) << c.call << " raised nothing";
        EXPECT_STREQ(PyUnicode_AsUTF8(text), c.text) << c.call;
    }
}

TEST_F(CoreDescr, StaticAndMixedMethods) {
    expect_runs("assert E._type_of is E._type_of is m._type_of\n"
                "assert E._type_of() == m._type_of() == (None, None)\n"
                "assert E._cast_to(5) == (None, 5)\n"
                "assert E.mixed() == (None, None) and m.mixed() == (m, None)\n"
                "assert E.mixed is E.mixed\n");
}

TEST_F(CoreDescr, MethodObjectsCompareBySelfAndFunction) {
    expect_runs("a, b = m.get_type, m.get_type\n"
                "assert a is not b and a == b and hash(a) == hash(b)\n"
                "assert m.get_type != m.other and m.get_type != E(4).get_type\n"
                "assert m.get_type != 1\n"
                "assert repr(m.get_type).startswith('<extension method get_type of E object at ')\n"
                "assert repr(E.__dict__['get_type']) == \"<method 'get_type' of 'E' objects>\"\n"
                "assert repr(E.__dict__['CONSTANT']) == \"<attribute 'CONSTANT' of 'E' objects>\"\n"
                "import weakref; w = weakref.ref(a); assert w() is a\n");
}

TEST_F(CoreDescr, FieldReadsCallTheGetterEachTime) {
    g_field_reads = 0;
    expect_runs("first, second, third = E.CONSTANT, E.CONSTANT, m.CONSTANT\n"
                "assert (first, second, third) == (1, 2, 3)\n"
                "assert E.__dict__['CONSTANT'].__doc__ == 'A constant.'\n");
}

// A descriptor read without a type, as only a direct __get__(instance) gives it, must not crash.
TEST_F(CoreDescr, ReadsWithoutAType) {
    expect_runs("d = E.__dict__\n"
                "assert d['get_type'].__get__(m)() == (m, None)\n"
                "assert d['_type_of'].__get__(m)() == (None, None)\n"
                "assert d['mixed'].__get__(m)() == (m, None)\n"
                "assert isinstance(d['CONSTANT'].__get__(m), int)\n");
    PyObject* descr =
        PyDict_GetItemString(reinterpret_cast<PyTypeObject*>(item(env, "E"))->tp_dict, "_type_of");
    ASSERT_NE(descr, nullptr);
    for (descrgetfunc get : {Py_TYPE(descr)->tp_descr_get}) {
        EXPECT_EQ(get(descr, nullptr, nullptr), nullptr);
        EXPECT_EQ(take_error(), "TypeError: descriptor '_type_of' needs a type, not 'NoneType', as arg 2");
    }
}

} // namespace
