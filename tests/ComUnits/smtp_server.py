#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the mail tests.

    smtp_server.py FOLDER [--reject ADDRESS]... [--login USER] [--tls] [--lifetime SECONDS]

Listens on a free port and writes it to FOLDER/port once it accepts mail.
Every message it takes becomes a folder FOLDER/message-N (complete when it
appears) holding the raw message, its envelope and what it decodes to:
raw.eml, mail_from.txt, rcpt.txt (one address a line), subject.txt,
from.txt, cc.txt, organization.txt, x_mailer.txt, body.txt, body_charset.txt,
attachments.txt (one name a line) and attachments/NAME; a zip attachment is
also unpacked into attachments/NAME.d/ with its entry names, in order, in
attachments/NAME.entries.txt.

--reject makes the server refuse that recipient. --login makes it require a
login as USER with the password in the environment variable
KELVARIN_TEST_SMTP_PASSWORD. --tls makes it offer STARTTLS with a
certificate of its own making, which no client trusts. The server stops by itself after --lifetime
seconds (default 120) or when the process that started it is gone.
"""
import argparse
import asyncio
import email
import email.policy
import io
import logging
import os
import ssl
import subprocess
import warnings
import zipfile

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        out.write(text)


def decode(raw, folder):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    for header in ("subject", "from", "cc", "organization", "x-mailer"):
        write(folder, header.replace("-", "_") + ".txt", str(message.get(header, "")))
    body = message.get_body(("plain",))
    write(folder, "body.txt", body.get_content() if body else "")
    write(folder, "body_charset.txt", body.get_content_charset("") if body else "")
    names = []
    attachments = os.path.join(folder, "attachments")
    os.mkdir(attachments)
    for part in message.iter_attachments():
        name = part.get_filename()
        names.append(name)
        data = part.get_content()
        with open(os.path.join(attachments, name), "wb") as out:
            out.write(data)
        if name.lower().endswith(".zip"):
            with zipfile.ZipFile(io.BytesIO(data)) as archive:
                write(attachments, name + ".entries.txt",
                      "".join(entry + "\n" for entry in archive.namelist()))
                archive.extractall(os.path.join(attachments, name + ".d"))
    write(folder, "attachments.txt", "".join(name + "\n" for name in names))


class Handler:
    def __init__(self, folder, rejected):
        self.folder = folder
        self.rejected = {address.lower() for address in rejected}
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.rejected:
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        final = os.path.join(self.folder, "message-%d" % self.count)
        partial = final + ".partial"
        os.mkdir(partial)
        with open(os.path.join(partial, "raw.eml"), "wb") as out:
            out.write(envelope.original_content)
        write(partial, "mail_from.txt", envelope.mail_from)
        write(partial, "rcpt.txt", "".join(address + "\n" for address in envelope.rcpt_tos))
        decode(envelope.original_content, partial)
        os.rename(partial, final)
        return "250 Message accepted for delivery"


def authenticator(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False)
    return check


def untrusted_tls(folder):
    key, cert = os.path.join(folder, "tls.key"), os.path.join(folder, "tls.crt")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                   check=True, capture_output=True)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


async def serve(options):
    handler = Handler(options.folder, options.reject)
    settings = {}
    if options.tls:
        settings["tls_context"] = untrusted_tls(options.folder)
    if options.login:
        settings.update(authenticator=authenticator(options.login,
                                                    os.environ["KELVARIN_TEST_SMTP_PASSWORD"]),
                        auth_required=True, auth_require_tls=False)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="kelvarin-test", **settings), "127.0.0.1", 0)
    port_file = os.path.join(options.folder, "port")
    write(options.folder, "port.partial", str(server.sockets[0].getsockname()[1]))
    os.rename(port_file + ".partial", port_file)
    parent = os.getppid()
    for _ in range(int(options.lifetime * 10)):
        if os.getppid() != parent:
            break
        await asyncio.sleep(0.1)
    server.close()


def main():
    # The warnings about a login without TLS are the test's choice.
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").disabled = True
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--reject", action="append", default=[])
    parser.add_argument("--login")
    parser.add_argument("--tls", action="store_true")
    parser.add_argument("--lifetime", type=float, default=120)
    asyncio.run(serve(parser.parse_args()))


if __name__ == "__main__":
    main()
