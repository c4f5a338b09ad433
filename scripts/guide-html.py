#!/usr/bin/python3
"""Turns the user guide (Markdown) into one HTML page for the installed help.

Usage: guide-html.py GUIDE.md OUTPUT.html
The pictures stay beside the page in images/, as the guide links them.
"""
import sys

import markdown
from markdown.extensions.toc import slugify_unicode

HEAD = """<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Kalmeno: руководство пользователя</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.45; }
img { max-width: 100%; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; vertical-align: top; }
code, pre { background: #f3f3f3; }
pre { padding: 0.5em; overflow-x: auto; }
</style>
</head>
<body>
"""


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as guide:
        text = guide.read()
    body = markdown.markdown(
        text,
        extensions=["tables", "fenced_code", "toc"],
        extension_configs={"toc": {"slugify": slugify_unicode}},
    )
    with open(target, "w", encoding="utf-8") as page:
        page.write(HEAD + body + "\n</body>\n</html>\n")


if __name__ == "__main__":
    main()
