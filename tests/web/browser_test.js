// The game in a real browser: Debian's Chromium, headless, driven by Playwright, as a phone
// (touch, device pixel ratio 3) in portrait and in landscape. Chromium starts without any
// autoplay switch, so the sound has to be unlocked by the first tap as on a real phone.
//
//   node browser_test.js URL PLAYWRIGHT_CORE_DIR
//
// For each orientation, in a fresh browser context: the page loads with no console error and
// shows the menu; taps reach PLAY, the level grid and level 1; holding the right arrow and
// tapping jump moves the hero right and up, sliding the finger onto the left arrow turns him;
// the sound runs after the first tap; the page pauses the level when it is hidden. Upright, a
// level pauses and asks for the phone to be turned; turned, the canvas follows the rotation
// and the level plays on. Then, in
// landscape: a level finished (its replay played in the page) is still banked after a reload,
// the service worker is installed, and a second load with the network cut still starts; a
// browser without WebAssembly or storage gets a plain message; a full storage is told in the
// game, which plays on.
// Prints the time from page load to the menu's first picture.
'use strict';
const path = require('path');

const [url, playwrightDir] = process.argv.slice(2);
const { chromium } = require(path.join(playwrightDir, 'playwright-core'));
const chromiumPath = process.env.BRICKHOP_CHROMIUM || '/usr/bin/chromium';

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
  return ok;
}

let browser = null;

// A fresh context (its own storage, service workers and cache) as a phone of that size.
async function open(viewport) {
  if (!browser) {
    browser = await chromium.launch({
      executablePath: chromiumPath,
      headless: true,
      // Root in a container has no user namespaces for the sandbox; nothing else is switched.
      args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
    });
  }
  const context = await browser.newContext({ viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return { context, page, errors };
}

// Page-side reads go through the DevTools protocol without a user gesture: Playwright's own
// evaluate() counts as one, which would let the sound start before any tap.
const sessions = new WeakMap();
async function evaluate(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  const r = await sessions.get(page).send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  return r.result ? r.result.value : undefined;
}

async function probe(page, name) {
  const v = await evaluate(page, `(() => {
    if (!window.Module || !Module.ccall || !Module.calledRun || typeof ABORT !== 'undefined' && ABORT) return '{}';
    try { return Module.ccall('brickhop_probe', 'string', ['string'], [${JSON.stringify(name || '')}]); } catch (e) { return '{}'; }
  })()`);
  try { return JSON.parse(v || '{}'); } catch (e) { return {}; }
}

async function until(page, what, test, timeoutMs = 20000) {
  const start = Date.now();
  for (;;) {
    const v = await test();
    if (v) return v;
    if (Date.now() - start > timeoutMs) { check(false, what + ' (timed out)'); return null; }
    await page.waitForTimeout(50);
  }
}

// Canvas pixels to page (CSS) coordinates.
async function toPage(page, px, py) {
  return evaluate(page, `(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.left + ${px} * r.width / c.width, y: r.top + ${py} * r.height / c.height };
  })()`);
}

async function centreOf(page, name) {
  const p = await until(page, name + ' is shown', async () => {
    const s = await probe(page, name);
    return s.active && s.rect ? s : null;
  });
  if (!p) return null;
  return toPage(page, p.rect[0] + p.rect[2] / 2, p.rect[1] + p.rect[3] / 2);
}

// Touches through the browser's own input pipeline (several fingers at once).
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id })); }
  async press(id, p) { this.down.set(id, p); await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() }); }
  async move(id, p) { this.down.set(id, p); await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() }); }
  async lift(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
}

async function audioState(page) {
  return evaluate(page, "window.Module && Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
}

async function orientation(name, viewport) {
  console.log(`== ${name} ${viewport.width}x${viewport.height}, device pixel ratio 3`);
  const { context, page, errors } = await open(viewport);
  const t0 = Date.now();
  await page.goto(url);
  const menu = await until(page, 'the menu starts', async () => {
    const s = await probe(page, 'PlayButton');
    return s.scene === 0 && s.frame > 0 && s.rect ? s : null;
  }, 60000);
  if (menu) console.log(`time to the menu's first picture: ${Date.now() - t0} ms`);
  if (menu && viewport.height > viewport.width) await portraitSizes(page);
  const size = await evaluate(page, '[canvas.width, canvas.height]');
  check(size[0] === viewport.width * 3 && size[1] === viewport.height * 3,
    `the canvas fills the viewport at the device's pixels (${size.join('x')})`);
  const overflow = await evaluate(page, `[document.documentElement.scrollWidth > innerWidth,
    document.documentElement.scrollHeight > innerHeight]`);
  check(!overflow[0] && !overflow[1], 'the page does not scroll');
  const before = await audioState(page);
  check(before === 'suspended', `the sound waits for a tap (no autoplay): ${before}`);

  const play = await centreOf(page, 'PlayButton');
  if (play) await page.touchscreen.tap(play.x, play.y);
  await until(page, 'the sound runs after the first tap', async () => (await audioState(page)) === 'running', 5000);
  check(await audioState(page) === 'running', 'the sound runs after the first tap');
  const level1 = await centreOf(page, 'Level1');
  if (level1) await page.touchscreen.tap(level1.x, level1.y);
  const inLevel = await until(page, 'the tap on level 1 starts the level', async () => {
    const s = await probe(page, 'Hero');
    return s.scene === 1 && s.position ? s : null;
  });
  check(!!inLevel, 'taps reach PLAY, the grid and level 1');

  const turnShown = async () => evaluate(page, "!document.getElementById('turn').hidden");
  if (inLevel && viewport.height > viewport.width) {
    // Upright, the level pauses and asks for the phone to be turned; turned, the canvas
    // follows and the level plays on.
    const asked = await until(page, 'an upright level asks to turn the phone', async () => {
      const s = await probe(page, 'PausePanel');
      return s.active && s.timeScale === 0 && (await turnShown()) ? s : null;
    }, 5000);
    check(!!asked, 'an upright level pauses and asks to turn the phone');
    await page.setViewportSize({ width: viewport.height, height: viewport.width });
    await until(page, 'the canvas follows the rotation', async () => {
      const c = await evaluate(page, '[canvas.width, canvas.height]');
      return c[0] === viewport.height * 3 && c[1] === viewport.width * 3;
    }, 5000);
    await until(page, 'turned, the request goes away', async () => !(await turnShown()), 3000);
    check(!(await turnShown()), 'turned, the request goes away');
    check(!!(await until(page, 'the level plays on once turned', async () => {
      const s = await probe(page, 'PausePanel');
      return !s.active && s.timeScale === 1;
    }, 5000)), 'turned, the level plays on');
  } else if (inLevel) {
    await page.waitForTimeout(300);
    check(!(await turnShown()), 'a level held sideways plays on without a request to turn');
  }

  if (inLevel) {
    const right = await centreOf(page, 'RightBtn');
    const left = await centreOf(page, 'LeftBtn');
    const jump = await centreOf(page, 'JumpBtn');
    await page.waitForTimeout(500);
    const cdp = await context.newCDPSession(page);
    const fingers = new Fingers(cdp);
    const start = (await probe(page, 'Hero')).position;
    let top = start[1];
    await fingers.press(1, right);
    await page.waitForTimeout(300);
    await fingers.press(2, jump);
    for (let i = 0; i < 8; ++i) {
      await page.waitForTimeout(50);
      top = Math.max(top, (await probe(page, 'Hero')).position[1]);
    }
    await fingers.lift(2);
    await page.waitForTimeout(500);
    const ran = (await probe(page, 'Hero')).position;
    check(ran[0] > start[0] + 0.5, `holding the right arrow moves the hero right (x ${start[0].toFixed(2)} to ${ran[0].toFixed(2)})`);
    check(top > start[1] + 0.5, `tapping jump while running lifts him (y ${start[1].toFixed(2)} up to ${top.toFixed(2)})`);
    // The same finger slides onto the left arrow without lifting.
    const steps = 6;
    for (let i = 1; i <= steps; ++i)
      await fingers.move(1, { x: right.x + (left.x - right.x) * i / steps, y: right.y + (left.y - right.y) * i / steps });
    const turned = (await probe(page, 'Hero')).position;
    await page.waitForTimeout(600);
    const back = (await probe(page, 'Hero')).position;
    await fingers.lift(1);
    check(back[0] < turned[0] - 0.3, `sliding onto the left arrow turns him (x ${turned[0].toFixed(2)} to ${back[0].toFixed(2)})`);

    // Hidden and shown again: the level is paused.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const paused = await until(page, 'a hidden page pauses the level', async () => {
      const s = await probe(page, 'PausePanel');
      return s.active && s.timeScale === 0 ? s : null;
    }, 5000);
    check(!!paused, 'a hidden page pauses the level');
  }
  check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));
  await context.close();
}

// Browsers that cannot run the game get a page that says why, not a blank canvas.
async function unsupported() {
  console.log('== a browser without WebAssembly, a browser without storage');
  for (const [what, script, words] of [
    ['without WebAssembly', 'delete window.WebAssembly;', /does not support WebAssembly/],
    ['without storage', "Object.defineProperty(window, 'indexedDB', { value: undefined });", /storage \(IndexedDB\) is turned off/],
  ]) {
    const { context, page } = await open({ width: 844, height: 390 });
    await page.addInitScript(script);
    await page.goto(url);
    const text = await until(page, `the page says it cannot run ${what}`, async () =>
      evaluate(page, "document.getElementById('problem').hidden ? '' : document.getElementById('problem').textContent"), 10000);
    check(!!text && words.test(text), `a browser ${what} is told so plainly: "${text}"`);
    await context.close();
  }
}

// The site's storage full: IndexedDB refuses the copy of the save. The game says so and plays on.
async function storageFull() {
  console.log('== the browser\'s storage full');
  const { context, page, errors } = await open({ width: 844, height: 390 });
  await page.addInitScript(`(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      if (window.brickhopTestFull) throw new DOMException('the quota is used up', 'QuotaExceededError');
      return put.apply(this, arguments);
    };
  })()`);
  await page.goto(url);
  const play = await centreOf(page, 'PlayButton');
  await evaluate(page, 'window.brickhopTestFull = true');
  if (play) await page.touchscreen.tap(play.x, play.y);
  const level1 = await centreOf(page, 'Level1');
  if (level1) await page.touchscreen.tap(level1.x, level1.y);  // writes the level addressing
  const told = await until(page, 'a full storage is told in the game', async () => {
    const s = await probe(page, 'Hero');
    return /storage for this site is full/.test(s.notice || '') ? s : null;
  }, 10000);
  check(!!told, `a full storage is told in the game: "${told && told.notice}"`);
  const later = await until(page, 'play goes on', async () => {
    const s = await probe(page, 'Hero');
    return s.scene === 1 && told && s.frame > told.frame + 60 ? s : null;
  }, 10000);
  check(!!later, 'play goes on with the storage full');
  check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));
  await context.close();
}

// The menu upright, as measured (the goal: labels 12 CSS px tall, buttons 44 CSS px).
async function portraitSizes(page) {
  const sizes = [];
  for (const name of ['PlayButton', 'TrophyButton', 'ShopButton', 'SettingsButton', 'ExitButton', 'PlayLabel']) {
    const s = await probe(page, name);
    if (s.rect) sizes.push(`${name} ${Math.round(s.rect[2] / 3)}x${Math.round(s.rect[3] / 3)}`);
  }
  console.log('the menu upright, in CSS px: ' + sizes.join(', '));
}

async function progressAndOffline() {
  console.log('== progress, the service worker and offline play (landscape)');
  const { context, page, errors } = await open({ width: 844, height: 390 });
  // A level finished in the page: its replay, onto the page's own save.
  await page.goto(url + '?args=' + encodeURIComponent('--replay /assets/replays/level1_l0.replay --save /save/brickhop/progress.db'));
  await until(page, 'the finished level is copied to IndexedDB', async () =>
    page.evaluate(() => window.Module && Module.calledRun && Module.saveCopied && Module.saveCopied() &&
      typeof EXITSTATUS !== 'undefined' && ABORT), 120000);
  const status = await page.evaluate(() => EXITSTATUS);
  check(status === 0, `the level's replay finished in the page (exit status ${status})`);
  await page.goto(url);
  const banked = await until(page, 'a reload keeps the banked progress', async () => {
    const s = await probe(page, 'completedLevels');
    return s.scene === 0 && s.frame > 0 ? s : null;
  }, 30000);
  check(banked && banked.pref >= 1, `a reload keeps the progress banked by the finished level (completedLevels ${banked && banked.pref})`);
  const worker = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return !!(reg && reg.active);
  });
  check(worker, 'the service worker is installed');
  // The worker has cached the game; the page is taken over on this load.
  await until(page, 'the service worker controls the page', async () =>
    page.evaluate(() => !!navigator.serviceWorker.controller), 10000);
  await context.setOffline(true);
  await page.reload();
  const offline = await until(page, 'the game starts with the network cut', async () => {
    const s = await probe(page, 'PlayButton');
    return s.scene === 0 && s.frame > 0 ? s : null;
  }, 30000);
  check(!!offline, 'a second load with the network cut still starts');
  check(errors.length === 0, 'no console error' + (errors.length ? ': ' + errors.join(' | ') : ''));
  await context.close();
}

(async () => {
  try {
    await orientation('portrait', { width: 390, height: 844 });
    await orientation('landscape', { width: 844, height: 390 });
    await progressAndOffline();
    await unsupported();
    await storageFull();
  } catch (e) {
    check(false, 'the browser test ran to its end: ' + (e && e.stack || e));
  }
  if (browser) await browser.close();
  console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: all passed');
  process.exit(failures.length ? 1 : 0);
})();
