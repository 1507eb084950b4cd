#!/bin/bash
# Installs what is missing, builds everything and runs the whole test suite. The server-mode tests start
# their own Firebird servers (own root, configuration, security database and port on 127.0.0.1) and stop
# them by their process id: a Firebird server already running on this machine is left alone.
set -eu
raiz=$(cd "$(dirname "$0")" && pwd)
"$raiz/scripts/dependencias.sh" --testes
PELLURIX_WERROR=ON "$raiz/scripts/compilar.sh"

cd "$raiz/build"
ctest --parallel "${PELLURIX_JOBS:-$(nproc)}" --output-on-failure --timeout 300
