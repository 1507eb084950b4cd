#!/bin/sh
# Installs what is missing, builds and starts Pellurix. The first start creates the installation folder
# (PELLURIX_HOME, default ~/Pellurix) with its ConfigIB.ini and an embedded demonstration database.
set -eu
raiz=$(cd "$(dirname "$0")" && pwd)
"$raiz/scripts/dependencias.sh"
"$raiz/scripts/compilar.sh" pellurix
export PELLURIX_HOME="${PELLURIX_HOME:-$HOME/Pellurix}"
mkdir -p "$PELLURIX_HOME"
exec "$raiz/build/src/app/pellurix" "$@"
