#!/usr/bin/python3
"""Colour-vision check of a screenshot.

Simulates protanopia, deuteranopia and tritanopia on a PNG (the full-severity matrices of
Machado, Oliveira and Fernandes 2009, applied in linear RGB) and writes one image per
deficiency, plus a strip with the original and the three side by side. With --palette it
also prints, for each vision, the smallest colour difference (CIE76 delta E) between any
two of the given hex colours, to check that bands stay apart.

    tools/colour_vision.py shot.png OUTDIR [--crop x0,y0,x1,y1] [--palette 56b4e9,d55e00,...]

Needs python3-pil and python3-numpy (Debian packages); the game's build and tests do not.
"""
import argparse
import os
import sys

import numpy as np
from PIL import Image

MATRICES = {
    "protanopia": [[0.152286, 1.052583, -0.204868],
                   [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968],
                     [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
    "tritanopia": [[1.255528, -0.076749, -0.178779],
                   [-0.078411, 0.930809, 0.147602],
                   [0.004733, 0.691367, 0.303900]],
}


def to_linear(c):
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def to_srgb(l):
    l = np.clip(l, 0, 1)
    return np.where(l <= 0.0031308, l * 12.92, 1.055 * l ** (1 / 2.4) - 0.055)


def simulate(rgb, vision):
    """rgb: float array (..., 3) in 0..1 sRGB."""
    return to_srgb(to_linear(rgb) @ np.array(MATRICES[vision]).T)


def to_lab(rgb):
    xyz = to_linear(rgb) @ np.array([[0.4124, 0.3576, 0.1805], [0.2126, 0.7152, 0.0722],
                                     [0.0193, 0.1192, 0.9505]]).T
    xyz = xyz / np.array([0.95047, 1.0, 1.08883])
    f = np.where(xyz > 0.008856, np.cbrt(xyz), 7.787 * xyz + 16 / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]),
                     200 * (f[..., 1] - f[..., 2])], -1)


def palette_report(hexes):
    colours = np.array([[int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] for h in hexes])
    for vision in ["normal"] + list(MATRICES):
        seen = colours if vision == "normal" else simulate(colours, vision)
        lab = to_lab(seen)
        worst = min((np.linalg.norm(lab[i] - lab[j]), hexes[i], hexes[j])
                    for i in range(len(hexes)) for j in range(i + 1, len(hexes)))
        print(f"{vision:13s} smallest delta E {worst[0]:5.1f} ({worst[1]} / {worst[2]})")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("png")
    ap.add_argument("outdir")
    ap.add_argument("--crop", help="x0,y0,x1,y1 in pixels")
    ap.add_argument("--palette", help="comma-separated hex colours")
    args = ap.parse_args()

    img = Image.open(args.png).convert("RGB")
    if args.crop:
        img = img.crop(tuple(int(v) for v in args.crop.split(",")))
    rgb = np.asarray(img, dtype=np.float64) / 255
    os.makedirs(args.outdir, exist_ok=True)
    stem = os.path.splitext(os.path.basename(args.png))[0]
    strip = Image.new("RGB", (img.width * 4, img.height))
    strip.paste(img, (0, 0))
    for k, vision in enumerate(MATRICES, start=1):
        out = Image.fromarray((simulate(rgb, vision) * 255 + 0.5).astype(np.uint8))
        out.save(os.path.join(args.outdir, f"{stem}_{vision}.png"))
        strip.paste(out, (img.width * k, 0))
    strip.save(os.path.join(args.outdir, f"{stem}_visions.png"))
    if args.palette:
        palette_report([h.strip().lstrip("#") for h in args.palette.split(",")])
    return 0


if __name__ == "__main__":
    sys.exit(main())
