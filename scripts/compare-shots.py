#!/usr/bin/env python3
"""Compares two folders of frame pictures (PNG, 8-bit RGB or RGBA) taken from the same fixed replay,
for instance before and after a renderer change:

    LANEWAY_BENCH_SHOTS=/tmp/before build/bench_WindowBench --benchmark_filter=GameRun
    ... change, rebuild ...
    LANEWAY_BENCH_SHOTS=/tmp/after build/bench_WindowBench --benchmark_filter=GameRun
    scripts/compare-shots.py /tmp/before /tmp/after [--tolerance 3] [--max-share 0.002]

Per picture it prints the largest channel difference, the share of pixels that differ by more than the
tolerance, and fails (exit 1) when that share is over --max-share or a picture is missing. --diff DIR
writes a picture of where they differ (white) for each one that fails."""
import argparse
import os
import struct
import sys
import zlib

# The PNG reader the browser checks use.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from cdp import Image  # noqa: E402


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        image = Image(data)
    except ValueError as e:
        raise ValueError(f"{path}: {e}") from None
    return image.width, image.height, image.channels, image.rows


def write_mask_png(path, width, height, mask):
    raw = b"".join(b"\x00" + bytes(255 if m else 0 for m in row) for row in mask)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def compare(a_path, b_path, tolerance, diff_path):
    wa, ha, ca, ra = read_png(a_path)
    wb, hb, cb, rb = read_png(b_path)
    if (wa, ha) != (wb, hb):
        return None, f"sizes differ: {wa}x{ha} against {wb}x{hb}"
    worst, over, mask = 0, 0, []
    for y in range(ha):
        la, lb, row = ra[y], rb[y], []
        if ca == cb and la == lb:
            mask.append([False] * wa)
            continue
        for x in range(wa):
            d = max(abs(la[x * ca + k] - lb[x * cb + k]) for k in range(3))
            worst = max(worst, d)
            over += d > tolerance
            row.append(d > tolerance)
        mask.append(row)
    if diff_path:
        write_mask_png(diff_path, wa, ha, mask)
    return over / (wa * ha), f"largest difference {worst}, {over} pixels over {tolerance}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=3, help="channel difference (0..255) still taken as equal")
    parser.add_argument("--max-share", type=float, default=0.002, help="share of pixels allowed over the tolerance")
    parser.add_argument("--diff", help="folder for pictures of where failing frames differ")
    args = parser.parse_args()
    names = sorted(n for n in os.listdir(args.before) if n.endswith(".png"))
    if not names:
        print(f"no pictures in {args.before}")
        return 1
    failed = 0
    for name in names:
        other = os.path.join(args.after, name)
        if not os.path.exists(other):
            print(f"{name}: missing in {args.after}")
            failed += 1
            continue
        share, text = compare(os.path.join(args.before, name), other, args.tolerance, None)
        bad = share is None or share > args.max_share
        if bad and args.diff:
            os.makedirs(args.diff, exist_ok=True)
            compare(os.path.join(args.before, name), other, args.tolerance, os.path.join(args.diff, name))
        print(f"{name}: {text}" + (f" ({share:.3%})" if share is not None else "") + ("  FAILED" if bad else ""))
        failed += bad
    print(f"{len(names) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
