// Plays the movies the SWF core writes in Ruffle inside headless Chromium and reads
// them with swf-parser: what a user's player shows, and what an independent parser
// reads. Needs PLAYER_MOVIES (the generator), FIXTURES and ARTIFACTS in the
// environment; screenshots of failures are kept in ARTIFACTS, and of every check
// when KEEP_SCREENSHOTS is set. With PICTAVO (the program) set, an album Pictavo
// writes is also opened through its page and its Preview server.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { createServer, request as httpRequest } from "node:http";
import { mkdtempSync, readFileSync, writeFileSync, mkdirSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, extname, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { parseSwf, swf } from "swf-parser";
import { decodePng } from "./png.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const ruffleDir = join(here, "node_modules", "@ruffle-rs", "ruffle");
const artifacts = process.env.ARTIFACTS ?? join(tmpdir(), "player-test-artifacts");
const moviesDir = mkdtempSync(join(tmpdir(), "player-movies-"));
execFileSync(process.env.PLAYER_MOVIES, [moviesDir, process.env.FIXTURES], { stdio: "inherit" });
const movies = JSON.parse(readFileSync(join(moviesDir, "movies.json"), "utf8"));

const types = { ".js": "text/javascript", ".wasm": "application/wasm", ".swf": "application/x-shockwave-flash", ".html": "text/html" };

function page(movie) {
  return `<!doctype html><html><head><style>
  html, body { margin: 0; background: #808080; }
  ruffle-player { display: block; width: ${movie.width}px; height: ${movie.height}px; }
</style>
<script>
  window.RufflePlayer = { config: {
    autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
    contextMenu: "off", publicPath: "/ruffle/", polyfills: false, warnOnUnsupportedContent: false,
  } };
</script>
<script src="/ruffle/ruffle.js"></script></head><body><script>
  window.loaded = new Promise((resolve) => {
    const player = window.RufflePlayer.newest().createPlayer();
    player.addEventListener("loadeddata", resolve);
    document.body.appendChild(player);
    player.ruffle().load("/movies/${movie.file}");
  });
</script></body></html>`;
}

let server, browser, origin;

before(async () => {
  server = createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    let file;
    if (url.pathname.startsWith("/ruffle/")) file = join(ruffleDir, url.pathname.slice(8));
    else if (url.pathname.startsWith("/movies/")) file = join(moviesDir, url.pathname.slice(8));
    else if (url.pathname.startsWith("/page/")) {
      const movie = movies.find((m) => m.name === url.pathname.slice(6));
      response.writeHead(200, { "content-type": "text/html" });
      response.end(page(movie));
      return;
    }
    if (!file || file.includes("..") || !existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  rmSync(moviesDir, { recursive: true, force: true });
});

function close(actual, expected, tolerance) {
  return actual.every((v, i) => Math.abs(v - expected[i]) <= tolerance);
}

// Samples until every probe shows its colour or the time is up; returns the misses.
async function waitForProbes(tab, probes, name, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const shot = await tab.screenshot({ type: "png" });
    const image = decodePng(shot);
    const misses = probes
      .map((p) => ({ ...p, actual: image.rgb(p.x, p.y) }))
      .filter((p) => !close(p.actual, p.rgb, p.tolerance));
    if (misses.length === 0 && !process.env.KEEP_SCREENSHOTS) return [];
    if (misses.length === 0 || Date.now() > deadline) {
      mkdirSync(artifacts, { recursive: true });
      writeFileSync(join(artifacts, `${name}.png`), shot);
      return misses;
    }
    await tab.waitForTimeout(100);
  }
}

// Counts the pixels of each region's colour. A minCount of -1 means none may match.
async function checkRegions(tab, regions, name) {
  const shot = await tab.screenshot({ type: "png" });
  const image = decodePng(shot);
  const failures = [];
  for (const region of regions) {
    const [x0, y0, x1, y1] = region.box;
    let count = 0;
    for (let y = y0; y < y1; y++)
      for (let x = x0; x < x1; x++) count += close(image.rgb(x, y), region.rgb, region.tolerance) ? 1 : 0;
    const ok = region.minCount < 0 ? count === 0 : count >= region.minCount;
    if (!ok) failures.push(`${count} pixels of ${region.rgb} in ${region.box}, expected ${region.minCount < 0 ? "none" : `at least ${region.minCount}`}`);
  }
  if (failures.length > 0) {
    mkdirSync(artifacts, { recursive: true });
    writeFileSync(join(artifacts, `${name}-regions.png`), shot);
  }
  return failures;
}

function describe(misses) {
  return misses.map((m) => `(${m.x},${m.y}) is ${m.actual} not ${m.rgb}`).join("; ");
}

// The hardware-acceleration notice would cover the stage on the first mouse-over.
function hideNotices() {
  setInterval(() => {
    const host = document.querySelector("ruffle-player");
    if (host?.shadowRoot && !host.shadowRoot.getElementById("hide-notices")) {
      const style = document.createElement("style");
      style.id = "hide-notices";
      style.textContent = "#hardware-acceleration-modal { display: none !important; }";
      host.shadowRoot.appendChild(style);
    }
  }, 50);
}

async function open(movie) {
  const tab = await browser.newPage({ viewport: { width: movie.width + 40, height: movie.height + 40 } });
  await tab.addInitScript(hideNotices);
  await tab.addInitScript(() => {

    // Listens on the player's Web Audio output: the loudest sample heard so far.
    window.audioPeak = 0;
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function (destination, ...rest) {
      if (destination instanceof AudioDestinationNode) {
        const analyser = destination.context.createAnalyser();
        analyser.fftSize = 2048;
        connect.call(this, analyser);
        const samples = new Float32Array(analyser.fftSize);
        setInterval(() => {
          analyser.getFloatTimeDomainData(samples);
          for (const v of samples) window.audioPeak = Math.max(window.audioPeak, Math.abs(v));
        }, 20);
      }
      return connect.call(this, destination, ...rest);
    };
  });
  await tab.goto(`${origin}/page/${movie.name}`);
  await tab.evaluate(() => window.loaded);
  await tab.waitForTimeout((1.5 * 1000) / movie.frameRate);
  return tab;
}

// What swf-parser reads of the fields a player acts on: each shape's id, bounds
// and fill kinds, each placement's character and final depth, each button's
// conditions, each sound's format, rate, sample size, channels and length.
function fieldSummary(parsed) {
  const T = swf.TagType;
  const out = [];
  for (const t of parsed.tags) {
    if (t.type === T.DefineShape) {
      const b = t.bounds;
      const fills = t.shape.initialStyles.fill.map((f) => swf.FillStyleType[f.type]).join("/");
      out.push(`shape ${t.id} [${b.xMin},${b.xMax},${b.yMin},${b.yMax}] ${fills}`);
    }
    if (t.type === T.PlaceObject) out.push(`place ${t.characterId}@${t.depth}`);
    if (t.type === T.DefineButton) {
      const conditions = t.actions.map((a) => Object.keys(a.conditions).filter((k) => a.conditions[k]).join("+"));
      out.push(`button ${t.id} ${conditions.join(",")}`);
    }
    if (t.type === T.DefineSound) {
      out.push(`sound ${t.id} format ${t.format} ${t.soundRate} Hz ${t.soundSize} bits type ${t.soundType} ${t.sampleCount}`);
    }
  }
  return out;
}

const expectedFields = {
  shapes: [
    "shape 1 [400,2400,400,2000] Solid", "place 1@0",
    "shape 2 [2800,5200,400,2000] LinearGradient", "place 2@1",
    "shape 3 [5800,7400,400,2000] RadialGradient", "place 3@2",
    "shape 4 [400,2400,2600,4200] Solid", "place 4@3",
    "shape 6 [2800,5200,2600,4400] Bitmap/Bitmap", "place 6@4",
    "shape 8 [5800,7400,2700,4300] Bitmap/Bitmap", "place 8@5",
    "shape 9 [400,2400,4800,5200] Solid", "place 9@6",
  ],
  button: [
    "shape 1 [0,8000,0,4000] Solid", "place 1@0",
    "shape 2 [3000,5000,4600,5600] Solid", "button 3 overDownToOverUp", "place 3@1",
    "shape 4 [0,8000,0,4000] Solid", "place 4@2",
  ],
  titles: ["place 2@0", "place 4@1"],
  unicodetitles: ["place 2@0", "place 4@1"],
  fieldsound: ["place 1@0", "sound 2 format 1 22000 Hz 16 bits type 0 66150"],
  album: [
    "shape 2 [0,6000,0,4000] Bitmap/Bitmap", "place 2@0", "place 4@1",
    "shape 6 [5400,5800,3400,3800] Bitmap/Bitmap", "place 6@2",
    "button 7 overDownToOverUp", "place 7@3",
    "shape 8 [0,6000,0,4000] Solid", "place 8@4",
  ],
  // The first two of its four frames; "..." stands for the rest.
  pictavo: [
    "shape 2 [0,6000,0,4000] Bitmap/Bitmap", "place 2@0", "place 4@1",
    "shape 6 [5600,5700,3800,3900] Bitmap/Bitmap", "place 6@2", "button 7 overDownToOverUp", "place 7@3",
    "shape 9 [5700,5800,3800,3900] Bitmap/Bitmap", "place 9@4", "button 10 overDownToOverUp", "place 10@5",
    "shape 12 [0,6000,0,4000] Bitmap/Bitmap", "place 12@6", "place 14@7",
    "shape 16 [5400,5500,3800,3900] Bitmap/Bitmap", "place 16@8", "button 17 overDownToOverUp", "place 17@9",
    "...",
  ],
  "pictavo-fit": ["shape 2 [333,5667,0,4000] Bitmap/Bitmap", "..."],
};

for (const movie of movies) {
  // Movies handed in from outside (PLAYER_MOVIES) carry no expected fields.
  if (movie.name in expectedFields) test(`${movie.name}: swf-parser reads the fields a player acts on`, () => {
    const parsed = parseSwf(readFileSync(join(moviesDir, movie.file)));
    const expected = expectedFields[movie.name];
    const prefixOnly = expected.at(-1) === "...";
    const actual = fieldSummary(parsed);
    assert.deepEqual(prefixOnly ? actual.slice(0, expected.length - 1) : actual, prefixOnly ? expected.slice(0, -1) : expected);
  });

  test(`${movie.name}: swf-parser reads the whole file`, () => {
    const bytes = readFileSync(join(moviesDir, movie.file));
    const parsed = parseSwf(bytes);
    assert.equal(parsed.header.swfVersion, 5);
    const showFrames = parsed.tags.filter((t) => t.type === swf.TagType.ShowFrame).length;
    assert.equal(parsed.header.frameCount, showFrames);
    const unparsed = parsed.tags.filter((t) => t.type === swf.TagType.Raw || t.type === swf.TagType.RawBody);
    assert.deepEqual(unparsed, [], "tags swf-parser could not read");
    assert.equal(bytes.readUInt32LE(4), bytes.length);
  });

  test(`${movie.name}: Ruffle shows what was drawn`, async () => {
    const tab = await open(movie);
    try {
      const misses = await waitForProbes(tab, movie.probes, movie.name);
      assert.deepEqual(misses, [], describe(misses));
      const regionFailures = await checkRegions(tab, movie.regions, movie.name);
      assert.deepEqual(regionFailures, [], regionFailures.join("; "));
      if (movie.audible) {
        await tab.waitForFunction(() => window.audioPeak > 0.05, null, { timeout: 10000 }).catch(() => {});
        const peak = await tab.evaluate(() => window.audioPeak);
        assert.ok(peak > 0.05, `the player's audio output stayed silent (peak ${peak})`);
      }
      if (movie.click) {
        await tab.mouse.move(movie.click[0], movie.click[1]);
        const hoverMisses = await waitForProbes(tab, movie.hover, `${movie.name}-hover`);
        assert.deepEqual(hoverMisses, [], `hovering: ${describe(hoverMisses)}`);
        await tab.mouse.down();
        await tab.mouse.up();
        const clickMisses = await waitForProbes(tab, movie.afterClick, `${movie.name}-click`);
        assert.deepEqual(clickMisses, [], `after the click: ${describe(clickMisses)}`);
      }
      for (const step of movie.clicks) {
        await tab.mouse.move(step.at[0], step.at[1]);
        await tab.mouse.down();
        await tab.mouse.up();
        const misses = await waitForProbes(tab, step.probes, `${movie.name}-${step.name}`);
        assert.deepEqual(misses, [], `after a click on ${step.name}: ${describe(misses)}`);
      }
    } finally {
      await tab.close();
    }
  });
}

// The status of a request sent as it is written, path and all; null when no
// connection is made.
function statusOf(host, port, path, method = "GET") {
  return new Promise((resolve) => {
    const request = httpRequest({ host, port, path, method }, (response) => {
      response.resume();
      resolve(response.statusCode);
    });
    request.on("error", () => resolve(null));
    request.end();
  });
}

test("Pictavo's album plays from its page through Preview", { skip: !process.env.PICTAVO && "PICTAVO is not set" }, async () => {
  const site = mkdtempSync(join(tmpdir(), "player-site-"));
  const album = join(site, "holiday album.swf");
  const titles = ["HHHHHHHHHHHH", "Two", "Three", "Four"].flatMap((title) => ["--title", title]);
  const pictures = ["black", "blue", "yellow", "purple"].map((name) => join(process.env.FIXTURES, "album", `${name}.jpg`));
  execFileSync(process.env.PICTAVO, ["--no-autoplay", "--style", "arrow", ...titles, "-o", album, ...pictures], {
    env: { ...process.env, VANTOR_REGISTRY: join(moviesDir, "registry.reg") },
    stdio: "inherit",
  });
  // The desktop's browser is a script of the test's own that keeps the address it is given.
  const bin = join(site, "bin");
  mkdirSync(bin);
  writeFileSync(join(bin, "xdg-open"), `#!/bin/sh\nprintf '%s' "$1" > '${bin}/opened'\n`, { mode: 0o755 });
  const preview = spawn(process.env.PICTAVO, ["--preview", album], {
    env: { ...process.env, PATH: `${bin}:${process.env.PATH}` },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const exited = new Promise((resolve) => preview.on("exit", (code, signal) => resolve({ code, signal })));
  let tab;
  try {
    const address = await new Promise((resolve, reject) => {
      let out = "";
      preview.stdout.on("data", (chunk) => {
        out += chunk;
        const found = out.match(/http:\/\/127\.0\.0\.1:\d+\/\S+/);
        if (found) resolve(found[0]);
      });
      exited.then(() => reject(new Error(`pictavo --preview ended: ${out}`)));
    });
    const url = new URL(address);
    const token = url.pathname.split("/")[1];
    assert.equal(url.pathname, `/${token}/holiday%20album.html`);
    for (let i = 0; i < 100 && !existsSync(join(bin, "opened")); i++) await new Promise((r) => setTimeout(r, 50));
    assert.equal(readFileSync(join(bin, "opened"), "utf8"), address, "xdg-open was not given the address");

    // Nothing but the album's own files, and only from this machine's loopback address.
    assert.equal(await statusOf("127.0.0.1", url.port, `/${token}/holiday%20album.swf`, "HEAD"), 200);
    assert.equal(await statusOf("127.0.0.1", url.port, `/${token}/pictavo-player/ruffle.js`), 200);
    for (const path of [`/${token}/../${token}/holiday%20album.swf`, `/${token}/%2e%2e/%2e%2e/etc/passwd`,
      `/${token}/pictavo-player/%2E%2E/holiday%20album.swf`, `/${token}/pictavo-player/../../bin/opened`, "/etc/passwd",
      `${site}/holiday%20album.swf`, `/${token}/`, `/${token}/pictavo-player/`, "/holiday%20album.html"]) {
      assert.equal(await statusOf("127.0.0.1", url.port, path), 404, path);
    }
    assert.equal(await statusOf("127.0.0.1", url.port, url.pathname, "POST"), 405);
    assert.equal(await statusOf("127.0.0.2", url.port, url.pathname), null, "the server answers beyond 127.0.0.1");

    const pictavo = movies.find((m) => m.name === "pictavo");
    tab = await browser.newPage({ viewport: { width: 800, height: 600 } });
    await tab.addInitScript(hideNotices);
    await tab.goto(address);
    assert.equal(await tab.title(), "holiday album");
    const box = await tab.locator("#album").boundingBox();
    assert.deepEqual([box.width, box.height], [300, 200]);
    const at = (probes) => probes.map((p) => ({ ...p, x: p.x + Math.round(box.x), y: p.y + Math.round(box.y) }));
    // The player's WebAssembly module is large: the first picture may take a while.
    const loaded = await waitForProbes(tab, at(pictavo.probes), "page-first-picture", 60000);
    assert.deepEqual(loaded, [], `the album did not show its first picture: ${describe(loaded)}`);
    // Without autoplay frame 0 stops: the first picture stays past a frame's time.
    await tab.waitForTimeout(2500);
    const stayed = await waitForProbes(tab, at(pictavo.probes), "page-stays");
    assert.deepEqual(stayed, [], `the first picture did not stay: ${describe(stayed)}`);
    for (const step of pictavo.clicks) {
      await tab.mouse.move(box.x + step.at[0], box.y + step.at[1]);
      await tab.mouse.down();
      await tab.mouse.up();
      const misses = await waitForProbes(tab, at(step.probes), `page-${step.name}`);
      assert.deepEqual(misses, [], `after a click on ${step.name}: ${describe(misses)}`);
    }
    await tab.click("#size");
    const large = await tab.locator("#album").boundingBox();
    assert.deepEqual([large.width, large.height], [600, 400]);
  } finally {
    await tab?.close();
    preview.kill("SIGTERM");
    const { code, signal } = await exited;
    rmSync(site, { recursive: true, force: true });
    assert.deepEqual({ code, signal }, { code: 0, signal: null }, "SIGTERM did not end the preview cleanly");
  }
});
