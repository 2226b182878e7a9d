// SPDX-License-Identifier: GPL-3.0-or-later
// Draws in the background: holds the library's picture document and answers the page's
// requests in order, one at a time. While a drawing takes longer than a third of a second it
// sends the area as it grows. The page starts several of these: one keeps the document, the
// others draw rows of a record's raster; each instantiates its own module from the one the page
// compiled.
import CurvariumModule from './curvarium-web.js';
import { latin1Bytes, latin1Text } from './latin1.js';
import { kMaxSourceBytes } from './limits.js';

const kProgressAfterMs = 333;
const kProgressEveryMs = 100;
const kAreaSide = 401;
const kWholeArea = '0:0:401:401';
const kShown = 0;
const kRecordError = 4;

let drawingSince = 0;
let lastProgress = 0;
let engine = null;

// The area as the view shows it, and its size. Through a view, each call of cv_rgba draws the
// pile again: it is called once.
function area() {
  const pointer = engine._cv_rgba();
  const width = engine._cv_width();
  const height = engine._cv_height();
  return { pixels: engine.HEAPU8.slice(pointer, pointer + width * height * 4).buffer, width, height };
}

// The pile is drawn on the 401 x 401 area; seen through a view it is drawn again through it
// once the drawing ends. So only the whole area grows on the canvas: at its own size, or as a
// preview of the whole area at another size.
function onDrawingProgress() {
  const view = textOf(engine._cv_view());
  if (view !== '' && view !== kWholeArea) return;
  const now = performance.now();
  if (now - drawingSince < kProgressAfterMs || now - lastProgress < kProgressEveryMs) return;
  lastProgress = now;
  const pointer = engine._cv_area_rgba();
  const pixels = engine.HEAPU8.slice(pointer, pointer + kAreaSide * kAreaSide * 4).buffer;
  postMessage({ progress: true, pixels, width: kAreaSide, height: kAreaSide }, [pixels]);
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

// The picture as it stands after a call that drew; without its pixels when the page draws them
// through the pool.
function drawn(result, pixels = true) {
  return {
    result,
    message: text(engine._cv_message()),
    record: textOf(engine._cv_record()),
    shown: textOf(engine._cv_shown()),
    view: textOf(engine._cv_view()),
    ...(pixels ? area() : {}),
  };
}

// The picture after a move of the view; a refused view draws nothing.
function viewed(result) {
  if (result !== kShown) {
    return { result, message: text(engine._cv_message()), view: textOf(engine._cv_view()) };
  }
  return drawn(result);
}

// The area grows on the page also while the pool draws the picture the page shows.
function whileDrawing(body, pixels = true) {
  drawingSince = performance.now();
  lastProgress = 0;
  try {
    return drawn(body(), pixels);
  } finally {
    drawingSince = Infinity;
  }
}

function posterBytes(result) {
  const pointer = engine._cv_poster_bytes();
  const bytes = engine.HEAPU8.slice(pointer, pointer + engine._cv_poster_size()).buffer;
  return { result, message: text(engine._cv_message()), bytes };
}

const requests = {
  generate({ type, scheme, texts, pixels = true }) {
    return whileDrawing(() =>
      withTexts(texts, (p) =>
        engine._cv_generate(type, scheme, ...p.map(({ pointer }) => pointer))), pixels);
  },
  show({ record, pixels = true }) {
    return whileDrawing(() =>
      withTexts([record], ([line]) => engine._cv_show_record(line.pointer, line.size)), pixels);
  },
  pixels() {
    return area();
  },
  predict({ type, scheme, texts }) {
    return withTexts(texts, (p) => ({
      record: textOf(engine._cv_predicted_record(type, scheme, ...p.map(({ pointer }) => pointer))),
    }));
  },
  // The pool's requests, on a record alone.
  plan({ record }) {
    return withTexts([record], ([line]) => {
      const plan = textOf(engine._cv_raster_plan(line.pointer, line.size));
      return plan ? JSON.parse(plan) : { message: text(engine._cv_band_message()) };
    });
  },
  rows({ record, first, step, count, width }) {
    return withTexts([record], ([line]) => {
      const result = engine._cv_draw_rows(line.pointer, line.size, first, step, count);
      if (result !== kShown) return { result, message: text(engine._cv_band_message()) };
      const pointer = engine._cv_rows_rgba();
      return { result, pixels: engine.HEAPU8.slice(pointer, pointer + width * count * 4).buffer };
    });
  },
  // The moved view is drawn at the area's size, `side` pixels on its longer side.
  move({ record, move, numbers = [], side }) {
    const moved = withTexts([record], ([line]) => {
      const [a = 0, b = 0, c = 0, d = 0] = numbers;
      return textOf(engine._cv_moved_record(line.pointer, line.size, move, a, b, c, d));
    });
    if (moved === null) return { message: text(engine._cv_band_message()) };
    return requests.sized({ record: moved, side, resize: true });
  },
  sized({ record, side, resize }) {
    return withTexts([record], ([line]) => {
      const sized = engine._cv_sized_record(line.pointer, line.size, side, resize ? 1 : 0);
      return sized ? { record: textOf(sized) } : { message: text(engine._cv_band_message()) };
    });
  },
  // The poster's PNG, written by the document as rows drawn by the pool come; each reply holds
  // the next bytes of the file.
  posterBegin({ record }) {
    return withTexts([record], ([line]) => posterBytes(engine._cv_poster_begin(line.pointer, line.size)));
  },
  posterRows({ pixels, count }) {
    return withTexts([pixels], ([rows]) => posterBytes(engine._cv_poster_rows(rows.pointer, count)));
  },
  posterEnd() {
    return posterBytes(engine._cv_poster_end());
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
  catalogue() {
    return { catalogue: text(engine._cv_catalogue()) };
  },
  nudge({ value, units, type, field }) {
    return withTexts([value], ([box]) => ({
      nudged: textOf(engine._cv_nudge(box.pointer, units, type, field)),
    }));
  },
};

// The page sends the compiled module first; each worker instantiates it in its own memory.
let compiled = null;
const given = new Promise((resolve) => {
  compiled = resolve;
});
const ready = given.then((wasm) => CurvariumModule({
  onDrawingProgress,
  instantiateWasm(imports, receive) {
    WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
    return {};
  },
})).then(
  (module) => {
    engine = module;
  },
  (error) => {
    throw new Error(`The drawing engine could not be loaded: ${error.message || error}`);
  });

onmessage = async ({ data }) => {
  if (data.wasm) {
    compiled(data.wasm);
    return;
  }
  const { id, op, args } = data;
  try {
    await ready;
    // The size of the page's area comes with every request that may show the area view.
    if (args.side) engine._cv_set_area_side(args.side);
    const reply = requests[op](args);
    const transfer = [reply.pixels, reply.bytes].filter((buffer) => buffer);
    postMessage({ id, reply }, transfer);
  } catch (error) {
    if (error instanceof Refusal) {
      postMessage({ id, reply: { result: kRecordError, message: error.message } });
    } else postMessage({ id, failure: String(error && error.message ? error.message : error) });
  }
};
