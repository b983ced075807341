#!/usr/bin/python3
"""The collector as the transport meets it: a real server process on a free port."""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOKEN = "test-token"


class Collector:
    def __init__(self, folder, max_body=None):
        args = [sys.executable, os.path.join(ROOT, "scripts", "collector"), "--port", "0", "--dir", folder]
        if max_body:
            args += ["--max-body", str(max_body)]
        env = dict(os.environ, LANEFIRE_COLLECTOR_TOKEN=TOKEN)
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        self.url = line.split("listening on ")[1].split(" ")[0]

    def post(self, service, body, token=TOKEN):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        request = urllib.request.Request(self.url + service, data=data, method="POST")
        request.add_header("Authorization", "Bearer " + token)
        request.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                return answer.status, json.loads(answer.read())
        except urllib.error.HTTPError as error:
            return error.code, None

    def stop(self):
        self.process.terminate()
        _, err = self.process.communicate(timeout=10)
        return err


def report(rid, call="initialize"):
    return {"call": call, "id": rid, "time": "2027-01-03T10:00:00.000Z"}


def kept(folder, service):
    lines = []
    for name in sorted(os.listdir(folder)):
        if name.startswith(service + "-") and name.endswith(".jsonl"):
            with open(os.path.join(folder, name)) as f:
                lines += [json.loads(line) for line in f]
    return lines


class CollectorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.collector = Collector(self.folder)

    def tearDown(self):
        self.collector.stop()

    def test_a_repeated_id_is_stored_once_per_service_also_within_a_batch(self):
        self.assertEqual(self.collector.post("analytics", report("a")), (200, {"stored": 1, "duplicates": 0}))
        self.assertEqual(self.collector.post("analytics", [report("a"), report("b"), report("b")]),
                         (200, {"stored": 1, "duplicates": 2}))
        self.assertEqual(self.collector.post("publisher", report("a"))[0], 200, "each service keeps its own ids")
        self.assertEqual([r["id"] for r in kept(self.folder, "analytics")], ["a", "b"])
        self.assertEqual([r["id"] for r in kept(self.folder, "publisher")], ["a"])

    def test_refusals_store_nothing(self):
        cases = [
            ("wrong token", "analytics", report("x"), "other", 401),
            ("not json", "analytics", b"{nope", TOKEN, 400),
            ("no id", "analytics", {"call": "x", "time": "t"}, TOKEN, 400),
            ("no time", "analytics", {"call": "x", "id": "x"}, TOKEN, 400),
            ("one bad in a batch", "analytics", [report("y"), {"id": 5, "time": "t"}], TOKEN, 400),
            ("empty batch", "analytics", [], TOKEN, 400),
            ("no such service", "billing", report("z"), TOKEN, 404),
        ]
        for name, service, body, token, code in cases:
            with self.subTest(name):
                self.assertEqual(self.collector.post(service, body, token)[0], code)
        self.assertEqual(kept(self.folder, "analytics"), [])
        self.assertIn("collector: 401", self.collector.stop())
        self.collector = Collector(self.folder)

    def test_an_oversized_body_is_refused(self):
        self.collector.stop()
        self.collector = Collector(self.folder, max_body=1000)
        self.assertEqual(self.collector.post("analytics", dict(report("big"), pad="x" * 2000))[0], 413)
        self.assertEqual(self.collector.post("analytics", report("small"))[0], 200)
        self.assertEqual([r["id"] for r in kept(self.folder, "analytics")], ["small"])

    def test_a_restart_keeps_what_was_stored_and_still_drops_its_copies(self):
        self.collector.post("analytics", report("a"))
        self.collector.stop()
        self.collector = Collector(self.folder)
        self.assertEqual(self.collector.post("analytics", [report("a"), report("c")]),
                         (200, {"stored": 1, "duplicates": 1}))
        self.assertEqual([r["id"] for r in kept(self.folder, "analytics")], ["a", "c"])

    def test_without_a_token_setting_it_does_not_start(self):
        env = {k: v for k, v in os.environ.items() if k != "LANEFIRE_COLLECTOR_TOKEN"}
        done = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "collector"), "--port", "0",
                               "--dir", self.folder], env=env, capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 2)
        self.assertIn("LANEFIRE_COLLECTOR_TOKEN", done.stderr)


if __name__ == "__main__":
    unittest.main()
