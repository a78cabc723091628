// The page as a release and as an installed app: the release archive, unpacked and served as
// plain files from a folder of a host, plays, and so does the page from a host that sends the
// module with another type; after one visit the page plays with the server gone;
// a new version published replaces the kept files; the browser finds the page installable.
// Registered by run.mjs, which gives the browser session and the builds.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { describe, test } from 'node:test';
import { gunzipSync } from 'node:zlib';

import { TYPES, serve } from '../../web/serve.mjs';
import {
  firstDifference, leaveWithoutAsking, programWaits, readIndexedPng, runInPage, runNative,
  scratchDisk, screenColours,
} from './support.mjs';

// A game turn on the sample categories, and the editor's first screen.
const TURN = { program: 'trivia', keys: '11ann<Enter>1234  1', seed: 5 };
const EDITOR = { program: 'catedit', keys: '' };

function filesUnder(folder, at = '') {
  return readdirSync(join(folder, at)).flatMap((name) => {
    const path = join(at, name);
    return statSync(join(folder, path)).isDirectory() ? filesUnder(folder, path) : [path];
  });
}

// A static server on its own port (so its own origin, storage and service worker), which stop()
// takes down as a lost network does: refused from then on.
async function host(folder, path = '', types = TYPES) {
  const server = await serve(folder, 0, types);
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    url: (query = '') => `${origin}/${path}${query}`,
    stop: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  };
}

// The kept files are all in place once the worker is active.
function keptForOffline(page) {
  return page.waitForFunction(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration?.active?.state === 'activated';
  }, { timeout: 30000, polling: 50 });
}

export function offlineTests({ getSession, site, release, bin, shipped }) {
  // The page's run against the native one of the same keys: same exit code and final screen.
  async function playsAsNative(page, where, { program, keys, seed }) {
    const scratch = scratchDisk(shipped);
    try {
      const native = runNative(bin, scratch, program, keys, { seed });
      const inPage = await runInPage(where, page, program, keys, { seed });
      assert.equal(inPage.exitCode, native.exitCode, native.stderr);
      const difference = firstDifference(screenColours(readIndexedPng(inPage.screen)),
        screenColours(readIndexedPng(native.screen)));
      assert.equal(difference, null, `${program} "${keys}": ${difference}`);
    } finally {
      scratch.remove();
    }
  }

  // A page in a context of its own, or (shared) in the browser's profile, where a browser offers
  // to install apps: the port of each test's server gives it an origin and storage of its own.
  async function newPage({ shared = false } = {}) {
    const { browser } = getSession();
    const page = shared ? await browser.newPage() : await (await browser.createBrowserContext()).newPage();
    await page.setViewport({ width: 800, height: 560 });
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    leaveWithoutAsking(page);  // a reload while a program runs asks first
    return page;
  }

  describe('the release and the app with no network', () => {
    test('the release archive, unpacked into an empty folder of a host, plays', async () => {
      const folder = mkdtempSync(join(tmpdir(), 'quimbaly-release-'));
      let server = null;
      let page = null;
      try {
        const unpacked = spawnSync('cmake', ['-E', 'tar', 'xf', release], { cwd: folder, encoding: 'utf8' });
        assert.equal(unpacked.status, 0, unpacked.stderr);
        const name = basename(release, '.zip');
        assert.deepEqual(readdirSync(folder), [name], 'the archive is one folder of its own name');
        const root = join(folder, name);
        const files = filesUnder(root);
        // Every file of the site is there, and every .gz beside a file is that file.
        const gz = files.filter((f) => f.endsWith('.gz'));
        assert.ok(gz.some((f) => f.endsWith('quimbaly.wasm.gz')), 'no precompressed module');
        for (const f of gz) {
          assert.ok(gunzipSync(readFileSync(join(root, f))).equals(readFileSync(join(root, f.slice(0, -3)))), f);
        }
        assert.deepEqual(files.filter((f) => !f.endsWith('.gz')).sort(), filesUnder(site).sort());

        // Served as plain files from a folder of the host, not its root.
        server = await host(folder, `${name}/`);
        page = await newPage();
        await playsAsNative(page, server, TURN);
        await playsAsNative(page, server, EDITOR);
        assert.deepEqual(page.errors, []);
      } finally {
        await page?.browserContext().close();
        await server?.stop();
        rmSync(folder, { recursive: true, force: true });
      }
    });

    test('a host that sends the module as another type than application/wasm still plays', async () => {
      const server = await host(site, '', { ...TYPES, '.wasm': 'application/octet-stream' });
      const page = await newPage();
      try {
        await playsAsNative(page, server, TURN);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.browserContext().close();
        await server.stop();
      }
    });

    test('after one visit, with the server stopped, a reload plays, any program in the address',
      async () => {
        const server = await host(site);
        const page = await newPage({ shared: true });
        try {
          await page.goto(server.url());
          await programWaits(page);
          await keptForOffline(page);
          // What the browser asks of an app to install it: a manifest, icons, a worker.
          const cdp = await page.createCDPSession();
          const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
          assert.deepEqual(installabilityErrors, []);
          const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
          assert.deepEqual(manifestErrors, []);
          await server.stop();

          await page.reload();
          await programWaits(page);
          await playsAsNative(page, server, TURN);
          await playsAsNative(page, server, EDITOR);
          assert.deepEqual(page.errors, []);
        } finally {
          await page.close();
          await server.stop();
        }
      });

    test('a new version published replaces the kept files, which then play offline', async () => {
      const folder = mkdtempSync(join(tmpdir(), 'quimbaly-site-'));
      const server = await host(folder);
      const page = await newPage();
      try {
        cpSync(site, folder, { recursive: true });
        await page.goto(server.url());
        await programWaits(page);
        await keptForOffline(page);

        // The next version: another page title, and a worker with another cache name (the build
        // names it by the files' contents).
        const edit = (file, from, to) => {
          const text = readFileSync(join(folder, file), 'utf8');
          assert.ok(text.includes(from), `${file} has no ${from}`);
          writeFileSync(join(folder, file), text.replace(from, to));
        };
        edit('index.html', '<title>Quimbaly Trivia</title>', '<title>Quimbaly Trivia, next</title>');
        edit('sw.js', "'quimbaly-trivia-", "'quimbaly-trivia-next-");

        // The reload still gets the kept page, and finds the new worker.
        await page.reload();
        assert.equal(await page.title(), 'Quimbaly Trivia');
        await page.waitForFunction(async () => {
          const names = (await caches.keys()).filter((n) => n.startsWith('quimbaly-trivia-'));
          return names.length === 1 && names[0].startsWith('quimbaly-trivia-next-');
        }, { timeout: 30000, polling: 50 });
        await server.stop();
        await page.reload();
        assert.equal(await page.title(), 'Quimbaly Trivia, next');
        await playsAsNative(page, server, TURN);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.browserContext().close();
        await server.stop();
        rmSync(folder, { recursive: true, force: true });
      }
    });
  });
}
