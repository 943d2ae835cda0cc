#!/usr/bin/python3
"""Makes the report font: a copy of one face of Noto Sans CJK whose character map names each
glyph by the one character it is drawn for.

The CJK font draws a radical and its ideograph (U+2EDA and 页), or an extension-A character
and a common one (U+3B35 and 胶), with one glyph. A PDF's text layer can give a glyph only one
character, and the PDF writer takes the lowest code point that maps to it, so copied or
searched text showed the radical. The copy leaves out the two radical blocks and every code
point that would take the name of a glyph from the character the font draws it for (a GB2312
character first, then a unified ideograph). Those few characters fall back to another font.

The copy is a modified version under the SIL Open Font License of the original, so it gets a
family name of its own.

usage: exact_text_font.py SOURCE.ttc SOURCE_FAMILY FAMILY STYLE OUTPUT.otf
"""
import collections
import os
import sys

from fontTools.ttLib import TTCollection, TTFont

RADICALS = range(0x2E80, 0x2FE0)


def rank(cp):
    try:
        chr(cp).encode("gb2312")
        return (0, cp)
    except UnicodeEncodeError:
        pass
    return (1 if 0x4E00 <= cp <= 0x9FFF else 2, cp)


def left_out(cmap):
    by_glyph = collections.defaultdict(list)
    for cp, glyph in cmap.items():
        by_glyph[glyph].append(cp)
    out = {cp for cp in cmap if cp in RADICALS}
    for cps in by_glyph.values():
        kept = [cp for cp in cps if cp not in out]
        if len(kept) < 2:
            continue
        chosen = min(kept, key=rank)
        out.update(cp for cp in kept if cp < chosen)
    return out


def rename(font, family, style):
    full = family if style == "Regular" else family + " " + style
    postscript = (family + "-" + style).replace(" ", "")
    names = font["name"]
    names.names = [n for n in names.names if n.nameID not in (1, 2, 3, 4, 6, 16, 17)]
    for platform, encoding, lang in ((3, 1, 0x409), (1, 0, 0)):
        for name_id, text in ((1, family), (2, style), (3, postscript), (4, full), (6, postscript)):
            names.setName(text, name_id, platform, encoding, lang)


def face_number(source, source_family):
    faces = TTCollection(source, lazy=True).fonts
    for number, face in enumerate(faces):
        if face["name"].getDebugName(1) == source_family:
            return number
    sys.exit("%s: no face of the family %s" % (source, source_family))


def main(source, source_family, family, style, output):
    # Tables other than the character map and the names are copied as they are, which keeps
    # the step to a few seconds.
    font = TTFont(source, fontNumber=face_number(source, source_family), lazy=True,
                  recalcBBoxes=False, recalcTimestamp=False)
    gone = left_out(font.getBestCmap())
    for table in font["cmap"].tables:
        if table.format in (4, 12):
            for cp in gone:
                table.cmap.pop(cp, None)
        elif table.format == 14:
            for selector, pairs in list(table.uvsDict.items()):
                table.uvsDict[selector] = [p for p in pairs if p[0] not in gone]
    rename(font, family, style)
    # A step that fails half-way leaves no font behind that the build would take as made.
    font.save(output + ".part")
    os.replace(output + ".part", output)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
