"""Reading PC Screen Font files (PSF1 and PSF2, optionally gzip-compressed) with their
Unicode tables. Only what the font generators need."""

import gzip
import struct

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01       # 512 glyphs in place of 256
PSF1_MODEHASTAB = 0x02    # a Unicode table follows the glyphs
PSF1_SEPARATOR = 0xFFFF   # ends one glyph's entry in the table
PSF1_STARTSEQ = 0xFFFE    # starts combining sequences, which we skip
PSF2_MAGIC = b"\x72\xb5\x4a\x86"
PSF2_HAS_UNICODE_TABLE = 0x01
PSF2_SEPARATOR = 0xFF
PSF2_STARTSEQ = 0xFE


class PsfFont:
    def __init__(self, width, height, glyphs, unicode_map):
        self.width = width
        self.height = height
        self.glyphs = glyphs            # list of bytes objects, one per glyph
        self.unicode_map = unicode_map  # code point -> glyph index (first glyph that lists it)

    def rows(self, code_point):
        """The glyph rows of a code point, or None when the font lacks it."""
        index = self.unicode_map.get(code_point)
        if index is None:
            return None
        return self.glyphs[index]


def _read_bytes(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    return data


def _psf1(data):
    mode, charsize = data[2], data[3]
    count = 512 if mode & PSF1_MODE512 else 256
    offset = 4
    glyphs = [data[offset + i * charsize: offset + (i + 1) * charsize] for i in range(count)]
    umap = {}
    if mode & PSF1_MODEHASTAB:
        pos = offset + count * charsize
        glyph = 0
        in_sequence = False
        while pos + 1 < len(data) and glyph < count:
            value = struct.unpack_from("<H", data, pos)[0]
            pos += 2
            if value == PSF1_SEPARATOR:
                glyph += 1
                in_sequence = False
            elif value == PSF1_STARTSEQ:
                in_sequence = True
            elif not in_sequence:
                umap.setdefault(value, glyph)
    return PsfFont(8, charsize, glyphs, umap)


def _psf2(data):
    (_magic, _version, header_size, flags, count, charsize, height,
     width) = struct.unpack_from("<8I", data)
    if width != 8:
        raise ValueError("only 8-pixel-wide fonts are supported")
    glyphs = [data[header_size + i * charsize: header_size + (i + 1) * charsize]
              for i in range(count)]
    umap = {}
    if flags & PSF2_HAS_UNICODE_TABLE:
        pos = header_size + count * charsize
        glyph = 0
        in_sequence = False
        while pos < len(data) and glyph < count:
            lead = data[pos]
            if lead == PSF2_SEPARATOR:
                glyph += 1
                in_sequence = False
                pos += 1
                continue
            if lead == PSF2_STARTSEQ:
                in_sequence = True
                pos += 1
                continue
            length = 1 if lead < 0x80 else 2 if lead < 0xE0 else 3 if lead < 0xF0 else 4
            if not in_sequence:
                umap.setdefault(ord(data[pos:pos + length].decode("utf-8")), glyph)
            pos += length
    return PsfFont(width, height, glyphs, umap)


def load_psf(path):
    data = _read_bytes(path)
    if data[:2] == PSF1_MAGIC:
        return _psf1(data)
    if data[:4] == PSF2_MAGIC:
        return _psf2(data)
    raise ValueError(f"{path}: not a PSF font")
