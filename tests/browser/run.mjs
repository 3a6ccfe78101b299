// The browser test: the web build's page in Debian's Chromium with a phone's touch screen.
// From the title through home to basic level 1 by touching the real buttons, the level's
// recorded solution drawn as touch drags, the win panel, then a reload that keeps the stars.
//   node tests/browser/run.mjs PAGE_DIR
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import { launch, phone } from "./chromium.mjs";
import { GamePage } from "./game_page.mjs";
import { serve } from "./serve.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const pageDir = process.argv[2];
if (!pageDir) {
  console.error("usage: node tests/browser/run.mjs PAGE_DIR");
  process.exit(2);
}

test("level 1 played by touch in a phone browser keeps its stars across a reload", { timeout: 300000 }, async () => {
  const solution = JSON.parse(await readFile(join(root, "assets", "solutions", "basic_01.json"), "utf8"));
  const server = await serve(pageDir);
  const browser = await launch();
  try {
    const context = await browser.newContext(phone(2));
    const game = await GamePage.open(context, server.url);

    let probe = await game.probe();
    assert.equal(probe.scene, "Title", "the page starts on the title");
    assert.equal(await game.page.evaluate(() => getComputedStyle(Module.canvas).touchAction), "none");
    // The canvas draws at the device's pixel density.
    const { width, cssWidth } = await game.page.evaluate(() => ({
      width: Module.canvas.width, cssWidth: Module.canvas.getBoundingClientRect().width }));
    assert.equal(width, cssWidth * 2);

    await game.tapButton("ButtonStart");
    await game.waitFor((p) => p.scene === "Home", "the home screen");
    await game.tapButton("Card Basic");
    await game.waitFor((p) => p.scene === "Basic Mode", "the basic level select");
    await game.tapButton("Button 01");
    probe = await game.waitFor((p) => p.scene === "Basic Mode 1" && p.buttons.some((b) => b.name === "ButtonReset"),
                               "basic level 1");
    assert.equal(probe.prefs.M1StarLevel1 || 0, 0, "a fresh browser has no stars yet");

    await game.playSolution(solution);
    probe = await game.waitFor((p) => p.labels.some((l) => l.name === "Win Title"), "the win panel", 60000);
    const stars = probe.prefs.M1StarLevel1;
    assert.ok(stars >= 1 && stars <= 3, `the level's stars are stored (got ${stars})`);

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
