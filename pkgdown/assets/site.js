/* The site's own behaviour, with no library beyond Bootstrap and KaTeX:
 * maths, the table of contents, copy buttons on code, and search. The
 * search index is a script (search-index.js), not JSON fetched at run time,
 * because a browser refuses to fetch files from a site opened from disk. */
(function () {
  "use strict";

  var root = (function () {
    var me = document.querySelector('script[src$="site.js"]');
    return me ? me.getAttribute("src").replace(/site\.js$/, "") : "";
  })();

  function renderMaths() {
    if (typeof renderMathInElement !== "function") return;
    renderMathInElement(document.body, {
      delimiters: [
        { left: "$$", right: "$$", display: true },
        { left: "\\[", right: "\\]", display: true },
        { left: "\\(", right: "\\)", display: false }
      ],
      // Reference pages put equations in <code>; code chunks stay verbatim.
      ignoredTags: ["script", "noscript", "style", "textarea", "pre", "option"],
      ignoredClasses: ["sourceCode", "r-out"],
      output: "html",
      throwOnError: false
    });
  }

  function tableOfContents() {
    var toc = document.getElementById("toc");
    if (!toc) return;
    var headings = document.querySelectorAll("main h2, main h3");
    var list = document.createElement("ul");
    list.className = "nav nav-pills flex-column";
    headings.forEach(function (h) {
      var holder = h.id ? h : h.closest("[id]");
      if (!holder || holder.tagName === "MAIN") return;
      var item = document.createElement("li");
      item.className = "nav-item" + (h.tagName === "H3" ? " ms-3" : "");
      var link = document.createElement("a");
      link.className = "nav-link";
      link.href = "#" + holder.id;
      link.textContent = h.textContent.trim();
      item.appendChild(link);
      list.appendChild(item);
    });
    if (list.children.length) toc.appendChild(list);
  }

  function copyButtons() {
    if (!navigator.clipboard) return;
    document.querySelectorAll("div.sourceCode").forEach(function (block) {
      var button = document.createElement("button");
      button.type = "button";
      button.className = "btn btn-sm btn-light btn-copy-ex";
      button.title = "Copy to clipboard";
      button.setAttribute("aria-label", "Copy to clipboard");
      button.innerHTML = "<i class='fa fa-copy'></i>";
      button.addEventListener("click", function () {
        var text = block.querySelector("pre").textContent.replace(/\n#>[^\n]*/g, "");
        navigator.clipboard.writeText(text).then(function () {
          button.title = "Copied";
        });
      });
      block.classList.add("hasCopyButton");
      block.insertBefore(button, block.firstChild);
    });
  }

  function search() {
    var input = document.getElementById("search-input");
    var index = window.lodiseqSearchIndex;
    if (!input || !index) return;
    var menu = document.createElement("div");
    menu.className = "dropdown-menu search-results";
    input.parentNode.style.position = "relative";
    input.parentNode.appendChild(menu);
    input.setAttribute("autocomplete", "off");

    function field(value) {
      return typeof value === "string" ? value.toLowerCase() : "";
    }

    // Every word must occur; a word in a page's title counts most, then
    // in its heading, then in its text or code.
    function score(entry, words) {
      var title = field(entry.title), what = field(entry.what);
      var rest = field(entry.text) + " " + field(entry.code);
      var total = 0;
      for (var i = 0; i < words.length; i++) {
        var w = words[i];
        var here = (title.indexOf(w) >= 0 ? 4 : 0) + (what.indexOf(w) >= 0 ? 2 : 0) +
          (rest.indexOf(w) >= 0 ? 1 : 0);
        if (!here) return 0;
        total += here;
      }
      return total;
    }

    // pkgdown writes paths from the site's root, "/reference/x.html".
    function href(entry) {
      var path = typeof entry.path === "string" ? entry.path.replace(/^\//, "") : "";
      return root + path + (typeof entry.id === "string" && entry.id ? "#" + entry.id : "");
    }

    input.addEventListener("input", function () {
      var words = input.value.toLowerCase().split(/\s+/).filter(Boolean);
      menu.innerHTML = "";
      if (!words.length || input.value.trim().length < 2) {
        menu.classList.remove("show");
        return;
      }
      var found = index
        .filter(function (e) { return typeof e.path === "string"; })
        .map(function (e, i) { return { entry: e, score: score(e, words), order: i }; })
        .filter(function (r) { return r.score > 0; })
        .sort(function (a, b) { return b.score - a.score || a.order - b.order; })
        .slice(0, 20)
        .map(function (r) { return r.entry; });
      if (!found.length) {
        var none = document.createElement("span");
        none.className = "dropdown-item-text";
        none.textContent = "No results found.";
        menu.appendChild(none);
      }
      found.forEach(function (e) {
        var link = document.createElement("a");
        link.className = "dropdown-item";
        link.href = href(e);
        var what = typeof e.what === "string" ? e.what : "";
        link.textContent = e.title + (what && what !== e.title ? " \u203a " + what : "");
        menu.appendChild(link);
      });
      menu.classList.add("show");
    });
    input.addEventListener("keydown", function (event) {
      if (event.key === "Enter") {
        event.preventDefault();
        var first = menu.querySelector("a");
        if (first) window.location.href = first.href;
      }
      if (event.key === "Escape") menu.classList.remove("show");
    });
    document.addEventListener("click", function (event) {
      if (!menu.contains(event.target) && event.target !== input) menu.classList.remove("show");
    });
  }

  document.addEventListener("DOMContentLoaded", function () {
    renderMaths();
    tableOfContents();
    copyButtons();
    search();
  });
})();
