"""A small reader of uncompressed SWF files, for checking what a movie holds. Its tags
are named as vantor-dump (VANTOR_DUMP) names them, from the dump's own table, so that
an expectation reads like the dump and stays apart from the writer's codes."""

import os
import re
import struct
import subprocess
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
    tags: list = field(default_factory=list)  # (name, body), End included

    def names(self) -> list:
        return [name for name, _ in self.tags]

    def bodies(self, name: str) -> list:
        return [body for n, body in self.tags if n == name]


def dump_names(path) -> list:
    """The tags of the file at `path` as the dump lists them; a code it does not know is "unknown"."""
    dump = subprocess.run([os.environ["VANTOR_DUMP"], path], capture_output=True, text=True, errors="replace",
                          check=True)
    return re.findall(r"^\[\d+\] (\w+)", dump.stdout, re.MULTILINE)


def read_swf(path) -> SwfFile:
    with open(path, "rb") as file:
        data = file.read()
    signature, version, length = data[:3], data[3], struct.unpack("<I", data[4:8])[0]
    bits = Bits(data, 8)
    size = bits.rect()
    at = bits.byte_end()
    rate, count = struct.unpack("<HH", data[at:at + 4])
    swf = SwfFile(signature, version, length, size, rate / 256, count)
    at += 4
    bodies = []
    while at < len(data):
        header = struct.unpack("<H", data[at:at + 2])[0]
        at += 2
        code, body_length = header >> 6, header & 0x3F
        if body_length == 0x3F:
            body_length = struct.unpack("<I", data[at:at + 4])[0]
            at += 4
        bodies.append(data[at:at + body_length])
        at += body_length
        if code == 0:
            break
    names = dump_names(path)
    if len(names) != len(bodies):
        raise ValueError(f"{path}: the dump lists {len(names)} tags, the reader found {len(bodies)}")
    swf.tags = list(zip(names, bodies))
    return swf


def edit_text_flags(body: bytes) -> int:
    """The first flag byte of a DefineEditText (HasText 0x80 … ReadOnly 0x08 …)."""
    bits = Bits(body, 2)
    bits.rect()
    return body[bits.byte_end()]
