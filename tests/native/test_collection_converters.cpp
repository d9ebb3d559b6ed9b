// The parameter converters of the builtin collection kinds, called directly: which Python objects are handed
// to managed code as themselves (kind 2 a list or iterable, kind 3 another sized sequence) and which are
// refused. No member of the library takes these parameters, so only a direct call shows them.
#include "bridge/builtins/array.h"
#include "bridge/builtins/collection.h"
#include "bridge/builtins/list.h"
#include "bridge/core/interned.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Converter = int (*)(PyObject*, VariantArg*);

// Evaluates a Python expression in a fresh namespace; a new reference.
PyObject* eval(const char* expression) {
    // The fresh dictionary keeps the expressions from seeing each other's names; the builtins are
    // added so that type, range and iter resolve.
    PyObject* globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject* result = PyRun_String(expression, Py_eval_input, globals, globals);
    Py_DECREF(globals);
    // Printing also clears the error, and it shows why the caller's null check then fails.
    if (result == nullptr)
        PyErr_Print();
    return result;
}

// A row sets either a kind of 0 or more with a null refusal, or -1 with the text; the test
// branches on the sign of kind.
struct Case {
    const char* name;
    Converter convert;
    const char* expression;
    int kind;            // the kind handed over, or -1 for a refusal
    const char* refusal; // the TypeError text of a refusal
};

// The kind depends on the converter as well as on the object: a tuple goes to the list converter
// as kind 3 but to the collection converter as kind 2. A set has a size but no order, so the
// collection converter takes it while the array list, array and collection base converters refuse
// it. A generator has no size, and even the collection converter refuses it.
const Case kCases[] = {
    {"list", wrpPye_conv_py_to_clr_ilist, "type('L', (list,), {})([1])", VariantPyObject, nullptr},
    {"list", wrpPye_conv_py_to_clr_ilist, "(1, 2)", VariantPySequence, nullptr},
    {"list", wrpPye_conv_py_to_clr_ilist, "'abc'", VariantPySequence, nullptr},
    {"list", wrpPye_conv_py_to_clr_ilist, "{1: 2}", -1, "can't build List value from 'dict'"},
    {"collection", wrpPye_conv_py_to_clr_icollection, "{1: 2}", VariantPyObject, nullptr},
    {"collection", wrpPye_conv_py_to_clr_icollection, "{1}", VariantPyObject, nullptr},
    {"collection", wrpPye_conv_py_to_clr_icollection, "(1,)", VariantPyObject, nullptr},
    {"collection", wrpPye_conv_py_to_clr_icollection, "(i for i in ())", -1,
     "can't build List value from 'generator'"},
    {"array list", wrpPye_conv_py_to_clr_arrlist, "[1]", VariantPyObject, nullptr},
    {"array list", wrpPye_conv_py_to_clr_arrlist, "range(3)", VariantPySequence, nullptr},
    {"array list", wrpPye_conv_py_to_clr_arrlist, "{1}", -1, "can't build ArrayList value from 'set'"},
    {"array", wrpPye_conv_py_to_clr_array, "[1]", VariantPyObject, nullptr},
    {"array", wrpPye_conv_py_to_clr_array, "(1,)", VariantPySequence, nullptr},
    {"array", wrpPye_conv_py_to_clr_array, "{1}", -1, "can't build Array value from 'set'"},
    {"array", wrpPye_conv_py_to_clr_array, "iter([])", -1, "can't build Array value from 'list_iterator'"},
    {"collection base", wrpPye_conv_py_to_clr_colbase, "[1]", VariantPyObject, nullptr},
    {"collection base", wrpPye_conv_py_to_clr_colbase, "(1,)", VariantPySequence, nullptr},
    {"collection base", wrpPye_conv_py_to_clr_colbase, "{1}", -1,
     "can't build CollectionBase value from 'set'"},
    {"read-only base", wrpPye_conv_py_to_clr_rocolbase, "5", -1,
     "can't build ReadOnlyCollectionBase value from 'int'"},
};

TEST(CollectionConverters, PythonCollectionsAreHandedOverOrRefused) {
    // The identifiers are interned before any converter is called, and the test stops if that
    // fails.
    ASSERT_TRUE(fn_intern_identifiers());
    for (const Case& c : kCases) {
        // The trace adds the row's name and expression to failures inside the loop, which would
        // otherwise look alike for all rows.
        SCOPED_TRACE(std::string(c.name) + ": " + c.expression);
        PyObject* obj = eval(c.expression);
        ASSERT_NE(obj, nullptr);
        // No row expects the kind -7, so a converter that reports success without filling the
        // argument is caught.
        VariantArg arg{-7, nullptr};
        int accepted = c.convert(obj, &arg);
        if (c.kind >= 0) {
            EXPECT_EQ(accepted, 1);
            EXPECT_EQ(arg.kind, c.kind);
            // Since no reference is added, obj has to stay alive as long as arg is used; it is
            // released at the end of the pass.
            EXPECT_EQ(arg.value, obj); // borrowed, not converted
            EXPECT_FALSE(PyErr_Occurred());
        } else {
            EXPECT_EQ(accepted, 0);
            // This is fatal on a mismatch, because the lines below need an exception to take
            // apart.
            ASSERT_TRUE(PyErr_ExceptionMatches(PyExc_TypeError));
            PyObject *type, *value, *traceback;
            // Fetching also clears the error, so the next row starts without one.
            PyErr_Fetch(&type, &value, &traceback);
            // The value may still be the bare message or already an exception instance; str gives
            // the same text for both.
            PyObject* text = PyObject_Str(value);
            EXPECT_STREQ(PyUnicode_AsUTF8(text), c.refusal);
            Py_XDECREF(text);
            Py_XDECREF(type);
            Py_XDECREF(value);
            Py_XDECREF(traceback);
        }
        Py_DECREF(obj);
    }
}

TEST(CollectionConverters, NoneIsTheNullReference) {
    for (Converter convert :
         {wrpPye_conv_py_to_clr_ilist, wrpPye_conv_py_to_clr_icollection, wrpPye_conv_py_to_clr_arrlist,
          wrpPye_conv_py_to_clr_array, wrpPye_conv_py_to_clr_colbase, wrpPye_conv_py_to_clr_rocolbase}) {
        // The pointer starts out non-null, so the null checked below must have been written by the
        // converter.
        VariantArg arg{-7, reinterpret_cast<void*>(1)};
        EXPECT_EQ(convert(Py_None, &arg), 1);
        EXPECT_EQ(arg.kind, VariantHandleRef);
        EXPECT_EQ(arg.value, nullptr);
    }
}

} // namespace
