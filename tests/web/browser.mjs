// The page in headless Chromium, held like a phone in landscape: it loads without errors, a tap on
// the sound button is saved, a tap on START begins stage 1, the on-screen joystick walks the soldier
// right while the fire button shoots, the canvas draws the stage, and the sound setting is still there
// after a reload.
//   node browser.mjs <page-folder> <node_modules-folder> [screenshot.png]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { extname, join, normalize, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';

const [pageDir, modulesDir, shotPath] = process.argv.slice(2);
if (!pageDir || !modulesDir) {
    console.error('usage: node browser.mjs <page-folder> <node_modules-folder> [screenshot.png]');
    process.exit(2);
}
const puppeteer = createRequire(resolve(modulesDir, 'x.js'))('puppeteer-core');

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

// A static server for the page on this machine's loopback only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
        const body = await readFile(join(pageDir, path === '/' ? 'index.html' : path));
        res.writeHead(200, { 'Content-Type': types[extname(path)] || 'text/html' });
        res.end(body);
    } catch {
        res.writeHead(404);
        res.end();
    }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

// The colours of a PNG as Chromium writes it (8-bit RGB or RGBA, not interlaced).
function countColours(png) {
    let pos = 8;
    let width = 0, height = 0, channels = 0;
    const idat = [];
    while (pos < png.length) {
        const len = png.readUInt32BE(pos);
        const type = png.toString('ascii', pos + 4, pos + 8);
        const data = png.subarray(pos + 8, pos + 8 + len);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            channels = { 2: 3, 6: 4 }[data[9]];
        } else if (type === 'IDAT') {
            idat.push(data);
        }
        pos += 12 + len;
    }
    const raw = inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
    const colours = new Set();
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
            let p = 0;
            if (filter === 1) p = a;
            else if (filter === 2) p = b;
            else if (filter === 3) p = (a + b) >> 1;
            else if (filter === 4) {
                const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
                p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (src[i] + p) & 255;
        }
        for (let x = 0; x < width; x++) {
            colours.add((line[x * channels] << 16) | (line[x * channels + 1] << 8) | line[x * channels + 2]);
        }
        line.copy(prev);
    }
    return colours.size;
}

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
        '--disable-gpu-sandbox'],
});
let status = 1;
try {
    const page = await browser.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true, isLandscape: true });
    const errors = [];
    const snapshots = [];
    page.on('console', (m) => {
        const text = m.text();
        if (process.env.EF_WEB_DEBUG) {
            console.log(`[${m.type()}] ${text.slice(0, 300)}`);
        }
        if (m.type() === 'error') {
            errors.push(text);
        } else if (text.startsWith('{"frame"')) {
            snapshots.push(JSON.parse(text));
        }
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));

    const frames = Array.from({ length: 400 }, (_, k) => (k + 1) * 15).join(',');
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

    // Touches through the DevTools protocol, several fingers at once, at fractions of the canvas.
    const cdp = await page.createCDPSession();
    let box = null;
    const at = (fx, fy, id) => ({ x: box.x + fx * box.w, y: box.y + fy * box.h, id });
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    async function tap(fx, fy) {
        await touch('touchStart', [at(fx, fy, 1)]);
        await waitFrames(3);
        await touch('touchEnd', []);
        await waitFrames(3);
    }

    await page.goto(url, { waitUntil: 'load' });
    if (!await until('the home screen', (s) => s.state === 'home', 60)) {
        throw new Error('the page never showed the home screen; the console said:\n  ' + errors.join('\n  '));
    }
    box = await page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    check(Math.abs(box.w / box.h - 16 / 9) < 0.02 && Math.abs(box.h - 390) < 1, `the canvas fills the screen's height at 16:9 (${box.w}x${box.h})`);

    // The browser holds the sound until the first touch, then the game starts it.
    const audioState = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    const audioBefore = await audioState();
    if (process.env.EF_WEB_DEBUG) {
        console.log('audio before the first touch: ' + audioBefore);
    }

    // A player's first start shows the controls card over the home screen; GOT IT closes it for good.
    const cardOpen = (s) => (s.panels || []).includes('PanelControls');
    check(await until('the controls card', cardOpen, 10), 'the first start shows the controls card');
    await tap(0.5, 0.796);
    check(await until('the card to close', (s) => !cardOpen(s), 10), 'a tap on GOT IT closes the controls card');

    // The sound button on the home panel: its setting is saved and copied to the browser's store.
    const soundBefore = last().sound;
    await tap(0.442, 0.67);
    const audioAfter = await audioState();
    check(audioAfter === 'running', `the sound runs after the first touch (${audioBefore}, then ${audioAfter})`);
    check(await until('the sound setting', (s) => s.sound !== soundBefore, 10), 'a tap on the sound button changes the sound setting');
    const soundAfter = last().sound;
    await page.waitForFunction(() => (Module.persistCount || 0) > 0, { timeout: 10000 }).catch(() => {});
    check(await page.evaluate(() => (Module.persistCount || 0) > 0), 'the saved settings are copied to the browser\'s store');

    await tap(0.5, 0.496);
    check(await until('stage 1', (s) => s.state === 'playing' && s.level === 1, 30), 'a tap on START begins stage 1');
    await waitFrames(60);
    const startX = last().player.x;

    // Joystick to the right with one finger, the fire button tapped with another.
    const stick = [0.131, 0.76];
    await touch('touchStart', [at(stick[0], stick[1], 1)]);
    await waitFrames(2);
    await touch('touchMove', [at(stick[0] + 0.06, stick[1], 1)]);
    let shots = 0;
    for (let k = 0; k < 8; k++) {
        await touch('touchStart', [at(stick[0] + 0.06, stick[1], 1), at(0.79, 0.84, 2)]);
        await waitFrames(4);
        await touch('touchEnd', [at(stick[0] + 0.06, stick[1], 1)]);
        await waitFrames(8);
        shots = Math.max(shots, last().tags.danThuong || 0);
        if (process.env.EF_WEB_DEBUG) {
            console.log('firing: ' + JSON.stringify([last().frame, last().player.x, last().tags.danThuong]));
        }
    }
    await touch('touchEnd', []);
    const walked = last().player.x - startX;
    check(walked > 2, `the joystick walks the soldier right (${walked.toFixed(2)} units)`);
    check(shots > 0, 'the fire button shoots');

    const shot = await page.screenshot({ clip: { x: box.x, y: box.y, width: box.w, height: box.h } });
    if (shotPath) {
        writeFileSync(shotPath, shot);
    }
    const colours = countColours(Buffer.from(shot));
    check(colours >= 40, `the canvas draws the stage (${colours} colours)`);

    // After a reload the game reads the setting back from the browser's store.
    snapshots.length = 0;
    await page.reload({ waitUntil: 'load' });
    check(await until('the home screen after the reload', (s) => s.state === 'home', 60), 'the page comes back after a reload');
    check(snapshots.length > 0 && last().sound === soundAfter, `the sound setting survives a reload (${soundAfter})`);
    check(!cardOpen(last()), 'the controls card stays closed after a reload');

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

    check(errors.length === 0, 'no errors on the console:\n  ' + errors.join('\n  '));
    status = failed === 0 ? 0 : 1;
} finally {
    await browser.close();
    server.close();
}
console.log(`web_browser: ${passed} passed, ${failed} failed`);
process.exit(status);
