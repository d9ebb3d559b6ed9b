"""The stream wrapper over managed streams, and managed streams over Python binary files."""
import io
import os
import subprocess
import sys
import textwrap
import unittest

from builtin_objects import copy_stream, file_stream, interop, memory_stream
from recording import Calls


class StreamReadTest(unittest.TestCase):
    def test_read_sizes(self):
        # A count far beyond the data costs no more than the data: a terabyte's read of three bytes is three.
        for args, expected in [((), b"abc"), ((-1,), b"abc"), ((None,), b"abc"), ((2,), b"ab"), ((5,), b"abc"),
                               ((1 << 40,), b"abc"), ((2**63 - 1,), b"abc")]:
            with self.subTest(args=args):
                self.assertEqual(memory_stream(b"abc").read(*args), expected)
        # A large count is read in growing pieces, and never past the count.
        data = bytes(range(1, 128)) * 24771
        for size in [(1 << 20) + 5, (1 << 21) + 3, len(data), len(data) + 1]:
            with self.subTest(size=size):
                s = memory_stream(data)
                self.assertEqual(s.read(size), data[:size])
                self.assertEqual(s.read(7), data[size:size + 7])
        s = memory_stream(b"abc")
        with Calls() as calls:
            self.assertEqual(s.read(0), b"")
        self.assertEqual(calls.names, ["SiApiStream.Read"])

    def test_read_all_grows_the_buffer(self):
        data = b"0123456789" * 1000
        s = memory_stream(data)
        with Calls() as calls:
            self.assertEqual(s.read(), data)
        # 1024, then 4096 more (5120), 4096 more (9216), then the last 784 and the end.
        self.assertEqual(calls.names.count("SiApiStream.Read"), 5)
        self.assertEqual(memory_stream(data).readall(), data)

    def test_readinto(self):
        s = memory_stream(b"abcdef")
        target = bytearray(4)
        self.assertEqual(s.readinto(target), 4)
        self.assertEqual(target, b"abcd")
        self.assertEqual(s.readinto(target), 2)
        self.assertEqual(s.readinto(bytearray()), 0)
        for bad, name in [(b"ro", "bytes"), (None, "None")]:
            with self.assertRaisesRegex(TypeError, "readinto argument must be read-write bytes-like object, "
                                                   "not '%s'" % name):
                s.readinto(bad)

    def test_lines(self):
        s = memory_stream(b"ab\ncd")
        self.assertEqual(s.readline(), b"ab\n")
        self.assertEqual(s.tell(), 3)  # the bytes read beyond the line feed were given back
        self.assertEqual(s.readline(), b"cd")
        self.assertEqual(s.readline(), b"")
        self.assertEqual(memory_stream(b"abc\n").readline(2), b"ab")
        self.assertEqual(list(memory_stream(b"a\nbb\n\nc")), [b"a\n", b"bb\n", b"\n", b"c"])
        self.assertEqual(memory_stream(b"aaa\nbb\nc\n").readlines(5), [b"aaa\n", b"bb\n"])
        self.assertEqual(memory_stream(b"aaa\nbb\nc\n").readlines(), [b"aaa\n", b"bb\n", b"c\n"])
        long_line = b"x" * 5000 + b"\n"
        self.assertEqual(memory_stream(long_line + b"y").readline(), long_line)

    def test_line_operations_need_a_seekable_stream(self):
        s = memory_stream(b"a\nb", factory="forward_only_stream")
        self.assertFalse(s.seekable())
        for op in (iter, lambda s: s.readline(), lambda s: s.readlines()):
            with self.assertRaisesRegex(TypeError, "the inner stream is not seekable"):
                op(s)
        self.assertEqual(s.read(), b"a\nb")

    def test_argument_errors(self):
        s = memory_stream(b"abc")
        with self.assertRaisesRegex(TypeError, r"read\(\) takes at most 1 argument \(2 given\)"):
            s.read(1, 2)
        with self.assertRaisesRegex(TypeError, "argument should be integer or None, not 'str'"):
            s.readline("1")


class StreamWriteSeekTest(unittest.TestCase):
    def test_write_and_read_back(self):
        s = memory_stream()
        self.assertEqual(s.write(b"hello "), 6)
        self.assertEqual(s.write(memoryview(b"world")), 5)
        self.assertIsNone(s.writelines([b"!", bytearray(b"?")]))
        self.assertEqual(s.write(b""), 0)
        self.assertEqual(s.seek(0), 0)
        self.assertEqual(s.read(), b"hello world!?")

    def test_write_refusals(self):
        s = memory_stream()
        for bad, name in [("text", "str"), (None, "None"), (memoryview(bytearray(8))[::2], "memoryview")]:
            with self.assertRaisesRegex(TypeError, "write argument must be bytes-like object, not '%s'" % name):
                s.write(bad)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(NotSupportedException\)"):
            memory_stream(b"x", factory="readonly_memory_stream").write(b"y")

    def test_seek_and_truncate(self):
        s = memory_stream(b"0123456789abcdef")
        with self.assertRaisesRegex(ValueError, "negative seek value -1"):
            s.seek(-1)
        for whence in (3, -1):
            with self.assertRaisesRegex(ValueError, r"invalid whence \(%d, should be 0, 1 or 2\)" % whence):
                s.seek(0, whence)
        self.assertEqual(s.seek(-1, 2), 15)
        self.assertEqual(s.seek(-5, 1), 10)
        self.assertEqual(s.truncate(), 10)
        self.assertEqual(s.truncate(None), 10)
        self.assertEqual(s.truncate(4), 4)
        s.seek(0)
        self.assertEqual(s.read(), b"0123")

    def test_writes_far_past_the_end(self):
        # A seek may put the position anywhere; a write that would end past the largest length is refused.
        for position in (2**31 - 2, 2**31, 2**62, 2**63 - 2, 2**63 - 1):
            with self.subTest(position=position):
                s = memory_stream(b"abc")
                self.assertEqual(s.seek(position), position)
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(IOException\): Stream was too long"):
                    s.write(b"xy")
                self.assertEqual(s.tell(), position)
        s = memory_stream(b"abc")
        s.seek(5)
        self.assertEqual(s.write(b"xy"), 2)
        s.seek(0)
        self.assertEqual(s.read(), b"abc\0\0xy")

    def test_queries(self):
        s = memory_stream(b"x")
        self.assertEqual((s.readable(), s.writable(), s.seekable(), s.isatty()), (True, True, True, False))
        self.assertFalse(memory_stream(b"x", factory="readonly_memory_stream").writable())
        with self.assertRaisesRegex(ValueError, "fileno method is not supported"):
            s.fileno()


class StreamCloseTest(unittest.TestCase):
    def test_close(self):
        s = memory_stream(b"abc")
        self.assertFalse(s.closed)
        with Calls() as calls:
            self.assertIsNone(s.close())
            self.assertIsNone(s.close())
        self.assertEqual(calls.names, ["SiApiStream.Close"])
        self.assertTrue(s.closed)
        for op in (s.read, s.tell, s.flush, s.isatty, lambda: s.write(b"x"), lambda: s.seek(0), iter):
            with self.assertRaisesRegex(ValueError, "I/O operation on closed stream"):
                op() if op is not iter else iter(s)
        with self.assertRaisesRegex(ValueError, "fileno method is not supported"):
            s.fileno()

    def test_context_manager_disposes(self):
        s = memory_stream(b"abc")
        with self.assertRaises(KeyError):
            with s as entered:
                self.assertIs(entered, s)
                raise KeyError("inside")
        self.assertTrue(s.closed)
        other = interop._StreamWrapper._cast_to(s)[1]  # the managed stream itself was disposed
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ObjectDisposedException\)"):
            other.read()


class FailingFile(io.RawIOBase):
    """A raw file whose readinto and write answer what the test sets."""

    def __init__(self, read_answer=None, write_answer=None):
        self.read_answer, self.write_answer = read_answer, write_answer

    def readable(self):
        return True

    def writable(self):
        return True

    def readinto(self, b):
        return self.read_answer

    def write(self, b):
        return self.write_answer


class PythonFileStreamTest(unittest.TestCase):
    def test_round_trip_through_a_python_file(self):
        f = io.BytesIO(b"line one\nline two\n")
        s = file_stream(f)
        self.assertEqual((s.readable(), s.writable(), s.seekable()), (True, True, True))
        self.assertEqual(list(s), [b"line one\n", b"line two\n"])
        s.seek(5)
        self.assertEqual(s.read(3), b"one")
        s.seek(0, 2)
        s.write(b"three")
        self.assertEqual(f.getvalue(), b"line one\nline two\nthree")
        s.seek(8)
        self.assertEqual(s.truncate(5), 5)
        self.assertEqual(f.tell(), 5)  # a managed stream's position never lies past its end
        s.flush()

    def test_managed_code_copies_through_python_files(self):
        source = io.BytesIO(bytes(range(256)) * 40)
        target = memory_stream()
        self.assertEqual(copy_stream(file_stream(source), target, 1000), 10240)
        target.seek(0)
        self.assertEqual(target.read(), source.getvalue())
        out = io.BytesIO()
        target.seek(0)
        self.assertEqual(copy_stream(target, file_stream(out), 333), 10240)
        self.assertEqual(out.getvalue(), source.getvalue())

    def test_the_managed_stream_keeps_the_file(self):
        f = io.BytesIO(b"kept")
        s = file_stream(f)
        del f
        self.assertEqual(s.read(), b"kept")
        s.close()

    def test_closed_python_file(self):
        f = io.BytesIO(b"x")
        s = file_stream(f)
        f.close()
        self.assertEqual((s.readable(), s.writable(), s.seekable()), (False, False, False))

    def test_transfer_counts_are_checked(self):
        cases = [
            (FailingFile(read_answer=None), lambda s: s.read(4), BlockingIOError, "readinto"),
            (FailingFile(read_answer=5), lambda s: s.read(4), OSError, "returned 5, outside 0 to 4"),
            (FailingFile(read_answer=-1), lambda s: s.read(4), OSError, "returned -1"),
            (FailingFile(write_answer=None), lambda s: s.write(b"abc"), BlockingIOError, "write"),
            (FailingFile(write_answer=4), lambda s: s.write(b"abc"), OSError, "returned 4, outside 0 to 3"),
            (FailingFile(write_answer=0), lambda s: s.write(b"abc"), RuntimeError, "IOException"),
        ]
        for f, op, error, text in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(error, text):
                    op(file_stream(f))

    def test_a_kept_buffer_view_outlives_the_call(self):
        class Keeper(io.RawIOBase):
            def __init__(self):
                self.views, self.buffers = [], []

            def readable(self):
                return True

            def writable(self):
                return True

            def write(self, b):
                self.views.append(b)
                self.buffers.append(memoryview(b))
                return len(self.buffers[-1])

            def readinto(self, b):
                self.views.append(b)
                self.buffers.append(memoryview(b))
                self.buffers[-1][:2] = b"xy"
                return 2

        k = Keeper()
        s = file_stream(k)
        s.write(b"abc")
        self.assertEqual(s.read(4), b"xy")
        self.assertEqual(k.buffers[0].tobytes(), b"abc")  # still readable after the call
        k.buffers[1][:4] = b"late"  # writes after the call reach nothing managed
        self.assertEqual(bytes(k.buffers[1]), b"late")
        for view in k.views:
            self.assertIsInstance(view, interop._ShlBufferView)
            with self.assertRaisesRegex(ValueError, "released"):
                memoryview(view)  # no new buffers once the call ended

    def test_exit_with_a_live_python_file_stream(self):
        code = textwrap.dedent(
            """
            import io, sys
            sys.path.insert(0, %r)
            from builtin_objects import file_stream
            kept = file_stream(io.BytesIO(b"data"))
            kept.read(1)
            print("ok")
            """
            % os.path.dirname(os.path.abspath(__file__))
        )
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr)


if __name__ == "__main__":
    unittest.main()
