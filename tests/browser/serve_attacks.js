// Hostile clients of `wordmole serve`, each a function of a server's port giving the answer it got
// (status, bytes, time): the serve tests assert on them and scripts/serve-attacks.js prints them.
'use strict';

const net = require('node:net');

// Sends `bytes` on a fresh connection and collects everything until the server closes it (or
// `timeout` ms pass): the status, the headers of the first answer, its body, and all bytes received.
function raw(port, bytes, { timeout = 5000, localAddress } = {}) {
  return new Promise((resolve) => {
    const started = performance.now();
    const chunks = [];
    const socket = net.connect({ host: '127.0.0.1', port, localAddress });
    const finish = (timedOut) => {
      clearTimeout(timer);
      socket.destroy();
      const all = Buffer.concat(chunks);
      const end = all.indexOf('\r\n\r\n');
      const head = (end < 0 ? all : all.subarray(0, end)).toString('latin1').split('\r\n');
      const headers = {};
      for (const line of head.slice(1)) {
        const colon = line.indexOf(':');
        if (colon > 0) headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      const status = Number((head[0].match(/^HTTP\/1\.[01] (\d{3})/) || [])[1]) || null;
      resolve({ status, headers, body: end < 0 ? Buffer.alloc(0) : all.subarray(end + 4), bytes: all.length, ms: performance.now() - started, timedOut });
    };
    const timer = setTimeout(() => finish(true), timeout);
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('end', () => finish(false));
    socket.on('error', () => finish(false));
    socket.write(bytes);
  });
}

// A GET closed after its answer.
function get(port, path, headers = {}, options = {}) {
  const lines = Object.entries(headers).map(([name, value]) => `${name}: ${value}\r\n`).join('');
  return raw(port, `GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n${lines}\r\n`, options);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// `count` clients that each send the start of a request, then one more byte every 3 s, never
// finishing it; each from an address of its own (127.0.0.2 on), so no per-address limit is what
// saves the server. While they hang on, five normal GETs of `path` are timed.
async function slowClients(port, path, count = 200, hold = 500) {
  const sockets = [];
  for (let i = 0; i < count; i += 1) {
    const socket = net.connect({ host: '127.0.0.1', port, localAddress: `127.0.${2 + Math.floor(i / 250)}.${2 + (i % 250)}` });
    socket.on('error', () => {});
    socket.write('GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ');
    socket.drip = setInterval(() => socket.write('a'), 3000);
    sockets.push(socket);
  }
  try {
    await new Promise((done) => setTimeout(done, hold));
    const answers = [];
    for (let i = 0; i < 5; i += 1) answers.push(await get(port, path, {}, { timeout: 2000 }));
    return { statuses: answers.map((a) => a.status), ms: median(answers.map((a) => a.ms)), slowest: Math.max(...answers.map((a) => a.ms)) };
  } finally {
    for (const socket of sockets) {
      clearInterval(socket.drip);
      socket.destroy();
    }
  }
}

// `count` kept-alive connections that each load `path` once and then sit idle, as phones that have
// just opened the page do; then one more GET of `path` is timed.
async function idleKeepAlive(port, path, count = 48) {
  const sockets = await Promise.all(
    Array.from({ length: count }, () =>
      new Promise((resolve) => {
        const socket = net.connect({ host: '127.0.0.1', port });
        socket.on('error', () => resolve(socket));
        socket.once('data', () => resolve(socket));
        socket.write(`GET ${path} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n`);
        setTimeout(() => resolve(socket), 3000);
      }),
    ),
  );
  try {
    const answer = await get(port, path, {}, { timeout: 8000 });
    return { status: answer.status, ms: answer.ms, bytes: answer.bytes };
  } finally {
    for (const socket of sockets) socket.destroy();
  }
}

module.exports = { raw, get, slowClients, idleKeepAlive, median };
