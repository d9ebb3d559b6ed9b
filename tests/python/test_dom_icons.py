"""Real files nobody here wrote: every SVG icon of the installed Adwaita theme loads, saves and reloads to an
equal tree."""
import os
import tempfile
import unittest

from pexalo.svg import SVGDocument

THEME = "/usr/share/icons/Adwaita"


def icon_files():
    found = []
    for folder, _, names in os.walk(THEME):
        found.extend(os.path.join(folder, n) for n in names if n.endswith(".svg"))
    return sorted(found)


@unittest.skipUnless(os.path.isdir(THEME), "the Adwaita icon theme (adwaita-icon-theme) is not installed")
class IconThemeRoundTripTest(unittest.TestCase):
    def test_every_icon_survives_a_round_trip(self):
        files = icon_files()
        self.assertGreater(len(files), 100)
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "icon.svg")
            for path in files:
                with self.subTest(path):
                    first = SVGDocument(path)
                    first.save(out)
                    with open(out, encoding="utf-8") as f:
                        saved = f.read()
                    second = SVGDocument(out)
                    self.assertTrue(second.document_element.is_equal_node(first.document_element))
                    second.save(out)
                    with open(out, encoding="utf-8") as f:
                        self.assertEqual(f.read(), saved)


if __name__ == "__main__":
    unittest.main()
