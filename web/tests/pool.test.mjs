// SPDX-License-Identifier: GPL-3.0-or-later
// The pool of workers: as many workers give the bytes one gives and the native renderer draws,
// and a newer request ends what is drawing so that only its picture is painted and settled.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  canvasPixels, nativePixelsOfRecord, pixelDifference, recordOf, sessionForTests, settle,
} from './harness.mjs';

const kRecordTag = 'curvarium-record/1 ';

const session = sessionForTests();

function link(record) {
  return `#r=${encodeURIComponent(record)}`;
}

function pileOf(records) {
  return kRecordTag + records.map((record) => record.slice(kRecordTag.length)).join(' ; ');
}

// A page whose browser reports `cores` cores, so that its pool has cores - 1 workers (1 to 8).
async function pageWithCores(cores) {
  const context = await session.newContext();
  await context.addInitScript((count) => {
    Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => count });
  }, cores);
  return context.newPage();
}

async function openLink(page, fragment) {
  await settle(page, () => page.goto(session.url + fragment));
}

// Every type and every scheme, the per-pixel pictures through views too, and piles.
const kRecords = [
  ['mandelbrot, groups', recordOf(['--row', '12'])],
  ['mandelbrot, in order, a view', recordOf(['--row', '12', '--scheme', 'inorder',
    '--view', '150:230:250:330'])],
  ['mandelbrot, random', recordOf(['--type', 'mandelbrot', '--scheme', 'random', '-N', '60'])],
  ['mandelbrot, random, a view', recordOf(['--type', 'mandelbrot', '--scheme', 'random', '-N',
    '60', '--view', '100:100:300:300'])],
  ['circlesquare, green', recordOf(['--row', '8'])],
  ['circlesquare, black, a view', recordOf(['--row', '9', '--scheme', 'black',
    '--view', '-100:-100:500:500'])],
  ['hopalong, red', recordOf(['--row', '6', '--scheme', 'red'])],
  ['graphtals, blue, a view', recordOf(['--row', '13', '--seed', '7', '--scheme', 'blue',
    '--view', '50:50:250:250'])],
  ['epicycloid, in order', recordOf(['--row', '20'])],
  ['hypocycloid, random', recordOf(['--row', '22', '--scheme', 'random', '--seed', '3'])],
  ['corners, a view', recordOf(['--row', '26', '--view', '0:0:200:200'])],
  ['koch snowflake, green', recordOf(['--row', '35', '--scheme', 'green'])],
  ['dragon curve, random', recordOf(['--row', '37', '--seed', '7', '--scheme', 'random'])],
  ['a pile of per-pixel pictures, a view', pileOf([recordOf(['--row', '12']),
    recordOf(['--row', '8'])]).replace(kRecordTag, `${kRecordTag}view=20:20:380:380:401x401 `)],
  ['a pile of mixed pictures', pileOf([recordOf(['--row', '10']),
    recordOf(['--row', '37', '--seed', '5'])])],
];

test('a pool of workers draws the bytes one worker and the native renderer draw', async () => {
  const pages = [await pageWithCores(9), await pageWithCores(2)];
  for (const [name, record] of kRecords) {
    const native = nativePixelsOfRecord(record);
    for (const page of pages) {
      await openLink(page, link(record));
      assert.equal(await page.textContent('#message'), '', name);
      assert.equal(pixelDifference(await canvasPixels(page), native), 'none', name);
    }
  }
});

// Notes the address at each paint of the canvas that shows more than white, once the page has
// been asked for something newer (window.replaced).
function notePictures() {
  window.picturesAt = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function putImageData(image, ...rest) {
    if (window.replaced && image.data.some((byte) => byte !== 255)) {
      window.picturesAt.push(location.hash);
    }
    return put.call(this, image, ...rest);
  };
}

test('a new link ends a drawing that would take minutes, which is never painted', async () => {
  const hopalong = recordOf(['--type', 'hopalong', '-a', '1.1', '-b', '0.5', '-c', '1', '-M',
    '10', '-N', '1000000']);
  const heavy = pileOf(Array(300).fill(hopalong));
  const light = recordOf(['--row', '12']);
  for (const [name, second] of [['a link', link(light)], ['Clear', '']]) {
    const page = await pageWithCores(4);
    await page.addInitScript(notePictures);
    await openLink(page, '');
    await page.evaluate((fragment) => { location.hash = fragment; }, link(heavy));
    await page.waitForTimeout(150);
    await settle(page, () => page.evaluate((fragment) => {
      window.replaced = true;
      if (fragment) location.hash = fragment;
      else document.getElementById('clear').click();
    }, second));
    // Nothing of the ended drawing comes later either.
    await page.waitForTimeout(500);
    const expected = second ? nativePixelsOfRecord(light) : Buffer.alloc(401 * 401 * 4, 255);
    assert.equal(pixelDifference(await canvasPixels(page), expected), 'none', name);
    const heavyHash = link(heavy);
    const painted = await page.evaluate(() => window.picturesAt);
    assert.ok(!painted.includes(heavyHash), `${name}: the heavy picture was painted`);
  }
});

test('quick clicks on "Generate!" settle one picture and few history entries', async () => {
  const page = await pageWithCores(9);
  await openLink(page, '');
  await page.selectOption('#type', { label: 'Mandelbrot' });
  await page.fill('#box-n', '100');
  const entries = await page.evaluate(() => history.length);
  await settle(page, async () => {
    for (let click = 0; click < 20; ++click) await page.click('#generate', { noWaitAfter: true });
  });
  const added = (await page.evaluate(() => history.length)) - entries;
  assert.ok(added >= 1 && added <= 3, `${added} history entries`);
  const record = decodeURIComponent(new URL(page.url()).hash.slice('#r='.length));
  assert.equal(record.split(' ; ').length, 1, record);
  assert.equal(pixelDifference(await canvasPixels(page), nativePixelsOfRecord(record)), 'none');
});

test('a per-pixel picture shows coarse rows first, then sharpens to the picture', async () => {
  const page = await pageWithCores(2);
  await page.addInitScript(() => {
    window.coarse = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function putImageData(image, ...rest) {
      // A coarse paint: each row 8k repeated on the seven rows below it, somewhere not white.
      const row = (y) => image.data.subarray(y * image.width * 4, (y + 1) * image.width * 4);
      let repeated = true;
      let drawn = false;
      for (let y = 0; y + 8 <= image.height && repeated; y += 8) {
        drawn ||= row(y).some((byte) => byte !== 255);
        for (let below = y + 1; below < y + 8 && repeated; ++below) {
          repeated = row(below).every((byte, i) => byte === row(y)[i]);
        }
      }
      if (repeated && drawn) window.coarse += 1;
      return put.call(this, image, ...rest);
    };
  });
  const record = recordOf(['--row', '12', '--view', '150:230:250:330']);
  await openLink(page, link(record));
  assert.ok(await page.evaluate(() => window.coarse) > 0, 'no coarse paint');
  assert.equal(pixelDifference(await canvasPixels(page), nativePixelsOfRecord(record)), 'none');
});
