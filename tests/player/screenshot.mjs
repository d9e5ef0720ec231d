// Plays a movie in Ruffle in headless Chromium and saves what it shows:
//   node screenshot.mjs movie.swf shot.png [width height [seconds]]
import { createServer } from "node:http";
import { readFileSync, existsSync } from "node:fs";
import { join, extname, dirname, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const [movie, output, width = "550", height = "400", seconds = "1"] = process.argv.slice(2);
if (!movie || !output) {
  console.error("usage: node screenshot.mjs movie.swf shot.png [width height [seconds]]");
  process.exit(2);
}
const ruffleDir = join(dirname(fileURLToPath(import.meta.url)), "node_modules", "@ruffle-rs", "ruffle");
const page = `<!doctype html><html><head><style>html, body { margin: 0 }
ruffle-player { display: block; width: ${width}px; height: ${height}px }</style>
<script>window.RufflePlayer = { config: { autoplay: "on", unmuteOverlay: "hidden", splashScreen: false,
letterbox: "off", contextMenu: "off", publicPath: "/ruffle/", polyfills: false } };</script>
<script src="/ruffle/ruffle.js"></script></head><body><script>
const player = window.RufflePlayer.newest().createPlayer(); document.body.appendChild(player);
player.ruffle().load("/movie.swf");</script></body></html>`;
const server = createServer((request, response) => {
  const url = new URL(request.url, "http://localhost");
  if (url.pathname === "/") return response.end(page);
  const file = url.pathname === "/movie.swf" ? resolve(movie) : join(ruffleDir, url.pathname.slice(8));
  if (!existsSync(file) || file.includes("..")) {
    response.writeHead(404);
    return response.end();
  }
  response.writeHead(200, { "content-type": extname(file) === ".wasm" ? "application/wasm" : "text/javascript" });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"],
});
const tab = await browser.newPage({ viewport: { width: Number(width), height: Number(height) } });
await tab.goto(`http://127.0.0.1:${server.address().port}/`);
await tab.waitForTimeout(Number(seconds) * 1000);
await tab.screenshot({ path: output });
await browser.close();
server.close();
