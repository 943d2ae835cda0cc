# A stand-in for a mail server: SMTP on 127.0.0.1 (aiosmtpd), writing what it received to the log
# file, one JSON object a line: the login ("auth": user and password) and each accepted message
# ("mail": the envelope's sender and recipients, whether the connection was under TLS, the
# headers From, To and X-Priority, the decoded subject, the text part's charset and text, and
# the attachments' decoded names, each saved as attachment<N> beside the log). Modes:
#   accept      AUTH LOGIN with any user, every message accepted
#   refuseauth  every login refused with 535
#   refusercpt  every recipient refused with 550
#   drop        the connection closed right after it is made
#   silent      the connection taken and never greeted
#   starttls    as accept, offering STARTTLS with a certificate made here by OpenSSL (written
#               as cert.pem beside the log, for the client to trust)
# Prints its port once it listens.
import asyncio
import email
import email.policy
import json
import os
import ssl
import subprocess
import sys
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

mode, log_path = sys.argv[1], sys.argv[2]
warnings.filterwarnings('ignore')
folder = os.path.dirname(log_path)


def log(entry):
    with open(log_path, 'a', encoding='utf-8') as f:
        f.write(json.dumps(entry, ensure_ascii=False) + '\n')


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword):
        log({'auth': mechanism, 'user': auth_data.login.decode('utf-8'), 'password': auth_data.password.decode('utf-8')})
    return AuthResult(success=mode != 'refuseauth', handled=False)


class Handler:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if mode == 'refusercpt':
            return '550 no such mailbox'
        envelope.rcpt_tos.append(address)
        return '250 OK'

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        text = message.get_payload()[0] if message.is_multipart() else message
        names = []
        for part in message.iter_attachments():
            names.append(part.get_filename())
            with open(os.path.join(folder, 'attachment%d' % len(names)), 'wb') as f:
                f.write(part.get_payload(decode=True))
        log({'mail': envelope.mail_from, 'rcpt': envelope.rcpt_tos, 'tls': session.ssl is not None,
             'from': message['From'], 'to': message['To'], 'priority': message['X-Priority'],
             'subject': str(message['Subject']), 'charset': text.get_content_charset(),
             'text': text.get_content(), 'attachments': names})
        return '250 accepted'


tls = None
if mode == 'starttls':
    cert, key = os.path.join(folder, 'cert.pem'), os.path.join(folder, 'key.pem')
    subprocess.run(['/usr/bin/openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert,
                    '-days', '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1'],
                   check=True, capture_output=True)
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(cert, key)


async def quiet(reader, writer):
    if mode == 'drop':
        writer.close()
        return
    await asyncio.sleep(60)


async def main():
    loop = asyncio.get_running_loop()
    if mode in ('drop', 'silent'):
        server = await asyncio.start_server(quiet, '127.0.0.1', 0)
    else:
        server = await loop.create_server(
            lambda: SMTP(Handler(), hostname='fake.smtp', tls_context=tls, authenticator=authenticator,
                         auth_require_tls=False, auth_exclude_mechanism=['PLAIN']),
            '127.0.0.1', 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()


asyncio.run(main())
