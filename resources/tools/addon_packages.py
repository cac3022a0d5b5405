#!/usr/bin/env python3
"""Writes the operator files and descriptors of the add-on packages that ship with
the program (resources/program/addons/<package>/).

The built-in catalogue marks the operators that reach a user only through an
add-on package with a version the dock does not load on its own (4 and 14). This
script takes exactly those definitions, with their controls as they stand, sets
their version to one the loader accepts, gives some of them the packages' own
defaults (PACKAGE_DEFAULTS) and splits them by their category into three packages. Run it again after the catalogue changes:

    python3 resources/tools/addon_packages.py
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "gui", "postprocessing", "PPOperators.xml")
OUT = os.path.join(ROOT, "resources", "program", "addons")

# The value every package's "Addon/hash" carries (the program's format marker).
IDENTITY = 0x54414B31
ADDON_VERSIONS = {"4", "14"}
LOADED_VERSION = "1"

PACKAGES = [
    # folder, display name, operator types, texture groups, preset prefix
    ("tavrin_artwork", "Tavrin Kunst und Verfremdung", ("artwork", "geometry"),
     ("2d", "nat", "li"), "tavrinaddon_artwork_"),
    ("tavrin_colorlight", "Tavrin Farbe und Licht", ("color", "exposure"),
     ("2d", "cd0", "cd2", "li"), "tavrinaddon_colorlight_"),
    ("tavrin_detail", "Tavrin Detail und Weichzeichnung", ("enhance", "smooth", "tonemapping"),
     ("2d", "li"), "tavrinaddon_detail_"),
]
GROUPS = ("2d", "3d", "an", "li", "nat", "cd0", "cd2")

# Defaults the packages give where the catalogue's own would leave a user who picks
# the operator with a picture that shows nothing of it, or nothing usable (the
# catalogue keeps its own for its hidden entries). Only sliders whose operator
# description leaves the default to us take one here: where the description gives
# a default, the package keeps it, even where it is neutral on purpose. Slider
# positions, 0..1 of the slider's range, by kernel and slider name; "name#n" is
# the n-th slider of that name.
PACKAGE_DEFAULTS = {
    # drawings and paintings that otherwise come out black, white or lost
    ("MP_calcPixelLightPaint", "Blenden"): "0.6",
    ("MP_calcPixelColorPencilPaint", "Linienstärke"): "0.7",
    ("MP_calcPixelColorPencilPaint", "Linienhärte"): "0.7",
    ("MP_calcPixelPopart", "Anzahl"): "0.0",
    # scenery that otherwise draws next to nothing
    ("MP_calcPixelStars", "Dichte"): "1.0",
    ("MP_calcPixelStars", "Größe"): "1.0",
    ("MP_calcPixelStars", "Himmelschärfe"): "0.0",
    ("MP_calcPixelSnow", "Dichte"): "1.0",
    ("MP_calcPixelSnow", "Größe"): "1.0",
    ("MP_calcPixelSnow", "Intensität"): "1.0",
    ("MP_calcPixelAirBubbles", "Dichte"): "0.8",
    ("MP_calcPixelAirBubbles", "Größe"): "0.7",
    ("MP_calcPixelAirBubbles", "Intensität"): "0.9",
    # corrections that otherwise start at their neutral point
    ("MP_calcPixelBWcorrection", "Weiß"): "0.65",
    ("MP_calcPixelBWcorrection", "Schwarz"): "0.35",
    ("MP_calcPixelTiltGamma", "Helligkeit"): "0.7",
}


def with_package_defaults(block, kernel):
    for (k, slider), value in PACKAGE_DEFAULTS.items():
        if k != kernel:
            continue
        name, _, nth = slider.partition("#")
        pattern = r'<slider [^>]*name="%s"[^>]*default="([^"]*)"' % re.escape(name)
        found = list(re.finditer(pattern, block))
        index = int(nth or 1) - 1
        if index >= len(found):
            sys.exit("%s has no slider %s" % (kernel, slider))
        m = found[index]
        block = block[:m.start(1)] + value + block[m.end(1):]
    return block


def main():
    text = open(CATALOGUE, encoding="utf-8").read()
    header_end = text.index("<operators>")
    header = text[:header_end]
    blocks = re.findall(r"(  <operator [^>]*>.*?</operator>\n)", text, re.S)
    chosen = {p[0]: [] for p in PACKAGES}
    total = 0
    for block in blocks:
        tag = re.match(r"  <operator [^>]*>", block).group(0)
        version = re.search(r' version="(\d+)"', tag).group(1)
        if version not in ADDON_VERSIONS:
            continue
        kind = re.search(r' type="([a-z]+)"', tag).group(1)
        package = next((p for p in PACKAGES if kind in p[2]), None)
        if package is None:
            sys.exit("no package takes operators of type %s" % kind)
        new_tag = tag.replace(' version="%s"' % version, ' version="%s"' % LOADED_VERSION, 1)
        kernel = re.search(r' kernel="([^"]+)"', tag).group(1)
        chosen[package[0]].append(with_package_defaults(block.replace(tag, new_tag, 1), kernel))
        total += 1
    for folder, name, kinds, groups, prefix in PACKAGES:
        base = os.path.join(OUT, folder)
        os.makedirs(os.path.join(base, "xml"), exist_ok=True)
        os.makedirs(os.path.join(base, "settings"), exist_ok=True)
        with open(os.path.join(base, "xml", folder + ".xml"), "w", encoding="utf-8", newline="\n") as f:
            f.write(header + "<operators>\n" + "".join(chosen[folder]) + "</operators>\n")
        lines = ["[Addon]", "name=" + name]
        for g in GROUPS:
            lines.append("textures_%s=%s" % (g, "true" if g in groups else "false"))
        lines += [
            "ppxml=%s.xml" % folder, "settings=settings", "textures=textures", "xml=xml",
            "presets=" + prefix, "hash=%d" % IDENTITY, "addonversion=1", "family=6",
            "majorversion=3", "minorversion=21", "buildversion=2375",
        ]
        with open(os.path.join(base, folder + ".praddon"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        print("%s: %d operators" % (folder, len(chosen[folder])))
    print("%d operators in %d packages" % (total, len(PACKAGES)))


if __name__ == "__main__":
    main()
