"""The page's browser tests and figures, at a phone's viewport with touch, judged from the game's
event trace (?trace=1 prints one JSON line per broadcast) and from screenshots.

    /usr/bin/python3 tests/web/page_tests.py PAGE_FOLDER DESKTOP_BINARY

prints a PASS or FAIL line per test, then the figures, and exits 1 when a test failed."""
import gzip
import io
import json
import os
import subprocess
import sys
import tempfile
import time
import traceback

from PIL import Image, ImageChops, ImageStat

from browser import Browser
from server import PageServer

# Points of the 390x844 phone in CSS pixels, from content/scene.json's layout (540x960 reference,
# scaled by the canvas scaler's half width, half height match: sqrt(390/540 * 844/960)).
PLAY = (195, 597)
PLAY_GREEN = (310, 597)  # a point of the button's green beside its label
PAUSE = (344, 50)
SETTINGS = (195, 478)
VIBRATION_TOGGLE = (215, 459)
VIBRATION_BOX = (60, 445, 380, 475)  # inside the toggle, CSS pixels (left, top, right, bottom)
PHONE_WIDTH, PHONE_HEIGHT = 390, 844
PHONE_SCALE = 3  # a phone's device pixel ratio
STEP = "0.016666668"
FAST_STEP = "0.0333"
LONGEST_STEP = "0.1"  # the longest a frame may take (Window::kMaxFrameSeconds)


def events(browser, name=None):
    """The trace lines heard so far, parsed, optionally only those of one event."""
    lines = [json.loads(line) for line in browser.console if line.startswith('{"frame"')]
    return [e for e in lines if name is None or e["event"] == name]


def open_fresh(browser, url):
    """Opens `url` with an empty console: a blank page first, so no late line of the last page
    is taken for one of the new."""
    browser.open("about:blank")
    browser.pump(0.5)
    browser.console.clear()
    browser.open(url)


def trace_lines(browser):
    return [line for line in browser.console if line.startswith('{"frame"')]


def first_difference(expected, lines):
    """The 1-based number of the first line where `lines` and `expected` differ, or None."""
    for number, (e, line) in enumerate(zip(expected, lines), 1):
        if e != line:
            return number
    return None


def last_frame(browser):
    lines = events(browser)
    return lines[-1]["frame"] if lines else -1


def first_problem(browser):
    """An uncaught exception, a failed load or a GL error heard so far, or None."""
    if browser.exceptions:
        return "uncaught exception: " + browser.exceptions[0].splitlines()[0]
    for line in browser.console + browser.log:
        lowered = line.lower()
        if lowered.startswith(("[info]", "[debug]", '{"frame"')):
            continue
        if any(sign in lowered for sign in ("gl error", "gl_invalid", "webgl:", ".webgl-", "[error]", "error:")) \
                or "renderer" in lowered and "error" in lowered:
            return "console: " + line
    return None


def shot(browser):
    return Image.open(io.BytesIO(browser.screenshot_png())).convert("RGB")


def scale_of(image):
    """Device pixels per CSS pixel of a screenshot of the phone's viewport."""
    return image.width // PHONE_WIDTH


def pixel(image, point):
    return image.getpixel((point[0] * scale_of(image), point[1] * scale_of(image)))


def is_green(rgb):
    r, g, b = rgb
    return g > 150 and g > r + 60 and g > b + 60


def teal_centre_x(image):
    """The mean x (CSS pixels) of the player's teal shirt in the lower half of the picture."""
    width, height = image.size
    small = image.resize((width // scale_of(image), height // scale_of(image)))
    xs = [x for y in range(small.height // 2, small.height * 9 // 10) for x in range(small.width)
          if _is_teal(small.getpixel((x, y)))]
    return sum(xs) / len(xs) if len(xs) > 20 else None


def _is_teal(rgb):
    r, g, b = rgb
    return r < 60 and g > 110 and b > 130 and abs(g - b) < 60


def region(image, box):
    return image.crop(tuple(v * scale_of(image) for v in box))


def difference(a, b):
    """The mean difference of two pictures' channels, 0 to 255: the panel's backdrop lets the
    moving road show through a little, so equal settings are near 0, not exactly 0."""
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def frames_run(browser):
    return browser.evaluate("Module.lanefireFrames || 0")


def wait_frames(browser, count=2, seconds=30):
    """Waits until the game has run `count` more frames: on a busy machine a frame may take longer
    than a touch, and a finger the game never saw down did nothing."""
    target = frames_run(browser) + count
    browser.wait_for(lambda: frames_run(browser) >= target, seconds, f"{count} more frames")


def tap(browser, x, y):
    browser.touch("touchStart", x, y)
    wait_frames(browser)
    browser.touch("touchEnd", x, y)
    wait_frames(browser)


def drag(browser, x0, y, x1, steps=8):
    """A finger down at (x0, y), moved to x1 in `steps` steps a frame or more apart, then lifted."""
    browser.touch("touchStart", x0, y)
    for i in range(1, steps + 1):
        wait_frames(browser, 1)
        browser.touch("touchMove", x0 + (x1 - x0) * i / steps, y)
    wait_frames(browser)
    browser.touch("touchEnd", x1, y)
    wait_frames(browser)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


class PageTests:
    def __init__(self, page_folder, desktop):
        self.page_folder = page_folder
        self.desktop = desktop
        self.server = PageServer(page_folder)
        self.figures = {}
        self.results = []

    # --- tests -------------------------------------------------------------------------------

    def test_first_launch_play_and_drag(self):
        """A fresh store shows the start panel; PLAY opens the tutorial with time stopped; a drag
        starts the run, moves the player sideways and collects coins."""
        b = self.browser()
        try:
            b.open(self.server.url(f"?trace=1&seed=3&dt={STEP}"))
            b.wait_for(lambda: last_frame(b) >= 1, 30, "the first frame's trace")
            b.pump(1.0)
            start = shot(b)
            check(is_green(pixel(start, PLAY_GREEN)), f"no green PLAY button at {PLAY_GREEN}: {pixel(start, PLAY_GREEN)}")
            tap(b, *PLAY)
            b.pump(1.0)
            tutorial = shot(b)
            check(not is_green(pixel(tutorial, PLAY_GREEN)), "the start panel is still shown after a tap on PLAY")
            check(not events(b, "PlayerProgressEvent"), "the run moved before the tutorial was dismissed")
            before = teal_centre_x(tutorial)
            check(before is not None, "the player is not in the picture")
            # A short drag: a third of the screen's width already takes the player to the road's edge.
            drag(b, 195, 700, 150)
            b.wait_for(lambda: events(b, "PlayerProgressEvent"), 60, "PlayerProgressEvent (the run going)")
            after = teal_centre_x(shot(b))
            check(after is not None and after < before - 15,
                  f"the drag to the left did not move the player: shirt at x {before:.0f}, then {after}")
            drag(b, 150, 700, 195)  # back to the middle, where the first coins lie
            b.wait_for(lambda: events(b, "MoneyCollectEvent"), 90, "MoneyCollectEvent (a coin collected)")
            amounts = [e["Amount"] for e in events(b, "MoneyAmountChangeEvent")]
            check(max(amounts) > 0, f"money never rose: {amounts}")
            self.no_problems(b)
        finally:
            b.close()

    def test_autoplay_checkpoint_then_reload_keeps_money_upgrades_and_setting(self):
        """The bot crosses two checkpoints, buying upgrades after the first (a checkpoint saves the
        money and the upgrades); a reload at once reads the same money and upgrades back, and a
        setting changed in the settings panel is still changed after another reload. At the longest
        step a frame may take and a device pixel ratio of 1, since SwiftShader draws on the CPU."""
        b = self.browser(scale=1)
        try:
            started = time.time()
            b.open(self.server.url(f"?trace=1&autoplay=1&seed=5&dt={LONGEST_STEP}"))
            b.wait_for(lambda: last_frame(b) >= 1, 30, "the first frame's trace")
            self.figures["first frame"] = f"{time.time() - started:.2f} s from navigation (target 3 s; DPR 1)"
            b.wait_for(lambda: len(events(b, "PlayerCheckpointCrossEvent")) >= 2, 240, "the second checkpoint")
            saved = self.state_at_second_checkpoint(b)
            check(saved["upgrade level"] > 0 and saved["max armor"] > 1, f"the bot bought no upgrades: {saved}")
            self.no_problems(b)

            # No wait: the checkpoint's save reaches IndexedDB even when the page goes at once.
            open_fresh(b, self.server.url("?trace=1"))
            b.wait_for(lambda: events(b, "MoneyAmountChangeEvent"), 30, "MoneyAmountChangeEvent after the reload")
            read = {"money": events(b, "MoneyAmountChangeEvent")[0]["Amount"],
                    "upgrade level": events(b, "PlayerDamageChangeEvent")[-1]["UpgradeLevel"],
                    "max armor": events(b, "PlayerMaxArmorChangeEvent")[-1]["MaxArmor"]}
            check(read == saved, f"the reload read {read}, the checkpoint saved {saved}")

            b.pump(1.0)
            tap(b, *PAUSE)
            b.pump(0.5)
            tap(b, *SETTINGS)
            b.pump(0.5)
            unchanged = region(shot(b), VIBRATION_BOX)
            tap(b, *VIBRATION_TOGGLE)
            b.wait_for(lambda: events(b, "SettingsChangedEvent"), 10, "SettingsChangedEvent after the toggle")
            b.pump(0.5)
            changed = region(shot(b), VIBRATION_BOX)
            toggled = difference(unchanged, changed)
            check(toggled > 3, f"the vibration toggle looks the same after a tap (difference {toggled:.1f})")

            open_fresh(b, self.server.url("?trace=1"))
            b.wait_for(lambda: last_frame(b) >= 1, 30, "the first frame after the reload")
            b.pump(1.0)
            tap(b, *PAUSE)
            b.pump(0.5)
            tap(b, *SETTINGS)
            b.pump(0.5)
            reloaded = region(shot(b), VIBRATION_BOX)
            kept = difference(changed, reloaded)
            check(kept < toggled / 3,
                  f"the vibration setting did not survive the reload (difference {kept:.1f}, a toggle is {toggled:.1f})")
            self.no_problems(b)
        finally:
            b.close()

    def test_same_trace_as_desktop(self):
        """The bot with the same seed and step gives the desktop's trace, line for line, over 18,000
        frames (five minutes of play: checkpoints, bosses, game overs). Both run headless (no
        drawing, frames back to back), so the whole run takes seconds; the drawn page against the
        drawn desktop is bench/web-figures' trace figure."""
        frames = 18000
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "trace.jsonl")
            subprocess.run([self.desktop, "--headless", "--autoplay", "--seed", "7", "--dt", STEP,
                            "--frames", str(frames), "--trace", path, "--data-dir", os.path.join(folder, "data")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(path) as f:
                desktop = [line.rstrip("\n") for line in f if line.strip()]
        b = self.browser()
        try:
            b.open(self.server.url(f"?headless=1&trace=1&autoplay=1&seed=7&dt={STEP}&frames={frames}"))
            b.wait_for(lambda: b.evaluate("Module.lanefireStopped") is True, 120, f"the page's frame {frames}")
            b.pump(0.5)  # the last console lines
            web = trace_lines(b)
            self.no_problems(b)
        finally:
            b.close()
        number = first_difference(desktop, web)
        if number is not None:
            self.figures["same trace"] = f"no: line {number} is the first to differ"
            raise AssertionError(f"line {number} differs:\n  desktop: {desktop[number - 1]}\n  page:    {web[number - 1]}")
        check(len(desktop) == len(web), f"the desktop wrote {len(desktop)} lines, the page {len(web)}")
        self.figures["same trace"] = f"yes, {len(web)} lines over {frames} frames (both headless)"

    def test_reports_reach_the_collector(self):
        """With a services.json beside the page, the bot's run posts its reports to the collectors it
        names in batches (JSON arrays, sent once their oldest has waited the flush interval): each
        with the bearer token, each id once, in the order they were made (the initialisation
        first, the times rising), and the token in no console line."""
        token = "web-token-never-shown"
        self.server.serve_services({
            "analytics": {"url": self.server.collector_url("analytics"), "token": token},
            "publisher": {"url": self.server.collector_url("publisher"), "token": token},
            "transport": {"flushIntervalMs": 1000}})

        def kept(service=None):
            return [report for r in self.server.reports(service) for report in json.loads(r["body"])]

        b = self.browser()
        try:
            b.open(self.server.url(f"?autoplay=1&seed=5&dt={FAST_STEP}"))
            b.wait_for(lambda: len(kept("analytics")) >= 2 and self.server.reports("publisher"), 60,
                       "two analytics reports and a publisher report at the collector")
            b.pump(1.0)
            reports = self.server.reports()
            check(all(r["authorization"] == f"Bearer {token}" for r in reports),
                  f"a report without the bearer token: {[r['authorization'] for r in reports]}")
            check(all(isinstance(json.loads(r["body"]), list) for r in reports), "a post that is not a batch")
            ids = [body["id"] for body in kept()]
            check(len(set(ids)) == len(ids), f"an id arrived twice: {ids}")
            analytics = kept("analytics")
            check(analytics[0]["call"] == "initialize", f"the first analytics report is {analytics[0]}")
            for service in ("analytics", "publisher"):
                times = [body["time"] for body in kept(service)]
                check(times == sorted(times), f"the {service} reports arrived out of order: {times}")
            check(not any(token in line for line in b.console + b.log), "the token was shown in the console")
            self.figures["reports"] = (f"{len(ids)} reports posted by the page in {len(reports)} batches in its "
                                       "first seconds, each once")
            self.no_problems(b)
        finally:
            b.close()
            self.server.serve_services({})

    def test_picture_is_not_blank(self):
        b = self.browser()
        try:
            b.open(self.server.url("?seed=2"))
            b.pump(3.0)
            image = shot(b)
            colours = len(set(image.resize((PHONE_WIDTH, PHONE_HEIGHT)).getdata()))
            check(colours > 500, f"the screenshot has only {colours} colours")
            self.figures["colours"] = f"{colours} distinct colours in a 390x844 screenshot"
            self.no_problems(b)
        finally:
            b.close()

    # --- helpers -----------------------------------------------------------------------------

    def browser(self, scale=PHONE_SCALE):
        return Browser(PHONE_WIDTH, PHONE_HEIGHT, scale)

    def no_problems(self, browser):
        problem = first_problem(browser)
        check(problem is None, problem)

    @staticmethod
    def state_at_second_checkpoint(browser):
        """The money, the damage upgrade's level and the most armor when the second checkpoint was
        crossed (a weapon booster's extra damage is no upgrade: the upgrade events count)."""
        state = {"money": 0, "upgrade level": 0, "max armor": 1}
        checkpoints = 0
        for e in events(browser):
            if e["event"] == "MoneyAmountChangeEvent":
                state["money"] = e["Amount"]
            elif e["event"] == "PlayerDPSUpgradeEvent":
                state["upgrade level"] = e["Level"]
            elif e["event"] == "PlayerMaxArmorChangeEvent":
                state["max armor"] = e["MaxArmor"]
            elif e["event"] == "PlayerCheckpointCrossEvent":
                checkpoints += 1
                if checkpoints == 2:
                    break
        return state

    def measure_transfer(self):
        total = 0
        for name in sorted(os.listdir(self.page_folder)):
            with open(os.path.join(self.page_folder, name), "rb") as f:
                total += len(gzip.compress(f.read(), compresslevel=9))
        self.figures["page gzip"] = f"{total / 1e6:.2f} MB, all files of the page at gzip -9 (target 3 MB)"
        return total <= 3_000_000

    def run(self):
        tests = [(name, getattr(self, name)) for name in dir(self) if name.startswith("test_")]
        for name, test in tests:
            started = time.time()
            try:
                test()
                self.results.append((name, True, f"{time.time() - started:.0f} s"))
            except Exception as error:  # a test's failure is reported, the others still run
                detail = str(error) if isinstance(error, AssertionError) else traceback.format_exc()
                self.results.append((name, False, detail))
            ok, detail = self.results[-1][1], self.results[-1][2]
            print(f"{'PASS' if ok else 'FAIL'} {name[5:]}: {detail}", flush=True)
        small = self.measure_transfer()
        print(f"{'PASS' if small else 'FAIL'} page_size: {self.figures['page gzip']}")
        self.results.append(("page_size", small, ""))
        print("figures:")
        for key, value in self.figures.items():
            print(f"  {key}: {value}")
        self.server.close()
        return all(ok for _, ok, _ in self.results)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(0 if PageTests(sys.argv[1], sys.argv[2]).run() else 1)
