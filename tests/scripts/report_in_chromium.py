#!/usr/bin/python3
"""The report as a browser reads it: the real program writes the page for a
pupil whose name holds an ampersand, headless Chromium opens it, and the
games table read back from the DOM it built holds every game of the pupil's
games.csv, field by field, oldest first; the line that could not be read is
counted, the pupil's name arrives as written, and the page asks for nothing
from elsewhere.

  report_in_chromium.py SCANSLIDE

Exits 0 when all held, 1 on a failure, 77 without Chromium."""
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

PATIENCE = 120  # seconds for a program that is slow on a busy machine, not a pause

HEADER = ("started,picture,grid,scan,pace,result,seconds,moves,presses,steps,undoing_moves,"
          "press_ms_median,press_ms_mean,press_ms_sd")
# Written out of order: the table shows them oldest first.
GAMES = [
    "2025-03-10 09:30,7,5,step,3,given up,1261,88,95,410,6,1420,1503,388",
    "2025-03-03 14:05,2,4,auto,1.67,solved,754,48,52,300,2,1200,1250,300",
    "2025-03-17 11:00,10,10,two-switch,2.5,kept,3605,412,430,1900,31,980,1010,150",
    "2025-03-18 08:00,1,8,auto,1,solved,59,0,3,12,0,,,",
]
BAD = "2025-03-19 08:00,11,4,auto,1,solved,59,0,3,12,0,,,"
NAME = "Zoë & Co"


def expected_row(line):
    f = line.split(",")
    seconds = int(f[6])
    return [f[0], f[1], f"{f[2]} \u00d7 {f[2]}", f[3], f[4], f[5], f"{seconds // 60}:{seconds % 60:02d}", f[7], f[8]]


class Page(html.parser.HTMLParser):
    """The headings, the games table's rows, and every paragraph's text."""

    def __init__(self):
        super().__init__()
        self.headings, self.rows, self.paragraphs, self.outside = [], [], [], []
        self.text = None
        self.in_games = False
        self.row = None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("script", "img", "link", "iframe") or attrs.get("src"):
            self.outside.append(tag)
        if tag == "table" and "games" in (attrs.get("class") or ""):
            self.in_games = True
        if tag == "tr" and self.in_games:
            self.row = []
        if tag in ("h2", "p", "td"):
            self.text = ""

    def handle_endtag(self, tag):
        if tag == "h2":
            self.headings.append(self.text)
        elif tag == "p":
            self.paragraphs.append(" ".join(self.text.split()))
        elif tag == "td" and self.row is not None:
            self.row.append(self.text)
        elif tag == "tr" and self.row is not None:
            if self.row:
                self.rows.append(self.row)
            self.row = None
        elif tag == "table":
            self.in_games = False
        if tag in ("h2", "p", "td"):
            self.text = None

    def handle_data(self, data):
        if self.text is not None:
            self.text += data


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    scanslide = sys.argv[1]
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        print("skipped: no Chromium")
        return 77
    work = tempfile.mkdtemp(prefix="scanslide-report-")
    try:
        pupil = os.path.join(work, "data", "scanslide", "players", NAME)
        os.makedirs(pupil)
        with open(os.path.join(pupil, "games.csv"), "w", encoding="utf-8", newline="\n") as out:
            out.write("\n".join([HEADER] + GAMES[:2] + [BAD] + GAMES[2:]) + "\n")
        page_file = os.path.join(work, "report.html")
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), XDG_CONFIG_HOME=os.path.join(work, "config"),
                   SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)  # a window it tried to open would fail
        env.pop("WAYLAND_DISPLAY", None)
        made = subprocess.run([scanslide, "--report=" + page_file], env=env, capture_output=True, text=True,
                              timeout=PATIENCE)
        failures = []
        if made.returncode != 0 or made.stderr:
            failures.append(f"--report ended with {made.returncode}: {made.stderr.strip()}")
        if not os.path.exists(page_file):
            print("FAIL: no page was written")
            return 1

        command = [chromium, "--headless", "--disable-gpu", "--user-data-dir=" + os.path.join(work, "chromium"),
                   "--dump-dom", "file://" + page_file]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        dumped = subprocess.run(command, capture_output=True, text=True, timeout=PATIENCE)
        if dumped.returncode != 0 or "<table" not in dumped.stdout:
            print(f"FAIL: Chromium could not read the page ({dumped.returncode}): {dumped.stderr[-2000:]}")
            return 1
        page = Page()
        page.feed(dumped.stdout)

        if page.headings != [NAME]:
            failures.append(f"the pupil's heading reads {page.headings}, not [{NAME!r}]")
        expected = [expected_row(line) for line in sorted(GAMES)]
        if len(page.rows) != len(expected):
            failures.append(f"the table has {len(page.rows)} games, not {len(expected)}")
        for seen, wanted in zip(page.rows, expected):
            seen = [" ".join(cell.split()) for cell in seen]
            if seen != wanted:
                failures.append(f"a row reads {seen}, not {wanted}")
        if not any(p.startswith("1 line of games.csv could not be read") for p in page.paragraphs):
            failures.append("the line that could not be read is not counted")
        # The three games with press times, weighed by their 48, 88 and 412
        # moves: a mean of 1.11 s and a deviation of 0.29 s, so 1.69 s.
        pace = "The press times suggest a pace of about 2 seconds; the paces used were 1.67, 3 and 2.5."
        if pace not in page.paragraphs:
            failures.append(f"no paragraph says {pace!r}: {page.paragraphs}")
        if page.outside:
            failures.append(f"the page asks for {page.outside} from elsewhere")
        for failure in failures:
            print("FAIL:", failure)
        if not failures:
            print(f"ok: {len(page.rows)} games read back from Chromium's DOM")
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
