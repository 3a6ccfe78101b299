// A screenshot of basic level 1 in the web build, on a phone-sized page (412 x 846 CSS pixels
// at a device pixel ratio of 3, touch, mobile) with strokes drawn by touch: the level's recorded
// solution when there is one, else its hint line. Prints the time to the first frame.
//   node tools/web_screenshot.mjs PAGE_DIR OUT.png        (make web-screenshot OUT=...)
import { readFile } from "node:fs/promises";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { launch, phone } from "../tests/browser/chromium.mjs";
import { GamePage } from "../tests/browser/game_page.mjs";
import { serve } from "../tests/browser/serve.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "..");
const [pageDir, out = "level1-web.png"] = process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node tools/web_screenshot.mjs PAGE_DIR [OUT.png]");
  process.exit(2);
}

// The strokes to draw, as lists of world points.
async function strokes() {
  const solutionFile = join(root, "assets", "solutions", "basic_01.json");
  if (existsSync(solutionFile)) {
    const solution = JSON.parse(await readFile(solutionFile, "utf8"));
    const result = [];
    for (const e of [...solution.events].sort((a, b) => a.frame - b.frame)) {
      if (!e.pointer || !e.world) continue;
      if (e.pointer === "down") result.push([e.world]);
      else if (result.length) result[result.length - 1].push(e.world);
    }
    if (result.length) return { from: "the recorded solution", strokes: result };
  }
  const level = JSON.parse(await readFile(join(root, "assets", "levels", "basic_01.json"), "utf8"));
  const [a, b] = level.hint;
  const line = [];
  for (let i = 0; i <= 24; ++i) line.push([a[0] + ((b[0] - a[0]) * i) / 24, a[1] + ((b[1] - a[1]) * i) / 24]);
  return { from: "the level's hint line", strokes: [line] };
}

const server = await serve(pageDir);
const browser = await launch();
try {
  const context = await browser.newContext(phone(3));
  const started = Date.now();
  const game = await GamePage.open(context, server.url + "?scene=" + encodeURIComponent("Basic Mode 1"));
  const firstFrame = await game.page.evaluate(() => Module.psFirstFrameMs);
  await game.waitFor((p) => p.scene === "Basic Mode 1" && p.buttons.some((b) => b.name === "ButtonReset"), "level 1");
  const { from, strokes: lines } = await strokes();
  for (const line of lines) {
    await game.touch("touchStart", await game.worldToCss(line[0]));
    for (const point of line.slice(1)) {
      await game.page.waitForTimeout(16);
      await game.touch("touchMove", await game.worldToCss(point));
    }
    await game.page.waitForTimeout(16);
    await game.touch("touchEnd");
  }
  await game.page.waitForTimeout(400);
  await game.page.screenshot({ path: out });
  console.log(`${out}: level 1 with ${lines.length} stroke(s) from ${from}, drawn by touch`);
  console.log(`first frame ${firstFrame.toFixed(0)} ms after navigation (${Date.now() - started} ms wall incl. start-up)`);
  if (game.errors.length) console.log("page errors:", game.errors.join("; "));
} finally {
  await browser.close();
  await server.close();
}
