// The page's app icons, drawn from the game's own pixel art (assets/art): the quiz host on the
// white stage, framed in sky blue, scaled by whole numbers so every pixel stays square.
//   node web/icons.mjs <art file> <folder>   writes icon-192.png and icon-512.png there
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

import { crc } from './crc32.mjs';

// The four colours of the 320x200 mode (toolkit/colours.h: VGA levels 0..63, made 0..255).
const LEVELS = [[0, 0, 0], [0, 44, 63], [63, 33, 0], [63, 63, 63]];
const PALETTE = LEVELS.map((rgb) => rgb.map((v) => Math.floor((v * 255 + 31) / 63)));
const INDEX = { '.': 0, b: 1, o: 2, w: 3 };
const SIZES = [192, 512];
const MARGIN = 0.1;  // of the side, each way: the frame and room around the picture

const [artFile, folder] = process.argv.slice(2);
if (!artFile || !folder) {
  console.error('usage: node icons.mjs <art file> <folder>');
  process.exit(2);
}

// The art's rows, as palette indices (a blank or '-' leaves the white stage showing).
const rows = readFileSync(artFile, 'latin1').split(/\r?\n/)
  .filter((line) => line && !line.startsWith('#'))
  .map((line) => Array.from(line, (c) => INDEX[c] ?? INDEX.w));
const artHeight = rows.length;
const artWidth = Math.max(...rows.map((r) => r.length));

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, tail]);
}

// An indexed PNG of size x size, one byte per pixel.
function png(size, pixels) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per index
  header[9] = 3;  // indexed colour
  const raw = Buffer.alloc(size * (size + 1));
  for (let y = 0; y < size; y++) {
    raw[y * (size + 1)] = 0;  // no filter
    raw.set(pixels.subarray(y * size, (y + 1) * size), y * (size + 1) + 1);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', Buffer.from(PALETTE.flat())),
    chunk('IDAT', deflateSync(raw, { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

for (const size of SIZES) {
  const pixels = new Uint8Array(size * size).fill(INDEX.b);
  const frame = Math.round(size * MARGIN / 2);
  for (let y = frame; y < size - frame; y++) pixels.fill(INDEX.w, y * size + frame, (y + 1) * size - frame);
  const room = size * (1 - 2 * MARGIN);
  const scale = Math.max(1, Math.floor(Math.min(room / artWidth, room / artHeight)));
  const x0 = Math.floor((size - artWidth * scale) / 2);
  const y0 = Math.floor((size - artHeight * scale) / 2);
  for (let y = 0; y < artHeight * scale; y++) {
    const row = rows[Math.floor(y / scale)];
    for (let x = 0; x < artWidth * scale; x++) {
      pixels[(y0 + y) * size + x0 + x] = row[Math.floor(x / scale)] ?? INDEX.w;
    }
  }
  writeFileSync(join(folder, `icon-${size}.png`), png(size, pixels));
}
