# An FTP server on 127.0.0.1 for the tests of the FTP client: one user with a password, whose
# home is the folder "root" beside the log with the given folder in it. Every command the
# server receives is written to the log, one JSON object a line (the password left out).
# Prints its port once it listens.
import json
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

user, password, folder, log_path = sys.argv[1:5]
root = os.path.join(os.path.dirname(log_path), 'root')
os.makedirs(os.path.join(root, folder), exist_ok=True)
lock = threading.Lock()
logging.getLogger('pyftpdlib').addHandler(logging.NullHandler())
logging.getLogger('pyftpdlib').setLevel(logging.CRITICAL)


class Handler(FTPHandler):
    auth_failed_timeout = 0.1   # a refused login answers at once

    def pre_process_command(self, line, cmd, arg):
        entry = {'cmd': cmd, 'arg': '' if cmd == 'PASS' else arg}
        with lock, open(log_path, 'a', encoding='utf-8') as f:
            f.write(json.dumps(entry, ensure_ascii=False) + '\n')
        super().pre_process_command(line, cmd, arg)


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm='elradfmw')
Handler.authorizer = authorizer
server = FTPServer(('127.0.0.1', 0), Handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
