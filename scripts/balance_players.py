"""The balance report's figures from players' reports, as scripts/collector keeps them, and the
bot's same figures from its run CSVs, so both can be drawn on the same axes.

Levels count from 1 in both: the analytics' "Level_N", the publisher's "level_N" and the run
CSV's level column. A report file is JSON lines; a line that is not a report is skipped and
counted, never fatal, since a collector's file may end in a line cut short.
"""
import json
import os
import re
import statistics
from collections import defaultdict

LEVEL = re.compile(r"^[Ll]evel_(\d+)$")
PLAY_TIME = re.compile(r"^PlayTime_(\d+)$")


def read_reports(folder):
    """Every report under `folder` by service: the collector's <service>-<day>.jsonl files and the
    game's own analytics.jsonl / publisher.jsonl, in subfolders too. Returns (reports, skipped)."""
    reports, skipped = {"analytics": [], "publisher": []}, 0
    for root, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            service = name.split("-", 1)[0].split(".", 1)[0]
            if service not in reports or not name.endswith(".jsonl"):
                continue
            with open(os.path.join(root, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    try:
                        report = json.loads(line)
                    except ValueError:
                        skipped += 1
                        continue
                    if isinstance(report, dict):
                        reports[service].append(report)
                    else:
                        skipped += 1
    return reports, skipped


def _level_of(name):
    m = LEVEL.match(name) if isinstance(name, str) else None
    return int(m.group(1)) if m else None


def player_figures(reports):
    """Per level: starts, fails, completes, reached, fail_share, median_seconds, wins, losses.

    A player completes a level once (progress is kept), so the players reaching level N > 1 are
    the completes of level N - 1; level 1 is reached by everyone who started it, counted as its
    starts less its retries (every fail is followed by a start again)."""
    levels = defaultdict(lambda: {"starts": 0, "fails": 0, "completes": 0, "seconds": [], "wins": 0, "losses": 0})
    for r in reports.get("analytics", []):
        if r.get("call") != "progression" or not isinstance(r.get("progression"), list) or not r["progression"]:
            continue
        level = _level_of(r["progression"][0])
        status = r.get("status")
        if level is None or status not in ("start", "fail", "complete"):
            continue
        figures = levels[level]
        figures[{"start": "starts", "fail": "fails", "complete": "completes"}[status]] += 1
        for part in r["progression"][1:]:
            m = PLAY_TIME.match(part) if isinstance(part, str) else None
            if m and status != "start":
                figures["seconds"].append(int(m.group(1)))
    for r in reports.get("publisher", []):
        if r.get("call") != "level_finished":
            continue
        level = _level_of(r.get("level"))
        if level is not None and r.get("result") in ("win", "lose"):
            levels[level]["wins" if r["result"] == "win" else "losses"] += 1
    return _finish(levels, reached_of=lambda n, f: levels[n - 1]["completes"] if n > 1 else max(
        f["starts"] - f["fails"], f["completes"]))


def bot_figures(runs):
    """The same figures from the bot's run rows (scripts/balance's read_runs): each run is one
    player; a try begins at the start, a restart or a checkpoint and ends at a death or the next
    checkpoint, and its seconds are game seconds."""
    levels = defaultdict(lambda: {"starts": 0, "fails": 0, "completes": 0, "seconds": [], "wins": 0, "losses": 0})
    reached = defaultdict(int)
    for rows in runs.values():
        seen, began, level = set(), None, None

        def begin(r):
            nonlocal began, level
            began, level = r["seconds"], r["level"]
            levels[level]["starts"] += 1
            if level not in seen:
                seen.add(level)
                reached[level] += 1

        for r in rows:
            if r["event"] in ("start", "restart"):
                begin(r)
            elif r["event"] == "death" and began is not None:
                levels[level]["fails"] += 1
                levels[level]["losses"] += 1
                levels[level]["seconds"].append(r["seconds"] - began)
                began = None
            elif r["event"] == "checkpoint" and began is not None:
                levels[level]["completes"] += 1
                levels[level]["wins"] += 1
                levels[level]["seconds"].append(r["seconds"] - began)
                begin(r)
    return _finish(levels, reached_of=lambda n, f: reached[n])


def _finish(levels, reached_of):
    out = {}
    for n in sorted(levels):
        f = levels[n]
        out[n] = {
            "starts": f["starts"],
            "fails": f["fails"],
            "completes": f["completes"],
            "reached": reached_of(n, f),
            "fail_share": f["fails"] / f["starts"] if f["starts"] else None,
            "median_seconds": statistics.median(f["seconds"]) if f["seconds"] else None,
            "wins": f["wins"],
            "losses": f["losses"],
        }
    return out


def player_findings(figures, who="players"):
    """Sentences for the page's findings, worded for players: the levels that fail most."""
    notes = []
    if not figures:
        return [f"No {who}' reports with levels."]
    first = figures[min(figures)]["reached"]
    last = max(n for n in figures if figures[n]["reached"] > 0) if any(f["reached"] for f in figures.values()) else None
    if last is not None:
        notes.append(f"{first} {who} started level {min(figures)}; {figures[last]['reached']} reached level {last}, "
                     f"the furthest.")
    hard = sorted((n for n in figures if figures[n]["fail_share"] is not None and figures[n]["fails"] > 0),
                  key=lambda n: -figures[n]["fail_share"])[:3]
    for n in hard:
        f = figures[n]
        notes.append(f"Level {n} fails {100 * f['fail_share']:.0f} % of its starts ({f['fails']} of {f['starts']}).")
    return notes


def plot_players(plt, figures, bot, save):
    """The players' funnel, fail share, play time and results, with the bot's beside them when
    `bot` is given; every level axis counts in whole levels."""
    from matplotlib.ticker import MaxNLocator

    def levels_axis(ax):
        ax.set_xlabel("level")
        ax.xaxis.set_major_locator(MaxNLocator(integer=True))

    sources = [("players", figures, "o-")] + ([("bot", bot, "s--")] if bot else [])
    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.5))
    for name, figs, style in sources:
        levels = sorted(figs)
        a.plot(levels, [figs[n]["reached"] for n in levels], style, label=name)
        shares = [(n, 100 * figs[n]["fail_share"]) for n in levels if figs[n]["fail_share"] is not None]
        b.plot([n for n, _ in shares], [s for _, s in shares], style, label=name)
    a.set_ylabel("players reaching it")
    a.yaxis.set_major_locator(MaxNLocator(integer=True))
    a.set_title("Funnel: players reaching each level")
    b.set_ylabel("% of starts that fail")
    b.set_ylim(0, 100)
    b.set_title("Fail share per level")
    for ax in (a, b):
        levels_axis(ax)
        ax.legend()
    save(fig, "players_funnel.png", "Players reaching each level, and the share of each level's starts that end in a "
         "fail" + (", beside the bot's runs (each run one player)." if bot else "."))

    fig, (a, b) = plt.subplots(1, 2, figsize=(11, 4.5))
    for name, figs, style in sources:
        levels = [n for n in sorted(figs) if figs[n]["median_seconds"] is not None]
        a.plot(levels, [figs[n]["median_seconds"] for n in levels], style, label=name)
    a.set_ylabel("seconds")
    a.set_title("Median play time of a try")
    levels = sorted(figures)
    b.bar([n - 0.2 for n in levels], [figures[n]["wins"] for n in levels], width=0.4, label="wins", color="seagreen")
    b.bar([n + 0.2 for n in levels], [figures[n]["losses"] for n in levels], width=0.4, label="losses",
          color="firebrick")
    b.set_ylabel("level ends (publisher)")
    b.set_title("Players' wins and losses per level")
    for ax in (a, b):
        levels_axis(ax)
        ax.legend()
    save(fig, "players_time.png", "The median time of a try at each level (the analytics' PlayTime of its fails and "
         "completes), and the publisher's wins and losses per level.")
