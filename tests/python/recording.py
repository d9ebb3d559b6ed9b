"""Which managed entry points a piece of Python reaches, through the test controls' call record."""
import _pexalo_testctl as testctl

NOT_SUPPORTED = "Proxy error(NotSupportedException): "


class Calls:
    """Records the managed entry points called within a `with` block: `names` after it."""

    def __enter__(self):
        testctl.record_calls(True)
        testctl.take_calls()
        return self

    def __exit__(self, *exc):
        self.names = testctl.take_calls()
        testctl.record_calls(False)


def recorded(call):
    """The entry points that `call` reached; one that has no behaviour in the stand-in may refuse."""
    with Calls() as calls:
        try:
            call()
        except RuntimeError as e:
            if not str(e).startswith(NOT_SUPPORTED):
                raise
    return calls.names
