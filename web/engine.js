// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the workers: one keeps the picture document and answers requests in order;
// a pool of others draws rows of a record's raster. Each worker has its own module, instantiated
// from one compilation, and no memory is shared. A worker whose work is no longer wanted is
// ended and replaced at once.

// Requests ended because newer work replaced them; the page drops them without a word.
export class Superseded extends Error {
  constructor() {
    super('superseded');
  }
}

const kMaxPoolWorkers = 8;

// How many workers draw rows: one core is left to the page, at least one worker and at most 8.
export function poolSize() {
  const cores = navigator.hardwareConcurrency || 2;
  return Math.min(Math.max(cores - 1, 1), kMaxPoolWorkers);
}

// One worker and the requests it has not answered yet.
class EngineWorker {
  constructor(wasm, onProgress, onSettled) {
    this.pending = new Map();
    this.nextId = 1;
    this.onSettled = onSettled;
    this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => {
      if (data.progress) {
        onProgress(data);
        return;
      }
      const request = this.pending.get(data.id);
      this.pending.delete(data.id);
      if (data.failure !== undefined) request.reject(new Error(data.failure));
      else request.resolve(data.reply);
      this.onSettled();
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.failAll(new Error(event.message || 'the drawing engine could not be loaded'));
    };
    this.failure = null;
    wasm.then((module) => this.worker.postMessage({ wasm: module }),
      (failure) => this.failAll(failure));
  }

  get busy() {
    return this.pending.size > 0;
  }

  request(op, args = {}, transfer = []) {
    if (this.failure) return Promise.reject(this.failure);
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.worker.postMessage({ id, op, args }, transfer);
    });
  }

  failAll(failure) {
    this.failure = failure;
    for (const request of this.pending.values()) request.reject(failure);
    this.pending.clear();
    this.onSettled();
  }

  // Ends the worker; what it was asked and has not answered is superseded.
  end() {
    this.worker.terminate();
    for (const request of this.pending.values()) request.reject(new Superseded());
    this.pending.clear();
  }
}

export class Engine {
  constructor(onProgress, onFailure) {
    this.onBusyChange = () => {};
    this.onProgress = onProgress;
    this.reportedFailure = false;
    this.onFailure = (failure) => {
      if (this.reportedFailure) return;
      this.reportedFailure = true;
      onFailure(failure);
    };
    const url = new URL('./curvarium-web.wasm', import.meta.url);
    this.wasm = WebAssembly.compileStreaming(fetch(url)).catch((error) => {
      const failure = new Error(
        `The drawing engine could not be loaded: ${error.message || error}`);
      this.onFailure(failure);
      throw failure;
    });
    this.wasm.catch(() => {});
    this.keeper = this.startWorker(true);
    this.pool = Array.from({ length: poolSize() }, () => this.startWorker(false));
    // Jobs of the raster being drawn, waiting for a free pool worker.
    this.queue = [];
  }

  startWorker(keeps) {
    const worker = new EngineWorker(this.wasm,
      (shown) => keeps && this.onProgress(shown), () => this.settled());
    return worker;
  }

  get busy() {
    return this.keeper.busy || this.pool.some((worker) => worker.busy) || this.queue.length > 0;
  }

  settled() {
    this.onBusyChange(this.busy);
    this.nextJob();
  }

  // A request to the document's worker.
  request(op, args = {}, transfer = []) {
    const reply = this.keeper.request(op, args, transfer);
    this.onBusyChange(true);
    return reply;
  }

  // A request any worker can answer from a record alone: an idle pool worker takes it.
  ask(op, args = {}) {
    const worker = this.pool.find((candidate) => !candidate.busy) || this.pool[0];
    const reply = worker.request(op, args);
    this.onBusyChange(true);
    return reply;
  }

  // Ends the document's worker when it is busy and starts a new one, which knows nothing of the
  // pile until it is shown one.
  restartKeeper() {
    if (!this.keeper.busy) return false;
    this.keeper.end();
    this.keeper = this.startWorker(true);
    this.onBusyChange(this.busy);
    return true;
  }

  // Drops the raster's jobs: waiting ones are forgotten, running ones end with their workers.
  cancelRows() {
    for (const job of this.queue) job.reject(new Superseded());
    this.queue = [];
    this.pool = this.pool.map((worker) => {
      if (!worker.busy) return worker;
      worker.end();
      return this.startWorker(false);
    });
    this.onBusyChange(this.busy);
  }

  // Rows of `record`'s raster drawn by the pool: resolves with their pixels. Jobs are taken in
  // the order given.
  drawRows(record, first, step, count, width) {
    return new Promise((resolve, reject) => {
      this.queue.push({ args: { record, first, step, count, width }, resolve, reject });
      this.onBusyChange(true);
      this.nextJob();
    });
  }

  nextJob() {
    for (const worker of this.pool) {
      if (this.queue.length === 0) return;
      if (worker.busy) continue;
      const job = this.queue.shift();
      worker.request('rows', job.args).then(job.resolve, job.reject);
    }
  }
}
