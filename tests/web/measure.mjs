// Measures of the browser version (a benchmark, not a test; scripts/web-bench
// runs it): the race frame in wasm against the native one, page load to the
// landing screen in headless Chromium, and the download size.
//   node measure.mjs NATIVE_EXE
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openGame, pageDir, serve } from './harness.mjs';

const exe = process.argv[2];
const dir = pageDir();
const RACE = ['--race', '--autopilot', '--level', '0', '--seed', '7'];
const WARM = 60;         // frames left out at the start, as the web host does
const FRAMES = 1200;     // level 0 is won after about 1300

// Native: the headless host's whole loop, timed as the difference of two runs
// so start-up and level loading cancel out; best of three.
function nativeFrameMs() {
  const once = (frames) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrox-bench-'));
    const t = process.hrtime.bigint();
    execFileSync(exe, ['--headless', ...RACE, '--frames', String(frames), '--data-dir', data], { stdio: 'ignore' });
    const ms = Number(process.hrtime.bigint() - t) / 1e6;
    fs.rmSync(data, { recursive: true, force: true });
    return ms;
  };
  let best = Infinity;
  for (let i = 0; i < 3; i++) best = Math.min(best, (once(FRAMES + 1) - once(WARM + 1)) / (FRAMES - WARM));
  return best;
}

async function webFrameMs(browser, url, query) {
  let best = Infinity;
  for (let i = 0; i < 3; i++) {
    const game = await openGame(browser);
    await game.page.setViewport({ width: 1280, height: 720 });
    await game.goto(url + query);
    const line = await game.waitFor(/^web-frame-time /, { timeout: 240000 });
    best = Math.min(best, Number(/mean_ms=([\d.]+)/.exec(line)[1]));
    await game.page.close();
  }
  return best;
}

async function loadTimes(browser, url) {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const game = await openGame(browser);
    await game.page.setViewport({ width: 1280, height: 720 });
    const t = Date.now();
    await game.goto(url + '?trace&nosw');
    await game.page.waitForFunction(() => window.tavroxRunning, { timeout: 60000 });
    const started = Date.now() - t;
    await game.waitFor(/^scene LandingLayer$/);
    runs.push({ started, landing: Date.now() - t });
    await game.page.close();
  }
  runs.sort((a, b) => a.landing - b.landing);
  return runs[1];
}

function sizes() {
  const files = ['index.html', 'index.js', 'index.wasm', 'index.data', 'sw.js', 'manifest.webmanifest', 'icon.png'];
  let raw = 0, gz = 0, br = 0;
  const each = [];
  for (const f of files) {
    const b = fs.readFileSync(path.join(dir, f));
    const g = zlib.gzipSync(b, { level: 9 }).length;
    const r = zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += b.length; gz += g; br += r;
    each.push(`${f} ${(b.length / 1e6).toFixed(2)} MB (gzip ${(g / 1e6).toFixed(2)})`);
  }
  return { raw, gz, br, each };
}

const server = await serve(dir);
const browser = await launch();
try {
  const native = nativeFrameMs();
  const race = `?race&autopilot&level=0&seed=7&frames=${FRAMES + 1}&fast&nosw`;
  const headless = await webFrameMs(browser, server.url, race + '&headless');
  const webgl = await webFrameMs(browser, server.url, race);
  const load = await loadTimes(browser, server.url);
  const s = sizes();
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  console.log('race frame, level 0, autopilot, seed 7 (mean after the first second, best of 3):');
  console.log(`  native headless            ${native.toFixed(3)} ms`);
  console.log(`  browser, null renderer     ${headless.toFixed(3)} ms   ratio ${(headless / native).toFixed(2)} x (aim: within 1.6 x)`);
  console.log(`  browser, WebGL (swiftshader, 1280x720)  ${webgl.toFixed(3)} ms`);
  console.log(`page load to first frame ${load.started} ms, to the landing screen ${load.landing} ms (the logo shows 2 s)`);
  console.log(`download ${mb(s.raw)}, gzip ${mb(s.gz)}, brotli ${mb(s.br)} (aim: under 8 MB compressed)`);
  for (const line of s.each) console.log(`  ${line}`);
} finally {
  await browser.close();
  server.close();
}
