// The CRC-32 of PNG chunks and ZIP entries.
import { crc32 } from 'node:zlib';

export function crc(bytes) {
  if (typeof crc32 === 'function') return crc32(bytes) >>> 0;
  let c = 0xffffffff;  // Node before 20.15 has no zlib.crc32
  for (const byte of bytes) {
    c ^= byte;
    for (let k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return (c ^ 0xffffffff) >>> 0;
}
