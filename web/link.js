// SPDX-License-Identifier: GPL-3.0-or-later
// The address holds the pile: "#r=" and the record line, percent-encoded, so nothing about the
// picture is sent to a server.
const kPrefix = '#r=';

export function fragmentOf(record) {
  return record ? kPrefix + encodeURIComponent(record) : '';
}

// What a fragment asks for: { record } (empty for no fragment) or { error } for one that holds
// no record.
export function readFragment(hash) {
  if (hash === '' || hash === '#') return { record: '' };
  if (!hash.startsWith(kPrefix)) return { error: 'This link holds no Curvarium picture.' };
  try {
    return { record: decodeURIComponent(hash.slice(kPrefix.length)) };
  } catch {
    return { error: 'This link holds no Curvarium picture: its record is not well encoded.' };
  }
}
