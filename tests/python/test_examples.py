"""The examples run as a user runs them: the main job writes every output format, the builder picture its SVG
and PNG, and each Python block of the README runs as it stands, in a folder of its own."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SIGNATURES = {".png": [b"\x89PNG\r\n\x1a\n"], ".pdf": [b"%PDF-"], ".xps": [b"PK\x03\x04"], ".jpeg": [b"\xff\xd8\xff"],
              ".gif": [b"GIF87a", b"GIF89a"], ".bmp": [b"BM"], ".tiff": [b"II*\x00", b"MM\x00*"], ".webp": [b"RIFF"]}


def run(args, folder):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join(os.path.abspath(p) for p in sys.path if p)
    return subprocess.run([sys.executable] + args, cwd=folder, env=env, capture_output=True, text=True,
                          timeout=600)


class ExampleTest(unittest.TestCase):
    def test_main_job_writes_every_format(self):
        with tempfile.TemporaryDirectory() as folder:
            out = run([os.path.join(ROOT, "examples", "main_job.py"), folder], folder)
            self.assertEqual(out.returncode, 0, out.stderr)
            written = sorted(os.listdir(folder))
            self.assertEqual([os.path.splitext(name)[1] for name in written], sorted(SIGNATURES))
            for name in written:
                with open(os.path.join(folder, name), "rb") as f:
                    head = f.read(16)
                self.assertTrue(any(head.startswith(s) for s in SIGNATURES[os.path.splitext(name)[1]]), name)

    def test_builder_picture_writes_its_svg_and_png(self):
        with tempfile.TemporaryDirectory() as folder:
            out = run([os.path.join(ROOT, "examples", "builder_picture.py"), folder], folder)
            self.assertEqual(out.returncode, 0, out.stderr)
            with open(os.path.join(folder, "builder_picture.png"), "rb") as f:
                self.assertTrue(f.read(8).startswith(SIGNATURES[".png"][0]))
            with open(os.path.join(folder, "builder_picture.svg"), encoding="utf-8") as f:
                text = f.read()
            for part in ('<feGaussianBlur', 'stdDeviation="3"', 'fill="url(#sky)"', "Hello, builder"):
                self.assertIn(part, text)

    def test_readme_blocks_run(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            blocks = re.findall(r"```python\n(.*?)```", f.read(), re.S)
        self.assertTrue(blocks)
        for block in blocks:
            with self.subTest(block=block.splitlines()[0]), tempfile.TemporaryDirectory() as folder:
                out = run(["-c", block], folder)
                self.assertEqual(out.returncode, 0, out.stderr)


if __name__ == "__main__":
    unittest.main()
