"""A one-page HTTP server on 127.0.0.1 for the public-address tests.

Answers every GET with the status and body given on the command line; prints "READY <port>"
once it listens and serves until its standard input closes.
"""
import http.server
import sys
import threading

status = int(sys.argv[1])
body = sys.argv[2].encode("utf-8")


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.send_response(status)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *a):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print("READY %d" % server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
