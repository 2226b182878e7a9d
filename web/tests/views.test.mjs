// SPDX-License-Identifier: GPL-3.0-or-later
// Views in the web page in headless Chromium: every move of the view gives the native
// renderer's picture of the view the page reports, the browser's history steps back through
// the views byte for byte, and a view the arithmetic cannot resolve draws nothing.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  canvasPixels, idle, nativePixelsOf, nativePixelsOfRecord, pixelDifference, recordOf,
  sessionForTests, settle, whitePixels, work,
} from './harness.mjs';

const session = sessionForTests();

function link(record) {
  return `#r=${encodeURIComponent(record)}`;
}

async function freshPage(fragment) {
  const context = await session.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  await settle(page, () => page.goto(session.url + fragment));
  return page;
}

function assertSamePixels(actual, expected, name) {
  assert.equal(pixelDifference(actual, expected), 'none', name);
}

// The view the page shows under the area, "X0:Y0:X1:Y1", or '' for the whole area.
async function shownView(page) {
  if (await page.isHidden('#view-line')) return '';
  return (await page.textContent('#view-line')).replace(/^View /, '');
}

// Does `move` on the page and waits until its new view is drawn and in the address.
async function moveAndWait(page, move) {
  const address = page.url();
  await settle(page, move);
  assert.notEqual(page.url(), address);
}

// Page coordinates of area pixel (x, y).
async function pointAt(page, x, y) {
  // A button clicked below may have scrolled the page.
  await page.locator('#area').scrollIntoViewIfNeeded();
  const box = await page.locator('#area').boundingBox();
  return [box.x + ((x + 0.5) * box.width) / 401, box.y + ((y + 0.5) * box.height) / 401];
}

async function drag(page, from, to, button = 'left') {
  await page.mouse.move(...await pointAt(page, ...from));
  await page.mouse.down({ button });
  await page.mouse.move(...await pointAt(page, ...to), { steps: 4 });
  await page.mouse.up({ button });
}

const kHopalong = recordOf(['--row', '6']);

test('each move shows the renderer\'s picture of its view, and Back and Forward step through them', async () => {
  const page = await freshPage(link(kHopalong));
  const whole = await canvasPixels(page);
  assert.equal(await shownView(page), '');
  const moves = [
    ['a dragged frame', () => drag(page, [120, 100], [220, 160])],
    ['the wheel', async () => {
      await page.mouse.move(...await pointAt(page, 300, 90));
      await page.mouse.wheel(0, -100);
    }],
    ['the middle button', () => drag(page, [200, 200], [170, 240], 'middle')],
    ['Shift and a drag', async () => {
      await page.keyboard.down('Shift');
      await drag(page, [200, 200], [230, 180]);
      await page.keyboard.up('Shift');
    }],
    ['Zoom Out', () => page.click('#zoom-out')],
    ['the minus key', () => page.press('#area', '-')],
  ];
  const shown = [whole];
  for (const [name, move] of moves) {
    await moveAndWait(page, move);
    const view = await shownView(page);
    assert.match(view, /^[-0-9.]+:[-0-9.]+:[-0-9.]+:[-0-9.]+$/, name);
    const fragment = decodeURIComponent(new URL(page.url()).hash);
    assert.ok(fragment.includes(` view=${view}:401x401 `), `${name}: ${fragment}`);
    const pixels = await canvasPixels(page);
    assertSamePixels(pixels, nativePixelsOfRecord(kHopalong, ['--view', view]), name);
    assert.notEqual(pixelDifference(pixels, shown.at(-1)), 'none', name);
    shown.push(pixels);
  }

  // Back through every view to the whole area, then Forward with Alt+Right.
  for (let at = shown.length - 2; at >= 0; --at) {
    await moveAndWait(page, () => page.goBack());
    assertSamePixels(await canvasPixels(page), shown[at], `back to ${at}`);
  }
  assert.equal(await shownView(page), '');
  await page.focus('#area');
  await moveAndWait(page, () => page.keyboard.press('Alt+ArrowRight'));
  assertSamePixels(await canvasPixels(page), shown[1], 'forward');
  await moveAndWait(page, () => page.keyboard.press('Alt+ArrowLeft'));
  assertSamePixels(await canvasPixels(page), whole, 'back with Alt+Left');

  // Esc drops a frame; a click is no frame.
  await page.mouse.move(...await pointAt(page, 50, 50));
  await page.mouse.down();
  await page.mouse.move(...await pointAt(page, 150, 150), { steps: 2 });
  assert.equal(await page.isVisible('#zoom-frame'), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.isHidden('#zoom-frame'), true);
  await page.mouse.up();
  await drag(page, [50, 50], [51, 52]);
  await idle(page);
  assert.equal(await shownView(page), '');
  assertSamePixels(await canvasPixels(page), whole, 'after Esc and a click');
});

test('a link opens its view in PNG, not in SVG, and Reset View shows the whole area', async () => {
  const viewed = recordOf(['--row', '20', '--view', '100:120:180:200']);
  const page = await freshPage(link(viewed));
  assert.equal(await shownView(page), '100:120:180:200');
  assert.equal(await page.title(), 'Curvarium - view 100:120:180:200');
  const pixels = await canvasPixels(page);
  assertSamePixels(pixels, nativePixelsOfRecord(viewed), 'link');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-png')]);
  const file = join(work, 'viewed.png');
  await download.saveAs(file);
  assertSamePixels(nativePixelsOf(file), pixels, 'downloaded PNG');
  // The SVG downloads cannot hold a view: disabled while one is shown, and saying why.
  const svgButtons = ['#download-svg', '#download-plotter-svg'];
  const svgState = () => Promise.all(svgButtons.map(async (button) =>
    [await page.isDisabled(button), await page.getAttribute(button, 'title')]));
  assert.deepEqual(await svgState(), [
    [true, 'A view is written as PNG, BMP or GIF, not as SVG: "Reset View" to download it.'],
    [true,
      'A view is written as PNG, BMP or GIF, not as plotter SVG: "Reset View" to download it.'],
  ]);

  await moveAndWait(page, () => page.click('#reset-view'));
  assert.equal(await shownView(page), '');
  assert.equal(decodeURIComponent(new URL(page.url()).hash), `#r=${recordOf(['--row', '20'])}`);
  assertSamePixels(await canvasPixels(page), nativePixelsOfRecord(recordOf(['--row', '20'])));
  assert.deepEqual(await svgState(), [[false, ''], [false, '']]);

  await moveAndWait(page, () => drag(page, [120, 100], [220, 160]));
  assert.notEqual(await shownView(page), '');
  assert.deepEqual((await svgState()).map(([disabled]) => disabled), [true, true]);
});

test('a view beyond the 80-bit arithmetic says why and draws nothing', async () => {
  const deep = recordOf(['--row', '26', '--view',
    '100:100:100.00000000000001:100.00000000000001']);
  const page = await freshPage(link(deep));
  const address = page.url();
  const shown = await canvasPixels(page);
  await settle(page, () => drag(page, [0, 0], [10, 10]));
  assert.match(await page.textContent('#message'), /^view: too deep a zoom/);
  assert.equal(page.url(), address);
  assertSamePixels(await canvasPixels(page), shown);

  const refused = deep.replace(/view=\S+/, 'view=1:1:1:2:401x401');
  const fresh = await freshPage(link(refused));
  assert.match(await fresh.textContent('#message'), /^view: the rectangle must have a positive/);
  assertSamePixels(await canvasPixels(fresh), whitePixels());
});
