// The browser test: the web build's page in Debian's Chromium with a phone's touch screen.
// From the title through home to basic level 1 by touching the real buttons, the level's
// recorded solution drawn as touch drags, the win panel, then a reload that keeps the stars.
//   node tests/browser/run.mjs PAGE_DIR
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { deflateSync } from "node:zlib";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { launch, phone, phoneAudioRule } from "./chromium.mjs";
import { GamePage } from "./game_page.mjs";
import { serve } from "./serve.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const pageDir = process.argv[2];
if (!pageDir) {
  console.error("usage: node tests/browser/run.mjs PAGE_DIR");
  process.exit(2);
}

test("level 1 played by touch in a phone browser keeps its stars across a reload", { timeout: 300000 }, async () => {
  const solutionFile = join(root, "assets", "solutions", "basic_01.json");
  const solution = JSON.parse(await readFile(solutionFile, "utf8").catch(() => {
    throw new Error(`basic level 1 has no recorded solution at ${solutionFile}`);
  }));
  const server = await serve(pageDir);
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(2));
    await phoneAudioRule(context);
    const game = await GamePage.open(context, server.url);

    let probe = await game.probe();
    assert.equal(probe.scene, "Title", "the page starts on the title");
    assert.equal(await game.page.evaluate(() => getComputedStyle(Module.canvas).touchAction), "none");
    // The canvas draws at the device's pixel density.
    const { width, cssWidth } = await game.page.evaluate(() => ({
      width: Module.canvas.width, cssWidth: Module.canvas.getBoundingClientRect().width }));
    assert.equal(width, cssWidth * 2);

    // Browsers let a page make sound only after a touch: the game's audio waits for the first.
    const audioState = () => game.page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
    assert.equal(await audioState(), "suspended");
    await game.tapButton("ButtonStart");
    await game.page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 10000 });
    await game.waitFor((p) => p.scene === "Home", "the home screen");
    await game.tapButton("Card Basic");
    await game.waitFor((p) => p.scene === "Basic Mode", "the basic level select");
    await game.tapButton("Button 01");
    probe = await game.waitFor((p) => p.scene === "Basic Mode 1" && p.buttons.some((b) => b.name === "ButtonReset"),
                               "basic level 1");
    assert.equal(probe.prefs.M1StarLevel1 || 0, 0, "a fresh browser has no stars yet");

    await game.playSolution(solution);
    await game.waitFor((p) => p.labels.some((l) => l.name === "Win Title"), "the win panel", 60000);
    // The panel counts its stars in before they are stored.
    probe = await game.waitFor((p) => p.prefs.M1StarLevel1 >= 1, "the level's stars to be stored", 20000);
    const stars = probe.prefs.M1StarLevel1;
    assert.ok(stars <= 3, `at most three stars (got ${stars})`);

    await game.reload();
    probe = await game.probe();
    assert.equal(probe.scene, "Title");
    assert.equal(probe.prefs.M1StarLevel1, stars, "the stars survive the reload");
    const stored = await game.page.evaluate(() =>
      Object.keys(localStorage).filter((k) => k.endsWith("/progress/M1StarLevel1")).map((k) => localStorage.getItem(k)));
    assert.deepEqual(stored, [String(stars)], "they live in the page's local storage");
    assert.deepEqual(game.errors, [], "no script errors on the page");
  } finally {
    await browser.close();
    await server.close();
  }
});

// A site serves remote settings beside the page: the game fetches them over http from its own
// origin, and the promotion picture they name is downloaded by the browser for the game.
test("remote settings beside the page are fetched and name the promotion picture", { timeout: 120000 }, async () => {
  const extra = { "/promo.png": { type: "image/png", body: onePixelPng() } };
  const server = await serve(pageDir, extra);
  // The picture's link must be absolute: the test server's own address.
  extra["/remote_config.json"] = {
    type: "application/json",
    body: JSON.stringify({ crosspromotion_url_game: "https://example.com/another-game",
                           image_url_game: server.url + "promo.png" }),
  };
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(1));
    const page = await context.newPage();
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    const game = new GamePage(page, await context.newCDPSession(page));
    await game.load(server.url);
    const end = Date.now() + 30000;
    while (Date.now() < end && !server.requests.includes("/promo.png")) await page.waitForTimeout(100);
    assert.ok(lines.includes("Fetch completed successfully!"), "the settings were fetched: " + lines.join(" | "));
    assert.ok(server.requests.includes("/remote_config.json"));
    assert.ok(server.requests.includes("/promo.png"), "the picture they name was downloaded");
  } finally {
    await browser.close();
    await server.close();
  }
});

// A 1x1 opaque PNG, made here so the test ships no binary file.
function onePixelPng() {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(1, 0);
  header.writeUInt32BE(1, 4);
  header[8] = 8;  // bit depth
  header[9] = 2;  // RGB
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(Buffer.from([0, 200, 40, 40]))),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}
