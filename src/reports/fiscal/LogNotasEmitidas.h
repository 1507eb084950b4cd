#pragma once

#include "reports/fiscal/NotasEmitidas.h"

// The "Log do Relatório" of a finished scan: the totals, then the blocks of pending documents, moved files,
// files of an unknown issuer and files that could not be read.
namespace pellurix::relatorios {

struct ListasDaVarredura {
    QStringList pendentes; // "série-número|caminho"
    QStringList movidos; // "caminho|destino"
    QStringList semEmitente; // "Emitente: <cnpj> Arquivo: <caminho>"
    QStringList naoLidos; // "<motivo>: <arquivo>"
};

// The blocks of moved files, files of an unknown issuer and files that could not be read, each when not empty.
void Log_Arquivos_Da_Varredura(QStringList& log, const ListasDaVarredura& listas);

QStringList Log_Notas_Emitidas(ModeloNota modelo, const TotaisNotasEmitidas& totais, const ListasDaVarredura& listas);

} // namespace pellurix::relatorios
