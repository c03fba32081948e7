#!/usr/bin/python3
"""Figures for the web page, printed, not judged: dist/web opened in Chromium
over DevTools (the client of page_in_chromium.py), brought past the splashes
(the first press starts the sound) and left on the title for ten seconds:

  - the game's presents a second against the browser's animation frames, and
    the gaps over 50 ms between presents (and between the browser's frames);
  - the sound's blocks: the intervals between runs of the audio callback
    (SDL's script processor, wrapped by this script) on the title and again
    from the title into a game, the largest of them, and how far the runs
    wander from a steady beat of one block's length:
    the browser plays each block while the next is made, so a run may come
    up to one block late before the sound has a gap;
  - the machine's load average, which the figures depend on.

usage: measure_in_chromium.py DIST_WEB FRAME_SEEN [SECONDS]
"""
import asyncio
import os
import shutil
import sys
import tempfile

from page_in_chromium import Browser, Failed, Player, open_devtools, run_in_chromium
from photos_in_chromium import to_title

WRAP_AUDIO = """(() => {
  const audio = Module.SDL2 && Module.SDL2.audio, context = Module.SDL2 && Module.SDL2.audioContext;
  const node = audio && audio.scriptProcessorNode;
  if (!node || !node.onaudioprocess) return false;
  const run = node.onaudioprocess, kept = window.scanslideAudio = {times: [], frames: 0};
  node.onaudioprocess = (event) => {
    kept.times.push(performance.now());
    kept.frames = event.outputBuffer.length;
    run(event);
  };
  kept.rate = context.sampleRate;
  return true;
})()"""

MEASURE = """new Promise(done => {
  const times = [], audio = window.scanslideAudio, firstBlock = audio.times.length;
  const count = (t) => { times.push(t); if (t - times[0] < %d) requestAnimationFrame(count); else finish(); };
  const gapsOver50 = (list) => list.slice(1).filter((t, i) => t - list[i] > 50).length;
  const finish = () => {
    const from = times[0], to = times[times.length - 1], seconds = (to - from) / 1000;
    const shown = scanslidePage.frameTimes.filter(t => t >= from && t <= to);
    const blocks = audio.times.slice(firstBlock), blockMs = audio.frames / audio.rate * 1000;
    const intervals = blocks.slice(1).map((t, i) => t - blocks[i]);
    const late = blocks.map((t, i) => t - blocks[0] - i * blockMs);
    done({seconds: seconds, browser: (times.length - 1) / seconds, game: (shown.length - 1) / seconds,
          gaps: gapsOver50(shown), browserGaps: gapsOver50(times),
          blocks: blocks.length, blockMs: blockMs, rate: audio.rate,
          frames: audio.frames, largest: Math.max(...intervals), smallest: Math.min(...intervals),
          wander: Math.max(...late) - Math.min(...late)});
  };
  requestAnimationFrame(count);
})"""


def report_sound(where, figures):
    print("sound %s: %d blocks of %d frames at %d Hz (%.1f ms each); intervals between the callback's runs"
          " %.1f to %.1f ms; the runs wander %.1f ms from a steady beat"
          % (where, figures["blocks"], figures["frames"], figures["rate"], figures["blockMs"], figures["smallest"],
             figures["largest"], figures["wander"]))
    print("  the block's length %s the largest interval's lateness (%.1f ms beyond a block) and the wander"
          % ("covers" if figures["largest"] - figures["blockMs"] < figures["blockMs"]
             and figures["wander"] < figures["blockMs"] else "does not cover",
             figures["largest"] - figures["blockMs"]))


async def measure(url, frame_seen, shots, chromium, seconds):
    profile = tempfile.mkdtemp(prefix="scanslide-chromium-")
    browser = Browser(chromium, profile)
    try:
        await open_devtools(browser)
        player = Player(browser, frame_seen, shots)
        await browser.call("Page.navigate", url=url)
        await browser.wait_loaded()
        await to_title(player)
        if not await browser.evaluate(WRAP_AUDIO):
            raise Failed("the page has no running audio callback to measure")
        load = os.getloadavg()
        figures = await browser.evaluate(MEASURE % (seconds * 1000))
        print("load average before: %.2f %.2f %.2f, after: %.2f %.2f %.2f (%d cores)"
              % (load + os.getloadavg() + (os.cpu_count(),)))
        print("pace on the title over %.1f s: %.1f presents a second at the browser's %.1f frames a second;"
              " %d gaps over 50 ms between presents (%d between the browser's own frames)"
              % (figures["seconds"], figures["game"], figures["browser"], figures["gaps"], figures["browserGaps"]))
        report_sound("on the title", figures)

        # The heaviest work on the page's thread: a game's picture read and
        # fitted, the wipe and the shuffle. The screenshots that find PLAY
        # lit cost frames too, so only the sound is reported.
        async def start_game():
            await player.wait_for("PLAY lit", lambda w: w.get("lit") == "0")
            await player.space()
        figures, _ = await asyncio.gather(browser.evaluate(MEASURE % (seconds * 1000)), start_game())
        await player.wait_for("a board", lambda w: "board" in w)
        report_sound("from the title into a game", figures)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    folder, frame_seen = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    seconds = int(sys.argv[3]) if len(sys.argv) == 4 else 10
    return run_in_chromium(folder, "", lambda url, shots, chromium: measure(url, frame_seen, shots, chromium, seconds))


if __name__ == "__main__":
    sys.exit(main())
