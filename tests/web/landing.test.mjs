// The page loads, shows the logo then the landing screen (and a real picture
// of it), installs as an app, keeps working offline, and says clearly when
// the browser lacks what the game needs.
import { assert, finish, launch, openGame, pageDir, run, serve } from './harness.mjs';

const server = await serve(pageDir());
const browser = await launch();

// Share of the picture's pixels in each colour family, decoded in the page
// from a screenshot (what the player sees, after compositing).
async function pictureStats(game) {
  const png = await game.page.screenshot({ encoding: 'base64' });
  return game.page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let skyTop = 0, greenBottom = 0, top = 0, bottom = 0;
    for (let y = 0; y < c.height; y += 4) {
      for (let x = 0; x < c.width; x += 4) {
        const i = (y * c.width + x) * 4, r = px[i], gr = px[i + 1], b = px[i + 2];
        colours.add((r >> 3) << 10 | (gr >> 3) << 5 | (b >> 3));
        if (y < c.height * 0.15) { top++; if (b > r + 30 && b > 150) skyTop++; }
        if (y > c.height * 0.85) { bottom++; if (gr > r + 30 && gr > b + 30) greenBottom++; }
      }
    }
    return { colours: colours.size, sky: skyTop / top, grass: greenBottom / bottom };
  }, png);
}

const failed = await run([
  ['logo, then landing screen, drawn with WebGL', async () => {
    const game = await openGame(browser, server.url + '?trace');
    await game.waitFor(/^scene CompanyLogoLayer$/);
    const landingAt = game.lines.length;
    await game.waitFor(/^scene LandingLayer$/, { from: landingAt - 1 });
    assert(game.lines.indexOf('scene CompanyLogoLayer') < game.lines.indexOf('scene LandingLayer'),
           'the logo comes first');
    await new Promise((r) => setTimeout(r, 1500));  // the landing screen's entrance
    const s = await pictureStats(game);
    assert(s.colours > 200, `a picture, not a blank (${s.colours} colours)`);
    assert(s.sky > 0.5, `sky across the top (${(100 * s.sky).toFixed(0)}%)`);
    assert(s.grass > 0.5, `grass along the bottom (${(100 * s.grass).toFixed(0)}%)`);
    const gl = await game.page.evaluate(() => {
      const ctx = document.getElementById('canvas').getContext('webgl');
      return ctx ? ctx.getParameter(ctx.VERSION) : '';
    });
    assert(/WebGL 1/.test(gl), `a WebGL 1 context (${gl})`);
    const loading = await game.page.$eval('#loading', (e) => getComputedStyle(e).display);
    assert(loading === 'none', 'the loading cover is gone');
    await game.page.close();
  }],
  ['a phone\'s dense screen is filled, not its corner', async () => {
    const game = await openGame(browser);
    await game.page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
    await game.goto(server.url + '?trace&nosw');
    await game.waitFor(/^scene LandingLayer$/);
    await new Promise((r) => setTimeout(r, 1500));
    const s = await pictureStats(game);
    assert(s.sky > 0.5 && s.grass > 0.5, `sky on top and grass below at 2x (${JSON.stringify(s)})`);
    await game.page.close();
  }],
  ['installable: manifest with icon, service worker, then offline', async () => {
    const game = await openGame(browser, server.url);
    const manifest = await game.page.evaluate(async () => {
      const href = document.querySelector('link[rel=manifest]').href;
      const m = await (await fetch(href)).json();
      const icon = await fetch(new URL(m.icons[0].src, href));
      return { name: m.name, display: m.display, orientation: m.orientation,
               icon: icon.ok && icon.headers.get('content-type') };
    });
    assert(manifest.name === 'Quorvel' && manifest.orientation === 'landscape', JSON.stringify(manifest));
    assert(manifest.icon === 'image/png', `the icon is served (${manifest.icon})`);
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    await game.waitForState((s) => !!s.scene);
    await game.page.setOfflineMode(true);
    const from = game.lines.length;
    await game.page.reload({ waitUntil: 'load' });
    await game.waitForState((s) => s.scene === 'LandingLayer' || s.scene === 'CompanyLogoLayer');
    assert(!game.lines.slice(from).some((l) => /page-problem/.test(l)), 'no problem shown offline');
    await game.page.setOfflineMode(false);
    await game.page.close();
  }],
  ['a clear message without WebGL or WebAssembly', async () => {
    for (const [flag, word] of [['nowebgl', 'WebGL'], ['nowasm', 'WebAssembly']]) {
      const game = await openGame(browser, server.url + '?nosw&' + flag);
      const text = await game.page.$eval('#problemText', (e) => e.textContent);
      const shown = await game.page.$eval('#problem', (e) => getComputedStyle(e).display !== 'none');
      assert(shown && text.includes(word), `?${flag}: "${text}"`);
      await new Promise((r) => setTimeout(r, 300));
      assert(!game.lines.some((l) => /^scene /.test(l)), `?${flag}: the game does not start`);
      await game.page.close();
    }
  }],
  ['a bad query flag is named on the page', async () => {
    for (const [query, word] of [['?race&level=abc', 'level'], ['?race&terrain=nowhere', 'start']]) {
      const game = await openGame(browser, server.url + query + '&nosw');
      await game.page.waitForFunction(() => getComputedStyle(document.getElementById('problem')).display !== 'none',
                                      { timeout: 20000 });
      const text = await game.page.$eval('#problemText', (e) => e.textContent);
      assert(text.includes(word), `${query}: "${text}"`);
      await game.page.close();
    }
  }],
  ['portrait asks to turn the phone', async () => {
    const game = await openGame(browser);
    await game.page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
    await game.goto(server.url + '?nosw');
    await game.waitForState((s) => !!s.scene);
    const shown = await game.page.$eval('#turn', (e) => getComputedStyle(e).display !== 'none');
    assert(shown, 'the turn note shows in portrait');
    await game.page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
    const hidden = await game.page.$eval('#turn', (e) => getComputedStyle(e).display === 'none');
    assert(hidden, 'and goes in landscape');
    await game.page.close();
  }],
]);
await finish(failed, browser, server);
