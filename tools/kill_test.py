#!/usr/bin/env python3
"""Kills headless bot games with SIGKILL at random moments and checks what they leave behind.

Each game starts from the same store: a player the bot itself played from a fresh start (the
tutorial walked, the expedition opened), then made wealthy through the game's own save import
(gold, shells and a stock of items), so the bot buys cannon upgrades, items, steps of the
coin-regeneration limit and relic upgrades. Half of the games are killed at a random moment;
the others the instant a purchase of one kind (drawn per game) reaches the disk. Afterwards the
store must be whole:

  - the database passes SQLite's integrity check and `reefshot --dump-save` reads it;
  - the next start opens it as it is (nothing moved aside as damaged);
  - every cannon level, wallet, item stock, regeneration step count and relic level is in its range;
  - no purchase without its price: whenever a committed state shows more goods than the
    committed state before it (a cannon level, an item, a regeneration step, a relic level)
    the committed gold or shells changed with it (the goods and their price go to the disk in
    one commit). Committed states are read while the game runs, through a second connection, as
    another program would see them. (The other way round, a price without its goods, cannot be
    told apart from a purchase whose item was used before the next reading, so it is left to
    the tests.)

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
WALLET_KEYS = ["CurrentGold", "CurrentShell"]
# What each kind of purchase buys, by its keys in the store.
GOODS = {
    "cannon": LEVEL_KEYS,
    "item": ["CurrentBomb", "CurrentBait", "CurrentShockGun"],
    "limit": ["CoinRegen"],
    "relic": ["HunterLevel", "AncientLevel", "MysticLevel"],
}
KINDS = list(GOODS)
WATCHED = WALLET_KEYS + [key for keys in GOODS.values() for key in keys]
# What the store may hold after any run.
RANGES = {**{key: (1, 20) for key in LEVEL_KEYS}, "CurrentGold": (0, 2**31 - 1), "CurrentShell": (0, 2**31 - 1),
          "CurrentBomb": (0, 999999), "CurrentBait": (0, 999999), "CurrentShockGun": (0, 999999),
          "CoinRegen": (0, 10000), "HunterLevel": (0, 3), "AncientLevel": (0, 5), "MysticLevel": (0, 3)}
# The seed player's wealth, given through --import-save.
WEALTH = {"CurrentGold": 1000000, "CurrentShell": 100000, "CurrentBomb": 20, "CurrentBait": 20,
          "CurrentShockGun": 20}


def game(binary, folder, seed, seconds=None):
    args = [binary, "--headless", "--scene", "Scenes/MainGame", "--autoplay", "--mute",
            "--seed", str(seed), "--data-dir", folder]
    if seconds is not None:
        args += ["--seconds", str(seconds)]
    return subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def committed(store):
    """The committed wallet and goods (key -> value), as a second reader sees them; None while unreadable."""
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=0.05)
        try:
            marks = ",".join("?" * len(WATCHED))
            rows = dict(db.execute(f"SELECT key, value FROM prefs WHERE key IN ({marks})", WATCHED))
        finally:
            db.close()
    except sqlite3.Error:
        return None
    return {key: rows.get(key) for key in WATCHED}


def raised(before, after, keys):
    return any(isinstance(before[k], int) and isinstance(after[k], int) and after[k] > before[k] for k in keys)


def bought(before, after):
    """The kinds of goods `after` holds more of than `before`."""
    if before is None or after is None:
        return []
    return [kind for kind, keys in GOODS.items() if raised(before, after, keys)]


def fell(before, after, key):
    return isinstance(before[key], int) and isinstance(after[key], int) and after[key] < before[key]


# What each kind is paid with (a free relic level, by advertisement, is not counted as bought).
PAID_WITH = {"cannon": ["CurrentGold"], "item": ["CurrentShell"], "limit": ["CurrentShell"],
             "relic": ["CurrentGold", "CurrentShell"]}


def purchases(before, after):
    """The kinds `after` holds more of than `before` with their price taken."""
    return [kind for kind in bought(before, after) if any(fell(before, after, k) for k in PAID_WITH[kind])]


def torn_purchase(before, after):
    """True when `after` shows more goods than `before` with the gold and the shells left as they were."""
    if not bought(before, after):
        return False
    return all(before[k] == after[k] for k in WALLET_KEYS)


def prepare(binary, seed_folder):
    # A fresh player the bot plays through the tutorial and into the expedition's levels.
    run = game(binary, seed_folder, 1, seconds=3000)
    run.wait()
    exported = os.path.join(seed_folder, "seed.json")
    subprocess.run([binary, "--export-save", exported, "--data-dir", seed_folder], check=True,
                   stdout=subprocess.DEVNULL)
    with open(exported) as f:
        values = json.load(f)
    values.update(WEALTH)
    with open(exported, "w") as f:
        json.dump(values, f)
    subprocess.run([binary, "--import-save", exported, "--data-dir", seed_folder], check=True,
                   stdout=subprocess.DEVNULL)
    os.remove(exported)


def one_run(binary, seed_folder, index, rng_seed):
    rng = random.Random(rng_seed)
    folder = tempfile.mkdtemp(prefix=f"reefshot-kill-{index}-")
    for name in os.listdir(seed_folder):
        if name.startswith("prefs.sqlite"):
            shutil.copy(os.path.join(seed_folder, name), folder)
    store = os.path.join(folder, "prefs.sqlite")
    # Half the games die at a random moment; the others right after a purchase of one kind.
    target = rng.choice(KINDS) if rng.random() < 0.5 else None
    deadline = time.monotonic() + (rng.uniform(0.2, 6.0) if target is None else 12.0)
    problems = []
    run = game(binary, folder, rng.randrange(1, 1 << 30))
    last = committed(store)
    seen = {kind: 0 for kind in KINDS}
    killed_after = None
    while run.poll() is None:
        now = committed(store)
        if now is not None:
            if torn_purchase(last, now):
                problems.append(f"a purchase reached the disk without its price: {last} -> {now}")
            kinds = purchases(last, now)
            for kind in kinds:
                seen[kind] += 1
            if target in kinds:
                killed_after = target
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
    if killed_after is None and torn_purchase(last, final):
        problems.append(f"a purchase reached the disk without its price: {last} -> {final}")
    torn = sum(p.startswith("a purchase reached") for p in problems)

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
        for key, (low, high) in RANGES.items():
            if key in values and not low <= values[key] <= high:
                problems.append(f"{key} is {values[key]}, outside {low}..{high}")
    again = game(binary, folder, 1, seconds=0)
    again.wait()
    if any(".damaged-" in name for name in os.listdir(folder)):
        problems.append("the next start found the store damaged")

    result = {"index": index, "folder": None, "problems": problems, "seen": seen,
              "killed_after": killed_after, "torn": torn, "damaged": len(problems) - torn}
    if problems:
        result["folder"] = folder
    else:
        shutil.rmtree(folder, ignore_errors=True)
    return result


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
    failed = torn = damaged = 0
    seen = {kind: 0 for kind in KINDS}
    with_purchases = {kind: 0 for kind in KINDS}
    after = {kind: 0 for kind in KINDS}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for r in pool.map(lambda i: one_run(args.binary, seed_folder, i, seeds[i]), range(args.runs)):
            for kind in KINDS:
                seen[kind] += r["seen"][kind]
                with_purchases[kind] += r["seen"][kind] > 0
            if r["killed_after"]:
                after[r["killed_after"]] += 1
            torn += r["torn"]
            damaged += r["damaged"] > 0
            if r["problems"]:
                failed += 1
                print(f"run {r['index']} ({r['folder']}):", file=sys.stderr)
                for p in r["problems"]:
                    print(f"  {p}", file=sys.stderr)
    shutil.rmtree(seed_folder, ignore_errors=True)
    print(f"{args.runs} runs killed; {sum(after.values())} right after a purchase")
    for kind in KINDS:
        print(f"  {kind:6}: {seen[kind]} purchases seen on disk in {with_purchases[kind]} runs, "
              f"{after[kind]} runs killed right after one")
    print(f"torn or unreadable stores: {damaged}; purchases without their price: {torn}; {failed} runs failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
