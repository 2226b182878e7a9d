// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's tests share: the built site served as a static host serves it, one headless
// Chromium from the system, the native renderer, and the area's pixels read from both.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const root = resolve(import.meta.dirname, '../..');
export const site = process.env.CURVARIUM_SITE || join(root, 'build/wasm/site');
export const renderer =
  process.env.CURVARIUM_RENDER || join(root, 'build/default/bin/curvarium-render');
export const work = mkdtempSync(join(tmpdir(), 'curvarium-web-'));

const kTypes = {
  '.html': 'text/html',
  '.css': 'text/css',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site's files, and nothing outside it.
export async function serveSite() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(site, path === '/' ? 'index.html' : path));
    try {
      if (!file.startsWith(site)) throw new Error('outside');
      const body = readFileSync(file);
      response.writeHead(200, { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

export async function startBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--no-first-run', '--disable-sync', '--disable-quic'],
  });
}

export function cleanUp() {
  rmSync(work, { recursive: true, force: true });
}

// A desktop window whose layout gives the area its 401 CSS pixels: at a device pixel ratio of 1
// the pictures are the area's own. A taller window gives the area more.
export const kDefaultLayout = { width: 1280, height: 480 };

// For a file of tests: the site served and one browser started before them, `url` and
// `browser` of the object returned, `newContext(options)` for a browser context in the default
// layout unless the options say otherwise, and everything closed and removed after them.
export function sessionForTests() {
  const session = {
    newContext: (options = {}) => session.browser.newContext({ viewport: kDefaultLayout, ...options }),
  };
  before(async () => {
    ({ server: session.server, url: session.url } = await serveSite());
    session.browser = await startBrowser();
  });
  after(async () => {
    await session.browser?.close();
    session.server?.close();
    cleanUp();
  });
  return session;
}

// No request running: for a page that has loaded, or one left to itself after something that
// starts no request.
export async function idle(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'idle');
}

// Does `act` and waits for the request it starts: one begun since (or a page loaded anew) and
// everything finished. The page may still be idle from before when `act` returns (a fragment
// navigation starts its request later), so the state alone does not tell.
export async function settle(page, act) {
  const before = await page.evaluate(() => {
    window.requestsBefore = Number(document.body?.dataset.begun || 0);
    return window.requestsBefore;
  });
  const result = await act();
  await page.waitForFunction((count) => {
    const { begun = 0, state } = document.body.dataset;
    const loadedAnew = window.requestsBefore === undefined;
    return state === 'idle' && (loadedAnew || Number(begun) > count);
  }, before);
  return result;
}

// The canvas, four bytes per pixel, as a buffer.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const area = document.getElementById('area');
    const data = area.getContext('2d').getImageData(0, 0, area.width, area.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// A 24-bit bottom-up BMP as the renderer writes it, as four bytes per pixel.
function bmpPixels(bytes) {
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  const stride = Math.ceil((width * 3) / 4) * 4;
  const pixels = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const row = offset + (height - 1 - y) * stride;
    for (let x = 0; x < width; ++x) {
      const to = (y * width + x) * 4;
      pixels[to] = bytes[row + x * 3 + 2];
      pixels[to + 1] = bytes[row + x * 3 + 1];
      pixels[to + 2] = bytes[row + x * 3];
      pixels[to + 3] = 255;
    }
  }
  return pixels;
}

// An 8-bit RGB or palette PNG's pixels, four bytes each, its size and its text chunks: read
// here from the file's own bytes, so that a test sees what the file holds.
export function pngPixels(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let colourType = 0;
  let palette = null;
  const data = [];
  const texts = {};
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height, colourType] = [body.readUInt32BE(0), body.readUInt32BE(4), body[9]];
      if (body[8] !== 8 || body[12] !== 0 || ![2, 3].includes(colourType)) throw new Error('PNG kind');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'tEXt') {
      const zero = body.indexOf(0);
      texts[body.toString('latin1', 0, zero)] = body.toString('latin1', zero + 1);
    }
    at += length + 12;
  }
  const channels = colourType === 2 ? 3 : 1;
  const stride = width * channels;
  const raw = inflateSync(Buffer.concat(data));
  const rows = Buffer.alloc(stride * height);
  const paeth = (a, b, c) => {
    const p = a + b - c;
    const [pa, pb, pc] = [Math.abs(p - a), Math.abs(p - b), Math.abs(p - c)];
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, corner)][filter];
      rows[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const pixels = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i) {
    const colour = colourType === 2 ? rows.subarray(3 * i, 3 * i + 3)
      : palette.subarray(3 * rows[i], 3 * rows[i] + 3);
    colour.copy(pixels, 4 * i);
  }
  return { width, height, pixels, texts };
}

let files = 0;

// Runs the native renderer; its standard output, whatever its exit status.
export function render(args) {
  try {
    return execFileSync(renderer, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  } catch (failure) {
    if (failure.stdout === undefined) throw failure;
    return failure.stdout;
  }
}

// The native renderer's picture of what SOURCE (a file) records, with further options (a
// view), as four bytes per pixel.
export function nativePixelsOf(source, options = []) {
  const picture = join(work, `native-${++files}.bmp`);
  render(['--from', source, ...options, '-o', picture]);
  return bmpPixels(readFileSync(picture));
}

export function nativePixelsOfRecord(record, options = []) {
  const source = join(work, `record-${++files}.txt`);
  writeFileSync(source, `${record}\n`);
  return nativePixelsOf(source, options);
}

export function recordOf(args) {
  return render([...args, '--print-record']).trim();
}

// How many pixels differ, and where the first one is: short enough to read in a failure.
export function pixelDifference(actual, expected) {
  if (actual.length !== expected.length) return `sizes ${actual.length} and ${expected.length}`;
  let count = 0;
  let first = -1;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual.compare(expected, i, i + 4, i, i + 4) !== 0) {
      if (first < 0) first = i / 4;
      ++count;
    }
  }
  if (count === 0) return 'none';
  return `${count} pixels, the first at (${first % 401}, ${Math.floor(first / 401)})`;
}

export function whitePixels() {
  return Buffer.alloc(401 * 401 * 4, 255);
}
