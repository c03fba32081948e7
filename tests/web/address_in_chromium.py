#!/usr/bin/python3
"""The page's address, as a carer writes it, in Chromium:

  1. an address with settings the game takes starts the game as it asks:
     the first splash shows and nothing ends;
  2. each address of a table the game refuses (a value out of range, an
     option it does not know, one that means nothing on a page) ends the
     game before anything is shown: the page says its address asks for a
     setting the game cannot take, gives the game's own line saying why, and
     offers no "Play again", which would only be refused again.

  address_in_chromium.py DIST_WEB FRAME_SEEN

Exits 0 when all held, 1 on a failure, 77 without Chromium."""
import asyncio
import shutil
import sys
import tempfile
import time

from page_in_chromium import PATIENCE, Browser, Failed, Player, check_no_page_errors, open_devtools, script_main

# (address, a part of the game's line the page must show)
REFUSED = [
    ("?pace=99", "--pace takes seconds from 1 to 10 in steps of 0.5"),
    ("?bold-cues&colour=red", "unknown option --colour=red"),
    ("?resume", "--resume is for the desktop program, not the web page"),
    ("?settings=/etc/passwd", "--settings is for the desktop program, not the web page"),
]


async def ended_why(browser):
    """The page's end, once it shows: its text, its reason and whether Play again is offered."""
    deadline = time.monotonic() + PATIENCE
    while await browser.evaluate("document.getElementById('ended').hidden"):
        if time.monotonic() > deadline:
            raise Failed("the page never showed its end")
        await asyncio.sleep(0.2)
    return (await browser.evaluate("document.getElementById('ended-text').textContent"),
            await browser.evaluate("document.getElementById('ended-why').hidden ? ''"
                                   " : document.getElementById('ended-why').textContent"),
            not await browser.evaluate("document.getElementById('play-again').hidden"))


async def addresses(url, frame_seen, shots, chromium):
    base = url.split("?")[0]
    profile = tempfile.mkdtemp(prefix="scanslide-chromium-")
    browser = Browser(chromium, profile)
    try:
        await open_devtools(browser, touch=True)
        player = Player(browser, frame_seen, shots)
        await browser.call("Page.navigate", url=base + "?pace=3&bold-cues&switch=space,touch")
        await browser.wait_loaded()
        await player.wait_for("the first splash", lambda w: "first-splash" in w)
        if not await browser.evaluate("document.getElementById('ended').hidden"):
            raise Failed("an address the game takes ended it")
        print("ok: ?pace=3&bold-cues&switch=space,touch starts the game")
        check_no_page_errors(browser)
        for query, line in REFUSED:
            await browser.call("Page.navigate", url=base + query)
            await browser.wait_loaded()
            text, why, play_again = await ended_why(browser)
            if "cannot take" not in text or line not in why:
                raise Failed("%s: the page said %r and %r, not the game's line %r" % (query, text, why, line))
            if play_again:
                raise Failed("%s: the page offers Play again, which would be refused again" % query)
            print("ok: %s is refused, and the page says: %s" % (query, why))
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(script_main(__doc__, addresses))
