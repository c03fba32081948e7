#!/usr/bin/python3
"""The page as a tablet plays it by pointing (?point=tap), in Chromium with
touch: a touch on PLAY starts a game, and a touch on a tile two along the
gap's row slides both tiles between it and the gap, which no switch does.

  point_in_chromium.py DIST_WEB FRAME_SEEN

Exits 0 when all held, 1 on a failure, 77 without Chromium."""
import asyncio
import os
import shutil
import sys
import tempfile

from page_in_chromium import Browser, Failed, Player, check_no_page_errors, open_devtools, run_in_chromium

N = 4


async def touch(browser, x, y):
    point = [{"x": x, "y": y, "id": 1}]
    await browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
    await asyncio.sleep(0.05)
    await browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


async def pointing(url, frame_seen, shots, chromium):
    profile = tempfile.mkdtemp(prefix="scanslide-chromium-")
    browser = Browser(chromium, profile)
    try:
        await open_devtools(browser, touch=True)
        player = Player(browser, frame_seen, shots)
        await browser.call("Page.navigate", url=url)
        await browser.wait_loaded()
        # A touch passes a splash as a key does.
        await player.wait_for("the title", lambda w: "title" in w, press=lambda: touch(browser, 320, 240))
        print("ok: touches pass the splash screens")
        # PLAY rests with its middle at (170, 320) once the entries are in.
        await player.wait_for("a board", lambda w: "board" in w, press=lambda: touch(browser, 170, 320))
        print("ok: a touch on PLAY starts a game")
        last = None
        while True:
            before = (await player.wait_for("a board", lambda w: "gap" in w))["gap"]
            if before == last:
                break
            last = before
            await asyncio.sleep(0.5)
        gap = int(before)
        gap_x, gap_y = gap % N, gap // N
        column = gap_x - 2 if gap_x >= 2 else gap_x + 2
        await touch(browser, column * 160 + 80, gap_y * 120 + 60)
        wanted = str(gap_y * N + column)
        await player.wait_for("the gap in cell " + wanted, lambda w: w.get("gap") == wanted)
        print("ok: a touch two tiles along the gap's row slides both: the gap goes from cell %s to %s"
              % (before, wanted))
        check_no_page_errors(browser)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    folder, frame_seen = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    return run_in_chromium(folder, "?point=tap",
                           lambda url, shots, chromium: pointing(url, frame_seen, shots, chromium))


if __name__ == "__main__":
    sys.exit(main())
