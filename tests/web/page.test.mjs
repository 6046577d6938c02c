// The page on a phone: Debian's chromium through playwright-core, a 390 x 844 screen at 3 device
// pixels per point with touch, the page served on 127.0.0.1. Real touch events start level 1, steer,
// pass and shoot; the level is won; after a reload the saved league position is level 2.
//   node --test tests/web/   (after cmake --build --preset web)
// VANTORO_CHROMIUM picks another browser; VANTORO_WEB_PAGE another built page; VANTORO_WEB_SHOTS a
// folder for the screenshots (menu, aim, win).
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../scripts/web/serve.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../..");
const pageDir = process.env.VANTORO_WEB_PAGE || join(root, "build/web/page");
const shots = process.env.VANTORO_WEB_SHOTS || join(root, "build/web/screenshots");
const viewport = { width: 390, height: 844 };
const scale = 3;
// The touches a winning run of level 1 makes, by game frame, in the game's pixels (y counts from the
// bottom): recorded by vantoro-levelcheck 1 --screen 1170x2532 --seed 1 --record: a tap, a sideways
// steer past the defender, a pull-down pass, a tap and the shot. The desktop suite replays them too
// (Web.TouchesWinLevel1OnTheDesktop): re-record them there when the run changes.
const touches = JSON.parse(readFileSync(join(here, "level1-touches.json"), "utf8")).events;
const shotRelease = touches.findLast((e) => e.pointer === "up");

function findChromium() {
  if (process.env.VANTORO_CHROMIUM) return process.env.VANTORO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* not this one */ }
  }
  throw new Error("no chromium on PATH: install Debian's chromium or set VANTORO_CHROMIUM");
}

async function trace(page) {
  return (await page.evaluate(() => window.vantoroTraceLines || [])).map((l) => JSON.parse(l));
}

async function frame(page) {
  return page.evaluate(() => (window.vantoroStarted ? Module._vantoro_frame() : -1));
}

async function waitForEvent(page, match, what, timeout) {
  const end = Date.now() + timeout;
  for (;;) {
    const found = (await trace(page)).find((e, i) => match(e, i));
    if (found) return found;
    if (Date.now() > end) throw new Error(`no ${what} in the trace after ${timeout / 1000} s`);
    await page.waitForTimeout(100);
  }
}

// Runs the game up to frame f and holds it there, before that frame.
async function holdBefore(page, f) {
  await page.evaluate((at) => { Module.vantoroHoldAt = at; }, f);
  let last = -1, since = Date.now();
  for (let now; (now = await frame(page)) < f;) {
    if (now !== last) [last, since] = [now, Date.now()];
    else if (Date.now() - since > 60_000) throw new Error(`the game stopped at frame ${now}`);
    await new Promise((ok) => setTimeout(ok, 5));
  }
}

// Touch events through the browser's own input pipeline: SDL's touch handlers see them as a finger.
// The game holds before each touch's frame, so the touch lands on that frame as in the recording.
async function playTouches(page, cdp, events, onFrame) {
  const point = (e) => ({ x: e.x / scale, y: (viewport.height * scale - e.y) / scale, id: 1 });
  for (const e of events) {
    await holdBefore(page, e.frame);
    if (onFrame) await onFrame(e);
    if (e.pointer === "down") await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point(e)] });
    else if (e.pointer === "move") await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point(e)] });
    else await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }
  await page.evaluate(() => { Module.vantoroHoldAt = -1; });
}

test("a phone plays level 1 in the page, wins, and finds level 2 after a reload", { timeout: 1_500_000 }, async () => {
  assert.ok(existsSync(join(pageDir, "vantoro.wasm")), `no built page in ${pageDir}: cmake --build --preset web`);
  mkdirSync(shots, { recursive: true });
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/?fixedStep=1&hold=1&arg=--seed%201`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic"],
  });
  try {
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);
    const loadStart = Date.now();
    await page.goto(url);
    await page.waitForFunction(() => window.vantoroStarted && Module._vantoro_frame() >= 1, null, { timeout: 300_000 });
    const firstFrameMs = Date.now() - loadStart;

    await waitForEvent(page, (e) => e.type === "panel" && e.name === "Main Menu" && e.shown, "main menu", 300_000);
    const size = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height,
                                            document.scrollingElement.scrollHeight]);
    assert.deepEqual(size, [viewport.width * scale, viewport.height * scale, viewport.height], "the canvas is the screen's pixels, no scrolling");

    await playTouches(page, cdp, touches, async (e) => {
      if (e.frame === touches[0].frame) await page.screenshot({ path: join(shots, "web-menu.png") });
      // The shot pulled all the way down, just before the release: the dotted arc and the slow motion.
      if (e === shotRelease) await page.screenshot({ path: join(shots, "web-aim.png") });
    });
    // From the last touch on the game runs freely: its pace is the page's frame rate.
    const playStart = [Date.now(), await frame(page)];
    const won = await waitForEvent(page, (e) => e.type === "league" && e.event === "won", "won level", 600_000);
    assert.equal(won.next, 2);
    assert.ok((await trace(page)).some((e) => e.type === "ball" && e.owner === "Footballer 2"), "the pull-down passed");
    const playFps = (won.frame - playStart[1]) / ((Date.now() - playStart[0]) / 1000);
    console.log(`figures: first frame ${firstFrameMs} ms after the page was asked for; ${playFps.toFixed(1)} frames/s from the last touch to the win`);
    // The interstitial ad covers the win screen a frame after it shows: step to that frame and hold.
    for (let f = await frame(page); !(await trace(page)).some((e) => e.type === "panel" && e.name === "Win Screen" && e.shown);) {
      await holdBefore(page, ++f);
    }
    await page.screenshot({ path: join(shots, "web-win.png") });
    await page.evaluate(() => { Module.vantoroHoldAt = -1; });
    // The save is complete once the browser's storage has it: a copy that began after the save.
    let savedAt = -1;
    await waitForEvent(page, (e, i) => e.type === "save" && e.frame >= won.frame && (savedAt = i) >= 0, "save after the win", 30_000);
    await waitForEvent(page, (e, i) => e.type === "storage" && e.synced === true && i > savedAt && !e.pending,
                       "storage synced after the save", 60_000);
    assert.deepEqual(errors, []);

    await page.reload();
    const load = await waitForEvent(page, (e) => e.type === "league" && e.event === "load", "league load", 300_000);
    assert.equal(load.level, 2, "the reloaded page goes on at level 2");
    assert.equal(load.position, 1);
  } finally {
    await browser.close();
    server.close();
  }
});

test("a browser without WebGL2 gets a message, not a download", { timeout: 120_000 }, async () => {
  const server = await serve(pageDir);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-webgl2"],
  });
  try {
    const page = await (await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: true, hasTouch: true })).newPage();
    const asked = [];
    page.on("request", (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.vantoroError, null, { timeout: 30_000 });
    assert.match(await page.textContent("#status"), /needs WebGL 2/);
    assert.ok(await page.isVisible("#status"));
    assert.ok(!asked.some((p) => /vantoro\.(js|wasm|data)$/.test(p)), `downloaded ${asked.join(", ")}`);
  } finally {
    await browser.close();
    server.close();
  }
});

test("a browser whose storage refuses the saves still plays, and says the saves are not kept", { timeout: 300_000 }, async () => {
  const server = await serve(pageDir);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
  });
  try {
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
    // As in a private window of some browsers: IndexedDB is there but every open fails.
    await context.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { get: () => ({ open() { throw new Error("storage is off"); } }) });
    });
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/?fixedStep=1`);
    await waitForEvent(page, (e) => e.type === "panel" && e.name === "Main Menu" && e.shown, "main menu", 120_000);
    const refused = await waitForEvent(page, (e) => e.type === "storage", "storage answer", 60_000);
    assert.equal(refused.synced, false);
    const log = await trace(page);
    assert.ok(log.some((e) => e.type === "log" && e.level === "error" && /storage did not take the saved data/.test(e.message)));
    // The game goes on drawing frames.
    const before = await frame(page);
    await page.waitForFunction((f) => Module._vantoro_frame() > f + 3, before, { timeout: 60_000 });
    assert.equal(await page.evaluate(() => window.vantoroError), undefined);
  } finally {
    await browser.close();
    server.close();
  }
});
