# A time server (RFC 868, TCP) on loopback for one connection: prints its
# port, then answers the value given, after an optional delay, or stays
# silent.  Usage: time_server.py VALUE [DELAY_SECONDS | silent]
import socket, struct, sys, time

server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
client, _ = server.accept()
how = sys.argv[2] if len(sys.argv) > 2 else "0"
if how == "silent":
    time.sleep(10)
else:
    time.sleep(float(how))
    client.sendall(struct.pack("!I", int(sys.argv[1])))
client.close()
