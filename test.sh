#!/bin/bash
# Installs what is missing, builds everything and runs the whole test suite, with a Firebird server on
# 127.0.0.1:3050 for the server-mode tests.
set -eu
raiz=$(cd "$(dirname "$0")" && pwd)
"$raiz/scripts/dependencias.sh" --testes
"$raiz/scripts/compilar.sh"

# The server-mode tests need a Firebird server; start one when none listens.
if ! (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
  /usr/sbin/firebird >/dev/null 2>&1 &
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    sleep 0.5
  done
fi
export PELLURIX_FB_SERVIDOR=127.0.0.1
PELLURIX_FB_SENHA=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)
export PELLURIX_FB_SENHA

cd "$raiz/build"
ctest --parallel "$(nproc)" --output-on-failure --timeout 300
