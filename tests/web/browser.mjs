// The page in headless Chromium, held like a phone in landscape (844 x 390 CSS pixels, scale 3, touch,
// mobile), served as tools/dev.sh serves it: it loads without errors and within its byte budget, its
// first card speaks of the on-screen controls, every touch target is a fingertip wide, a tap on the
// sound button is saved, a tap on START begins stage 1, a drag from the left side bar walks the soldier
// while the right bar fires, the canvas draws the stage, the phone held upright pauses the game, the
// page offers no way to quit, it is installable, and with the server gone it loads again and plays.
// A kept run (made by the web build's node game from stage 1's win replay) is exported from the stage
// select as a download and dropped back on the page: it is watched, paused, sped up and left by touch on
// the watch bar; a file that is no run and a run of other stages are refused with one line, nothing
// changed.
//   node browser.mjs <page-folder> <node_modules-folder> <web build's eightfronts.js> [screenshot.png]
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { readPng } from '../../tools/web/png.mjs';

const [pageDir, modulesDir, nodeGame, shotPath] = process.argv.slice(2);
if (!pageDir || !modulesDir || !nodeGame) {
    console.error('usage: node browser.mjs <page-folder> <node_modules-folder> <web build\'s eightfronts.js> [screenshot.png]');
    process.exit(2);
}
const puppeteer = createRequire(resolve(modulesDir, 'x.js'))('puppeteer-core');
const here = dirname(fileURLToPath(import.meta.url));
// Stage 1's win as the game keeps it (with its "content" line), from the same build's content.
const work = mkdtempSync(join(tmpdir(), 'ef-browser-'));
spawnSync('node', ['--no-experimental-fetch', nodeGame, '--headless', '--assets', join(here, '../../assets'), '--settings', work,
    '--replay', join(here, '../replays/stage1-win.txt')], { stdio: 'ignore', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
const keptRun = readFileSync(join(work, 'best-stage1.txt'), 'utf8');
// What the first visit may fetch, every byte the browser receives counted.
const kFirstLoadBudget = 900 * 1024;
// The smallest side of a touch target, in canvas pixels of the 480 x 270 picture (44 CSS pixels on a
// phone 390 pixels tall).
const kMinTarget = 30;

let passed = 0;
let failed = 0;
function check(ok, what) {
    if (ok) {
        passed += 1;
    } else {
        failed += 1;
        console.log('FAILED: ' + what);
    }
}

// The project's own server (tools/web/serve.py): compressed copies, on a free loopback port.
function startServer() {
    return new Promise((resolvePort, reject) => {
        const child = spawn('python3', [join(here, '../../tools/web/serve.py'), pageDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
        child.on('error', reject);
        child.stdout.on('data', (d) => {
            const m = /127\.0\.0\.1:(\d+)/.exec(String(d));
            if (m) {
                resolvePort({ child, port: Number(m[1]) });
            }
        });
    });
}
const server = await startServer();
const origin = `http://127.0.0.1:${server.port}`;

// The colours of a PNG as Chromium writes it.
function countColours(png) {
    const { pixels } = readPng(png);
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) {
        colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return colours.size;
}

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox'],
});
const landscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const portrait = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };

// Every byte the browser receives, the service worker's own fetches included.
let received = 0;
async function countBytes(session) {
    await session.send('Network.enable');
    session.on('Network.loadingFinished', (e) => { received += e.encodedDataLength; });
}
browser.on('targetcreated', async (target) => {
    if (target.type() === 'service_worker') {
        await countBytes(await target.createCDPSession()).catch(() => {});
    }
});

let status = 1;
try {
    const page = await browser.newPage();
    await page.setViewport(landscape);
    const errors = [];
    const said = [];
    const snapshots = [];
    page.on('console', (m) => {
        const text = m.text();
        if (process.env.EF_WEB_DEBUG) {
            console.log(`[${m.type()}] ${text.slice(0, 300)}`);
        }
        said.push(text);
        if (m.type() === 'error') {
            errors.push(text);
        } else if (text.startsWith('{"frame"')) {
            snapshots.push(JSON.parse(text));
        }
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
    const cdp = await page.createCDPSession();
    await countBytes(cdp);

    const frames = Array.from({ length: 2000 }, (_, k) => (k + 1) * 5).join(',');
    const url = `${origin}/index.html?snapshots=${frames}`;
    const last = () => snapshots[snapshots.length - 1];
    async function until(what, test, seconds) {
        const end = Date.now() + seconds * 1000;
        while (Date.now() < end) {
            if (snapshots.length > 0 && test(last())) {
                return true;
            }
            await new Promise((r) => setTimeout(r, 50));
        }
        console.log(`timed out waiting for ${what}; last snapshot: ${JSON.stringify(last() || null).slice(0, 400)}`);
        return false;
    }
    async function waitFrames(n) {
        const start = last().frame;
        await until(`${n} frames`, (s) => s.frame >= start + n, 60);
    }

    // Touches through the DevTools protocol, several fingers at once: at fractions of the game's
    // picture (the 16:9 box in the middle of the screen), or at CSS pixels of the screen.
    let box = null;
    const at = (fx, fy, id) => ({ x: box.x + fx * box.w, y: box.y + fy * box.h, id });
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    async function tap(fx, fy) {
        await touch('touchStart', [at(fx, fy, 1)]);
        await waitFrames(3);
        await touch('touchEnd', []);
        await waitFrames(3);
    }
    async function pictureBox() {
        const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { x: b.x, y: b.y, w: b.width, h: b.height }; });
        const w = Math.min(r.w, r.h * 16 / 9), h = w * 9 / 16;
        return { x: r.x + (r.w - w) / 2, y: r.y + (r.h - h) / 2, w, h, screen: r };
    }
    // Every touch target on screen at least a fingertip on each side.
    function smallTargets(s) {
        return (s.ui || []).filter((t) => t.w < kMinTarget || t.h < kMinTarget).map((t) => `${t.name} ${t.w}x${t.h}`);
    }
    const names = (s) => (s.ui || []).map((t) => t.name);

    await page.goto(url, { waitUntil: 'load' });
    if (!await until('the home screen', (s) => s.state === 'home', 60)) {
        throw new Error('the page never showed the home screen; the console said:\n  ' + errors.join('\n  '));
    }
    box = await pictureBox();
    check(Math.abs(box.screen.w - 844) < 1 && Math.abs(box.screen.h - 390) < 1, `the canvas covers the whole screen (${box.screen.w}x${box.screen.h})`);
    check(Math.abs(box.h - 390) < 1, `the picture fills the screen's height (${box.w}x${box.h})`);

    // A page cannot close itself: no quit button, no quit question.
    check(!names(last()).includes('BtnQuit'), 'no QUIT button on the home screen: ' + names(last()).join(' '));
    check(last().hints === 'touch', `a touchscreen's first start speaks of the on-screen controls (${last().hints})`);
    check(smallTargets(last()).length === 0, 'the home screen\'s targets are a fingertip wide: ' + smallTargets(last()).join(', '));

    // The browser holds the sound until the first touch, then the game starts it.
    const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const audioBefore = await audioState();

    // A player's first start shows the controls card over the home screen; GOT IT closes it for good.
    const cardOpen = (s) => (s.panels || []).includes('PanelControls');
    check(await until('the controls card', cardOpen, 10), 'the first start shows the controls card');
    check(smallTargets(last()).length === 0, 'the card\'s button is a fingertip wide: ' + smallTargets(last()).join(', '));
    await tap(0.5, 0.796);
    check(await until('the card to close', (s) => !cardOpen(s), 10), 'a tap on GOT IT closes the controls card');

    // The first tap took the page fullscreen where the browser lets it: the setting says what is.
    await new Promise((r) => setTimeout(r, 1500));
    const readFullscreen = () => {
        const kept = FS.readdir('/persist').filter((n) => n.endsWith('.txt')).map((n) => FS.readFile('/persist/' + n, { encoding: 'utf8' })).join('\n');
        const line = /^fullscreen (\d)/m.exec(kept);
        return { real: !!document.fullscreenElement, saved: line ? Number(line[1]) : 0 };
    };
    const fullscreen = await page.evaluate(readFullscreen);
    check(fullscreen.saved === (fullscreen.real ? 1 : 0), `the fullscreen setting says what is (${JSON.stringify(fullscreen)})`);

    // SHARE and VIDEO answer (a share sheet or a copy, "NO VIDEO"), with no error on the console.
    await tap(0.087, 0.933);
    await tap(0.558, 0.678);

    // The sound button on the home panel: its setting is saved and copied to the browser's store.
    const soundBefore = last().sound;
    await tap(0.442, 0.67);
    const audioAfter = await audioState();
    check(audioAfter === 'running', `the sound runs after the first touch (${audioBefore}, then ${audioAfter})`);
    check(await until('the sound setting', (s) => s.sound !== soundBefore, 10), 'a tap on the sound button changes the sound setting');
    const soundAfter = last().sound;
    await page.waitForFunction(() => (Module.persistCount || 0) > 0, { timeout: 10000 }).catch(() => {});
    check(await page.evaluate(() => (Module.persistCount || 0) > 0), 'the saved settings are copied to the browser\'s store');

    // The options: no key rows before a key is used, and every target a fingertip wide.
    const optionsOpen = (s) => (s.panels || []).includes('PanelOptions');
    const options = last().ui.find((t) => t.name === 'BtnOptions');
    await tap((options.x + options.w / 2) / 480, (options.y + options.h / 2) / 270);
    check(await until('the options', optionsOpen, 10), 'a tap on OPTIONS opens the options');
    check(!names(last()).includes('KeyLeft'), 'the options show no key rows on a touchscreen: ' + names(last()).join(' '));
    check(smallTargets(last()).length === 0, 'the options\' targets are a fingertip wide: ' + smallTargets(last()).join(', '));
    // FULLSCREEN turns the page's fullscreen off at once, the setting follows, and the next tap counts.
    const fullscreenButton = last().ui.find((t) => t.name === 'BtnFullscreen');
    await tap((fullscreenButton.x + fullscreenButton.w / 2) / 480, (fullscreenButton.y + fullscreenButton.h / 2) / 270);
    await new Promise((r) => setTimeout(r, 1500));
    const windowed = await page.evaluate(readFullscreen);
    check(!windowed.real && windowed.saved === 0, `FULLSCREEN leaves fullscreen and says so (${JSON.stringify(windowed)})`);
    box = await pictureBox();
    const back = last().ui.find((t) => t.name === 'BtnBack');
    await tap((back.x + back.w / 2) / 480, (back.y + back.h / 2) / 270);
    check(await until('the options to close', (s) => !optionsOpen(s), 10), 'BACK closes the options');

    // The first visit, every byte counted, once the service worker keeps the build.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((r) => setTimeout(r, 1000));
    const firstLoad = received;
    console.log(`first load: ${firstLoad} bytes received`);
    check(firstLoad > 0 && firstLoad <= kFirstLoadBudget, `the first load stays within ${kFirstLoadBudget} bytes (${firstLoad})`);
    const kept = await page.evaluate(async () => {
        const names = [];
        for (const key of await caches.keys()) {
            for (const r of await (await caches.open(key)).keys()) {
                names.push(new URL(r.url).pathname);
            }
        }
        return names;
    });
    check(['/index.html', '/index.js', '/index.wasm', '/index.data'].every((n) => kept.includes(n)), 'the page keeps the build\'s files: ' + kept.join(' '));
    const installability = await cdp.send('Page.getInstallabilityErrors');
    check(installability.installabilityErrors.length === 0, 'the page is installable: ' + JSON.stringify(installability.installabilityErrors));

    await tap(0.5, 0.496);
    check(await until('stage 1', (s) => s.state === 'playing' && s.level === 1, 30), 'a tap on START begins stage 1');
    await waitFrames(60);
    check(smallTargets(last()).length === 0, 'the on-screen controls are a fingertip wide: ' + smallTargets(last()).join(', '));
    const startX = last().player.x;

    // A thumb that starts in the left side bar steers the stick; the right bar fires.
    const stick = { x: (box.x) / 2, y: box.y + 0.76 * box.h, id: 1 };
    const fire = { x: box.screen.w - box.x / 2, y: box.y + 0.9 * box.h, id: 2 };
    check(box.x > 40, `a 19.5:9 screen has side bars (${box.x.toFixed(0)} CSS px each)`);
    await touch('touchStart', [stick]);
    await waitFrames(2);
    const pushed = { ...stick, x: stick.x + 50 };
    await touch('touchMove', [pushed]);
    let shots = 0;
    for (let k = 0; k < 8; k++) {
        await touch('touchStart', [pushed, fire]);
        await waitFrames(4);
        await touch('touchEnd', [pushed]);
        await waitFrames(8);
        shots = Math.max(shots, last().tags.danThuong || 0);
    }
    await touch('touchEnd', []);
    const walked = last().player.x - startX;
    check(walked > 2, `a drag from the left side bar walks the soldier right (${walked.toFixed(2)} units)`);
    check(shots > 0, 'a tap in the right side bar fires');

    const shot = await page.screenshot();
    if (shotPath) {
        writeFileSync(shotPath, shot);
    }
    const colours = countColours(Buffer.from(shot));
    check(colours >= 40, `the canvas draws the stage (${colours} colours)`);

    // Held upright, the card covers the game: it stands still, and is paused when turned back.
    await page.setViewport(portrait);
    await new Promise((r) => setTimeout(r, 500));
    const frozenAt = last().frame;
    await new Promise((r) => setTimeout(r, 1000));
    check(last().frame - frozenAt <= 5, `the game stands still under the portrait card (${last().frame - frozenAt} frames)`);
    await page.setViewport(landscape);
    check(await until('the pause panel', (s) => s.state === 'paused', 10), 'turned back, the game is paused');

    // A key on the home screen: no quit question; the hints turn to the keys.
    snapshots.length = 0;
    await page.reload({ waitUntil: 'load' });
    check(await until('the home screen after the reload', (s) => s.state === 'home', 60), 'the page comes back after a reload');
    check(snapshots.length > 0 && last().sound === soundAfter, `the sound setting survives a reload (${soundAfter})`);
    check(!cardOpen(last()), 'the controls card stays closed after a reload');
    await page.keyboard.press('Escape');
    await waitFrames(10);
    check(!(last().panels || []).includes('PanelQuit'), 'Escape on the home screen asks no quit question');
    check(last().hints === 'keys', `once a key is used the hints speak of the keys (${last().hints})`);

    // A reload right after a change, while it may still be on its way to the store: the page comes back
    // with the value saved before or the new one, and never with a torn file.
    const warnings = [];
    page.on('console', (m) => { if (m.text().startsWith('settings:')) warnings.push(m.text()); });
    await touch('touchStart', [at(0.442, 0.67, 1)]);
    await waitFrames(2);
    await touch('touchEnd', []);
    await waitFrames(1);
    snapshots.length = 0;
    await page.reload({ waitUntil: 'load' });
    check(await until('the home screen after a reload mid-save', (s) => s.state === 'home', 60), 'the page comes back after a reload mid-save');
    check(snapshots.length > 0 && [soundBefore, soundAfter].includes(last().sound) && warnings.length === 0,
        'a reload mid-save keeps a whole settings file: ' + warnings.join('; '));

    // A kept run of stage 1 in the page's store; downloads go to a folder of the test's.
    const downloads = join(work, 'downloads');
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.waitForFunction(() => typeof FS !== 'undefined', { timeout: 20000 });
    await page.evaluate((text) => FS.writeFile('/persist/best-stage1.txt', text), keptRun);
    const tapNamed = async (name) => {
        const t = last().ui.find((u) => u.name === name);
        check(t !== undefined, `${name} is on screen: ` + names(last()).join(' '));
        if (t) {
            await tap((t.x + t.w / 2) / 480, (t.y + t.h / 2) / 270);
        }
    };
    box = await pictureBox();
    // Files dropped on the page: one that is no run and one of other stages are refused in one line on
    // the stage select, nothing else changed.
    const drop = (text) => page.evaluate((t) => {
        const data = new DataTransfer();
        data.items.add(new File([t], 'run.txt', { type: 'text/plain' }));
        window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
    }, text);
    for (const [text, line] of [['hello\n', 'this file is not a run of this game'],
        [keptRun.replace(/^content .*$/m, 'content 0123456789abcdef'), 'this run was recorded with other stages']]) {
        said.length = 0;
        const before = last().frame;
        await drop(text);
        await waitFrames(30);
        const lines = said.filter((t) => !t.startsWith('{"frame"'));
        check(lines.length === 1 && lines[0].includes(line), `a dropped file is refused in one line, "${line}": ${lines.join(' | ')}`);
        check(last().frame > before && last().state === 'home' && (last().panels || []).includes('PanelStages'), 'a refused file changes nothing, the stage select says why');
    }
    // EXPORT on the stage select downloads the kept run under its name.
    await tapNamed('BtnExport');
    const exported = join(downloads, 'eightfronts-stage1-best.txt');
    for (let i = 0; i < 100 && !existsSync(exported); i++) await new Promise((r) => setTimeout(r, 100));
    check(existsSync(exported) && readFileSync(exported, 'utf8') === keptRun, 'EXPORT downloads the kept run as it is kept');

    const keptAfter = await page.evaluate(() => FS.readFile("/persist/best-stage1.txt", { encoding: "utf8" }));
    check(keptAfter === keptRun, "the kept run is untouched by the refused files");
    // The exported run dropped back on the page is watched.
    await drop(existsSync(exported) ? readFileSync(exported, 'utf8') : keptRun);
    check(await until('the dropped run', (s) => s.state === 'playing' && s.frame < 1000, 30), 'the exported run dropped on the page is watched');

    // The watch bar by touch (its thirds of the top of the screen): pause, 2x, 4x, leave.
    const screenTap = async (x, y) => {
        await touch('touchStart', [{ x, y, id: 1 }]);
        await new Promise((r) => setTimeout(r, 100));
        await touch('touchEnd', []);
        await new Promise((r) => setTimeout(r, 300));
    };
    const rate = async () => {
        const f0 = last().frame, t0 = Date.now();
        await new Promise((r) => setTimeout(r, 2000));
        return (last().frame - f0) / ((Date.now() - t0) / 1000);
    };
    const w = box.screen.w, barY = box.screen.h * 0.05;
    await screenTap(w / 2, barY);
    const paused = await rate();
    check(paused < 3, `a tap on the bar's middle pauses the run (${paused.toFixed(1)} steps a second)`);
    await screenTap(w / 2, barY);
    const normal = await rate();
    await screenTap(w * 5 / 6, barY);
    const twice = await rate();
    await screenTap(w * 5 / 6, barY);
    const four = await rate();
    console.log(`watching: ${normal.toFixed(0)}, ${twice.toFixed(0)}, ${four.toFixed(0)} steps a second at 1x, 2x, 4x`);
    check(twice > normal * 1.5 && four > twice * 1.5, `the bar's right third speeds the run up twice and four times (${normal.toFixed(0)}, ${twice.toFixed(0)}, ${four.toFixed(0)})`);
    const watchedTo = last().frame;
    await screenTap(w / 6, barY);
    check(await until('the game after the run', (s) => s.frame < watchedTo && (s.panels || []).includes('PanelStages'), 20),
        'the bar\'s left third leaves the run for the stage select');
    check(errors.length === 0, 'no errors on the console:\n  ' + errors.join('\n  '));

    // The second visit with no server and no network: from the page's own cache, and it plays.
    server.child.kill();
    await page.setOfflineMode(true);
    const before = received;
    snapshots.length = 0;
    errors.length = 0;
    await page.goto(`${origin}/?snapshots=${frames}`, { waitUntil: 'load' });
    check(await until('the home screen offline', (s) => s.state === 'home', 60), 'the page loads again with the network cut');
    console.log(`second load: ${received - before} bytes received`);
    box = await pictureBox();
    await tap(0.5, 0.496);
    check(await until('stage 1 offline', (s) => s.state === 'playing' && s.level === 1, 30), 'offline, START begins stage 1: ' + JSON.stringify((last() || {}).panels) + ' ' + names(last() || {}).join(' '));
    status = failed === 0 ? 0 : 1;
} finally {
    await browser.close();
    server.child.kill();
    rmSync(work, { recursive: true, force: true });
}
console.log(`web_browser: ${passed} passed, ${failed} failed`);
process.exit(status);
