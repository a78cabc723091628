// What the browser tests share: the page in headless Chromium, the native programs in scripted
// runs beside it, and the screens of both read back for comparing.
import { spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

import puppeteer from 'puppeteer-core';

import { serve } from '../../web/serve.mjs';

// ---- Pictures ----

// An indexed PNG (as TRIVIA_SCREEN writes them) as {width, height, indices, palette}.
export function readIndexedPng(buffer) {
  const bytes = Buffer.from(buffer);
  if (bytes.toString('latin1', 1, 4) !== 'PNG') throw new Error('not a PNG');
  let at = 8;
  let header = null;
  let palette = null;
  const data = [];
  while (at + 8 <= bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9] };
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  if (!header || header.colour !== 3 || !palette) throw new Error('not an indexed PNG');
  const { width, height, depth } = header;
  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil((width * depth) / 8);
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const left = x > 0 ? line[x - 1] : 0;  // whole bytes: indexed pixels are at most 1 byte
      const up = previous[x];
      const corner = x > 0 ? previous[x - 1] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const [pa, pb, pc] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    rows.push(line);
    previous = line;
  }
  const indices = new Uint8Array(width * height);
  const perByte = 8 / depth;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const byte = rows[y][Math.floor(x / perByte)];
      const shift = 8 - depth * ((x % perByte) + 1);
      indices[y * width + x] = (byte >> shift) & ((1 << depth) - 1);
    }
  }
  return { width, height, indices, palette };
}

// The screen as colours, [r, g, b] per pixel: what a player sees, whatever the palette order.
export function screenColours(png) {
  return Array.from(png.indices, (i) => png.palette[i].join(','));
}

// Where two screens of colours differ: null when they are the same, else a short description.
export function firstDifference(a, b, width = 320) {
  if (a.length !== b.length) return `sizes ${a.length} and ${b.length}`;
  let count = 0;
  let first = -1;
  for (let i = 0; i < a.length; i++) {
    if (a[i] !== b[i]) {
      count++;
      if (first < 0) first = i;
    }
  }
  if (!count) return null;
  return `${count} pixels differ, the first at x=${first % width} y=${Math.floor(first / width)}: ` +
    `${a[first]} against ${b[first]}`;
}

// ---- Native scripted runs ----

// A scratch program disk as the launcher and the page lay one out: the shipped files and a
// datadisk naming drive A, with the drives in a data folder of its own.
export function scratchDisk(shippedDisk) {
  const root = mkdtempSync(join(tmpdir(), 'quimbaly-web-'));
  const disk = join(root, 'program-disk');
  mkdirSync(disk);
  for (const name of readdirSync(shippedDisk)) {
    if (name !== 'datadisk') copyFileSync(join(shippedDisk, name), join(disk, name));
  }
  writeFileSync(join(disk, 'datadisk'), 'A\r\n');
  mkdirSync(join(root, 'data'));
  return {
    root, disk,
    drive: (letter) => join(root, 'data', 'quimbaly-trivia', `drive-${letter.toLowerCase()}`),
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}

// Runs a native program on the scratch disk with the key script; returns its exit code and
// outputs as the page's scripted runs give them.
export function runNative(bin, scratch, program, keys, { seed, printer } = {}) {
  const out = join(scratch.root, 'out');
  rmSync(out, { recursive: true, force: true });
  mkdirSync(out);
  writeFileSync(join(out, 'keys'), keys);
  const env = {
    PATH: process.env.PATH, HOME: scratch.root, XDG_DATA_HOME: join(scratch.root, 'data'),
    TRIVIA_KEYS: join(out, 'keys'), TRIVIA_SCREEN: join(out, 'screen'),
    TRIVIA_SOUND_LOG: join(out, 'sound.txt'),
  };
  if (seed !== undefined) env.TRIVIA_SEED = String(seed);
  if (printer) env.TRIVIA_PRINTER = join(out, 'printer.txt');
  const run = spawnSync(join(bin, program), [], { cwd: scratch.disk, env, encoding: 'buffer' });
  const read = (name) => {
    try {
      return readFileSync(join(out, name));
    } catch {
      return null;
    }
  };
  return {
    exitCode: run.status,
    stderr: run.stderr.toString(),
    screen: read('screen'),
    sound: read('sound.txt')?.toString() ?? null,
    printer: read('printer.txt'),
  };
}

// ---- The page ----

// Debian's Chromium, headless, with nothing of its own going on; a fresh profile comes apart.
export const CHROMIUM_FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic',
  '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync'];

// Serves the site and starts Chromium with a fresh profile; close() ends both.
export async function startBrowser(site) {
  const server = await serve(site, 0);
  const profile = mkdtempSync(join(tmpdir(), 'quimbaly-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: CHROMIUM_FLAGS,
  });
  return {
    url: (query = '') => `http://127.0.0.1:${server.address().port}/${query}`,
    browser,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page asks before it is left while a program runs: a test that goes on to another address
// or reloads answers "leave", unless it sets page.askOnLeaving to answer for itself.
export function leaveWithoutAsking(page) {
  page.on('dialog', (dialog) => {
    if (dialog.type() === 'beforeunload' && !page.askOnLeaving) dialog.accept();
  });
}

// A page in a browser context of its own: its own storage, as a first visit has.
export async function freshPage(session, viewport = { width: 800, height: 560 }) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  leaveWithoutAsking(page);
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  return page;
}

export function scriptedQuery(program, keys, { seed, printer } = {}) {
  const query = new URLSearchParams({ program, keys });
  if (seed !== undefined) query.set('seed', String(seed));
  if (printer) query.set('printer', '1');
  return `?${query}`;
}

// Opens a scripted run in the page and returns window.quimbaly.result, files as Buffers.
export async function runInPage(session, page, program, keys, options = {}) {
  await page.goto(session.url(scriptedQuery(program, keys, options)));
  await page.waitForFunction(() => window.quimbaly && window.quimbaly.result, { timeout: 60000 });
  const result = await page.evaluate(() => window.quimbaly.result);
  const file = (b64) => (b64 === null ? null : Buffer.from(b64, 'base64'));
  return { ...result, screen: file(result.screen), printer: file(result.printer) };
}

// ---- Keys typed in the page, as a player types them ----

const NAMED = {
  Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Backspace: 'Backspace', Space: 'Space',
  Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home',
  End: 'End', PgUp: 'PageUp', PgDn: 'PageDown', Ins: 'Insert', Del: 'Delete',
  F1: 'F1', F2: 'F2', F3: 'F3', F11: 'F11',
};

// A key script's keys (its plain characters and <Name> keys) as puppeteer key names.
export function scriptKeys(script) {
  const keys = [];
  for (let i = 0; i < script.length; i++) {
    if (script[i] === '<') {
      const end = script.indexOf('>', i);
      const name = script.slice(i + 1, end);
      if (!NAMED[name]) throw new Error(`no key <${name}> for the page`);
      keys.push(NAMED[name]);
      i = end;
    } else if (script[i] === ' ') {
      keys.push('Space');
    } else if (script[i] !== '\n' && script[i] !== '\r') {
      keys.push(script[i]);
    }
  }
  return keys;
}

// Waits until the running program waits for a key with nothing typed ahead.
export async function programWaits(page, after = -1) {
  await page.waitForFunction((n) => window.quimbaly.waiting && window.quimbaly.waitCount > n,
    { timeout: 30000, polling: 5 }, after);
}

// A key of a layout that types a character beyond ASCII ("é" on a French keyboard, or the letter
// a dead key makes): a keydown whose key is that character, as the browser reports it.
async function pressCharacter(page, character) {
  const client = await page.createCDPSession();
  await client.send('Input.dispatchKeyEvent',
    { type: 'keyDown', key: character, text: character, unmodifiedText: character });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  await client.detach();
}

// Types the script's keys one at a time, each once the program waits for it, so no key is
// lost to a keyboard flush, as none is when a player waits for the screen.
export async function typeKeys(page, script) {
  for (const key of scriptKeys(script)) {
    await programWaits(page);
    const count = await page.evaluate(() => window.quimbaly.waitCount);
    if (key.length === 1 && key.charCodeAt(0) > 126) {
      await pressCharacter(page, key);
    } else {
      await page.keyboard.press(key);
    }
    await page.waitForFunction((n) => window.quimbaly.waitCount > n || !window.quimbaly.program,
      { timeout: 30000, polling: 5 }, count);
  }
}

// The canvas as 320x200 colours: the whole-number scaled screen sampled at each pixel's middle.
export async function canvasColours(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { width, height } = canvas;
    const scale = Math.min(Math.floor(width / 320), Math.floor(height / 200));
    if (scale < 1) return null;
    const x0 = Math.floor((width - 320 * scale) / 2);
    const y0 = Math.floor((height - 200 * scale) / 2);
    const pixels = canvas.getContext('2d').getImageData(0, 0, width, height).data;
    const out = [];
    for (let y = 0; y < 200; y++) {
      for (let x = 0; x < 320; x++) {
        const at = ((y0 + y * scale + (scale >> 1)) * width + x0 + x * scale + (scale >> 1)) * 4;
        out.push(`${pixels[at]},${pixels[at + 1]},${pixels[at + 2]}`);
      }
    }
    return out;
  });
}
