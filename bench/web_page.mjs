// The page as a phone plays it, measured: the bytes of a first and a second visit, and in stage 1 the
// game's steps a second and the page's frame times, on the CPU as it is and slowed four times (a
// middling phone). Headless Chromium at 844 x 390 CSS pixels, scale 3, touch; the page served by
// tools/web/serve.py.
//   node bench/web_page.mjs <page-folder> <node_modules-folder>
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [pageDir, modulesDir] = process.argv.slice(2);
if (!pageDir || !modulesDir) {
    console.error('usage: node bench/web_page.mjs <page-folder> <node_modules-folder>');
    process.exit(2);
}
const puppeteer = createRequire(resolve(modulesDir, 'x.js'))('puppeteer-core');
const here = dirname(fileURLToPath(import.meta.url));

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
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
    const cdp = await page.createCDPSession();
    await count(cdp);
    let last = null;
    page.on('console', (m) => { if (m.text().startsWith('{"frame"')) last = JSON.parse(m.text()); });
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

    await until((s) => (s.panels || []).includes('PanelControls'));
    await tap(0.5, 0.796);
    await tap(0.5, 0.496);
    await until((s) => s.state === 'playing');
    for (const rate of [1, 4]) {
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await new Promise((r) => setTimeout(r, 1000));
        await page.evaluate(() => {
            window.efFrames = [];
            let before = performance.now();
            const tick = (now) => { window.efFrames.push(now - before); before = now; if (window.efFrames.length < 100000) requestAnimationFrame(tick); };
            requestAnimationFrame(tick);
        });
        const f0 = last.frame, s0 = Date.now();
        await new Promise((r) => setTimeout(r, 5000));
        const steps = (last.frame - f0) / ((Date.now() - s0) / 1000);
        const times = (await page.evaluate(() => window.efFrames.splice(0))).slice(1).sort((a, b) => a - b);
        const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
        console.log(`CPU ${rate}x: ${steps.toFixed(1)} steps a second; frame ${at(0.5).toFixed(1)} ms median, ` +
            `${at(0.95).toFixed(1)} ms at the 95th percentile, ${at(0.99).toFixed(1)} ms at the 99th`);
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
