"""Python objects that the package calls back: streams, numbers, texts and sequences that re-enter the
package, dispose what they were handed, raise, or lie. Every replayed program imports this module, so a
reproducer shows only its calls."""
import gc
import io
import itertools
import os
import re
import sys
import tempfile
import threading

MESSAGE = "hostile callback"
SCRATCH = tempfile.mkdtemp(prefix="apifuzz-")


class Hostile(Exception):
    """What a hostile callback raises: it always has a message, so an empty one is the package's."""

    def __init__(self):
        super().__init__(MESSAGE)


def out(name):
    """A path in the scratch folder, for members that write files."""
    return os.path.join(SCRATCH, name)


def deep_list(depth):
    value = []
    for _ in range(depth):
        value = [value]
    return value


def dispose(target):
    """Ends the target's life the way a caller can: dispose, leave its context, or collect."""
    for name in ("dispose", "close"):
        member = getattr(target, name, None)
        if callable(member):
            try:
                member()
            except Exception:
                pass
            return
    exit_ = getattr(target, "__exit__", None)
    if callable(exit_):
        try:
            exit_(None, None, None)
        except Exception:
            pass
    gc.collect()


def act(target, how):
    """The side effect of a callback: 'dispose' the target, call one of its members by name, 'raise', or
    'none' (do nothing)."""
    if how == "none" or target is None:
        return
    if how == "dispose":
        dispose(target)
    elif how == "raise":
        raise Hostile()
    elif how == "collect":
        gc.collect()
    else:
        member = getattr(target, how, None)
        try:
            member() if callable(member) else None
        except Exception:
            pass


class Aimed:
    """A hostile object that can be pointed at another target and fault later."""

    def aim(self, target, fault):
        self.target, self.fault = target, fault
        self.calls = 0


class Stream(Aimed, io.RawIOBase):
    """A readable, writable and seekable stream over bytes that misbehaves on its `when`-th call of a kind.

    `fault` is one of: 'dispose' / a member name (act on `target`, then go on), 'raise', 'short' (give or take
    less than asked), 'long' (claim more than the buffer holds), 'type' (return a value of the wrong type),
    'none' (return None), 'eof' (nothing more), 'negative' (a negative count or position)."""

    def __init__(self, data=b"", fault="none", target=None, when=1, kind="any"):
        super().__init__()
        self._data = bytearray(data)
        self._pos = 0
        self.fault, self.target, self.when, self.kind = fault, target, when, kind
        self.calls = 0

    def _fires(self, kind):
        if self.kind not in ("any", kind):
            return False
        self.calls += 1
        return self.calls == self.when

    def _lie(self, honest, size):
        fault = self.fault
        if fault in ("short", "eof"):
            return 0 if fault == "eof" else max(0, honest // 2)
        if fault == "long":
            return size + 4096
        if fault == "type":
            return "3"
        if fault == "none":
            return None
        if fault == "negative":
            return -7
        act(self.target, fault)
        return honest

    def readable(self):
        return True

    def writable(self):
        return True

    def seekable(self):
        return True

    def readinto(self, buffer):
        view = memoryview(buffer).cast("B")
        size = len(view)
        chunk = self._data[self._pos:self._pos + size]
        view[:len(chunk)] = chunk
        self._pos += len(chunk)
        if self._fires("read"):
            return self._lie(len(chunk), size)
        return len(chunk)

    def read(self, size=-1):
        # Written out rather than left to RawIOBase.read, whose own checks of readinto would speak for the
        # package.
        end = len(self._data) if size is None or size < 0 else self._pos + size
        chunk = bytes(self._data[self._pos:end])
        self._pos += len(chunk)
        if not self._fires("read"):
            return chunk
        told = self._lie(len(chunk), len(chunk))
        if isinstance(told, int) and told >= 0:
            return chunk[:told] if told <= len(chunk) else chunk + b"\0" * (told - len(chunk))
        return told

    def readall(self):
        return self.read()

    def write(self, data):
        data = bytes(data)
        self._data[self._pos:self._pos + len(data)] = data
        self._pos += len(data)
        if self._fires("write"):
            return self._lie(len(data), len(data))
        return len(data)

    def seek(self, offset, whence=0):
        base = (0, self._pos, len(self._data))[whence] if whence in (0, 1, 2) else 0
        self._pos = max(0, base + offset)
        if self._fires("seek"):
            return self._lie(self._pos, self._pos)
        return self._pos

    def tell(self):
        return self._pos

    def getvalue(self):
        return bytes(self._data)


class Number(Aimed):
    """A number whose __index__, __int__ and __float__ re-enter: they act on `target` and then give `value`
    (or raise, for 'raise')."""

    def __init__(self, value, fault="none", target=None):
        self.value, self.fault, self.target = value, fault, target

    def _give(self):
        act(self.target, self.fault)
        return self.value

    def __index__(self):
        return int(self._give())

    def __int__(self):
        return int(self._give())

    def __float__(self):
        return float(self._give())


class Text(Aimed, str):
    """A str subclass whose methods and hash re-enter."""

    def __new__(cls, value, fault="none", target=None):
        self = super().__new__(cls, value)
        self.fault, self.target = fault, target
        return self

    def __hash__(self):
        act(self.target, self.fault)
        return str.__hash__(self)

    def __str__(self):
        act(self.target, self.fault)
        return str.__str__(self)


class Sequence(Aimed):
    """A sequence whose length lies (`length`), and whose items, when taken, act on `target` and may mutate
    the list it came from (`grow`)."""

    def __init__(self, items, length=None, fault="none", target=None, grow=False):
        self.items = list(items)
        self.length = len(self.items) if length is None else length
        self.fault, self.target, self.grow = fault, target, grow

    def __len__(self):
        return self.length

    def __getitem__(self, index):
        act(self.target, self.fault)
        if self.grow:
            self.items.append(self.items[-1] if self.items else None)
        return self.items[index]

    def __iter__(self):
        for index in range(max(self.length, 0)):
            act(self.target, self.fault)
            if self.grow and index < 64:
                self.items.append(self.items[-1] if self.items else None)
            if index >= len(self.items):
                return
            yield self.items[index]


class Callback(Aimed):
    """A callable (listener, filter, handler, callback): acts on `target` when called, then returns `result`."""

    def __init__(self, fault="none", target=None, result=None):
        self.fault, self.target, self.result = fault, target, result
        self.calls = 0

    def __call__(self, *args, **kwargs):
        self.calls += 1
        act(self.target, self.fault)
        return self.result

    def __getattr__(self, name):
        # Any method an interface asks for (handle_event, accept_node, ...) answers the same way.
        if name.startswith("__"):
            raise AttributeError(name)
        return self


class Threads:
    """Second threads that call members of shared objects while the main thread goes on."""

    running = []

    @classmethod
    def start(cls, function, rounds=20):
        def body():
            for _ in range(rounds):
                try:
                    function()
                except Exception:
                    pass

        thread = threading.Thread(target=body, daemon=True)
        cls.running.append(thread)
        thread.start()

    @classmethod
    def join(cls, timeout=30.0):
        for thread in cls.running:
            thread.join(timeout)
        cls.running = [t for t in cls.running if t.is_alive()]


_SOURCE = re.compile(r"(?<![\w.+-])[\w.+-]{1,80}\.(?:c|cc|cpp|cxx|h|hh|hpp|rs)\b(?::\d+)?|/standin/|/usr/include/")
_QUOTED = re.compile(r"'[^']*'|\"[^\"]*\"")
FINDING = 70  # the exit status of a replay that meets a finding


def odd(error):
    """Why an exception shows a fault of the package rather than an ordinary refusal; None when it doesn't."""
    if isinstance(error, SystemError):
        return "SystemError"
    if not isinstance(error, Exception):
        return "BaseException " + type(error).__name__
    if isinstance(error, StopIteration):
        return None
    text = str(error)[:4000]  # a message may quote a megabyte of argument
    if not text.strip() or text.rstrip().endswith(":"):
        return "no message"
    source = _SOURCE.search(_QUOTED.sub("", text))  # a quoted argument may well end in ".c"
    if source and MESSAGE not in text:
        return "source path " + source.group(0)
    return None


def check(error):
    """A replay's handler: ordinary refusals pass, a finding ends the program with FINDING."""
    why = odd(error)
    if why:
        print("finding: %s: %s: %s" % (why, type(error).__name__, error), flush=True)
        os._exit(FINDING)


def items(value, count=16):
    """The first items of an iterable."""
    return list(itertools.islice(iter(value), count))


def cast(node):
    """The node cast to the class of its tag (an SVGRectElement for a rect), or the node itself."""
    import pexalo.svg as svg

    name = "svg" + str(node.local_name).replace("-", "").lower() + "element"
    for kind in vars(svg).values():
        if isinstance(kind, type) and kind.__name__.lower() == name:
            return kind._cast_to(node).value
    return node


def element(node, index):
    """The index-th element under a document or element (counted modulo their number), cast to its class."""
    found = items(node.get_elements_by_tag_name("*"), 4096)
    return cast(found[index % len(found)]) if found else None
