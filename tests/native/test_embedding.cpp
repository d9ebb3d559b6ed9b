/*
 * Checks that the embedded interpreter can import the package by name.
 */
#include <Python.h>
#include <gtest/gtest.h>

TEST(Embedding, InterpreterRunsAndFindsThePackage) {
    PyObject* module = PyImport_ImportModule("pexalo");
    ASSERT_NE(module, nullptr);
    Py_DECREF(module);
}
