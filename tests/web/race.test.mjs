// An autopilot race in the browser gives the desktop build's result line for
// the same seed and level; its coins are kept in IndexedDB across a reload;
// a damaged stored file is set aside and the game starts from defaults.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { assert, finish, launch, openGame, pageDir, run, serve } from './harness.mjs';

const server = await serve(pageDir());
const browser = await launch();
const SEED = 7;

// A small view: swiftshader draws every frame, and the race does not depend
// on the view's size.
async function smallPage(query) {
  const game = await openGame(browser);
  await game.page.setViewport({ width: 480, height: 270 });
  if (query !== undefined) await game.goto(server.url + query);
  return game;
}

function desktopResult() {
  const exe = process.env.TAVROX_EXE || path.resolve(import.meta.dirname, '../../build/desktop/tavrox');
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'tavrox-desktop-'));
  try {
    const out = execFileSync(exe, ['--headless', '--race', '--autopilot', '--level', '0', '--seed', String(SEED),
                                   '--data-dir', data], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    return out.split('\n').find((l) => l.startsWith('race-result '));
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

const storageIdle = (game) => game.page.waitForFunction(() => window.tavroxStorageIdle && window.tavroxStorageIdle(),
                                                      { timeout: 10000 });

let won = null;  // the page after its race, kept for the reload

const failed = await run([
  ['an autopilot race finishes level 0 as on the desktop', async () => {
    const game = await smallPage(`?race&autopilot&level=0&seed=${SEED}&fast&nosw`);
    const line = await game.waitFor(/^race-result /, { timeout: 120000 });
    const desktop = desktopResult();
    console.log(`  web:     ${line}\n  desktop: ${desktop}`);
    assert(/finished=1 crashed=0/.test(line), `the autopilot finishes: ${line}`);
    // The same race, not always to the frame: sinf, cosf and atan2f of
    // emscripten's libc (musl) and of glibc differ in the last bit for some
    // arguments, and a physics race grows such a bit into a few frames. What
    // the player gets (the finish, coins, bonuses) is the same.
    const fields = (l) => Object.fromEntries(l.split(' ').slice(1).map((kv) => kv.split('=')));
    const web = fields(line), native = fields(desktop);
    for (const k of ['finished', 'crashed', 'finish', 'coins', 'bonuses'])
      assert(web[k] === native[k], `${k}: web ${web[k]}, desktop ${native[k]}`);
    assert(Math.abs(web.frames - native.frames) <= native.frames * 0.02, 'the race takes as long, within 2%');
    assert(Math.abs(web.distance - native.distance) <= 2, 'and rides as far, within 2 m');
    won = game;
  }],
  ['coins won are still there after a reload', async () => {
    assert(won, 'needs the won race');
    await storageIdle(won);
    const coins = Number(/coins=(\d+)/.exec(won.lines.find((l) => l.startsWith('race-result ')))[1]);
    assert(coins > 0, 'the race won coins');
    const before = (await won.state()).balance;
    assert(before >= coins, `the balance holds the race's coins (${before})`);
    const from = won.lines.length;
    await won.goto(server.url + '?nosw&trace');
    await won.waitFor(/^scene /, { from });
    const after = (await won.state()).balance;
    assert(after === before, `balance after the reload: ${after}, before: ${before}`);
    await won.page.close();
  }],
  ['a damaged stored file: moved aside, defaults, and the game says so', async () => {
    const game = await smallPage('?nosw&trace');
    await game.waitFor(/^scene /);
    await game.page.evaluate(() => new Promise((resolve, reject) => {
      FS.writeFile('/data/settings.json', '{"coins": 12, broken');
      FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }));
    const from = game.lines.length;
    await game.goto(server.url + '?nosw&trace');
    const said = await game.waitFor(/settings: .*damaged/, { from });
    assert(/defaults/.test(said), `it says it started from defaults: ${said}`);
    await game.waitFor(/^scene /, { from });
    const s = await game.state();
    assert(s.balance === 0, `defaults: no coins (${s.balance})`);
    const files = await game.page.evaluate(() => FS.readdir('/data'));
    assert(files.some((f) => f.startsWith('settings.json.damaged-')), `the damaged copy is kept: ${files}`);
    // Set aside for good: the next start does not find it damaged again.
    await storageIdle(game);
    const again = game.lines.length;
    await game.goto(server.url + '?nosw&trace');
    await game.waitFor(/^scene /, { from: again });
    assert(!game.lines.slice(again).some((l) => /damaged/.test(l)), 'no second report');
    await game.page.close();
  }],
]);
await finish(failed, browser, server);
