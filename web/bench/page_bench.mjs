// SPDX-License-Identifier: GPL-3.0-or-later
// The page's speed beside the native renderer's, in headless Chromium: a link to its finished
// picture, every recommended set, a frame zoom and a wheel step (first paint and last paint),
// and the bytes of a first visit as gzip sends them. Nothing is asserted; the figures are for
// reading side by side. CURVARIUM_SITE chooses the site (default build/wasm/site).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname } from 'node:path';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import {
  cleanUp, kDefaultLayout, recordOf, renderer, serveSite, site, startBrowser, work,
} from '../tests/harness.mjs';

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
// The default layout: the area at 401 pixels, the native renderer's size.
const context = await browser.newContext({ viewport: kDefaultLayout, acceptDownloads: true });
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

// The same link on a screen of device pixel ratio 2: the area drawn at its device pixels.
{
  const sharp = await browser.newContext({ viewport: kDefaultLayout, deviceScaleFactor: 2 });
  const sharpPage = await sharp.newPage();
  await sharpPage.addInitScript(notePaints);
  await sharpPage.goto(url);
  await idle(sharpPage);
  const sharpRuns = [];
  for (let run = 0; run < kRuns; ++run) {
    await hashTo(sharpPage, '')();
    await idle(sharpPage);
    sharpRuns.push(await timed(sharpPage, hashTo(sharpPage, row12)));
  }
  const side = await sharpPage.$eval('#area', (area) => area.width);
  console.log(`row 12 link at a device pixel ratio of 2 (${side} pixels a side): finished ` +
    `${median(sharpRuns.map((r) => r.last)).toFixed(0)} ms; native at that size ` +
    `${nativeMs(['--row', '12', '--view', '0:0:401:401', '--size', String(side)]).toFixed(0)} ms`);
  await sharp.close();
}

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

// A poster of row 12, 2005 pixels a side, from "Download PNG" to the file, where the page offers
// posters.
if (await page.$('#png-size option[value="2005"]')) {
  await hashTo(page, row12)();
  await idle(page);
  await page.selectOption('#png-size', '2005');
  const posters = [];
  for (let run = 0; run < Math.min(kRuns, 3); ++run) {
    const start = Date.now();
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
    await download.path();
    posters.push(Date.now() - start);
    await idle(page);
  }
  console.log(`poster of row 12, 2005 x 2005: ${median(posters).toFixed(0)} ms to the file; native ` +
    `${nativeMs(['--row', '12', '--view', '0:0:401:401', '--size', '2005']).toFixed(0)} ms`);
}

// A first visit as a static host that sends the .gz files sends it, over a link of 9 Mbit/s
// with 60 ms round trips: the time from the address to the first and the finished picture.
const kTypes = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json' };
const host = createServer((request, response) => {
  const path = new URL(request.url, 'http://x').pathname;
  const file = join(site, path === '/' ? 'index.html' : path);
  if (!file.startsWith(site) || !existsSync(file)) {
    response.writeHead(404);
    response.end();
    return;
  }
  const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream' };
  if (existsSync(`${file}.gz`)) {
    headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    response.end(readFileSync(`${file}.gz`));
  } else {
    response.writeHead(200, headers);
    response.end(gzipSync(readFileSync(file)));
  }
});
await new Promise((done) => host.listen(0, '127.0.0.1', done));
for (const row of ['20', '12']) {
  const slow = await browser.newContext({ viewport: kDefaultLayout });
  const visit = await slow.newPage();
  await visit.addInitScript(notePaints);
  const cdp = await slow.newCDPSession(visit);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60,
    downloadThroughput: (9e6 / 8), uploadThroughput: (9e6 / 8) });
  let received = 0;
  cdp.on('Network.loadingFinished', ({ encodedDataLength }) => { received += encodedDataLength; });
  await visit.goto(`http://127.0.0.1:${host.address().port}/#r=${encodeURIComponent(recordOf(['--row', row]))}`);
  await idle(visit);
  const paints = await visit.evaluate(() => window.paints);
  console.log(`first visit at 9 Mbit/s, 60 ms: row ${row} first picture ${paints[0].toFixed(0)} ms, ` +
    `finished ${paints.at(-1).toFixed(0)} ms, ${received} bytes received`);
  await slow.close();
}
host.close();

await browser.close();
server.close();
cleanUp();
