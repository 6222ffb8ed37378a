#!/usr/bin/env bash
# Makes sure a Firebird 3 server answers on 127.0.0.1:3050. Debian's package
# starts it through systemd where there is one; elsewhere (containers, CI)
# it is started here under the firebird account.
set -euo pipefail

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

port_open && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi

if command -v systemctl >/dev/null && [ -d /run/systemd/system ]; then
    "${SUDO[@]}" systemctl start firebird3.0 || true
else
    "${SUDO[@]}" install -d -o firebird -g firebird -m 0770 /run/firebird3.0
    "${SUDO[@]}" su firebird -s /bin/sh -c "/usr/sbin/fbguard -daemon -forever"
fi
for _ in $(seq 1 50); do
    port_open && exit 0
    sleep 0.2
done
echo "The Firebird server did not start on 127.0.0.1:3050." >&2
exit 1
