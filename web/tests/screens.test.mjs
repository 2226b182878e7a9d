// SPDX-License-Identifier: GPL-3.0-or-later
// The area on screens of every kind: it is drawn at its size in device pixels, the address
// holds that size, and a link opens the pixels it was drawn with on any screen.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  canvasPixels, kDefaultLayout, nativePixelsOfRecord, pixelDifference, pngPixels, recordOf,
  sessionForTests, settle, work,
} from './harness.mjs';

const session = sessionForTests();

function link(record) {
  return `#r=${encodeURIComponent(record)}`;
}

function shownRecord(page) {
  return decodeURIComponent(new URL(page.url()).hash.slice('#r='.length));
}

async function openAt(options, fragment) {
  const context = await session.newContext(options);
  const page = await context.newPage();
  await settle(page, () => page.goto(session.url + fragment));
  return page;
}

function raster(page) {
  return page.$eval('#area', (area) => [area.width, area.height, area.clientWidth]);
}

const kMandelbrot = recordOf(['--row', '12']);
const kEpicycloid = recordOf(['--row', '20']);

test('the area is drawn at its size in device pixels, which the address holds', async () => {
  const screens = [
    ['a 2x screen', { deviceScaleFactor: 2 }, 802, 401],
    ['a 1.5x screen', { deviceScaleFactor: 1.5 }, 602, 401],
    ['a taller window', { viewport: { width: 1280, height: 720 } }, 608, 608],
  ];
  for (const [name, options, side, cssWidth] of screens) {
    // A pool picture and one the document's worker draws.
    for (const record of [kMandelbrot, kEpicycloid]) {
      const page = await openAt(options, link(record));
      assert.deepEqual(await raster(page), [side, side, cssWidth], name);
      const sized = shownRecord(page);
      assert.ok(sized.includes(` view=0:0:401:401:${side}x${side} `), `${name}: ${sized}`);
      const native = nativePixelsOfRecord(record, ['--view', '0:0:401:401', '--size', `${side}`]);
      assert.equal(pixelDifference(await canvasPixels(page), native), 'none', name);
      // The whole area is no view to the user: nothing to reset, and SVG can be downloaded.
      assert.equal(await page.isHidden('#view-line'), true, name);
      assert.equal(await page.isDisabled('#download-svg'), false, name);
      await page.context().close();
    }
  }
});

test('"Generate!" and the moves at a factor of 2 draw at the area\'s size, and Back returns', async () => {
  const page = await openAt({ deviceScaleFactor: 2 }, '');
  await page.selectOption('#type', { label: 'Mandelbrot' });
  await page.fill('#box-n', '100');
  await settle(page, () => page.click('#generate'));
  const generated = shownRecord(page);
  assert.ok(generated.includes(' view=0:0:401:401:802x802 '), generated);
  const whole = await canvasPixels(page);
  assert.equal(pixelDifference(whole, nativePixelsOfRecord(generated)), 'none');

  const address = page.url();
  const box = await page.locator('#area').boundingBox();
  await page.mouse.move(box.x + 150, box.y + 120);
  await settle(page, () => page.mouse.wheel(0, -200));
  assert.notEqual(page.url(), address);
  const zoomed = shownRecord(page);
  assert.match(zoomed, / view=\S+:802x802 /);
  assert.equal(pixelDifference(await canvasPixels(page), nativePixelsOfRecord(zoomed)), 'none');

  await settle(page, () => page.goBack());
  assert.equal(page.url(), address);
  assert.equal(pixelDifference(await canvasPixels(page), whole), 'none');
});

test('a link opens the pixels it holds on any screen, scaled to the area', async () => {
  const poster = recordOf(['--row', '20', '--view', '0:0:401:401', '--size', '802']);
  const page = await openAt({}, link(poster));
  assert.deepEqual(await raster(page), [802, 802, 401]);
  assert.equal(shownRecord(page), poster);
  assert.equal(pixelDifference(await canvasPixels(page), nativePixelsOfRecord(poster)), 'none');

  // A poster's link holds more than a page shows: it opens fitted to the area.
  const huge = recordOf(['--row', '12', '--view', '0:0:401:401', '--size', '8020']);
  const fitted = await openAt({}, link(huge));
  assert.deepEqual(await raster(fitted), [401, 401, 401]);
  assert.equal(shownRecord(fitted), kMandelbrot);
  assert.equal(pixelDifference(await canvasPixels(fitted), nativePixelsOfRecord(kMandelbrot)),
    'none');

  // At a factor of 1 in the default layout a picture without a view stays the area's own.
  const plain = await openAt({ viewport: kDefaultLayout }, link(kEpicycloid));
  assert.deepEqual(await raster(plain), [401, 401, 401]);
  assert.equal(shownRecord(plain), kEpicycloid);
  assert.equal(pixelDifference(await canvasPixels(plain), nativePixelsOfRecord(kEpicycloid)),
    'none');
});

test('"Download PNG" writes the size shown or a poster drawn in bands, which opens again', async () => {
  const page = await openAt({ acceptDownloads: true }, link(kMandelbrot));
  const sizes = await page.$$eval('#png-size option', (options) =>
    options.map((option) => [option.value, option.textContent]));
  assert.deepEqual(sizes, [['0', '401 × 401 (shown)'], ['2005', '2005 × 2005'],
    ['4010', '4010 × 4010'], ['8020', '8020 × 8020'], ['16040', '16040 × 16040'],
    ['32080', '32080 × 32080']]);
  for (const [side, name] of [['0', 'shown.png'], ['2005', 'poster.png']]) {
    await page.selectOption('#png-size', side);
    const [download] = await settle(page, () => Promise.all([page.waitForEvent('download'),
      page.click('#download-png')]));
    const file = join(work, name);
    await download.saveAs(file);
    const png = pngPixels(readFileSync(file));
    const record = png.texts['Curvarium-Record'];
    const size = side === '0' ? 401 : Number(side);
    assert.deepEqual([png.width, png.height], [size, size], name);
    assert.equal(record, side === '0' ? kMandelbrot
      : kMandelbrot.replace('curvarium-record/1 ', `curvarium-record/1 view=0:0:401:401:${size}x${size} `));
    assert.equal(pixelDifference(png.pixels, nativePixelsOfRecord(record)), 'none', name);
  }
  // The page shows what it showed, and draws on at its size: "Clear" empties the area shown,
  // not the poster's.
  assert.equal(shownRecord(page), kMandelbrot);
  assert.deepEqual(await raster(page), [401, 401, 401]);
  await settle(page, () => page.click('#clear'));
  assert.deepEqual(await raster(page), [401, 401, 401]);
});

// Notes each paint of the canvas: its width and how many of its bytes are not white.
function notePaints() {
  window.paints = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function putImageData(image, ...rest) {
    window.paints.push([image.width, image.data.reduce((n, byte) => n + (byte !== 255), 0)]);
    return put.call(this, image, ...rest);
  };
}

test('an orbit picture grows on the area while it is drawn, at any device pixel ratio', async () => {
  // A pile that takes minutes: the page shows it growing long before it ends.
  const hopalong = recordOf(['--type', 'hopalong', '-a', '1.1', '-b', '0.5', '-c', '1', '-M',
    '10', '-N', '1000000']);
  const pile = `curvarium-record/1 ${Array(300).fill(hopalong.slice('curvarium-record/1 '.length))
    .join(' ; ')}`;
  for (const ratio of [1, 2]) {
    const context = await session.newContext({ deviceScaleFactor: ratio });
    const page = await context.newPage();
    await page.addInitScript(notePaints);
    await page.goto(session.url + link(pile));
    // The area at 401 pixels, the pile as far as it has come, while the drawing goes on.
    await page.waitForFunction(() => window.paints.filter(([width, drawn]) =>
      width === 401 && drawn > 0).length >= 2);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'drawing');
    const drawn = await page.evaluate(() => window.paints.map(([, n]) => n).filter((n) => n > 0));
    assert.ok(new Set(drawn).size >= 2, `ratio ${ratio}: it changes as it is drawn, ${drawn}`);
    await context.close();
  }
  // One that ends: its growing area gives way to the picture at the area's size.
  const page = await openAt({ deviceScaleFactor: 2 }, link(pile.split(' ; ').slice(0, 12).join(' ; ')));
  assert.deepEqual(await raster(page), [802, 802, 401]);
  assert.equal(pixelDifference(await canvasPixels(page), nativePixelsOfRecord(shownRecord(page))),
    'none');
});
