// Debian's Chromium under playwright-core: never a browser of playwright's own.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";
import { chromium } from "playwright-core";

function onPath(name) {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    const file = join(dir, name);
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {}
  }
  return null;
}

export async function launch() {
  const executablePath = onPath("chromium");
  if (!executablePath) throw new Error("chromium is not on PATH (scripts/setup web installs it)");
  // WebGL on the CPU.
  const args = ["--enable-unsafe-swiftshader", "--use-gl=angle", "--use-angle=swiftshader"];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath, args, headless: true });
}

// A phone's browser lets a page's sound start only after a touch. Headless Chromium starts every
// audio context at once whatever its autoplay setting, so a context here starts suspended, as
// on a phone, and only the page's own resume (on a touch) starts it.
export async function phoneAudioRule(context) {
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    if (!Real) return;
    window.AudioContext = window.webkitAudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        this.suspend();
      }
    };
  });
}

// A phone in portrait: touch, mobile viewport, high pixel density.
export function phone(deviceScaleFactor = 3) {
  return { viewport: { width: 412, height: 846 }, deviceScaleFactor, isMobile: true, hasTouch: true };
}
