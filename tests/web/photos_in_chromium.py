#!/usr/bin/python3
"""The player's own photos on the web page, as a carer sets them: dist/web
served on localhost and opened in Chromium over DevTools (the client of
page_in_chromium.py), the title's preview read by frame_seen against the
stock pictures and against the same set with the player's photo first:

  1. a fresh browser plays the stock pictures, and the page says so; a
     short tap in the carers' corner (a switch player's) opens nothing;
  2. a photo chosen in the carers' corner (held open, the file input given
     a real JPEG) restarts the game with it as the first picture;
  3. the browser's storage keeps it: reloaded, the page plays it again;
  4. "Use the game's own pictures" brings the stock ones back;
  5. a photo the game refuses (too small), dropped on the page, ends it with
     its message; the page names the file and why, and offers no "Play
     again" with it but a button back to the stock pictures.

usage: photos_in_chromium.py DIST_WEB FRAME_SEEN MAKE_PHOTO
Set SCANSLIDE_SHOTS to a folder to keep the screenshots. Exits 0 when all
held, 1 when not, 77 when Chromium or python3-websockets is missing.
"""
import asyncio
import os
import shutil
import subprocess
import sys
import tempfile
import time

from page_in_chromium import PATIENCE, Browser, Failed, Player, check_no_page_errors, open_devtools, run_in_chromium

STOCK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "images")


async def until(browser, what, expression):
    """Waits until the page's `expression` is true (while the page reloads it may throw)."""
    deadline = time.monotonic() + PATIENCE
    while True:
        try:
            if await browser.evaluate(expression):
                return
        except Failed:
            pass
        if time.monotonic() > deadline:
            raise Failed("waited in vain for " + what)
        await asyncio.sleep(0.2)


async def reloading(browser, action):
    """Does `action`, which should make the page start afresh, and waits for the new page."""
    await browser.evaluate("window.scanslideOldPage = true")
    await action()
    await until(browser, "the page to start afresh",
                "!window.scanslideOldPage && document.readyState === 'complete' && typeof Module !== 'undefined'")


async def to_title(player):
    """Past both splashes to the title."""
    splash = lambda w: "first-splash" in w or "second-splash" in w
    await player.wait_for("the first splash's prompt", lambda w: "prompt" in w or "title" in w)
    return await player.wait_for("the title", lambda w: "title" in w, press=player.space, every=2.0,
                                 press_on=splash)


async def title_shows(player, what, folder, other):
    """Waits for the title's preview to show the first picture of `folder`, and not that of `other`."""
    await to_title(player)
    await player.wait_for(what, lambda w: "title" in w and player.preview(folder) == 1)
    if player.preview(other) == 1:
        raise Failed("the title's preview matches both sets of pictures; the photo is no test")


async def count_says(browser, text):
    said = await browser.evaluate("document.getElementById('photos-count').textContent")
    if text not in said:
        raise Failed("the page says %r, not %r" % (said, text))
    return said


async def choose(browser, photo):
    """Opens the carers' corner with a held press, as a carer would, and chooses `photo`."""
    for kind in ("mouseMoved", "mousePressed"):
        await browser.call("Input.dispatchMouseEvent", type=kind, x=630, y=10, button="left", clickCount=1)
    await until(browser, "the photos' panel after holding the corner", "!document.getElementById('photos').hidden")
    await browser.call("Input.dispatchMouseEvent", type="mouseReleased", x=630, y=10, button="left", clickCount=1)
    found = await browser.call("Runtime.evaluate", expression="document.getElementById('photos-input')")
    await reloading(browser, lambda: browser.call("DOM.setFileInputFiles", files=[photo],
                                                  objectId=found["result"]["objectId"]))


async def drop(browser, photo):
    """Drops `photo` on the middle of the page, as from a file manager."""
    data = {"items": [], "files": [photo], "dragOperationsMask": 1}
    async def dragged():
        for kind in ("dragEnter", "dragOver", "drop"):
            await browser.call("Input.dispatchDragEvent", type=kind, x=320, y=240, data=data)
    await reloading(browser, dragged)


async def click(browser, button_id):
    await reloading(browser, lambda: browser.evaluate("document.getElementById('%s').click()" % button_id))


async def photos(url, frame_seen, make_photo, shots, chromium):
    work = tempfile.mkdtemp(prefix="scanslide-photos-")
    profile = os.path.join(work, "profile")
    os.mkdir(profile)
    # The player's photo: a 640 x 480 picture like no stock one. Too small:
    # its 4:3 middle is under 320 x 240, which the game refuses.
    photo, small = os.path.join(work, "photo.jpg"), os.path.join(work, "small.jpg")
    subprocess.run([make_photo, photo, "640", "480", "7"], check=True)
    subprocess.run([make_photo, small, "300", "200", "3"], check=True)
    mine = os.path.join(work, "mine")
    shutil.copytree(STOCK, mine)
    shutil.copy(photo, os.path.join(mine, "01.jpg"))

    browser = Browser(chromium, profile)
    try:
        await open_devtools(browser)
        player = Player(browser, frame_seen, shots)
        await browser.call("Page.navigate", url=url)
        await browser.wait_loaded()

        # A switch player's short tap in the carers' corner opens nothing.
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            await browser.call("Input.dispatchMouseEvent", type=kind, x=630, y=10, button="left", clickCount=1)
        await title_shows(player, "the first stock picture on the title", STOCK, mine)
        await count_says(browser, "the game's own")
        if not await browser.evaluate("document.getElementById('photos').hidden"):
            raise Failed("a short tap in the carers' corner opened the photos' panel")
        if await browser.evaluate("document.fullscreenElement === Module.canvas"):
            raise Failed("the canvas alone went full screen, above the carers' corner")
        print("ok: a fresh browser plays the stock pictures; a short tap in the corner opens nothing")

        await choose(browser, photo)
        await title_shows(player, "the player's photo on the title", mine, STOCK)
        said = await count_says(browser, "1 of the ten pictures is your photo")
        print("ok: a photo chosen in the carers' corner is the first picture (%s)" % said)

        await reloading(browser, lambda: browser.call("Page.reload"))
        await title_shows(player, "the player's photo after a reload", mine, STOCK)
        print("ok: the browser keeps the photo for the next visit")

        await click(browser, "photos-stock")
        await title_shows(player, "the stock picture after going back to it", STOCK, mine)
        await count_says(browser, "the game's own")
        print("ok: \"Use the game's own pictures\" brings the stock pictures back")

        await drop(browser, small)
        # The game reads its pictures once the first splash is passed.
        ended = "!document.getElementById('ended').hidden"
        await player.wait_for("the first splash's prompt", lambda w: "prompt" in w)
        deadline = time.monotonic() + PATIENCE
        while not await browser.evaluate(ended):
            if time.monotonic() > deadline:
                raise Failed("waited in vain for the end after a refused photo; the page last showed " + player.seen)
            if "prompt" in await player.look():
                await player.space()
            await asyncio.sleep(0.5)
        if not any("01.jpg is missing" in d for d in browser.dialogs):
            raise Failed("the game gave no message for the refused photo (it said %s)" % browser.dialogs)
        said = await browser.evaluate("document.getElementById('ended-text').textContent")
        why = await browser.evaluate("document.getElementById('ended-why').textContent")
        if "small.jpg" not in said or "01.jpg" not in why or "too small" not in why:
            raise Failed("the page's end says %r, %r about the refused photo" % (said, why))
        if await browser.evaluate("document.getElementById('ended-stock').hidden"):
            raise Failed("the page's end offers no way back to the stock pictures")
        if not await browser.evaluate("document.getElementById('play-again').hidden"):
            raise Failed("the page's end offers to play the refused photo again")
        print("ok: a refused photo ends the game with its message; the page says: %s %s" % (said, why))
        await click(browser, "ended-stock")
        await title_shows(player, "the stock picture after the refused photo", STOCK, mine)
        print("ok: from there the stock pictures play again")

        check_no_page_errors(browser)
    finally:
        browser.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    folder, frame_seen, make_photo = (os.path.abspath(a) for a in sys.argv[1:])
    # The title's preview shows the first picture, which the player's photo replaces.
    return run_in_chromium(folder, "?picture=1",
                           lambda url, shots, chromium: photos(url, frame_seen, make_photo, shots, chromium))


if __name__ == "__main__":
    sys.exit(main())
