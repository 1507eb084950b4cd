#!/bin/sh
# Installs the Debian packages the build, the program and its tests need (only those missing).
# usage: scripts/dependencias.sh [--testes]
set -eu

# fonts-liberation2: the metric-compatible Arial / Courier New / Times New Roman the screens are laid out
# for (the program maps those names onto them), so a fresh machine measures text as the developers' does.
# fonts-wine: a Tahoma of the same measures for the printed documents drawn in it (loaded by the program).
pacotes="g++ lld cmake ninja-build ccache pkg-config qt6-base-dev libmariadb-dev
 firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
 libssl-dev libxml2-dev zlib1g-dev libcurl4-openssl-dev libzint-dev libzip-dev iputils-ping cups-client
 tzdata fontconfig fonts-liberation2 fonts-dejavu-core fonts-wine"
# locales: the locale definitions the NFC-e test compiles (localedef) to write a note under pt_BR as under C.
if [ "${1:-}" = "--testes" ]; then
  pacotes="$pacotes libgtest-dev firebird3.0-server socat xvfb xauth openssl xmlsec1 libxml2-utils poppler-utils python3-xlrd python3-aiosmtpd mariadb-server
 zbar-tools imagemagick locales"
fi

faltam=""
for p in $pacotes; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam="$faltam $p"
done
[ -z "$faltam" ] && exit 0

echo "Instalando:$faltam"
sudo_=""
[ "$(id -u)" -ne 0 ] && sudo_="sudo"
$sudo_ apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends $faltam
