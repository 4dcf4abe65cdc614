// A plain static web server for the page, as any school's or teacher's
// server is: the files as they are, each with its type, and no special
// headers (no cross-origin isolation). Bound to 127.0.0.1.
//
//   node serve.js FOLDER [PORT]     serves FOLDER until Ctrl+C (PORT 8080)
//   require('./serve').serve(folder, port) -> Promise<{ port, close() }>
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory())
      file = path.join(file, 'index.html');
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
      response.end(data);
    });
  });
  // Connections left open by the browser would keep close() waiting.
  const sockets = new Set();
  server.on('connection', socket => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      port: server.address().port,
      close: () => new Promise(done => {
        for (const socket of sockets)
          socket.destroy();
        server.close(done);
      }),
    }));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('uso: node serve.js CARTELLA [PORTA]');
    process.exit(64);
  }
  serve(folder, Number(port)).then(({ port: bound }) =>
    console.log(`Fattorità: http://127.0.0.1:${bound}/ (Ctrl+C per finire)`));
}
