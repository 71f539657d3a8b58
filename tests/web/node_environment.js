// How a test program runs under node. Its environment would be a fixed
// default: the test's own (SDL_VIDEODRIVER=dummy and the like) is handed
// over instead, with a temporary folder of its own, since every WebAssembly
// process has the same pid and tests name their folders after it. And
// node's fetch() cannot read a file, so the binary beside the program is
// read directly.
(() => {
  const files = require('fs');
  const scratch = files.mkdtempSync(require('path').join(require('os').tmpdir(), 'zevrali-node-'));
  process.on('exit', () => files.rmSync(scratch, { recursive: true, force: true }));
  Module['preRun'] = [].concat(Module['preRun'] || [], () => Object.assign(ENV, process.env, { TMPDIR: scratch }));
  Module['wasmBinary'] = files.readFileSync(__filename.replace(/\.js$/, '.wasm'));
})();
