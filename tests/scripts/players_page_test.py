#!/usr/bin/python3
"""From the game to the designer's page: three bot runs send their reports to scripts/collector,
and scripts/balance --reports counts on its page what the runs' own local report files hold.

    players_page_test.py GAME
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "scripts"))
import balance_players  # noqa: E402
from collector_test import ROOT, TOKEN, Collector, kept  # noqa: E402

GAME = None
FRAMES = 5000


class PlayersPageTest(unittest.TestCase):
    def test_three_runs_reach_the_collector_once_each_and_the_page_counts_them(self):
        work = tempfile.mkdtemp()
        collected = os.path.join(work, "collected")
        collector = Collector(collected)
        try:
            for seed in (1, 2, 3):
                data = os.path.join(work, f"run-{seed}")
                os.makedirs(data)
                # A long grace at quit, so everything is sent before the game ends.
                with open(os.path.join(data, "services.json"), "w") as f:
                    json.dump({service: {"url": collector.url + service, "token": TOKEN}
                               for service in ("analytics", "publisher")} | {"transport": {"quitGraceMs": 10000}}, f)
                env = {k: v for k, v in os.environ.items() if not k.startswith("LANEFIRE_")}
                done = subprocess.run([GAME, "--headless", "--autoplay", "--seed", str(seed), "--frames", str(FRAMES),
                                       "--data-dir", data], env=env, capture_output=True, text=True, timeout=240)
                self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        finally:
            collector.stop()

        local = {"analytics": [], "publisher": []}  # the runs' own files, not the collector's
        for seed in (1, 2, 3):
            reports, _ = balance_players.read_reports(os.path.join(work, f"run-{seed}"))
            for service in local:
                local[service] += reports[service]
        for service in ("analytics", "publisher"):
            ids = [r["id"] for r in kept(collected, service)]
            self.assertEqual(len(ids), len(set(ids)), f"{service}: each report once")
            self.assertEqual(len(ids), sum(1 for r in local[service]), f"{service}: every report arrived")

        out = os.path.join(work, "page")
        done = subprocess.run([os.path.join(ROOT, "scripts", "balance"), "--reports", collected, "--out", out],
                              capture_output=True, text=True, timeout=240)
        self.assertEqual(done.returncode, 0, done.stderr[-2000:])
        with open(os.path.join(out, "players.json")) as f:
            page = {int(n): v for n, v in json.load(f).items()}
        expected = balance_players.player_figures(local)
        self.assertEqual(page, expected)
        self.assertEqual(page[1]["reached"], 3, "three players started")
        self.assertGreater(sum(f["completes"] for f in page.values()), 0)
        with open(os.path.join(out, "index.html")) as f:
            self.assertIn('<table id="players">', f.read())


if __name__ == "__main__":
    GAME = sys.argv.pop(1)
    unittest.main()
