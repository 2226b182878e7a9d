// SPDX-License-Identifier: GPL-3.0-or-later
// Texts cross to the library as the window's boxes and clipboard give them: Latin-1 bytes.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { latin1Bytes, latin1Text } from '../latin1.js';

test('texts become the bytes the window gives the library', () => {
  const cases = [
    ['plain ASCII', '1.5e3', [0x31, 0x2e, 0x35, 0x65, 0x33]],
    ['Latin-1 letters and the no-break space', '\u00e9\u00a0\u00ff', [0xe9, 0xa0, 0xff]],
    ['beyond Latin-1', '1\u20ac2', [0x31, 0x3f, 0x32]],
    ['outside the Basic Multilingual Plane', 'a\u{1f600}', [0x61, 0x3f, 0x3f]],
    ['empty', '', []],
  ];
  for (const [name, text, bytes] of cases) {
    assert.deepEqual([...latin1Bytes(text)], bytes, name);
  }
});

test('Latin-1 bytes read back as the same characters, long texts included', () => {
  const every = Uint8Array.from({ length: 256 }, (_, i) => i);
  assert.deepEqual(latin1Bytes(latin1Text(every)), every);
  const long = new Uint8Array(100000).fill(0xe9);
  assert.equal(latin1Text(long), '\u00e9'.repeat(100000));
});
