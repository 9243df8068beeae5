// Reads a PNG of 8-bit RGB or RGBA, not interlaced (the sprite generator's and Chromium's screenshots),
// into RGBA pixels. Shared by the page's build (its icons) and the browser test (its screenshots).
import { inflateSync } from 'node:zlib';

export function readPng(bytes) {
    let pos = 8, width = 0, height = 0, channels = 4;
    const idat = [];
    while (pos < bytes.length) {
        const len = bytes.readUInt32BE(pos);
        const type = bytes.toString('ascii', pos + 4, pos + 8);
        const data = bytes.subarray(pos + 8, pos + 8 + len);
        if (type === 'IHDR') {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            channels = { 2: 3, 6: 4 }[data[9]];
            if (data[8] !== 8 || !channels || data[12] !== 0) {
                throw new Error('a PNG must be 8-bit RGB or RGBA, not interlaced');
            }
        } else if (type === 'IDAT') {
            idat.push(data);
        }
        pos += 12 + len;
    }
    const raw = inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const out = Buffer.alloc(width * height * 4);
    const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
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
            for (let k = 0; k < 4; k++) {
                out[(y * width + x) * 4 + k] = k < channels ? line[x * channels + k] : 255;
            }
        }
        line.copy(prev);
    }
    return { width, height, pixels: out };
}
