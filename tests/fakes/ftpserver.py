#!/usr/bin/env python3
"""A loopback FTP server for tests (pyftpdlib): one user with full rights on a folder.

ftpserver.py ROOT USER PASSWORD [CERTFILE KEYFILE]
With a certificate the server offers TLS (AUTH TLS) without requiring it. Prints the port
it listens on, then serves until it is killed. Each command of a session is appended to
ROOT/../ftp-commands.log (the PASS argument is never written there by pyftpdlib).
"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password = sys.argv[1:4]
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
handler = FTPHandler
if len(sys.argv) > 5:
    from pyftpdlib.handlers import TLS_FTPHandler
    handler = TLS_FTPHandler
    handler.certfile = sys.argv[4]
    handler.keyfile = sys.argv[5]
handler.authorizer = auth
handler.passive_ports = None
logging.basicConfig(filename=os.path.join(os.path.dirname(os.path.abspath(root)), "ftp-commands.log"),
                    level=logging.DEBUG)
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
