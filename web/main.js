// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's controls over the library in a worker, the address as the pile, and
// files both ways.
import { Engine } from './engine.js';
import { latin1Bytes } from './latin1.js';
import { fragmentOf, readFragment } from './link.js';
import { kMaxSourceBytes } from './limits.js';

const kTypes = ['Hopalong', 'CircleSquare', 'Mandelbrot', 'Graphtals', 'Epicycloid',
  'Hypocycloid', 'Corners', 'Koch snowflake', 'Dragon curve'];
const kSchemes = ['Groups', 'In order', 'Random', 'Black', 'Red', 'Green', 'Blue'];
const kRecommendedRows = 38;
const kAutoscaleCaption = '      autoscale';
const kShiftUnits = 10;
const kDrawn = 0;
const kRefused = 1;
const kRecordError = 4;
// A drag shorter than this many pixels each way is a click, not a zoom frame, as in the window.
const kSmallestFrame = 3;
// Wheel travel in pixels that makes one notch, which zooms by 5/4.
const kWheelNotch = 100;
const kLinePixels = 33;
// Pixels the arrow keys move the picture by, and when the progress bar shows.
const kKeyPanPixels = 40;
const kProgressAfterMs = 333;

// Per picture type, as the library spells it: one letter per box a, b, c, d, M, N (S shown),
// then A when M is autoscaled.
const panels = [];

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

let shownRecord = '';
let progressTimer = 0;

function say(text) {
  message.textContent = text;
}

function paint(pixels) {
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels), 401, 401), 0, 0);
}

// The view's rectangle under the area and in the title, as the window's title shows it.
function showView(view) {
  viewLine.hidden = !view;
  viewLine.textContent = view ? `View ${view}` : '';
  document.title = view ? `Curvarium - view ${view}` : 'Curvarium';
  $('reset-view').disabled = !view;
}

function paintEmpty() {
  context.fillStyle = '#fff';
  context.fillRect(0, 0, canvas.width, canvas.height);
}

function showPanel() {
  const panel = panels[typeList.selectedIndex];
  if (!panel) return;
  const shown = (field) => panel[field] === 'S';
  const autoscale = panel[6] === 'A';
  boxes.forEach((box, field) => {
    box.parentElement.hidden = !shown(field);
  });
  // M's label stays when M is autoscaled, greyed and saying so.
  const labelM = $('label-m');
  labelM.textContent = autoscale ? kAutoscaleCaption : 'M=';
  labelM.classList.toggle('autoscale', autoscale);
  labelM.parentElement.hidden = !shown(4) && !autoscale;
  boxes[4].hidden = !shown(4);
}

async function fillPanels() {
  for (let type = 0; type < kTypes.length; ++type) {
    panels[type] = (await engine.request('panel', { type })).panel;
  }
  showPanel();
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

// The address follows the pile: a new entry when it changed, so Back steps to the one before.
function followPile(record) {
  shownRecord = record;
  const fragment = fragmentOf(record);
  if (fragment === location.hash) return;
  history.pushState(null, '', fragment || location.pathname + location.search);
}

function report(reply) {
  say(reply.result === kDrawn ? '' : reply.message);
}

const engine = new Engine(
  (pixels) => {
    progress.hidden = false;
    paint(pixels);
  },
  (failure) => say(`The drawing engine could not be loaded: ${failure.message}`));
engine.onBusyChange = (busy) => {
  document.body.dataset.state = busy ? 'drawing' : 'idle';
  $('generate').textContent = busy ? 'Working...' : 'Generate!';
  // A drawing through a view grows out of sight, so the bar shows for any long request.
  clearTimeout(progressTimer);
  if (busy) progressTimer = setTimeout(() => { progress.hidden = false; }, kProgressAfterMs);
  else progress.hidden = true;
};

async function run(work) {
  try {
    await work();
  } catch (error) {
    say(error.message);
  }
}

async function generate() {
  const reply = await engine.request('generate', choice());
  if (!reply.pixels) {
    say(reply.message);
    return;
  }
  paint(reply.pixels);
  showView(reply.view);
  report(reply);
  followPile(reply.record);
}

async function clear() {
  const reply = await engine.request('clear');
  paint(reply.pixels);
  showView(reply.view);
  say('');
  followPile('');
}

// Shows what the address holds: its pile through its view, only the view when the pile is the
// one shown. A fragment that holds no picture leaves the area empty and says so.
async function openAddress() {
  const wanted = readFragment(location.hash);
  const reply = await engine.request('show', { record: wanted.error ? '' : wanted.record });
  if (wanted.error || reply.result === kRecordError) {
    const cleared = wanted.error ? reply : await engine.request('show', { record: '' });
    paint(cleared.pixels);
    showView(cleared.view);
    shownRecord = '';
    say(wanted.error || `This link holds no Curvarium picture: ${reply.message}`);
    return;
  }
  paint(reply.pixels);
  showView(reply.view);
  shownRecord = reply.record;
  showChoices(reply.shown);
  report(reply);
}

async function openBytes(bytes) {
  const reply = await engine.request('open', { bytes }, [bytes]);
  if (reply.result === kRecordError) {
    say(`This holds no Curvarium picture: ${reply.message}`);
    return;
  }
  paint(reply.pixels);
  showView(reply.view);
  showChoices(reply.shown);
  report(reply);
  followPile(reply.record);
}

// A file is read only as far as the library reads a source: one byte beyond the bound is
// enough for its "too large".
async function openFile(file) {
  await openBytes(await file.slice(0, kMaxSourceBytes + 1).arrayBuffer());
}

// A new view of the pile, computed by the library from the view shown: a history entry of its
// own, so Back returns to the view before. A refused view draws nothing and says why.
async function moveView(op, args = {}) {
  const reply = await engine.request(op, args);
  if (reply.result !== kDrawn) {
    say(reply.message);
    return;
  }
  paint(reply.pixels);
  showView(reply.view);
  say('');
  followPile(reply.record);
}

// The area pixel under a pointer, kept on the area whatever size the page shows it at.
function areaPixel(event) {
  const box = canvas.getBoundingClientRect();
  const on = (offset, extent, pixels) =>
    Math.min(Math.max(Math.floor((offset * pixels) / extent), 0), pixels - 1);
  return [on(event.clientX - box.left, box.width, canvas.width),
    on(event.clientY - box.top, box.height, canvas.height)];
}

// The drag under way: a zoom frame or a move of the picture, from one area pixel to another.
let drag = null;

function showFrame() {
  const [x0, y0] = drag.from;
  const [x1, y1] = drag.to;
  const percent = (pixels) => `${(pixels * 100) / canvas.width}%`;
  zoomFrame.style.left = percent(Math.min(x0, x1));
  zoomFrame.style.top = percent(Math.min(y0, y1));
  zoomFrame.style.width = percent(Math.abs(x1 - x0) + 1);
  zoomFrame.style.height = percent(Math.abs(y1 - y0) + 1);
  zoomFrame.hidden = false;
}

function endDrag() {
  if (canvas.hasPointerCapture(drag.pointer)) canvas.releasePointerCapture(drag.pointer);
  drag = null;
  zoomFrame.hidden = true;
}

function startDrag(event) {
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
  if (pan && (dx !== 0 || dy !== 0)) run(() => moveView('pan', { by: [dx, dy] }));
  if (!pan && (Math.abs(dx) >= kSmallestFrame || Math.abs(dy) >= kSmallestFrame)) {
    run(() => moveView('zoomToFrame', { from, to }));
  }
}

// Wheel notches wait while a view is drawn and go on together at the latest pointer.
let wheelTravel = 0;
let wheelWaiting = null;
let wheelTurning = false;

async function turnWheel() {
  wheelTurning = true;
  try {
    while (wheelWaiting) {
      const { at, steps } = wheelWaiting;
      wheelWaiting = null;
      if (steps !== 0) await moveView('zoomByWheel', { at, steps });
    }
  } finally {
    wheelTurning = false;
  }
}

function onWheel(event) {
  event.preventDefault();
  const lines = event.deltaMode === WheelEvent.DOM_DELTA_LINE;
  wheelTravel -= lines ? event.deltaY * kLinePixels : event.deltaY;
  const steps = Math.trunc(wheelTravel / kWheelNotch);
  if (steps === 0) return;
  wheelTravel -= steps * kWheelNotch;
  const at = areaPixel(event);
  wheelWaiting = { at, steps: steps + (wheelWaiting ? wheelWaiting.steps : 0) };
  if (!wheelTurning) run(turnWheel);
}

// The area's keys: plus and minus zoom about the middle, the arrows look further that way.
function onAreaKey(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const middle = [canvas.width >> 1, canvas.height >> 1];
  const moves = {
    '+': ['zoomByWheel', { at: middle, steps: 1 }],
    '=': ['zoomByWheel', { at: middle, steps: 1 }],
    '-': ['zoomByWheel', { at: middle, steps: -1 }],
    ArrowLeft: ['pan', { by: [kKeyPanPixels, 0] }],
    ArrowRight: ['pan', { by: [-kKeyPanPixels, 0] }],
    ArrowUp: ['pan', { by: [0, kKeyPanPixels] }],
    ArrowDown: ['pan', { by: [0, -kKeyPanPixels] }],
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
  await engine.request('clear');
  await generate();
}

function download(bytes, type, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

async function downloadFile(format, type, name) {
  if (!shownRecord) {
    say('Nothing has been drawn since "Clear".');
    return;
  }
  const reply = await engine.request('file', { format });
  if (reply.bytes) download(reply.bytes, type, name);
  else say(reply.message);
}

function fillLists() {
  kTypes.forEach((name) => typeList.add(new Option(name)));
  kSchemes.forEach((name) => schemeList.add(new Option(name)));
  typeList.selectedIndex = 0;
  schemeList.selectedIndex = 0;
  showPanel();
}

async function fillRecommendedNames() {
  for (let row = 1; row <= kRecommendedRows; ++row) {
    const { picked } = await engine.request('row', { row });
    const [type] = JSON.parse(picked);
    $('row').add(new Option(`${row} ${kTypes[type]}`, String(row)));
  }
}

function listen() {
  $('controls').addEventListener('submit', (event) => {
    event.preventDefault();
    run(generate);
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
  $('copy-link').addEventListener('click', () => run(async () => {
    await navigator.clipboard.writeText(location.href);
    say('The link is on the clipboard.');
  }));
  $('download-png').addEventListener('click', () =>
    run(() => downloadFile(0, 'image/png', 'curvarium.png')));
  $('download-svg').addEventListener('click', () =>
    run(() => downloadFile(1, 'image/svg+xml', 'curvarium.svg')));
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
    if (file) run(() => openFile(file));
    else run(() => openBytes(latin1Bytes(event.clipboardData.getData('text')).buffer));
  });
  window.addEventListener('popstate', () => run(openAddress));
}

fillLists();
paintEmpty();
listen();
listenToTheArea();
run(async () => {
  await fillPanels();
  await openAddress();
  await fillRecommendedNames();
});
