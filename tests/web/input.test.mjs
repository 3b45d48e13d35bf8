// A phone's input in the browser: real touch events from the landing screen
// through ride and terrain choice into a race, device tilt leaning the bike,
// the back gesture as the back key, and a hidden page pausing the race.
import { assert, canvasPoint, finish, launch, openGame, pageDir, run, serve, tap } from './harness.mjs';

const server = await serve(pageDir());
const browser = await launch();

async function phonePage(query, width = 960, height = 540) {
  const game = await openGame(browser);
  await game.page.setViewport({ width, height, hasTouch: true, isMobile: true });
  await game.goto(server.url + query);
  return game;
}

// The motion event a phone turned into landscape sends when its right edge
// goes down by `g`: the reaction to gravity, in the device's own axes (the
// emulated phone's screen is turned by screen.orientation.angle).
function tilt(page, g) {
  return page.evaluate((screenX) => {
    const a = (screen.orientation ? screen.orientation.angle : 0) * Math.PI / 180;
    window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x: screenX * Math.cos(a), y: screenX * Math.sin(a), z: 9.81 },
      acceleration: { x: 0, y: 0, z: 0 }, rotationRate: { alpha: 0, beta: 0, gamma: 0 }, interval: 16 }));
    return screen.orientation ? screen.orientation.angle : 0;
  }, -g * 9.81);
}

// Runs `frames` more frames (the page runs on its own; we wait for them).
async function frames(game, n) {
  const start = (await game.state()).frames;
  return game.waitForState((s) => s.frames >= start + n);
}

const failed = await run([
  ['touch taps ride from the landing screen into a race', async () => {
    const game = await phonePage('?trace&nosw');
    await game.waitFor(/^scene LandingLayer$/);
    await new Promise((r) => setTimeout(r, 800));
    const audio = () => game.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const silent = await audio();
    assert(silent === 'suspended', `sound waits for the first gesture (${silent})`);
    const steps = [
      [0.5, 0.6, /^scene Selections\w*Ride/],  // play
      [0.52, 0.47, /^scene Selections\w*Category/],  // the free ride
      [0.52, 0.47, /^scene (Howto|GameLayer)/],  // the free terrain
    ];
    for (const [x, y, next] of steps) {
      const from = game.lines.length;
      let hit = null;
      for (let i = 0; i < 10 && !hit; i++) {  // a screen may still be sliding in
        await tap(game.page, x, y);
        hit = await game.waitFor(next, { from, timeout: 1000 }).catch(() => null);
      }
      assert(hit, `a tap at (${x}, ${y}) led to ${next}; last: ${game.lines.slice(-3).join(' | ')}`);
    }
    if (!game.lines.some((l) => /^scene GameLayer/.test(l))) {
      const from = game.lines.length;
      await tap(game.page, 0.3, 0.4);  // any touch leaves the how-to screen
      await game.waitFor(/^scene GameLayer/, { from, timeout: 10000 });
    }
    const s = await game.waitForState((st) => st.raceState === 1, { timeout: 20000 });
    assert(typeof s.bikeAngle === 'number', 'a bike in the race');
    assert(await audio() === 'running', 'the first touch started the sound');
    await game.page.close();
  }],
  ['tilt leans the bike the way the phone is tilted', async () => {
    // The same start twice, the throttle held, tilted forward then backward:
    // forward turns the bike clockwise (its angle falls) against backward.
    const turn = {};
    for (const g of [0.8, -0.8]) {
      const game = await phonePage('?race&nosw&seed=3', 640, 360);
      await game.waitForState((s) => s.raceState === 1 && typeof s.bikeAngle === 'number', { timeout: 30000 });
      const before = await game.state();
      const throttle = await canvasPoint(game.page, 0.8, 0.5);
      await game.page.touchscreen.touchStart(throttle.x, throttle.y);
      const angles = new Set();
      let s = before;
      while (s.frames < before.frames + 90) {
        angles.add(await tilt(game.page, g));
        s = await game.state();
      }
      await game.page.touchscreen.touchEnd();
      assert(Math.abs(s.tilt - g) < 1e-3, `the game reads a tilt of ${g} g (${s.tilt})`);
      assert(angles.size === 1, 'one screen orientation throughout');
      turn[g] = s.bikeAngle - before.bikeAngle;
      await game.page.close();
    }
    console.log(`  turned ${turn[0.8].toFixed(3)} rad tilted forward, ${turn[-0.8].toFixed(3)} rad backward`);
    assert(turn[0.8] < turn[-0.8] - 0.1,
           `forward tilt turns the bike clockwise of backward (${turn[0.8].toFixed(3)} vs ${turn[-0.8].toFixed(3)} rad)`);
  }],
  ['the back gesture is the back key', async () => {
    const game = await phonePage('?trace&nosw');
    await game.waitFor(/^scene LandingLayer$/);
    await new Promise((r) => setTimeout(r, 800));
    const from = game.lines.length;
    await game.page.evaluate(() => history.back());
    const line = await game.waitFor(/^dialog /, { from, timeout: 5000 });
    assert(/Quit/i.test(line), `the landing screen's back key asks to quit (${line})`);
    await game.page.close();
  }],
  ['a hidden page pauses the race', async () => {
    const game = await phonePage('?race&trace&nosw', 640, 360);
    await game.waitForState((s) => s.raceState === 1, { timeout: 30000 });
    const from = game.lines.length;
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await game.waitFor(/^notify enter background$/, { from, timeout: 5000 });
    const paused = await game.waitForState((s) => s.raceState === 2, { timeout: 5000 });
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const later = await frames(game, 20);
    assert(later.raceState === 2 && later.bikeAngle === paused.bikeAngle,
           'back in front, the race waits for the player (paused, the bike still)');
    await game.page.close();
  }],
]);
await finish(failed, browser, server);
