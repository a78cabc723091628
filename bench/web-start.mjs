// The page's start against its floor, in headless Chromium (run by hand; never a timed test):
//   node bench/web-start.mjs [--site build/web/site] [--loads 5] [--only cold|second]
// The floor is a page that does only what no start can skip: it compiles the very quimbaly.wasm
// the site ships (WebAssembly.compileStreaming), opens IndexedDB and draws one 320x200 frame on a
// canvas. The floor page and the game page (trivia, to its first drawn frame) load alternately,
// each in a fresh profile (a cold start), then alternately again as second visits (the profile
// of a first visit, 2 s after it, with the game's service worker in place). Printed: the median
// of each, their ratio, and the median time of each step of the page's start (its marks).
// Needs tests/web's node_modules (scripts/web.sh --test installs them).
import { cpSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';

import { CHROMIUM_FLAGS } from '../tests/web/support.mjs';
import { serve } from '../web/serve.mjs';

const puppeteer = createRequire(new URL('../tests/web/', import.meta.url))('puppeteer-core');

const { values: args } = parseArgs({
  options: {
    site: { type: 'string', default: 'build/web/site' },
    loads: { type: 'string', default: '5' },
    only: { type: 'string' },
  },
});
const loads = Number(args.loads);
if (!(loads >= 1) || ![undefined, 'cold', 'second'].includes(args.only)) {
  console.error('usage: node bench/web-start.mjs [--site <web build>/site] [--loads N] [--only cold|second]');
  process.exit(2);
}

const FLOOR_PAGE = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title><link rel="icon" href="data:,">
</head><body><canvas id="screen" width="320" height="200"></canvas>
<script>
'use strict';
const mark = (step) => { performance.mark('floor ' + step); return performance.now(); };
const compiling = WebAssembly.compileStreaming(fetch('quimbaly.wasm')).then(() => mark('compiled'));
const opening = new Promise((done, fail) => {
  const request = indexedDB.open('floor', 1);
  request.onupgradeneeded = () => request.result.createObjectStore('files');
  request.onsuccess = () => done(request.result);
  request.onerror = () => fail(request.error);
}).then(() => mark('storage open'));
Promise.all([compiling, opening]).then(() => {
  const image = new ImageData(320, 200);
  for (let i = 0; i < image.data.length; i += 4) {
    image.data[i] = (i >> 2) % 320;
    image.data[i + 3] = 255;
  }
  document.getElementById('screen').getContext('2d', { alpha: false }).putImageData(image, 0, 0);
  window.floorFrameMs = mark('first frame');
});
</script></body></html>
`;

// The site as built, with the floor page beside the game's.
const site = mkdtempSync(join(tmpdir(), 'quimbaly-bench-site-'));
cpSync(resolve(args.site), site, { recursive: true });
writeFileSync(join(site, 'floor.html'), FLOOR_PAGE);
const server = await serve(site, 0);
const origin = `http://127.0.0.1:${server.address().port}`;

// Chromium's own pages (the address bar's popup, made of web pages itself) load in a fresh
// profile and can share the page's renderer: off, so only the page is measured.
const BENCH_FLAGS = ['--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup,WebUIOmniboxFullPopup'];

const SETTLE_MS = 2000;  // from the end of a first visit to the second one

const KINDS = {
  floor: { url: `${origin}/floor.html`, frame: 'window.floorFrameMs', prefix: 'floor ' },
  game: { url: `${origin}/`, frame: 'window.quimbaly && window.quimbaly.firstFrameMs', prefix: 'quimbaly ' },
};

async function newBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'quimbaly-bench-profile-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [...CHROMIUM_FLAGS, ...BENCH_FLAGS],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One load in a new tab: the first frame's time and the marks, ms from the navigation's start.
async function visit(browser, kind) {
  const { url, frame, prefix } = KINDS[kind];
  const page = await browser.newPage();
  await page.setViewport({ width: 800, height: 560 });
  await page.goto(url);
  await page.waitForFunction(`(${frame}) > 0`, { timeout: 30000, polling: 5 });
  const result = await page.evaluate((want) => ({
    frame: 0,
    marks: Object.fromEntries(performance.getEntriesByType('mark')
      .filter((m) => m.name.startsWith(want)).map((m) => [m.name.slice(want.length), m.startTime])),
  }), prefix);
  result.frame = await page.evaluate(frame);
  return { page, result };
}

// The game's worker has kept its files: what a second visit finds.
async function kept(page) {
  await page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated';
  }, { timeout: 30000, polling: 20 });
}

async function coldLoad(kind) {
  const session = await newBrowser();
  try {
    return (await visit(session.browser, kind)).result;
  } finally {
    await session.close();
  }
}

async function secondVisit(kind) {
  const session = await newBrowser();
  try {
    const first = await visit(session.browser, kind);
    if (kind === 'game') await kept(first.page);
    // A second visit comes later than at once: the browser has written what it keeps (compiled
    // code beside the cached files, in the background) by then. Both pages get the same time.
    await new Promise((done) => setTimeout(done, SETTLE_MS));
    await first.page.close();
    return (await visit(session.browser, kind)).result;
  } finally {
    await session.close();
  }
}

const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const ms = (v) => `${v.toFixed(0).padStart(5)} ms`;

async function run(title, load) {
  const runs = { floor: [], game: [] };
  for (let i = 0; i < loads; i++) {
    for (const kind of ['floor', 'game']) runs[kind].push(await load(kind));
  }
  const floor = median(runs.floor.map((r) => r.frame));
  const game = median(runs.game.map((r) => r.frame));
  console.log(`\n${title} (median of ${loads} alternating loads)`);
  console.log(`  floor page, first frame  ${ms(floor)}`);
  console.log(`  game page, first frame   ${ms(game)}   ${(game / floor).toFixed(2)}x the floor`);
  for (const kind of ['floor', 'game']) {
    console.log(`  ${kind} steps (median ms from navigation start):`);
    const steps = Object.keys(runs[kind][0].marks).sort((a, b) => runs[kind][0].marks[a] - runs[kind][0].marks[b]);
    for (const step of steps) {
      const values = runs[kind].map((r) => r.marks[step]).filter((v) => v !== undefined);
      console.log(`    ${step.padEnd(18)} ${ms(median(values))}`);
    }
  }
  return { floor, game };
}

try {
  if (args.only !== 'second') await run('Cold start, a fresh profile each', coldLoad);
  if (args.only !== 'cold') await run('Second visit, the profile of a first visit', secondVisit);
} finally {
  server.close();
  rmSync(site, { recursive: true, force: true });
}
