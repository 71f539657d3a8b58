// Serves the web build's folder on 127.0.0.1 for playing and for the browser
// test. The build runs without browser threads, so it needs no cross-origin
// isolation; what it needs is the WebAssembly MIME type (for streaming
// compilation), compression, and no stale copies after a rebuild: every file
// is revalidated (its ETag), which the service worker's offline copy relies
// on to fetch nothing twice on a first visit.
//
// The build leaves a brotli (.br) and a gzip (.gz) copy beside each file
// worth compressing; the one the browser accepts is sent as it is.
//
// usage: node serve.mjs FOLDER [PORT]   (PORT 0 picks a free one)
// Prints "serving FOLDER at http://127.0.0.1:PORT/" once it listens.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// Pre-compressed copies, in the order they are preferred.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The file under `root` for a request path, or null for anything outside it.
export function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const full = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
  return full === root || full.startsWith(root + sep) ? full : null;
}

function fileStat(path) {
  try {
    const stat = statSync(path);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The encodings an Accept-Encoding header allows (a q of 0 refuses one).
export function acceptedEncodings(header = '') {
  const accepted = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// What to send for `file`: the path, its stat and the Content-Encoding
// ("" for the file as it is), or null when there is no such file.
export function representation(file, acceptEncoding) {
  const stat = file && fileStat(file);
  if (!stat) return null;
  const accepted = acceptedEncodings(acceptEncoding);
  for (const [encoding, ending] of ENCODINGS) {
    const copy = accepted.has(encoding) && fileStat(file + ending);
    if (copy && copy.mtimeMs >= stat.mtimeMs) return { path: file + ending, stat: copy, encoding };
  }
  return { path: file, stat, encoding: '' };
}

export function startServer(folder, port = 0) {
  const root = resolve(folder);
  const sockets = new Set();
  let closedBytes = 0;
  const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(root, request.url || '/');
    const sent = representation(file, request.headers['accept-encoding']);
    if (!sent) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end(`not found: ${request.url}\n`);
      return;
    }
    const tag = `"${sent.stat.size.toString(36)}-${Math.round(sent.stat.mtimeMs).toString(36)}${sent.encoding ? `-${sent.encoding}` : ''}"`;
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: tag,
      Vary: 'Accept-Encoding',
    };
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
    headers['Content-Length'] = sent.stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else createReadStream(sent.path).pipe(response);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.once('close', () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  // Bytes sent so far, headers and all: what went over the wire.
  server.bytesSent = () => closedBytes + [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
  // Stops at once, open connections too (the network gone).
  server.stop = () => new Promise((done) => {
    server.close(() => done());
    for (const socket of sockets) socket.destroy();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    statSync(join(folder, 'index.html'));
  } catch {
    console.error(`serve: ${folder} has no index.html; build it with ./dev web`);
    process.exit(1);
  }
  startServer(folder, Number(port)).then(
    (server) => console.log(`serving ${resolve(folder)} at http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
