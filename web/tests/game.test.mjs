// The web build in a 390 x 844 touch phone (headless Chromium): what a player
// does on a first visit, the save in IndexedDB across reloads, an unreadable
// save, a second tab, and the frame rate. Run: npm test (in web/), after
// scripts/build-web.sh.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { kSite, launch, phonePage, sleep, startSite, waitForGame } from './browser.mjs';
import { byText, elements, hasPath, saveStored, syncs, tap, waitFor } from './game.mjs';

const kShots = process.env.EMBER_WEB_SHOTS || path.join(kSite, '..', 'shots');
mkdirSync(kShots, { recursive: true });
const shot = (page, name) => page.screenshot({ path: path.join(kShots, `web-${name}.png`) });

let site;
before(async () => { site = await startSite(); });
after(() => site && site.server.close());

// A fresh browser (its own storage) with the game open on the title.
async function openGame(query = '?seed=1&verbose', { browser, beforeLoad } = {}) {
  const b = browser || await launch();
  const page = await phonePage(b);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(site.url + 'index.html' + query);
  await waitForGame(page, 20);
  return { browser: b, page };
}

const log = (page) => page.evaluate(() => window.emberlode.stats.log);
const hint = (e) => e.kind === 'hint';
const consentShown = async (page) => (await elements(page)).some(byText('ACCEPT'));

// Accepts the terms and taps to start: the tutorial battle's first hint.
async function startTutorial(page) {
  await tap(page, (await waitFor(page, byText('ACCEPT'), { what: 'the consent box' })).at);
  const start = await waitFor(page, byText('TAP ANYWHERE TO START'), { what: 'the start text' });
  await tap(page, start.at);
  return waitFor(page, hint, { what: 'the first tutorial hint' });
}

// Whether a page reloaded on `browser` comes back to the state a player left:
// the terms stay accepted, so the title goes straight to the start text.
async function reloadKeepsProgress(browser, { beforeLoad } = {}) {
  const { page } = await openGame('?seed=1', { browser, beforeLoad });
  const before = await syncs(page);
  await startTutorial(page);
  await saveStored(page, before).catch(() => {});  // no IndexedDB: nothing is stored
  await page.close();
  const again = await openGame('?seed=1', { browser, beforeLoad });
  await waitFor(again.page, (e) => byText('ACCEPT')(e) || byText('TAP ANYWHERE TO START')(e), { what: 'the title' });
  const kept = !(await consentShown(again.page));
  await again.page.close();
  return kept;
}

describe('the web game in a phone', { concurrency: false }, () => {
  test('the page loads and draws the title with the consent box', async () => {
    const { browser, page } = await openGame();
    try {
      await waitFor(page, byText('BEFORE YOU PLAY'), { what: 'the consent heading' });
      await waitFor(page, byText('ACCEPT'), { what: 'the accept button' });
      const stats = await page.evaluate(() => ({
        loadingShown: getComputedStyle(document.getElementById('loading')).display !== 'none',
        canvas: document.getElementById('canvas').getBoundingClientRect().toJSON(),
        firstFrameMs: window.emberlode.stats.firstFrameMs,
        touchAction: getComputedStyle(document.getElementById('canvas')).touchAction,
      }));
      assert.equal(stats.loadingShown, false, 'the loading bar is gone once the game draws');
      assert.equal(stats.touchAction, 'none', "the browser's own pinch and scroll stay off the game");
      assert.ok(!(await log(page)).some((l) => /built-in copy/i.test(l)), 'the designer data is found');
      assert.deepEqual([stats.canvas.width, stats.canvas.height], [390, 844], 'a portrait phone is filled');
      console.log(`# first frame ${Math.round(stats.firstFrameMs)} ms after the page opened`);
      await shot(page, 'title');
    } finally {
      await browser.close();
    }
  });

  test('a wide window letterboxes the game', async () => {
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 800 });
      await page.goto(site.url + 'index.html');
      await waitForGame(page, 5);
      const box = await page.$eval('#canvas', (c) => c.getBoundingClientRect().toJSON());
      assert.equal(box.height, 800);
      assert.ok(Math.abs(box.width - 800 * 1125 / 2436) <= 1, `width ${box.width}`);
      assert.ok(Math.abs(box.left - (1280 - box.width) / 2) <= 1, 'centred');
    } finally {
      await browser.close();
    }
  });

  test('a tap beside the consent box starts nothing; accepting and tapping start the tutorial', async () => {
    const { browser, page } = await openGame();
    try {
      const box = (await elements(page)).filter(hasPath('GDPR'));
      assert.ok(box.length > 0, 'the consent box is listed');
      const below = Math.max(...box.map((e) => e.at.y)) + 120;
      await tap(page, { x: 195, y: Math.min(below, 820) });
      await sleep(1500);
      assert.ok(await consentShown(page), 'the consent box stays up');
      assert.ok(!(await log(page)).some((l) => l.includes('Requesting scene')), 'no scene was asked for');

      const first = await startTutorial(page);
      assert.match(first.text, /enemy's health/i);
      assert.ok((await log(page)).some((l) => l.includes('Requesting scene: TutNew')));
      await shot(page, 'hint');
    } finally {
      await browser.close();
    }
  });

  test('taps found from the element list play the first hints to a capture', async () => {
    const { browser, page } = await openGame();
    try {
      await startTutorial(page);
      const seen = [];
      let tableCards = false;
      const end = Date.now() + 60000;
      for (;;) {
        assert.ok(Date.now() < end, `the hints stopped at: ${seen.at(-1)}`);
        const now = await elements(page);
        tableCards = tableCards || now.some(hasPath('TableCardZone'));
        const h = now.find(hint);
        if (!h) { await sleep(200); continue; }
        if (seen.at(-1) !== h.text) seen.push(h.text);
        // The hint after the capture: what the captured cards did.
        if (/attack counter/i.test(h.text)) break;
        // A hint that points at something wants that tapped; else a tap goes on.
        await tap(page, h.target || h.at);
        await sleep(700);
      }
      assert.ok(seen.some((t) => /tap your 4/i.test(t)), `the capture was taught: ${seen.join(' | ')}`);
      assert.ok(seen.some((t) => /that is a capture/i.test(t)), `the capture was made: ${seen.join(' | ')}`);
      assert.ok(tableCards, 'the table cards were listed while the hints pointed at them');
      assert.ok(!(await elements(page)).some(hasPath('TableCardZone')), 'the captured table cards are gone');
      await shot(page, 'battle');
    } finally {
      await browser.close();
    }
  });

  test('the map and its settings open by touch', async () => {
    const { browser, page } = await openGame('?seed=1&scene=MapScene');
    try {
      await tap(page, (await waitFor(page, byText('GOT IT'), { what: "the comet note's button" })).at);
      await waitFor(page, byText('FIGHT'), { what: 'the map' });
      const gear = await waitFor(page, hasPath('SettingsButton'), { what: 'the settings button' });
      await sleep(500);
      await shot(page, 'map');
      await tap(page, gear.at);
      const heading = await waitFor(page, (e) => /settings/i.test(e.text), { what: 'the settings panel' });
      assert.ok(heading);
      await sleep(500);
      await shot(page, 'settings');
    } finally {
      await browser.close();
    }
  });

  test('sound starts on the first touch', async () => {
    const { browser, page } = await openGame();
    try {
      // Headless Chromium lets audio start at once; a phone's browser keeps it
      // suspended until a touch, as this does.
      const beforeTouch = await page.evaluate(async () => {
        const ctx = window.Module.SDL2.audioContext;
        await ctx.suspend();
        return ctx.state;
      });
      assert.equal(beforeTouch, 'suspended');
      await tap(page, (await waitFor(page, byText('ACCEPT'))).at);
      await page.waitForFunction(() => window.emberlode.audioState() === 'running', { timeout: 5000 });
    } finally {
      await browser.close();
    }
  });

  test('a reload returns to the saved state', async () => {
    const browser = await launch();
    try {
      assert.equal(await reloadKeepsProgress(browser), true);
    } finally {
      await browser.close();
    }
  });

  test('without IndexedDB the same reload check fails (the check is real)', async () => {
    const browser = await launch();
    try {
      const noIndexedDb = () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); };
      assert.equal(await reloadKeepsProgress(browser, { beforeLoad: noIndexedDb }), false);
    } finally {
      await browser.close();
    }
  });

  test('a save the game cannot read is reported and set aside', async () => {
    const browser = await launch();
    try {
      const first = await openGame('?seed=1', { browser });
      await startTutorial(first.page);
      await saveStored(first.page);
      // The closing tab writes its save as it goes, so the save is spoilt only
      // after it closed, from a page of the same site that is not the game.
      await first.page.close();
      const other = await browser.newPage();
      await other.goto(site.url + 'manifest.webmanifest');
      // Overwrite the stored save with bytes no save file starts with.
      await other.evaluate(() => new Promise((resolve, reject) => {
        const req = indexedDB.open('/save');
        req.onerror = () => reject(req.error);
        req.onsuccess = () => {
          const tx = req.result.transaction('FILE_DATA', 'readwrite');
          tx.objectStore('FILE_DATA').put(
            { timestamp: new Date(), mode: 33188, contents: new TextEncoder().encode('not a save file at all') },
            '/save/SaveData.dat');
          tx.oncomplete = () => { req.result.close(); resolve(); };
          tx.onerror = () => reject(tx.error);
        };
      }));
      await other.close();

      const { page } = await openGame('?seed=1', { browser });
      await page.waitForFunction(() => window.emberlode.stats.errors.length > 0, { timeout: 20000, polling: 100 });
      const errors = await page.evaluate(() => window.emberlode.stats.errors);
      assert.match(errors[0], /save file cannot be read .*kept it as \/save\/SaveData\.dat\.unreadable/);
      const toast = await page.$eval('#toast', (t) => ({ shown: getComputedStyle(t).display !== 'none', text: t.textContent }));
      assert.ok(toast.shown && /cannot be read/.test(toast.text), 'the player is told');
      await waitFor(page, byText('ACCEPT'), { what: 'a fresh start' });
      await saveStored(page);
      const keys = await page.evaluate(() => new Promise((resolve) => {
        const req = indexedDB.open('/save');
        req.onsuccess = () => {
          const all = req.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          all.onsuccess = () => { req.result.close(); resolve(all.result); };
        };
      }));
      assert.ok(keys.includes('/save/SaveData.dat.unreadable'), `the unreadable file is kept: ${keys}`);
      await shot(page, 'unreadable-save');
    } finally {
      await browser.close();
    }
  });

  // Over plain http from a network address (a phone on the same network)
  // browsers have no Web Locks; the page falls back to a lock in localStorage.
  for (const [how, beforeLoad] of [
    ['with Web Locks', undefined],
    ['without Web Locks', () => { Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }); }],
  ]) {
    test(`a second tab on the same save is refused until the first closes (${how})`, async () => {
      const browser = await launch();
      try {
        const { page } = await openGame('?seed=1', { browser, beforeLoad });
        const second = await phonePage(browser);
        if (beforeLoad) await second.evaluateOnNewDocument(beforeLoad);
        await second.goto(site.url + 'index.html?seed=1');
        await second.waitForFunction(() => window.emberlode.stats.lock === 'refused', { timeout: 10000 });
        const text = await second.$eval('#notice', (n) => n.textContent);
        assert.match(text, /open in another tab/i);
        await sleep(1000);
        assert.equal(await second.evaluate(() => !!(window.Module && window.Module.calledRun)), false, 'the second tab runs no game');
        if (!beforeLoad) await shot(second, 'second-tab');
        await page.close({ runBeforeUnload: true });
        await waitForGame(second, 10, 30000);
      } finally {
        await browser.close();
      }
    });
  }

  test('the frame rate over 10 seconds', async () => {
    const { browser, page } = await openGame('?seed=1');
    try {
      await startTutorial(page);
      await sleep(1000);
      const r = await page.evaluate(async () => {
        const s = window.emberlode.stats;
        const f0 = s.frames, t0 = performance.now();
        await new Promise((done) => setTimeout(done, 10000));
        const work = s.workMs.slice(-Math.min(s.frames - f0, 600));
        work.sort((a, b) => a - b);
        return {
          fps: (s.frames - f0) / ((performance.now() - t0) / 1000),
          workMedian: work[Math.floor(work.length / 2)],
          work95: work[Math.floor(work.length * 0.95)],
          canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height],
          ratio: s.pixelRatio,
          softwareGl: s.softwareGl,
        };
      });
      console.log(`# frame rate over 10 s: ${r.fps.toFixed(1)} fps; the game's own work ${r.workMedian.toFixed(2)} ms ` +
                  `a frame (median), ${r.work95.toFixed(2)} ms (95th); canvas ${r.canvas.join(' x ')} ` +
                  `(pixel ratio ${r.ratio.toFixed(2)} of the phone's 3, ` +
                  `WebGL ${r.softwareGl ? 'in software' : 'on a GPU'})`);
      await shot(page, 'frame-rate');
      // 30 is the aim (reached on an idle machine: 48-58 fps); the floor only
      // catches a broken loop, as other work on the machine slows software WebGL.
      assert.ok(r.fps >= 15, `frame rate ${r.fps.toFixed(1)} fps`);
    } finally {
      await browser.close();
    }
  });
});
