// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's controls over the library in a worker, the address as the pile, and
// files both ways.
import { Engine, Superseded } from './engine.js';
import { latin1Bytes } from './latin1.js';
import { fragmentOf, readFragment } from './link.js';
import { kMaxSourceBytes } from './limits.js';
import { listenToTouch } from './touch.js';

const kShiftUnits = 10;
const kDrawn = 0;
const kRefused = 1;
const kRecordError = 4;
// A drag shorter than this many pixels each way is a click, not a zoom frame, as in the window.
const kSmallestFrame = 3;
// Wheel travel in pixels that makes one notch, which zooms by 5/4.
const kWheelNotch = 100;
const kLinePixels = 33;
// Screen pixels the arrow keys move the picture by, and when the progress bar shows.
const kKeyPanPixels = 40;
const kProgressAfterMs = 333;
// The area's raster at most this many device pixels a side (64 MiB of canvas); a larger area
// shows it scaled up. The binding fits a larger view (a poster's link) to the area
// (web/view_fitting.h).
const kLargestAreaSide = 4096;
// Posters: the whole area at these multiples of its 401 pixels (each area point then falls on
// a pixel), up to the largest view the library draws. Their rows come from the pool in bands of
// at most 8 MiB, a few bands ahead of the one being written, so memory holds bands and not the
// poster; the file itself goes into the browser's blob storage as it is made.
const kPosterMultiples = [5, 10, 20, 40, 80];
const kPosterBandBytes = 8 << 20;

// What the library lists, labels and writes (cv_catalogue), asked for once at start-up.
let catalogue = null;

const $ = (id) => document.getElementById(id);
const canvas = $('area');
const context = canvas.getContext('2d');
const typeList = $('type');
const schemeList = $('scheme');
const boxes = ['box-a', 'box-b', 'box-c', 'box-d', 'box-m', 'box-n'].map($);
const message = $('message');
const progress = $('progress');
const zoomFrame = $('zoom-frame');
const viewLine = $('view-line');
// The download buttons by the catalogue's format name.
const downloadButtons = { 'svg': $('download-svg'), 'plot.svg': $('download-plotter-svg') };

// The record of the settled picture, as the address holds it.
let shownRecord = '';
let progressTimer = 0;

function say(text) {
  message.textContent = text;
}

// The area's side in device pixels, as the layout gives it on this screen: what the page's
// own pictures are drawn at, so that they are sharp at any device pixel ratio.
function areaSide() {
  const { width } = canvas.parentElement.getBoundingClientRect();
  return Math.min(Math.max(Math.round(width * devicePixelRatio), 1), kLargestAreaSide);
}

// Gives the canvas a raster of width x height, the picture it showed scaled onto it until the
// new one is painted.
function fitCanvas(width, height) {
  if (canvas.width === width && canvas.height === height) return;
  const before = document.createElement('canvas');
  before.width = canvas.width;
  before.height = canvas.height;
  before.getContext('2d').drawImage(canvas, 0, 0);
  canvas.width = width;
  canvas.height = height;
  context.imageSmoothingEnabled = false;
  context.drawImage(before, 0, 0, width, height);
  showPosterSizes();
}

// The raster of a poster whose longer side is `side`, the other in proportion, as
// cv_sized_record makes it.
function posterRaster(side) {
  const longer = Math.max(canvas.width, canvas.height);
  const scaled = (pixels) => Math.max(1, Math.floor((pixels * side + Math.floor(longer / 2)) / longer));
  return [scaled(canvas.width), scaled(canvas.height)];
}

// "Download PNG" offers the size shown and posters larger than it.
function showPosterSizes() {
  const list = $('png-size');
  const chosen = Number(list.value);
  const largest = catalogue ? catalogue.limits.largest_view_side : 0;
  const sides = kPosterMultiples.map((k) => k * 401)
    .filter((side) => side > Math.max(canvas.width, canvas.height) && side <= largest);
  list.replaceChildren(new Option(`${canvas.width} × ${canvas.height} (shown)`, '0'),
    ...sides.map((side) => new Option(posterRaster(side).join(' × '), String(side))));
  list.value = sides.includes(chosen) ? String(chosen) : '0';
}

function paint({ pixels, width, height }) {
  fitCanvas(width, height);
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
}

// The view that sees the whole area, the pictures' own, at any size.
const kWholeArea = '0:0:401:401';

// The view's rectangle under the area and in the title, as the window's title shows it. The
// whole area at the screen's size is no view to the user.
function showView(shown) {
  const view = shown === kWholeArea ? '' : shown;
  viewLine.hidden = !view;
  viewLine.textContent = view ? `View ${view}` : '';
  document.title = view ? `Curvarium - view ${view}` : 'Curvarium';
  $('reset-view').disabled = !view;
  showDownloads(Boolean(view));
}

// A format that cannot hold a view has its button disabled while a view is shown.
function showDownloads(viewed) {
  if (!catalogue) return;
  const viewTitles = catalogue.formats.filter((format) => format.view).map((f) => f.title);
  const last = viewTitles.pop();
  const viewFormats = `${viewTitles.join(', ')} or ${last}`;
  for (const format of catalogue.formats) {
    const button = downloadButtons[format.name];
    if (!button) continue;
    const refused = viewed && !format.view;
    button.disabled = refused;
    button.title = refused
      ? `A view is written as ${viewFormats}, not as ${format.title}: "Reset View" to download it.`
      : '';
  }
}

function paintEmpty() {
  canvas.width = canvas.height = areaSide();
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
}

function showPanel() {
  const type = catalogue && catalogue.types[typeList.selectedIndex];
  if (!type) return;
  const shown = (field) => type.boxes[field] === 'S';
  const { autoscale } = type;
  boxes.forEach((box, field) => {
    box.parentElement.hidden = !shown(field);
  });
  // M's label stays when M is autoscaled, greyed and saying so.
  const labelM = $('label-m');
  labelM.textContent = autoscale ? catalogue.autoscale_caption : catalogue.boxes[4].label;
  labelM.classList.toggle('autoscale', autoscale);
  labelM.parentElement.hidden = !shown(4) && !autoscale;
  boxes[4].hidden = !shown(4);
}

// Fills the lists and boxes from the library's choices, a JSON array: type, scheme and the six
// texts.
function showChoices(line) {
  if (!line) return;
  const [type, scheme, ...texts] = JSON.parse(line);
  typeList.selectedIndex = Number(type);
  schemeList.selectedIndex = Number(scheme);
  texts.forEach((text, field) => {
    boxes[field].value = text;
  });
  showPanel();
}

function choice() {
  return {
    type: typeList.selectedIndex,
    scheme: schemeList.selectedIndex,
    texts: boxes.map((box) => box.value),
  };
}

const kNoLink = 'This pile is too large for a link that opens: "Download record" saves it as a ' +
  'file, which the page and the renderer open.';
// Whether the pile shown has no link, being too large for one.
let linkless = false;

// The address follows the pile: a new entry when it changed, so Back steps to the one before.
// A pile too large for any link leaves the address without one, and says so.
async function followPile(record) {
  shownRecord = record;
  const fragment = await fragmentOf(record);
  linkless = fragment === null;
  if (linkless) say(kNoLink);
  if ((fragment || '') === location.hash) return;
  history.pushState(null, '', fragment || location.pathname + location.search);
}

function report(reply) {
  say(reply.result === kDrawn ? '' : reply.message);
}

// Newest request wins: every action takes a ticket, and an action whose ticket is no longer the
// latest paints nothing and settles nothing.
let ticket = 0;
// The ticket whose keeper drawing may show its picture growing.
let progressTicket = 0;
// The record whose view the canvas shows or is drawing: a gesture applies to it.
let onScreen = '';
// The pile and view the document's worker holds, or null when not known.
let keeperRecord = '';
let running = 0;

const engine = new Engine(
  (shown) => {
    if (progressTicket !== ticket) return;
    progress.hidden = false;
    paint(shown);
  },
  (failure) => say(failure.message));

function showBusy() {
  const busy = running > 0 || engine.busy;
  if ((document.body.dataset.state === 'drawing') === busy) return;
  document.body.dataset.state = busy ? 'drawing' : 'idle';
  $('generate').textContent = busy ? 'Working...' : 'Generate!';
  // A drawing through a view grows out of sight, so the bar shows for any long request.
  clearTimeout(progressTimer);
  if (busy) progressTimer = setTimeout(() => { progress.hidden = false; }, kProgressAfterMs);
  else progress.hidden = true;
}
engine.onBusyChange = showBusy;

// Requests begun since the page loaded, for whoever waits for the one they started.
let begun = 0;

async function run(work) {
  ++running;
  document.body.dataset.begun = String(++begun);
  showBusy();
  try {
    await work();
  } catch (error) {
    if (!(error instanceof Superseded)) say(error.message);
  } finally {
    --running;
    showBusy();
  }
}

// Starts an action that replaces whatever is drawing. One that changes the pile also ends the
// document's worker when it is busy: the new one holds no pile until it is shown one.
function begin(changesPile) {
  ++ticket;
  engine.cancelRows();
  if (changesPile && engine.restartKeeper()) keeperRecord = '';
  return ticket;
}

function superseded(mine) {
  if (mine !== ticket) throw new Superseded();
}

// A request to the document's worker, which keeps track of the pile it holds.
async function keep(op, args = {}, transfer = []) {
  const reply = await engine.request(op, { side: areaSide(), ...args }, transfer);
  if (typeof reply.record === 'string' && ['show', 'generate', 'open', 'clear'].includes(op)) {
    keeperRecord = reply.record;
  }
  return reply;
}

// Brings the document's worker to the pile and view the page shows, before a request that
// draws on them.
async function syncKeeper(record = shownRecord) {
  if (keeperRecord !== record) await keep('show', { record, pixels: false });
}

// The record as this screen's area shows it: one without a view at the area's size; its own view
// at its own size, or with `resize` at the area's. Unchanged when it cannot be read: the
// drawing then says why.
async function sized(record, resize) {
  if (!record) return record;
  const reply = await engine.ask('sized', { record, side: areaSide(), resize });
  return reply.record === undefined ? record : reply.record;
}

// Coarse passes first: rows 8 apart, then 4, 2 and 1, each row filling the rows below it up to
// the next pass's rows.
const kPasses = [[0, 8, 8], [4, 8, 4], [2, 4, 2], [1, 2, 1]];

// Draws the raster of `plan` on the canvas through the pool. Rows that can be drawn alone come
// in coarse passes spread over the workers; any other raster is drawn whole by one worker.
async function paintRows(plan, mine) {
  const { width, height, record } = plan;
  fitCanvas(width, height);
  const frame = context.getImageData(0, 0, width, height);
  const exact = new Uint8Array(height);
  let framed = false;
  const show = () => {
    framed = false;
    if (mine !== ticket) return;
    fitCanvas(width, height);
    context.putImageData(frame, 0, 0);
  };
  const place = (pixels, first, step, count, fill) => {
    // The rows replace the document's growing area from now on.
    if (progressTicket === mine) progressTicket = 0;
    const rows = new Uint8ClampedArray(pixels);
    const rowBytes = width * 4;
    for (let k = 0; k < count; ++k) {
      const y = first + k * step;
      const row = rows.subarray(k * rowBytes, (k + 1) * rowBytes);
      exact[y] = 1;
      frame.data.set(row, y * rowBytes);
      for (let below = y + 1; below < Math.min(y + fill, height); ++below) {
        if (!exact[below]) frame.data.set(row, below * rowBytes);
      }
    }
    if (!framed) {
      framed = true;
      requestAnimationFrame(show);
    }
  };
  const jobs = [];
  const draw = (first, step, count, fill) => {
    jobs.push(engine.drawRows(record, first, step, count, width).then((reply) => {
      if (reply.result !== kDrawn) throw new Error(reply.message);
      place(reply.pixels, first, step, count, fill);
    }));
  };
  if (plan.rowsAlone) {
    const workers = engine.pool.length;
    for (const [offset, stride, fill] of kPasses) {
      for (let k = 0; k < workers; ++k) {
        const first = offset + k * stride;
        const step = stride * workers;
        if (first < height) draw(first, step, Math.ceil((height - first) / step), fill);
      }
    }
  } else {
    draw(0, 1, height, 1);
  }
  await Promise.all(jobs);
  superseded(mine);
  show();
}

// The raster plan of a record the pool can draw, or null when the document's worker draws it:
// the default view of a picture whose rows depend on each other, or a record the pool cannot
// read (the document then says why).
async function poolPlan(record) {
  if (!record) return null;
  const plan = await engine.ask('plan', { record });
  if (plan.message !== undefined) return null;
  return plan.rowsAlone || !plan.whole ? plan : null;
}

// Draws `plan` through the pool while the document's worker answers `keeperReply`. The pool's
// rows stand when the document drew the same record; otherwise the document's pixels are shown.
async function drawThroughPool(plan, mine, keeperReply) {
  onScreen = plan.record;
  // Until the pool's first rows come, the document's area shows the pile growing.
  progressTicket = mine;
  const rows = paintRows(plan, mine);
  rows.catch(() => {});
  const reply = await keeperReply;
  superseded(mine);
  if (reply.result !== kDrawn || reply.record !== plan.record) {
    engine.cancelRows();
    const shown = await keep('pixels');
    superseded(mine);
    paint(shown);
    return reply;
  }
  await rows;
  return reply;
}

// The picture of a drawing the document's worker made, its pixels in the reply.
function paintReply(reply, mine) {
  superseded(mine);
  paint(reply);
  onScreen = reply.record;
}

// "Generate!" on the pile shown, or with `alone` on a cleared area.
async function generate({ alone = false } = {}) {
  const mine = begin(true);
  const wanted = choice();
  // A new picture is drawn at this screen's area size, also on a pile a link brought.
  const pile = alone ? '' : await sized(shownRecord, true);
  superseded(mine);
  await syncKeeper(pile);
  superseded(mine);
  const { record } = await keep('predict', wanted);
  superseded(mine);
  const plan = await poolPlan(record);
  superseded(mine);
  let reply;
  if (plan) {
    reply = await drawThroughPool(plan, mine, keep('generate', { ...wanted, pixels: false }));
  } else {
    progressTicket = mine;
    reply = await keep('generate', wanted);
    if (!reply.pixels) {
      superseded(mine);
      say(reply.message);
      return;
    }
    paintReply(reply, mine);
  }
  superseded(mine);
  showView(reply.view);
  report(reply);
  await followPile(reply.record);
}

async function clear() {
  const mine = begin(true);
  const reply = await keep('clear');
  paintReply(reply, mine);
  showView(reply.view);
  say('');
  await followPile('');
}

// Shows a record: its pile through its view, only the view when the pile is the one shown.
async function showRecord(record, mine) {
  const plan = await poolPlan(record);
  superseded(mine);
  if (plan) return drawThroughPool(plan, mine, keep('show', { record, pixels: false }));
  progressTicket = mine;
  const reply = await keep('show', { record });
  if (reply.pixels) paintReply(reply, mine);
  return reply;
}

// Shows what the address holds: its pile through its view, only the view when the pile is the
// one shown. A fragment that holds no picture leaves the area empty and says so.
async function openAddress() {
  const mine = begin(true);
  const wanted = await readFragment(location.hash);
  // The link's view keeps its size; a pile without one is drawn at the area's size.
  const record = wanted.error ? '' : await sized(wanted.record, false);
  superseded(mine);
  const reply = await showRecord(record, mine);
  superseded(mine);
  if (wanted.error || reply.result === kRecordError) {
    const cleared = wanted.error ? reply : await keep('show', { record: '' });
    paintReply(cleared, mine);
    showView(cleared.view);
    shownRecord = '';
    say(wanted.error || `This link holds no Curvarium picture: ${reply.message}`);
    return;
  }
  showView(reply.view);
  shownRecord = reply.record;
  showChoices(reply.shown);
  report(reply);
  // The address says the size the picture was drawn at, so that the link opens these pixels.
  if (reply.record !== wanted.record) {
    const fragment = await fragmentOf(reply.record);
    superseded(mine);
    if (fragment !== null) history.replaceState(null, '', fragment);
  }
}

async function openBytes(bytes) {
  const mine = begin(true);
  const reply = await keep('open', { bytes }, [bytes]);
  superseded(mine);
  if (reply.result === kRecordError) {
    say(`This holds no Curvarium picture: ${reply.message}`);
    return;
  }
  paintReply(reply, mine);
  showView(reply.view);
  showChoices(reply.shown);
  report(reply);
  await followPile(reply.record);
}

// A file is read only as far as the library reads a source: one byte beyond the bound is
// enough for its "too large".
async function openFile(file) {
  await openBytes(await file.slice(0, kMaxSourceBytes + 1).arrayBuffer());
}

// The moves of the view, as the library numbers them.
const kMoves = { zoomToFrame: 0, zoomByWheel: 1, pan: 2, zoomOut: 3, resetView: 4 };

// A new view of the picture on screen, worked out by the library from the view it shows: a
// history entry of its own, so Back returns to the view before. A refused view draws nothing
// and says why. An empty area has no picture to move: only its view changes.
async function moveView(op, numbers = []) {
  const mine = begin(false);
  if (!onScreen) {
    const reply = await keep(op === 'resetView' ? 'resetView' : op, legacyArgs(op, numbers));
    superseded(mine);
    if (reply.result !== kDrawn) {
      say(reply.message);
      return;
    }
    paintReply(reply, mine);
    showView(reply.view);
    say('');
    return;
  }
  const moved = await engine.ask('move',
    { record: onScreen, move: kMoves[op], numbers, side: areaSide() });
  superseded(mine);
  if (moved.record === undefined) {
    say(moved.message);
    return;
  }
  // The pool's rows are the picture of the moved record; the document learns the view when it
  // next draws on the pile.
  const plan = await poolPlan(moved.record);
  superseded(mine);
  let reply;
  if (plan) {
    onScreen = plan.record;
    await paintRows(plan, mine);
    reply = { result: kDrawn, record: plan.record, view: plan.view };
  } else {
    reply = await showRecord(moved.record, mine);
    superseded(mine);
  }
  showView(reply.view);
  report(reply);
  await followPile(reply.record);
}

// The document worker's own moves, for the empty area.
function legacyArgs(op, [a, b, c, d]) {
  if (op === 'zoomToFrame') return { from: [a, b], to: [c, d] };
  if (op === 'zoomByWheel') return { at: [a, b], steps: c };
  if (op === 'pan') return { by: [a, b] };
  return {};
}

// The area pixel under a pointer, kept on the area whatever size the page shows it at.
function areaPixelAt(clientX, clientY) {
  const box = canvas.getBoundingClientRect();
  const on = (offset, extent, pixels) =>
    Math.min(Math.max(Math.floor((offset * pixels) / extent), 0), pixels - 1);
  return [on(clientX - box.left, box.width, canvas.width),
    on(clientY - box.top, box.height, canvas.height)];
}

function areaPixel(event) {
  return areaPixelAt(event.clientX, event.clientY);
}

// The drag under way: a zoom frame or a move of the picture, from one area pixel to another.
let drag = null;

function showFrame() {
  const [x0, y0] = drag.from;
  const [x1, y1] = drag.to;
  const across = (pixels) => `${(pixels * 100) / canvas.width}%`;
  const down = (pixels) => `${(pixels * 100) / canvas.height}%`;
  zoomFrame.style.left = across(Math.min(x0, x1));
  zoomFrame.style.top = down(Math.min(y0, y1));
  zoomFrame.style.width = across(Math.abs(x1 - x0) + 1);
  zoomFrame.style.height = down(Math.abs(y1 - y0) + 1);
  zoomFrame.hidden = false;
}

function endDrag() {
  if (canvas.hasPointerCapture(drag.pointer)) canvas.releasePointerCapture(drag.pointer);
  drag = null;
  zoomFrame.hidden = true;
}

function startDrag(event) {
  // Fingers have gestures of their own (touch.js).
  if (event.pointerType === 'touch') return;
  const pan = event.button === 1 || (event.button === 0 && event.shiftKey);
  if (drag || (event.button !== 0 && !pan)) return;
  event.preventDefault();
  canvas.setPointerCapture(event.pointerId);
  const at = areaPixel(event);
  drag = { pan, from: at, to: at, pointer: event.pointerId };
  if (!pan) showFrame();
}

function followDrag(event) {
  if (!drag || event.pointerId !== drag.pointer) return;
  drag.to = areaPixel(event);
  if (!drag.pan) showFrame();
}

function finishDrag(event) {
  if (!drag || event.pointerId !== drag.pointer) return;
  drag.to = areaPixel(event);
  const { pan, from, to } = drag;
  endDrag();
  const [dx, dy] = [to[0] - from[0], to[1] - from[1]];
  if (pan && (dx !== 0 || dy !== 0)) run(() => moveView('pan', [dx, dy]));
  if (!pan && (Math.abs(dx) >= kSmallestFrame || Math.abs(dy) >= kSmallestFrame)) {
    run(() => moveView('zoomToFrame', [...from, ...to]));
  }
}

// Each notch zooms the view on screen at once; a drawing under way gives way to it.
let wheelTravel = 0;

function onWheel(event) {
  event.preventDefault();
  const lines = event.deltaMode === WheelEvent.DOM_DELTA_LINE;
  wheelTravel -= lines ? event.deltaY * kLinePixels : event.deltaY;
  const steps = Math.trunc(wheelTravel / kWheelNotch);
  if (steps === 0) return;
  wheelTravel -= steps * kWheelNotch;
  run(() => moveView('zoomByWheel', [...areaPixel(event), steps]));
}

// The area's keys: plus and minus zoom about the middle, the arrows look further that way.
function onAreaKey(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const middle = [canvas.width >> 1, canvas.height >> 1];
  // The arrows move by as many screen pixels at any raster size.
  const step = Math.max(1, Math.round((kKeyPanPixels * canvas.width) /
    canvas.getBoundingClientRect().width));
  const moves = {
    '+': ['zoomByWheel', [...middle, 1]],
    '=': ['zoomByWheel', [...middle, 1]],
    '-': ['zoomByWheel', [...middle, -1]],
    ArrowLeft: ['pan', [step, 0]],
    ArrowRight: ['pan', [-step, 0]],
    ArrowUp: ['pan', [0, step]],
    ArrowDown: ['pan', [0, -step]],
  };
  const move = moves[event.key];
  if (!move) return;
  event.preventDefault();
  run(() => moveView(...move));
}

// Esc drops a zoom frame; Alt+Left and Alt+Right step through the views as Back and Forward,
// except in a box, where they may move the caret.
function onPageKey(event) {
  if (event.key === 'Escape' && drag) {
    event.preventDefault();
    endDrag();
    return;
  }
  if (!event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
  if (event.target instanceof HTMLInputElement) return;
  if (event.key === 'ArrowLeft') history.back();
  else if (event.key === 'ArrowRight') history.forward();
  else return;
  event.preventDefault();
}

function listenToTheArea() {
  canvas.addEventListener('pointerdown', startDrag);
  canvas.addEventListener('pointermove', followDrag);
  canvas.addEventListener('pointerup', finishDrag);
  canvas.addEventListener('pointercancel', () => drag && endDrag());
  // The middle button would start the browser's own scrolling.
  canvas.addEventListener('mousedown', (event) => {
    if (event.button === 1) event.preventDefault();
  });
  canvas.addEventListener('wheel', onWheel, { passive: false });
  listenToTouch(canvas, areaPixelAt, {
    pan: (dx, dy) => run(() => moveView('pan', [dx, dy])),
    zoom: (x, y, notches) => run(() => moveView('zoomByWheel', [x, y, notches])),
  });
  canvas.addEventListener('keydown', onAreaKey);
  document.addEventListener('keydown', onPageKey);
  $('zoom-out').addEventListener('click', () => run(() => moveView('zoomOut')));
  $('reset-view').addEventListener('click', () => run(() => moveView('resetView')));
}

async function nudge(field, units) {
  const { nudged } = await engine.request('nudge', {
    value: boxes[field].value, units, type: typeList.selectedIndex, field,
  });
  if (nudged === null) return;
  boxes[field].value = nudged;
  // As in the window: the nudged picture alone, drawn again on a cleared area.
  await generate({ alone: true });
}

function download(bytes, type, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The file of the picture shown, or null after saying why there is none.
async function fileBytes(format) {
  if (!shownRecord) {
    say('Nothing has been drawn since "Clear".');
    return null;
  }
  await syncKeeper();
  const reply = await keep('file', { format });
  if (!reply.bytes) say(reply.message);
  return reply.bytes || null;
}

async function downloadFile(format, type, name) {
  const bytes = await fileBytes(format);
  if (bytes) download(bytes, type, name);
}

// Whether the system's sharing takes a PNG file from this page.
function sharesFiles() {
  if (!navigator.canShare) return false;
  try {
    return navigator.canShare({ files: [new File([], 'curvarium.png', { type: 'image/png' })] });
  } catch {
    return false;
  }
}

// The picture goes to the system's sharing as its PNG (which holds its record, so it opens
// again) with its link where it has one; without file sharing, the link alone; without any
// sharing, the link goes to the clipboard.
async function share() {
  if (sharesFiles() && shownRecord) {
    const bytes = await fileBytes(0);
    if (!bytes) return;
    const data = { files: [new File([bytes], 'curvarium.png', { type: 'image/png' })],
      title: document.title };
    if (!linkless) data.url = location.href;
    await navigator.share(data).catch(() => {});
  } else if (linkless) {
    say(kNoLink);
  } else if (navigator.share) {
    await navigator.share({ title: document.title, url: location.href }).catch(() => {});
  } else {
    await navigator.clipboard.writeText(location.href);
    say('The link is on the clipboard.');
  }
}

function showPosterProgress(fraction) {
  const bar = progress.firstElementChild;
  if (fraction === null) bar.removeAttribute('value');
  else bar.value = fraction;
}

// A poster: the picture shown, its longer side at `side` pixels, drawn in bands by the pool and
// written into its PNG by the document's worker as the bands come, in order. It is an action of
// its own: a newer one ends it.
async function downloadPoster(side) {
  const mine = begin(false);
  const sizedReply = await engine.ask('sized', { record: shownRecord, side, resize: true });
  superseded(mine);
  if (sizedReply.record === undefined) {
    say(sizedReply.message);
    return;
  }
  const record = sizedReply.record;
  const { width, height } = await engine.ask('plan', { record });
  superseded(mine);
  const parts = [];
  const take = (reply) => {
    superseded(mine);
    if (reply.result !== kDrawn) throw new Error(reply.message);
    parts.push(new Blob([reply.bytes]));
  };
  take(await engine.request('posterBegin', { record }));
  const bandRows = Math.max(1, Math.floor(kPosterBandBytes / (width * 4)));
  const bands = Math.ceil(height / bandRows);
  const ahead = engine.pool.length + 1;
  const pending = [];
  let next = 0;
  const drawNext = () => {
    const first = next * bandRows;
    const count = Math.min(bandRows, height - first);
    const job = engine.drawRows(record, first, 1, count, width).then((reply) => ({ reply, count }));
    job.catch(() => {});
    pending.push(job);
    ++next;
  };
  try {
    while (pending.length < ahead && next < bands) drawNext();
    for (let band = 0; band < bands; ++band) {
      const { reply, count } = await pending.shift();
      superseded(mine);
      if (reply.result !== kDrawn) throw new Error(reply.message);
      if (next < bands) drawNext();
      take(await engine.request('posterRows', { pixels: reply.pixels, count }, [reply.pixels]));
      showPosterProgress((band + 1) / bands);
    }
    take(await engine.request('posterEnd'));
  } finally {
    showPosterProgress(null);
  }
  download(new Blob(parts, { type: 'image/png' }), 'image/png', `curvarium-${width}x${height}.png`);
}

// The lists, the boxes' labels and the recommended sets' names, from the catalogue.
async function fillFromCatalogue() {
  catalogue = JSON.parse((await engine.request('catalogue')).catalogue);
  catalogue.types.forEach(({ name }) => typeList.add(new Option(name)));
  catalogue.schemes.forEach(({ name }) => schemeList.add(new Option(name)));
  typeList.selectedIndex = 0;
  schemeList.selectedIndex = 0;
  catalogue.boxes.forEach(({ label }, field) => {
    boxes[field].labels[0].textContent = label;
  });
  for (const { row, type } of catalogue.recommended) {
    $('row').add(new Option(`${row} ${catalogue.types[type].name}`, String(row)));
  }
  showPanel();
  showDownloads(false);
  showPosterSizes();
}

function listen() {
  $('controls').addEventListener('submit', (event) => {
    event.preventDefault();
    run(() => generate());
  });
  $('clear').addEventListener('click', () => run(clear));
  typeList.addEventListener('change', showPanel);
  $('random').addEventListener('click', () => run(async () => {
    const { picked } = await engine.request('pick', { type: typeList.selectedIndex });
    showChoices(picked);
  }));
  $('row').addEventListener('change', () => run(async () => {
    const row = Number($('row').value);
    if (row === 0) return;
    const { picked } = await engine.request('row', { row });
    showChoices(picked);
  }));
  boxes.forEach((box, field) => {
    box.addEventListener('keydown', (event) => {
      if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
      if (event.ctrlKey || event.altKey || event.metaKey) return;
      event.preventDefault();
      const units = event.shiftKey ? kShiftUnits : 1;
      run(() => nudge(field, event.key === 'ArrowUp' ? units : -units));
    });
  });
  if (sharesFiles()) $('copy-link').textContent = 'Share';
  else if (navigator.share) $('copy-link').textContent = 'Share link';
  $('copy-link').addEventListener('click', () => run(share));
  $('download-record').addEventListener('click', () => run(async () => {
    if (!shownRecord) say('Nothing has been drawn since "Clear".');
    else download(latin1Bytes(`${shownRecord}\n`), 'text/plain', 'curvarium-record.txt');
  }));
  $('download-png').addEventListener('click', () => run(async () => {
    const side = Number($('png-size').value);
    if (!shownRecord) say('Nothing has been drawn since "Clear".');
    else if (side === 0) await downloadFile(0, 'image/png', 'curvarium.png');
    else await downloadPoster(side);
  }));
  $('download-svg').addEventListener('click', () =>
    run(() => downloadFile(1, 'image/svg+xml', 'curvarium.svg')));
  $('download-plotter-svg').addEventListener('click', () =>
    run(() => downloadFile(2, 'image/svg+xml', 'curvarium.plot.svg')));
  $('open').addEventListener('change', () => run(async () => {
    const [file] = $('open').files;
    $('open').value = '';
    if (file) await openFile(file);
  }));
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.dataset.drop = 'over';
  });
  document.addEventListener('dragleave', () => {
    delete document.body.dataset.drop;
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    delete document.body.dataset.drop;
    const [file] = event.dataTransfer.files;
    if (file) run(() => openFile(file));
    else run(() => openBytes(latin1Bytes(event.dataTransfer.getData('text')).buffer));
  });
  // A record pasted outside the boxes fills the page; in a box, paste stays the box's.
  document.addEventListener('paste', (event) => {
    if (event.target instanceof HTMLInputElement) return;
    event.preventDefault();
    const [file] = event.clipboardData.files;
    const text = event.clipboardData.getData('text');
    // Nothing pasted (a middle click on the area with no selection) leaves the picture.
    if (file) run(() => openFile(file));
    else if (text) run(() => openBytes(latin1Bytes(text).buffer));
  });
  window.addEventListener('popstate', () => run(openAddress));
}

paintEmpty();
listen();
listenToTheArea();
run(async () => {
  await fillFromCatalogue();
  await openAddress();
  // After one visit the page opens offline, from the set its service worker keeps.
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
});
