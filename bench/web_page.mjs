// The page as a phone plays it, measured: the bytes of a first and a second visit; then, on the CPU as
// it is and slowed four times through the DevTools protocol (a middling phone), a kept run watched at
// 4x (the replay's steps a second, 240 when it keeps up) and stage 1 played (steps a second, 60 when it
// keeps up), each with the page's frame times and the game's own work in each frame (the time spent in
// the page's animation-frame callbacks: what must stay within the 16.7 ms of a frame at 60 frames a
// second). Headless Chromium at 844 x 390 CSS pixels, scale 3, touch; the page served by
// tools/web/serve.py.
// The kept run is stage 1's win replay kept by the web build's own node game (the same content).
//   node bench/web_page.mjs <page-folder> <node_modules-folder> <web build's eightfronts.js>
import { spawn, spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [pageDir, modulesDir, nodeGame] = process.argv.slice(2);
if (!pageDir || !modulesDir || !nodeGame) {
    console.error('usage: node bench/web_page.mjs <page-folder> <node_modules-folder> <web build\'s eightfronts.js>');
    process.exit(2);
}
const puppeteer = createRequire(resolve(modulesDir, 'x.js'))('puppeteer-core');
const here = dirname(fileURLToPath(import.meta.url));
const keptIn = mkdtempSync(join(tmpdir(), 'ef-bench-'));
spawnSync('node', ['--no-experimental-fetch', nodeGame, '--headless', '--assets', join(here, '../assets'), '--settings', keptIn,
    '--replay', join(here, '../tests/replays/stage1-win.txt')], { stdio: 'ignore', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
const run = readFileSync(join(keptIn, 'best-stage1.txt'), 'utf8');
rmSync(keptIn, { recursive: true });

const server = await new Promise((done, fail) => {
    const child = spawn('python3', [join(here, '../tools/web/serve.py'), pageDir, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    child.on('error', fail);
    child.stdout.on('data', (d) => {
        const m = /127\.0\.0\.1:(\d+)/.exec(String(d));
        if (m) done({ child, port: Number(m[1]) });
    });
});
const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
        '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox'],
});
let received = 0;
const count = async (session) => {
    await session.send('Network.enable');
    session.on('Network.loadingFinished', (e) => { received += e.encodedDataLength; });
};
browser.on('targetcreated', async (t) => {
    if (t.type() === 'service_worker') await count(await t.createCDPSession()).catch(() => {});
});
try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        window.efWork = [];
        const raf = window.requestAnimationFrame.bind(window);
        // The measuring's own callback (efOwn) is not timed.
        window.requestAnimationFrame = (cb) => raf((t) => {
            const s = performance.now();
            cb(t);
            if (!cb.efOwn) window.efWork.push(performance.now() - s);
        });
    });
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
    const cdp = await page.createCDPSession();
    await count(cdp);
    let last = null;
    page.on('console', (m) => {
        if (m.text().startsWith('{"frame"')) last = JSON.parse(m.text());
        else if (process.env.EF_WEB_DEBUG) console.log(`[${m.type()}] ${m.text().slice(0, 300)}`);
    });
    page.on('pageerror', (e) => console.log('page error: ' + e));
    const frames = Array.from({ length: 4000 }, (_, k) => (k + 1) * 5).join(',');
    const url = `http://127.0.0.1:${server.port}/?snapshots=${frames}`;
    const until = async (test) => { for (let i = 0; i < 1200 && !(last && test(last)); i++) await new Promise((r) => setTimeout(r, 50)); };
    const picture = async () => {
        const r = await page.$eval('#canvas', (c) => { const b = c.getBoundingClientRect(); return { w: b.width, h: b.height }; });
        const w = Math.min(r.w, r.h * 16 / 9), h = w * 9 / 16;
        return { x: (r.w - w) / 2, y: (r.h - h) / 2, w, h };
    };
    const tap = async (fx, fy) => {
        const b = await picture();
        const p = { x: b.x + fx * b.w, y: b.y + fy * b.h, id: 1 };
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [p] });
        await new Promise((r) => setTimeout(r, 100));
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await new Promise((r) => setTimeout(r, 200));
    };

    const t0 = Date.now();
    await page.goto(url, { waitUntil: 'load' });
    await until((s) => s.state === 'home');
    const homeAfter = Date.now() - t0;
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
    await new Promise((r) => setTimeout(r, 1000));
    const first = received;
    console.log(`first load: ${first} bytes, home screen after ${homeAfter} ms`);

    // Every animation-frame callback timed: the game's step(s) and drawing of that frame.
    const startTiming = () => page.evaluate(() => {
        window.efFrames = [];
        window.efWork = [];
        let before = performance.now();
        const tick = (now) => { window.efFrames.push(now - before); before = now; if (window.efFrames.length < 100000) requestAnimationFrame(tick); };
        tick.efOwn = true;
        requestAnimationFrame(tick);
    });
    const q = (list, at) => list[Math.min(list.length - 1, Math.floor(at * list.length))];
    const measure = async (what, rate, seconds) => {
        const f0 = last.frame, s0 = Date.now();
        await startTiming();
        await new Promise((r) => setTimeout(r, seconds * 1000));
        const steps = (last.frame - f0) / ((Date.now() - s0) / 1000);
        const { frames, work } = await page.evaluate(() => ({ frames: window.efFrames.splice(0), work: window.efWork.splice(0) }));
        frames.shift();
        frames.sort((a, b) => a - b);
        work.sort((a, b) => a - b);
        if (process.env.EF_WEB_DEBUG) console.log(JSON.stringify(last).slice(0, 200));
        console.log(`CPU ${rate}x, ${what}: ${steps.toFixed(1)} steps a second; frame ${q(frames, 0.5).toFixed(1)} ms median, ` +
            `${q(frames, 0.95).toFixed(1)} ms at the 95th percentile; the game's work ${q(work, 0.5).toFixed(2)} ms median, ` +
            `${q(work, 0.95).toFixed(2)} ms at the 95th percentile, ${q(work, 0.99).toFixed(2)} ms at the 99th, ` +
            `${work[work.length - 1].toFixed(2)} ms at most`);
    };

    await until((s) => (s.panels || []).includes('PanelControls'));
    await tap(0.5, 0.796);
    for (const rate of [1, 4]) {
        // A kept run dropped on the home screen and watched at 4x (F twice), from its start.
        await page.keyboard.press('Escape'); // the home screen, wherever the last one ended
        await until((s) => s.state === 'home');
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        last = null;
        await page.evaluate((text) => {
            const data = new DataTransfer();
            data.items.add(new File([text], 'run.txt', { type: 'text/plain' }));
            window.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        }, run);
        await until((s) => s.state === 'playing' && s.frame < 1000);
        await page.keyboard.press('f');
        await page.keyboard.press('f');
        await new Promise((r) => setTimeout(r, 1000));
        await measure('a kept run watched at 4x', rate, 6);
        await page.keyboard.press('Escape'); // leave the run
        await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    }
    await until((s) => s.state === 'home');
    await new Promise((r) => setTimeout(r, 500));
    await tap(0.5, 0.496);
    await until((s) => s.state === 'playing');
    for (const rate of [1, 4]) {
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await new Promise((r) => setTimeout(r, 1000));
        await measure('stage 1 played', rate, 5);
    }
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    server.child.kill();
    await page.setOfflineMode(true);
    const before = received;
    last = null;
    await page.goto(url, { waitUntil: 'load' });
    await until((s) => s.state === 'home');
    console.log(`second load (no server, no network): ${received - before} bytes, ` +
        (last && last.state === 'home' ? 'the home screen shows' : 'no home screen'));
} finally {
    await browser.close();
    server.child.kill();
}
