"""The stateful fuzzer of the public API: runs seeded batches (batch.py) in child processes, catches the ones
that end the process or meet a finding, writes each as a Python program that replays it, and minimises that
into a small reproducer.

    apifuzz.py run [--seconds S | --seeds A:B | --first-seed N] [--steps N] [--out DIR] [--no-minimise]
    apifuzz.py minimise REPLAY.py [--out MIN.py]

The package is the one that the interpreter imports (set PYTHONPATH to a build's python folder, or run it
through ctest, whose environment also preloads the sanitizers' runtimes for a sanitizer build). Exits 1 when a
batch crashed, hung or met a finding."""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import surface  # noqa: E402
from hostile import FINDING  # noqa: E402

SANITIZER = re.compile(r"ERROR: (?:Address|Leak|Memory|Thread)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
HANG = re.compile(r"Timeout \(\d+:\d\d:\d\d\)!")
NAME = re.compile(r"\bv\d+\b")
MADE = re.compile(r"^\s*(v\d+) = ", re.M)
CALL = re.compile(r"\.(\w+)\(|^\s*v\d+ = (\w+)\(", re.M)


def child_env():
    env = dict(os.environ)
    env["PYTHONHASHSEED"] = "0"
    env.setdefault("APIFUZZ_STEP_TIMEOUT", "60")
    return env


def run_child(argv, cwd, timeout):
    """Runs a child to its end; returns (outcome, status, stderr). The outcome is 'ok', 'finding', 'hang',
    'sanitizer', 'signal' or 'exit'."""
    with tempfile.TemporaryFile() as err:
        proc = subprocess.Popen([sys.executable] + argv, cwd=cwd, env=child_env(), stdout=subprocess.DEVNULL,
                                stderr=err, start_new_session=True)
        try:
            status = proc.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            status = None
        err.seek(0)
        text = err.read().decode("utf-8", "replace")
    return classify(status, text), status, text


def classify(status, text):
    if status is None or HANG.search(text):
        return "hang"
    if SANITIZER.search(text):
        return "sanitizer"
    if status < 0:
        return "signal"
    if status == FINDING:
        return "finding"
    return "ok" if status == 0 else "exit"


def signature(outcome, status, text, blocks):
    """What tells one fault from another: the outcome, the signal, the first frame of ours in a sanitizer
    report, and the members that the last block calls."""
    parts = [outcome, str(status)]
    if outcome == "finding":
        parts = [outcome, re.sub(r"'[^']*'|\d+", "_", text.split(":", 1)[0] + ":" + text.split(":", 2)[-1])[:80]]
    frame = re.search(r"#\d+ 0x[0-9a-f]+ in (\S+) \S*(?:standin|bridge|generic|host)/", text)
    if frame:
        parts.append(frame.group(1))
    last = blocks[-1] if blocks else ""
    parts.extend(m for pair in CALL.findall(last) for m in pair if m)
    return " ".join(parts)


def split(program):
    """The prelude and the blocks of a replay (blocks are separated by blank lines)."""
    chunks = [c for c in program.split("\n\n") if c.strip()]
    return (chunks[0], chunks[1:]) if chunks else ("", [])


def join(prelude, blocks):
    return prelude + "\n\n" + "\n\n".join(blocks) + "\n"


def reproduces(prelude, blocks, expected, folder, timeout, tries=1):
    path = os.path.join(folder, "candidate.py")
    with open(path, "w") as f:
        f.write(join(prelude, blocks))
    for _ in range(tries):
        outcome, status, _ = run_child([path], folder, timeout)
        if outcome == expected[0] and (outcome != "signal" or status == expected[1]):
            return True
    return False


def related(blocks):
    """A first guess at what a fault needs, before dropping blocks one chunk at a time: going back from the
    last block, the blocks that make a name it needs, and those that act on such a name without making one
    (aiming, disposing, setting a property); the names these use are needed too."""
    needed = set(NAME.findall(blocks[-1]))
    keep = [blocks[-1]]
    for block in reversed(blocks[:-1]):
        made = set(MADE.findall(block))
        names = set(NAME.findall(block))
        if made & needed or (not made and names & needed):
            keep.append(block)
            needed |= names
    return keep[::-1]


def minimise(path, out, timeout, budget):
    """Drops blocks while the program still ends the same way (delta debugging over blocks); gives up after
    `budget` seconds and keeps what it has."""
    path = os.path.abspath(path)
    with open(path) as f:
        prelude, blocks = split(f.read())
    folder = tempfile.mkdtemp(prefix="apifuzz-min-")
    _, status, text = run_child([path], folder, timeout)
    expected = (classify(status, text), status)
    if expected[0] == "ok":
        return None
    deadline = time.monotonic() + budget
    guess = related(blocks)
    if len(guess) < len(blocks) and reproduces(prelude, guess, expected, folder, timeout, tries=2):
        blocks = guess
    chunk = max(1, len(blocks) // 2)
    while chunk >= 1 and time.monotonic() < deadline:
        start, changed = 0, False
        while start < len(blocks) and time.monotonic() < deadline:
            trial = blocks[:start] + blocks[start + chunk:]
            if trial and reproduces(prelude, trial, expected, folder, timeout, tries=2):
                blocks, changed = trial, True
            else:
                start += chunk
        if not changed:
            chunk //= 2
    with open(out, "w") as f:
        f.write(join(prelude, blocks))
    return len(blocks)


def run(args):
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="apifuzz-run-")
    if args.seeds:
        first, last = (int(x) for x in args.seeds.split(":"))
        seeds = iter(range(first, last + 1))
    else:
        first = args.first_seed if args.first_seed is not None else int(time.time())
        seeds = iter(range(first, 1 << 62))
    started = time.monotonic()
    knowledge = surface.Learned()
    knowledge_path = os.path.join(out, "knowledge.json")
    if os.path.exists(knowledge_path):
        os.remove(knowledge_path)  # a run starts knowing nothing, so that its seeds choose the same blocks
    summary = {"batches": 0, "steps": 0, "called": set(), "reached": set(), "faults": {}}
    while True:
        if args.seconds and time.monotonic() - started > args.seconds:
            break
        seed = next(seeds, None)
        if seed is None:
            break
        log = os.path.join(scratch, "batch-%d.py" % seed)
        stats = os.path.join(scratch, "batch-%d.json" % seed)
        argv = [os.path.join(HERE, "batch.py"), str(seed), str(args.steps), log, stats, knowledge_path]
        outcome, status, text = run_child(argv, scratch, args.timeout)
        summary["batches"] += 1
        if outcome == "ok":
            with open(stats) as f:
                data = json.load(f)
            summary["steps"] += data["steps"]
            summary["called"].update(data["called"])
            summary["reached"].update(data["reached"])
            knowledge.merge(data["learned"])
            with open(knowledge_path, "w") as f:
                json.dump(knowledge.save(), f)
            for finding in data["findings"]:
                report(summary, out, seed, "finding", None, finding["why"] + ": " + finding["text"],
                       log, finding["step"] + 1, args)
        else:
            report(summary, out, seed, outcome, status, text, log, None, args)
        if os.path.exists(log):
            os.remove(log)
        if os.path.exists(stats):
            os.remove(stats)
        write_summary(summary, out, started)
    summary = write_summary(summary, out, started)
    print("apifuzz: %d batches, %d calls, %d members called, %d reached past their arguments, %s minutes, %d faults"
          % (summary["batches"], summary["steps"], summary["called"], summary["reached"], summary["minutes"],
             len(summary["faults"])))
    for sig, where in sorted(summary["faults"].items()):
        print("  %s: %s" % (sig, where))
    return 1 if summary["faults"] else 0


def write_summary(summary, out, started):
    """Writes the counts so far to summary.json (after every batch, so that a long run can be read while it
    goes on); returns them with the member sets counted."""
    counted = dict(summary, minutes=round((time.monotonic() - started) / 60, 1), called=len(summary["called"]),
                   reached=len(summary["reached"]))
    with open(os.path.join(out, "summary.json"), "w") as f:
        json.dump(counted, f, indent=1)
    with open(os.path.join(out, "members.json"), "w") as f:
        json.dump({"reached": sorted(summary["reached"]), "refused": sorted(summary["called"] - summary["reached"])},
                  f, indent=0)
    return counted


def report(summary, out, seed, outcome, status, text, log, steps, args):
    """Keeps the replay of a faulty batch (cut after the step `steps` for a finding), and the minimised
    replay of the first batch of each signature."""
    # A batch that died before it wrote its first block (its import failed, say) left no log.
    program = ""
    if os.path.exists(log):
        with open(log) as f:
            program = f.read()
    prelude, blocks = split(program)
    if steps is not None:
        blocks = blocks[:steps]
    sig = signature(outcome, status, text, blocks)
    replay = os.path.join(out, "%s-%d.py" % (outcome, seed))
    with open(replay, "w") as f:
        f.write(join(prelude, blocks))
    with open(replay[:-3] + ".txt", "w") as f:
        f.write("%s (status %s)\n\n%s" % (sig, status, text[-20000:]))
    print("seed %d: %s -> %s" % (seed, sig, replay), flush=True)
    known = sig in summary["faults"]
    summary["faults"].setdefault(sig, []).append(seed)
    if not known and args.minimise and blocks:
        kept = minimise(replay, replay[:-3] + "-min.py", args.timeout, args.minimise_seconds)
        print("  minimised to %s blocks" % kept, flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run")
    r.add_argument("--seconds", type=float, default=0)
    r.add_argument("--seeds")
    r.add_argument("--first-seed", type=int)
    r.add_argument("--steps", type=int, default=1000)
    r.add_argument("--timeout", type=float, default=300)
    r.add_argument("--out", default="apifuzz-out")
    r.add_argument("--no-minimise", dest="minimise", action="store_false")
    r.add_argument("--minimise-seconds", type=float, default=300)
    m = sub.add_parser("minimise")
    m.add_argument("replay")
    m.add_argument("--out")
    m.add_argument("--timeout", type=float, default=120)
    m.add_argument("--seconds", type=float, default=600)
    args = parser.parse_args()
    if args.command == "run":
        return run(args)
    kept = minimise(args.replay, args.out or args.replay[:-3] + "-min.py", args.timeout, args.seconds)
    print("does not fail" if kept is None else "kept %d blocks" % kept)
    return 0


if __name__ == "__main__":
    sys.exit(main())
