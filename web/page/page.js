// The page's side of the browser build: the launcher that runs the game, the content editor and
// disksetup as tools/launcher/quimbaly does, the drives in IndexedDB, the canvas and the text
// grid, Web Audio for the speaker, and the data disk's download and upload.
//
// Every program runs in a fresh instance of the one WebAssembly module (quimbaly.js), which
// reaches this file through Module.page (platform/browser/backend.cpp). The drives live under
// /data, which the instance mounts from IndexedDB before the program starts:
//   /data/quimbaly-trivia/program-disk   the program disk (drive C), the working directory
//   /data/quimbaly-trivia/drive-a ...    the other drives, as in $XDG_DATA_HOME natively
//
// URL parameters:
//   program=trivia|catedit|disksetup   the program to start with (default trivia)
//   aspect=1:1                          square pixels to begin with (as TRIVIA_ASPECT)
//   keys=<key script>                   a scripted run, as TRIVIA_KEYS: keys in, outputs out,
//                                       virtual time (docs/scripted-runs.md). Further:
//     seed=n                              as TRIVIA_SEED
//     printer=1                           the printer output is kept (as TRIVIA_PRINTER=path)
//     screens=1                           a screen at every wait (as TRIVIA_SCREENS)
//   The outputs are shown in the page, offered for download, and kept in
//   window.quimbaly.result: exitCode, stderr, screen, screens, sound, printer (files as base64).
'use strict';

(() => {
  const params = new URLSearchParams(location.search);
  const APP = '/data/quimbaly-trivia';
  const PROGRAM_DISK = `${APP}/program-disk`;
  const TEXT_COLOURS = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa',
    '#aa5500', '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff',
    '#ffff55', '#ffffff'];  // the PC's 16 text colours
  const TONE_LEAD_S = 0.05;       // from a tone's stamp to its sound, on a quiet machine
  // A change that comes late raises the lead to its lateness and this margin, up to the most:
  // room for the 200 ms the program's timeline may lag real time (platform/program_timeline.h).
  // A raised lead falls back by TONE_LEAD_FALL s per s.
  const TONE_LEAD_MARGIN_S = 0.005;
  const TONE_MOST_LEAD_S = 0.25;
  const TONE_LEAD_FALL = 0.001;
  const TONE_MAX_LEAD_S = 0.25;   // a change further ahead than this re-anchors the timeline
  const TONE_REANCHOR_MS = 500;   // silence after which the timeline is anchored afresh
  const TONE_VOLUME = 0.12;
  const SOUND_REST_MS = 2000;     // a speaker silent this long lets the audio device rest
  const LARGEST_UPLOAD = 4 << 20; // far beyond any data disk file

  const $ = (id) => document.getElementById(id);
  const canvas = $('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d');
  const textGrid = $('text');

  // What tests and the console can see.
  const api = {
    ready: null,             // a promise: the module is compiled and the disk fetched
    program: null,           // the program running, or null
    runs: [],                // every program run: {program, exitCode}
    firstFrameMs: null,      // performance.now() when the first drawn frame was shown
    timing: {},              // performance.now() at the steps of starting: loaded, started
    waiting: false,          // the program is waiting for a key
    waitCount: 0,            // how many waits for a key have begun
    textCells: null,         // the text screen as shown: {bytes, fg, bg}, 2000 each
    dataDrive: null,         // the data disk drive that datadisk names, as a program starts
    result: null,            // a scripted run's outputs
    persistFailures: 0,
    settingsFile: null,      // the settings file written for the latest program: {path, text}
  };
  window.quimbaly = api;

  let compiling = null;      // the module, compiled once, instantiated for every program
  let shippedFiles = null;   // name -> Uint8Array, the program disk's shipped files
  let instance = null;       // the latest instance: its file system is the page's view of /data
  let aspect = params.get('aspect') !== '1:1';

  function status(text) { $('status').textContent = text; }

  // A step of the page's start, the first time it comes: a performance mark ("quimbaly <step>",
  // which bench/web-start.mjs shows) and api.timing[step]. The steps: fetched, compiled, disk
  // parsed, instance ready, drives restored, program started, first frame.
  function markStep(step, at = performance.now()) {
    if (api.timing[step] !== undefined) return;
    api.timing[step] = at;
    performance.mark(`quimbaly ${step}`, { startTime: at });
  }

  // ---- Files ----

  function syncfs(M, populate) {
    return new Promise((resolve) => M.FS.syncfs(populate, (err) => resolve(!err)));
  }

  function exists(M, path) {
    try {
      M.FS.stat(path);
      return true;
    } catch (e) {
      return false;
    }
  }

  function mkdirTree(M, path) {
    let at = '';
    for (const part of path.split('/').filter(Boolean)) {
      at += `/${part}`;
      if (!exists(M, at)) M.FS.mkdir(at);
    }
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // The folder of a drive letter, as the programs map it (the module answers; called directly, as
  // ccall would wait for a program that sleeps).
  function driveFolder(M, letter) {
    return M.UTF8ToString(M._quimbaly_drive_folder(letter.charCodeAt(0)));
  }

  // The program disk as the launcher lays it out: the shipped files refreshed, the user's own
  // files (datadisk among them) kept; the run finishes it as the native launcher does.
  function layOutProgramDisk(M) {
    mkdirTree(M, PROGRAM_DISK);
    for (const [name, bytes] of shippedFiles) {
      const path = `${PROGRAM_DISK}/${name}`;
      if (exists(M, path) && sameBytes(M.FS.readFile(path), bytes)) continue;
      M.FS.writeFile(path, bytes);
    }
    M.FS.chdir(PROGRAM_DISK);
  }

  // Calls use(pointer) with the text in the instance's memory. The module is called directly:
  // ccall, while a program sleeps, would take over its completion.
  function withText(M, text, use) {
    const pointer = M.allocateUTF8(text);
    try {
      return use(pointer);
    } finally {
      M._free(pointer);
    }
  }

  // The data disk's drive, A to D, as disksetup reads datadisk (the module answers).
  function dataDriveLetter(M) {
    return String.fromCharCode(M._quimbaly_data_drive());
  }

  // ---- Sound ----

  const audio = {
    context: null, gain: null, oscillator: null,
    allowed: false, resting: false, waking: false, restTimer: null,
    anchorStamp: 0, anchorTime: 0, lastStamp: -Infinity, hz: 0, lead: TONE_LEAD_S, leadAt: 0,
  };

  // Browsers start sound only after a user's gesture: the first key turns it on.
  function startSound() {
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      audio.context = new Context();
      audio.gain = audio.context.createGain();
      audio.gain.gain.value = 0;
      audio.gain.connect(audio.context.destination);
    }
    if (audio.context.state === 'suspended') audio.context.resume();
    audio.allowed = true;
    audio.resting = false;
    $('hint').hidden = true;
  }

  // A running audio context costs processor time even when silent: it rests between tunes.
  function restSoundLater() {
    clearTimeout(audio.restTimer);
    audio.restTimer = setTimeout(() => {
      if (audio.hz !== 0 || audio.context.state !== 'running') return;
      audio.context.suspend();
      audio.resting = true;
    }, SOUND_REST_MS);
  }

  // The speaker plays hz from stamp on the program's timeline (performance.now() ms). Stamps
  // become audio clock times by one anchor, a lead after the stamp's real time, so notes keep
  // their lengths to the sample however late the program wakes within the lead; a long silence,
  // or a change out of reach, anchors afresh. Lateness raises the lead for the anchors after it,
  // as the window's tone renderer raises its latency.
  function tone(stamp, hz) {
    const ctx = audio.context;
    if (!ctx || !audio.allowed) return;  // silence until the first key
    if (audio.resting) {
      // Its clock stands still until it runs again, so the tune keeps its timing, starting as
      // much later as the device takes to wake: this tune may lead by more than usual.
      ctx.resume();
      audio.resting = false;
      audio.waking = true;
    }
    const now = ctx.currentTime;
    const late = Math.max(0, (performance.now() - stamp) / 1000);
    const fall = TONE_LEAD_FALL * Math.max(0, now - audio.leadAt);
    audio.lead = Math.max(TONE_LEAD_S, audio.lead - fall);
    audio.leadAt = now;
    audio.lead = Math.max(audio.lead, Math.min(late + TONE_LEAD_MARGIN_S, TONE_MOST_LEAD_S));
    const quietLong = audio.hz === 0 && stamp - audio.lastStamp >= TONE_REANCHOR_MS;
    let at = audio.anchorTime + (stamp - audio.anchorStamp) / 1000;
    const tooFar = !audio.waking && at > now + TONE_MAX_LEAD_S;
    if (quietLong || at < now || tooFar) {
      if (quietLong && ctx.state === 'running') audio.waking = false;
      audio.anchorTime = Math.max(now, now - late + audio.lead);
      audio.anchorStamp = stamp;
      at = audio.anchorTime;
    }
    audio.lastStamp = stamp;
    audio.hz = hz;
    if (hz > 0) {
      if (!audio.oscillator) {
        audio.oscillator = ctx.createOscillator();
        audio.oscillator.type = 'square';
        audio.oscillator.connect(audio.gain);
        audio.oscillator.start(at);
      }
      audio.oscillator.frequency.setValueAtTime(hz, at);
      audio.gain.gain.setValueAtTime(TONE_VOLUME, at);
    } else {
      audio.gain.gain.setValueAtTime(0, at);
      if (audio.oscillator) {
        // A silent speaker costs nothing: the oscillator goes, a new one starts the next tone.
        audio.oscillator.stop(at);
        audio.oscillator = null;
      }
      restSoundLater();
    }
  }

  // ---- The screen ----

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      return true;
    }
    return false;
  }

  function fitText() {
    const stage = $('stage');
    // Cells of a monospace font are about 0.6 em wide and, with our line height, 1.25 em high.
    const size = Math.max(6, Math.floor(Math.min(stage.clientWidth / (80 * 0.61),
      stage.clientHeight / (25 * 1.25))));
    textGrid.style.fontSize = `${size}px`;
  }

  function escapeHtml(text) {
    return text.replace(/[&<>]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;' }[c]));
  }

  function presentText(cells) {
    const bytes = new Uint8Array(cells.length);
    const fg = new Uint8Array(cells.length);
    const bg = new Uint8Array(cells.length);
    let html = '';
    for (let row = 0; row < 25; row++) {
      let run = '';
      let colours = -1;
      for (let col = 0; col < 80; col++) {
        const i = row * 80 + col;
        const cell = cells[i];
        bytes[i] = cell >>> 24;
        fg[i] = (cell >> 4) & 15;
        bg[i] = cell & 15;
        let glyph = (cell >> 8) & 0xffff;
        if (glyph < 32) glyph = 32;  // the PC shows code 0 as a blank
        if ((cell & 0xff) !== colours) {
          if (run) html += `${escapeHtml(run)}</span>`;
          colours = cell & 0xff;
          html += `<span style="color:${TEXT_COLOURS[fg[i]]};background:${TEXT_COLOURS[bg[i]]}">`;
          run = '';
        }
        run += String.fromCharCode(glyph);
      }
      html += `${escapeHtml(run)}</span>\n`;
    }
    textGrid.innerHTML = html;
    api.textCells = { bytes: Array.from(bytes), fg: Array.from(fg), bg: Array.from(bg) };
  }

  function present(rgba, rows, x, y, w, h) {
    if (picture.width !== 320 || picture.height !== rows) {
      picture.width = 320;
      picture.height = rows;
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    pictureContext.putImageData(new ImageData(pixels, 320, rows), 0, 0);
    context.fillStyle = '#000';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.imageSmoothingEnabled = false;
    context.drawImage(picture, 0, 0, 320, rows, x, y, w, h);
  }

  function showScreen(text) {
    $('ended').hidden = true;
    $('outputs').hidden = true;
    canvas.hidden = text;
    textGrid.hidden = !text;
    if (text) {
      fitText();
    } else {
      fitCanvas();
    }
  }

  function toggleFullscreen() {
    const stage = $('stage');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (stage.requestFullscreen) {
      // With the key row out, the whole page goes full screen, so the row stays at hand.
      const target = $('keys').hidden ? stage : document.documentElement;
      target.requestFullscreen().catch(() => status('The browser refused full screen.'));
    }
  }

  // ---- Running a program ----

  // The Module.page of one instance: what platform/browser/backend.cpp calls.
  function makePage() {
    const page = {
      wakeUp: null,
      timer: null,
      redraw: false,
      quit: false,
      dirty: false,
      openScreen: showScreen,
      canvasSize: () => {
        fitCanvas();
        return [canvas.width, canvas.height];
      },
      present,
      presentText,
      firstFrame: () => {
        if (api.firstFrameMs === null) api.firstFrameMs = performance.now();
        markStep('first frame');
        frameShown();
      },
      wait: (ms) => new Promise((resolve) => {
        page.wakeUp = resolve;
        if (ms >= 0) page.timer = setTimeout(() => { page.wakeUp = null; resolve(0); }, ms);
      }),
      wake: () => {
        if (!page.wakeUp) return;
        clearTimeout(page.timer);
        const resolve = page.wakeUp;
        page.wakeUp = null;
        resolve(1);
      },
      tone,
      filesChanged: () => page.dirty,
      persist: async () => {
        const stored = await syncfs(page.module, false);
        if (!stored) {
          api.persistFailures++;
          status('The browser did not store the files: they last only while this page is open.');
        }
        return stored ? 1 : 0;
      },
      toggleFullscreen,
      takeRedraw: () => {
        const wanted = page.redraw;
        page.redraw = false;
        return wanted;
      },
      quitWanted: () => page.quit,
      keyTyped: startSound,
      // A finished print job: the listing downloads as a text file, and leaves the drives.
      offerPrintout: (path) => {
        const M = page.module;
        if (!exists(M, path)) return;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([M.FS.readFile(path)], { type: 'text/plain' }));
        link.download = path.split('/').pop();
        link.click();
        M.FS.unlink(path);
        status(`The listing was downloaded as ${link.download}.`);
      },
      waitingForKey: (waiting) => {
        if (waiting && !api.waiting) api.waitCount++;
        api.waiting = waiting;
      },
    };
    return page;
  }

  // A fresh instance, instantiated as soon as the module is compiled; its runtime is set up
  // meanwhile. The program's error lines go to page.errors.
  function createInstance(env) {
    const page = makePage();
    page.errors = [];
    return createQuimbaly({
      page,
      // While the page runs a quiztool command, its messages are the command's.
      print: (line) => (page.output ? page.output.push(line) : console.log(line)),
      printErr: (line) => {
        if (page.output) {
          page.output.push(line);
          return;
        }
        console.warn(line);
        page.errors.push(line);
      },
      instantiateWasm: (imports, receive) => {
        compiling.then((module) => WebAssembly.instantiate(module, imports)).then((made) => receive(made));
        return {};
      },
      preRun: [(Mod) => Object.assign(Mod.ENV, { XDG_DATA_HOME: '/data' }, env)],
    }).then((M) => {
      page.module = M;
      markStep('instance ready');
      return M;
    });
  }

  async function newInstance(env, errors) {
    const M = await (takeEarlyInstance(env) || createInstance(env));
    const { page } = M;
    errors.push(...page.errors);
    page.errors = errors;
    // Every sync writes the whole of /data as it is when the sync starts, the program's own
    // (a file's and its folder's fsync) as the page's: changes marked before it are stored.
    const idbfs = M.FS.filesystems.IDBFS;
    const syncWhole = idbfs.syncfs;
    idbfs.syncfs = (mount, populate, done) => {
      if (!populate) page.dirty = false;
      return syncWhole(mount, populate, done);
    };
    M.FS.mkdir('/data');
    M.FS.mount(M.FS.filesystems.IDBFS, {}, '/data');
    if (!await restoreDrives(M)) status('The browser keeps no files here: saves last only while this page is open.');
    // The laid-out files reach the storage with the program's first save, or at its end; until
    // then they are the shipped ones, laid out again at every start.
    await loading;
    layOutProgramDisk(M);
    markStep('drives restored');
    // Any change under /data goes to the browser's storage before the program next waits.
    const mark = (path) => {
      const full = String(path).startsWith('/') ? String(path) : `${M.FS.cwd()}/${path}`;
      if (full.startsWith('/data/')) page.dirty = true;
    };
    const watch = (name, pathsOf) => {
      const original = M.FS[name];
      M.FS[name] = function watched(...args) {
        const result = original.apply(this, args);
        pathsOf(args).forEach(mark);
        return result;
      };
    };
    watch('write', ([stream]) => [stream.path]);
    watch('rename', ([from, to]) => [from, to]);
    watch('unlink', ([path]) => [path]);
    watch('mkdir', ([path]) => [path]);
    watch('rmdir', ([path]) => [path]);
    watch('chmod', ([path]) => [typeof path === 'string' ? path : '']);
    return M;
  }

  // Runs the program in a fresh instance; prepare(M) may put files in place first.
  async function runProgram(program, env = {}, prepare = () => {}) {
    const errors = [];
    const M = await newInstance(programEnv(env), errors);
    writeSettingsFile(M);
    prepare(M);
    api.dataDrive = dataDriveLetter(M);
    $('drive').value = api.dataDrive;
    if (api.timing.started === undefined) api.timing.started = performance.now();
    markStep('program started');
    instance = M;
    api.program = program;
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
    let exitCode;
    try {
      exitCode = await M.ccall('quimbaly_run', 'number', ['string'], [program], { async: true });
    } catch (e) {
      console.error(e);
      errors.push(String(e));
      exitCode = -1;
    }
    await syncfs(M, false);
    api.program = null;
    api.waiting = false;
    api.runs.push({ program, exitCode });
    api.dataDrive = dataDriveLetter(M);
    $('drive').value = api.dataDrive;
    return { exitCode, errors, M };
  }

  // A program's environment: its own settings and the aspect the page has now.
  function programEnv(env) {
    return { ...env, ...(aspect ? {} : { TRIVIA_ASPECT: '1:1' }) };
  }

  const endings = {
    trivia: 'The game has ended.',
    catedit: 'The content editor has ended.',
    disksetup: 'The data disk drive is chosen.',
  };

  // The launcher: the module says which program an exit code asks for next, as the native
  // launcher does; none ends the run.
  async function launch(program) {
    for (;;) {
      const { exitCode, errors, M } = await runProgram(program);
      const next = withText(M, program, (p) => M.UTF8ToString(M._quimbaly_next_program(p, exitCode)));
      if (next) {
        program = next;
        continue;
      }
      let message = exitCode === 0 ? endings[program] : `${program} ended with code ${exitCode}.`;
      if (errors.length) message += ` ${errors[errors.length - 1]}`;
      $('ended-message').textContent = message;
      if (program !== 'disksetup') canvas.hidden = true;
      $('ended').hidden = false;
      return exitCode;
    }
  }

  // ---- Scripted runs ----

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function readIfThere(M, path) {
    return exists(M, path) ? M.FS.readFile(path) : null;
  }

  function offerFile(parent, label, bytes, name, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    link.textContent = label;
    parent.append(link, ' ');
    return link.href;
  }

  // The settings of a scripted run, from the address.
  function scriptedEnv() {
    const env = {
      TRIVIA_KEYS: '/tmp/keys',
      TRIVIA_SCREEN: '/tmp/screen',
      TRIVIA_SOUND_LOG: '/tmp/sound.txt',
    };
    if (params.has('seed')) env.TRIVIA_SEED = params.get('seed');
    if (params.get('printer') === '1') env.TRIVIA_PRINTER = '/tmp/printer.txt';
    if (params.get('screens') === '1') env.TRIVIA_SCREENS = '/tmp/screens';
    return env;
  }

  async function runScripted(program) {
    const env = scriptedEnv();
    // The key script goes in as a file, as TRIVIA_KEYS names one.
    const { exitCode, errors, M } = await runProgram(program, env, (Mod) => {
      Mod.FS.writeFile('/tmp/keys', params.get('keys'));
      if (env.TRIVIA_SCREENS) Mod.FS.mkdir('/tmp/screens');
    });
    const screen = readIfThere(M, '/tmp/screen');
    const sound = readIfThere(M, '/tmp/sound.txt');
    const printer = readIfThere(M, '/tmp/printer.txt');
    const screens = env.TRIVIA_SCREENS
      ? M.FS.readdir('/tmp/screens').filter((n) => n[0] !== '.').sort()
        .map((n) => M.FS.readFile(`/tmp/screens/${n}`))
      : [];
    api.result = {
      program, exitCode, stderr: errors,
      screen: screen && base64(screen),
      screens: screens.map(base64),
      sound: sound && new TextDecoder().decode(sound),
      printer: printer && base64(printer),
    };
    // The outputs, in the page.
    const text = program === 'disksetup';
    const box = $('outputs');
    box.replaceChildren();
    const heading = document.createElement('p');
    heading.textContent = `${program} ended with code ${exitCode}.`;
    box.append(heading);
    const links = document.createElement('p');
    if (screen) {
      const url = offerFile(links, 'Final screen', screen, text ? 'screen.txt' : 'screen.png',
        text ? 'text/plain' : 'image/png');
      const shown = document.createElement(text ? 'pre' : 'img');
      if (text) {
        shown.textContent = new TextDecoder('latin1').decode(screen).split('\n').slice(0, 25).join('\n');
      } else {
        shown.src = url;
        shown.alt = 'The final screen';
      }
      box.append(shown);
    }
    if (sound) offerFile(links, 'Sound log', sound, 'sound.txt', 'text/plain');
    if (printer) offerFile(links, 'Printer output', printer, 'printer.txt', 'text/plain');
    box.append(links);
    canvas.hidden = true;
    textGrid.hidden = true;
    box.hidden = false;
    document.body.dataset.scripted = 'done';
  }

  // ---- The data disk, out of the page and back in ----

  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let i = 0; i < 256; i++) {
      let c = i;
      for (let k = 0; k < 8; k++) c = (c & 1) ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[i] = c >>> 0;
    }
    return table;
  })();

  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // A ZIP archive of stored (uncompressed) files: what any unzip tool reads.
  function makeZip(files) {
    const encoder = new TextEncoder();
    const parts = [];
    const central = [];
    let offset = 0;
    const now = new Date();
    const dosTime = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const dosDate = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    for (const { name, bytes } of files) {
      const nameBytes = encoder.encode(name);
      const crc = crc32(bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);  // local file header signature
      local.setUint16(4, 20, true);          // version needed: 2.0
      local.setUint16(10, dosTime, true);
      local.setUint16(12, dosDate, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, bytes.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, nameBytes.length, true);
      parts.push(local, nameBytes, bytes);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);  // central directory header signature
      entry.setUint16(4, 20, true);
      entry.setUint16(6, 20, true);
      entry.setUint16(12, dosTime, true);
      entry.setUint16(14, dosDate, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, bytes.length, true);
      entry.setUint32(24, bytes.length, true);
      entry.setUint16(28, nameBytes.length, true);
      entry.setUint32(42, offset, true);
      central.push(entry, nameBytes);
      offset += 30 + nameBytes.length + bytes.length;
    }
    const centralSize = central.reduce((n, part) => n + part.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);      // end of central directory signature
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end], { type: 'application/zip' });
  }

  // The files of a ZIP archive, stored or deflated. Every length and offset is checked against
  // the archive: a damaged one gives an error naming the problem.
  async function readZip(buffer) {
    const bytes = new Uint8Array(buffer);
    const view = new DataView(buffer);
    const fail = (why) => { throw new Error(`not a ZIP archive this page can read (${why})`); };
    let end = -1;
    for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 0xffff); i--) {
      if (view.getUint32(i, true) === 0x06054b50) { end = i; break; }
    }
    if (end < 0) fail('no end of the central directory');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    const files = [];
    for (let n = 0; n < count; n++) {
      if (at + 46 > end || view.getUint32(at, true) !== 0x02014b50) fail('damaged directory');
      const method = view.getUint16(at + 10, true);
      const size = view.getUint32(at + 20, true);
      const real = view.getUint32(at + 24, true);
      const nameLength = view.getUint16(at + 28, true);
      const skip = nameLength + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      const local = view.getUint32(at + 42, true);
      if (at + 46 + skip > end) fail('damaged directory');
      const name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + skip;
      if (name.endsWith('/')) continue;  // a folder
      if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) fail('damaged entry');
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      if (start + size > bytes.length) fail('an entry runs past the end');
      if (real > LARGEST_UPLOAD) fail(`${name} is too large`);
      const data = bytes.subarray(start, start + size);
      let content;
      if (method === 0) {
        content = data.slice();
      } else if (method === 8 && typeof DecompressionStream === 'function') {
        const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
        content = new Uint8Array(await new Response(stream).arrayBuffer());
      } else {
        fail(`${name} is packed in a way this page cannot unpack`);
      }
      if (content.length !== real) fail(`${name} has the wrong length`);
      files.push({ name, bytes: content });
    }
    return files;
  }

  async function downloadDisk() {
    const letter = $('drive').value;
    const M = instance;
    const folder = M ? driveFolder(M, letter) : '';
    if (!M || !folder || !exists(M, folder)) {
      status(`Drive ${letter} holds no files yet.`);
      return;
    }
    const files = M.FS.readdir(folder)
      .filter((name) => M.FS.isFile(M.FS.stat(`${folder}/${name}`).mode))
      .sort()
      .map((name) => ({ name, bytes: M.FS.readFile(`${folder}/${name}`) }));
    if (!files.length) {
      status(`Drive ${letter} holds no files yet.`);
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(makeZip(files));
    link.download = `quimbaly-drive-${letter.toLowerCase()}.zip`;
    link.click();
    status(`Drive ${letter}: ${files.length} files in ${link.download}.`);
  }

  async function uploadFiles(all) {
    const letter = $('drive').value;
    const M = instance;
    if (!M) return;
    // A spreadsheet becomes a category, as quiztool imports one; the other files go on the disk.
    const sheets = all.filter((file) => /\.csv$/i.test(file.name));
    const list = all.filter((file) => !sheets.includes(file));
    if (sheets.length) importSheets(sheets);
    if (!list.length) return;
    const files = [];
    try {
      for (const file of list) {
        if (file.size > LARGEST_UPLOAD * 4) throw new Error(`${file.name} is too large`);
        const buffer = await file.arrayBuffer();
        if (/\.zip$/i.test(file.name)) {
          files.push(...await readZip(buffer));
        } else {
          if (file.size > LARGEST_UPLOAD) throw new Error(`${file.name} is too large`);
          files.push({ name: file.name, bytes: new Uint8Array(buffer) });
        }
      }
    } catch (e) {
      status(`Nothing uploaded: ${e.message}.`);
      return;
    }
    // The module puts each file on the drive by the programs' own naming rules.
    const staged = '/tmp/upload';
    let written = 0;
    for (const { name, bytes } of files) {
      M.FS.writeFile(staged, bytes);
      written += withText(M, name, (n) => withText(M, staged,
        (s) => M._quimbaly_put_file(letter.charCodeAt(0), n, s)));
    }
    const stored = await syncfs(M, false);
    status(stored ? `Drive ${letter}: ${written} files put on the disk.`
      : 'The browser did not store the files.');
  }

  // ---- Touch screens and mice, the classroom settings, spreadsheets ----

  // The key row: the keys the programs use, each typed as a keydown of the window, so it takes
  // the keyboard's way into the program (one conversion into a DOS key, the key buffer).
  const KEY_ROW = [
    ['1', '1', 'Digit1'], ['2', '2', 'Digit2'], ['3', '3', 'Digit3'], ['4', '4', 'Digit4'],
    ['5', '5', 'Digit5'], ['6', '6', 'Digit6'], ['7', '7', 'Digit7'], ['8', '8', 'Digit8'],
    ['Space', ' ', 'Space', 'wide'], ['Enter', 'Enter', 'Enter', 'wide'], ['Esc', 'Escape', 'Escape'],
    ['Backspace', 'Backspace', 'Backspace', 'wide'],
    ['\u2190', 'ArrowLeft', 'ArrowLeft', '', 'Left'], ['\u2191', 'ArrowUp', 'ArrowUp', '', 'Up'],
    ['\u2193', 'ArrowDown', 'ArrowDown', '', 'Down'], ['\u2192', 'ArrowRight', 'ArrowRight', '', 'Right'],
    ['Ins', 'Insert', 'Insert'], ['Del', 'Delete', 'Delete'],
    ['F1', 'F1', 'F1'], ['F2', 'F2', 'F2'], ['F3', 'F3', 'F3'],
  ];
  const SETTINGS_STORE = 'quimbaly-settings';
  // What the panel can set, in the settings file's words: anything else kept is left out.
  const SETTING_VALUES = {
    deal: /^(on|off)$/, 'show-answer': /^(on|off)$/, 'answer-time': /^\d{1,3}$/,
    winner: /^(on|off)$/, scaling: /^(whole|fit)$/,
  };
  let importing = Promise.resolve();  // spreadsheets are imported one after the other
  const PROGRAM_NAMES = { trivia: 'the game', catedit: 'the content editor', disksetup: 'disksetup' };
  let keysHiddenByUser = false;

  function pressKey(key, code) {
    const init = { key, code, bubbles: true, cancelable: true };
    window.dispatchEvent(new KeyboardEvent('keydown', init));
    window.dispatchEvent(new KeyboardEvent('keyup', init));
  }

  function showKeys(shown) {
    $('keys').hidden = !shown;
  }

  // Characters typed on the device's own keyboard (which sends no usable keydown for them) go
  // in one keydown each; the keys it does send keydowns for went in already and typed nothing.
  function typeText(text) {
    for (const ch of text) {
      if (ch === '\n' || ch === '\r') pressKey('Enter', 'Enter');
      else pressKey(ch, ch === ' ' ? 'Space' : '');
    }
  }

  function stopQuestion(program) {
    return `Stop ${PROGRAM_NAMES[program] || program}? What it has not saved is lost.`;
  }

  // A quiztool command line, run as the tool runs, as a process of its own beside the program:
  // an instance of its own, on the drives as the browser keeps them; files(M) puts the input in
  // place. Gives {code, lines} of its output.
  async function runQuiztool(args, files = () => {}) {
    const errors = [];
    const M = await newInstance({}, errors);
    files(M);
    M.page.output = [];
    let code;
    try {
      code = await M.ccall('quimbaly_quiztool', 'number', ['string'], [args.join('\n')], { async: true });
    } catch (e) {
      M.page.output.push(String(e));
      code = -1;
    }
    return { code, lines: M.page.output };
  }

  // The choices of the settings panel, as the settings file's keys and values.
  function storedSettings() {
    try {
      const stored = JSON.parse(localStorage.getItem(SETTINGS_STORE) || 'null');
      return stored && typeof stored === 'object' ? stored : null;
    } catch (e) {
      return null;
    }
  }

  // The programs read their settings where a native start reads them: the file is written
  // afresh at every start from what the browser keeps (and not at all while nothing is set).
  function writeSettingsFile(M) {
    const settings = storedSettings();
    const path = M.UTF8ToString(M._quimbaly_settings_path());
    if (!settings || !path) return;
    const lines = ['# The page\'s settings panel'];
    for (const [key, allowed] of Object.entries(SETTING_VALUES)) {
      if (allowed.test(String(settings[key]))) lines.push(`${key} = ${settings[key]}`);
    }
    mkdirTree(M, path.slice(0, path.lastIndexOf('/')));
    M.FS.writeFile(path, `${lines.join('\n')}\n`);
    api.settingsFile = { path, text: `${lines.join('\n')}\n` };
  }

  function showSettings() {
    const form = $('settings-panel');
    const settings = storedSettings() || {};
    for (const key of ['deal', 'show-answer', 'winner']) form.elements[key].checked = settings[key] === 'on';
    form.elements['answer-time'].value = settings['answer-time'] || '15';
    form.elements.scaling.value = settings.scaling === 'fit' ? 'fit' : 'whole';
    form.hidden = false;
    $('settings').setAttribute('aria-expanded', 'true');
  }

  function saveSettings() {
    const form = $('settings-panel');
    const settings = storedSettings() || {};
    for (const key of ['deal', 'show-answer', 'winner']) settings[key] = form.elements[key].checked ? 'on' : 'off';
    const seconds = form.elements['answer-time'].value;
    if (/^\d+$/.test(seconds) && +seconds >= 5 && +seconds <= 240) settings['answer-time'] = String(+seconds);
    settings.scaling = form.elements.scaling.value === 'fit' ? 'fit' : 'whole';
    try {
      localStorage.setItem(SETTINGS_STORE, JSON.stringify(settings));
    } catch (e) {
      status('The browser keeps no settings here: they last only while this page is open.');
    }
  }

  function closeSettings() {
    saveSettings();
    $('settings-panel').hidden = true;
    $('settings').setAttribute('aria-expanded', 'false');
  }

  // One spreadsheet after the other, each into the slot the user picks in the import box, those
  // of a later upload after those of an earlier one.
  function importSheets(files) {
    importing = importing.then(async () => {
      for (const file of files) {
        if (file.size > LARGEST_UPLOAD) {
          status(`Nothing imported: ${file.name} is too large.`);
          continue;
        }
        await importSheet(file, new Uint8Array(await file.arrayBuffer()));
      }
    }).catch((e) => status(`Nothing imported: ${e.message || e}.`));
  }

  async function importSheet(file, bytes) {
    const letter = $('drive').value;
    const form = $('import');
    const shown = (lines, path) => lines.map((line) => line.split(path).join(file.name)).join('\n');
    const listed = await runQuiztool(['list', '--disk', letter]);
    $('import-title').textContent = `${file.name} into a category on drive ${letter}`;
    $('import-slots').textContent = listed.lines.join('\n');
    // A disk without a category list is a fresh one, which the import names.
    $('import-disk-name-row').hidden = listed.code === 0;
    const free = listed.lines.map((line) => /^([1-6]) {2}\(free\)$/.exec(line)).find(Boolean);
    $('import-slot').value = free ? free[1] : '1';
    $('import-replace').checked = false;
    $('import-name').value = file.name.replace(/\.csv$/i, '').slice(0, 12);
    $('import-messages').textContent = '';
    form.hidden = false;
    $('import-name').focus();
    return new Promise((done) => {
      const close = (message) => {
        form.hidden = true;
        form.onsubmit = null;
        $('import-cancel').onclick = null;
        if (message !== undefined) status(message);
        done();
      };
      $('import-cancel').onclick = () => close(`${file.name}: nothing imported.`);
      form.onsubmit = async (event) => {
        event.preventDefault();
        // A fixed name in the import's own instance; its messages then name the file as uploaded.
        const path = '/tmp/import/sheet.csv';
        const args = ['import', path, '--slot', $('import-slot').value, '--name', $('import-name').value,
          '--disk', letter];
        if ($('import-replace').checked) args.push('--replace');
        const diskName = $('import-disk-name').value;
        if (!$('import-disk-name-row').hidden && diskName) args.push('--disk-name', diskName);
        const submit = form.querySelector('button[type=submit]');
        submit.disabled = true;  // one import at a time
        const { code, lines } = await runQuiztool(args, (M) => {
          mkdirTree(M, '/tmp/import');
          M.FS.writeFile(path, bytes);
        }).finally(() => { submit.disabled = false; });
        $('import-messages').textContent = shown(lines, path);
        if (code !== 0) return;
        // The save reached the browser's storage; the running program's drives take it from
        // there, as a program sees what another wrote on a shared disk.
        if (instance) await syncfs(instance, true);
        close(shown(lines, path));
      };
    });
  }

  function wireTouchAndSettings() {
    const row = $('keys');
    for (const [label, key, code, wide, name] of KEY_ROW) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = label;
      if (name) button.setAttribute('aria-label', name);
      button.dataset.key = key;
      if (wide) button.className = wide;
      button.addEventListener('click', () => pressKey(key, code));
      row.append(button);
    }
    const keyboard = document.createElement('button');
    keyboard.type = 'button';
    keyboard.id = 'keyboard';
    keyboard.className = 'wide';
    keyboard.textContent = 'Keyboard';
    keyboard.title = 'The device\'s own keyboard, for typing names and questions';
    keyboard.addEventListener('click', () => {
      const typing = $('typing');
      if (document.activeElement === typing) typing.blur();
      else typing.focus();
    });
    const hide = document.createElement('button');
    hide.type = 'button';
    hide.id = 'hide-keys';
    hide.textContent = 'Hide';
    hide.addEventListener('click', () => {
      keysHiddenByUser = true;
      $('typing').blur();
      showKeys(false);
    });
    row.append(keyboard, hide);
    // A button of the row takes no focus, so the device's keyboard stays up while it is tapped.
    row.addEventListener('mousedown', (event) => event.preventDefault());

    // On a touch screen the row is there from the start; on any device a tap or click brings it
    // (after Hide, a tap or click on the screen). It comes once the click has found its target:
    // the screen gets smaller for the row, and what was under the finger moves.
    if (navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches) {
      showKeys(true);
      $('hint').textContent = 'Tap the keys under the screen to play; the sound starts with your first key.';
    }
    window.addEventListener('click', (event) => {
      if (row.contains(event.target)) return;
      if (keysHiddenByUser && !$('stage').contains(event.target)) return;
      if ($('stage').contains(event.target)) keysHiddenByUser = false;
      showKeys(true);
    }, true);

    const typing = $('typing');
    let composing = false;
    typing.addEventListener('compositionstart', () => { composing = true; });
    typing.addEventListener('compositionend', (event) => {
      composing = false;
      typeText(event.data || '');
      typing.value = '';
    });
    typing.addEventListener('input', (event) => {
      // A composed word (a phone's word suggestions) goes in whole when it is done.
      if (composing || event.isComposing || event.inputType === 'insertCompositionText') return;
      if (event.inputType === 'deleteContentBackward') pressKey('Backspace', 'Backspace');
      else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') pressKey('Enter', 'Enter');
      else typeText(event.data || typing.value);
      typing.value = '';
    });

    // Keys typed into the page's own boxes are theirs, not the program's: this listener comes
    // before the module's, which every program adds to the window.
    window.addEventListener('keydown', (event) => {
      const box = event.target.closest && event.target.closest('.panel');
      if (!box) return;
      event.stopImmediatePropagation();
      if (event.key === 'Escape') {
        if (box.id === 'settings-panel') closeSettings();
        else $('import-cancel').click();
      }
    }, true);

    $('settings').addEventListener('click', (event) => {
      event.currentTarget.blur();
      if ($('settings-panel').hidden) showSettings();
      else closeSettings();
    });
    $('settings-panel').addEventListener('change', saveSettings);
    $('settings-panel').addEventListener('submit', (event) => {
      event.preventDefault();
      closeSettings();
    });

    // Closing or reloading the tab while a program runs asks first; a scripted run needs nobody.
    window.addEventListener('beforeunload', (event) => {
      if (!api.program || params.has('keys')) return;
      event.preventDefault();
      event.returnValue = '';
    });
  }

  // ---- The page ----

  function wireUp() {
    const blurAfter = (handler) => (event) => {
      event.currentTarget.blur();  // keys go to the program, not to the button
      handler(event);
    };
    $('fullscreen').addEventListener('click', blurAfter(toggleFullscreen));
    $('aspect').addEventListener('click', blurAfter(() => {
      // As F11 in the window: the program redraws at once.
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F11', code: 'F11' }));
    }));
    $('screenshot').addEventListener('click', blurAfter(() => {
      const M = instance;
      if (!M || !api.program || api.program === 'disksetup') return;
      // Called directly: ccall, while the program sleeps, would take over its completion.
      if (!M._quimbaly_screenshot()) return;
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([M.FS.readFile('/tmp/screenshot.png')], { type: 'image/png' }));
      link.download = `${api.program}-screenshot.png`;
      link.click();
    }));
    $('stop').addEventListener('click', blurAfter(() => {
      if (!instance || !api.program) return;
      if (!window.confirm(stopQuestion(api.program))) return;
      instance.page.quit = true;
      instance.page.wake();
    }));
    $('download').addEventListener('click', blurAfter(downloadDisk));
    $('upload').addEventListener('click', blurAfter(() => $('upload-files').click()));
    $('upload-files').addEventListener('change', (event) => {
      uploadFiles(Array.from(event.target.files));
      event.target.value = '';
    });
    for (const button of $('ended').querySelectorAll('button')) {
      button.addEventListener('click', blurAfter(() => launch(button.dataset.program)));
    }
    window.addEventListener('keydown', (event) => {
      startSound();
      // F11 toggles the aspect in the program; the next program starts the way this one ends.
      if (event.key === 'F11' && !event.repeat && api.program && api.program !== 'disksetup') aspect = !aspect;
    }, true);
    window.addEventListener('pointerdown', startSound, true);
    new ResizeObserver(() => {
      if (!textGrid.hidden) fitText();
      if (fitCanvas() && instance && api.program) {
        instance.page.redraw = true;
        instance.page.wake();
      }
    }).observe($('stage'));
  }

  // The module compiles while the program disk's files come in, both started by index.html.
  async function load() {
    const start = window.quimbalyStart || {};
    // A host that sends the module as another type than application/wasm, or a browser that
    // cannot compile as it downloads: compiled once it is all in.
    const whole = () => fetch('quimbaly.wasm').then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
    compiling = start.compiling ? start.compiling.catch(whole) : whole();
    compiling.then(() => markStep('compiled'), () => {});
    const fetching = Promise.all([
      (start.list || fetch('disk/files.json')).then((r) => r.json()),
      (start.bundle || fetch('disk/files.bin')).then((r) => r.arrayBuffer()),
    ]).then(([list, bundle]) => {
      let at = 0;
      const files = list.map(({ name, size }) => {
        const bytes = new Uint8Array(bundle, at, size);
        at += size;
        return [name, bytes];
      });
      if (at !== bundle.byteLength) throw new Error('the program disk download is damaged');
      markStep('disk parsed');
      return files;
    });
    const [, files] = await Promise.all([compiling, fetching]);
    shippedFiles = new Map(files);
    api.timing.loaded = performance.now();
    markStep('fetched', lastByte(['quimbaly.wasm', 'disk/files.json', 'disk/files.bin']));
  }

  // When the last byte of these files came, by the browser's resource timing (now if it has none).
  function lastByte(names) {
    let last = 0;
    for (const name of names) {
      for (const entry of performance.getEntriesByName(new URL(name, location.href).href)) {
        last = Math.max(last, entry.responseEnd);
      }
    }
    return last || performance.now();
  }

  // ---- A fast start ----

  // The first program's instance is made with the page, so its runtime is set up while the module
  // compiles and it is instantiated the moment compiling ends; the drives' database opens and is
  // read meanwhile, once this tab holds the drives. Later programs start as before.
  let early = null;          // {key, made}: the instance made for the first program's settings
  const drives = { db: null, records: null };
  const IDBFS_STORE = 'FILE_DATA';  // the store of emscripten's IDBFS database
  let frameShown = () => {};
  const firstFrameShown = new Promise((shown) => { frameShown = shown; });

  function startEarly(env) {
    const settings = programEnv(env);
    early = { key: JSON.stringify(settings), made: createInstance(settings) };
    early.made.catch(() => {});  // a module that cannot compile is reported by api.ready
  }

  // The early instance, when the program starts with the settings it was made with.
  function takeEarlyInstance(env) {
    const taken = early;
    early = null;
    return taken && taken.key === JSON.stringify(env) ? taken.made : null;
  }

  // Every record of the drives' database, [path, {timestamp, mode, contents}] in path order, or
  // null when it cannot be read.
  function readDrives(db) {
    return new Promise((read) => {
      try {
        const transaction = db.transaction([IDBFS_STORE], 'readonly');
        const store = transaction.objectStore(IDBFS_STORE);
        const keys = store.getAllKeys();
        const values = store.getAll();
        transaction.oncomplete = () => read(keys.result.map((key, i) => [key, values.result[i]]));
        transaction.onerror = (e) => {
          e.preventDefault();
          read(null);
        };
      } catch (e) {
        read(null);
      }
    });
  }

  // The database the instances' IDBFS keeps /data in, opened by index.html (null when the browser
  // keeps no storage here); read once this tab holds the drives.
  function startDrives(held) {
    drives.db = Promise.resolve(window.quimbalyStart && window.quimbalyStart.db).then((db) => {
      if (db) db.onversionchange = () => db.close();  // never in the way of another IDBFS version
      return db || null;
    });
    drives.records = Promise.all([drives.db, held]).then(([db]) => db && readDrives(db));
  }

  // The drives into a new instance's /data, as IDBFS's populating sync puts them there: the first
  // instance takes the records read while it was made; later ones read afresh, after the program
  // before them stored its files. False when the browser keeps no files here.
  async function restoreDrives(M) {
    const idbfs = M.FS.filesystems.IDBFS;
    const db = await drives.db;
    if (db && db.version === idbfs.DB_VERSION && db.objectStoreNames.contains(idbfs.DB_STORE_NAME)) {
      idbfs.dbs['/data'] = db;  // IDBFS's open databases, by mount point: not opened again
    }
    const reading = drives.records;
    drives.records = null;
    const records = reading && await reading;
    if (!records) return syncfs(M, true);
    // Into the empty mount, folders before the files inside them (paths in order).
    let stored = true;
    for (const [path, entry] of records) {
      idbfs.storeLocalEntry(path, entry, (err) => { if (err) stored = false; });
    }
    return stored || syncfs(M, true);
  }

  // The service worker (sw.js) keeps the page's files for visits with no network. It starts once
  // the first screen is shown (or the first program has ended), off the way to it.
  function keepForOffline() {
    if (!navigator.serviceWorker) return;  // not on plain http from another machine
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`Not kept for offline play: ${e}`));
  }

  // Two tabs would each keep their own copy of the drives and store it over the other's: a
  // second tab waits until the first one is closed. index.html asks for the drives.
  function holdDrives() {
    const held = window.quimbalyStart && window.quimbalyStart.held;
    if (!held) return Promise.resolve();  // a browser without locks
    const waiting = setTimeout(() => status(
      'The game is open in another tab of this browser: it starts here when that one is closed.'), 1000);
    return held.then(() => {
      clearTimeout(waiting);
      status('');
    });
  }

  wireUp();
  wireTouchAndSettings();
  const firstProgram = ['trivia', 'catedit', 'disksetup'].includes(params.get('program'))
    ? params.get('program') : 'trivia';
  const loading = load();
  const holding = holdDrives();
  startEarly(params.has('keys') ? scriptedEnv() : {});
  startDrives(holding);
  // Off the way to the first screen, while the module compiles: the first read of the browser's
  // local storage, which loads all of it.
  storedSettings();
  api.ready = Promise.all([loading, holding]);
  const firstRun = api.ready.then(() => (params.has('keys') ? runScripted(firstProgram) : launch(firstProgram)));
  Promise.race([firstFrameShown, firstRun]).then(() => setTimeout(keepForOffline), () => {});
  firstRun.catch((e) => {
    console.error(e);
    status(`The page could not start: ${e.message || e}`);
  });
})();
