#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture: the tutorial battle of a
# fresh data folder, the bot playing it, drawn offscreen at the phone-sized
# window the game opens. The game writes its PNGs uncompressed; python3's zlib
# packs this one to a fraction of that (the pixels stay the same).
#
# Usage: scripts/make-screenshot.sh [GAME] [OUT]
#   GAME  the game program (default build-play/src/emberlode, else build-test/src/emberlode)
#   OUT   where the picture goes (default docs/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-}"
out="${2:-docs/screenshot.png}"
case "$game" in -h|--help) sed -n '2,9p' "$0"; exit 0 ;; esac
if [ -z "$game" ]; then
  for g in build-play/src/emberlode build-test/src/emberlode; do
    [ -x "$g" ] && { game="$g"; break; }
  done
fi
[ -n "$game" ] && [ -x "$game" ] ||
  { echo "make-screenshot: no game program: build it first (the README's play or test command), or name it" >&2; exit 2; }
mkdir -p "$(dirname "$out")"
work="$(mktemp -d "${TMPDIR:-/tmp}/emberlode-screenshot.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Eight seconds in, the first hand is dealt and it is the player's turn.
"$game" --offscreen --seed 1 --data-dir "$work/data" --analytics off --scene CombatScene --autoplay \
  --screenshot "$work/raw.png" --screenshot-at 8 >"$work/log" 2>&1 ||
  { echo "make-screenshot: the game failed:" >&2; tail -20 "$work/log" >&2; exit 1; }

if ! command -v python3 >/dev/null; then
  echo "make-screenshot: no python3, so the picture stays uncompressed" >&2
  cp "$work/raw.png" "$out"
  exit 0
fi
python3 - "$work/raw.png" "$out" <<'PY'
# Re-encodes a PNG of 8-bit RGB or RGBA scanlines: each row with the filter
# that leaves the smallest sum (the usual rule of thumb), then zlib at level 9.
import struct, sys, zlib

src, dst = sys.argv[1], sys.argv[2]
data = open(src, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat, ihdr = 8, b"", None
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        ihdr = body
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
w, h, depth, color = struct.unpack(">IIBB", ihdr[:10])
assert depth == 8 and color in (2, 6), "only 8-bit RGB or RGBA"
bpp = 3 if color == 2 else 4
stride = w * bpp
raw = zlib.decompress(idat)
rows = []
for y in range(h):
    line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
    assert line[0] == 0, "the game's PNGs are unfiltered"
    rows.append(line[1:])

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)

def filtered(kind, row, up):
    out = bytearray(stride)
    for i in range(stride):
        a = row[i - bpp] if i >= bpp else 0
        b = up[i]
        c = up[i - bpp] if i >= bpp else 0
        pred = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
        out[i] = (row[i] - pred) & 0xFF
    return out

packed = bytearray()
up = bytes(stride)
for row in rows:
    tries = [filtered(k, row, up) for k in range(5)]
    kind = min(range(5), key=lambda k: sum(v if v < 128 else 256 - v for v in tries[k]))
    best = tries[kind]
    packed += bytes([kind]) + best
    up = row

def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(packed), 9)) + chunk(b"IEND", b"")
open(dst, "wb").write(png)
PY
echo "make-screenshot: $out ($(wc -c <"$out") bytes)"
