"""A POP3 server on 127.0.0.1 for what the test Dovecot will not do: it
serves the same messages to every session (USER and PASS taken as they
come, each connection on a thread of its own), and a message that is
endless never sends its end, only a short line every second until the
server closes."""
import socket
import threading


def mail(subject, lines):
    return (f"From: Sender <sender@example.org>\r\nTo: user@example.org\r\nSubject: {subject}\r\n"
            f"Date: Mon, 7 Dec 2026 10:00:00 +0000\r\n\r\n" + "".join(f"Line {n} of the text.\r\n"
                                                                        for n in range(lines)))


def account_on(server, name="Home"):
    """the stored settings of one account on the server, past the first start."""
    return {"FirstUse": "1", "AcntNum": "1", "AcntName1": name, "AcntServer1": "127.0.0.1",
            "AcntPort1": str(server.port), "AcntLoginID1": "user", "AcntPassword1": "secret"}


class ScriptedPop3:
    def __init__(self, messages, endless=()):
        """messages: (uid, text) pairs, text with CR LF line ends; endless:
        the numbers (from 1) of those never sent whole."""
        self.messages = [(uid, text.encode()) for uid, text in messages]
        self.endless = set(endless)
        self._closed = threading.Event()
        self._listener = socket.create_server(("127.0.0.1", 0))
        self.port = self._listener.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def close(self):
        self._closed.set()
        self._listener.close()

    def _serve(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return  # closed
            threading.Thread(target=self._connection, args=(client,), daemon=True).start()

    def _connection(self, client):
        with client, client.makefile("rb") as lines:
            try:
                self._session(client, lines)
            except OSError:
                return  # the program went

    def _session(self, client, lines):
        client.sendall(b"+OK ready\r\n")
        for raw in lines:
            verb, _, argument = raw.decode(errors="replace").strip().partition(" ")
            verb = verb.upper()
            if verb == "QUIT":
                client.sendall(b"+OK bye\r\n")
                return
            if verb in ("USER", "PASS"):
                client.sendall(b"+OK\r\n")
            elif verb == "STAT":
                total = sum(len(text) for _, text in self.messages)
                client.sendall(f"+OK {len(self.messages)} {total}\r\n".encode())
            elif verb in ("LIST", "UIDL"):
                rows = [f"{n} {len(text) if verb == 'LIST' else uid}\r\n"
                        for n, (uid, text) in enumerate(self.messages, 1)]
                client.sendall(("+OK\r\n" + "".join(rows) + ".\r\n").encode())
            elif verb == "RETR" and argument.isdigit() and 1 <= int(argument) <= len(self.messages):
                self._retr(client, int(argument))
            else:
                client.sendall(b"-ERR not here\r\n")

    def _retr(self, client, number):
        text = self.messages[number - 1][1]
        stuffed = b"\r\n".join(b"." + line if line.startswith(b".") else line
                               for line in text.removesuffix(b"\r\n").split(b"\r\n"))
        if number not in self.endless:
            client.sendall(b"+OK\r\n" + stuffed + b"\r\n.\r\n")
            return
        client.sendall(b"+OK\r\n" + stuffed + b"\r\n")
        while not self._closed.wait(1):
            client.sendall(b"still coming\r\n")
