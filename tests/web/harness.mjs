// What the browser tests share: a static server for the built page, the
// system Chromium with WebGL in software, and a page wrapper that keeps the
// console lines (the game's trace and result lines arrive there).
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
};

export function pageDir() {
  const dir = process.env.TAVROX_WEB_PAGE || path.resolve(import.meta.dirname, '../../build-web/web');
  if (!fs.existsSync(path.join(dir, 'index.wasm'))) throw new Error(`no web build in ${dir} (scripts/web-build)`);
  return dir;
}

// Serves `dir` on a free port of 127.0.0.1; resolves to { url, close }.
export function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
  }));
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrox-chromium-'));
  const args = [
    '--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-quic', '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-extensions', '--mute-audio',
    '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows',
    '--window-size=1280,720',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.TAVROX_CHROMIUM || '/usr/bin/chromium',
    headless: true, args, userDataDir, defaultViewport: { width: 1280, height: 720 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// A tab whose console lines are kept; waitFor() resolves on the first line
// (from `from` on) matching a pattern.
export async function openGame(browser, url) {
  const page = await browser.newPage();
  const lines = [];
  const waiters = [];
  page.on('console', (msg) => {
    const text = msg.text();
    lines.push(text);
    if (process.env.TAVROX_WEB_VERBOSE) console.log(`  [page] ${text}`);
    for (const w of [...waiters]) if (w.pattern.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  page.on('pageerror', (e) => lines.push(`pageerror ${e.message}`));
  const game = {
    page, lines,
    async goto(u) { await page.goto(u, { waitUntil: 'load' }); },
    waitFor(pattern, { timeout = 60000, from = 0 } = {}) {
      const hit = lines.slice(from).find((l) => pattern.test(l));
      if (hit) return Promise.resolve(hit);
      return new Promise((resolve, reject) => {
        const w = { pattern, resolve };
        waiters.push(w);
        setTimeout(() => {
          if (waiters.includes(w)) {
            waiters.splice(waiters.indexOf(w), 1);
            reject(new Error(`no console line ${pattern} within ${timeout} ms; last lines:\n  ` +
                             lines.slice(-15).join('\n  ')));
          }
        }, timeout);
      });
    },
    // The host's own view of the game (scene, race state, bike angle, coins).
    async state() {
      return JSON.parse(await page.evaluate(
        () => (window.tavroxRunning ? Module.UTF8ToString(Module._tavrox_describe()) : '{}')));
    },
    async waitForState(check, { timeout = 60000 } = {}) {
      const end = Date.now() + timeout;
      let s;
      while (Date.now() < end) {
        s = await game.state();
        if (check(s)) return s;
        await new Promise((r) => setTimeout(r, 100));
      }
      throw new Error(`state never matched; last ${JSON.stringify(s)}`);
    },
  };
  if (url) await game.goto(url);
  return game;
}

// Canvas coordinates (CSS pixels) of a share of the view.
export async function canvasPoint(page, xShare, yShare) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  });
  return { x: r.x + r.w * xShare, y: r.y + r.h * yShare };
}

// A real touch (touchstart/touchend through the browser's input pipeline).
export async function tap(page, xShare, yShare) {
  const p = await canvasPoint(page, xShare, yShare);
  await page.touchscreen.tap(p.x, p.y);
}

// Minimal test runner: named cases, run in order; resolves to the number of
// failures (the caller closes the browser, then exits with it).
export async function run(cases) {
  let failed = 0;
  for (const [name, fn] of cases) {
    const start = Date.now();
    try {
      await fn();
      console.log(`ok   ${name} (${Date.now() - start} ms)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}: ${e.stack || e}`);
    }
  }
  return failed;
}

export async function finish(failed, browser, server) {
  await browser.close();
  server.close();
  process.exit(failed ? 1 : 0);
}

export function assert(cond, message) {
  if (!cond) throw new Error(message);
}
