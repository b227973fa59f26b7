#!/usr/bin/python3
"""The pages of the billing report drawn with a plain ReportLab canvas.

Reads the items that billing_layouts_bench leaves beside its PDF (rb-<orders>.items:
texts with their font and place, lines, boxes), loads them into memory, then
times only the drawing and the writing of the PDF: the same rows in the same
layout shape, the same TrueType faces embedded as subsets. Prints the
medians of the runs' wall-clock and processor times (on a shared machine
the processor time is the one to compare with the benchmark's CPU column).

    /usr/bin/python3 bench/billing/layouts/reportlab_canvas.py DIR/rb-20000.items [RUNS]

Needs the Debian package python3-reportlab.
"""
import os
import statistics
import sys
import tempfile
import time

from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

FACES = {
    ("Arial", False): ("Arial", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
    ("Arial", True): ("Arial-Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
    ("Verdana", False): ("Verdana", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
}
PAGE = (595.2756, 841.8898)  # A4 in points


def load(path):
    pages = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            kind, page, rest = line.rstrip("\n").split(" ", 2)
            page = int(page)
            while len(pages) <= page:
                pages.append([])
            if kind == "T":
                x, y, family, bold, size, text = rest.split(" ", 5)
                name = FACES[(family.replace("_", " "), bold == "1")][0]
                pages[page].append(("T", float(x), float(y), name, float(size), text))
            elif kind == "L":
                x1, y1, x2, y2, w = map(float, rest.split(" "))
                pages[page].append(("L", x1, y1, x2, y2, w))
            elif kind == "R":
                x, y, w, h, fill, border, weight = rest.split(" ")
                pages[page].append(("R", float(x), float(y), float(w), float(h), fill, border,
                                    float(weight)))
    return pages


def draw(pages, out):
    c = canvas.Canvas(out, pagesize=PAGE)
    height = PAGE[1]
    for items in pages:
        font = None
        for item in items:
            kind = item[0]
            if kind == "T":
                _, x, y, name, size, text = item
                if font != (name, size):
                    c.setFont(name, size)
                    font = (name, size)
                c.drawString(x, height - y, text)
            elif kind == "L":
                _, x1, y1, x2, y2, w = item
                c.setLineWidth(w)
                c.line(x1, height - y1, x2, height - y2)
            else:
                _, x, y, w, h, fill, border, weight = item
                if fill != "-":
                    c.setFillColor(fill)
                if border != "-":
                    c.setStrokeColor(border)
                    c.setLineWidth(weight)
                c.rect(x, height - y - h, w, h, stroke=int(border != "-"), fill=int(fill != "-"))
                c.setFillColor("#000000")
                c.setStrokeColor("#000000")
        c.showPage()
    c.save()


def main():
    items = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    for name, path in FACES.values():
        pdfmetrics.registerFont(TTFont(name, path))
    pages = load(items)
    out = os.path.join(tempfile.mkdtemp(), "reportlab.pdf")
    wall, cpu = [], []
    for _ in range(runs):
        start, start_cpu = time.perf_counter(), time.process_time()
        draw(pages, out)
        wall.append(time.perf_counter() - start)
        cpu.append(time.process_time() - start_cpu)
    size = os.path.getsize(out)
    print(f"reportlab pages={len(pages)} runs={runs} median_wall_s={statistics.median(wall):.3f} "
          f"median_cpu_s={statistics.median(cpu):.3f} bytes_per_page={size / max(len(pages), 1):.0f}")


if __name__ == "__main__":
    main()
