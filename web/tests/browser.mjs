// Shared by the browser tests: the site served on loopback, headless Chromium
// (the system's, driven by puppeteer-core) and a phone-sized touch page.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { serve } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const kSite = path.resolve(process.env.EMBER_WEB_SITE || path.join(here, '../../build-web/site'));
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The browser: $CHROMIUM, else the first of the usual names on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch (e) {
      // not this one
    }
  }
  throw new Error('no Chromium found: install it (scripts/install-deps.sh --web-test) or set CHROMIUM');
}

export async function startSite() {
  if (!existsSync(path.join(kSite, 'index.html')))
    throw new Error(`no site in ${kSite}: run scripts/build-web.sh first (or set EMBER_WEB_SITE)`);
  return serve(kSite, 0, '127.0.0.1');
}

export async function launch() {
  const profile = mkdtempSync(path.join(tmpdir(), 'emberlode-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
    '--autoplay-policy=document-user-activation-required', '--enable-unsafe-swiftshader',
  ];
  // Chromium's sandbox refuses to start as root; everyone else keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A new phone-sized page whose console lines are kept in page.lines.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: kPhone,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
  });
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('pageerror: ' + e.message));
  return page;
}

// Waits until the game has drawn `frames` frames.
export async function waitForGame(page, frames = 30, timeout = 60000) {
  await page.waitForFunction((n) => window.emberlode && window.emberlode.stats.frames >= n, { timeout, polling: 100 }, frames);
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
