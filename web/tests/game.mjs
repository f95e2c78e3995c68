// Reading and tapping the game through the element list it gives the page
// (window.emberlode.uiElements), so the tests tap what the game shows.
import { sleep } from './browser.mjs';

// The current frame's elements with their centres in the page's CSS pixels.
export async function elements(page) {
  return page.evaluate(() => {
    const ui = window.emberlode && window.emberlode.uiElements();
    if (!ui || !ui.frame) return [];
    const c = document.getElementById('canvas');
    const box = c.getBoundingClientRect();
    const sx = box.width / c.width, sy = box.height / c.height;
    const [vx, vy] = ui.viewport;
    const centre = (r) => ({ x: box.left + (vx + r[0] + r[2] / 2) * sx, y: box.top + (vy + r[1] + r[3] / 2) * sy });
    return ui.frame.elements.map((e) => ({
      kind: e.kind, path: e.path, name: e.name, text: e.text || '',
      at: centre(e.hit || e.rect),
      target: e.target ? centre(e.target) : null,
      rect: e.rect,
    }));
  });
}

export const byText = (text) => (e) => e.text.replace(/\s+/g, ' ').trim().toUpperCase() === text.toUpperCase();
export const hasPath = (part) => (e) => e.path.includes(part);

export async function waitFor(page, pick, { timeout = 20000, what = 'an element' } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = (await elements(page)).find(pick);
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(150);
  }
}

export async function tap(page, point) {
  await page.touchscreen.tap(Math.round(point.x), Math.round(point.y));
}

// Waits until every save write so far is in IndexedDB.
export async function saveStored(page, afterSyncs = 0) {
  await page.waitForFunction((n) => window.emberlode.stats.saveSyncs > n && window.emberlode.saveIdle(),
    { timeout: 20000, polling: 100 }, afterSyncs);
}

export const syncs = (page) => page.evaluate(() => window.emberlode.stats.saveSyncs);
