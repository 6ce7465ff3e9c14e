"""Writes a short help video for the screenshots: an MP4 file of JPEG frames (each frame a
picture of its own, which GStreamer's JPEG decoder plays), drawn with PIL.

    make_help_video.py OUTFILE
"""
import io
import struct
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 480, 272
FRAMES, FPS = 48, 12
TIMESCALE = 1200


def box(kind, payload):
    return struct.pack(">I4s", 8 + len(payload), kind) + payload


def full_box(kind, version, flags, payload):
    return box(kind, struct.pack(">I", (version << 24) | flags) + payload)


MATRIX = struct.pack(">9I", 0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000)


def frame(index):
    picture = Image.new("RGB", (WIDTH, HEIGHT), (14, 38, 82))
    draw = ImageDraw.Draw(picture)
    # A transmitter outline with a stick that circles, and a bar that fills over the clip.
    draw.rounded_rectangle((140, 50, 340, 190), radius=24, outline=(144, 204, 255), width=4)
    for cx in (195, 285):
        draw.ellipse((cx - 30, 90, cx + 30, 150), outline=(144, 204, 255), width=3)
    step = index % 12
    offsets = [(0, -20), (14, -14), (20, 0), (14, 14), (0, 20), (-14, 14),
               (-20, 0), (-14, -14), (0, -20), (14, -14), (20, 0), (14, 14)]
    dx, dy = offsets[step]
    draw.ellipse((195 + dx - 8, 120 + dy - 8, 195 + dx + 8, 120 + dy + 8), fill=(80, 200, 255))
    draw.rectangle((60, 220, 420, 236), outline=(144, 204, 255), width=2)
    draw.rectangle((62, 222, 62 + int(356 * (index + 1) / FRAMES), 234), fill=(80, 200, 255))
    data = io.BytesIO()
    picture.save(data, "JPEG", quality=85)
    return data.getvalue()


def movie(frames):
    delta = TIMESCALE // FPS
    duration = delta * len(frames)
    ftyp = box(b"ftyp", b"isom" + struct.pack(">I", 512) + b"isomiso2mp41")
    mdat = box(b"mdat", b"".join(frames))
    first_sample = len(ftyp) + 8

    sample_entry = (b"\0" * 6 + struct.pack(">H", 1) + b"\0" * 16
                    + struct.pack(">HHIIIH", WIDTH, HEIGHT, 0x480000, 0x480000, 0, 1)
                    + bytes([10]) + b"Photo-JPEG".ljust(31, b"\0")
                    + struct.pack(">Hh", 0x18, -1))
    stbl = box(b"stbl",
               full_box(b"stsd", 0, 0, struct.pack(">I", 1) + box(b"jpeg", sample_entry))
               + full_box(b"stts", 0, 0, struct.pack(">III", 1, len(frames), delta))
               + full_box(b"stsc", 0, 0, struct.pack(">IIII", 1, 1, len(frames), 1))
               + full_box(b"stsz", 0, 0, struct.pack(">II", 0, len(frames))
                          + b"".join(struct.pack(">I", len(f)) for f in frames))
               + full_box(b"stco", 0, 0, struct.pack(">II", 1, first_sample)))
    minf = box(b"minf",
               full_box(b"vmhd", 0, 1, b"\0" * 8)
               + box(b"dinf", full_box(b"dref", 0, 0, struct.pack(">I", 1)
                                       + full_box(b"url ", 0, 1, b"")))
               + stbl)
    mdia = box(b"mdia",
               full_box(b"mdhd", 0, 0, struct.pack(">IIIIHH", 0, 0, TIMESCALE, duration, 0x55C4, 0))
               + full_box(b"hdlr", 0, 0, struct.pack(">I4s", 0, b"vide") + b"\0" * 12
                          + b"VideoHandler\0")
               + minf)
    tkhd = full_box(b"tkhd", 0, 3, struct.pack(">IIIII", 0, 0, 1, 0, duration) + b"\0" * 8
                    + struct.pack(">hhhH", 0, 0, 0, 0) + MATRIX
                    + struct.pack(">II", WIDTH << 16, HEIGHT << 16))
    mvhd = full_box(b"mvhd", 0, 0, struct.pack(">IIIIIH", 0, 0, TIMESCALE, duration, 0x10000, 0x100)
                    + b"\0" * 10 + MATRIX + b"\0" * 24 + struct.pack(">I", 2))
    moov = box(b"moov", mvhd + box(b"trak", tkhd + mdia))
    return ftyp + mdat + moov


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as f:
        f.write(movie([frame(i) for i in range(FRAMES)]))


if __name__ == "__main__":
    main()
