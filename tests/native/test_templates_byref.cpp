#include "bridge/templates/byref_call.h"
#include "tests/native/conv_support.h"

// The out-value reaches the caller's list only when the call and its result succeeded; otherwise it is
// dropped and the list is left as it was.
TEST(TemplatesByRef, OutValueReachesTheListOnlyOnSuccess) {
    Ref list = eval("['old']");
    PyObject* out = PyUnicode_FromString("new");
    Py_INCREF(out); // to watch it
    pexalo::tpl::ByRefArg arg{{list.get(), nullptr, nullptr}, out};
    Ref result(pexalo::tpl::ret_byref(Py_NewRef(Py_True), arg));
    EXPECT_EQ(result.get(), Py_True);
    EXPECT_EQ(repr(list.get()), "['new']");
    EXPECT_EQ(Py_REFCNT(out), 2); // the list's and ours
    EXPECT_EQ(arg.out, nullptr);

    pexalo::tpl::ByRefArg failed{{list.get(), nullptr, nullptr}, Py_NewRef(out)};
    PyErr_SetString(PyExc_RuntimeError, "Proxy error(E): failed");
    EXPECT_EQ(pexalo::tpl::ret_byref(nullptr, failed), nullptr);
    EXPECT_EQ(take_error(), "RuntimeError: Proxy error(E): failed");
    EXPECT_EQ(repr(list.get()), "['new']");
    EXPECT_EQ(Py_REFCNT(out), 2); // the failed call's reference was released
    Py_DECREF(out);
}

TEST(TemplatesByRef, AStoreThatFailsDropsResultAndOutValue) {
    PyObject* out = PyUnicode_FromString("new");
    Py_INCREF(out);
    PyObject* result = PyLong_FromLong(123456789);
    Py_INCREF(result);
    pexalo::tpl::ByRefArg arg{{nullptr, nullptr, nullptr}, out};
    EXPECT_EQ(pexalo::tpl::ret_byref(result, arg), nullptr);
    EXPECT_NE(take_error(), "");
    EXPECT_EQ(Py_REFCNT(out), 1);
    EXPECT_EQ(Py_REFCNT(result), 1);
    Py_DECREF(out);
    Py_DECREF(result);
}
