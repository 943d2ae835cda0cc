# A stand-in for the text-message gateway: answers form posts on 127.0.0.1 and writes what it
# received, one JSON object a line, to the log file. Modes: ok (200), error (500), silent (reads
# the request and never answers). Prints its port once it listens.
import http.server
import json
import sys
import threading
import urllib.parse

mode, log_path = sys.argv[1], sys.argv[2]
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0))).decode('ascii')
        entry = {
            'method': self.command,
            'path': self.path,
            'type': self.headers.get('Content-Type'),
            'body': body,
            'fields': urllib.parse.parse_qsl(body, keep_blank_values=True),
        }
        with lock, open(log_path, 'a', encoding='utf-8') as f:
            f.write(json.dumps(entry, ensure_ascii=False) + '\n')
        if mode == 'silent':
            threading.Event().wait(30)
            return
        self.send_response(500 if mode == 'error' else 200)
        self.send_header('Content-Length', '2')
        self.end_headers()
        self.wfile.write(b'OK')

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
