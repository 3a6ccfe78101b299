// Every recorded solution replayed by the wasm build of the game under node, as the desktop's
// solution test does with the native binary: each must end in its level with the win panel up
// and the level's three stars stored, and two runs must write the same dump.
//   node tests/web/solutions.mjs PENSTROKE_HEADLESS_JS SOLUTIONS_DIR
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const [game, dir] = process.argv.slice(2);
const work = mkdtempSync(join(tmpdir(), "penstroke-wasm-solutions-"));
let passed = 0, failed = 0;

function replay(file, name, run) {
  const data = join(work, `${name}-${run}`), dump = `${data}.json`;
  const r = spawnSync("/usr/bin/node", ["--no-experimental-fetch", game, "--headless", "--script", file,
                                        "--data-dir", data, "--dump", dump],
                      { encoding: "utf8", env: { ...process.env, SDL_AUDIODRIVER: "dummy", SDL_VIDEODRIVER: "dummy" } });
  if (r.status !== 0) throw new Error(`exited with ${r.status}: ${r.stdout}${r.stderr}`);
  return readFileSync(dump, "utf8");
}

for (const entry of readdirSync(dir).filter((f) => f.endsWith(".json")).sort()) {
  const file = join(dir, entry), name = entry.replace(/\.json$/, "");
  try {
    const script = JSON.parse(readFileSync(file, "utf8"));
    const text = replay(file, name, 1);
    const dump = JSON.parse(text);
    if (dump.scene.index !== script.scene) throw new Error(`ended in scene ${JSON.stringify(dump.scene)}`);
    const win = dump.objects.find((o) => o.path === "MainUI/Win Panel");
    if (!win || !win.active) throw new Error("the win panel never became active");
    const before = script.prefs || {};
    const won = Object.entries(dump.prefs).filter(([k, v]) => /^M\dStarLevel\d+$/.test(k) && v === 3 && before[k] !== 3);
    if (won.length !== 1) throw new Error(`no level's three stars were stored: ${JSON.stringify(dump.prefs)}`);
    if (replay(file, name, 2) !== text) throw new Error("two runs of the same solution wrote different dumps");
    console.log(`ok ${name}: ${won[0][0]} = 3`);
    passed++;
  } catch (e) {
    console.log(`FAILED ${name}: ${e.message}`);
    failed++;
  }
}
rmSync(work, { recursive: true, force: true });
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed || !passed ? 1 : 0);
