// The page's folder served on 127.0.0.1 at a free port, with one recorded session beside it at
// `sessionPath` while `session()` gives its text (null: not served). Files outside the folder are
// never served. Resolves to the server's origin ("http://127.0.0.1:PORT") and a way to close it.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const types = {
  ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

export async function servePage(root, sessionPath, session) {
  const server = http.createServer((request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const text = wanted === sessionPath ? session() : null;
    if (text !== null) {
      response.writeHead(200, { "Content-Type": "application/x-ndjson" }).end(text);
      return;
    }
    const file = path.join(root, wanted === "/" ? "index.html" : wanted);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => server.close() };
}
