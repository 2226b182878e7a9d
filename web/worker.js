// SPDX-License-Identifier: GPL-3.0-or-later
// Draws in the background: holds the library's picture document and answers the page's
// requests in order, one at a time. While a drawing takes longer than a third of a second it
// sends the area as it grows.
import CurvariumModule from './curvarium-web.js';
import { latin1Bytes, latin1Text } from './latin1.js';
import { kMaxSourceBytes } from './limits.js';

const kProgressAfterMs = 333;
const kProgressEveryMs = 100;
const kAreaBytes = 401 * 401 * 4;
const kShown = 0;
const kRecordError = 4;

let drawingSince = 0;
let lastProgress = 0;
let engine = null;

// Through a view, each call of cv_rgba draws the pile again: it is called once.
function area() {
  const pixels = engine._cv_rgba();
  return engine.HEAPU8.slice(pixels, pixels + kAreaBytes).buffer;
}

// Through a view the area is drawn again whole when the drawing ends, so only the whole area
// grows on the canvas.
function onDrawingProgress() {
  if (engine.HEAPU8[engine._cv_view()] !== 0) return;
  const now = performance.now();
  if (now - drawingSince < kProgressAfterMs || now - lastProgress < kProgressEveryMs) return;
  lastProgress = now;
  const pixels = area();
  postMessage({ progress: true, pixels }, [pixels]);
}

// Input the module is not given: too long to read, or no memory to copy it into. The request
// ends as a record that cannot be read, with the message.
class Refusal extends Error {}

// Calls `body` with the texts (or bytes) copied into the module's memory, zero-ended, and frees
// them afterwards. Sizes are checked before anything is allocated, and an allocation that
// fails refuses the request.
function withTexts(texts, body) {
  const inputs = texts.map((text) =>
    (typeof text === 'string' ? latin1Bytes(text) : new Uint8Array(text)));
  if (inputs.some((bytes) => bytes.length > kMaxSourceBytes + 1)) {
    throw new Refusal(`too large (a source is read to at most ${kMaxSourceBytes >> 20} MiB)`);
  }
  const pointers = [];
  try {
    for (const bytes of inputs) {
      const pointer = engine._malloc(bytes.length + 1);
      if (!pointer) throw new Refusal('too large for the memory available');
      pointers.push({ pointer, size: bytes.length });
      engine.HEAPU8.set(bytes, pointer);
      engine.HEAPU8[pointer + bytes.length] = 0;
    }
    return body(pointers);
  } finally {
    for (const { pointer } of pointers) engine._free(pointer);
  }
}

// A text the library wrote, zero-ended, in Latin-1.
function textOf(pointer) {
  if (!pointer) return null;
  const end = engine.HEAPU8.indexOf(0, pointer);
  return latin1Text(engine.HEAPU8.subarray(pointer, end));
}

// Messages are UTF-8, as the window shows them.
function text(pointer) {
  return pointer ? engine.UTF8ToString(pointer) : null;
}

// The picture as it stands after a call that drew.
function drawn(result) {
  return {
    result,
    message: text(engine._cv_message()),
    record: textOf(engine._cv_record()),
    shown: textOf(engine._cv_shown()),
    view: textOf(engine._cv_view()),
    pixels: area(),
  };
}

// The picture after a move of the view; a refused view draws nothing.
function viewed(result) {
  if (result !== kShown) {
    return { result, message: text(engine._cv_message()), view: textOf(engine._cv_view()) };
  }
  return drawn(result);
}

function whileDrawing(body) {
  drawingSince = performance.now();
  lastProgress = 0;
  try {
    return drawn(body());
  } finally {
    drawingSince = Infinity;
  }
}

const requests = {
  generate({ type, scheme, texts }) {
    return whileDrawing(() =>
      withTexts(texts, (p) =>
        engine._cv_generate(type, scheme, ...p.map(({ pointer }) => pointer))));
  },
  show({ record }) {
    return whileDrawing(() =>
      withTexts([record], ([line]) => engine._cv_show_record(line.pointer, line.size)));
  },
  zoomToFrame({ from, to }) {
    return viewed(engine._cv_zoom_to_frame(from[0], from[1], to[0], to[1]));
  },
  zoomByWheel({ at, steps }) {
    return viewed(engine._cv_zoom_by_wheel(at[0], at[1], steps));
  },
  pan({ by }) {
    return viewed(engine._cv_pan(by[0], by[1]));
  },
  zoomOut() {
    return viewed(engine._cv_zoom_out());
  },
  resetView() {
    return viewed(withTexts([''], ([view]) => engine._cv_set_view(view.pointer)));
  },
  open({ bytes }) {
    return whileDrawing(() =>
      withTexts([bytes], ([file]) => engine._cv_open(file.pointer, file.size)));
  },
  clear() {
    engine._cv_clear();
    return drawn(0);
  },
  file({ format }) {
    const pointer = engine._cv_file(format);
    if (!pointer) return { message: text(engine._cv_message()) };
    const bytes = engine.HEAPU8.slice(pointer, pointer + engine._cv_file_size()).buffer;
    return { bytes };
  },
  pick({ type }) {
    return { picked: textOf(engine._cv_pick_recommended(type)) };
  },
  row({ row }) {
    return { picked: textOf(engine._cv_recommended_row(row)) };
  },
  panel({ type }) {
    return { panel: text(engine._cv_panel(type)) };
  },
  nudge({ value, units, type, field }) {
    return withTexts([value], ([box]) => ({
      nudged: textOf(engine._cv_nudge(box.pointer, units, type, field)),
    }));
  },
};

const ready = CurvariumModule({ onDrawingProgress }).then(
  (module) => {
    engine = module;
  },
  (error) => {
    throw new Error(`The drawing engine could not be loaded: ${error.message || error}`);
  });

onmessage = async ({ data }) => {
  const { id, op, args } = data;
  try {
    await ready;
    const reply = requests[op](args);
    const transfer = [reply.pixels, reply.bytes].filter((buffer) => buffer);
    postMessage({ id, reply }, transfer);
  } catch (error) {
    if (error instanceof Refusal) {
      postMessage({ id, reply: { result: kRecordError, message: error.message } });
    } else postMessage({ id, failure: String(error && error.message ? error.message : error) });
  }
};
