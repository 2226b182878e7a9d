// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window's controls over the library in a worker, the address as the pile, and
// files both ways.
import { Engine } from './engine.js';
import { latin1Bytes } from './latin1.js';
import { fragmentOf, readFragment } from './link.js';

const kTypes = ['Hopalong', 'CircleSquare', 'Mandelbrot', 'Graphtals', 'Epicycloid',
  'Hypocycloid', 'Corners', 'Koch snowflake', 'Dragon curve'];
const kSchemes = ['Groups', 'In order', 'Random', 'Black', 'Red', 'Green', 'Blue'];
const kRecommendedRows = 38;
const kAutoscaleCaption = '      autoscale';
const kShiftUnits = 10;
const kDrawn = 0;
const kRefused = 1;
const kRecordError = 4;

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

let shownRecord = '';

function say(text) {
  message.textContent = text;
}

function paint(pixels) {
  context.putImageData(new ImageData(new Uint8ClampedArray(pixels), 401, 401), 0, 0);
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

// Fills the lists and boxes from tab-separated choices: type, scheme and the six texts.
function showChoices(line) {
  if (!line) return;
  const [type, scheme, ...texts] = line.split('\t');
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
  if (!busy) progress.hidden = true;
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
  paint(reply.pixels);
  report(reply);
  followPile(reply.record);
}

async function clear() {
  const reply = await engine.request('clear');
  paint(reply.pixels);
  say('');
  followPile('');
}

// Draws what the address holds on a cleared area; a fragment that holds no picture leaves the
// area empty and says so.
async function openAddress() {
  const wanted = readFragment(location.hash);
  if (wanted.error) {
    const reply = await engine.request('clear');
    paint(reply.pixels);
    shownRecord = '';
    say(wanted.error);
    return;
  }
  const reply = wanted.record
    ? await engine.request('replay', { record: wanted.record })
    : await engine.request('clear');
  if (reply.result === kRecordError) {
    const cleared = await engine.request('clear');
    paint(cleared.pixels);
    shownRecord = '';
    say(`This link holds no Curvarium picture: ${reply.message}`);
    return;
  }
  paint(reply.pixels);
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
  showChoices(reply.shown);
  report(reply);
  followPile(reply.record);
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
    const type = Number(picked.split('\t')[0]);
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
    if (file) await openBytes(await file.arrayBuffer());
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
    if (file) run(async () => openBytes(await file.arrayBuffer()));
    else run(() => openBytes(latin1Bytes(event.dataTransfer.getData('text')).buffer));
  });
  // A record pasted outside the boxes fills the page; in a box, paste stays the box's.
  document.addEventListener('paste', (event) => {
    if (event.target instanceof HTMLInputElement) return;
    event.preventDefault();
    const [file] = event.clipboardData.files;
    if (file) run(async () => openBytes(await file.arrayBuffer()));
    else run(() => openBytes(latin1Bytes(event.clipboardData.getData('text')).buffer));
  });
  window.addEventListener('popstate', () => run(openAddress));
}

fillLists();
paintEmpty();
listen();
run(async () => {
  await fillPanels();
  await openAddress();
  await fillRecommendedNames();
});
