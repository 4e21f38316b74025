#!/usr/bin/env bash
# Regenerates the image test fixtures in tests/graphics/fixtures/ with ImageMagick 6 and records
# what ImageMagick reads from each file as <file>.txt (its txt: pixel enumeration, displayed
# orientation, 8 bits per channel). The tests compare our readers with those texts.
#
# The listings use -auto-orient: ImageMagick keeps bottom-up targa rows in file order and only
# records the orientation, so without it the listing would be upside down. ImageMagick writes
# no 4-bit run-length bitmaps; the tests build that one byte by byte.
#
# Variants ImageMagick cannot write (top-down bitmaps, a 40-byte-header bitmap with appended
# 565 masks) are derived here from ImageMagick's own files by moving bytes, and take the text of
# the file they came from. Run from anywhere; needs /usr/bin/convert and python3.
set -euo pipefail

convert=/usr/bin/convert
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/tests/graphics/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# 13 x 9 source: distinct colours, with runs of one colour at the left of each row so the
# run-length encoders emit repeat packets as well as literal ones.
python3 - "$work/src.ppm" <<'PY'
import sys
w, h = 13, 9
data = bytearray()
for y in range(h):
    for x in range(w):
        if x < 5:
            data += bytes(((y * 31) % 256, (200 - y * 17) % 256, (y * 53 + 10) % 256))
        else:
            data += bytes(((x * 19 + y * 7) % 256, (x * 5 + y * 29) % 256, (x * 11 + y * 3 + 100) % 256))
open(sys.argv[1], "wb").write(b"P6\n%d %d\n255\n" % (w, h) + data)
PY
src=$work/src.ppm
alpha=(-alpha set -channel A -fx '(i+j)/20' +channel)

bmp3() {  # bmp3 <name> <convert arguments...>
    local name=$1
    shift
    "$convert" "$src" "$@" "BMP3:$out/$name"
    "$convert" "$out/$name" -auto-orient -depth 8 txt:- > "$out/$name.txt"
}
bmp5() {
    local name=$1
    shift
    "$convert" "$src" "$@" "BMP:$out/$name"
    "$convert" "$out/$name" -auto-orient -depth 8 txt:- > "$out/$name.txt"
}
tga() {
    local name=$1
    shift
    "$convert" "$src" "$@" "TGA:$out/$name"
    "$convert" "$out/$name" -auto-orient -depth 8 txt:- > "$out/$name.txt"
}

bmp3 bmp1.bmp +dither -colors 2 -compress None
bmp3 bmp4.bmp +dither -colors 16 -compress None
bmp3 bmp8.bmp +dither -colors 200 -compress None
bmp3 bmp8rle.bmp +dither -colors 200 -compress RLE
bmp3 bmp24.bmp -type TrueColor
bmp5 bmp555.bmp -define bmp:subtype=RGB555
bmp5 bmp565.bmp -define bmp:subtype=RGB565
bmp5 bmp32.bmp "${alpha[@]}"

tga tga8map.tga +dither -colors 40 -type Palette
tga tga8maprle.tga +dither -colors 40 -type Palette -compress RLE
tga tga8grey.tga -type Grayscale
tga tga16.tga -type TrueColor -depth 5
tga tga16rle.tga -type TrueColor -depth 5 -compress RLE
tga tga24.tga -type TrueColor
tga tga24rle.tga -type TrueColor -compress RLE
tga tga24top.tga -type TrueColor -orient TopLeft
tga tga24toprle.tga -type TrueColor -orient TopLeft -compress RLE
tga tga32.tga "${alpha[@]}"
tga tga32rle.tga "${alpha[@]}" -compress RLE

# Derived bitmaps: top-down copies (negative height, rows reversed) and a 40-byte header with
# the three 565 masks appended, as older writers store bit fields.
python3 - "$out" <<'PY'
import struct, sys, shutil
out = sys.argv[1]

def topdown(name, target):
    b = bytearray(open(f"{out}/{name}", "rb").read())
    offset = struct.unpack_from("<I", b, 10)[0]
    width, height = struct.unpack_from("<ii", b, 18)
    bits = struct.unpack_from("<H", b, 28)[0]
    stride = ((width * bits + 31) // 32) * 4
    rows = [b[offset + i * stride: offset + (i + 1) * stride] for i in range(height)]
    b[offset: offset + stride * height] = b"".join(reversed(rows))
    struct.pack_into("<i", b, 22, -height)
    open(f"{out}/{target}", "wb").write(b)
    shutil.copy(f"{out}/{name}.txt", f"{out}/{target}.txt")

def header40(name, target):
    b = open(f"{out}/{name}", "rb").read()
    offset = struct.unpack_from("<I", b, 10)[0]
    info = bytearray(b[14:54])
    struct.pack_into("<I", info, 0, 40)
    masks = b[54:66]
    pixels = b[offset:]
    head = bytearray(b"BM" + struct.pack("<III", 0, 0, 66))
    data = head + info + masks + pixels
    struct.pack_into("<I", data, 2, len(data))
    open(f"{out}/{target}", "wb").write(data)
    shutil.copy(f"{out}/{name}.txt", f"{out}/{target}.txt")

topdown("bmp8.bmp", "bmp8top.bmp")
topdown("bmp24.bmp", "bmp24top.bmp")
header40("bmp565.bmp", "bmp565v3.bmp")
PY
echo "fixtures written to $out"
