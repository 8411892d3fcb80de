#!/usr/bin/python3
"""A second RFC 2217 server for scripts/test-rfc2217.sh: Python's serial.rfc2217.PortManager in
front of a serial device (lumenor-sim's pseudo-terminal). Serves one connection after another on
127.0.0.1; prints the port it listens on, then runs until it is stopped.

usage: rfc2217-server.py DEVICE
"""
import socket
import sys
import threading

import serial
import serial.rfc2217


class PseudoTerminal(serial.Serial):
    """A pseudo-terminal has no modem lines: setting DTR or RTS on it fails, so it is skipped, and
    the lines it would read are all off."""

    cts = dsr = ri = cd = property(lambda self: False)

    def _update_dtr_state(self):
        try:
            super()._update_dtr_state()
        except OSError:
            pass

    def _update_rts_state(self):
        try:
            super()._update_rts_state()
        except OSError:
            pass


class Connection:
    """What PortManager writes its Telnet replies to."""

    def __init__(self, sock):
        self.sock = sock
        self.lock = threading.Lock()

    def write(self, data):
        with self.lock:
            self.sock.sendall(data)


def carry_meter_bytes(port, manager, connection, done):
    while not done.is_set():
        data = port.read(port.in_waiting or 1)
        if data:
            try:
                connection.write(b"".join(manager.escape(data)))
            except OSError:
                return


def serve_one(port, sock):
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    connection = Connection(sock)
    manager = serial.rfc2217.PortManager(port, connection)
    done = threading.Event()
    reader = threading.Thread(target=carry_meter_bytes, args=(port, manager, connection, done), daemon=True)
    reader.start()
    try:
        while True:
            data = sock.recv(4096)
            if not data:
                break
            port.write(b"".join(manager.filter(data)))
    except OSError as e:
        print("rfc2217-server:", e, file=sys.stderr, flush=True)
    finally:
        done.set()
        reader.join()
        sock.close()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    port = PseudoTerminal(sys.argv[1], 9600, timeout=0.05)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print(listener.getsockname()[1], flush=True)
    while True:
        sock, _ = listener.accept()
        serve_one(port, sock)


if __name__ == "__main__":
    main()
