// SPDX-License-Identifier: GPL-3.0-or-later
// Touch on the area: one finger moves the picture with it, two fingers zoom about their
// midpoint as they spread or close, and a double tap zooms in where it taps. Each gesture ends
// in one move of the view; while it lasts the canvas only follows it on screen.

// Taps: at most this long apart and this far apart (CSS pixels) make a double tap.
const kDoubleTapMs = 300;
const kDoubleTapReach = 30;
const kTapTravel = 10;
// A pinch zooms by whole wheel notches of 5/4; a double tap by three, nearly twice.
const kNotch = 1.25;
const kDoubleTapNotches = 3;

// `moves.pan(dx, dy)` and `moves.zoom(x, y, notches)` take area pixels; `areaPixel(x, y)` maps
// client coordinates to them.
export function listenToTouch(canvas, areaPixel, moves) {
  const fingers = new Map();
  let gesture = null;
  let lastTap = null;

  const distance = ([a, b]) => Math.hypot(a.x - b.x, a.y - b.y);
  const midpoint = ([a, b]) => ({ x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 });
  const preview = (transform) => {
    canvas.style.transform = transform;
  };

  function start() {
    const points = [...fingers.values()];
    if (points.length === 1) {
      gesture = { kind: 'pan', from: { ...points[0] }, travel: 0, at: performance.now() };
    } else if (points.length === 2) {
      gesture = { kind: 'pinch', from: midpoint(points), spread: distance(points), scale: 1 };
    } else {
      gesture = { kind: 'none' };
    }
  }

  function follow() {
    const points = [...fingers.values()];
    if (gesture.kind === 'pan') {
      const dx = points[0].x - gesture.from.x;
      const dy = points[0].y - gesture.from.y;
      gesture.travel = Math.max(gesture.travel, Math.hypot(dx, dy));
      gesture.to = { ...points[0] };
      preview(`translate(${dx}px, ${dy}px)`);
    } else if (gesture.kind === 'pinch' && points.length === 2) {
      gesture.scale = distance(points) / gesture.spread;
      const box = canvas.getBoundingClientRect();
      canvas.style.transformOrigin = `${gesture.from.x - box.left}px ${gesture.from.y - box.top}px`;
      preview(`scale(${gesture.scale})`);
    }
  }

  function tapped(point) {
    const now = performance.now();
    const twice = lastTap && now - lastTap.at <= kDoubleTapMs &&
      Math.hypot(point.x - lastTap.x, point.y - lastTap.y) <= kDoubleTapReach;
    lastTap = twice ? null : { ...point, at: now };
    if (twice) moves.zoom(...areaPixel(point.x, point.y), kDoubleTapNotches);
  }

  function finish() {
    const done = gesture;
    gesture = null;
    preview('');
    canvas.style.transformOrigin = '';
    if (done.kind === 'pan') {
      if (done.travel < kTapTravel) {
        tapped(done.from);
        return;
      }
      const [x0, y0] = areaPixel(done.from.x, done.from.y);
      const [x1, y1] = areaPixel(done.to.x, done.to.y);
      if (x1 !== x0 || y1 !== y0) moves.pan(x1 - x0, y1 - y0);
    } else if (done.kind === 'pinch') {
      const notches = Math.round(Math.log(done.scale) / Math.log(kNotch));
      if (notches !== 0) moves.zoom(...areaPixel(done.from.x, done.from.y), notches);
    }
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch') return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    // A finger added or lifted ends the gesture before it without a move: a pinch that loses a
    // finger does not become a pan.
    if (gesture && gesture.kind !== 'pan') gesture = { kind: 'none' };
    else start();
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'touch' || !fingers.has(event.pointerId)) return;
    fingers.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (gesture) follow();
  });
  const lift = (event) => {
    if (event.pointerType !== 'touch' || !fingers.has(event.pointerId)) return;
    const cancelled = event.type === 'pointercancel';
    if (gesture && gesture.kind === 'pinch' && fingers.size === 2 && !cancelled) {
      fingers.delete(event.pointerId);
      finish();
      gesture = { kind: 'none' };
      return;
    }
    fingers.delete(event.pointerId);
    if (fingers.size > 0 || !gesture) return;
    if (cancelled) {
      gesture = null;
      preview('');
    } else finish();
  };
  canvas.addEventListener('pointerup', lift);
  canvas.addEventListener('pointercancel', lift);
}
