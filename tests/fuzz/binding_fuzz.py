# Runs as the program's demo.py: calls every function and class of the module with arguments drawn
# from a table of value kinds, then random methods and attributes on instances of each class, a slice
# of calls per frame so that what it draws reaches the renderer. Each call is written to the trace
# file before it runs, so a crash or a hang leaves it behind. An outcome that is not a value or one of
# the expected exceptions ends the program with status 1; finishing ends it with 0.
import math
import os
import random
import sys
import time

import openframeworks as of

SEEDS = [int(s) for s in os.environ.get("FUZZ_SEEDS", "1,2,3").split(",")]
SECONDS = float(os.environ.get("FUZZ_SECONDS", "30"))
TRACE = os.open(os.environ.get("FUZZ_TRACE", "fuzz-trace.txt"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)

# ofExit ends the process. (ofSetFrameRate would make the frame loop that runs this script wait: it
# is put back after every slice instead.)
DENIED = {"ofExit"}
# The generator's ownership controls on every wrapper, not the toolkit's interface: giving up an
# object's memory leaks it, claiming memory that C++ owns frees it twice.
DENIED_METHODS = {"disown", "acquire", "own"}
DENIED_ATTRIBUTES = {"thisown"}
# A count asks for that much memory, as [0] * n does in Python: the containers' counts stay small.
COUNTED = {"IntVector", "FloatVector", "StringVector"}
COUNT_METHODS = {"resize", "reserve", "assign", "__init__"}
# Dunder methods that are the class's own operations rather than the interpreter's machinery.
OPERATIONS = {"__getitem__", "__setitem__", "__delitem__", "__len__", "__iter__", "__bool__", "__repr__",
              "__eq__", "__ne__", "__add__", "__sub__", "__mul__", "__truediv__", "__neg__", "__iadd__",
              "__isub__", "__imul__", "__itruediv__", "__getslice__", "__setslice__", "__delslice__",
              "__init__", "__contains__"}


class Lie(Exception):
    """Raised by the lying values below; a conversion may pass it on."""


class LyingLength:
    def __len__(self): return 3
    def __getitem__(self, i):
        if i >= 1:
            raise IndexError(i)
        return 1


class RaisingLength:
    def __len__(self): raise Lie("len")
    def __getitem__(self, i): raise Lie("item")


class RaisingItems:
    def __len__(self): return 2
    def __getitem__(self, i): raise Lie("item")
    def __iter__(self): raise Lie("iter")


class NegativeLength:
    def __len__(self): return -1
    def __getitem__(self, i): return 0


class LyingNumber:
    def __float__(self): raise Lie("float")
    def __index__(self): raise Lie("index")
    def __int__(self): raise Lie("int")


class WrongNumber:
    def __float__(self): return "not a float"
    def __index__(self): return 2 ** 80
    def __int__(self): return None


class NanNumber:
    def __float__(self): return math.nan
    def __index__(self): return -1


def raising():
    raise Lie("called")


# name: a function that makes a fresh value of that kind.
KINDS = {
    "0": lambda: 0, "1": lambda: 1, "-1": lambda: -1, "True": lambda: True,
    "2**31-1": lambda: 2 ** 31 - 1, "-2**31": lambda: -2 ** 31, "2**32": lambda: 2 ** 32,
    "2**63-1": lambda: 2 ** 63 - 1, "-2**63": lambda: -2 ** 63, "2**64": lambda: 2 ** 64, "10**30": lambda: 10 ** 30,
    "0.0": lambda: 0.0, "-0.0": lambda: -0.0, "0.5": lambda: 0.5, "1e-45": lambda: 1e-45, "3.5e38": lambda: 3.5e38,
    "1e300": lambda: 1e300, "nan": lambda: math.nan, "inf": lambda: math.inf, "-inf": lambda: -math.inf,
    "None": lambda: None,
    "''": lambda: "", "'x'*4096": lambda: "x" * 4096, "'nul\\0'": lambda: "nul\0byte", "'%s%n'": lambda: "%s%n%x{}",
    "'\\U0001f600'": lambda: "\u00e9\u2713\U0001f600", "lone surrogate": lambda: "\udcff", "b'bytes'": lambda: b"bytes",
    "[]": lambda: [], "[1, 2, 3]": lambda: [1, 2, 3], "[0.5]*100": lambda: [0.5] * 100, "[[1, [2]], []]": lambda: [[1, [2]], []],
    "[None]": lambda: [None], "['a', 'b']": lambda: ["a", "b"], "(1.0, 2.0)": lambda: (1.0, 2.0), "{}": lambda: {},
    "[ofVec3f]*3": lambda: [of.ofVec3f(1, 2, 3)] * 3, "[ofColor, None]": lambda: [of.ofColor(1), None],
    "range(10)": lambda: range(10), "object()": lambda: object(), "raising()": lambda: raising,
    "LyingLength": LyingLength, "RaisingLength": RaisingLength, "RaisingItems": RaisingItems,
    "NegativeLength": NegativeLength, "LyingNumber": LyingNumber, "WrongNumber": WrongNumber, "NanNumber": NanNumber,
    "ofVec2f": lambda: of.ofVec2f(1, 2), "ofVec3f": lambda: of.ofVec3f(1, 2, 3), "ofColor": lambda: of.ofColor(10, 20, 30),
    "ofMesh": lambda: of.ofMesh(), "IntVector": lambda: of.IntVector([1, 2]), "StringVector": lambda: of.StringVector(["s"]),
    "ofColor.white": lambda: of.ofColor.white, "module": lambda: of,
}
SMALL = {name: make for name, make in KINDS.items() if not isinstance(make(), int) or abs(make()) < 2 ** 20}
EXPECTED = (TypeError, ValueError, IndexError, RuntimeError, AttributeError, MemoryError, StopIteration, Lie)

FUNCTIONS = sorted(name for name in dir(of)
                   if not name.startswith("_") and callable(getattr(of, name)) and name not in DENIED)
CLASSES = [name for name in FUNCTIONS if isinstance(getattr(of, name), type)]

calls = 0
raised = 0
pool = []


def report(text):
    """Straight to the standard error: the calls under test may change the log and its threshold."""
    sys.__stderr__.write(text + "\n")
    sys.__stderr__.flush()


def running(text):
    data = text.encode("utf-8", "backslashreplace")
    os.ftruncate(TRACE, 0)
    os.pwrite(TRACE, data, 0)


def attempt(description, call):
    """Runs one call; False when its outcome is not one a script may meet."""
    global calls, raised
    running(description)
    calls += 1
    try:
        result = call()
    except EXPECTED as e:
        raised += 1
        if not isinstance(e, Lie) and not str(e):
            report("fuzz failure: %s raised %s without saying why" % (description, type(e).__name__))
            return False
        return True
    except BaseException as e:
        report("fuzz failure: %s raised %r" % (description, e))
        return False
    if isinstance(result, tuple(getattr(of, c) for c in CLASSES)) and len(pool) < 400:
        pool.append(result)
    return True


def arguments(names, kinds):
    return [kinds[n]() for n in names], "(%s)" % ", ".join(names)


def call_function(name, names, kinds=KINDS):
    function = getattr(of, name)
    if name in COUNTED:
        kinds = SMALL
        names = [n if n in SMALL else "1" for n in names]
    args, shown = arguments(names, kinds)
    return attempt(name + shown, lambda: function(*args))


def call_method(instance, method, names):
    kinds = SMALL if type(instance).__name__ in COUNTED and method in COUNT_METHODS else KINDS
    names = [n if n in kinds else "1" for n in names]
    args, shown = arguments(names, kinds)
    bound = getattr(instance, method)
    return attempt("%s.%s%s" % (type(instance).__name__, method, shown), lambda: bound(*args))


def set_attribute(instance, attribute, name):
    value = KINDS[name]()
    return attempt("%s.%s = %s" % (type(instance).__name__, attribute, name), lambda: setattr(instance, attribute, value))


def methods_of(instance):
    names = []
    for name in dir(instance):
        if name in DENIED_METHODS or (name.startswith("__") and name not in OPERATIONS):
            continue
        try:
            if callable(getattr(instance, name)):
                names.append(name)
        except Exception:
            pass
    return names


def attributes_of(instance):
    return [n for n in dir(instance) if not n.startswith("__") and n not in DENIED_ATTRIBUTES
            and n not in methods_of(instance)] + ["madeUp"]


def systematic():
    """Each function and class with each value kind alone, then in each of the first three places."""
    for name in FUNCTIONS:
        yield lambda name=name: call_function(name, [])
        for kind in KINDS:
            yield lambda name=name, kind=kind: call_function(name, [kind])
            for place in range(3):
                names = ["0.5"] * 3
                names[place] = kind
                yield lambda name=name, names=names: call_function(name, names)
            yield lambda name=name, kind=kind: call_function(name, [kind] * 9)


def instances():
    """Every class made from plain arguments, for the methods and attributes to work on."""
    made = []
    for name in CLASSES:
        for args in ((), (1,), (1, 2), (1.0, 2.0, 3.0), (["a"],), ("m",)):
            try:
                made.append(getattr(of, name)(*args))
            except Exception:
                pass
    return made


def randomly(seed):
    rng = random.Random(seed)
    kinds = list(KINDS)
    base = instances()
    while True:
        choice = rng.random()
        names = [rng.choice(kinds) for _ in range(rng.choice((0, 1, 1, 2, 3, 3, 4, 5, 9)))]
        if choice < 0.4:
            name = rng.choice(FUNCTIONS)
            yield lambda name=name, names=names: call_function(name, names)
        else:
            instance = rng.choice(base + pool) if pool and rng.random() < 0.3 else rng.choice(base)
            if choice < 0.85:
                method = rng.choice(methods_of(instance))
                yield lambda i=instance, m=method, names=names: call_method(i, m, names)
            else:
                attribute = rng.choice(attributes_of(instance))
                yield lambda i=instance, a=attribute, n=rng.choice(kinds): set_attribute(i, a, n)


def work():
    yield from systematic()
    share = max(SECONDS - (time.monotonic() - started), 1) / len(SEEDS)
    for seed in SEEDS:
        until = time.monotonic() + share
        for step in randomly(seed):
            if time.monotonic() > until:
                break
            yield step


started = time.monotonic()
steps = work()
state = {"failed": False}


def finish(status):
    running("finished")
    report("fuzz %s: %d calls over %d functions and classes, %d raised, seeds %s"
           % ("failed" if status else "done", calls, len(FUNCTIONS), raised, ",".join(map(str, SEEDS))))
    of.ofExit(status)


class myApp:
    def update(self):
        pass

    def drawbg(self):
        pass

    def drawfg(self):
        # A slice of calls per frame; the state a call may leave behind that would slow the frame
        # loop itself is put back after it.
        until = time.monotonic() + 0.02
        while time.monotonic() < until:
            step = next(steps, None)
            if step is None:
                finish(0)
            if not step():
                finish(1)
        of.ofSetFrameRate(0)
        of.ofSetLogLevel(of.OF_LOG_NOTICE)
