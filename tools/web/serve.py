#!/usr/bin/env python3
"""Serves the page on this machine's loopback: each file as its brotli or gzip copy (written beside it
by finish.mjs) when the browser accepts that encoding, with its type, and revalidated on every visit
(the page's service worker, not the browser's HTTP cache, keeps a build for offline play).
    python3 serve.py <page-folder> <port>"""
import http.server
import os
import sys

TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
         '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json'}


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        self.send_file(True)

    def do_HEAD(self):
        self.send_file(False)

    def send_file(self, body):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404)
            return
        accepted = [e.split(';')[0].strip() for e in self.headers.get('Accept-Encoding', '').split(',')]
        encoding = None
        for name, suffix in (('br', '.br'), ('gzip', '.gz')):
            if name in accepted and os.path.isfile(path + suffix):
                encoding = name
                break
        served = path + ('.br' if encoding == 'br' else '.gz' if encoding == 'gzip' else '')
        with open(served, 'rb') as f:
            data = f.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        if body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        if os.environ.get('EF_WEB_LOG'):
            super().log_message(format, *args)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    print(f'serving {folder} on http://127.0.0.1:{server.server_address[1]}/', flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
