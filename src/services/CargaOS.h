#pragma once

#include "services/DocumentoOS.h"

#include <QList>
#include <QSqlRecord>
#include <optional>

// A stored service order read back: its five tables' rows, for the alter, print and lifecycle operations,
// and the document they make.
namespace pellurix {

struct DadosOS {
    QList<QSqlRecord> basico; // VEN_BASIC (VB)
    QList<QSqlRecord> cliente; // VEN_ORCA (VO)
    QList<QSqlRecord> servicos; // VEN_SERV (VS), by ORDEM
    QList<QSqlRecord> itens; // VEN_ITENS (VI), by ORDEM
    QList<QSqlRecord> planos; // VEN_PLANO (VP), by ORDEM
};

// Every row of the document with that key (lists empty when it is not stored).
DadosOS CarregaDadosParaQuerys(int chave);

// The document as the entry screen shows it again: service and part lines merged by their position,
// payment lines in order; nothing when the key is not stored.
std::optional<DocumentoOS> Carrega_Documento_OS(int chave);

} // namespace pellurix
