#!/usr/bin/python3
"""SMTP peer of the tests, on 127.0.0.1 and a free port (printed as "PORTA <n>").

Modes: "simples" (plain SMTP, no STARTTLS), "starttls" (STARTTLS offered and required before anything
else), "tls" (TLS from the first byte), "silencioso" (accepts connections and never answers). AUTH PLAIN
and LOGIN against one user and password. It records into its folder: "comandos.log" (one line per
connection and per command, verbs only: credentials never), and per message "mensagem_<n>.eml" (raw, as
received) with "mensagem_<n>.json" (the envelope and the message as Python's email package reads it).
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--modo", required=True, choices=["simples", "starttls", "tls", "silencioso"])
    p.add_argument("--pasta", required=True)
    p.add_argument("--certificado")
    p.add_argument("--chave")
    p.add_argument("--usuario", default="")
    p.add_argument("--senha", default="")
    p.add_argument("--mecanismos", default="PLAIN,LOGIN")
    return p.parse_args()


ARGS = parse_args()


def registrar(linha):
    with open(os.path.join(ARGS.pasta, "comandos.log"), "a", encoding="utf-8") as f:
        f.write(linha + "\n")


def ler_mensagem(bruto):
    msg = email.message_from_bytes(bruto, policy=email.policy.default)
    remetente = msg["from"].addresses[0] if msg["from"] is not None else None
    corpo = msg.get_body(preferencelist=("plain",))
    anexos = []
    defeitos = [str(d) for d in msg.defects]
    for parte in msg.walk():
        defeitos += [str(d) for d in parte.defects]
    for parte in msg.iter_attachments():
        dados = parte.get_payload(decode=True) or b""
        anexos.append({
            "nome": parte.get_filename(),
            "tipo": parte.get_content_type(),
            "tamanho": len(dados),
            "sha256": hashlib.sha256(dados).hexdigest(),
        })
    return {
        "assunto": str(msg["subject"]) if msg["subject"] is not None else None,
        "remetente_nome": remetente.display_name if remetente else None,
        "remetente_endereco": remetente.addr_spec if remetente else None,
        "para": [a.addr_spec for a in msg["to"].addresses] if msg["to"] is not None else [],
        "corpo": corpo.get_content() if corpo is not None else None,
        "anexos": anexos,
        "prioridade": msg["x-priority"],
        "data": msg["date"],
        "message_id": msg["message-id"],
        "defeitos": defeitos,
    }


class Gravador:
    def __init__(self):
        self.n = 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(ARGS.pasta, "mensagem_%d" % self.n)
        bruto = envelope.original_content or envelope.content
        with open(base + ".eml", "wb") as f:
            f.write(bruto)
        try:
            lida = ler_mensagem(bruto)
        except Exception as erro:  # the test sees what the reader could not read
            lida = {"erro_leitura": repr(erro)}
        registro = {"de": envelope.mail_from, "para": envelope.rcpt_tos, "lida": lida}
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(registro, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 OK mensagem %d recebida" % self.n


def autenticar(server, session, envelope, mecanismo, dados):
    ok = (isinstance(dados, LoginPassword) and dados.login.decode("utf-8", "replace") == ARGS.usuario
          and dados.password.decode("utf-8", "replace") == ARGS.senha)
    return AuthResult(success=ok, handled=False)


class SmtpRegistrado(SMTP):
    def connection_made(self, transport):
        registrar("CONEXAO")
        super().connection_made(transport)

    async def smtp_EHLO(self, arg):
        registrar("EHLO")
        return await super().smtp_EHLO(arg)

    async def smtp_HELO(self, arg):
        registrar("HELO")
        return await super().smtp_HELO(arg)

    async def smtp_STARTTLS(self, arg):
        registrar("STARTTLS")
        return await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        registrar("AUTH " + (arg or "").split(" ")[0].upper())
        return await super().smtp_AUTH(arg)

    async def smtp_MAIL(self, arg):
        registrar("MAIL")
        return await super().smtp_MAIL(arg)

    async def smtp_RCPT(self, arg):
        registrar("RCPT")
        return await super().smtp_RCPT(arg)

    async def smtp_DATA(self, arg):
        registrar("DATA")
        return await super().smtp_DATA(arg)

    async def smtp_QUIT(self, arg):
        registrar("QUIT")
        return await super().smtp_QUIT(arg)


class Mudo(asyncio.Protocol):
    def connection_made(self, transport):
        registrar("CONEXAO")
        self.transport = transport


def contexto_tls():
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(ARGS.certificado, ARGS.chave)
    return ctx


async def principal():
    loop = asyncio.get_running_loop()
    gravador = Gravador()
    todos = {"PLAIN", "LOGIN"}
    oferecidos = {m.strip().upper() for m in ARGS.mecanismos.split(",") if m.strip()}
    excluidos = sorted(todos - oferecidos)

    if ARGS.modo == "silencioso":
        fabrica = Mudo
        ssl_servidor = None
    else:
        tls = contexto_tls() if ARGS.modo in ("starttls", "tls") else None

        def fabrica():
            return SmtpRegistrado(
                gravador,
                hostname="smtp.teste",
                tls_context=tls if ARGS.modo == "starttls" else None,
                require_starttls=ARGS.modo == "starttls",
                auth_required=bool(ARGS.usuario),
                auth_require_tls=False,
                auth_exclude_mechanism=excluidos,
                authenticator=autenticar,
                data_size_limit=64 * 1024 * 1024,
                loop=loop,
            )

        ssl_servidor = tls if ARGS.modo == "tls" else None

    servidor = await loop.create_server(fabrica, host="127.0.0.1", port=0, ssl=ssl_servidor)
    porta = servidor.sockets[0].getsockname()[1]
    sys.stdout.write("PORTA %d\n" % porta)
    sys.stdout.flush()
    await servidor.serve_forever()


if __name__ == "__main__":
    asyncio.run(principal())
