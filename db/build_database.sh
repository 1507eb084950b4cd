#!/bin/sh
# Creates a Firebird database (dialect 3, WIN1252) from the DDL and data files of this folder.
# usage: build_database.sh TARGET.fdb [VERSION]
# Each file of tables/ holds one table: its CREATE TABLE (with its primary key) and, after the line
# "-- foreign keys", the ALTER TABLE statements of its foreign keys. All tables are created before any
# foreign key, so the files need no order among themselves. data/ is applied last, in name order.
# VERSION (default 1) is the structure version the new database records: the number of the last upgrade step
# (upgrades/README), since db/ already holds what every step brings.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
target=$1
version=${2:-1}
case $version in
  ''|*[!0-9]*) echo "versão da estrutura inválida: $version" >&2; exit 1 ;;
esac
tmp="$target.tmp.$$"
script="$target.sql.$$"
rm -f "$tmp" "$script"
trap 'rm -f "$tmp" "$script"' EXIT

{
  echo "SET SQL DIALECT 3;"
  echo "SET NAMES UTF8;"
  echo "CREATE DATABASE '$tmp' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;"
  for f in "$here"/tables/*.sql; do sed '/^-- foreign keys/,$d' "$f"; echo; done
  cat "$here/generators.sql"; echo
  echo "COMMIT;"
  for f in "$here"/tables/*.sql; do sed -n '/^-- foreign keys/,$p' "$f"; echo; done
  echo "COMMIT;"
  for f in "$here"/data/*.sql; do cat "$f"; echo; done
  "$here/cidades.sh"
  echo "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL)"
  echo "  SELECT COALESCE(MAX(CHAVE_CONFIG), 0) + 1, 'GERAL-VERSAO_ESTRUTURA_BANCO', '$version', 1 FROM CONFIG;"
  echo "COMMIT;"
} > "$script"

isql-fb -q -b -e -ch UTF8 -i "$script" > "$script.out" 2>&1 || { tail -n 40 "$script.out" >&2; rm -f "$script.out"; exit 1; }
rm -f "$script.out"
mv "$tmp" "$target"
