// SPDX-License-Identifier: GPL-3.0-or-later
// The library reads and writes texts as Latin-1 bytes, one a character, as the window's boxes
// and clipboard hand them over: a character beyond Latin-1 becomes '?', and so does each half
// of one outside the Basic Multilingual Plane, just as the window's conversion does.
export function latin1Bytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    bytes[i] = code < 256 ? code : 0x3f;
  }
  return bytes;
}

export function latin1Text(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
  }
  return text;
}
