// Test main: starts an embedded interpreter that imports from the build's package tree, so that bridge
// functions can be called directly.
#include <Python.h>
#include <gtest/gtest.h>

namespace {

class InterpreterEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Py_InitializeEx(0);
        PyObject* path = PySys_GetObject("path"); // borrowed
        PyObject* dir = PyUnicode_FromString(PEXALO_TEST_BINARY_DIR "/python");
        PyList_Insert(path, 0, dir);
        Py_XDECREF(dir);
    }
    // The interpreter is left running: the bridge's singletons live until process exit, as in a real process.
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new InterpreterEnvironment);
    return RUN_ALL_TESTS();
}
