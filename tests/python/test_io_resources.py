"""Resources and the file-system resource handler, and the read-side file objects, made through the test
controls (nothing in the library hands them out on its own)."""
import io
import os
import tempfile
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
import pexalo.svg.io as svgio
import pexalo.svg.saving as saving
import pexalo.svg.saving.resourcehandlers as handlers

PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 24


class ResourceTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.src = os.path.join(self.dir.name, "src")
        os.makedirs(os.path.join(self.src, "img"))
        self.image = os.path.join(self.src, "img", "a b.png")
        with open(self.image, "wb") as f:
            f.write(PNG)
        self.page = os.path.join(self.src, "doc.svg")
        with open(self.page, "w") as f:
            f.write("<svg/>")
        self.out = os.path.join(self.dir.name, "out")

    def resource(self, path=None):
        return testctl.make("resource", path or self.image, saving.Resource)

    def context(self, parent_output=None):
        context = testctl.make("resource_context", self.page, saving.ResourceHandlingContext)
        if parent_output:
            context.parent_resource.output_url = svg.Url(parent_output)
        return context

    def test_members(self):
        r = self.resource()
        self.assertEqual(r.status, saving.ResourceStatus.INITIAL)
        self.assertTrue(r.original_url.href.endswith("/src/img/a%20b.png"))
        self.assertEqual(r.original_reference, "a b.png")
        self.assertEqual((r.mime_type.type, r.mime_type.sub_type), ("image", "png"))
        self.assertIsNone(r.output_url)
        r.output_url = svg.Url("file:///x/y.png")
        copy = r.with_output_url(None)
        self.assertIsNone(copy.output_url)
        self.assertEqual(r.output_url.href, "file:///x/y.png")

    def test_save_to_a_stream_and_embed(self):
        target = io.BytesIO()
        saved = self.resource().save(target, None)
        self.assertEqual(target.getvalue(), PNG)
        self.assertEqual(saved.status, saving.ResourceStatus.SAVED)
        embedded = self.resource().embed(None)
        self.assertEqual(embedded.status, saving.ResourceStatus.EMBEDDED)
        self.assertTrue(embedded.output_url.href.startswith("data:image/png;base64,iVBORw0KGgo"))
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            self.resource().save(None, None)
        with self.assertRaisesRegex(TypeError, "can't build Stream from"):
            self.resource().save(io.StringIO(), None)

    def test_missing_content(self):
        missing = self.resource(os.path.join(self.src, "gone.png"))
        with self.assertRaisesRegex(RuntimeError, r"FileNotFoundException"):
            missing.embed(None)
        self.assertEqual(missing.status, saving.ResourceStatus.INITIAL)

    def test_file_system_handler_keeps_the_folder_tree(self):
        handler = handlers.FileSystemResourceHandler(self.out)
        context = self.context("file://" + self.out + "/doc.svg")
        r = self.resource()
        handler.handle_resource(r, context)
        self.assertEqual(r.status, saving.ResourceStatus.SAVED)
        with open(os.path.join(self.out, "img", "a b.png"), "rb") as f:
            self.assertEqual(f.read(), PNG)
        self.assertEqual(handler.handle_resource_reference(r, context), "img/a%20b.png")
        # another file of the same name elsewhere gets a name of its own; the same file keeps its name
        other_dir = os.path.join(self.dir.name, "elsewhere", "img")
        os.makedirs(other_dir)
        other = os.path.join(other_dir, "a b.png")
        with open(other, "wb") as f:
            f.write(b"other")
        handler.handle_resource(self.resource(), context)
        r2 = self.resource(other)
        handler.handle_resource(r2, context)
        self.assertEqual(handler.handle_resource_reference(r2, context), "a%20b.png")
        self.assertEqual(sorted(os.listdir(self.out)), ["a b.png", "img"])

    def test_references_that_would_read_otherwise_start_with_a_dot(self):
        handler = handlers.FileSystemResourceHandler(self.out)
        context = self.context("file://" + self.out + "/doc.svg")
        r = self.resource()
        handler.handle_resource(r, context)
        cases = [("/a:b.png", "./a:b.png"),  # not the scheme "a"
                 ("//b.png", ".//b.png"),  # not the host "b.png"
                 ("/?v=1", "./?v=1"), ("/#top", "./#top"),  # the folder, not the document
                 ("/img//pic.png", "img//pic.png"), ("/img/pic.png?v=1", "img/pic.png?v=1")]
        for output, reference in cases:
            with self.subTest(output=output):
                r.output_url = svg.Url("file://" + self.out + output)
                self.assertEqual(handler.handle_resource_reference(r, context), reference)
        # ".." never climbs above a drive letter: a file beside the drive is referenced whole
        r.output_url = svg.Url("file:///img/pic.png")
        self.assertEqual(handler.handle_resource_reference(r, self.context("file:///c:/site/doc.svg")),
                         "file:///img/pic.png")
        r.output_url = svg.Url("file:///e:/pic.png")
        self.assertEqual(handler.handle_resource_reference(r, self.context("file:///e:")), "pic.png")

    def test_handler_references_by_status(self):
        handler = handlers.FileSystemResourceHandler(output_path=self.out)
        r = self.resource()
        self.assertEqual(handler.handle_resource_reference(r, None), "a b.png")  # not handled: as it was
        r.embed(None)
        self.assertTrue(handler.handle_resource_reference(r, None).startswith("data:image/png;base64,"))

    def test_handler_refuses_folders_out_of_reach(self):
        # a folder below the output that is a link is not written through
        os.makedirs(self.out)
        os.symlink(self.dir.name, os.path.join(self.out, "img"))
        handler = handlers.FileSystemResourceHandler(self.out)
        with self.assertRaisesRegex(RuntimeError, r"IOException\): .*is no folder of the output"):
            handler.handle_resource(self.resource(), self.context("file://" + self.out + "/doc.svg"))
        with self.assertRaisesRegex(RuntimeError, r"NotSupportedException"):
            handlers.FileSystemResourceHandler(svg.Url("http://host/folder/"))
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            handlers.FileSystemResourceHandler(None)

    def test_no_constructors(self):
        for cls in (saving.Resource, saving.ResourceHandlingContext, saving.ResourceHandlingOptions,
                    handlers.ResourceHandler):
            with self.subTest(cls=cls.__name__):
                with self.assertRaisesRegex(TypeError, "type has no available constructor"):
                    cls()


class FileObjectsTest(unittest.TestCase):
    def test_files_blobs_and_lists(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.svg")
            with open(path, "w") as f:
                f.write("<svg/>")
            files = testctl.make("file_list", path + "\n" + path, svgio.IFileList)
            self.assertEqual(files.length, 2)
            first = files[0]
            self.assertIsInstance(first, svgio.IFile)
            self.assertEqual((first.name, first.size, first.type), ("a.svg", 6, "image/svg+xml"))
            self.assertAlmostEqual(first.last_modified / 1000, os.path.getmtime(path), delta=1)
            self.assertEqual([f.name for f in files], ["a.svg", "a.svg"])
            with self.assertRaises(IndexError):
                files[2]
            with self.assertRaises(IndexError):
                files[-1]
            part = first.slice(1, 4, "text/x")
            self.assertEqual((type(part), part.size, part.type), (svgio.IBlob, 3, "text/x"))
            self.assertEqual(part.slice(5, 9, None).size, 0)  # clamped to the blob
            # The File API's content type: lower case, or empty when a character is outside U+0020..U+007E.
            for asked, kept in [("Image/SVG+XML", "image/svg+xml"), (" a b ", " a b "), ("tÿpe/x", ""),
                                ("text/x\x7f", ""), ("text/x\n", ""), (None, "")]:
                with self.subTest(content_type=asked):
                    self.assertEqual(first.slice(0, 1, asked).type, kept)
            with self.assertRaises(OverflowError):
                part.slice(-1, 2, "")


if __name__ == "__main__":
    unittest.main()
