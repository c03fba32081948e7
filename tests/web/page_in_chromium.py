#!/usr/bin/python3
"""The web page as a player opens it: dist/web served on localhost, opened
in Debian's Chromium (headless), driven over the DevTools protocol with
Debian's python3-websockets, each step waiting for what the screen shows as
the real program's test library reads it (build/tests/frame_seen):

  1. the first splash shows, the page's audio still suspended (a browser
     lets no page make a sound before the player's first press);
  2. taps alone, as on a tablet: a tap passes each splash screen (the
     audio runs from the first), the title's light moves every 100
     presented frames, a tap on PLAY starts a game on a 4 x 4 board, and a
     tap slides a tile (the gap moves); then so does Space;
  3. the game presents a frame at every frame of the browser's (60 a second
     here), measured over five seconds of the board;
  4. Escape gives the game up; QUIT held with a finger on the title ends
     it: the page shows "Play again", whose button starts the game afresh
     at the first splash; there Escape on the title ends it too.

usage: page_in_chromium.py DIST_WEB FRAME_SEEN
Set SCANSLIDE_SHOTS to a folder to keep the screenshots. Exits 0 when all
held, 1 when not, 77 when Chromium or python3-websockets is missing.
"""
import asyncio
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

try:
    import websockets
except ImportError:
    print("SKIP: python3-websockets is missing (tools/install-web-deps.sh installs it)")
    sys.exit(77)

PATIENCE = 90  # seconds for any one step: a busy machine is slow, never wrong


class Failed(Exception):
    pass


def serve(folder):
    """A static server of the page on a free port of localhost, as any web space would serve it."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                              **{".wasm": "application/wasm", ".js": "text/javascript"})

        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    """Chromium with a profile of its own, and one page driven over DevTools."""

    def __init__(self, chromium, profile):
        self.process = subprocess.Popen(
            [chromium, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             "--remote-debugging-port=0", "--user-data-dir=" + profile, "--window-size=640,480",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.monotonic() + PATIENCE
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise Failed("Chromium did not start")
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        while True:
            pages = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
            pages = [p for p in pages if p.get("type") == "page"]
            if pages:
                self.url = pages[0]["webSocketDebuggerUrl"]
                break
            if time.monotonic() > deadline:
                raise Failed("Chromium shows no page")
            time.sleep(0.1)
        self.next_id = 0
        self.waiting = {}
        self.errors = []
        self.dialogs = []  # the texts of the page's alerts, each answered OK as a player would

    async def connect(self):
        self.socket = await websockets.connect(self.url, max_size=None)
        self.reader = asyncio.ensure_future(self.read())

    async def read(self):
        async for text in self.socket:
            message = json.loads(text)
            if "id" in message and message["id"] in self.waiting:
                self.waiting.pop(message["id"]).set_result(message)
            elif message.get("method") == "Page.javascriptDialogOpening":
                self.dialogs.append(message["params"]["message"])
                asyncio.ensure_future(self.call("Page.handleJavaScriptDialog", accept=True))
            elif message.get("method") == "Runtime.exceptionThrown":
                self.errors.append(message["params"]["exceptionDetails"].get("exception", {}).get(
                    "description", message["params"]["exceptionDetails"].get("text")))

    async def wait_loaded(self):
        """Until the page's document has loaded (a screenshot before then finds no page)."""
        deadline = time.monotonic() + PATIENCE
        while True:
            try:
                if await self.evaluate("document.readyState") == "complete":
                    return
            except Failed:
                pass
            if time.monotonic() > deadline:
                raise Failed("the page did not load")
            await asyncio.sleep(0.2)

    async def call(self, method, **params):
        self.next_id += 1
        reply = asyncio.get_running_loop().create_future()
        self.waiting[self.next_id] = reply
        await self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        message = await asyncio.wait_for(reply, PATIENCE)
        if "error" in message:
            raise Failed("%s: %s" % (method, message["error"]))
        return message["result"]

    async def evaluate(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failed("%s threw %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Player:
    """What the player sees and does: screenshots read by frame_seen, keys and taps."""

    def __init__(self, browser, frame_seen, shots):
        self.browser, self.frame_seen, self.shots = browser, frame_seen, shots
        self.count = 0
        self.seen = ""

    async def look(self):
        shot = await self.browser.call("Page.captureScreenshot", format="png")
        self.count += 1
        path = os.path.join(self.shots, "web-%03d.png" % self.count)
        with open(path, "wb") as file:
            file.write(base64.b64decode(shot["data"]))
        self.shot = path
        line = subprocess.run([self.frame_seen, path], capture_output=True, text=True).stdout
        words, _, self.seen = line.partition("|")
        self.seen = self.seen.strip()
        return dict(word.partition("=")[::2] for word in words.split())

    def preview(self, images):
        """Which of the ten pictures in the folder `images` the last shot's title preview shows (0: none)."""
        line = subprocess.run([self.frame_seen, "--images", images, self.shot], capture_output=True, text=True).stdout
        words = dict(word.partition("=")[::2] for word in line.partition("|")[0].split())
        return int(words.get("preview", "-1"))

    async def wait_for(self, what, test, press=None, every=3.0, press_on=lambda w: True):
        """Looks until test(words) holds; with `press`, presses it every `every` seconds meanwhile
        (a press made while a screen fades in is forgotten by the game)."""
        deadline = time.monotonic() + PATIENCE
        pressed = time.monotonic()
        while True:
            words = await self.look()
            if test(words):
                return words
            if time.monotonic() > deadline:
                raise Failed("waited in vain for %s; the page last showed %s" % (what, self.seen))
            if press and press_on(words) and time.monotonic() - pressed > every:
                await press()
                pressed = time.monotonic()
            await asyncio.sleep(0.2)

    async def key(self, key, code, keycode):
        for kind in ("keyDown", "keyUp"):
            await self.browser.call("Input.dispatchKeyEvent", type=kind, key=key, code=code,
                                    windowsVirtualKeyCode=keycode, nativeVirtualKeyCode=keycode)
            await asyncio.sleep(0.05)

    async def space(self):
        await self.key(" ", "Space", 32)

    async def tap(self):
        point = [{"x": 320, "y": 240, "id": 1}]
        await self.browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        await asyncio.sleep(0.05)
        await self.browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    async def move_a_tile(self, press):
        """Presses until the gap is in another cell: the arrow may point where no tile can come from."""
        # Settled: two looks in a row show the gap in the same cell (the
        # shuffle and the wipe from the title move it).
        last = None
        while True:
            before = (await self.wait_for("a board", lambda w: "gap" in w))["gap"]
            if before == last:
                break
            last = before
        for attempt in range(8):
            await press()
            deadline = time.monotonic() + 3
            while time.monotonic() < deadline:
                words = await self.look()
                if "gap" in words and words["gap"] != before:
                    return before, words["gap"]
                await asyncio.sleep(0.2)
        raise Failed("no tile slid from cell %s; the page last showed %s" % (before, self.seen))


async def open_devtools(browser, touch=False):
    """Connects to the browser with a 640 x 480 screen, ready to open a page."""
    await browser.connect()
    await browser.call("Runtime.enable")
    await browser.call("Page.enable")
    await browser.call("Emulation.setDeviceMetricsOverride", width=640, height=480, deviceScaleFactor=1,
                       mobile=False, screenWidth=640, screenHeight=480)
    if touch:
        await browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def check_no_page_errors(browser):
    # SDL asks for full screen itself at the first press too; a headless
    # browser refuses it (the page's own request is the one that counts).
    errors = [e for e in browser.errors if "Permissions check failed" not in (e or "")]
    if errors:
        raise Failed("the page threw: " + "; ".join(errors))


def run_in_chromium(folder, query, scenario):
    """Serves `folder` on localhost and runs scenario(url, shots, chromium)
    against its index.html?query; the exit status of a test script: 0, 1 on
    a failure (the screenshots are kept), 77 without Chromium."""
    chromium = shutil.which("chromium")
    if not chromium:
        print("SKIP: chromium is missing (tools/install-web-deps.sh installs it)")
        return 77
    for name in ("index.html", "scanslide.js", "scanslide.wasm", "scanslide.data"):
        if not os.path.isfile(os.path.join(folder, name)):
            print("FAIL: %s has no %s (make web writes it)" % (folder, name))
            return 1
    shots = os.environ.get("SCANSLIDE_SHOTS") or tempfile.mkdtemp(prefix="scanslide-web-shots-")
    os.makedirs(shots, exist_ok=True)
    server = serve(folder)
    url = "http://127.0.0.1:%d/index.html%s" % (server.server_address[1], query)
    try:
        asyncio.run(scenario(url, shots, chromium))
    except Failed as failure:
        print("FAIL: %s (screenshots in %s)" % (failure, shots))
        return 1
    finally:
        server.shutdown()
    if not os.environ.get("SCANSLIDE_SHOTS"):
        shutil.rmtree(shots, ignore_errors=True)
    return 0


async def light_moves(player, browser, count):
    """The presented frames at which the title's lit entry was seen to move,
    `count` times: each as the span it lies in, from the frame shown when the
    look before it began to the frame shown when the look that saw it ended."""
    async def look():
        before = await browser.evaluate("scanslidePage.frames")
        words = await player.look()
        lit = words.get("lit")  # -1 where no entry is told lit, as while the menu slides in
        return before, lit if lit != "-1" else None, await browser.evaluate("scanslidePage.frames")
    moves = []
    deadline = time.monotonic() + PATIENCE
    lit, since = None, 0  # the entry last seen lit, and when the last look that saw it began
    while len(moves) < count:
        before, now, after = await look()
        if now is not None:
            if lit is not None and now != lit:
                moves.append((since, after))
            lit, since = now, before
        if time.monotonic() > deadline:
            raise Failed("the title's light moved %d times in %d s" % (len(moves), PATIENCE))
    return moves


async def audio_state(browser):
    return await browser.evaluate(
        "(typeof Module !== 'undefined' && Module.SDL2 && Module.SDL2.audioContext) ?"
        " Module.SDL2.audioContext.state : 'none'")


async def play(url, frame_seen, shots, chromium):
    profile = tempfile.mkdtemp(prefix="scanslide-chromium-")
    browser = Browser(chromium, profile)
    try:
        await open_devtools(browser, touch=True)
        player = Player(browser, frame_seen, shots)
        started = time.monotonic()
        await browser.call("Page.navigate", url=url)
        await browser.wait_loaded()

        await player.wait_for("the first splash", lambda w: "first-splash" in w)
        print("ok: the first splash shows, %.1f s after opening the page" % (time.monotonic() - started))
        state = await audio_state(browser)
        if state == "running":
            raise Failed("the page's audio ran before any press")
        print("ok: the audio waits for the first press (%s)" % state)

        # Taps alone, as on a tablet, from the first splash to a moved tile.
        await player.wait_for("the first splash's prompt", lambda w: "prompt" in w)
        await player.tap()
        await player.wait_for("the second splash", lambda w: "second-splash" in w and "first-splash" not in w,
                              press=player.tap)
        state = await audio_state(browser)
        if state != "running":
            raise Failed("the page's audio is %s after the first tap" % state)
        print("ok: a tap passes the first splash, and the audio runs")
        await player.wait_for("the title", lambda w: "title" in w, press=player.tap,
                              press_on=lambda w: "second-splash" in w)
        print("ok: a tap passes the second splash to the title")

        moves = await light_moves(player, browser, 4)
        for (low1, high1), (low2, high2) in zip(moves, moves[1:]):
            if not low2 - high1 <= 100 <= high2 - low1:
                raise Failed("the title's light moved %d to %d presented frames after its last move, not 100"
                             % (low2 - high1, high2 - low1))
        # Over all of them the looks' uncertainty is shared among the moves.
        (first_low, first_high), (last_low, last_high) = moves[0], moves[-1]
        if not last_low - first_high <= 100 * (len(moves) - 1) <= last_high - first_low:
            raise Failed("the title's light moved %d times in %d to %d presented frames, not %d"
                         % (len(moves) - 1, last_low - first_high, last_high - first_low, 100 * (len(moves) - 1)))
        print("ok: the title's light moves every 100 presented frames (seen at %s)"
              % ", ".join("%d-%d" % move for move in moves))

        await player.wait_for("PLAY lit", lambda w: w.get("lit") == "0")
        await player.tap()
        await player.wait_for("a board", lambda w: "board" in w,
                              press=lambda: player.tap(), every=6.0)
        print("ok: a tap on PLAY starts a game on a 4 x 4 board")
        before, after = await player.move_a_tile(player.tap)
        print("ok: a tap slides a tile: the gap goes from cell %s to %s" % (before, after))
        before, after = await player.move_a_tile(player.space)
        print("ok: Space slides a tile: the gap goes from cell %s to %s" % (before, after))

        rate = await browser.evaluate("""new Promise(done => {
            const frames0 = scanslidePage.frames, times = [];
            const count = (t) => { times.push(t); if (t - times[0] < 5000) requestAnimationFrame(count); else finish(); };
            const finish = () => {
              const seconds = (times[times.length - 1] - times[0]) / 1000;
              const shown = scanslidePage.frameTimes.filter(t => t >= times[0] && t <= times[times.length - 1]);
              let gaps = 0;
              for (let i = 1; i < shown.length; i++) if (shown[i] - shown[i - 1] > 50) gaps++;
              done({browser: (times.length - 1) / seconds, game: (shown.length - 1) / seconds, gaps: gaps});
            };
            requestAnimationFrame(count);
        })""")
        print("ok: %.1f presents a second at the browser's %.1f frames a second, %d gaps over 50 ms in 5 s"
              % (rate["game"], rate["browser"], rate["gaps"]))
        if rate["game"] < 0.9 * min(rate["browser"], 60) or rate["game"] > 62:
            raise Failed("the game presented %.1f frames a second at the browser's %.1f"
                         % (rate["game"], rate["browser"]))

        await player.key("Escape", "Escape", 27)
        await player.wait_for("the title after giving up", lambda w: "title" in w)
        print("ok: Escape gives the game up, back to the title")
        # QUIT held with a finger until the game ends: the page stays, with
        # "Play again".
        await player.wait_for("QUIT lit", lambda w: w.get("lit") == "2")
        point = [{"x": 320, "y": 240, "id": 1}]
        await browser.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        deadline = time.monotonic() + PATIENCE
        while await browser.evaluate("document.getElementById('ended').hidden"):
            if time.monotonic() > deadline:
                raise Failed("QUIT held did not end the game; the page last showed " + player.seen)
            await asyncio.sleep(0.2)
        await browser.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        status = await browser.evaluate("scanslidePage.ended")
        if status != 0:
            raise Failed("the game ended with status %s" % status)
        print("ok: QUIT held on the title ends the game and the page says Play again")
        await browser.evaluate("document.getElementById('play-again').click()")
        await asyncio.sleep(1)
        await browser.wait_loaded()
        await player.wait_for("the first splash again", lambda w: "first-splash" in w)
        print("ok: Play again starts the game afresh")
        # Escape on the title ends the game as QUIT does.
        await player.wait_for("the title again", lambda w: "title" in w, press=player.tap,
                              press_on=lambda w: "prompt" in w)
        await player.key("Escape", "Escape", 27)
        deadline = time.monotonic() + PATIENCE
        while await browser.evaluate("document.getElementById('ended').hidden"):
            if time.monotonic() > deadline:
                raise Failed("Escape did not end the game; the page last showed " + player.seen)
            await asyncio.sleep(0.2)
        print("ok: Escape on the title ends the game and the page says Play again")
        check_no_page_errors(browser)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


def script_main(usage, scenario):
    """The command line of a page's test, DIST_WEB FRAME_SEEN: runs
    scenario(url, frame_seen, shots, chromium) and gives the exit status."""
    if len(sys.argv) != 3:
        print(usage)
        return 2
    folder, frame_seen = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    return run_in_chromium(folder, "", lambda url, shots, chromium: scenario(url, frame_seen, shots, chromium))


def main():
    return script_main(__doc__, play)


if __name__ == "__main__":
    sys.exit(main())
