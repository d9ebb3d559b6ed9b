import unittest


class ImportTest(unittest.TestCase):
    def test_package_imports(self):
        import pexalo.svg

        self.assertEqual(pexalo.svg.__name__, "pexalo.svg")


if __name__ == "__main__":
    unittest.main()
