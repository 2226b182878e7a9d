// SPDX-License-Identifier: GPL-3.0-or-later
// Installable and offline: a first visit asks for nothing that is missing, the manifest's
// icons are there, and after it a link opens and draws with the network off.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  canvasPixels, nativePixelsOfRecord, pixelDifference, recordOf, sessionForTests, settle,
} from './harness.mjs';

const session = sessionForTests();

test('after one visit a link opens and draws offline', async () => {
  const context = await session.newContext();
  const page = await context.newPage();
  const missing = [];
  page.on('response', (response) => {
    if (response.status() >= 400) missing.push(`${response.status()} ${response.url()}`);
  });
  await settle(page, () => page.goto(session.url));
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    return Promise.all(manifest.icons.map(async ({ src }) => (await fetch(src)).status));
  });
  assert.deepEqual(icons, [200, 200, 200]);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  assert.deepEqual(missing, []);

  await context.setOffline(true);
  const record = recordOf(['--row', '20']);
  const offline = await context.newPage();
  await settle(offline, () => offline.goto(`${session.url}#r=${encodeURIComponent(record)}`));
  assert.equal(await offline.textContent('#message'), '');
  assert.equal(pixelDifference(await canvasPixels(offline), nativePixelsOfRecord(record)), 'none');
});
