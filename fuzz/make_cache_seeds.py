#!/usr/bin/env python3
"""Writes the cache reader's seed entries (fuzz/corpus/cache): whole little
picture and sound entries, each after the byte that picks its reader."""
import os
import struct

M = (1 << 64) - 1
GOLD = 0x9E3779B97F4A7C15


def checksum(b):
    h = 1469598103934665603
    i = 0
    while i + 8 <= len(b):
        (w,) = struct.unpack_from("<Q", b, i)
        h = ((h ^ w) * GOLD) & M
        h ^= h >> 29
        i += 8
    for c in b[i:]:
        h = ((h ^ c) * 1099511628211) & M
    return h


class Art:
    def __init__(self):
        self.out = bytearray(b"EMBART01")
        self.h = 0x2545F4914F6CDD1D

    def raw(self, b):
        self.h = ((self.h ^ checksum(b)) * GOLD) & M
        self.out += b

    def u32(self, v):
        self.raw(struct.pack("<I", v))

    def f32(self, v):
        self.raw(struct.pack("<f", v))

    def text(self, s):
        b = s.encode()
        self.u32(len(b))
        self.raw(b)

    def sprite(self, name, w, h):
        self.text(name)
        for v in (0.5, 0.5, 0, 2, 0, 2, 100):
            self.f32(v)
        self.u32(w)
        self.u32(h)
        self.raw(bytes((i * 37) & 255 for i in range(w * h * 4)))

    def done(self):
        return bytes(self.out) + struct.pack("<Q", self.h)


def clip(rate, channels, pcm):
    x = 1469598103934665603 ^ ((rate << 32) | channels) ^ ((len(pcm) * GOLD) & M)
    for s in pcm:
        x = ((x ^ (s & 0xFFFF)) * 1099511628211) & M
    return b"EMBCLIP1" + struct.pack("<IIQQ", rate, channels, len(pcm), x) + struct.pack("<%dh" % len(pcm), *pcm)


folder = os.path.join(os.path.dirname(__file__), "corpus", "cache")
os.makedirs(folder, exist_ok=True)
a = Art()
a.u32(2)
a.text("UI/Dot")
a.sprite("Dot", 2, 2)
a.text("UI/Empty")
a.sprite("", 0, 0)
a.u32(1)
a.text("Set")
a.u32(2)
a.sprite("A", 1, 3)
a.sprite("B", 3, 1)
seeds = {
    "art_two_sprites_and_a_set": b"\0" + a.done(),
    "art_empty": b"\0" + (lambda e: (e.u32(0), e.u32(0), e.done())[2])(Art()),
    "clip_mono": b"\1" + clip(44100, 1, [0, 1000, -1000, 32767, -32768, 5]),
    "clip_stereo": b"\1" + clip(22050, 2, [1, -1, 2, -2]),
}
for name, data in seeds.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
