// The raw I/O callbacks through which managed code uses a Python binary file, and the buffer views that
// lend byte blocks to it.
#include "bridge/builtins/buffer_view.h"
#include "bridge/callbacks/rawio.h"

#include "tests/native/builtin_support.h"

#include <cstring>

using namespace builtin_test;

namespace {

// The suite's setup runs once, so the tests share one Scripted class, and a method patched onto it
// in one test stays for those that follow.
class RawIo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The type must be readied before a view of it can be created, and a failure here is fatal
        // for the setup.
        ASSERT_EQ(PyType_Ready(&wrpPye_tyds_ShlBufferView), 0);
        // Scripted returns its answer unchanged from readinto and write, whatever size was asked
        // for, so a test can feed the callbacks impossible counts. The fail argument names the
        // method that raises, and calls records seekable, readinto and write, though not tell or
        // close.
        exec("import io\n"
             "class Scripted(io.RawIOBase):\n"
             "    def __init__(self, answer=None, fail=None):\n"
             "        self.answer, self.fail, self.calls = answer, fail, []\n"
             "    def readable(self): return True\n"
             "    def writable(self): return True\n"
             "    def seekable(self): self.calls.append('seekable'); return True\n"
             "    def readinto(self, b): self.calls.append('readinto'); return self.answer\n"
             "    def write(self, b): self.calls.append('write'); return self.answer\n"
             "    def tell(self):\n"
             "        if self.fail == 'tell': raise OSError('no tell')\n"
             "        return 8\n"
             "    def close(self):\n"
             "        if self.fail == 'close': raise OSError('no close')\n"
             "        super().close()\n");
    }
};

// The steps share one file position and depend on their order: reading 4 bytes leaves it at 4, the
// byte 'e' at 5, the short read at 6, writing "XY" at 8 and the last byte at 9.
TEST_F(RawIo, ReadAndWriteThroughAPythonFile) {
    PyRef file = eval("io.BytesIO(b'abcdef')");
    char block[4] = {};
    EXPECT_EQ(fn_clbk_rawio_read(file.get(), block, 4), 4);
    EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
    EXPECT_EQ(fn_clbk_rawio_readbyte(file.get()), 'e');
    // Just 'f' is left, so a request for 4 bytes gives 1; a short read is a success, not an error.
    EXPECT_EQ(fn_clbk_rawio_read(file.get(), block, 4), 1);
    EXPECT_EQ(fn_clbk_rawio_readbyte(file.get()), -1); // the end
    EXPECT_EQ(fn_clbk_rawio_write(file.get(), "XY", 2), 2);
    // 0x15A is cut to 0x5A, the letter 'Z' that ends the expected contents below.
    EXPECT_EQ(fn_clbk_rawio_write_byte(file.get(), 0x15A), 1); // the low byte
    EXPECT_EQ(fn_clbk_rawio_tell(file.get()), 9);
    // Origin 2 counts from the end, so 9 - 3 gives 6.
    EXPECT_EQ(fn_clbk_rawio_seek(file.get(), -3, 2), 6);
    EXPECT_EQ(fn_clbk_rawio_length(file.get()), 9);
    EXPECT_EQ(fn_clbk_rawio_tell(file.get()), 6); // the length restores the position
    PyRef value = PyRef::steal(PyObject_CallMethod(file.get(), "getvalue", nullptr));
    EXPECT_STREQ(PyBytes_AsString(value.get()), "abcdefXYZ");
    EXPECT_EQ(fn_clbk_rawio_flush(file.get()), 0);
    EXPECT_EQ(fn_clbk_rawio_readable(file.get()), 1);
    EXPECT_EQ(fn_clbk_rawio_seekable(file.get()), 1);
}

// For a request of 4 bytes, None means the file would block, 5 is more than was asked for, -1 is
// below zero and '3' is no integer. Each must end as -1 with its own exception type, for reading
// and writing alike, so that managed code doesn't take a false count for transferred bytes.
TEST_F(RawIo, CountsOutsideTheRequestAreRefused) {
    struct Case {
        const char* answer;
        PyObject* error;
    } cases[] = {{"None", PyExc_BlockingIOError},
                 {"5", PyExc_OSError},
                 {"-1", PyExc_OSError},
                 {"'3'", PyExc_TypeError}};
    char block[4] = {};
    for (const Case& c : cases) {
        PyRef file = eval(std::string("Scripted(") + c.answer + ")");
        EXPECT_EQ(fn_clbk_rawio_read(file.get(), block, 4), -1) << c.answer;
        EXPECT_TRUE(pending(c.error)) << c.answer;
        EXPECT_EQ(fn_clbk_rawio_write(file.get(), "abcd", 4), -1) << c.answer;
        EXPECT_TRUE(pending(c.error)) << c.answer;
    }
    PyRef bytes_io = eval("io.BytesIO(b'abc')");
    // Here the request is at fault and not the file's answer, hence a ValueError instead of an
    // OSError.
    EXPECT_EQ(fn_clbk_rawio_read(bytes_io.get(), block, -1), -1);
    EXPECT_TRUE(pending(PyExc_ValueError));
    PyRef none = eval("Scripted(None)");
    // For a single byte -1 already means the end of the file, so a failure needs the separate
    // value -2.
    EXPECT_EQ(fn_clbk_rawio_readbyte(none.get()), -2);
    EXPECT_EQ(pending_text(), "no bytes are available for reading");
}

TEST_F(RawIo, LengthOfAClosedFileAsksNothing) {
    PyRef file = eval("Scripted(0)");
    PyRef closed = PyRef::steal(PyObject_CallMethod(file.get(), "close", nullptr));
    // A closed file has its own result, -3. The empty calls list below shows that it is given
    // without calling seekable on the file.
    EXPECT_EQ(fn_clbk_rawio_length(file.get()), -3);
    PyRef calls = PyRef::steal(PyObject_GetAttrString(file.get(), "calls"));
    EXPECT_EQ(PyList_GET_SIZE(calls.get()), 0);
    // Scripted.readable would answer True even now, so the 0 comes from the file being closed.
    EXPECT_EQ(fn_clbk_rawio_readable(file.get()), 0);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(RawIo, TruncateMovesThePositionToTheNewEnd) {
    PyRef file = eval("io.BytesIO(b'0123456789')");
    // The position starts beyond the new end on purpose. Python's own truncate leaves it where it
    // was, so the 5 read back below shows that the callback moves it.
    fn_clbk_rawio_seek(file.get(), 8, 0);
    EXPECT_EQ(fn_clbk_rawio_truncate(file.get(), 5), 0);
    EXPECT_EQ(fn_clbk_rawio_tell(file.get()), 5);
    PyRef no_tell = eval("Scripted(0, fail='tell')");
    // The truncate inherited from the base class raises, so a working one is put on the class,
    // where the instance made above finds it too. Its tell still fails, yet the callback must
    // report success and leave no error behind, because the truncation itself was done.
    exec("Scripted.truncate = lambda self, n=None: n\n");
    EXPECT_EQ(fn_clbk_rawio_truncate(no_tell.get(), 5), 0);
    EXPECT_FALSE(PyErr_Occurred());
}

TEST_F(RawIo, CloseReportsItsFailureAsUnraisable) {
    // The hook collects unraisable reports in a list, so they can be counted instead of printed.
    exec("import sys\nunraisable = []\nsys.unraisablehook = unraisable.append\n");
    PyRef file = eval("Scripted(0, fail='close')");
    // An error is already pending when close is called, as can happen during cleanup. The failing
    // close must neither replace nor clear it.
    PyErr_SetString(PyExc_KeyError, "earlier");
    fn_clbk_rawio_close(file.get());
    EXPECT_TRUE(pending(PyExc_KeyError)); // the earlier error stays in place
    EXPECT_EQ(PyLong_AsLong(eval("len(unraisable)").get()), 1);
    // The hook is global to the interpreter, so it is put back for the tests that follow.
    exec("sys.unraisablehook = sys.__unraisablehook__\n");
}

TEST_F(RawIo, BufferViewsRefuseNewBuffersAfterTheirCall) {
    char block[3] = {'a', 'b', 'c'};
    // The last argument makes the view read-only.
    PyRef view = PyRef::steal(fn_create_shlbuffer_view(block, 3, true));
    ASSERT_TRUE(view);
    // This memoryview holds a buffer of the view across the release below, as Python code might by
    // keeping its argument after the call.
    PyRef kept = PyRef::steal(PyMemoryView_FromObject(view.get()));
    ASSERT_TRUE(kept);
    // A read-only view refuses a writable buffer.
    Py_buffer buffer;
    EXPECT_EQ(PyObject_GetBuffer(view.get(), &buffer, PyBUF_WRITABLE), -1);
    EXPECT_TRUE(pending(PyExc_BufferError));
    // The last argument is the number of bytes to copy back into the caller's block; nothing was
    // written here, so it is 0.
    fn_release_shlbuffer_view(view.get(), block, 0);
    std::memset(block, 0, sizeof block); // the caller's block is gone
    EXPECT_EQ(PyObject_GetBuffer(view.get(), &buffer, PyBUF_SIMPLE), -1);
    EXPECT_TRUE(pending(PyExc_ValueError));
    PyRef bytes = PyRef::steal(PyBytes_FromObject(kept.get()));
    EXPECT_STREQ(PyBytes_AsString(bytes.get()), "abc"); // the outstanding buffer still reads its bytes

    char target[4] = {'-', '-', '-', '-'};
    PyRef writable = PyRef::steal(fn_create_shlbuffer_view(target, 4, false));
    PyRef into = PyRef::steal(PyMemoryView_FromObject(writable.get()));
    // A slice assignment is a statement and can't be evaluated as an expression, so it is wrapped
    // in a function.
    exec("def fill(m): m[:4] = b'wxyz'\n");
    PyRef fill = eval("fill");
    PyRef done = PyRef::steal(PyObject_CallOneArg(fill.get(), into.get()));
    // Python wrote all of "wxyz", but the count is 2, so the target gets "wx" and keeps its last
    // two dashes. This also shows that writes go to the view's own storage and reach the target no
    // earlier than the release.
    fn_release_shlbuffer_view(writable.get(), target, 2); // only what the call reported comes back
    EXPECT_EQ(std::memcmp(target, "wx--", 4), 0);
}

} // namespace
