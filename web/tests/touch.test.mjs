// SPDX-License-Identifier: GPL-3.0-or-later
// Touch on a phone's viewport: one finger moves the picture with it, a pinch outwards zooms in
// about the fingers' midpoint and inwards zooms out, a double tap zooms in; each gesture is one
// history entry, and the picture is the renderer's of the view the page reports.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  canvasPixels, nativePixelsOfRecord, pixelDifference, recordOf, sessionForTests, settle,
} from './harness.mjs';

const session = sessionForTests();
const kRecord = recordOf(['--row', '12']);

async function phonePage() {
  const context = await session.newContext({
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
  });
  const page = await context.newPage();
  await settle(page, () => page.goto(`${session.url}#r=${encodeURIComponent(kRecord)}`));
  // Scrolled a little, so that a scroll of the page either way would show.
  await page.evaluate(() => scrollTo(0, 40));
  const touch = await context.newCDPSession(page);
  return { page, touch };
}

// The view shown as numbers [X0, Y0, X1, Y1], the whole area when there is none.
async function shownView(page) {
  if (await page.isHidden('#view-line')) return [0, 0, 401, 401];
  return (await page.textContent('#view-line')).replace(/^View /, '').split(':').map(Number);
}

// The canvas's raster: the phone's area is narrower than 401 pixels.
function rasterSide(page) {
  return page.$eval('#area', (area) => area.width);
}

// Area pixel (x, y) in page coordinates.
async function pointAt(page, x, y) {
  const box = await page.locator('#area').boundingBox();
  const side = await rasterSide(page);
  return { x: box.x + ((x + 0.5) * box.width) / side, y: box.y + ((y + 0.5) * box.height) / side };
}

// Fingers moving together from `from` to `to` (lists of points, one a finger), in a few steps.
async function gesture(touch, from, to) {
  const points = (t) => from.map((start, id) => ({
    id, x: start.x + (to[id].x - start.x) * t, y: start.y + (to[id].y - start.y) * t,
  }));
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  for (const t of [0.25, 0.5, 0.75, 1]) {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(t) });
  }
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function settledAfter(page, act) {
  const address = page.url();
  const pageState = () => page.evaluate(() => [history.length, scrollX, scrollY, visualViewport.scale]);
  const [entries, ...place] = await pageState();
  await settle(page, act);
  assert.notEqual(page.url(), address);
  const [after, ...placeAfter] = await pageState();
  assert.equal(after, entries + 1, 'one history entry');
  // The gesture moved the picture, not the page: no scroll and no zoom of its own.
  assert.deepEqual(placeAfter, place, 'the page kept its place');
  const view = await shownView(page);
  const record = decodeURIComponent(new URL(page.url()).hash.slice('#r='.length));
  assert.equal(pixelDifference(await canvasPixels(page), nativePixelsOfRecord(record)), 'none');
  return view;
}

// The area point under pixel (x, y) of a view's raster of `side` pixels.
function pointOf([x0, y0, x1, y1], [x, y], side) {
  return [x0 + (x * (x1 - x0)) / side, y0 + (y * (y1 - y0)) / side];
}

test('one finger moves the picture with it', async () => {
  const { page, touch } = await phonePage();
  const side = await rasterSide(page);
  assert.ok(side < 401, `${side}`);
  const view = await settledAfter(page, async () =>
    gesture(touch, [await pointAt(page, 100, 100)], [await pointAt(page, 160, 140)]));
  // The plane point under the finger moved with it: 60 and 40 of the raster's pixels.
  const moved = [-60, -40, -60, -40].map((pixels, k) => (pixels * 401) / side + (k < 2 ? 0 : 401));
  view.forEach((corner, k) => assert.ok(Math.abs(corner - moved[k]) < 1e-9, `${view}`));
});

test('a pinch zooms about the fingers\' midpoint, outwards in and inwards out', async () => {
  const { page, touch } = await phonePage();
  const middle = [250, 150];
  const side = await rasterSide(page);
  const before = await shownView(page);
  const zoomedIn = await settledAfter(page, async () => gesture(touch,
    [await pointAt(page, 230, 150), await pointAt(page, 270, 150)],
    [await pointAt(page, 170, 150), await pointAt(page, 330, 150)]));
  assert.ok(zoomedIn[2] - zoomedIn[0] < 401 / 3, `zoomed in: ${zoomedIn}`);
  const [u, v] = pointOf(before, middle, side);
  const [u1, v1] = pointOf(zoomedIn, middle, side);
  assert.ok(Math.abs(u1 - u) < 1 && Math.abs(v1 - v) < 1, `about the midpoint: ${zoomedIn}`);

  const zoomedOut = await settledAfter(page, async () => gesture(touch,
    [await pointAt(page, 150, 150), await pointAt(page, 350, 150)],
    [await pointAt(page, 230, 150), await pointAt(page, 270, 150)]));
  assert.ok(zoomedOut[2] - zoomedOut[0] > zoomedIn[2] - zoomedIn[0], `zoomed out: ${zoomedOut}`);
});

test('a double tap zooms in where it taps', async () => {
  const { page } = await phonePage();
  const at = await pointAt(page, 100, 300);
  const view = await settledAfter(page, async () => {
    await page.touchscreen.tap(at.x, at.y);
    await page.touchscreen.tap(at.x, at.y);
  });
  assert.ok(view[2] - view[0] < 401, `${view}`);
  const side = await rasterSide(page);
  const [u, v] = pointOf(view, [100, 300], side);
  const [u0, v0] = pointOf([0, 0, 401, 401], [100, 300], side);
  assert.ok(Math.abs(u - u0) < 1 && Math.abs(v - v0) < 1, `${view}`);
});
