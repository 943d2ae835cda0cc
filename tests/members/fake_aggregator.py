# A stand-in for the payment aggregator: HTTPS on 127.0.0.1 with a self-signed certificate made
# here by OpenSSL (written as cert.pem beside the log, for the client to trust). Each request is
# checked (path, content type, byte-order mark, element order, signature with the test key) and
# logged as one JSON object a line; the answers follow the modes given, one per request:
#   paid        status 0, result_code 0, signed
#   badsign     status 0, result_code 0, a wrong sign
#   status1     status 1
#   needquery   status 0, result_code 1, need_query Y
#   refused     status 0, result_code 1, need_query N
#   userpaying  a query reply with trade_state USERPAYING, total_fee 1234
#   success     a query reply with trade_state SUCCESS
#   slow        answers only after 30 s
# Prints its port once it listens.
import hashlib
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import xml.etree.ElementTree as ET

KEY = 'test-merchant-key'
modes, log_path = sys.argv[1].split(','), sys.argv[2]
folder = os.path.dirname(log_path)
cert, key = os.path.join(folder, 'cert.pem'), os.path.join(folder, 'key.pem')
subprocess.run(['/usr/bin/openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
                '-days', '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'],
               check=True, capture_output=True)
lock = threading.Lock()
served = [0]


def sign(fields):
    text = '&'.join('%s=%s' % (k, v) for k, v in sorted(fields.items()) if v != '' and k != 'sign') + '&key=' + KEY
    return hashlib.md5(text.encode('utf-8')).hexdigest().upper()


def reply(fields, good_sign=True):
    fields = dict(fields)
    fields['sign'] = sign(fields) if good_sign else '0' * 32
    return ('<xml>' + ''.join('<%s><![CDATA[%s]]></%s>' % (k, v, k) for k, v in fields.items()) + '</xml>').encode('utf-8')


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        raw = self.rfile.read(int(self.headers.get('Content-Length', 0)))
        bom = raw.startswith(b'\xef\xbb\xbf')
        root = ET.fromstring(raw[3:] if bom else raw)
        order = [child.tag for child in root]
        fields = {child.tag: child.text or '' for child in root}
        entry = {'path': self.path, 'type': self.headers.get('Content-Type'), 'bom': bom, 'order': order,
                 'signed': fields.get('sign') == sign(fields), 'fields': fields}
        with lock:
            mode = modes[min(served[0], len(modes) - 1)]
            served[0] += 1
            with open(log_path, 'a', encoding='utf-8') as f:
                f.write(json.dumps(entry, ensure_ascii=False) + '\n')
        if mode == 'slow':
            threading.Event().wait(30)
            return
        common = {'status': '0', 'mch_id': fields.get('mch_id', ''), 'out_trade_no': fields.get('out_trade_no', '')}
        paid = dict(common, result_code='0', service=fields.get('service', ''), trade_type='pay.weixin.micropay',
                    transaction_id='T1001', out_transaction_id='W2002', time_end='20221230101500')
        answers = {
            'paid': lambda: reply(paid),
            'badsign': lambda: reply(paid, good_sign=False),
            'status1': lambda: reply({'status': '1', 'message': 'bad request'}),
            'needquery': lambda: reply(dict(common, result_code='1', need_query='Y', err_code='USERPAYING',
                                            err_msg='需要用户输入支付密码', trade_type='pay.weixin.micropay')),
            'refused': lambda: reply(dict(common, result_code='1', need_query='N', err_code='AUTHCODE_EXPIRE',
                                          err_msg='授权码已过期')),
            'userpaying': lambda: reply(dict(common, result_code='0', trade_state='USERPAYING', total_fee='1234')),
            'success': lambda: reply(dict(common, result_code='0', trade_state='SUCCESS', total_fee='1234')),
        }
        body = answers[mode]()
        self.send_response(200)
        self.send_header('Content-Type', 'text/xml; charset=UTF-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
