#!/bin/sh
# Writes the INSERTs of table CIDADE from the IBGE municipality list the project keeps (db/ibge, UTF-8 CSV).
# Names are stored in capitals, as the system stores its texts.
# usage: cidades.sh [folder of municipios.csv and estados.csv]
set -eu
pasta=${1:-$(cd "$(dirname "$0")" && pwd)/ibge}
if [ ! -f "$pasta/municipios.csv" ] || [ ! -f "$pasta/estados.csv" ]; then
  echo "Lista de municípios do IBGE não encontrada em $pasta" >&2
  exit 1
fi
# States: code -> abbreviation and name in capitals without accents (the form the state look-ups compare).
awk -F, '
  FNR == 1 { sub(/^\357\273\277/, ""); next }
  FILENAME ~ /estados/ {
    nome = $3
    # byte-wise awk: accented letters as alternatives, never inside a bracket class
    gsub(/á|à|â|ã/, "a", nome); gsub(/é|ê/, "e", nome); gsub(/í/, "i", nome)
    gsub(/ó|ô|õ/, "o", nome); gsub(/ú/, "u", nome); gsub(/ç/, "c", nome)
    sigla[$1] = $2; nomeUf[$1] = toupper(nome); next
  }
  {
    nome = $2; gsub(/\047/, "\047\047", nome)
    printf "INSERT INTO CIDADE (CODIGO_MUNICIPIO_NFE, NOME_MUNICIPIO, UF, UF_SIGLA, NOME_UF) VALUES (%s, UPPER(\047%s\047), %s, \047%s\047, \047%s\047);\n", $1, nome, $6, sigla[$6], nomeUf[$6]
  }
' "$pasta/estados.csv" "$pasta/municipios.csv"
