// A WebAssembly program's environment is a fixed default; under node the
// test's own (SDL_VIDEODRIVER=dummy and the like) is handed over instead.
Module['preRun'] = [].concat(Module['preRun'] || [], () => Object.assign(ENV, process.env));
