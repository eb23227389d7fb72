#!/usr/bin/env python3
"""Tests of check_site.py on small fixture sites, in a real headless browser.

Two sites are built: a clean one, which must pass, and the same site with
pages that each hold one fault, which must each fail for that fault. Each
site is checked in a single run of the checker, so the browser starts only
twice.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_site.py")
RUN_TIMEOUT = 120


def png(width, height):
    """A small opaque PNG, so that the fixture ships no binary file."""
    def chunk(kind, data):
        body = kind + data
        return (struct.pack(">I", len(data)) + body +
                struct.pack(">I", zlib.crc32(body) & 0xffffffff))
    rows = b"".join(b"\0" + b"\x40\x80\xc0" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path
    return struct.unpack(">II", head[16:24])


def page(body, head="", title="fixture"):
    return ("<!doctype html>\n<html><head><meta charset=\"utf-8\">"
            "<title>%s</title>%s</head>\n<body>\n%s\n</body></html>\n"
            % (title, head, body))


# What KaTeX leaves in the page: MathML whose <annotation> keeps the TeX
# source, hidden the way KaTeX's style sheet hides it, beside the HTML that
# is seen.
KATEX_CSS = ("<style>.katex-mathml{position:absolute;clip:rect(1px,1px,1px,1px);"
             "padding:0;border:0;height:1px;width:1px;overflow:hidden}</style>")
RENDER_MATHS = r"""<script>
document.addEventListener('DOMContentLoaded', () => {
  for (const el of document.querySelectorAll('.maths')) {
    const tex = el.textContent.slice(2, -2);
    el.innerHTML = '<span class="katex"><span class="katex-mathml"><math>' +
      '<semantics><mrow><mi>x</mi></mrow><annotation encoding="application/x-tex">' +
      tex.replace(/&/g, '&amp;').replace(/</g, '&lt;') +
      '</annotation></semantics></math></span>' +
      '<span class="katex-html" aria-hidden="true">x over two</span></span>';
  }
});
</script>"""

CLEAN_SITE = {
    "index.html": page("""
<nav><a href="#">menu</a> <a href="reference/">reference</a>
<a href="articles/maths.html#integrals">integrals</a>
<a href="https://example.org/">home</a> <a href="mailto:a@example.org">mail</a>
<a href="javascript:void(0)">toggle</a></nav>
<h1 id="intro">lodiseq</h1>
<p><img src="logo.png" alt="logo"> <a href="#intro">here</a>
<a href="#top">top</a> <a href="reference/index.html#old">old anchor</a></p>
<div style="overflow-x:auto"><pre style="width:3000px">a long line of code</pre></div>
<div style="height:3000px">tall</div>
""", head='<link rel="stylesheet" href="site.css"><script src="site.js"></script>'),
    "site.css": "body { margin: 8px; }\n",
    "site.js": "window.siteLoaded = true;\n",
    "logo.png": png(4, 3),
    "reference/index.html": page("""
<h1><a name="old"></a>Reference</h1><p><a href="../index.html">home</a></p>
<script>var help = "\\frac{a}{b} and \\(x\\) in a script are not text";</script>
"""),
    "articles/maths.html": page(r"""
<h2 id="integrals">Integrals</h2>
<p>The mean is <span class="maths">\(\frac{1}{2}\)</span> and
<span class="maths">\[\frac{x}{2}\]</span>.</p>
<p>Typeset late: <span id="late">\(y\)</span></p>
<script>
window.addEventListener('load', () => setTimeout(() => {
  document.getElementById('late').textContent = 'y';
}, 50));
</script>
""", head=KATEX_CSS + RENDER_MATHS),
}

# name: (body, what the failure must say). Each page holds one fault.
FAULTS = {
    "broken_link": ('<a href="missing.html">gone</a>',
                    ["broken link missing.html (no such file)"]),
    "missing_fragment": ('<a href="../index.html#nowhere">gone</a>',
                         ['broken link ../index.html#nowhere '
                          '(no element with id "nowhere")']),
    "missing_image": ('<img src="missing.png" alt="">',
                      ["broken image missing.png"]),
    "raw_inline": (r"<p>the point \(x_i\) of the net</p>",
                   [r'raw TeX \( in text: "the point \(x_i\) of the net"',
                    r"raw TeX \) in text"]),
    "raw_display": ("<p>$$ x^2 $$</p>", ["raw TeX $$ in text (2 times)"]),
    "raw_frac": (r"<p>a half is \frac{1}{2}</p>", [r"raw TeX \frac in text"]),
    # What KaTeX could not typeset it leaves in the page, in red.
    "maths_error": ('<span class="katex-error" title="ParseError: Undefined control '
                    'sequence: \\nosuch">x \\nosuch y</span>',
                    ["maths not typeset: ParseError: Undefined control sequence"]),
    "console_error": ('<script>console.error("bad state", 42)</script>',
                      ["console error: bad state 42"]),
    "exception": ('<script>throw new Error("no such net")</script>',
                  ["uncaught Error: no such net at faults/exception.html:"]),
    "late_exception": ("<script>window.addEventListener('load', () => "
                       "setTimeout(() => { null.x; }, 50));</script>",
                       ["uncaught TypeError"]),
    "missing_script": ('<script src="missing.js"></script>',
                       ["console error: Failed to load resource",
                        "(faults/missing.js)"]),
    "wide": ('<div style="width:2000px">wide</div>',
             ["wider than the 1280 px window",
              'wider than the window: div "wide" reaches']),
    # Content cut off at the window's edge is as wrong as a page that
    # scrolls, though the document then measures no wider than the window.
    "clipped_wide": ('<style>html,body{overflow-x:hidden}</style>'
                     '<table style="width:1500px"><tr><td>cut</td></tr></table>',
                     ['wider than the window: table "cut" reaches 1508 px']),
}

# Only the static pass sees this file: it is not among the pages loaded.
ORPHAN = page('<link rel="stylesheet" href="gone.css">'
              '<a href="../index.html#lost">lost</a><a href="../index.html#intro">ok</a>')


def write_site(root, files):
    for name, content in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(path, mode) as f:
            f.write(content)


def run_checker(site, shots, pages, env=None):
    proc = subprocess.run(
        [sys.executable, CHECKER, site, shots] + pages,
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        timeout=RUN_TIMEOUT, env=env)
    return proc.returncode, proc.stdout


def verdicts(output):
    """Page -> its line of output, for the page lines."""
    found = {}
    for line in output.splitlines():
        if line.startswith("ok "):
            found[line[3:]] = line
        elif line.startswith("FAIL ") and not line.startswith("FAIL static:"):
            found[line[5:].split(": ", 1)[0]] = line
    return found


class Fixture:
    """A site written to a temporary folder and checked once."""

    def __init__(self, files, pages):
        self.dir = tempfile.mkdtemp(prefix="site-fixture-")
        self.site = os.path.join(self.dir, "site")
        self.shots = os.path.join(self.dir, "shots")
        write_site(self.site, files)
        self.rc, self.output = run_checker(self.site, self.shots, pages)
        self.verdicts = verdicts(self.output)

    def remove(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class CleanSite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.fixture = Fixture(CLEAN_SITE, ["index.html", "reference/index.html",
                                           "articles/*.html"])

    @classmethod
    def tearDownClass(cls):
        cls.fixture.remove()

    def test_every_page_passes(self):
        out = self.fixture.output
        self.assertEqual(self.fixture.rc, 0, out)
        for name in ("index.html", "reference/index.html",
                     "articles/maths.html"):
            self.assertEqual(self.fixture.verdicts.get(name), "ok " + name, out)
        self.assertIn("static: 3 files scanned, 0 broken references", out)
        self.assertEqual(out.splitlines()[-2:],
                         ["3 pages checked, 0 failed", "4 passed, 0 failed, 0 skipped"])

    def test_full_page_screenshots_at_window_width(self):
        shots = self.fixture.shots
        self.assertEqual(sorted(os.listdir(shots)),
                         ["articles_maths.png", "index.png",
                          "reference_index.png"])
        width, height = png_size(os.path.join(shots, "index.png"))
        self.assertEqual(width, 1280)
        self.assertGreater(height, 3000)
        self.assertEqual(png_size(os.path.join(shots, "reference_index.png")),
                         (1280, 900))


class FaultySite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        files = dict(CLEAN_SITE)
        files.update({"faults/%s.html" % name: page(body)
                      for name, (body, _) in FAULTS.items()})
        files["orphans/orphan.html"] = ORPHAN
        cls.fixture = Fixture(files, ["index.html", "faults/*.html",
                                      "missing_page.html", "nothing/*.html"])

    @classmethod
    def tearDownClass(cls):
        cls.fixture.remove()

    def test_each_fault_fails_its_page_for_its_reason(self):
        for name, (_, reasons) in FAULTS.items():
            with self.subTest(fault=name):
                line = self.fixture.verdicts.get("faults/%s.html" % name)
                self.assertIsNotNone(line, self.fixture.output)
                self.assertTrue(line.startswith("FAIL "), line)
                for reason in reasons:
                    self.assertIn(reason, line)

    def test_faults_do_not_spill_onto_other_pages(self):
        self.assertEqual(self.fixture.verdicts.get("index.html"),
                         "ok index.html", self.fixture.output)
        for name in FAULTS:
            line = self.fixture.verdicts.get("faults/%s.html" % name, "")
            if not name.startswith("raw_"):
                self.assertNotIn("raw TeX", line)
            if "wide" not in name:
                self.assertNotIn("wider", line)
            if name == "clipped_wide":
                self.assertNotIn("px wide", line)

    def test_missing_pages_fail(self):
        v = self.fixture.verdicts
        self.assertEqual(v.get("missing_page.html"),
                         "FAIL missing_page.html: no such file")
        self.assertEqual(v.get("nothing/*.html"),
                         "FAIL nothing/*.html: matches no file")

    def test_static_pass_covers_files_not_loaded(self):
        out = self.fixture.output
        for line in [
                "FAIL static: orphans/orphan.html -> gone.css (no such file)",
                "FAIL static: orphans/orphan.html -> ../index.html#lost "
                '(no element with id "lost")',
                "FAIL static: faults/broken_link.html -> missing.html "
                "(no such file)",
                "FAIL static: faults/missing_script.html -> missing.js "
                "(no such file)"]:
            self.assertIn(line, out.splitlines())
        self.assertNotIn("#intro", out)

    def test_summary_and_exit_status(self):
        lines = self.fixture.output.splitlines()
        n = len(FAULTS)
        self.assertEqual(lines[-2], "%d pages checked, %d failed" % (n + 3, n + 2))
        self.assertEqual(self.fixture.rc, 1)
        # A failing page still gets its screenshot, to show what went wrong.
        width, _ = png_size(os.path.join(self.fixture.shots, "faults_wide.png"))
        self.assertEqual(width, 1280)


class NoBrowser(unittest.TestCase):
    def test_a_browser_that_cannot_start_fails_the_run(self):
        with tempfile.TemporaryDirectory() as tmp:
            site = os.path.join(tmp, "site")
            write_site(site, {"index.html": page("<p>hello</p>")})
            for browser in (os.path.join(tmp, "no-such-browser"), "/bin/false"):
                with self.subTest(browser=browser):
                    env = dict(os.environ, CHROMIUM=browser)
                    rc, out = run_checker(site, os.path.join(tmp, "shots"),
                                          ["index.html"], env)
                    self.assertEqual(rc, 1, out)
                    self.assertIn("could not start the browser " + browser, out)
                    self.assertIn("FAIL index.html: not checked", out)
                    self.assertEqual(out.splitlines()[-2:],
                                     ["1 pages checked, 1 failed",
                                      "1 passed, 1 failed, 0 skipped"])


if __name__ == "__main__":
    # The counts of the cases last, in the form the project's test counts take.
    result = unittest.main(exit=False).result
    # A failing subtest is reported on its own: count the tests they belong to.
    failed = len({getattr(t, "test_case", t).id() for t, _ in result.failures + result.errors})
    print("%d passed, %d failed, %d skipped"
          % (result.testsRun - failed - len(result.skipped), failed, len(result.skipped)))
    sys.exit(1 if failed else 0)
