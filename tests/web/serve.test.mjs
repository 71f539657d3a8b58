// The local server hands out only files inside the folder it serves, the
// compressed copy the browser accepts, and nothing twice that is unchanged.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { brotliCompressSync, brotliDecompressSync, gzipSync } from 'node:zlib';
import { fileFor, representation, startServer } from '../../host/web/serve.mjs';

const root = '/srv/site';

test('request paths map to files inside the served folder only', () => {
  const cases = [
    ['the page', '/', join(root, 'index.html')],
    ['a file with a query', '/zevrali.wasm?v=2', join(root, 'zevrali.wasm')],
    ['an encoded name', '/a%20b.png', join(root, 'a b.png')],
    ['dots that stay inside', '/x/../zevrali.js', join(root, 'zevrali.js')],
    ['a climb out', '/../etc/passwd', null],
    ['an encoded climb out', '/%2e%2e/%2e%2e/etc/passwd', null],
    ['a sibling folder sharing the prefix', '/../site-other/x', null],
    ['a NUL byte', '/a%00.png', null],
    ['broken percent encoding', '/%E0%A4%A', null],
  ];
  for (const [what, path, wanted] of cases) assert.equal(fileFor(root, path), wanted, what);
});

// A folder with a page, a program with both compressed copies, a picture
// with none, and a program whose copy is older than itself (stale).
function siteFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'zevrali-serve-'));
  const write = (name, contents, age = 0) => {
    writeFileSync(join(folder, name), contents);
    const when = new Date(Date.now() - age * 1000);
    utimesSync(join(folder, name), when, when);
  };
  const program = 'console.log("zevrali");'.repeat(50);
  write('index.html', '<!doctype html>');
  write('zevrali.js', program, 10);
  write('zevrali.js.gz', gzipSync(program), 10);
  write('zevrali.js.br', brotliCompressSync(program), 10);
  write('picture.png', 'PNG');
  write('stale.js', program);
  write('stale.js.gz', gzipSync('old'), 60);
  return { folder, program };
}

test('the copy sent follows what the browser accepts, never a stale one', () => {
  const { folder } = siteFolder();
  try {
    const cases = [
      ['brotli first', 'zevrali.js', 'gzip, deflate, br', 'br'],
      ['gzip without brotli', 'zevrali.js', 'gzip, deflate', 'gzip'],
      ['brotli refused by q=0', 'zevrali.js', 'br;q=0, gzip', 'gzip'],
      ['no encoding accepted', 'zevrali.js', '', ''],
      ['a file without copies', 'picture.png', 'gzip, br', ''],
      ['a copy older than its file', 'stale.js', 'gzip', ''],
    ];
    for (const [what, name, accept, encoding] of cases) {
      assert.equal(representation(join(folder, name), accept).encoding, encoding, what);
    }
    assert.equal(representation(join(folder, 'missing.js'), 'gzip'), null, 'no such file');
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

function get(port, path, headers) {
  return new Promise((done, fail) => {
    request({ host: '127.0.0.1', port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

test('the server sends compressed copies, revalidates by ETag and counts its bytes', async () => {
  const { folder, program } = siteFolder();
  const server = await startServer(folder, 0);
  const { port } = server.address();
  try {
    const first = await get(port, '/zevrali.js', { 'accept-encoding': 'br' });
    assert.equal(first.status, 200);
    assert.equal(first.headers['content-encoding'], 'br');
    assert.equal(first.headers['content-type'], 'text/javascript; charset=utf-8');
    assert.equal(brotliDecompressSync(first.body).toString(), program);
    const again = await get(port, '/zevrali.js', { 'accept-encoding': 'br', 'if-none-match': first.headers.etag });
    assert.equal(again.status, 304, 'unchanged: not sent again');
    assert.equal(again.body.length, 0);
    const plain = await get(port, '/zevrali.js', { 'if-none-match': first.headers.etag });
    assert.equal(plain.status, 200, 'another encoding is another ETag');
    assert.equal(plain.body.toString(), program);
    assert.ok(server.bytesSent() > first.body.length + plain.body.length, 'bodies and headers counted');
    assert.equal((await get(port, '/nothing.js', {})).status, 404);
  } finally {
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
});
