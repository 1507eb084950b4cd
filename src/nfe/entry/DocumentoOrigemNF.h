#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QHash>
#include <QVariantList>

// What the loading steps (a stored NF, orders, service orders, a fiscal coupon) read from the sale tables
// and share: rows by column name, the document's payment plans, the product's tax registers, the CFOP text
// of the form and the PIS/COFINS default of a document taken over.
namespace pellurix::nfe {

// One row kept by column name (upper case), each value as the system's text.
class LinhaDocumento {
public:
    LinhaDocumento() = default;
    QString texto(const QString& coluna) const { return m_valores.value(coluna.toUpper()); }
    // Blank and non-numeric texts read as 0.
    Decimal decimal(const QString& coluna) const;
    int inteiro(const QString& coluna) const { return texto(coluna).trimmed().toInt(); }
    QDate data(const QString& coluna) const;
    bool vazia() const { return m_valores.isEmpty(); }

private:
    friend QList<LinhaDocumento> Linhas_Documento(const QString& sql, const QVariantList& valores);
    QHash<QString, QString> m_valores;
};

// Every row of the query (values bound, never pasted into the text).
QList<LinhaDocumento> Linhas_Documento(const QString& sql, const QVariantList& valores);
// The first row, or an empty one.
LinhaDocumento Linha_Documento(const QString& sql, const QVariantList& valores);

// A stored CFOP ("5.102", "5,102", "5,1") as the form shows it ("5,102"); empty for blank or zero.
QString Texto_CFOP(const QString& armazenado);

// The product's register and its tax row of the branch.
struct ProdutoDocumentoNF {
    LinhaDocumento produto; // PRODUTOS
    LinhaDocumento tributos; // PRODUTOS_TRIB of the branch
};
ProdutoDocumentoNF Produto_Documento_NF(const QString& codigo, int filial);
// The variant text of an item of a stored document (VEN_GRADE); `ordem` 0 takes the product's first row.
QString Grade_Documento(qint64 chave, const QString& produto, int ordem = 0);
// The register name plus the variant text, as the items grid shows it.
QString Nome_Item_Documento(const ProdutoDocumentoNF& produto, const QString& grade);

// The document's payment plans with their names, values rounded to 2 places.
QList<PlanoNF> Planos_Documento(qint64 chave);

// The PIS/COFINS of an item taken over from another document: "07" unless the branch controls them by
// CFOP, then those of nature 5.102 (with "07" and a notice when it has none).
void PisCofins_Documento_Recuperado(ItemNF& item);
// The notice after the load when the branch controls PIS/COFINS by CFOP; `documento` names what was
// taken over ("um pedido", "um cupom fiscal").
void Aviso_PisCofins_Recuperado(const QString& documento, const QString& dentroDa);

} // namespace pellurix::nfe
