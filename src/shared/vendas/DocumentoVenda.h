#pragma once

#include <QString>

// The identity of a sales document: one VEN_BASIC row (order, quote, service order and its quote,
// fiscal-printer coupon, NF-e, NFC-e, NFS-e, voided fiscal number), handed between screens and routines
// as the record below.
namespace pellurix {

// Ten texts, always copied whole; an empty text is a missing value.
struct TIDDocVenda {
    QString TIPO_DOC; // "PED", "ORC", "OS", "OSO", "ECF", "NF", "NFC", "NFS"
    QString NR_PED_ORC_OS; // as stored: type + branch "00" + "-" + number (PED01-123)
    QString CHAVE_TABELA; // decimal text; when empty the document is found by type and number
    QString VINCULO_DOC; // number of the fiscal document issued for it
    QString FILIAL;
    QString CODIGO_CLIENTE;
    QString RESERVADO; // filled by no routine here; copies carry it
    QString CHAVE_NFE; // access key of the linked fiscal document
    QString TIPO_NF_VINCULADA; // "NFE" or "NFC"
    QString CHAVE_TABELA_NF_VINCULADA;

    bool operator==(const TIDDocVenda&) const = default;
};

// Type cut or filled with blanks to three characters, then the number: "OS OS01-14", "PEDPED01-123".
QString Texto_IDDocVenda(const TIDDocVenda& documento);

// Type, number and key of the row with that key (empty texts when there is none).
TIDDocVenda Monta_IDDocVenda(const QString& chave);

// A column of the document's row, found by type and number over all branches; empty when there is none.
// Asked for CHAVE_TABELA, a document that carries its own positive key answers that key, so a document
// picked from a list keeps its row even when its number occurs twice.
void Campo_Documento_Venda(const TIDDocVenda& documento, const QString& coluna, QString& valor);
// A column of the row with that key; "0" when there is none.
void Campo_VenBasic_Chave(const QString& chave, const QString& coluna, QString& valor);

} // namespace pellurix
