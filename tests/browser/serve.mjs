// A static file server for the page on 127.0.0.1, for the browser test and the screenshot tool.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
};

// Serves `root` on an ephemeral port; resolves to {url, requests, close}. Paths outside root
// are refused. `extra` maps a path to {type, body} served beside the page's own files;
// `requests` lists every path asked for, in order.
export function serve(root, extra = {}) {
  const base = normalize(root) + sep;
  const requests = [];
  const server = createServer(async (req, res) => {
    let path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    requests.push(path);
    if (extra[path]) {
      res.writeHead(200, { "Content-Type": extra[path].type, "Cache-Control": "no-store" });
      res.end(extra[path].body);
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    if (!file.startsWith(base)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({ url: `http://127.0.0.1:${port}/`, requests,
                close: () => new Promise((r) => { server.closeAllConnections(); server.close(r); }) });
    });
  });
}
