// Figures of the page in headless Chromium (not a test; compare bench/run.sh for the window):
//   node tests/web/measure.mjs --site build/web/site [--tones-only] [--late MS [--jitter]]
// 1. the download: every file of the site, as stored and compressed (gzip -9, brotli)
// 2. load to the first drawn title frame, each load in a fresh profile (median of 7)
// 3. processor time of all of Chromium's processes while the game waits at its main menu, 10 s,
//    before the first key (no sound yet) and after it (sound on, speaker silent)
// 4. tone lengths as Web Audio renders them: the spinner's clicks, recorded from the page's
//    sound output and measured in samples against the program's own timing. --late MS makes
//    every timer of the page fire MS late, as on a busy machine (bin/tone_timing --late for the
//    window), with --jitter each by a random amount up to MS; --tones-only measures only this.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { parseArgs } from 'node:util';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { freshPage, programWaits, startBrowser, typeKeys } from './support.mjs';

const { values: args } = parseArgs({
  options: {
    site: { type: 'string' }, late: { type: 'string' }, jitter: { type: 'boolean' },
    'tones-only': { type: 'boolean' },
  },
});
const lateMs = Number(args.late ?? 0);
if (!args.site || !(lateMs >= 0)) {
  console.error('usage: node measure.mjs --site <web build>/site [--tones-only] ' +
    '[--late MS [--jitter]]');
  process.exit(2);
}
const site = resolve(args.site);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

function downloadSize() {
  let stored = 0, gzip = 0, brotli = 0;
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const path = join(dir, name);
      if (statSync(path).isDirectory()) {
        walk(path);
        continue;
      }
      // The program disk's files are fetched together, as disk/files.bin: the single ones are
      // there for people, not for the page.
      if (dir.endsWith('disk') && name !== 'files.json' && name !== 'files.bin') continue;
      const bytes = readFileSync(path);
      stored += bytes.length;
      gzip += gzipSync(bytes, { level: 9 }).length;
      brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    }
  };
  walk(site);
  return { stored, gzip, brotli };
}

// Processor time (s) of Chromium's processes by type (browser, renderer, gpu, utility...).
async function cpuByType(session) {
  const cdp = await session.browser.target().createCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  const byType = {};
  for (const { type, cpuTime } of processInfo) byType[type] = (byType[type] || 0) + cpuTime;
  return byType;
}

const sleep = (ms) => new Promise((wake) => setTimeout(wake, ms));

// The page's sound output, recorded beside the speakers while window.recording is set.
function recordSound(page) {
  return page.evaluateOnNewDocument(() => {
    const Original = window.AudioContext;
    window.recordedSound = [];
    window.AudioContext = class extends Original {
      constructor(...options) {
        super(...options);
        this.recorder = this.createScriptProcessor(4096, 1, 1);
        this.recorder.onaudioprocess = (e) => {
          if (window.recording) window.recordedSound.push(new Float32Array(e.inputBuffer.getChannelData(0)));
        };
        this.recorder.connect(this.destination);
      }
      createGain() {
        const gain = super.createGain();
        const connect = gain.connect.bind(gain);
        gain.connect = (target, ...rest) => {
          connect(this.recorder);
          return connect(target, ...rest);
        };
        return gain;
      }
    };
  });
}

// Every timer with a delay fires lateMs late (with jitter, up to lateMs): the program's pauses
// wake late, as they may on a busy machine.
function wakeLate(page) {
  return page.evaluateOnNewDocument((late, jitter) => {
    const setTimer = window.setTimeout;
    window.setTimeout = (handler, ms, ...rest) =>
      setTimer(handler, ms > 0 ? ms + (jitter ? Math.random() : 1) * late : ms, ...rest);
  }, lateMs, Boolean(args.jitter));
}

async function figures(session) {
  const size = downloadSize();
  console.log(`download: ${(size.stored / 1024).toFixed(0)} KiB, ` +
    `gzip ${(size.gzip / 1024).toFixed(0)} KiB, brotli ${(size.brotli / 1024).toFixed(0)} KiB`);

  const frames = [];
  for (let i = 0; i < 7; i++) {
    const page = await freshPage(session);
    await page.goto(session.url());
    await page.waitForFunction(() => window.quimbaly.firstFrameMs !== null, { timeout: 30000 });
    frames.push(await page.evaluate(() => window.quimbaly.firstFrameMs));
    await page.browserContext().close();
  }
  console.log(`load to first title frame: median ${median(frames).toFixed(0)} ms ` +
    `(min ${Math.min(...frames).toFixed(0)}, max ${Math.max(...frames).toFixed(0)})`);

  // Percent of one processor per process type over 10 s, after 3 s for closed pages to go.
  const idle = async (page) => {
    await sleep(3000);
    const before = await cpuByType(session);
    const mainBefore = await page.metrics();
    await sleep(10000);
    const after = await cpuByType(session);
    const mainAfter = await page.metrics();
    const percent = {};
    let total = 0;
    for (const type of Object.keys(after)) {
      const p = ((after[type] - (before[type] || 0)) / 10) * 100;
      percent[type] = p.toFixed(2);
      total += p;
    }
    // The page's main thread, where the program and the page's scripts run.
    const busy = (key) => ((mainAfter[key] - mainBefore[key]) * 1000).toFixed(1);
    return `${total.toFixed(2)} % (${Object.entries(percent).map(([t, p]) => `${t} ${p}`).join(', ')}); ` +
      `main thread busy ${busy('TaskDuration')} ms, scripts ${busy('ScriptDuration')} ms`;
  };
  // Idle at the main menu: first before any key (no sound yet), then after one; beside it,
  // Chromium showing an empty page.
  const blank = await freshPage(session);
  await blank.goto('about:blank');
  const cpuBlank = await idle(blank);
  await blank.browserContext().close();
  const quiet = await freshPage(session);
  await quiet.goto(session.url());
  await programWaits(quiet);
  const cpuNoSound = await idle(quiet);
  await quiet.browserContext().close();

  const keyed = await freshPage(session);
  await keyed.goto(session.url());
  await typeKeys(keyed, ' ');
  await programWaits(keyed);
  const cpuSound = await idle(keyed);
  await keyed.browserContext().close();
  console.log(`CPU at the main menu, 10 s:\n  before the first key: ${cpuNoSound}\n` +
    `  with sound on: ${cpuSound}\n  an empty page: ${cpuBlank}`);
}

async function tones(session) {
  const sounding = await freshPage(session);
  await recordSound(sounding);
  if (lateMs > 0) await wakeLate(sounding);
  await sounding.goto(session.url());
  await typeKeys(sounding, ' ');
  await programWaits(sounding);

  // Tones: one player, four sample categories, and the spin, whose clicks are 10 ms of 500 Hz
  // and 10 ms of 400 Hz each.
  await sounding.evaluate(() => { window.recording = true; });
  await typeKeys(sounding, '11ann<Enter>1234 ');
  await programWaits(sounding);
  await sleep(500);
  const clicks = await sounding.evaluate(() => {
    window.recording = false;
    const rate = new AudioContext().sampleRate;
    const samples = [];
    for (const block of window.recordedSound) for (const s of block) samples.push(s);
    // Sounding runs: at least 1 ms of silence ends one.
    const runs = [];
    let start = -1, quietFor = 0;
    const gap = Math.round(rate / 1000);
    for (let i = 0; i < samples.length; i++) {
      if (Math.abs(samples[i]) > 1e-4) {
        if (start < 0) start = i;
        quietFor = 0;
      } else if (start >= 0 && ++quietFor >= gap) {
        runs.push(i - quietFor + 1 - start);
        start = -1;
        quietFor = 0;
      }
    }
    return { rate, runs };
  });
  // The clicks among the sounds (the tunes before them are longer).
  const expected = clicks.rate * 0.02;
  const spins = clicks.runs.filter((n) => Math.abs(n - expected) < clicks.rate * 0.005);
  const errors = spins.map((n) => Math.abs(n - expected));
  const lateness = lateMs > 0 ? `, timers ${args.jitter ? 'up to ' : ''}${lateMs} ms late` : '';
  console.log(`tones${lateness}: ${spins.length} spinner ` +
    `clicks at ${clicks.rate} Hz, expected ${expected} samples ` +
    `(20 ms) each; worst error ${(Math.max(...errors) / clicks.rate * 1000).toFixed(3)} ms ` +
    `(${Math.max(...errors)} samples), median length ${median(spins)} samples`);
  // A click a late wake-up has lengthened is no longer among them: the other sounds, in ms.
  const others = clicks.runs.filter((n) => !spins.includes(n))
    .map((n) => (n / clicks.rate * 1000).toFixed(1));
  console.log(`  other sounds (ms): ${others.join(' ')}`);
}

const session = await startBrowser(site);
try {
  if (!args['tones-only']) await figures(session);
  await tones(session);
} finally {
  await session.close();
}
