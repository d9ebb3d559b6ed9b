"""What objects taken from a document do once the document is disposed."""
DISPOSED = r"^Proxy error\(ObjectDisposedException\): Cannot access a disposed object\. Object name: '"


def check_refused_once_disposed(test, load, cases):
    """Each case (name, take, uses): `take(doc)` gives an object of a document that `load()` makes; each use of
    it answers while the document lives and refuses once the document is disposed."""
    for name, take, uses in cases:
        with test.subTest(name):
            doc = load()
            held = take(doc)
            for use in uses:
                use(held)
            doc.__exit__(None, None, None)
            for use in uses:
                with test.assertRaisesRegex(RuntimeError, DISPOSED):
                    use(held)
