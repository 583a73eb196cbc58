#!/usr/bin/env python3
"""Designer forms stored as Designer writes them: one element a line, one space of indent a level.

    scripts/ui-format.py FILE.ui...           rewrites the forms in place
    scripts/ui-format.py --check FILE.ui...   lists the forms not stored so, exit 1 if any
    scripts/ui-format.py --check DIR          the same for every form under DIR

The rewrite changes only white space between elements, so uic makes the same code from it.
"""
import os
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr


def write(element, depth, out):
    indent = ' ' * depth
    attrs = ''.join(' %s=%s' % (k, quoteattr(v)) for k, v in element.attrib.items())
    children = list(element)
    text = element.text or ''
    if children:
        if text.strip():
            raise ValueError('mixed text and elements in <%s>' % element.tag)
        out.append('%s<%s%s>' % (indent, element.tag, attrs))
        for child in children:
            if (child.tail or '').strip():
                raise ValueError('text after <%s>' % child.tag)
            write(child, depth + 1, out)
        out.append('%s</%s>' % (indent, element.tag))
    elif text:
        out.append('%s<%s%s>%s</%s>' % (indent, element.tag, attrs, escape(text), element.tag))
    else:
        out.append('%s<%s%s/>' % (indent, element.tag, attrs))


def formatted(raw):
    root = ET.fromstring(raw.encode('utf-8'))
    out = []
    write(root, 0, out)
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + '\n'.join(out) + '\n'


def main(argv):
    check = '--check' in argv
    paths = []
    for arg in (a for a in argv if a != '--check'):
        if os.path.isdir(arg):
            for folder, dirs, files in os.walk(arg):
                dirs[:] = sorted(d for d in dirs if not d.startswith('.') and not d.startswith('build'))
                paths += [os.path.join(folder, f) for f in sorted(files) if f.endswith('.ui')]
        else:
            paths.append(arg)
    bad = []
    for path in paths:
        with open(path, encoding='utf-8') as f:
            raw = f.read()
        try:
            want = formatted(raw)
        except (ET.ParseError, ValueError) as e:
            print('%s: %s' % (path, e), file=sys.stderr)
            bad.append(path)
            continue
        if raw == want:
            continue
        if check:
            bad.append(path)
            print('%s: not stored one element a line (scripts/ui-format.py %s)' % (path, path), file=sys.stderr)
        else:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(want)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
