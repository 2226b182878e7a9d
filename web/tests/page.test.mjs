// SPDX-License-Identifier: GPL-3.0-or-later
// The web page in headless Chromium against the native renderer: the same pixels from a link,
// from the controls, from files both ways, and the page's answers to bad input.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { test } from 'node:test';
import {
  canvasPixels, nativePixelsOf, nativePixelsOfRecord, pixelDifference, pngPixels, recordOf,
  sessionForTests, settle, whitePixels, work,
} from './harness.mjs';

const kRecordTag = 'curvarium-record/1 ';

const session = sessionForTests();

async function freshPage() {
  const context = await session.newContext({ acceptDownloads: true });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: session.url });
  return context.newPage();
}

function assertSamePixels(actual, expected, name) {
  assert.equal(pixelDifference(actual, expected), 'none', name);
}

async function openLink(page, fragment) {
  await settle(page, () => page.goto(session.url + fragment));
}

// Corners a=13 b=12 with N as given, drawn through the controls on a fresh page.
async function drawCorners(page, n) {
  await openLink(page, '');
  await page.selectOption('#type', { label: 'Corners' });
  await page.fill('#box-a', '13');
  await page.fill('#box-b', '12');
  await page.fill('#box-n', n);
  await settle(page, () => page.click('#generate'));
}

function link(record) {
  return `#r=${encodeURIComponent(record)}`;
}

// One pile of several records drawn one after another.
function pileOf(records) {
  return kRecordTag + records.map((record) => record.slice(kRecordTag.length)).join(' ; ');
}

const kHopalongError = ['--type', 'hopalong', '-a', '0.0001', '-b', '0', '-c', '4000000',
  '-d', '1', '-M', '1000000', '-N', '1000'];

const kPictures = [
  ['hopalong, groups', ['--row', '6']],
  ['hopalong, random', ['--type', 'hopalong', '--scheme', 'random', '-a', '-1.23456789',
    '-b', '0.000000449', '-c', '3', '-M', '20', '-N', '5000']],
  ['circlesquare, green', ['--row', '8']],
  ['mandelbrot', ['--row', '12']],
  ['graphtals, seeded', ['--row', '13', '--seed', '7']],
  ['epicycloid, in order', ['--row', '20']],
  ['hypocycloid, red', ['--row', '22', '--scheme', 'red']],
  ['corners', ['--row', '26']],
  ['koch snowflake, blue', ['--row', '35']],
  ['dragon curve, seeded', ['--row', '37', '--seed', '7']],
  ['dragon curve, random', ['--type', 'dragoncurve', '--scheme', 'random', '-N', '$2710',
    '--seed', '11']],
  ['an arithmetic error', kHopalongError],
];

test('a link draws what the native renderer draws from its record', async () => {
  const page = await freshPage();
  const pile = pileOf([['--row', '29'], ['--row', '16'], ['--row', '38', '--seed', '3']]
    .map(recordOf));
  for (const [name, record] of [...kPictures.map(([n, args]) => [n, recordOf(args)]),
    ['a pile of three', pile]]) {
    await openLink(page, link(record));
    assertSamePixels(await canvasPixels(page), nativePixelsOfRecord(record), name);
  }
  // The arithmetic error shows its text and keeps its picture.
  await openLink(page, link(recordOf(kHopalongError)));
  assert.notEqual(await page.textContent('#message'), '');
  assert.notEqual(pixelDifference(await canvasPixels(page), whitePixels()), 'none');
});

test('the controls draw, the link reopens the pile and Back restores the one before', async () => {
  const page = await freshPage();
  await drawCorners(page, '13');
  const first = await canvasPixels(page);
  assert.notEqual(pixelDifference(first, whitePixels()), 'none');

  await page.selectOption('#type', { label: 'Dragon curve' });
  await page.selectOption('#scheme', { label: 'Random' });
  await settle(page, () => page.press('#box-n', 'Enter'));
  const second = await canvasPixels(page);
  assert.notEqual(pixelDifference(second, first), 'none');

  await page.click('#copy-link');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, page.url());
  const reopened = await freshPage();
  await settle(reopened, () => reopened.goto(copied));
  assertSamePixels(await canvasPixels(reopened), second);
  // The controls show the pile's last generation.
  assert.equal(await reopened.$eval('#type', (list) => list.selectedIndex), 8);
  assert.equal(await reopened.inputValue('#box-n'), '13');

  await settle(page, () => page.goBack());
  assertSamePixels(await canvasPixels(page), first);
  await settle(page, () => page.click('#clear'));
  assertSamePixels(await canvasPixels(page), whitePixels());
  assert.equal(new URL(page.url()).hash, '');
});

// A system's sharing as the page sees it: what it was given, the files' bytes in base64.
function fakeSharing(takesFiles) {
  navigator.share = async ({ files = [], ...rest }) => {
    const read = async (file) => {
      const bytes = new Uint8Array(await file.arrayBuffer());
      return [file.name, file.type, btoa(String.fromCharCode(...bytes))];
    };
    window.shared = { ...rest, files: await Promise.all(files.map(read)) };
  };
  navigator.canShare = ({ files }) => takesFiles || !files;
}

test('Share gives the PNG with its link where the system takes files, else the link', async () => {
  const record = recordOf(['--row', '20']);
  for (const takesFiles of [true, false]) {
    const page = await freshPage();
    await page.addInitScript(fakeSharing, takesFiles);
    await openLink(page, link(record));
    assert.equal(await page.textContent('#copy-link'), takesFiles ? 'Share' : 'Share link');
    await page.click('#copy-link');
    await page.waitForFunction(() => window.shared);
    const { url, files } = await page.evaluate(() => window.shared);
    assert.equal(url, page.url());
    assert.equal(files.length, takesFiles ? 1 : 0);
    if (takesFiles) {
      const [name, type, base64] = files[0];
      assert.deepEqual([name, type], ['curvarium.png', 'image/png']);
      const png = pngPixels(Buffer.from(base64, 'base64'));
      assert.equal(png.texts['Curvarium-Record'], record);
      assertSamePixels(png.pixels, await canvasPixels(page));
    }
  }
});

test('Up and Down nudge a box and draw the nudged picture alone', async () => {
  const page = await freshPage();
  await drawCorners(page, '12');
  await settle(page, () => page.press('#box-n', 'ArrowUp'));
  assert.equal(await page.inputValue('#box-n'), '13');
  const record = recordOf(['--type', 'corners', '-a', '13', '-b', '12', '-N', '13']);
  assertSamePixels(await canvasPixels(page), nativePixelsOfRecord(record));
});

test('refused texts and links without a picture say so and keep the page working', async () => {
  const page = await freshPage();
  await openLink(page, '');
  await page.fill('#box-m', '0');
  await page.fill('#box-n', '99');
  await settle(page, () => page.click('#generate'));
  assert.equal(await page.textContent('#message'),
    'Error in parameter "M" at position: 0\n"M" must be positive real number\n\n' +
    'Error in parameter "N" at position: 0\n"N" must be integer from 100 to 1000000\n\n' +
    'Please be sure and try again...');
  assertSamePixels(await canvasPixels(page), whitePixels());

  const drawn = link(recordOf(['--row', '29']));
  for (const fragment of ['#x=1', '#r=%E0%A4%A', '#r=curvarium-record%2F1%20type%3Dnothing',
    '#r=curvarium-record%2F7%20type%3Dhopalong', '#r=hello']) {
    await openLink(page, drawn);
    await openLink(page, fragment);
    assert.match(await page.textContent('#message'), /holds no Curvarium picture/, fragment);
    assertSamePixels(await canvasPixels(page), whitePixels(), fragment);
  }
});

test('box texts keep every byte a record holds, a tab too', async () => {
  const page = await freshPage();
  const texts = ['x\ty', '"q"', 'back\\slash', '\u007f', '\u001f,'];
  const record = recordOf(['--type', 'dragoncurve', '-a', texts[0], '-b', texts[1], '-c', texts[2],
    '-d', texts[3], '-M', texts[4], '-N', '$2710']);
  await openLink(page, link(record));
  const shown = [];
  for (const box of ['#box-a', '#box-b', '#box-c', '#box-d', '#box-m']) {
    shown.push(await page.inputValue(box));
  }
  assert.deepEqual(shown, texts);
  assert.equal(await page.inputValue('#box-n'), '$2710');
});

// Only the first 64 MiB and one byte of a file are read, and the library's message follows.
test('a dropped file beyond the bound is read no further and refused as too large', async () => {
  const page = await freshPage();
  await page.addInitScript(() => {
    window.readSizes = [];
    const read = Blob.prototype.arrayBuffer;
    Blob.prototype.arrayBuffer = function arrayBuffer() {
      window.readSizes.push(this.size);
      return read.call(this);
    };
  });
  await openLink(page, link(recordOf(['--row', '29'])));
  const before = await canvasPixels(page);
  await settle(page, () => page.evaluate(() => {
    const part = new Uint8Array(1 << 24).fill(0x61);
    const dataTransfer = new DataTransfer();
    dataTransfer.items.add(new File(Array(12).fill(part), 'big.txt', { type: 'text/plain' }));
    document.getElementById('area').dispatchEvent(
      new DragEvent('drop', { dataTransfer, bubbles: true, cancelable: true }));
  }));
  assert.match(await page.textContent('#message'), /too large \(a source is read to at most 64 MiB\)/);
  assert.deepEqual(await page.evaluate(() => window.readSizes), [64 * 1024 * 1024 + 1]);
  assertSamePixels(await canvasPixels(page), before);
});

// Drops a text on the area, as a record dragged from elsewhere.
async function dropText(page, text) {
  await page.evaluate((dropped) => {
    const dataTransfer = new DataTransfer();
    dataTransfer.setData('text', dropped);
    document.getElementById('area').dispatchEvent(
      new DragEvent('drop', { dataTransfer, bubbles: true, cancelable: true }));
  }, text);
}

test('a pile too long for a plain link gets a compressed one that reopens, also in the renderer', async () => {
  // A hidden box's long text makes each generation long and the pile compress well.
  const dragon = recordOf(['--type', 'dragoncurve', '-a', 'x'.repeat(20000), '-N', '$2710',
    '--seed', '3']);
  const pile = pileOf(Array(60).fill(dragon));
  assert.ok(link(pile).length > 1000 * 1000);
  const page = await freshPage();
  await openLink(page, '');
  await settle(page, () => dropText(page, pile));
  assert.ok(new URL(page.url()).hash.startsWith('#z='));
  const fragment = new URL(page.url()).hash;
  assert.ok(fragment.length < 100 * 1000, `${fragment.length} characters`);
  const native = nativePixelsOfRecord(pile);
  assertSamePixels(await canvasPixels(page), native, 'dropped');

  const reopened = await freshPage();
  await openLink(reopened, fragment);
  assert.equal(await reopened.textContent('#message'), '');
  assertSamePixels(await canvasPixels(reopened), native, 'reopened');
  const saved = join(work, 'link.txt');
  writeFileSync(saved, `${session.url}${fragment}\n`);
  assertSamePixels(nativePixelsOf(saved), native, 'the renderer\'s --from');
});

test('a pile too large for any link says so and "Download record" saves it', async () => {
  // Texts of hidden boxes that do not compress: no link can hold 30 of them.
  const noise = () => randomBytes(18750).toString('base64').replace(/[+/]/g, 'x');
  const generations = Array.from({ length: 30 }, () => recordOf(['--type', 'dragoncurve',
    '-a', noise(), '-b', noise(), '-c', noise(), '-d', noise(), '-M', noise(), '-N', '$2710']));
  const pile = pileOf(generations);
  const page = await freshPage();
  await openLink(page, link(recordOf(['--row', '29'])));
  await settle(page, () => dropText(page, pile));
  assert.match(await page.textContent('#message'), /too large for a link.*"Download record"/);
  assert.equal(new URL(page.url()).hash, '');
  const [download] = await Promise.all([page.waitForEvent('download'),
    page.click('#download-record')]);
  const file = join(work, 'record.txt');
  await download.saveAs(file);
  assertSamePixels(nativePixelsOf(file), await canvasPixels(page), 'the downloaded record');
});

test('a drawing engine that cannot be loaded is reported once and the page stays', async () => {
  const page = await freshPage();
  await page.route('**/curvarium-web.wasm', (route) => route.abort());
  await openLink(page, link(recordOf(['--row', '29'])));
  assert.match(await page.textContent('#message'), /^The drawing engine could not be loaded/);
  assertSamePixels(await canvasPixels(page), whitePixels());
  await settle(page, () => page.click('#generate'));
  assert.match(await page.textContent('#message'), /^The drawing engine could not be loaded/);
});

test('the downloaded PNG, SVG and plotter SVG draw again natively, and a dropped PNG fills the page', async () => {
  const page = await freshPage();
  const record = pileOf([['--row', '20'], ['--row', '37', '--seed', '5']].map(recordOf));
  await openLink(page, link(record));
  const shown = await canvasPixels(page);
  for (const [button, name] of [['#download-svg', 'page.svg'], ['#download-plotter-svg', 'page.plot.svg'],
    ['#download-png', 'page.png']]) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
    const file = join(work, name);
    await download.saveAs(file);
    assertSamePixels(nativePixelsOf(file), shown, name);
  }

  const dropped = join(work, 'dropped.png');
  recordOf(['--row', '12', '-o', dropped]);
  const fresh = await freshPage();
  await openLink(fresh, '');
  await settle(fresh, () => fresh.evaluate((base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const dataTransfer = new DataTransfer();
    dataTransfer.items.add(new File([bytes], 'dropped.png', { type: 'image/png' }));
    document.getElementById('area').dispatchEvent(
      new DragEvent('drop', { dataTransfer, bubbles: true, cancelable: true }));
  }, readFileSync(dropped).toString('base64')));
  assert.ok(new URL(fresh.url()).hash.startsWith('#r='));
  assertSamePixels(await canvasPixels(fresh), nativePixelsOf(dropped));
  assert.equal(await fresh.$eval('#type', (list) => list.selectedIndex), 2);
});

test('no serious or critical accessibility violation', async () => {
  const page = await freshPage();
  await openLink(page, link(recordOf(['--row', '20'])));
  const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
  await page.addScriptTag({ path: axe });
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document);
    return results.violations
      .filter((violation) => ['serious', 'critical'].includes(violation.impact))
      .map((violation) => `${violation.id}: ${violation.help}`);
  });
  assert.deepEqual(violations, []);
});
