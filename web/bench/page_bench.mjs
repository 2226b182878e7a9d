// SPDX-License-Identifier: GPL-3.0-or-later
// The page's speed beside the native renderer's, in headless Chromium: a link to its finished
// picture, every recommended set, a frame zoom and a wheel step (first paint and last paint),
// and the bytes of a first visit as gzip sends them. Nothing is asserted; the figures are for
// reading side by side. CURVARIUM_SITE chooses the site (default build/wasm/site).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { recordOf, renderer, serveSite, site, startBrowser, work, cleanUp } from '../tests/harness.mjs';

const kRuns = Number(process.env.CURVARIUM_BENCH_RUNS || 5);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The native renderer's wall time for these arguments, in milliseconds (median of the runs).
function nativeMs(args) {
  const times = [];
  for (let run = 0; run < kRuns; ++run) {
    const start = process.hrtime.bigint();
    execFileSync(renderer, [...args, '-o', join(work, 'bench.bmp')], { stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
  return median(times);
}

function notePaints() {
  window.paints = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function putImageData(...args) {
    window.paints.push(performance.now());
    return put.apply(this, args);
  };
}

async function idle(page) {
  await page.waitForFunction(() => document.body.dataset.state === 'idle', null, { polling: 5 });
}

// Runs `act` on the page; the times from it to the first and the last paint, and to idle.
async function timed(page, act) {
  const start = await page.evaluate(() => {
    window.paints = [];
    return performance.now();
  });
  await act();
  await page.waitForFunction(() => document.body.dataset.state !== 'idle' || window.paints.length,
    null, { polling: 5 });
  await idle(page);
  const { paints, now } = await page.evaluate(() => ({ paints: window.paints, now: performance.now() }));
  return { first: paints[0] - start, last: paints.at(-1) - start, settled: now - start };
}

function hashTo(page, record) {
  return () => page.evaluate((fragment) => { location.hash = fragment; },
    `#r=${encodeURIComponent(record)}`);
}

const { server, url } = await serveSite();
const browser = await startBrowser();
const context = await browser.newContext();
const sent = new Map();
context.on('response', async (response) => {
  const path = new URL(response.url()).pathname;
  sent.set(path, true);
});
const page = await context.newPage();
await page.addInitScript(notePaints);
const loadStart = Date.now();
await page.goto(url);
await idle(page);
const loadMs = Date.now() - loadStart;
let bytes = 0;
let plain = 0;
for (const path of sent.keys()) {
  try {
    const body = readFileSync(join(site, path === '/' ? 'index.html' : path));
    plain += body.length;
    bytes += gzipSync(body, { level: 9 }).length;
  } catch { /* not a file of the site */ }
}
console.log(`first visit: ${sent.size} requests, ${plain} bytes, ${bytes} bytes gzip-compressed, ` +
  `${loadMs} ms to idle`);

const row12 = recordOf(['--row', '12']);
const runs = [];
for (let run = 0; run < kRuns; ++run) {
  await hashTo(page, '')();
  await idle(page);
  runs.push(await timed(page, hashTo(page, row12)));
}
console.log(`row 12 link: finished ${median(runs.map((r) => r.last)).toFixed(0)} ms, settled ` +
  `${median(runs.map((r) => r.settled)).toFixed(0)} ms; native ${nativeMs(['--row', '12']).toFixed(0)} ms`);

let slowest = [0, 0];
for (let row = 1; row <= 38; ++row) {
  await hashTo(page, '')();
  await idle(page);
  const { last, settled } = await timed(page, hashTo(page, recordOf(['--row', String(row)])));
  if (last > slowest[1]) slowest = [row, last, settled];
}
console.log(`recommended sets: slowest row ${slowest[0]} finished ${slowest[1].toFixed(0)} ms ` +
  `(settled ${slowest[2].toFixed(0)} ms)`);

const box = await page.locator('#area').boundingBox();
const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 401, box.y + ((y + 0.5) * box.height) / 401];
const frames = [];
const wheels = [];
for (let run = 0; run < kRuns; ++run) {
  await hashTo(page, row12)();
  await idle(page);
  frames.push(await timed(page, async () => {
    await page.mouse.move(...at(150, 150));
    await page.mouse.down();
    await page.mouse.move(...at(250, 250), { steps: 2 });
    await page.mouse.up();
  }));
  wheels.push(await timed(page, async () => {
    await page.mouse.move(...at(200, 200));
    await page.mouse.wheel(0, -100);
  }));
}
const view = (await page.textContent('#view-line')).replace(/^View /, '');
for (const [name, times] of [['frame zoom', frames], ['wheel step', wheels]]) {
  console.log(`${name}: first paint ${median(times.map((r) => r.first)).toFixed(0)} ms, finished ` +
    `${median(times.map((r) => r.last)).toFixed(0)} ms, settled ` +
    `${median(times.map((r) => r.settled)).toFixed(0)} ms`);
}
console.log(`native row 12 through the last view: ${nativeMs(['--row', '12', '--view', view]).toFixed(0)} ms`);

await browser.close();
server.close();
cleanUp();
