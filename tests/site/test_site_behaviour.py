"""What a reader does on the built site, opened from disk in headless
Chromium: searches from the home page, follows the article's contents, finds
a copy button on code. Skipped when the site has not been built (make site).

usage: python3 tests/site/test_site_behaviour.py [SITE_DIR]   (build/site)"""

import os
import sys
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_site  # noqa: E402

SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", "..", "build", "site"))

# Types QUERY into the search box as a reader would, one key at a time, and
# returns the results' texts and links.
SEARCH_JS = """
(async () => {
  const input = document.getElementById('search-input');
  input.value = '';
  for (const c of %s) {
    input.value += c;
    input.dispatchEvent(new Event('input', {bubbles: true}));
  }
  await new Promise(done => setTimeout(done, 100));
  const menu = document.querySelector('.search-results');
  return {shown: !!menu && menu.classList.contains('show'),
          results: Array.from(menu ? menu.querySelectorAll('a') : [])
            .map(a => ({text: a.textContent, href: a.href}))};
})()
"""

PAGE_JS = """
({toc: Array.from(document.querySelectorAll('#toc a')).map(a => a.getAttribute('href')),
  copy: document.querySelectorAll('div.sourceCode > button.btn-copy-ex').length,
  code: document.querySelectorAll('div.sourceCode').length})
"""


@unittest.skipUnless(os.path.isfile(os.path.join(SITE, "index.html")), "the site is not built")
class SiteBehaviour(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = check_site.Browser(os.environ.get("CHROMIUM") or "/usr/bin/chromium")
        cls.browser.start()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open(self, page):
        deadline = time.monotonic() + 30
        target = self.browser.call("Target.createTarget", {"url": "about:blank"},
                                   deadline=deadline)["targetId"]
        session = self.browser.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                    deadline=deadline)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.browser.call(domain + ".enable", {}, session, deadline)
        check_site.load(self.browser, session, "file://" + urllib.request.pathname2url(
            os.path.join(SITE, page)), deadline)
        self.addCleanup(self.browser.call, "Target.closeTarget", {"targetId": target},
                        deadline=time.monotonic() + 10)
        return lambda js: check_site.evaluate(self.browser, session, js, deadline)

    def test_search_from_disk_finds_pages_that_exist(self):
        evaluate = self.open("index.html")
        for query, expected in (("nested uniform", "randomisations.html"),
                                ("qmc_integrate", "qmc_integrate.html"),
                                ("cone", "rules.html")):
            with self.subTest(query=query):
                found = evaluate(SEARCH_JS % repr(query).replace("'", '"'))
                self.assertTrue(found["shown"], query)
                hrefs = [r["href"] for r in found["results"]]
                self.assertTrue(any(expected in h for h in hrefs), hrefs)
                for href in hrefs:
                    path = urllib.request.url2pathname(href.split("#")[0][len("file://"):])
                    self.assertTrue(os.path.isfile(path), href)
        nothing = evaluate(SEARCH_JS % '"zzqqxx"')
        self.assertEqual(nothing["results"], [])

    def test_article_has_contents_and_copy_buttons(self):
        evaluate = self.open(os.path.join("articles", "integration.html"))
        page = evaluate(PAGE_JS)
        self.assertIn("#stopping-rules-when-a-run-is-done", page["toc"])
        self.assertGreater(page["code"], 0)
        self.assertEqual(page["copy"], page["code"])


if __name__ == "__main__":
    result = unittest.main(argv=sys.argv[:1], exit=False).result
    # A failing subtest is reported on its own: count the tests they belong to.
    failed = len({getattr(t, "test_case", t).id() for t, _ in result.failures + result.errors})
    print("%d passed, %d failed, %d skipped"
          % (result.testsRun - failed - len(result.skipped), failed, len(result.skipped)))
    sys.exit(1 if failed else 0)
