// Finishes the page emcc wrote: a last size pass over the code with binaryen's wasm-opt (where it is
// installed), the icons drawn from the game's own icon, the build's name in the page and its service
// worker, and a gzip and a brotli copy beside each file for the server to send as they are.
//   node finish.mjs page <page-folder> <source-folder> [as-built]   (as-built: no wasm-opt pass)
//   node finish.mjs wasm <file.wasm>          (the wasm-opt pass alone, for the node build)
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, deflateSync, gzipSync } from 'node:zlib';

import { readPng } from './png.mjs';

function shrinkWasm(path) {
    // The features emcc's output uses; wasm-opt would otherwise read the file as the oldest kind.
    const r = spawnSync('wasm-opt', ['-Oz', '--enable-mutable-globals', '--enable-sign-ext', path, '-o', path],
        { stdio: 'inherit' });
    if (r.error && r.error.code === 'ENOENT') {
        console.log('finish: no wasm-opt here (Debian\'s binaryen): the code stays as emcc wrote it');
        return;
    }
    if (r.status !== 0) {
        throw new Error('wasm-opt failed on ' + path);
    }
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(buf) {
    let c = 0xffffffff;
    for (const byte of buf) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
}
function writePng(image) {
    const { width, height, pixels } = image;
    const raw = Buffer.alloc((width * 4 + 1) * height);
    for (let y = 0; y < height; y++) {
        raw[y * (width * 4 + 1)] = 0;
        pixels.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
    }
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr[8] = 8;
    ihdr[9] = 6;
    return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
        chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The icon's 64 x 64 frame at the top left of its sheet, scaled by whole pixels into a square of
// `size`, centred on `background` (RGBA) where the scaled icon does not reach.
function drawIcon(sheet, scale, size, background) {
    const pixels = Buffer.alloc(size * size * 4);
    const side = 64 * scale, at = Math.floor((size - side) / 2);
    for (let y = 0; y < size; y++) {
        for (let x = 0; x < size; x++) {
            const o = (y * size + x) * 4;
            const sx = Math.floor((x - at) / scale), sy = Math.floor((y - at) / scale);
            let rgba = background;
            if (x >= at && y >= at && sx < 64 && sy < 64) {
                const i = (sy * sheet.width + sx) * 4;
                const a = sheet.pixels[i + 3] / 255;
                rgba = [0, 1, 2].map((k) => Math.round(sheet.pixels[i + k] * a + background[k] * (1 - a)));
                rgba.push(Math.max(sheet.pixels[i + 3], background[3]));
            }
            pixels.set(rgba, o);
        }
    }
    return writePng({ width: size, height: size, pixels });
}

function finishPage(dir, src, shrink) {
    if (shrink) {
        shrinkWasm(join(dir, 'index.wasm'));
    }

    const sheet = readPng(readFileSync(join(src, 'assets/sprites/icon.png')));
    const clear = [0, 0, 0, 0];
    // The frame's own dark blue, where a launcher crops the icon to its shape.
    const frame = [16, 19, 28, 255];
    writeFileSync(join(dir, 'favicon.png'), drawIcon(sheet, 1, 64, clear));
    writeFileSync(join(dir, 'apple-touch-icon.png'), drawIcon(sheet, 3, 192, frame));
    writeFileSync(join(dir, 'icon-192.png'), drawIcon(sheet, 3, 192, clear));
    writeFileSync(join(dir, 'icon-512.png'), drawIcon(sheet, 8, 512, clear));
    // Maskable: the icon inside the middle 80 % that every launcher's mask keeps.
    writeFileSync(join(dir, 'icon-maskable-512.png'), drawIcon(sheet, 6, 512, frame));
    copyFileSync(join(src, 'tools/web/manifest.webmanifest'), join(dir, 'manifest.webmanifest'));

    // The build's name: its files' contents, so a new build is a new name and an unchanged one keeps it.
    const html = readFileSync(join(dir, 'index.html'), 'utf8');
    const hash = createHash('sha256');
    for (const name of ['index.js', 'index.wasm', 'index.data', 'manifest.webmanifest']) {
        hash.update(readFileSync(join(dir, name)));
    }
    hash.update(html);
    hash.update(readFileSync(join(src, 'tools/web/sw.js')));
    const build = hash.digest('hex').slice(0, 16);
    writeFileSync(join(dir, 'index.html'), html.replaceAll('__EF_BUILD__', build));
    writeFileSync(join(dir, 'sw.js'), readFileSync(join(src, 'tools/web/sw.js'), 'utf8').replaceAll('__EF_BUILD__', build));

    for (const name of ['index.html', 'index.js', 'index.wasm', 'index.data', 'sw.js', 'manifest.webmanifest']) {
        const body = readFileSync(join(dir, name));
        writeFileSync(join(dir, name + '.gz'), gzipSync(body, { level: 9 }));
        writeFileSync(join(dir, name + '.br'), brotliCompressSync(body, {
            params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: body.length },
        }));
    }
    console.log('finish: build ' + build);
}

const [mode, ...rest] = process.argv.slice(2);
if (mode === 'page' && (rest.length === 2 || (rest.length === 3 && rest[2] === 'as-built'))) {
    finishPage(rest[0], rest[1], rest.length === 2);
} else if (mode === 'wasm' && rest.length === 1) {
    shrinkWasm(rest[0]);
} else {
    console.error('usage: node finish.mjs page <page-folder> <source-folder> [as-built] | wasm <file.wasm>');
    process.exit(2);
}
