"""A small reader of uncompressed SWF files, for checking what a movie holds."""

import struct
from dataclasses import dataclass, field


class Bits:
    """Reads bit fields, most significant bit first."""

    def __init__(self, data: bytes, at: int = 0):
        self.data, self.bit = data, at * 8

    def unsigned(self, count: int) -> int:
        value = 0
        for _ in range(count):
            byte = self.data[self.bit // 8]
            value = value << 1 | (byte >> (7 - self.bit % 8)) & 1
            self.bit += 1
        return value

    def signed(self, count: int) -> int:
        value = self.unsigned(count)
        return value - (1 << count) if count and value >> (count - 1) else value

    def rect(self) -> tuple:
        width = self.unsigned(5)
        return tuple(self.signed(width) for _ in range(4))

    def byte_end(self) -> int:
        return (self.bit + 7) // 8


@dataclass
class SwfFile:
    signature: bytes
    version: int
    file_length: int
    frame_size: tuple  # xmin, xmax, ymin, ymax in twips
    frame_rate: float
    frame_count: int
    tags: list = field(default_factory=list)  # (code, body)

    def codes(self) -> list:
        return [code for code, _ in self.tags]

    def bodies(self, code: int) -> list:
        return [body for c, body in self.tags if c == code]


def read_swf(data: bytes) -> SwfFile:
    signature, version, length = data[:3], data[3], struct.unpack("<I", data[4:8])[0]
    bits = Bits(data, 8)
    size = bits.rect()
    at = bits.byte_end()
    rate, count = struct.unpack("<HH", data[at:at + 4])
    swf = SwfFile(signature, version, length, size, rate / 256, count)
    at += 4
    while at < len(data):
        header = struct.unpack("<H", data[at:at + 2])[0]
        at += 2
        code, body_length = header >> 6, header & 0x3F
        if body_length == 0x3F:
            body_length = struct.unpack("<I", data[at:at + 4])[0]
            at += 4
        swf.tags.append((code, data[at:at + body_length]))
        at += body_length
        if code == 0:
            break
    return swf


def edit_text_flags(body: bytes) -> int:
    """The first flag byte of a DefineEditText (HasText 0x80 … ReadOnly 0x08 …)."""
    bits = Bits(body, 2)
    bits.rect()
    return body[bits.byte_end()]
