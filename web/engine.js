// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the worker: requests become promises answered in order, and the area's
// pixels as they grow go to `onProgress`.
export class Engine {
  constructor(onProgress, onFailure) {
    this.pending = new Map();
    this.nextId = 1;
    this.onBusyChange = () => {};
    this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    this.worker.onmessage = ({ data }) => {
      if (data.progress) {
        onProgress(data.pixels);
        return;
      }
      const request = this.pending.get(data.id);
      this.pending.delete(data.id);
      this.onBusyChange(this.pending.size > 0);
      if (data.failure !== undefined) request.reject(new Error(data.failure));
      else request.resolve(data.reply);
    };
    this.worker.onerror = (event) => {
      event.preventDefault();
      const failure = new Error(event.message || 'the drawing engine could not be loaded');
      for (const request of this.pending.values()) request.reject(failure);
      this.pending.clear();
      this.onBusyChange(false);
      onFailure(failure);
    };
  }

  request(op, args = {}, transfer = []) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject });
      this.onBusyChange(true);
      this.worker.postMessage({ id, op, args }, transfer);
    });
  }
}
