// The browser test: serves build/web/ on 127.0.0.1, opens it in headless chromium as a phone
// (390 x 844 CSS pixels, two device pixels each, touch), waits through the loading screen to the
// start menu, taps PLAY, then holds and releases the screen to throw until the player's thrower
// passes a section. It reads the game through window.skythrowTestState (refreshed by the game
// after every frame) and waits by game frames, never by wall-clock sleeps. It fails, saying why,
// when the page reports an error, the start menu never comes, no knife flies or no section is
// passed. It writes a screenshot and prints the figures it measured.
//   node tests/web/play.mjs --root build/web --screenshot build/web-test/level.png
//        [--small-screenshot docs/web-level.png] [--menu-screenshot docs/web-menu.png]
//        [--trace FILE] [--limit-seconds 240]
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith("--") ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const root = path.resolve(args.root ?? "build/web");
const screenshot = path.resolve(args.screenshot ?? "build/web-test/level.png");
const chromium = args.chromium ?? process.env.CHROMIUM ?? "/usr/bin/chromium";
// Wall-clock limits only bound a hung page; every wait inside counts game frames.
const pageLimitMs = Number(args["limit-seconds"] ?? 240) * 1000;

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

const types = {
  ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};
const server = http.createServer((request, response) => {
  const wanted = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  const file = path.join(root, wanted === "/" ? "index.html" : wanted);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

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
  server.close();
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
await page.goto(url, { waitUntil: "load" });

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
const play = at(menu.playButton);
await page.touchscreen.tap(play.x, play.y);
await until("the level to start after PLAY", (now) => !now.startMenuShown);
await framesLater(60);

// Throws until a section is passed: holds of growing length, each released after that many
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
    levelFrames = { frame: thrown.frame, wall: Date.now() };
  }
  await until("the throw to end", (now) => now.hasWeapon || (now.sectionsPassed ?? 0) > (before.sectionsPassed ?? 0));
  const after = await state();
  if ((after.sectionsPassed ?? 0) > 0) {
    passed = true;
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
console.log(`web test: during the level: ${fps.toFixed(1)} frames per second; a frame's step ` +
            `${shown.stepMs.toFixed(2)} ms, of which logic and physics ${shown.logicMs.toFixed(2)} ms and ` +
            `drawing calls ${shown.renderMs.toFixed(2)} ms`);
console.log(`web test: screenshot ${screenshot}`);
if (args.trace) {
  fs.writeFileSync(path.resolve(args.trace), (await page.evaluate(() => window.skythrowTrace)).join("\n") + "\n");
}
await finish(0);
