#!/usr/bin/env python3
"""Check the built documentation site in a headless browser.

usage: check_site.py [--page-timeout SECONDS] SITE_DIR SHOTS_DIR PAGE...

Each PAGE is a path relative to SITE_DIR, or a glob such as 'articles/*.html'.
Every page is opened as a file:// URL in headless Chromium at 1280 px wide and
fails on console errors, broken images, broken internal links or fragments,
TeX left unrendered in its text, or content wider than the window. A
full-page screenshot of each goes to SHOTS_DIR. A static pass then checks
every internal reference in every HTML file under SITE_DIR.

The browser is driven over the DevTools protocol on a pipe (fds 3 and 4 of
the browser), so nothing but the standard library is needed. Set CHROMIUM to
use another browser binary. Each page has its own time limit (--page-timeout,
30 s by default), which bounds the whole run.
"""

import argparse
import base64
import fcntl
import glob
import html.parser
import json
import math
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

WIDTH = 1280
HEIGHT = 900
MAX_SHOT_HEIGHT = 16000
# KaTeX's auto-render runs on DOMContentLoaded; this leaves time for it and
# for any script that runs after the load event.
SETTLE_SECONDS = 0.3
STARTUP_TIMEOUT = 30.0
CLOSE_TIMEOUT = 5.0
RAW_TEX = ["\\(", "\\)", "\\[", "$$", "\\frac"]
EXTERNAL_SCHEMES = {"http", "https", "mailto", "javascript", "tel", "data",
                    "ftp", "about", "blob"}
STATIC_REFS = {"a": "href", "img": "src", "link": "href", "script": "src"}

BROWSER_FLAGS = [
    "--headless=new",
    # Root cannot use the sandbox; the pages are the project's own files.
    "--no-sandbox",
    "--disable-gpu",
    "--disable-dev-shm-usage",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-extensions",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--mute-audio",
    # Scrollbars would take width from the 1280 px the pages are judged at.
    "--hide-scrollbars",
    "--force-device-scale-factor=1",
    "--allow-file-access-from-files",
    "--window-size=%d,%d" % (WIDTH, HEIGHT),
    "--remote-debugging-pipe",
]


class BrowserError(Exception):
    """The browser died, hung, or answered a command with an error."""


class PageTimeout(Exception):
    pass


# ---------------------------------------------------------------------------
# Resolving references to files

def ref_target(base_file, ref):
    """The (path, fragment) that REF in BASE_FILE points to, or None when it
    leaves the site's files (another scheme, a protocol-relative URL)."""
    ref = ref.strip()
    if not ref:
        return None
    parts = urllib.parse.urlsplit(ref)
    scheme = parts.scheme.lower()
    if scheme and scheme != "file":
        return None
    if not scheme and parts.netloc:
        return None
    fragment = urllib.parse.unquote(parts.fragment)
    if scheme == "file":
        path = urllib.request.url2pathname(parts.path)
    elif parts.path:
        path = os.path.join(os.path.dirname(base_file),
                            urllib.parse.unquote(parts.path))
    else:
        path = base_file
    path = os.path.normpath(path)
    if os.path.isdir(path):
        path = os.path.join(path, "index.html")
    return path, fragment


class _AnchorCollector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.anchors = set()

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if value is None:
                continue
            # A fragment names an element's id, or the name of an <a>.
            if name == "id" or (name == "name" and tag == "a"):
                self.anchors.add(value)


class AnchorCache:
    """The fragment targets of each HTML file, parsed once per run."""

    def __init__(self):
        self._anchors = {}

    def anchors(self, path):
        if path not in self._anchors:
            collector = _AnchorCollector()
            collector.feed(read_text(path))
            collector.close()
            self._anchors[path] = collector.anchors
        return self._anchors[path]

    def has_fragment(self, path, fragment):
        # An empty fragment and "top" scroll to the top of any document.
        if fragment == "" or fragment.lower() == "top":
            return True
        return fragment in self.anchors(path)


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def ref_problem(base_file, ref, anchors, check_fragment):
    """Why REF in BASE_FILE is broken, or None when it is fine."""
    target = ref_target(base_file, ref)
    if target is None:
        return None
    path, fragment = target
    if not os.path.isfile(path):
        return "no such file"
    if check_fragment and path.endswith((".html", ".htm")):
        if not anchors.has_fragment(path, fragment):
            return 'no element with id "%s"' % fragment
    return None


# ---------------------------------------------------------------------------
# Static pass

class _RefCollector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.refs = []

    def handle_starttag(self, tag, attrs):
        wanted = STATIC_REFS.get(tag)
        if wanted is None:
            return
        for name, value in attrs:
            if name == wanted and value is not None:
                self.refs.append((tag, value))


def html_files(site_dir):
    found = []
    for root, dirs, files in os.walk(site_dir):
        dirs.sort()
        found.extend(os.path.join(root, f) for f in sorted(files)
                     if f.endswith(".html"))
    return found


def static_pass(site_dir, anchors):
    """(number of files scanned, list of 'file -> ref (why)' strings)."""
    files = html_files(site_dir)
    broken = []
    for path in files:
        collector = _RefCollector()
        collector.feed(read_text(path))
        collector.close()
        seen = set()
        for tag, ref in collector.refs:
            if (tag, ref) in seen:
                continue
            seen.add((tag, ref))
            why = ref_problem(path, ref, anchors, check_fragment=(tag == "a"))
            if why:
                broken.append("%s -> %s (%s)"
                              % (os.path.relpath(path, site_dir), ref, why))
    return len(files), broken


# ---------------------------------------------------------------------------
# The browser and its DevTools pipe

def _high_fd(fd):
    """A close-on-exec copy of FD numbered 10 or more; FD is closed."""
    copy = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return copy


def _spawn_on_fds_3_and_4(argv, child_read, child_write, **popen_args):
    """Start ARGV with CHILD_READ as its fd 3 and CHILD_WRITE as its fd 4.

    subprocess keeps fd numbers as they are in the parent, so the two ends
    are put on 3 and 4 here for the moment of the spawn, and whatever was
    there is put back afterwards."""
    saved = {}
    for fd in (3, 4):
        try:
            saved[fd] = (fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10),
                         os.get_inheritable(fd))
        except OSError:
            saved[fd] = None
    try:
        os.dup2(child_read, 3, inheritable=False)
        os.dup2(child_write, 4, inheritable=False)
        return subprocess.Popen(argv, pass_fds=(3, 4), **popen_args)
    finally:
        for fd, copy in saved.items():
            if copy is None:
                os.close(fd)
            else:
                os.dup2(copy[0], fd, inheritable=copy[1])
                os.close(copy[0])


class Browser:
    """Headless Chromium with a DevTools session over a pipe."""

    def __init__(self, executable):
        self.profile = tempfile.mkdtemp(prefix="check-site-")
        self.proc = None
        self._to_browser = self._from_browser = None
        self._buffer = b""
        self._next_id = 0
        self._replies = {}
        self.events = []
        self.gone = False
        # A pipe the browser reads commands from, and one it replies on.
        cmd_read, cmd_write = (_high_fd(fd) for fd in os.pipe())
        reply_read, reply_write = (_high_fd(fd) for fd in os.pipe())
        self._to_browser, self._from_browser = cmd_write, reply_read
        self._stderr = open(os.path.join(self.profile, "stderr.txt"), "wb")
        argv = [executable] + BROWSER_FLAGS + [
            "--user-data-dir=" + os.path.join(self.profile, "profile"),
            "about:blank"]
        try:
            self.proc = _spawn_on_fds_3_and_4(
                argv, cmd_read, reply_write, stdin=subprocess.DEVNULL,
                stdout=subprocess.DEVNULL, stderr=self._stderr,
                start_new_session=True)
        except OSError:
            self.close()
            raise
        finally:
            os.close(cmd_read)
            os.close(reply_write)

    def stderr_tail(self, lines=5):
        self._stderr.flush()
        text = read_text(self._stderr.name)
        return "\n".join(text.strip().splitlines()[-lines:])

    # -- messages -----------------------------------------------------------

    def send(self, method, params=None, session=None):
        self._next_id += 1
        message = {"id": self._next_id, "method": method,
                   "params": params or {}}
        if session:
            message["sessionId"] = session
        data = json.dumps(message).encode() + b"\0"
        try:
            while data:
                data = data[os.write(self._to_browser, data):]
        except OSError as e:
            self.gone = True
            raise BrowserError("the browser stopped reading (%s)" % e)
        return self._next_id

    def call(self, method, params=None, session=None, deadline=None):
        """Send a command and wait for its result."""
        msg_id = self.send(method, params, session)
        while msg_id not in self._replies:
            self.pump(deadline)
        reply = self._replies.pop(msg_id)
        if "error" in reply:
            raise BrowserError("%s: %s" % (method,
                                           reply["error"].get("message")))
        return reply.get("result", {})

    def pump(self, deadline, until=None):
        """Take in what the browser has sent, waiting for it until DEADLINE
        (a time.monotonic()) at most; with UNTIL, a quiet pipe until then is
        no timeout."""
        stop = until if until is not None else deadline
        timeout = None if stop is None else max(0.0, stop - time.monotonic())
        ready, _, _ = select.select([self._from_browser], [], [], timeout)
        if not ready:
            if until is not None:
                return
            raise PageTimeout()
        chunk = os.read(self._from_browser, 1 << 20)
        if not chunk:
            self.gone = True
            raise BrowserError("the browser exited")
        self._buffer += chunk
        # A screenshot comes in many chunks: split only once one has ended.
        if b"\0" not in chunk:
            return
        *messages, self._buffer = self._buffer.split(b"\0")
        for raw in messages:
            message = json.loads(raw)
            if "id" in message:
                self._replies[message["id"]] = message
            else:
                self.events.append(message)

    def wait(self, seconds):
        """Let SECONDS pass while still collecting events."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.pump(None, until=end)

    def take_events(self, session):
        mine = [e for e in self.events if e.get("sessionId") == session]
        self.events = [e for e in self.events if e.get("sessionId") != session]
        return mine

    # -- lifetime -----------------------------------------------------------

    def start(self):
        try:
            return self.call("Browser.getVersion",
                             deadline=time.monotonic() + STARTUP_TIMEOUT)
        except PageTimeout:
            raise BrowserError("no answer within %d s" % STARTUP_TIMEOUT)

    def close(self):
        """Stop the browser, its helpers and its profile, whatever state
        they are in."""
        if self.proc is not None and self.proc.poll() is None:
            try:
                self.send("Browser.close")
                self.proc.wait(CLOSE_TIMEOUT)
            except (BrowserError, subprocess.TimeoutExpired):
                pass
        if self.proc is not None:
            # The browser's helper processes share its process group.
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.proc.pid, sig)
                except (ProcessLookupError, PermissionError):
                    break
                try:
                    self.proc.wait(CLOSE_TIMEOUT)
                except subprocess.TimeoutExpired:
                    continue
                break
        for fd in (self._to_browser, self._from_browser):
            if fd is not None:
                try:
                    os.close(fd)
                except OSError:
                    pass
        self._to_browser = self._from_browser = None
        self._stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)


# ---------------------------------------------------------------------------
# One page

# Runs in the page once it has settled: makes lazy images load, waits for
# images still loading, and returns what the checks need.
COLLECT_JS = r"""
(async () => {
  const W = %(width)d;
  const imgs = Array.from(document.images);
  for (const img of imgs) if (img.loading === 'lazy') img.loading = 'eager';
  await Promise.all(imgs.filter(i => !i.complete).map(i => new Promise(done => {
    i.addEventListener('load', done, {once: true});
    i.addEventListener('error', done, {once: true});
    setTimeout(done, 5000);
  })));
  const badImages = imgs.filter(i => !i.complete || i.naturalWidth === 0)
    .map(i => i.getAttribute('src') || '(no src)');
  const links = Array.from(document.querySelectorAll('a[href]'))
    .map(a => ({raw: a.getAttribute('href'), url: a.href}));

  const describe = el => {
    let d = el.tagName.toLowerCase();
    if (el.id) d += '#' + el.id;
    if (typeof el.className === 'string' && el.className.trim())
      d += '.' + el.className.trim().split(/\s+/).join('.');
    const text = (el.innerText || el.textContent || '').trim().slice(0, 40);
    return text ? d + ' "' + text + '"' : d;
  };
  // Elements sticking out past the window's right edge, outermost first.
  // Inside a scrolling or clipping box, or fixed to the window, they do not
  // widen the page.
  const wide = [];
  const walk = el => {
    for (const child of el.children) {
      if (wide.length >= 5) return;
      const style = getComputedStyle(child);
      if (style.display === 'none' || style.position === 'fixed') continue;
      const rect = child.getBoundingClientRect();
      if (style.visibility !== 'hidden' && rect.width > 0 &&
          rect.right + window.scrollX > W + 1) {
        wide.push(describe(child) + ' reaches ' + Math.round(rect.right) + ' px');
        continue;
      }
      if (/^(auto|scroll|hidden|clip)$/.test(style.overflowX)) continue;
      walk(child);
    }
  };
  if (document.body) walk(document.body);
  // KaTeX leaves what it could not typeset in the page, marked as an error.
  const mathErrors = Array.from(document.querySelectorAll('.katex-error'))
    .map(e => e.getAttribute('title') || e.textContent);
  return {
    badImages, links, wide, mathErrors,
    text: document.body ? document.body.innerText : '',
    scrollWidth: document.documentElement.scrollWidth,
    innerWidth: window.innerWidth,
  };
})()
""" % {"width": WIDTH}


def clip(text, limit=160):
    text = " ".join(text.split())
    return text if len(text) <= limit else text[:limit - 1] + "…"


def remote_value(arg):
    if "value" in arg:
        value = arg["value"]
        return value if isinstance(value, str) else json.dumps(value)
    return arg.get("description") or arg.get("type", "")


def short_url(url, site_dir):
    """A file URL inside the site as a path relative to it."""
    parts = urllib.parse.urlsplit(url)
    if parts.scheme != "file":
        return url
    path = urllib.request.url2pathname(parts.path)
    inside = os.path.commonpath([site_dir, path]) == site_dir
    return os.path.relpath(path, site_dir) if inside else path


def console_problems(events, site_dir):
    """Every error the page reported, in the order it reported them."""
    found = []
    for event in events:
        method, params = event.get("method"), event.get("params", {})
        if method == "Runtime.consoleAPICalled" and \
                params.get("type") in ("error", "assert"):
            text = " ".join(remote_value(a) for a in params.get("args", []))
            found.append("console %s: %s" % (params["type"], clip(text)))
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            exc = details.get("exception", {})
            text = exc.get("description") or details.get("text", "")
            text = text.splitlines()[0] if text else "exception"
            where = details.get("url", "")
            if where:
                where = " at %s:%d" % (short_url(where, site_dir),
                                       details.get("lineNumber", 0) + 1)
            found.append("uncaught %s%s" % (clip(text), where))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            if entry.get("level") == "error":
                url = entry.get("url", "")
                found.append("console error: %s%s" % (
                    clip(entry.get("text", "")),
                    " (%s)" % short_url(url, site_dir) if url else ""))
    unique = []
    for item in found:
        if item not in unique:
            unique.append(item)
    return unique


def raw_tex_problems(text):
    found = []
    for needle in RAW_TEX:
        at = text.find(needle)
        if at < 0:
            continue
        context = text[max(0, at - 30):at + len(needle) + 30]
        count = text.count(needle)
        found.append("raw TeX %s in text%s: \"%s\"" % (
            needle, " (%d times)" % count if count > 1 else "", clip(context)))
    return found


def link_problems(page_file, links, anchors):
    found, seen = [], set()
    for link in links:
        if link["raw"] in seen:
            continue
        seen.add(link["raw"])
        # The resolved URL, so that the browser's idea of the base is used.
        why = ref_problem(page_file, link["url"] or link["raw"], anchors,
                          check_fragment=True)
        if why:
            found.append("broken link %s (%s)" % (link["raw"], why))
    return found


def width_problems(facts):
    found = []
    if facts["scrollWidth"] > WIDTH:
        found.append("page is %d px wide, wider than the %d px window"
                     % (facts["scrollWidth"], WIDTH))
    if facts["wide"]:
        found.append("wider than the window: " + "; ".join(facts["wide"]))
    return found


def shot_name(page):
    stem = page[:-len(".html")] if page.endswith(".html") else page
    return stem.replace("/", "_") + ".png"


def evaluate(browser, session, expression, deadline):
    result = browser.call("Runtime.evaluate", {
        "expression": expression, "returnByValue": True,
        "awaitPromise": True}, session, deadline)
    if "exceptionDetails" in result:
        raise BrowserError("the check script failed: %s"
                           % result["exceptionDetails"].get("text"))
    return result["result"].get("value")


def load(browser, session, url, deadline):
    browser.call("Emulation.setDeviceMetricsOverride", {
        "width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
        "mobile": False}, session, deadline)
    # A load event of the blank tab must not be taken for the page's own.
    browser.events = [e for e in browser.events
                      if not (e.get("sessionId") == session and
                              e.get("method") == "Page.loadEventFired")]
    nav = browser.call("Page.navigate", {"url": url}, session, deadline)
    if nav.get("errorText"):
        raise BrowserError("could not open: %s" % nav["errorText"])
    while not any(e.get("sessionId") == session and
                  e.get("method") == "Page.loadEventFired"
                  for e in browser.events):
        browser.pump(deadline)
    while evaluate(browser, session, "document.readyState",
                   deadline) != "complete":
        browser.wait(0.05)
    browser.wait(SETTLE_SECONDS)


def screenshot(browser, session, path, deadline):
    metrics = browser.call("Page.getLayoutMetrics", {}, session, deadline)
    size = metrics.get("cssContentSize") or metrics.get("contentSize") or {}
    height = min(max(1, math.ceil(size.get("height", HEIGHT))),
                 MAX_SHOT_HEIGHT)
    shot = browser.call("Page.captureScreenshot", {
        "format": "png", "captureBeyondViewport": True,
        "clip": {"x": 0, "y": 0, "width": WIDTH, "height": height,
                 "scale": 1}}, session, deadline)
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


def check_page(browser, site_dir, shots_dir, page, anchors, timeout):
    """The list of problems with PAGE (empty when it is fine)."""
    page_file = os.path.normpath(os.path.join(site_dir, page))
    if not os.path.isfile(page_file):
        return ["matches no file" if glob.has_magic(page) else "no such file"]
    deadline = time.monotonic() + timeout
    target = browser.call("Target.createTarget", {"url": "about:blank"},
                          deadline=deadline)["targetId"]
    session = None
    problems = []
    try:
        session = browser.call("Target.attachToTarget", {
            "targetId": target, "flatten": True},
            deadline=deadline)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            browser.call(domain + ".enable", {}, session, deadline)
        try:
            load(browser, session, "file://" + urllib.request.pathname2url(
                os.path.abspath(page_file)), deadline)
            facts = evaluate(browser, session, COLLECT_JS, deadline)
            problems += console_problems(browser.take_events(session),
                                         site_dir)
            problems += ["broken image %s" % src for src in facts["badImages"]]
            problems += link_problems(page_file, facts["links"], anchors)
            problems += raw_tex_problems(facts["text"])
            problems += ["maths not typeset: %s" % clip(m) for m in facts.get("mathErrors", [])]
            problems += width_problems(facts)
            screenshot(browser, session,
                       os.path.join(shots_dir, shot_name(page)), deadline)
        except PageTimeout:
            problems += console_problems(browser.take_events(session),
                                         site_dir)
            problems.append("timed out after %g s" % timeout)
    finally:
        try:
            browser.call("Target.closeTarget", {"targetId": target},
                         deadline=time.monotonic() + CLOSE_TIMEOUT)
        except (PageTimeout, BrowserError):
            # A page's own problems matter more than its tab's closing.
            pass
        if session:
            browser.take_events(session)
    return problems


# ---------------------------------------------------------------------------
# The run

def expand_pages(site_dir, patterns):
    """Pages in the order given, globs expanded and sorted; a glob that
    matches nothing is kept as it is so that it fails as a missing file."""
    pages = []
    for pattern in patterns:
        if glob.has_magic(pattern):
            matches = sorted(os.path.relpath(p, site_dir) for p in
                             glob.glob(os.path.join(site_dir, pattern)))
            pages.extend(matches or [pattern])
        else:
            pages.append(pattern)
    unique = []
    for page in pages:
        if page not in unique:
            unique.append(page)
    return unique


def check_page_safely(browser, site_dir, shots_dir, page, anchors, timeout):
    """check_page, with a hang or a browser failure as the page's problem."""
    try:
        return check_page(browser, site_dir, shots_dir, page, anchors, timeout)
    except PageTimeout:
        return ["timed out after %g s" % timeout]
    except BrowserError as e:
        return [str(e)]


def report(page, problems):
    if problems:
        print("FAIL %s: %s" % (page, "; ".join(problems)), flush=True)
    else:
        print("ok %s" % page, flush=True)


def check_pages(site_dir, shots_dir, pages, anchors, timeout):
    """Check every page in one browser; the number that failed."""
    executable = os.environ.get("CHROMIUM") or "/usr/bin/chromium"
    failed = 0
    browser = None
    try:
        try:
            if not os.access(executable, os.X_OK):
                raise BrowserError("%s is not an executable file" % executable)
            browser = Browser(executable)
            browser.start()
        except (BrowserError, OSError) as e:
            tail = browser.stderr_tail() if browser else ""
            print("error: could not start the browser %s: %s%s" % (
                executable, e, "\n" + tail if tail else ""), flush=True)
            for page in pages:
                report(page, ["not checked: the browser could not be started"])
            return len(pages), False
        for page in pages:
            if browser.gone:
                problems = ["not checked: the browser exited"]
            else:
                problems = check_page_safely(browser, site_dir, shots_dir,
                                             page, anchors, timeout)
            report(page, problems)
            failed += bool(problems)
        return failed, True
    finally:
        if browser is not None:
            browser.close()


def _stop_on_sigterm(signum, frame):
    # Unwind through the finally blocks so that the browser is stopped.
    raise SystemExit(128 + signum)


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Check pages of a built documentation site in headless "
                    "Chromium.")
    parser.add_argument("site_dir")
    parser.add_argument("shots_dir")
    parser.add_argument("pages", nargs="+", metavar="PAGE")
    parser.add_argument("--page-timeout", type=float, default=30.0,
                        metavar="SECONDS")
    args = parser.parse_args(argv)
    signal.signal(signal.SIGTERM, _stop_on_sigterm)

    site_dir = os.path.abspath(args.site_dir)
    if not os.path.isdir(site_dir):
        print("error: %s is not a directory" % args.site_dir)
        return 1
    os.makedirs(args.shots_dir, exist_ok=True)
    anchors = AnchorCache()
    pages = expand_pages(site_dir, args.pages)

    failed, started = check_pages(site_dir, args.shots_dir, pages, anchors,
                                  args.page_timeout)
    scanned, broken = static_pass(site_dir, anchors)
    for item in broken:
        print("FAIL static: %s" % item)
    print("static: %d files scanned, %d broken references"
          % (scanned, len(broken)))
    print("%d pages checked, %d failed" % (len(pages), failed))
    # Each page is a case and the static pass one more, in the form the
    # project's test counts take.
    print("%d passed, %d failed, 0 skipped"
          % (len(pages) - failed + (0 if broken else 1), failed + (1 if broken else 0)))
    return 1 if failed or broken or not started else 0


if __name__ == "__main__":
    sys.exit(main())
