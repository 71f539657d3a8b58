// The local server hands out only files inside the folder it serves.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { fileFor } from '../../host/web/serve.mjs';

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
