// The page in headless Chromium against the native programs: scripted runs end on the same
// screen, pixel for pixel (cell for cell for disksetup); keys typed in the page reach the
// programs through the browser backend; the launcher hands over between game and editor; a
// saved category survives a reload and plays; data disks travel between page and native build.
//
//   node tests/web/run.mjs --site build/web/site --release <release zip> --native build/test
//
// The native build gives bin/ (the programs run headless beside the page) and disk/. The release
// archive (scripts/web.sh --release) is tested with the offline app (offline.mjs).
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { parseArgs } from 'node:util';
import { deflateRawSync } from 'node:zlib';

import {
  canvasColours, firstDifference, freshPage, leaveWithoutAsking, programWaits, readIndexedPng,
  runInPage, runNative, scratchDisk, screenColours, startBrowser, typeKeys,
} from './support.mjs';
import { touchTests } from './touch.mjs';
import { makeZip, readStoredZip } from './zip.mjs';
import { offlineTests } from './offline.mjs';

const { values: args } = parseArgs({
  options: { site: { type: 'string' }, release: { type: 'string' }, native: { type: 'string' } },
});
if (!args.site || !args.release || !args.native) {
  console.error('usage: node run.mjs --site <web build>/site --release <release zip> --native <native build>');
  process.exit(2);
}
const site = resolve(args.site);
const bin = resolve(args.native, 'bin');
const shipped = resolve(args.native, 'disk');

// A fresh data disk named Quiz with a category Capitals of five questions, saved.
const QUESTIONS = [
  ['What is the capital of France?', 'Paris', 'Lyon', 'Nice', 'Lille'],
  ['Which river flows through the city of Vienna?', 'Danube', 'Rhine', 'Elbe', 'Seine'],
  ['Where is the Acropolis?', 'Athens', 'Sparta', 'Rome', 'Troy'],
  ['Capital of Japan', 'Tokyo', 'Osaka', 'Kyoto', 'Nara'],
  ['Which city has a harbour bridge', 'Sydney', 'Perth', 'Darwin', 'Hobart'],
];
const TYPED = QUESTIONS.map((q) => q.map((field) => `${field}<Enter>`).join('')).join('');
const SAVE_CAPITALS = `<Enter>Quiz<Enter>1Capitals<Enter>${TYPED}<F3>1`;
// The game: one player, Capitals chosen from the data disk, the question asked. With seed 2 the
// first spin lands on Capitals and asks "Where is the Acropolis?".
const PLAY_CAPITALS = '11bob<Enter>7 1 7 1 7 1 7 1  1';
const PLAY_SEED = 2;

function textDump(cells) {
  const hex = '0123456789abcdef';
  const lines = [];
  for (let row = 0; row < 25; row++) {
    const slice = (list) => list.slice(row * 80, row * 80 + 80);
    lines.push(slice(cells.bytes).map((b) => (b < 32 || b === 127 ? '?' : String.fromCharCode(b))).join(''));
  }
  for (const part of [cells.fg, cells.bg]) {
    for (let row = 0; row < 25; row++) lines.push(part.slice(row * 80, row * 80 + 80).map((v) => hex[v]).join(''));
  }
  return `${lines.join('\n')}\n`;
}

function sameScreen(pageScreen, nativeScreen, what) {
  const difference = firstDifference(screenColours(readIndexedPng(pageScreen)),
    screenColours(readIndexedPng(nativeScreen)));
  assert.equal(difference, null, `${what}: ${difference}`);
}

let session;
before(async () => { session = await startBrowser(site); });
after(async () => { await session?.close(); });

offlineTests({ getSession: () => session, site, release: resolve(args.release), bin, shipped });

describe('scripted runs in the page end as the native ones do', () => {
  const cases = [
    { name: 'the game\'s main menu', program: 'trivia', keys: ' ' },
    { name: 'a game turn on the sample categories', program: 'trivia', keys: '11ann<Enter>1234  1', seed: 5 },
    { name: 'Ctrl+C during the title tune ends the game', program: 'trivia', keys: '<ahead><Ctrl+C>' },
    { name: 'a category typed and saved', program: 'catedit', keys: SAVE_CAPITALS },
    { name: 'a listing printed', program: 'catedit', keys: `${SAVE_CAPITALS}31 8`, printer: true },
    { name: 'accented letters typed, one the PC lacks beeping', program: 'catedit',
      keys: '<Enter>\u00c9l\u00e8ve\u20ac<Enter>1Fran\u00e7ais<Enter>Ni\u00f1o?<Enter>' },
    { name: 'disksetup choosing drive C', program: 'disksetup', keys: '<Right><Right><Enter>' },
    { name: 'disksetup with its keys used up', program: 'disksetup', keys: '<Left>' },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const scratch = scratchDisk(shipped);
      try {
        const native = runNative(bin, scratch, c.program, c.keys, c);
        const page = await freshPage(session);
        const inPage = await runInPage(session, page, c.program, c.keys, c);
        assert.deepEqual(page.errors, []);
        assert.equal(inPage.exitCode, native.exitCode, native.stderr);
        if (c.program === 'disksetup') {
          assert.equal(inPage.screen.toString('latin1'), native.screen.toString('latin1'));
        } else {
          sameScreen(inPage.screen, native.screen, 'final screen');
        }
        assert.equal(inPage.sound, native.sound);
        if (c.printer) assert.ok(native.printer.length > 0 && inPage.printer.equals(native.printer));
        await page.browserContext().close();
      } finally {
        scratch.remove();
      }
    });
  }
});

describe('keys typed in the page', () => {
  test('the game hands over to the editor and back, drawn as the native screens', async () => {
    const scratch = scratchDisk(shipped);
    const page = await freshPage(session);
    try {
      await page.goto(session.url('?aspect=1:1'));
      // title, main menu, "2  Create Content": the editor's data disk prompt, Esc: the game.
      const steps = [
        { type: '', native: ['trivia', ''] },
        { type: ' ', native: ['trivia', ' '] },
        { type: '2', native: ['catedit', ''] },
        { type: '<Esc>', native: ['trivia', ''] },
      ];
      for (const step of steps) {
        await typeKeys(page, step.type);
        await programWaits(page);
        const native = runNative(bin, scratch, ...step.native);
        const difference = firstDifference(await canvasColours(page),
          screenColours(readIndexedPng(native.screen)));
        assert.equal(difference, null, `after "${step.type}": ${difference}`);
      }
      assert.deepEqual(await page.evaluate(() => window.quimbaly.runs),
        [{ program: 'trivia', exitCode: 1 }, { program: 'catedit', exitCode: 1 }]);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.browserContext().close();
      scratch.remove();
    }
  });

  test('the screenshot button gives the screen as the native PNG, and the game goes on', async () => {
    const downloads = mkdtempSync(join(tmpdir(), 'quimbaly-downloads-'));
    const scratch = scratchDisk(shipped);
    const context = await session.browser.createBrowserContext({
      downloadBehavior: { policy: 'allow', downloadPath: downloads },
    });
    const page = await context.newPage();
    leaveWithoutAsking(page);
    try {
      await page.goto(session.url());
      await typeKeys(page, ' ');
      await programWaits(page);
      await page.click('#screenshot');
      sameScreen(await waitForDownload(downloads, /\.png$/), runNative(bin, scratch, 'trivia', ' ').screen,
        'the screenshot');
      await typeKeys(page, '3');
      await page.waitForSelector('#ended:not([hidden])');
      assert.deepEqual(await page.evaluate(() => window.quimbaly.runs), [{ program: 'trivia', exitCode: 0 }]);
    } finally {
      await context.close();
      scratch.remove();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test('accented letters typed on the keyboard reach the fields as the PC set\'s codes', async () => {
    const scratch = scratchDisk(shipped);
    const page = await freshPage(session);
    try {
      await page.goto(session.url('?program=catedit&aspect=1:1'));
      // The disk named, a category named, a question begun: each as the native script types it.
      const keys = '<Enter>\u00c9l\u00e8ve\u20ac<Enter>1\u00c7a \u00f1<Enter>\u00bfQu\u00e9?';
      await typeKeys(page, keys);
      await programWaits(page);
      const native = runNative(bin, scratch, 'catedit', keys);
      const difference = firstDifference(await canvasColours(page),
        screenColours(readIndexedPng(native.screen)));
      assert.equal(difference, null, difference);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.browserContext().close();
      scratch.remove();
    }
  });

  test('disksetup in the page: the text screen as the native one, the choice kept', async () => {
    const scratch = scratchDisk(shipped);
    const page = await freshPage(session);
    try {
      await page.goto(session.url('?program=disksetup'));
      await typeKeys(page, '<Right><Right><Enter>');
      await page.waitForFunction(() => window.quimbaly.runs.length === 1);
      const native = runNative(bin, scratch, 'disksetup', '<Right><Right><Enter>');
      assert.equal(textDump(await page.evaluate(() => window.quimbaly.textCells)),
        native.screen.toString('latin1'));
      await page.reload();
      await programWaits(page);
      assert.equal(await page.evaluate(() => window.quimbaly.dataDrive), 'C');
    } finally {
      await page.browserContext().close();
      scratch.remove();
    }
  });
});

describe('data disks', () => {
  test('a category saved in the page survives a reload, plays, prints and goes native', async () => {
    const downloads = mkdtempSync(join(tmpdir(), 'quimbaly-downloads-'));
    const scratch = scratchDisk(shipped);
    const context = await session.browser.createBrowserContext({
      downloadBehavior: { policy: 'allow', downloadPath: downloads },
    });
    const page = await context.newPage();
    leaveWithoutAsking(page);
    await page.setViewport({ width: 800, height: 560 });
    try {
      // Typed in the editor and saved; the tab is reloaded with the editor still running.
      await page.goto(session.url('?program=catedit'));
      await typeKeys(page, SAVE_CAPITALS);
      await page.reload();
      await programWaits(page);
      const saved = runNative(bin, scratch, 'catedit', `${SAVE_CAPITALS}8`);
      assert.equal(saved.exitCode, 0, saved.stderr);

      // The listing, printed in the page, downloads as a text file.
      await typeKeys(page, '<Enter>31 ');
      const printed = runNative(bin, scratch, 'catedit', '<Enter>31 8', { printer: true });
      const listing = await waitForDownload(downloads, /^listing-.*\.txt$/);
      assert.ok(listing.equals(printed.printer), 'the listing differs from the native one');

      // The data disk's files, downloaded, are the native editor's byte for byte.
      await page.click('#download');
      const zip = readStoredZip(await waitForDownload(downloads, /\.zip$/));
      const nativeDrive = scratch.drive('A');
      assert.deepEqual(zip.map((f) => f.name), readdirSync(nativeDrive).sort());
      for (const file of zip) assert.ok(file.bytes.equals(readFileSync(join(nativeDrive, file.name))), file.name);

      // The game in the page plays it as the native game does.
      const inPage = await runInPage(session, page, 'trivia', PLAY_CAPITALS, { seed: PLAY_SEED });
      const native = runNative(bin, scratch, 'trivia', PLAY_CAPITALS, { seed: PLAY_SEED });
      sameScreen(inPage.screen, native.screen, 'the question');
      rmSync(nativeDrive, { recursive: true });
      const without = runNative(bin, scratch, 'trivia', PLAY_CAPITALS, { seed: PLAY_SEED });
      assert.notEqual(firstDifference(screenColours(readIndexedPng(without.screen)),
        screenColours(readIndexedPng(native.screen))), null, 'the category made no difference');
    } finally {
      await context.close();
      scratch.remove();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

  test('a native data disk, uploaded as a ZIP, plays in the page', async () => {
    const scratch = scratchDisk(shipped);
    const page = await freshPage(session);
    try {
      assert.equal(runNative(bin, scratch, 'catedit', `${SAVE_CAPITALS}8`).exitCode, 0);
      const drive = scratch.drive('A');
      const files = readdirSync(drive).map((name) => ({ name, bytes: readFileSync(join(drive, name)) }));
      const zipPath = join(scratch.root, 'disk.zip');
      writeFileSync(zipPath, makeZip(files, (bytes) => deflateRawSync(bytes)));
      await page.goto(session.url());
      await programWaits(page);
      await upload(page, zipPath);
      await page.waitForFunction(() => /files put on the disk/.test(document.getElementById('status').textContent));
      const inPage = await runInPage(session, page, 'trivia', PLAY_CAPITALS, { seed: PLAY_SEED });
      const native = runNative(bin, scratch, 'trivia', PLAY_CAPITALS, { seed: PLAY_SEED });
      sameScreen(inPage.screen, native.screen, 'the question');
    } finally {
      await page.browserContext().close();
      scratch.remove();
    }
  });

  test('a first visit has the laid-out program disk stored by the time the game waits for a key', async () => {
    const page = await freshPage(session);
    try {
      await page.goto(session.url());
      await programWaits(page);
      // The launcher's datadisk is written without a sync, so the title comes first; the page
      // stores it, with the shipped files, before the program's first wait.
      const stored = await page.evaluate(() => new Promise((done, fail) => {
        const request = indexedDB.open('/data', 21);
        request.onerror = () => fail(request.error);
        request.onsuccess = () => {
          const keys = request.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => done(keys.result.map(String));
          keys.onerror = () => fail(keys.error);
        };
      }));
      const disk = '/data/quimbaly-trivia/program-disk';
      for (const name of ['datadisk', 'Trivia.exe', 'CATEGORY.TRV']) {
        assert.ok(stored.includes(`${disk}/${name}`), `${name} is not stored: ${stored.join(', ')}`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.browserContext().close();
    }
  });

  test('a second tab waits until the first is closed, so neither stores over the other', async () => {
    const first = await freshPage(session);
    try {
      await first.goto(session.url());
      await programWaits(first);
      const second = await first.browserContext().newPage();
      await second.goto(session.url());
      await second.waitForFunction(() => /another tab/.test(document.getElementById('status').textContent));
      assert.equal(await second.evaluate(() => window.quimbaly.program), null);
      await first.close();
      await programWaits(second);
    } finally {
      await first.browserContext().close();
    }
  });

  test('a damaged ZIP is refused and puts nothing on the disk', async () => {
    const scratch = scratchDisk(shipped);
    const page = await freshPage(session);
    try {
      const whole = makeZip([{ name: 'Cat1.trv', bytes: Buffer.from(' 5\r\n') }]);
      const cut = join(scratch.root, 'cut.zip');
      writeFileSync(cut, whole.subarray(0, whole.length - 10));
      await page.goto(session.url());
      await programWaits(page);
      await upload(page, cut);
      await page.waitForFunction(() => /Nothing uploaded/.test(document.getElementById('status').textContent));
      await page.click('#download');
      await page.waitForFunction(() => /holds no files/.test(document.getElementById('status').textContent));
    } finally {
      await page.browserContext().close();
      scratch.remove();
    }
  });
});

touchTests({
  session: () => session, bin, shipped, questions: QUESTIONS, playKeys: PLAY_CAPITALS,
  playSeed: PLAY_SEED, sameScreen,
});

async function upload(page, path) {
  const input = await page.$('#upload-files');
  await input.uploadFile(path);
}

async function waitForDownload(folder, pattern) {
  for (let i = 0; i < 200; i++) {
    const done = readdirSync(folder).find((name) => pattern.test(name));
    if (done) {
      const bytes = readFileSync(join(folder, done));
      rmSync(join(folder, done));
      return bytes;
    }
    await new Promise((wake) => setTimeout(wake, 50));
  }
  throw new Error(`no download matching ${pattern}`);
}
