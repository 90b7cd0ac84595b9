// The browser test: serves build/web/ on 127.0.0.1, opens it in headless chromium as a phone
// (390 x 844 CSS pixels, two device pixels each, touch), waits through the loading screen to the
// start menu, taps PLAY, then holds and releases the screen to throw until the player's thrower
// passes a section. It reads the game through window.skythrowTestState (refreshed by the game
// after every frame) and waits by game frames, never by wall-clock sleeps. It fails, saying why,
// when the page reports an error, the start menu never comes, no knife flies or no section is
// passed. It writes a screenshot and prints the figures it measured.
// The page records the session it played (?record=1): the native game replays it headless
// (--replay FILE --headless --trace) and the page plays it back (?session=URL), and both traces
// must be the browser's own, line for line. Then the stored settings must outlive a reload, and a
// damaged stored text must be kept aside.
//   node tests/web/play.mjs --root build/web --native build/release/skythrow --content content
//        --screenshot build/web-test/level.png [--small-screenshot docs/web-level.png]
//        [--menu-screenshot docs/web-menu.png] [--trace FILE] [--seed N] [--limit-seconds 240]
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { servePage } from "./serve-page.mjs";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith("--") ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const root = path.resolve(args.root ?? "build/web");
const screenshot = path.resolve(args.screenshot ?? "build/web-test/level.png");
const chromium = args.chromium ?? process.env.CHROMIUM ?? "/usr/bin/chromium";
// Wall-clock limits only bound a hung page; every wait inside counts game frames.
const pageLimitMs = Number(args["limit-seconds"] ?? 240) * 1000;
const native = path.resolve(args.native ?? "build/release/skythrow");
const content = path.resolve(args.content ?? "content");
const seed = Number(args.seed ?? 7);
const work = path.dirname(screenshot);

function fail(message) {
  console.error(`web test: FAILED: ${message}`);
  process.exit(1);
}

for (const file of ["index.html", "skythrow.js", "skythrow.wasm", "skythrow.data", "manifest.webmanifest"]) {
  if (!fs.existsSync(path.join(root, file))) {
    fail(`${path.join(root, file)} is missing; build the page first (scripts/web.sh --build-only)`);
  }
}
if (!fs.existsSync(chromium)) {
  fail(`no chromium at ${chromium}; install it (scripts/deps.sh --web)`);
}
if (!fs.existsSync(native)) {
  fail(`no native game at ${native} to replay the page's session; build it first (cmake --build --preset release)`);
}
// The session the page recorded, served to the page that plays it back.
let servedSession = null;
const sessionPath = "/test-session.jsonl";

const served = await servePage(root, sessionPath, () => servedSession);
const origin = served.origin;
const url = `${origin}/index.html`;

const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
});
const deadline = Date.now() + pageLimitMs;
const problems = [];
let finished = false;
async function finish(code) {
  finished = true;
  await browser.close().catch(() => {});
  served.close();
  process.exit(code);
}
async function stop(message) {
  console.error(`web test: FAILED: ${message}`);
  for (const line of problems.slice(-20)) {
    console.error(`  page: ${line}`);
  }
  await finish(1);
}

const page = await browser.newPage();
await page.emulate({
  viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false },
  userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36",
});
page.on("console", (message) => {
  if (message.type() === "error" || message.type() === "warn") {
    problems.push(message.text());
  }
});
page.on("pageerror", (error) => problems.push(String(error)));
await page.goto(`${url}?record=1&seed=${seed}`, { waitUntil: "load" });

const state = () => page.evaluate(() => window.skythrowTestState);
// Waits until `done(state)` holds, checking the page's error slot all along.
async function until(what, done) {
  for (;;) {
    const now = await state();
    if (now.error) {
      await stop(`the page reports an error: ${now.error}`);
    }
    if (done(now)) {
      return now;
    }
    if (Date.now() > deadline) {
      await stop(`timed out waiting for ${what} (frame ${now.frame})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
const framesLater = async (frames) => {
  const start = (await state()).frame;
  return until(`frame ${start + frames}`, (now) => now.frame >= start + frames);
};

const canvas = await page.$("#canvas");
const box = await canvas.boundingBox();
const at = (fraction) => ({ x: box.x + fraction.x * box.width, y: box.y + fraction.y * box.height });

// The loading screen loads the game's scene by itself and hands over to the start menu.
const menu = await until("the start menu", (now) => now.startMenuShown && now.playButton);
if (args["menu-screenshot"]) {
  // The start menu as a phone shows it, at half the device pixels.
  fs.mkdirSync(path.dirname(path.resolve(args["menu-screenshot"])), { recursive: true });
  await page.screenshot({ path: path.resolve(args["menu-screenshot"]), clip: { ...box, scale: 0.5 } });
}
// Taps the shown button that runs `operation` once the page can find one.
async function tapButton(operation) {
  for (;;) {
    const now = await state();
    if (now.error) {
      await stop(`the page reports an error: ${now.error}`);
    }
    const spot = await page.evaluate((wanted) => window.skythrowLocate(wanted), operation);
    if (spot) {
      const point = at(spot);
      await page.touchscreen.tap(point.x, point.y);
      return;
    }
    if (Date.now() > deadline) {
      await stop(`timed out waiting for a button that runs ${operation} (frame ${now.frame})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}
const storedSettings = () => page.evaluate(() => JSON.parse(window.localStorage.getItem("skythrow.settings") ?? "{}"));

// The name editor: CHARACTER, a tap on the name field, typing with the page's keyboard (the
// field starts with the name shown, "Player", which backspaces clear; extra ones do nothing),
// Enter, and the name is stored; BACK to the start menu. The typing is part of the recorded
// session, so the replays below must type it too.
const typedName = "Ada";
// Where the focus is as each tap's handlers finish: iOS brings up its keyboard only for a focus
// given there, so the tap on the name field must focus the text box before any frame runs.
await page.evaluate(() => {
  window.focusAtTapEnd = [];
  window.addEventListener("touchend", () => window.focusAtTapEnd.push(document.activeElement?.id ?? ""));
});
await tapButton("ShowCharacterHideStart");
await tapButton("ActivateInputField");
const focusAtTaps = await page.evaluate(() => window.focusAtTapEnd);
if (focusAtTaps.length !== 2 || focusAtTaps[0] === "typing" || focusAtTaps[1] !== "typing") {
  await stop(`the text box must take the focus within the tap on the name field and not before: ` +
             `focus at the taps' ends ${JSON.stringify(focusAtTaps)}`);
}
await until("the name field to take typing", (now) => now.typing);
for (let i = 0; i < 8; ++i) {
  await page.keyboard.press("Backspace");
}
await page.keyboard.type("Adam");
await page.keyboard.press("Backspace");
await page.keyboard.press("Enter");
await until(`the name to be stored as ${typedName}`, (now) => !now.typing);
const named = await storedSettings();
if (named.CurPlayer !== typedName) {
  await stop(`eight backspaces, "Adam", a backspace and Enter stored the name ${JSON.stringify(named.CurPlayer)}, ` +
             `not "${typedName}"`);
}
console.log(`web test: the name typed in the browser is stored: ${named.CurPlayer}`);
await tapButton("HideCharacterShowStart");
const back = await until("the start menu after BACK", (now) => now.startMenuShown && now.playButton);

const play = at(back.playButton);
await page.touchscreen.tap(play.x, play.y);
await until("the level to start after PLAY", (now) => !now.startMenuShown);
await framesLater(60);

// Throws until two sections are passed: holds of growing length, each released after that many
// game frames; the thrower must hold a weapon again before the next one.
const aim = at({ x: 0.5, y: 0.6 });
const holds = [24, 32, 40, 48, 56, 64, 72, 28, 36, 44, 52, 60];
let passed = false;
let levelFrames = null;
for (const hold of holds) {
  await until("a weapon in the hand", (now) => now.hasWeapon);
  const before = await state();
  await page.touchscreen.touchStart(aim.x, aim.y);
  await framesLater(hold);
  await page.touchscreen.touchEnd();
  const thrown = await until("the knife to leave the hand", (now) => now.throws > before.throws || !now.hasWeapon);
  if (!levelFrames) {
    levelFrames = { frame: thrown.frame, wall: Date.now(), profile: thrown.profile };
  }
  await until("the throw to end", (now) => now.hasWeapon || (now.sectionsPassed ?? 0) > (before.sectionsPassed ?? 0));
  const after = await state();
  passed = (after.sectionsPassed ?? 0) > 0;
  // Two sections make a longer course for the replays below to match; one is enough to pass.
  if ((after.sectionsPassed ?? 0) >= 2) {
    break;
  }
}
const end = await state();
if (!(end.throws >= 1 && end.fastestWeapon > 1)) {
  await stop(`no knife flew: ${end.throws} throws, fastest weapon ${end.fastestWeapon} m/s`);
}
if (!passed) {
  await stop(`no section was passed in ${holds.length} throws (${end.throws} knives thrown)`);
}
await framesLater(30);
const shown = await state();
fs.mkdirSync(path.dirname(screenshot), { recursive: true });
await page.screenshot({ path: screenshot });
if (args["small-screenshot"]) {
  // Half the device pixels, for documentation.
  await page.screenshot({ path: path.resolve(args["small-screenshot"]), clip: { ...box, scale: 0.5 } });
}

const seconds = (Date.now() - levelFrames.wall) / 1000;
const fps = (shown.frame - levelFrames.frame) / seconds;
console.log(`web test: passed: ${end.throws} throws, fastest knife ${end.fastestWeapon.toFixed(1)} m/s, ` +
            `${end.sectionsPassed} section(s) passed`);
console.log(`web test: page load to the start menu's first frame: ${(menu.menuShownMs - menu.loadStartMs).toFixed(0)} ms`);
// The step's phases over the level's frames only, from the first throw on: the loading screen's
// frames, which build the whole scene, stay out, as they stay out of the native benchmark.
const levelProfileFrames = shown.profile.frames - levelFrames.profile.frames;
const phaseMs = shown.profile.phaseMs.map((ms, i) => (ms - levelFrames.profile.phaseMs[i]) / levelProfileFrames);
const renderMs = phaseMs[shown.phaseNames.indexOf("rendering")];
const stepMs = phaseMs.reduce((sum, ms) => sum + ms, 0);
console.log(`web test: during the level: ${fps.toFixed(1)} frames per second; a frame's step ` +
            `${stepMs.toFixed(3)} ms, of which logic and physics ${(stepMs - renderMs).toFixed(3)} ms and ` +
            `drawing calls ${renderMs.toFixed(3)} ms (${levelProfileFrames} frames)`);
console.log("web test: a level frame's phases: " +
            shown.phaseNames.map((name, i) => `${name} ${(phaseMs[i] * 1000).toFixed(0)} µs`).join(", "));
console.log(`web test: screenshot ${screenshot}`);
// The session as played so far, ended at the frame just stepped, with the page's trace to that frame.
const played = await page.evaluate(() => ({ session: window.skythrowSession(), trace: window.skythrowTrace.slice(),
                                            profile: window.skythrowTestState.profile }));
const sessionFile = path.join(work, "played.session.jsonl");
fs.writeFileSync(sessionFile, played.session);
const pageTraceFile = path.resolve(args.trace ?? path.join(work, "page.trace.jsonl"));
fs.writeFileSync(pageTraceFile, played.trace.join("\n") + "\n");
const sessionFrames = JSON.parse(played.session.trim().split("\n").pop()).frame;

// The first line where two traces part, said with both lines and the frame before it.
function compareTraces(expectedName, expected, actualName, actual) {
  const count = Math.max(expected.length, actual.length);
  for (let i = 0; i < count; ++i) {
    if (expected[i] !== actual[i]) {
      const frameOf = (line) => (line ? JSON.parse(line).frame : undefined);
      return `the traces part at line ${i + 1} of ${expected.length} and ${actual.length} ` +
             `(frame ${frameOf(expected[i]) ?? frameOf(actual[i])}):\n` +
             `  ${expectedName}: ${expected[i] ?? "(ends)"}\n  ${actualName}: ${actual[i] ?? "(ends)"}\n` +
             `  the line before: ${expected[i - 1] ?? "(none)"}`;
    }
  }
  return null;
}

// The native game replays the page's session headless.
const nativeTraceFile = path.join(work, "native.trace.jsonl");
const replay = spawnSync(native, ["--replay", sessionFile, "--headless", "--scene", path.join(content, "scenes", "Loading.json"),
                                  "--trace", nativeTraceFile, "--profile"], { encoding: "utf8" });
if (replay.status !== 0) {
  await stop(`the native replay of ${sessionFile} failed (exit ${replay.status}): ${replay.stderr.trim()}`);
}
const nativeTrace = fs.readFileSync(nativeTraceFile, "utf8").split("\n").filter((line) => line.length > 0);
const nativeParting = compareTraces("native replay", nativeTrace, "the page    ", played.trace);
if (nativeParting) {
  await stop(`the browser's course is not the native one for seed ${seed} and the same input ` +
             `(${sessionFile}; ${nativeTraceFile} against ${pageTraceFile}): ${nativeParting}`);
}
console.log(`web test: the native replay of the page's ${sessionFrames} frames gives the same ` +
            `${nativeTrace.length} trace lines`);
// The logic and physics of the same frames with the same input, loading screen included, in both.
const nativeUs = (phase) => Number(new RegExp(`^  ${phase} +([0-9.]+)$`, "m").exec(replay.stdout)?.[1]);
const nativeLogicUs = nativeUs("world step") - nativeUs("rendering");
const pageLogicUs = (played.profile.phaseMs.reduce((sum, ms) => sum + ms, 0) -
                     played.profile.phaseMs[shown.phaseNames.indexOf("rendering")]) * 1000 / played.profile.frames;
// The headless replay draws nothing between its frames, the page does: scripts/web-profile.sh
// sets the page against a native replay that draws as well.
console.log(`web test: logic and physics of a frame of this session: the page ${pageLogicUs.toFixed(0)} µs, ` +
            `native headless ${nativeLogicUs.toFixed(0)} µs (${(pageLogicUs / nativeLogicUs).toFixed(1)} times)`);

// The page plays the session back: the same course again, paced by this browser, not by the player.
servedSession = played.session;
await page.goto(`${url}?session=${sessionPath}`, { waitUntil: "load" });
await until(`the page's replay to reach frame ${sessionFrames}`, (now) => now.frame >= sessionFrames);
const replayTrace = await page.evaluate(() => window.skythrowTrace.slice());
const replayParting = compareTraces("native replay", nativeTrace, "page replay  ", replayTrace);
if (replayParting) {
  fs.writeFileSync(path.join(work, "page-replay.trace.jsonl"), replayTrace.join("\n") + "\n");
  await stop(`the page's replay of its own session is not the native one: ${replayParting}`);
}
console.log(`web test: the page's replay of the session gives the same ${replayTrace.length} trace lines`);

// Stored settings: what the game stored is in local storage; a level reached is kept across a
// reload, and a damaged text is kept aside while the game starts from the first level.
const storageKey = "skythrow.settings";
const stored = await page.evaluate((key) => window.localStorage.getItem(key), storageKey);
if (stored === null || !("MaxPassedLevel" in JSON.parse(stored))) {
  await stop(`the game stored no "MaxPassedLevel" in local storage ${storageKey}: ${stored}`);
}
const reloads = [
  { what: "a level reached", text: JSON.stringify({ ...JSON.parse(stored), MaxPassedLevel: 2 }), level: 2, aside: null },
  { what: "a damaged text", text: "{\"MaxPassedLevel\": 2", level: 0, aside: "{\"MaxPassedLevel\": 2" },
];
for (const reload of reloads) {
  await page.evaluate((key, text) => {
    window.localStorage.setItem(key, text);
    window.localStorage.removeItem(key + ".damaged");
  }, storageKey, reload.text);
  await page.goto(url, { waitUntil: "load" });
  const shown = await until(`the start menu after a reload with ${reload.what}`, (now) => now.startMenuShown);
  const after = await page.evaluate((key) => ({ item: window.localStorage.getItem(key),
                                                aside: window.localStorage.getItem(key + ".damaged") }), storageKey);
  const level = JSON.parse(after.item ?? "{}").MaxPassedLevel;
  if (shown.level !== reload.level || level !== reload.level || after.aside !== reload.aside) {
    await stop(`after a reload with ${reload.what} stored, the game is at level ${shown.level} and stores ` +
               `${after.item}, ${after.aside === null ? "nothing" : after.aside} kept aside ` +
               `(wanted level ${reload.level}, ${reload.aside ?? "nothing"} aside)`);
  }
}
console.log("web test: the stored settings outlive a reload; a damaged text is kept aside");
await finish(0);
