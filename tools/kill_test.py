#!/usr/bin/env python3
"""Kills headless bot games with SIGKILL at random moments and checks what they leave behind.

Each game starts from the same store (a returning player with plenty of gold, so the bot buys
cannon upgrades) and is killed at a random moment; about half of the kills come the instant a
purchase reaches the disk. Afterwards the store must be whole:

  - the database passes SQLite's integrity check and `reefshot --dump-save` reads it;
  - the next start opens it as it is (nothing moved aside as damaged);
  - every cannon level is in its range;
  - no purchase without its price: whenever a committed state shows a cannon level higher than
    the committed state before it, the committed gold changed with it (the gold and the goods go
    to the disk in one commit). Committed states are read while the game runs, through a second
    connection, as another program would see them.

Usage: tools/kill_test.py [--runs 200] [--jobs 8] [--seed 1] [--binary build/reefshot]
Exit status 0 when every run passed; each failure is printed with its folder, which is kept.
"""

import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL_KEYS = [f"gun{i}{stat}" for i in range(9) for stat in ("power", "speed")]


def game(binary, folder, seed, seconds=None):
    args = [binary, "--headless", "--scene", "Scenes/MainGame", "--autoplay", "--mute",
            "--seed", str(seed), "--data-dir", folder]
    if seconds is not None:
        args += ["--seconds", str(seconds)]
    return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def committed(store):
    """The committed gold and cannon levels, as a second reader sees them; None while unreadable."""
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=0.05)
        try:
            rows = dict(db.execute(
                "SELECT key, value FROM prefs WHERE key = 'CurrentGold' OR key LIKE 'gun%power' OR key LIKE 'gun%speed'"))
        finally:
            db.close()
    except sqlite3.Error:
        return None
    return rows.get("CurrentGold"), tuple(rows.get(k) for k in LEVEL_KEYS)


def torn_purchase(before, after):
    """True when `after` shows a cannon level above `before` with the gold left as it was."""
    if before is None or after is None:
        return False
    (gold0, levels0), (gold1, levels1) = before, after
    raised = any(b is not None and a is not None and a > b for a, b in zip(levels1, levels0))
    return raised and gold1 == gold0


def prepare(binary, seed_folder):
    run = game(binary, seed_folder, 1, seconds=5)
    run.wait()
    db = sqlite3.connect(os.path.join(seed_folder, "prefs.sqlite"))
    db.execute("UPDATE prefs SET value = 1000000 WHERE key = 'CurrentGold'")
    db.commit()
    db.close()


def one_run(binary, seed_folder, index, rng_seed):
    rng = random.Random(rng_seed)
    folder = tempfile.mkdtemp(prefix=f"reefshot-kill-{index}-")
    for name in os.listdir(seed_folder):
        if name.startswith("prefs.sqlite"):
            shutil.copy(os.path.join(seed_folder, name), folder)
    store = os.path.join(folder, "prefs.sqlite")
    kill_after_purchase = rng.random() < 0.5
    deadline = time.monotonic() + rng.uniform(0.2, 6.0)
    problems = []
    run = game(binary, folder, rng.randrange(1, 1 << 30))
    last = committed(store)
    purchases = 0
    while run.poll() is None:
        now = committed(store)
        if now is not None:
            if torn_purchase(last, now):
                problems.append(f"a purchase reached the disk without its price: {last} -> {now}")
            if last is not None and now[1] != last[1]:
                purchases += 1
                if kill_after_purchase:
                    break
            last = now
        if time.monotonic() >= deadline:
            break
        time.sleep(0.002)
    if run.poll() is None:
        run.send_signal(signal.SIGKILL)
    run.wait()
    if run.returncode not in (-signal.SIGKILL, 0):
        problems.append(f"the game ended with status {run.returncode}: {run.stderr.read().decode()[-400:]}")
    final = committed(store)
    if torn_purchase(last, final):
        problems.append(f"a purchase reached the disk without its price: {last} -> {final}")

    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        db.close()
        if verdict != "ok":
            problems.append(f"integrity_check: {verdict}")
    except sqlite3.Error as e:
        problems.append(f"the store cannot be read: {e}")
    dump = subprocess.run([binary, "--dump-save", "--data-dir", folder], capture_output=True, text=True)
    if dump.returncode != 0:
        problems.append(f"--dump-save failed: {dump.stderr.strip()}")
    else:
        values = json.loads(dump.stdout)
        for key in LEVEL_KEYS:
            if key in values and not 1 <= values[key] <= 20:
                problems.append(f"{key} is {values[key]}")
    again = game(binary, folder, 1, seconds=0)
    again.wait()
    if any(".damaged-" in name for name in os.listdir(folder)):
        problems.append("the next start found the store damaged")

    if problems:
        return index, folder, problems, purchases, kill_after_purchase
    shutil.rmtree(folder, ignore_errors=True)
    return index, None, [], purchases, kill_after_purchase


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "reefshot"))
    args = parser.parse_args()

    seed_folder = tempfile.mkdtemp(prefix="reefshot-kill-seed-")
    prepare(args.binary, seed_folder)
    rng = random.Random(args.seed)
    seeds = [rng.randrange(1 << 62) for _ in range(args.runs)]
    failed = 0
    runs_with_purchases = 0
    after_purchase = 0
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for index, folder, problems, purchases, kill_after in pool.map(
                lambda i: one_run(args.binary, seed_folder, i, seeds[i]), range(args.runs)):
            runs_with_purchases += purchases > 0
            after_purchase += purchases > 0 and kill_after
            if problems:
                failed += 1
                print(f"run {index} ({folder}):", file=sys.stderr)
                for p in problems:
                    print(f"  {p}", file=sys.stderr)
    shutil.rmtree(seed_folder, ignore_errors=True)
    print(f"{args.runs} runs killed, {runs_with_purchases} with purchases seen on disk, "
          f"{after_purchase} killed right after one; {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
