// Plays a recorded session back in headless chromium (index.html?session=URL) several times and
// prints the logic and physics time of a frame (the step's phases without rendering), per run and
// as min / median, so the page can be held against `skythrow --replay FILE --headless --profile`
// on the same frames. Each run is a fresh browser.
//   node tests/web/replay-profile.mjs --root build/web --session FILE [--runs 5]
//        [--js-flags "--no-liftoff"] [--chromium-args "--a|--b"] [--cpu-profile FILE.cpuprofile]
import fs from "node:fs";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { servePage } from "./serve-page.mjs";

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, arg, i, all) => (arg.startsWith("--") ? [...pairs, [arg.slice(2), all[i + 1]]] : pairs), []));
const root = path.resolve(args.root ?? "build/web");
const session = fs.readFileSync(path.resolve(args.session ?? "build/web-test/played.session.jsonl"), "utf8");
const sessionFrames = JSON.parse(session.trim().split("\n").pop()).frame;
const runs = Number(args.runs ?? 5);
// --from-frame K: only the frames after K count (the profile taken at K is subtracted).
const fromFrame = Number(args["from-frame"] ?? 0);
const chromium = args.chromium ?? process.env.CHROMIUM ?? "/usr/bin/chromium";
const extraArgs = (args["chromium-args"] ?? "").split("|").filter((arg) => arg.length > 0);
if (args["js-flags"]) {
  extraArgs.push(`--js-flags=${args["js-flags"]}`);
}

const served = await servePage(root, "/session.jsonl", () => session);
const url = `${served.origin}/index.html?session=/session.jsonl`;

const figures = [];
const laterFigures = [];
for (let run = 0; run < runs; ++run) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding", ...extraArgs],
  });
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: false },
    userAgent: "Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36",
  });
  const profiling = args["cpu-profile"] && run === 0;
  const cdp = profiling ? await page.createCDPSession() : null;
  if (cdp) {
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
    await cdp.send("Profiler.start");
  }
  const tracing = args.trace && run === 0;
  if (tracing) {
    await page.tracing.start({ path: path.resolve(args.trace),
                               categories: ["toplevel", "devtools.timeline", "v8", "v8.wasm", "disabled-by-default-v8.wasm.detailed", "gpu"] });
  }
  const started = Date.now();
  await page.goto(url, { waitUntil: "load" });
  let state;
  let before = null;
  for (;;) {
    state = await page.evaluate(() => window.skythrowTestState);
    if (state.error) {
      console.error(`replay profile: the page reports an error: ${state.error}`);
      process.exit(1);
    }
    if (fromFrame > 0 && before === null && state.frame >= fromFrame && state.profile) {
      before = state.profile;
    }
    if (state.frame >= sessionFrames && state.profile) {
      break;
    }
    if (Date.now() - started > 240000) {
      console.error(`replay profile: timed out at frame ${state.frame} of ${sessionFrames}`);
      process.exit(1);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  const wallSeconds = (Date.now() - started) / 1000;
  if (tracing) {
    await page.tracing.stop();
  }
  if (cdp) {
    const { profile } = await cdp.send("Profiler.stop");
    fs.writeFileSync(path.resolve(args["cpu-profile"]), JSON.stringify(profile));
  }
  const rendering = state.phaseNames.indexOf("rendering");
  // Microseconds a frame of each phase between two of the page's profiles (from null: the start).
  const perFrameUs = (from, to) => to.phaseMs.map((ms, i) => ((ms - (from?.phaseMs[i] ?? 0)) * 1000) / (to.frames - (from?.frames ?? 0)));
  const logicOf = (phases) => phases.reduce((sum, us) => sum + us, 0) - phases[rendering];
  const whole = perFrameUs(null, state.profile);
  const logicUs = logicOf(whole);
  const laterUs = before ? logicOf(perFrameUs(before, state.profile)) : logicUs;
  figures.push(logicUs);
  laterFigures.push(laterUs);
  console.log(`replay profile: run ${run + 1}: logic and physics ${logicUs.toFixed(0)} µs a frame over ` +
              `${state.profile.frames} frames` + (before ? `, ${laterUs.toFixed(0)} µs after frame ${before.frames}` : "") +
              ` (${wallSeconds.toFixed(1)} s); ` +
              state.phaseNames.map((name, i) => `${name} ${whole[i].toFixed(0)}`).join(", "));
  await browser.close();
}
served.close();
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `min ${sorted[0].toFixed(0)} µs, median ${sorted[Math.floor(sorted.length / 2)].toFixed(0)} µs`;
};
console.log(`replay profile: whole session ${summary(figures)}` +
            (fromFrame > 0 ? `; after frame ${fromFrame} ${summary(laterFigures)}` : "") + ` over ${runs} runs`);
