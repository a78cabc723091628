// The page without a keyboard: the key row tapped on a touch screen and the device's own
// keyboard play a game; Stop and closing the tab ask first; a spreadsheet given to "Upload
// files" is imported as quiztool imports it and plays; the settings panel writes the settings
// file the programs read. Run by run.mjs, with its browser session.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  canvasColours, firstDifference, freshPage, programWaits, readIndexedPng, runInPage, runNative,
  scratchDisk, screenColours, scriptKeys,
} from './support.mjs';

// The key row's buttons by the keys of a key script (as puppeteer names them).
const ROW_KEYS = { Space: ' ', Escape: 'Escape' };

// Taps the key row's button of each of the script's keys, each once the program waits for it.
async function tapKeys(page, script) {
  for (const key of scriptKeys(script)) {
    await programWaits(page);
    const count = await page.evaluate(() => window.quimbaly.waitCount);
    const button = await page.$(`#keys button[data-key="${ROW_KEYS[key] ?? key}"]`);
    assert.ok(button, `no key ${key} in the key row`);
    await button.tap();
    await page.waitForFunction((n) => window.quimbaly.waitCount > n || !window.quimbaly.program,
      { timeout: 30000, polling: 5 }, count);
  }
}

// Types text as a device's own keyboard does: characters inserted into the focused box, with no
// keydown that names them.
async function typeOnDevice(page, text) {
  for (const ch of text) {
    await programWaits(page);
    const count = await page.evaluate(() => window.quimbaly.waitCount);
    await page.keyboard.sendCharacter(ch);
    await page.waitForFunction((n) => window.quimbaly.waitCount > n, { timeout: 30000, polling: 5 }, count);
  }
}

// The colours inside the game's boxes (x 45 to 274) on rows top to bottom - 1.
function area(colours, top, bottom) {
  const out = [];
  for (let y = top; y < bottom; y++) out.push(...colours.slice(y * 320 + 45, y * 320 + 275));
  return out;
}

// quiztool's messages, with the folder of drive A (the page's differs) left out.
function messages(text) {
  return text.trim().replace(/ \([^()]*\/quimbaly-trivia\/drive-a\)/g, '');
}

function runQuiztool(bin, scratch, args) {
  const env = { PATH: process.env.PATH, HOME: scratch.root, XDG_DATA_HOME: join(scratch.root, 'data') };
  const run = spawnSync(join(bin, 'quiztool'), args, { cwd: scratch.root, env, encoding: 'utf8' });
  return { code: run.status, messages: messages(`${run.stdout}${run.stderr}`) };
}

function csvOf(questions) {
  return questions.map((row) => row.map((cell) => (/[",]/.test(cell) ? `"${cell.replace(/"/g, '""')}"` : cell))
    .join(',')).join('\r\n');
}

export function touchTests({ session, bin, shipped, questions, playKeys, playSeed, sameScreen }) {
  describe('the page on touch screens and with a mouse', () => {
    test('the key row, tapped, and the device keyboard play a game to its first question', async () => {
      const scratch = scratchDisk(shipped);
      const page = await freshPage(session(), { width: 800, height: 600, hasTouch: true });
      try {
        await page.goto(session().url('?aspect=1:1'));
        await programWaits(page);
        assert.equal(await page.$eval('#keys', (row) => row.hidden), false, 'no key row on a touch screen');
        // Past the title, "1  Play Game", one player; the name typed on the device's keyboard;
        // four categories: the Space prompt, drawn as the native one.
        await tapKeys(page, ' 11');
        await page.$eval('#keyboard', (button) => button.scrollIntoView());
        await (await page.$('#keyboard')).tap();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
        await typeOnDevice(page, 'ann');
        await tapKeys(page, '<Enter>1234');
        await programWaits(page);
        const before = screenColours(readIndexedPng(runNative(bin, scratch, 'trivia', ' 11ann<Enter>1234').screen));
        const difference = firstDifference(await canvasColours(page), before);
        assert.equal(difference, null, `the Space prompt: ${difference}`);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'typing',
          'the taps took the device keyboard away');

        // Space spins and "1" plays: a question, unless the spin lands on the mystery box, which
        // comes back to the Space prompt. The spin is the clock's; the question's prompt line is
        // that of a native question (a seed that lands on a category).
        const spacePrompt = area(before, 95, 110);
        let asked = null;
        for (let seed = 1; seed < 30 && !asked; seed++) {
          const screen = screenColours(readIndexedPng(
            runNative(bin, scratch, 'trivia', ' 11ann<Enter>1234 1', { seed }).screen));
          if (firstDifference(area(screen, 95, 110), spacePrompt, 230) !== null) asked = screen;
        }
        assert.ok(asked, 'no seed lands on a category');
        let shown = null;
        for (let spin = 0; spin < 12; spin++) {
          await tapKeys(page, ' 1');
          await programWaits(page);
          shown = await canvasColours(page);
          if (firstDifference(area(shown, 95, 110), spacePrompt, 230) !== null) break;
        }
        const prompt = firstDifference(area(shown, 172, 186), area(asked, 172, 186), 230);
        assert.equal(prompt, null, `no question asked: ${prompt}`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.browserContext().close();
        scratch.remove();
      }
    });

    test('Stop asks before it ends a program, and so does closing the tab', async () => {
      const page = await freshPage(session());
      try {
        await page.goto(session().url());
        await programWaits(page);
        assert.equal(await page.$eval('#keys', (row) => row.hidden), true, 'a key row without touch');
        const questions = [];
        let answer = false;
        page.askOnLeaving = true;
        page.on('dialog', (dialog) => {
          questions.push([dialog.type(), dialog.message()]);
          (answer ? dialog.accept() : dialog.dismiss());
        });
        // A click brings the key row; Stop, answered No, leaves the game running.
        await page.click('#stop');
        assert.deepEqual(questions, [['confirm', 'Stop the game? What it has not saved is lost.']]);
        assert.equal(await page.$eval('#keys', (row) => row.hidden), false, 'no key row after a click');
        await programWaits(page);
        assert.equal(await page.evaluate(() => window.quimbaly.program), 'trivia');

        // Closing the tab asks the browser's own question; answered No, the page stays.
        await page.close({ runBeforeUnload: true });
        for (let i = 0; i < 100 && questions.length < 2; i++) await new Promise((wake) => setTimeout(wake, 20));
        assert.deepEqual(questions[1]?.[0], 'beforeunload');
        assert.equal(page.isClosed(), false);

        // Stop, answered Yes, ends the game as closing its window does; then nothing asks.
        answer = true;
        await page.click('#stop');
        await page.waitForSelector('#ended:not([hidden])');
        assert.deepEqual(await page.evaluate(() => window.quimbaly.runs), [{ program: 'trivia', exitCode: 0 }]);
        await page.close({ runBeforeUnload: true });
        for (let i = 0; i < 100 && !page.isClosed(); i++) await new Promise((wake) => setTimeout(wake, 20));
        assert.equal(page.isClosed(), true);
        assert.equal(questions.length, 3);
      } finally {
        await page.browserContext().close();
      }
    });

    test('a spreadsheet uploaded is imported as quiztool imports it, and plays', async () => {
      const scratch = scratchDisk(shipped);
      const page = await freshPage(session());
      try {
        const sheets = {
          'Bad sheet.csv': `${csvOf(questions.slice(0, 2))}\r\nA question without answers\r\n`,
          'Capitals.csv': csvOf(questions),
        };
        for (const [name, text] of Object.entries(sheets)) writeFileSync(join(scratch.root, name), text);
        await page.goto(session().url());
        await programWaits(page);

        // A sheet with a problem: quiztool's messages, and nothing on the disk.
        const bad = runQuiztool(bin, scratch,
          ['import', 'Bad sheet.csv', '--slot', '1', '--name', 'Bad', '--disk-name', 'Quiz']);
        assert.equal(bad.code, 1);
        await (await page.$('#upload-files')).uploadFile(join(scratch.root, 'Bad sheet.csv'));
        await page.waitForSelector('#import:not([hidden])');
        assert.equal(await page.$eval('#import-disk-name-row', (row) => row.hidden), false,
          'a fresh disk and no name asked for');
        await page.$eval('#import-name', (box) => { box.value = ''; });
        await page.type('#import-name', 'Bad');
        await page.type('#import-disk-name', 'Quiz');
        await page.click('#import button[type=submit]');
        await page.waitForFunction(() => document.getElementById('import-messages').textContent);
        assert.equal(messages(await page.$eval('#import-messages', (box) => box.textContent)), bad.messages);
        await page.click('#import-cancel');

        // A good one, into slot 1 of the fresh disk, named there.
        const good = runQuiztool(bin, scratch,
          ['import', 'Capitals.csv', '--slot', '1', '--name', 'Capitals', '--disk-name', 'Quiz']);
        assert.equal(good.code, 0, good.messages);
        await (await page.$('#upload-files')).uploadFile(join(scratch.root, 'Capitals.csv'));
        await page.waitForSelector('#import:not([hidden])');
        assert.equal(await page.$eval('#import-name', (box) => box.value), 'Capitals');
        assert.equal(await page.$eval('#import-slot', (box) => box.value), '1');
        await page.type('#import-disk-name', 'Quiz');
        await page.click('#import button[type=submit]');
        await page.waitForSelector('#import[hidden]');
        assert.equal(messages(await page.$eval('#status', (s) => s.textContent)), good.messages);
        assert.equal(await page.evaluate(() => window.quimbaly.program), 'trivia', 'the import ended the game');

        // The game chooses it from the data disk and asks its question, as the native game does.
        const inPage = await runInPage(session(), page, 'trivia', playKeys, { seed: playSeed });
        const native = runNative(bin, scratch, 'trivia', playKeys, { seed: playSeed });
        sameScreen(inPage.screen, native.screen, 'the question');
        assert.deepEqual(page.errors, []);
      } finally {
        await page.browserContext().close();
        scratch.remove();
      }
    });

    test('the settings panel is kept in the browser and written where the programs read it', async () => {
      const page = await freshPage(session());
      try {
        await page.goto(session().url());
        await programWaits(page);
        assert.equal(await page.evaluate(() => window.quimbaly.settingsFile), null, 'a file without settings');
        await page.click('#settings');
        await page.click('#settings-panel input[name=deal]');
        await page.click('#settings-panel input[name=winner]');
        await page.$eval('#settings-panel input[name=answer-time]', (box) => { box.value = ''; });
        await page.type('#settings-panel input[name=answer-time]', '30');
        await page.click('#settings-panel input[name=scaling][value=fit]');
        await page.click('#settings-panel button[type=submit]');
        assert.equal(await page.$eval('#settings-panel', (panel) => panel.hidden), true);

        await page.goto(session().url('?program=catedit'));
        await programWaits(page);
        assert.deepEqual(await page.evaluate(() => window.quimbaly.settingsFile), {
          path: '/home/web_user/.config/quimbaly-trivia/settings.ini',
          text: '# The page\'s settings panel\ndeal = on\nshow-answer = off\nanswer-time = 30\n' +
            'winner = on\nscaling = fit\n',
        });

        // What the browser keeps is outside data: a value the panel cannot set is left out.
        await page.evaluate(() => localStorage.setItem('quimbaly-settings', JSON.stringify(
          { deal: 'on\nprinter = |rm -rf ~', 'answer-time': 12, winner: 'off', scaling: 'fit' })));
        await page.goto(session().url('?program=catedit'));
        await programWaits(page);
        assert.equal(await page.evaluate(() => window.quimbaly.settingsFile.text),
          '# The page\'s settings panel\nanswer-time = 12\nwinner = off\nscaling = fit\n');
      } finally {
        await page.browserContext().close();
      }
    });
  });
}
