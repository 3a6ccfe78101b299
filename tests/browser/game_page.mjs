// Playing the game's page the way a person does: touches on the canvas. The page's probe
// (PsProbe, PsWorldToScreen) only says where things are; every action is a real touch event
// that goes through the browser, SDL and the game's input.
export class GamePage {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.fingers = new Map();  // id -> CSS point of every finger down
  }

  static async open(context, url) {
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const game = new GamePage(page, await context.newCDPSession(page));
    game.errors = errors;
    await game.load(url);
    return game;
  }

  async load(url) {
    await this.page.goto(url);
    await this.waitForFirstFrame();
  }

  async reload() {
    await this.page.reload();
    await this.waitForFirstFrame();
  }

  async waitForFirstFrame() {
    await this.page.waitForFunction(() => window.Module && Module.psFirstFrameMs > 0, null, { timeout: 120000 });
  }

  probe() {
    return this.page.evaluate(() => JSON.parse(UTF8ToString(Module._PsProbe())));
  }

  // Screen pixels of the game (origin bottom-left) to the page's CSS pixels.
  async cssPoint(screenX, screenY) {
    return this.page.evaluate(([x, y]) => {
      const probe = JSON.parse(UTF8ToString(Module._PsProbe()));
      const r = Module.canvas.getBoundingClientRect();
      return { x: r.left + (x / probe.screen[0]) * r.width, y: r.top + (1 - y / probe.screen[1]) * r.height };
    }, [screenX, screenY]);
  }

  async worldToCss([x, y]) {
    const [sx, sy] = await this.page.evaluate(([wx, wy]) => JSON.parse(UTF8ToString(Module._PsWorldToScreen(wx, wy))), [x, y]);
    return this.cssPoint(sx, sy);
  }

  async waitFor(predicate, what, timeout = 30000) {
    const end = Date.now() + timeout;
    let last;
    while (Date.now() < end) {
      last = await this.probe();
      if (predicate(last)) return last;
      await this.page.waitForTimeout(100);
    }
    throw new Error(`timed out waiting for ${what}; last probe: scene ${last && last.scene}, buttons ` +
                    (last ? last.buttons.map((b) => b.name).join(", ") : "none"));
  }

  // The centre, in CSS pixels, of the first active button called `name` that lies on screen.
  async buttonPoint(name, timeout = 30000) {
    const onScreen = (p, b) => b.x + b.w / 2 >= 0 && b.x + b.w / 2 <= p.screen[0] && b.y + b.h / 2 >= 0 &&
                               b.y + b.h / 2 <= p.screen[1];
    const probe = await this.waitFor((p) => p.buttons.some((b) => b.name === name && onScreen(p, b)),
                                     `button ${name}`, timeout);
    const b = probe.buttons.find((b) => b.name === name && onScreen(probe, b));
    return this.cssPoint(b.x + b.w / 2, b.y + b.h / 2);
  }

  async tapButton(name, timeout = 30000) {
    const at = await this.buttonPoint(name, timeout);
    await this.touch("touchStart", at, 9);
    await this.page.waitForTimeout(80);
    await this.touch("touchEnd", null, 9);
  }

  // One finger's change; every finger still down is reported with it, as a touch screen does.
  // (The browser works out which finger changed from the list of fingers still down.)
  touch(type, at, id = 1) {
    if (type === "touchEnd") this.fingers.delete(id);
    else this.fingers.set(id, at);
    const touchPoints = [...this.fingers].map(([fid, p]) => ({ x: p.x, y: p.y, id: fid, radiusX: 4, radiusY: 4, force: 1 }));
    if (type === "touchEnd" && touchPoints.length) type = "touchMove";  // one finger of several lifted
    return this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
  }

  // Replays a recorded solution's pointer and button events with the recording's own timing
  // (frames of 1/60 s): a pointer stroke becomes one finger dragged across the canvas.
  async playSolution(solution) {
    const dt = solution.dt || 1 / 60;
    const events = [...solution.events].sort((a, b) => a.frame - b.frame);
    if (!events.length) throw new Error("the solution has no events");
    const start = Date.now();
    const first = events[0].frame;
    let down = false;
    const held = new Map();  // button name -> finger id, for press ... release
    let heldId = 2;
    for (const e of events) {
      const due = start + (e.frame - first) * dt * 1000;
      const wait = due - Date.now();
      if (wait > 0) await this.page.waitForTimeout(wait);
      if (e.pointer) {
        const at = e.world ? await this.worldToCss(e.world) : e.screen ? await this.screenToCss(e.screen) : null;
        if (e.pointer === "down") {
          await this.touch("touchStart", at);
          down = true;
        } else if (e.pointer === "move" && down) {
          await this.touch("touchMove", at);
        } else if (e.pointer === "up") {
          if (at && down) await this.touch("touchMove", at);
          await this.touch("touchEnd");
          down = false;
        }
      } else if (e.click) {
        await this.tapButton(e.click);
      } else if (e.press) {
        held.set(e.press, heldId++);
        await this.touch("touchStart", await this.buttonPoint(e.press), held.get(e.press));
      } else if (e.release && held.has(e.release)) {
        await this.touch("touchEnd", null, held.get(e.release));
        held.delete(e.release);
      } else if (e.key) {
        // The desktop's keys, for levels whose solution steers with them.
        const key = { Left: "ArrowLeft", Right: "ArrowRight", Up: "ArrowUp", Down: "ArrowDown" }[e.key] || e.key.toLowerCase();
        if (e.state === "down") await this.page.keyboard.down(key);
        else await this.page.keyboard.up(key);
      } else {
        throw new Error(`the browser test cannot play this solution event: ${JSON.stringify(e)}`);
      }
    }
    if (down) await this.touch("touchEnd");
    for (const id of held.values()) await this.touch("touchEnd", null, id);
  }

  // Script screen pixels are of a 1080x1920 reference window; the page's canvas has its own size.
  async screenToCss([x, y]) {
    const probe = await this.probe();
    return this.cssPoint((x / 1080) * probe.screen[0], (y / 1920) * probe.screen[1]);
  }
}
