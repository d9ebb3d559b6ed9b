"""Save options and the file stream provider: names kept inside their folder, files replaced only once
complete, write failures reported."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

import pexalo.svg.io as svgio
import pexalo.svg.saving as saving


class SaveOptionsTest(unittest.TestCase):
    def test_resource_handling_defaults_and_changes(self):
        options = saving.SVGZSaveOptions()
        handling = options.resource_handling_options
        self.assertEqual((handling.default, handling.java_script), (saving.ResourceHandling.SAVE,) * 2)
        self.assertEqual((handling.resource_url_restriction, handling.page_url_restriction),
                         (saving.UrlRestriction.ROOT_AND_SUB_FOLDERS,) * 2)
        self.assertEqual((handling.max_handling_depth, handling.max_concurrent_requests), (3, 20))
        handling.default = saving.ResourceHandling.EMBED
        handling.page_url_restriction = saving.UrlRestriction.SAME_HOST
        handling.max_handling_depth = 0
        again = options.resource_handling_options  # a new wrapper of the same settings
        self.assertIsNot(again, handling)
        self.assertEqual((again.default, again.page_url_restriction, again.max_handling_depth),
                         (saving.ResourceHandling.EMBED, saving.UrlRestriction.SAME_HOST, 0))

    def test_refused_values(self):
        handling = saving.SVGSaveOptions().resource_handling_options
        for name, value in [("max_handling_depth", -1), ("max_concurrent_requests", 0)]:
            with self.subTest(name=name):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
                    setattr(handling, name, value)
        with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
            handling.default = saving.ResourceHandling(7)
        self.assertEqual(handling.default, saving.ResourceHandling.SAVE)

    def test_vectorize_text(self):
        options = saving.SVGSaveOptions()
        self.assertIs(options.vectorize_text, False)
        options.vectorize_text = True
        self.assertIs(options.vectorize_text, True)


class FileCreateStreamProviderTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.folder = self.dir.name

    def files(self):
        return sorted(os.listdir(self.folder))

    def test_names_pages_and_release(self):
        provider = svgio.FileCreateStreamProvider(self.folder, "out")
        self.assertEqual((provider.directory, provider.name), (self.folder, "out"))
        first = provider.get_stream("ignored", "png")
        first.write(b"one")
        self.assertNotIn("out.png", self.files())  # not there until released
        provider.release_stream(first)
        paged = provider.get_stream(name="x", extension=".pdf", page=1)
        paged.write(b"two")
        provider.name = ""
        own = provider.get_stream("named", ".svg")
        own.write(b"three")
        own.close()  # closing it completes the file too
        for done in (own, first):  # a stream closed, or released before, is taken back as done with
            provider.release_stream(done)
        with provider:
            pass  # disposing completes the streams still open
        self.assertEqual(self.files(), ["named.svg", "out.png", "out_2.pdf"])
        with open(os.path.join(self.folder, "out_2.pdf"), "rb") as f:
            self.assertEqual(f.read(), b"two")

    def test_replaces_a_file_only_when_complete(self):
        target = os.path.join(self.folder, "page.png")
        with open(target, "wb") as f:
            f.write(b"old")
        provider = svgio.FileCreateStreamProvider(self.folder, "page")
        stream = provider.get_stream("", ".png")
        stream.write(b"new")
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"old")
        provider.release_stream(stream)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"new")

    def test_names_that_leave_the_folder_are_refused(self):
        for name, extension in [("../up", ".png"), ("a/b", ".png"), ("..", ""), ("", ".png"), ("ok", "/../x"),
                                ("nul\x00", ".png")]:
            with self.subTest(name=name, extension=extension):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentException"):
                    svgio.FileCreateStreamProvider(self.folder, "").get_stream(name, extension)
        with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
            svgio.FileCreateStreamProvider(self.folder, "p").get_stream("a", ".png", -1)
        self.assertEqual(self.files(), [])

    def test_missing_folder_and_foreign_streams(self):
        provider = svgio.FileCreateStreamProvider(os.path.join(self.folder, "missing"), "x")
        with self.assertRaisesRegex(RuntimeError, r"DirectoryNotFoundException"):
            provider.get_stream("a", ".png")
        other = svgio.FileCreateStreamProvider(self.folder, "y").get_stream("a", ".png")
        with self.assertRaisesRegex(RuntimeError, r"ArgumentException.*not made by this provider"):
            provider.release_stream(other)
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            provider.release_stream(None)

    def test_default_folder_is_the_working_directory(self):
        here = os.getcwd()
        os.chdir(self.folder)
        self.addCleanup(os.chdir, here)
        provider = svgio.FileCreateStreamProvider(name="doc")
        self.assertEqual(os.path.realpath(provider.directory), os.path.realpath(self.folder))
        provider.release_stream(provider.get_stream("", ".xps"))
        self.assertEqual(self.files(), ["doc.xps"])

    def test_a_process_that_ends_before_the_release_leaves_nothing(self):
        script = textwrap.dedent("""
            import os, sys
            import pexalo.svg.io as svgio
            folder = sys.argv[1]
            with open(os.path.join(folder, "kept.png"), "wb") as f:
                f.write(b"old")
            provider = svgio.FileCreateStreamProvider(folder, "kept")
            provider.get_stream("", ".png").write(b"new")  # replaces a file
            svgio.FileCreateStreamProvider(folder, "fresh").get_stream("", ".png").write(b"new")
            print(sorted(os.listdir(folder)), flush=True)
            os._exit(0)
        """)
        out = subprocess.run([sys.executable, "-c", script, self.folder], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.strip(), "['kept.png']")  # not even while they are written
        self.assertEqual(self.files(), ["kept.png"])
        with open(os.path.join(self.folder, "kept.png"), "rb") as f:
            self.assertEqual(f.read(), b"old")

    def test_write_failure_is_an_error_and_leaves_the_file(self):
        # A file size limit stands in for a full disk: the write fails, the old file stays.
        script = textwrap.dedent("""
            import os, resource, signal, sys
            import pexalo.svg.io as svgio
            folder = sys.argv[1]
            with open(os.path.join(folder, "big.bin"), "wb") as f:
                f.write(b"old")
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))
            provider = svgio.FileCreateStreamProvider(folder, "big")
            stream = provider.get_stream("", ".bin")
            try:
                stream.write(b"x" * 100000)
                stream.close()
            except RuntimeError as e:
                print(e)
            print(open(os.path.join(folder, "big.bin"), "rb").read(), sorted(os.listdir(folder)))
        """)
        out = subprocess.run([sys.executable, "-c", script, self.folder], capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertRegex(out.stdout, r"Proxy error\(IOException\): Could not write '.*big.bin': File too large")
        self.assertTrue(out.stdout.rstrip().endswith("b'old' ['big.bin']"), out.stdout)


if __name__ == "__main__":
    unittest.main()
