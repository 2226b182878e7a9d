// SPDX-License-Identifier: GPL-3.0-or-later
// The address holds the pile: "#r=" and the record line, percent-encoded, so nothing about the
// picture is sent to a server. A record whose link would pass about a megabyte goes as "#z=",
// deflated (zlib) and in base64url, which the renderer's --from reads too; one too long even so
// has no link.
import { latin1Bytes, latin1Text } from './latin1.js';

const kPlain = '#r=';
const kCompressed = '#z=';
// Links longer than these may not open: browsers keep addresses to about 2 MB.
export const kPlainLinkLimit = 1000 * 1000;
export const kLinkLimit = 2000 * 1000;
// The longest record line the library reads.
const kMaxRecordLineLength = 4 * 1024 * 1024;

async function streamed(bytes, transform) {
  return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(transform))
    .arrayBuffer());
}

function base64Url(bytes) {
  return btoa(latin1Text(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The fragment of the record: '' for none, null when it is too long for any link.
export async function fragmentOf(record) {
  if (!record) return '';
  const plain = kPlain + encodeURIComponent(record);
  if (plain.length <= kPlainLinkLimit) return plain;
  const compressed = kCompressed +
    base64Url(await streamed(latin1Bytes(record), new CompressionStream('deflate')));
  return compressed.length <= kLinkLimit ? compressed : null;
}

// Inflates at most one byte beyond the longest record line.
async function inflated(bytes) {
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'))
    .getReader();
  const parts = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    size += value.length;
    if (size > kMaxRecordLineLength) {
      reader.cancel();
      throw new RangeError('too long');
    }
  }
  const whole = new Uint8Array(size);
  let at = 0;
  for (const part of parts) {
    whole.set(part, at);
    at += part.length;
  }
  return latin1Text(whole);
}

// What a fragment asks for: { record } (empty for no fragment) or { error } for one that holds
// no record.
export async function readFragment(hash) {
  if (hash === '' || hash === '#') return { record: '' };
  const holdsNone = 'This link holds no Curvarium picture';
  if (hash.startsWith(kPlain)) {
    try {
      return { record: decodeURIComponent(hash.slice(kPlain.length)) };
    } catch {
      return { error: `${holdsNone}: its record is not well encoded.` };
    }
  }
  if (!hash.startsWith(kCompressed)) return { error: `${holdsNone}.` };
  try {
    const text = hash.slice(kCompressed.length).replace(/-/g, '+').replace(/_/g, '/');
    return { record: await inflated(latin1Bytes(atob(text))) };
  } catch (error) {
    if (error instanceof RangeError) {
      return { error: `${holdsNone}: its record is longer than a record may be.` };
    }
    return { error: `${holdsNone}: its record is not well encoded.` };
  }
}
