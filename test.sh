#!/bin/bash
# Installs what is missing, builds everything and runs the whole test suite (the server-mode tests start
# their own Firebird server on 127.0.0.1).
set -eu
raiz=$(cd "$(dirname "$0")" && pwd)
"$raiz/scripts/dependencias.sh" --testes
PELLURIX_WERROR=ON "$raiz/scripts/compilar.sh"

# The server-mode tests start their own Firebird server on 127.0.0.1 with the installation's SYSDBA password.
PELLURIX_FB_SENHA=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' /etc/firebird/3.0/SYSDBA.password 2>/dev/null || true)
export PELLURIX_FB_SENHA
# A server left running by the package would hold the security database the test servers need.
pkill -x firebird 2>/dev/null || true

cd "$raiz/build"
ctest --parallel "$(nproc)" --output-on-failure --timeout 300
