// Parameter converters of the builtin kinds for Python objects, and the readiness errors of the frame.
#include "bridge/builtins/disposable.h"
#include "bridge/builtins/enumerable.h"
#include "bridge/builtins/iterator.h"
#include "bridge/builtins/stream.h"

#include "tests/native/builtin_support.h"

using namespace builtin_test;

namespace {

using Converter = int (*)(PyObject*, VariantArg*);

// A row's expected string is either the kind handed over or the text of the refusal. The same
// object can fare differently: gen() serves as both iterable and iterator, while a list can be
// iterated but has no position of its own, so the iterator converter refuses [1].
TEST(BuiltinConverters, PythonObjects) {
    // The rows below look these names up when their expressions are evaluated, so they must be
    // defined first. The two temporary files differ in their mode alone, which is what decides
    // between "kind 2" and a refusal in the stream rows.
    exec("import io, tempfile\n"
         "def gen():\n    yield 1\n"
         "class MyList(list): pass\n"
         "text_file = tempfile.TemporaryFile('w+')\n"
         "binary_file = tempfile.TemporaryFile('w+b')\n");
    struct Case {
        Converter convert;
        const char* expression;
        std::string expected;
    } cases[] = {
        {wrpPye_conv_py_to_clr_iterable, "None", "kind 0 null"},
        {wrpPye_conv_py_to_clr_iterable, "gen()", "kind 2"},
        {wrpPye_conv_py_to_clr_iterable, "MyList()", "kind 2"},
        {wrpPye_conv_py_to_clr_iterable, "'text'", "kind 2"},
        {wrpPye_conv_py_to_clr_iterable, "42", "can't build IEnumerable value from 'int'"},
        {wrpPye_conv_py_to_clr_iter, "gen()", "kind 2"},
        {wrpPye_conv_py_to_clr_iter, "[1]", "can't build IEnumerator value from 'list'"},
        {wrpPye_conv_py_to_clr_idisposable, "None", "kind 0 null"},
        {wrpPye_conv_py_to_clr_idisposable, "io.BytesIO()",
         "can't build IDisposable value from '_io.BytesIO'"},
        {wrpPye_conv_py_to_clr_stream, "None", "kind 0 null"},
        {wrpPye_conv_py_to_clr_stream, "io.BytesIO()", "kind 2"},
        {wrpPye_conv_py_to_clr_stream, "binary_file", "kind 2"},
        {wrpPye_conv_py_to_clr_stream, "text_file", "can't build Stream from '_io.TextIOWrapper'"},
        {wrpPye_conv_py_to_clr_stream, "b'bytes'", "can't build Stream from 'bytes'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converted(c.convert, c.expression), c.expected) << c.expression;
    // Both files live in the Python globals, so without this they would stay open after the test.
    exec("text_file.close(); binary_file.close()\n");
}

TEST(BuiltinReadiness, ChainedFailureNamesTheReferencedHost) {
    // With the second flag false, the stored text is itself the message of the pending error.
    pexalo::PyHostState own{true, false, "own binding failed"};
    EXPECT_FALSE(pexalo::tpl::check_ready(own));
    EXPECT_EQ(pending_text(), "own binding failed");

    // With the second flag true, a general message is raised and the stored text moves to its
    // cause.
    pexalo::PyHostState chained{true, true, "referenced binding failed"};
    EXPECT_FALSE(pexalo::tpl::check_ready(chained));
    PyObject *type, *value, *traceback;
    PyErr_Fetch(&type, &value, &traceback);
    // PyErr_Fetch may hand over a bare message as the value. Normalizing turns it into an
    // exception instance, which PyException_GetCause needs.
    PyErr_NormalizeException(&type, &value, &traceback);
    EXPECT_EQ(type, PyExc_TypeError);
    PyRef text = PyRef::steal(PyObject_Str(value));
    EXPECT_STREQ(PyUnicode_AsUTF8(text.get()), "one or more refereced type is not initialized");
    PyRef cause = PyRef::steal(PyException_GetCause(value));
    // A missing cause comes back as null, so the test stops here before the next line would use
    // it.
    ASSERT_TRUE(cause);
    PyRef cause_text = PyRef::steal(PyObject_Str(cause.get()));
    EXPECT_STREQ(PyUnicode_AsUTF8(cause_text.get()), "referenced binding failed");
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);

    // A default state counts as ready and must leave no error pending.
    EXPECT_TRUE(pexalo::tpl::check_ready(pexalo::PyHostState{}));
    EXPECT_FALSE(PyErr_Occurred());
}

} // namespace
