// Plays the web build (build-web/) in headless Chromium emulating a phone held across (touch,
// 844x390 CSS pixels, device pixel ratio 3) and reads the game's trace from the console:
//   1. fingers: tap to start, PLAY, TAP TO PLAY; a held finger stands up and fires, a second
//      finger changes nothing, lifting drops into cover; a cancelled touch lets go too; a hidden
//      page lets go and opens the pause menu, and RESUME goes on from cover; the phone's back asks
//      before quitting on the menu and opens the pause menu in the level, never leaving the page;
//   2. the bot (?autoplay=1) wins level 1, and the store's writes reach IndexedDB;
//   3. after a reload the game starts from the stored level and coins;
//   4. the download's compressed size (budget 15 MB) and the first frame under 4x CPU throttling.
// Usage: node phone.test.js BUILD_DIR [--screenshot FILE.png]
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const buildDir = path.resolve(process.argv[2] || 'build-web');
const shotArg = process.argv.indexOf('--screenshot');
const screenshotPath = shotArg > 0 ? path.resolve(process.argv[shotArg + 1]) : null;
const W = 844, H = 390, DPR = 3;
const BUDGET_BYTES = 15 * 1024 * 1024;

function fail(message) {
  console.error('web test: FAIL: ' + message);
  process.exit(1);
}

// --- a static server for the build folder, on a free port of the loopback ---
function serve(dir) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream'};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- the console of a page: trace events and plain lines ---
class Console {
  constructor(page) {
    this.events = [];
    this.lines = [];
    this.errors = [];
    page.on('console', m => {
      const text = m.text();
      if (text.startsWith('{"frame":')) {
        try { this.events.push(JSON.parse(text)); } catch (e) { this.lines.push(text); }
      } else {
        this.lines.push(text);
      }
    });
    page.on('pageerror', e => this.errors.push(e.message));
  }
  find(pred, from = 0) {
    for (let i = from; i < this.events.length; ++i) if (pred(this.events[i])) return i;
    return -1;
  }
  async waitFor(what, pred, {from = 0, seconds = 60} = {}) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const i = this.find(pred, from);
      if (i >= 0) return i;
      if (this.errors.length) fail('page error: ' + this.errors.join('; '));
      if (Date.now() > end) fail('never saw ' + what + ' (last events: ' +
        JSON.stringify(this.events.slice(-5)) + '; last lines: ' + JSON.stringify(this.lines.slice(-5)) + ')');
      await sleep(50);
    }
  }
  async waitForLine(what, re, seconds) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const line = this.lines.find(l => re.test(l));
      if (line) return line;
      if (this.errors.length) fail('page error: ' + this.errors.join('; '));
      if (Date.now() > end) fail('never saw ' + what + ' (last lines: ' + JSON.stringify(this.lines.slice(-5)) + ')');
      await sleep(100);
    }
  }
}
const sleep = ms => new Promise(r => setTimeout(r, ms));
const isState = v => e => e.event === 'state' && e.value === v;

// A widget anchored at the screen's centre with an offset in drawing pixels (y up), in CSS pixels.
const fromCentre = (dx, dy) => ({x: W / 2 + dx / DPR, y: H / 2 - dy / DPR});

async function openPhone(browser, query) {
  const page = await browser.newPage();
  const cons = new Console(page);
  await page.emulate({
    viewport: {width: W, height: H, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, isLandscape: true},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36'
  });
  return {page, cons, go: () => page.goto(base + query, {waitUntil: 'load'})};
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map(([x, y, id]) => ({x, y, id}))});
}

// The phone's back gesture: the browser goes one entry back in the page's history, as its own
// back button does (not a script's history.back(), which a page could tell apart).
async function back(page) {
  const cdp = await page.target().createCDPSession();
  const h = await cdp.send('Page.getNavigationHistory');
  if (h.currentIndex < 1) fail('nothing to go back to: the page keeps no history entry of its own');
  await cdp.send('Page.navigateToHistoryEntry', {entryId: h.entries[h.currentIndex - 1].id});
  await cdp.detach();
}

async function storeSettled(page) {
  const end = Date.now() + 20000;
  for (;;) {
    const s = await page.evaluate(() => Module.ridgelineStore && {...Module.ridgelineStore});
    if (s && s.ready && !s.running && !s.again && s.writes > 0) return s;
    if (Date.now() > end) fail('the store never reached IndexedDB: ' + JSON.stringify(s));
    await sleep(50);
  }
}

// The last value written for `key` in a trace, or undefined.
const lastStored = (events, key) => {
  let v;
  for (const e of events) if (e.event === 'store' && e.key === key) v = e.value;
  return v;
};

let base = '';

async function fingers(browser) {
  const {page, cons, go} = await openPhone(browser, '?trace=1');
  const cdp = await page.target().createCDPSession();
  await go();
  await cons.waitFor('the menu', e => e.event === 'scene' && e.name === 'menu');
  await page.waitForSelector('#start:not([hidden])', {timeout: 60000});
  // The page itself: a full-screen canvas at the device's pixels, nothing to scroll or zoom.
  const layout = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return {w: c.width, h: c.height, cw: c.clientWidth, ch: c.clientHeight};
  });
  if (layout.w !== W * DPR || layout.h !== H * DPR) fail('canvas is ' + layout.w + 'x' + layout.h + ', not ' + W * DPR + 'x' + H * DPR);

  await page.touchscreen.tap(W / 2, H / 2);  // "tap to start": sound allowed from here on
  await page.waitForSelector('#start[hidden]', {timeout: 5000});
  // The phone's back on the menu asks before quitting, and again puts the question away; the
  // page stays.
  const address = page.url();
  let q = cons.events.length;
  await back(page);
  q = await cons.waitFor('the quit question after a back', e => e.event === 'screen' && e.name === 'quit' && e.shown === true, {from: q});
  await back(page);
  await cons.waitFor('the quit question gone after a second back', e => e.event === 'screen' && e.name === 'quit' && e.shown === false, {from: q});
  if (page.url() !== address) fail('a back on the menu left the page for ' + page.url());
  // The menu's PLAY sits 20 px above the centre.
  let p = fromCentre(0, 20);
  await page.touchscreen.tap(p.x, p.y);
  const main = await cons.waitFor('the game scene', e => e.event === 'scene' && e.name === 'main');
  await cons.waitFor('the start screen', e => e.event === 'screen' && e.name === 'start' && e.shown === true, {from: main});
  await sleep(2500);  // the opening curtain lifts
  p = fromCentre(0, -40);  // TAP TO PLAY, 40 px below the centre
  await page.touchscreen.tap(p.x, p.y);
  let i = await cons.waitFor('PLAYER_MOVING', isState('PLAYER_MOVING'), {from: main});
  i = await cons.waitFor('COVER at the first stop', isState('COVER'), {from: i, seconds: 90});
  await sleep(500);

  // A held finger: stand up and fire; drag a little; a second finger changes nothing; lift: cover.
  const aim = [W / 2, H / 3];
  await touch(cdp, 'touchStart', [[aim[0], aim[1], 1]]);
  i = await cons.waitFor('SHOOTING while the finger is held', isState('SHOOTING'), {from: i});
  for (let k = 1; k <= 5; ++k) { await touch(cdp, 'touchMove', [[aim[0] + 4 * k, aim[1], 1]]); await sleep(30); }
  await cons.waitFor('a shot', e => e.event === 'shot', {from: i, seconds: 20});
  await touch(cdp, 'touchStart', [[aim[0] + 20, aim[1], 1], [100, 300, 2]]);
  await sleep(200);
  await touch(cdp, 'touchEnd', [[100, 300, 2]]);  // the second finger lifts (the points given end)
  await sleep(600);
  if (cons.find(isState('COVER'), i) >= 0) fail('a second finger let go of the first');
  // Pages flip upright too: the notice covers the game in portrait.
  await page.setViewport({width: H, height: W, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, isLandscape: false});
  const notice = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
  await page.setViewport({width: W, height: H, deviceScaleFactor: DPR, isMobile: true, hasTouch: true, isLandscape: true});
  if (notice === 'none') fail('no rotate notice in portrait');
  if (screenshotPath) await page.screenshot({path: screenshotPath});
  await touch(cdp, 'touchEnd', []);
  i = await cons.waitFor('COVER after the finger lifts', isState('COVER'), {from: i});
  const shots = cons.events.filter(e => e.event === 'shot').length;

  // A cancelled touch (the system took the finger) lets go as a lift does.
  await sleep(300);
  await touch(cdp, 'touchStart', [[aim[0], aim[1], 3]]);
  i = await cons.waitFor('SHOOTING again', isState('SHOOTING'), {from: i});
  await touch(cdp, 'touchCancel', []);
  i = await cons.waitFor('COVER after touchcancel', isState('COVER'), {from: i});

  // Hidden page: the game lets go of the finger and opens the pause menu; shown again the menu is
  // up, and RESUME goes on from cover.
  await touch(cdp, 'touchStart', [[aim[0], aim[1], 4]]);
  i = await cons.waitFor('SHOOTING before hiding', isState('SHOOTING'), {from: i});
  await cdp.send('Emulation.setFocusEmulationEnabled', {enabled: false});
  const other = await browser.newPage();
  await other.bringToFront();
  const hidden = await page.evaluate(() => document.hidden);
  if (hidden) {
    await sleep(500);
    await page.bringToFront();
    i = await cons.waitFor('the pause menu after the page was hidden',
                           e => e.event === 'screen' && e.name === 'pause' && e.shown === true, {from: i});
  }
  await other.close();
  await touch(cdp, 'touchEnd', []);
  if (hidden) {
    await sleep(300);
    const resume = fromCentre(0, 65);  // RESUME, 65 px above the centre
    await page.touchscreen.tap(resume.x, resume.y);
    i = await cons.waitFor('COVER after resuming', isState('COVER'), {from: i});
  }

  // The phone's back mid-level opens the pause menu; RESUME goes on; the page never goes back.
  await sleep(300);
  await back(page);
  i = await cons.waitFor('the pause menu after a back', e => e.event === 'screen' && e.name === 'pause' && e.shown === true, {from: i});
  await sleep(300);
  const resumeAfterBack = fromCentre(0, 65);
  await page.touchscreen.tap(resumeAfterBack.x, resumeAfterBack.y);
  i = await cons.waitFor('the pause menu gone after RESUME', e => e.event === 'screen' && e.name === 'pause' && e.shown === false, {from: i});
  if (page.url() !== address) fail('a back in the level left the page for ' + page.url());
  if (cons.find(e => e.event === 'scene', main + 1) >= 0) fail('a back in the level changed the scene');

  const scroll = await page.evaluate(() => ({x: scrollX, y: scrollY, scale: visualViewport ? visualViewport.scale : 1}));
  if (scroll.x || scroll.y || scroll.scale !== 1) fail('the page moved: ' + JSON.stringify(scroll));
  await page.close();
  return {shots, hiddenChecked: hidden};
}

async function autoplay(browser) {
  const {page, cons, go} = await openPhone(browser, '?autoplay=1&levels=1&trace=1');
  await go();
  const first = await cons.waitFor('the level load', e => e.event === 'load');
  if (cons.events[first].level !== 1) fail('a fresh profile started at level ' + cons.events[first].level);
  const line = await cons.waitForLine('the bot winning level 1', /^level 1: /, 240);
  if (!/^level 1: WIN/.test(line)) fail('the bot did not win level 1: ' + line);
  await cons.waitForLine('the end of the run', /autoplay finished/, 30);
  await storeSettled(page);
  const stored = {coin: lastStored(cons.events, 'Coin'), level: lastStored(cons.events, 'CurrentLevel')};
  if (!(stored.coin > 0) || stored.level !== 2) fail('the win stored ' + JSON.stringify(stored));

  // A reload: the bot plays on from what the store kept.
  const again = new Console(page);
  await page.reload({waitUntil: 'load'});
  const load = await again.waitFor('the level load', e => e.event === 'load');
  if (again.events[load].level !== stored.level) fail('after a reload level ' + again.events[load].level + ' loaded, not ' + stored.level);
  const coinLine = await again.waitFor('a coin write after the reload', e => e.event === 'store' && e.key === 'Coin', {seconds: 240});
  if (!(again.events[coinLine].value > stored.coin)) fail('after a reload coins went from ' + stored.coin + ' to ' + again.events[coinLine].value);
  await page.close();
  return {line, stored};
}

async function firstFrame(browser) {
  const {page, cons, go} = await openPhone(browser, '');
  const cdp = await page.target().createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await go();
  await page.waitForFunction(() => window.ridgelineFirstFrame, {timeout: 120000});
  const ms = await page.evaluate(() => window.ridgelineFirstFrame);
  if (cons.errors.length) fail('page error: ' + cons.errors.join('; '));
  await page.close();
  return ms;
}

function downloadSize() {
  let raw = 0, gz = 0;
  for (const f of ['ridgeline.js', 'ridgeline.wasm', 'ridgeline.data']) {
    const bytes = fs.readFileSync(path.join(buildDir, f));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, {level: 9}).length;
  }
  return {raw, gz};
}

(async () => {
  for (const f of ['index.html', 'ridgeline.js', 'ridgeline.wasm', 'ridgeline.data'])
    if (!fs.existsSync(path.join(buildDir, f))) fail(path.join(buildDir, f) + ' is missing (scripts/web builds it)');
  const size = downloadSize();
  const mb = n => (n / 1024 / 1024).toFixed(2) + ' MB';
  if (size.gz >= BUDGET_BYTES) fail('the download is ' + mb(size.gz) + ' compressed, over the 15 MB budget');

  const server = await serve(buildDir);
  base = 'http://127.0.0.1:' + server.address().port + '/';
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args});
  const timer = setTimeout(() => fail('timed out'), 9 * 60 * 1000);
  try {
    const t0 = Date.now();
    const f = await fingers(browser);
    console.log('web test: touch: menu, start, walk, cover, ' + f.shots + ' shots, cover; second finger ignored; ' +
      'touchcancel lets go; back asks to quit on the menu and pauses the level' + (f.hiddenChecked ? ', a hidden page opens the pause menu' : ' (hidden page not emulated here)'));
    const a = await autoplay(browser);
    console.log('web test: autoplay: ' + a.line + '; stored ' + JSON.stringify(a.stored) + ', kept over a reload');
    const ms = await firstFrame(browser);
    console.log('web test: download ' + mb(size.raw) + ', ' + mb(size.gz) + ' gzip (budget 15 MB); first frame ' +
      Math.round(ms) + ' ms with 4x CPU throttling; test took ' + Math.round((Date.now() - t0) / 1000) + ' s');
  } finally {
    clearTimeout(timer);
    await browser.close();
    server.close();
  }
  console.log('web test: passed');
})().catch(e => fail(e && e.stack || String(e)));
