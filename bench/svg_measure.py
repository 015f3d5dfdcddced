#!/usr/bin/python3
"""The SVG's size and its pixels, measured on a folder of pages (the corpus by default).

For every page: the faithful and the compatible SVG (`nap svg`, one batch each, -j JOBS, their
peak memory), the faithful PNG at 1024 x 800 (`nap render --size 1024x800`), and the faithful
SVG rasterised at 1024 x 800 by rsvg-convert or headless chromium (--renderer). A pixel agrees
when every channel is within 64 of the PNG's. Prints the totals, the worst pages and a line a
page with --verbose; exits 1 when a target is missed (--check): the faithful SVGs at most 3 x
the compatible in all, every page agreeing on at least 99.5 % of its pixels (--check-pixels:
the pixels alone).

  bench/svg_measure.py build/ci/bin/nap [--pages ../shared/corpus] [--renderer chromium]

Needs python3-pil, python3-numpy, GNU time, and rsvg-convert (librsvg2-bin) or chromium.
"""
import argparse
import concurrent.futures
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

WIDTH, HEIGHT = 1024, 800


def peak_of(nap, command, pages, out, jobs, extra=()):
    """Runs one nap batch; returns its peak resident memory in MB (GNU time's count)."""
    time = "/usr/bin/time"
    report = out.parent / f"{out.name}.time"
    args = [time, "-f", "%M", "-o", str(report), nap, command, str(pages), "-r", "-d", str(out),
            "-j", str(jobs), "-q", "-f", *extra]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode not in (0, 2):
        sys.exit(f"{' '.join(args)} failed ({done.returncode}): {done.stderr.strip()}")
    return int(report.read_text().split()[-1]) / 1024.0


def rasterise(renderer, svg, png, page_html):
    if renderer == "rsvg":
        subprocess.run(["rsvg-convert", "-w", str(WIDTH), "-h", str(HEIGHT), "-o", str(png),
                        str(svg)], check=True, capture_output=True)
        return
    page_html.write_text(f'<!doctype html><html><body style="margin:0;background:#000">'
                         f'<img src="{svg.resolve().as_uri()}" width="{WIDTH}" '
                         f'height="{HEIGHT}" style="display:block"></body></html>')
    subprocess.run([shutil.which("chromium") or "chromium", "--headless", "--no-sandbox",
                    "--disable-gpu", "--hide-scrollbars", "--force-device-scale-factor=1",
                    f"--window-size={WIDTH},{HEIGHT}", f"--screenshot={png}",
                    page_html.resolve().as_uri()], check=True, capture_output=True, timeout=120)


def agreement(a_path, b_path):
    a = numpy.asarray(Image.open(a_path).convert("RGB"), dtype=numpy.int16)
    b = numpy.asarray(Image.open(b_path).convert("RGB"), dtype=numpy.int16)
    if a.shape != b.shape:
        return 0.0
    near = (numpy.abs(a - b) <= 64).all(axis=2)
    return float(near.mean())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("nap")
    parser.add_argument("--pages", default=str(pathlib.Path(__file__).resolve().parents[1].parent
                                               / "shared" / "corpus"))
    parser.add_argument("--renderer", choices=("rsvg", "chromium"), default="rsvg")
    parser.add_argument("-j", "--jobs", type=int, default=4)
    parser.add_argument("--keep", help="folder to keep the outputs in")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--compatible-pixels", action="store_true",
                        help="also the compatible SVGs' pixels against its PNG (not checked)")
    parser.add_argument("--check", action="store_true", help="exit 1 when a target is missed")
    parser.add_argument("--check-pixels", action="store_true",
                        help="exit 1 when a page misses the pixel target (not the sizes)")
    args = parser.parse_args()
    pages = pathlib.Path(args.pages)
    if not pages.is_dir():
        print(f"skipped: no pages at {pages} (give --pages FOLDER)")
        return 0
    work = pathlib.Path(args.keep or tempfile.mkdtemp(prefix="svg_measure."))
    work.mkdir(parents=True, exist_ok=True)
    nap = str(pathlib.Path(args.nap).resolve())
    faithful, compatible, png = work / "faithful", work / "compatible", work / "png"
    peaks = {
        "svg faithful": peak_of(nap, "svg", pages, faithful, args.jobs,
                                ("--reading", "faithful")),
        "svg compatible": peak_of(nap, "svg", pages, compatible, args.jobs,
                                  ("--reading", "compatible")),
    }
    peak_of(nap, "render", pages, png, args.jobs, ("--reading", "faithful", "--size",
                                                   f"{WIDTH}x{HEIGHT}"))
    svgs = sorted(faithful.rglob("*.svg"))

    def agree(svg, svg_root, png_root, raster):
        rel = svg.relative_to(svg_root)
        out = raster / rel.with_suffix(".png")
        out.parent.mkdir(parents=True, exist_ok=True)
        rasterise(args.renderer, svg, out, out.with_suffix(".html"))
        return agreement(out, png_root / rel.with_suffix(".png"))

    def one(svg):
        rel = svg.relative_to(faithful)
        other = compatible / rel
        return (str(rel), svg.stat().st_size, other.stat().st_size if other.exists() else 0,
                agree(svg, faithful, png, work / "raster"))

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        rows = list(pool.map(one, svgs))
        if args.compatible_pixels:
            cpng = work / "png-compatible"
            peak_of(nap, "render", pages, cpng, args.jobs, ("--reading", "compatible", "--size",
                                                           f"{WIDTH}x{HEIGHT}"))
            csvgs = sorted(compatible.rglob("*.svg"))
            cagree = list(pool.map(lambda s: agree(s, compatible, cpng, work / "raster-c"),
                                   csvgs))
    total_f = sum(r[1] for r in rows)
    total_c = sum(r[2] for r in rows)
    if args.verbose:
        for name, f, c, agree in rows:
            print(f"{name:40} faithful {f:>10} compatible {c:>10} agree {agree * 100:7.3f} %")
    worst = sorted(rows, key=lambda r: r[3])[:5]
    largest = sorted(rows, key=lambda r: -r[1])[:3]
    mean = sum(r[3] for r in rows) / max(len(rows), 1)
    print(f"pages: {len(rows)} ({pages}), rasterised by {args.renderer}")
    print(f"faithful SVG: {total_f / 1e6:.2f} MB in all; compatible: {total_c / 1e6:.2f} MB; "
          f"ratio {total_f / max(total_c, 1):.2f}")
    print("largest faithful: " + ", ".join(f"{r[0]} {r[1] / 1e6:.2f} MB" for r in largest))
    print(f"pixels within 64 of the PNG at {WIDTH}x{HEIGHT}: mean {mean * 100:.3f} %, worst "
          + ", ".join(f"{r[0]} {r[3] * 100:.3f} %" for r in worst))
    if args.compatible_pixels and cagree:
        cworst = sorted(zip(cagree, (str(s.relative_to(compatible)) for s in csvgs)))[:3]
        print(f"compatible SVGs' pixels: mean {sum(cagree) / len(cagree) * 100:.3f} %, "
              f"{sum(a < 0.995 for a in cagree)} pages under 99.5 %, worst "
              + ", ".join(f"{n} {a * 100:.3f} %" for a, n in cworst))
    print("peak memory (-j %d): " % args.jobs
          + ", ".join(f"{k} {v:.0f} MB" for k, v in peaks.items()))
    print(f"outputs in {work}")
    pixels_missed = bool(rows) and worst[0][3] < 0.995
    size_missed = total_f > 3 * total_c
    if (args.check and (pixels_missed or size_missed)) or (args.check_pixels and pixels_missed):
        print("a target is missed: " + ", ".join(
            what for what, missed in (("pixels", pixels_missed), ("sizes", size_missed)) if missed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
