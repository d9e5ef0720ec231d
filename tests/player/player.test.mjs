// Plays the movies the SWF core writes in Ruffle inside headless Chromium and reads
// them with swf-parser: what a user's player shows, and what an independent parser
// reads. Needs PLAYER_MOVIES (the generator), FIXTURES and ARTIFACTS in the
// environment; screenshots of failures are kept in ARTIFACTS, and of every check
// when KEEP_SCREENSHOTS is set.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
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

async function open(movie) {
  const tab = await browser.newPage({ viewport: { width: movie.width + 40, height: movie.height + 40 } });
  // The hardware-acceleration notice would cover the stage on the first mouse-over.
  await tab.addInitScript(() => {
    const hide = () => {
      const host = document.querySelector("ruffle-player");
      if (host?.shadowRoot && !host.shadowRoot.getElementById("hide-notices")) {
        const style = document.createElement("style");
        style.id = "hide-notices";
        style.textContent = "#hardware-acceleration-modal { display: none !important; }";
        host.shadowRoot.appendChild(style);
      }
    };
    setInterval(hide, 50);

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

for (const movie of movies) {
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
