/*
 * Reads VEN_BASIC rows by key, or by type and number, for code that holds a document's identity.
 * Monta_IDDocVenda builds the record from a key, and Campo_Documento_Venda takes such a record and
 * answers one column of its row.
 */
#include "shared/vendas/DocumentoVenda.h"

#include "shared/data/SqlGenerico.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
const QString kVenBasic = QStringLiteral("VEN_BASIC");
const QString kChaveTabela = QStringLiteral("CHAVE_TABELA");
} // namespace

QString Texto_IDDocVenda(const TIDDocVenda& documento)
{
    return Completa_Direita(QStringLiteral(" "), documento.TIPO_DOC, 3) + documento.NR_PED_ORC_OS;
}

TIDDocVenda Monta_IDDocVenda(const QString& chave)
{
    TIDDocVenda documento;
    // Text that is no number converts to 0, so the search then runs for key 0 instead of failing.
    QSqlQuery linha = Executa_Select(
        QStringLiteral("Select TIPO_DOC, NR_PED_ORC_OS, CHAVE_TABELA From VEN_BASIC Where CHAVE_TABELA = ?"),
        { chave.trimmed().toLongLong() });
    if (linha.next()) {
        documento.TIPO_DOC = textoDoCampo(linha, 0);
        documento.NR_PED_ORC_OS = textoDoCampo(linha, 1);
        documento.CHAVE_TABELA = textoDoCampo(linha, 2);
    }
    return documento;
}

void Campo_Documento_Venda(const TIDDocVenda& documento, const QString& coluna, QString& valor)
{
    valor = MostraCampo_Txt(kVenBasic, QStringLiteral("NR_PED_ORC_OS"), documento.NR_PED_ORC_OS, coluna,
        Condicao(QStringLiteral(" and TIPO_DOC = ?"), { documento.TIPO_DOC }));
    if (coluna.trimmed().compare(kChaveTabela, Qt::CaseInsensitive) != 0)
        return;
    // The lookup above may land on another row with the same number: with CHAVE_TABELA "812" and
    // "790" read, the answer becomes "812". An empty, zero or non-numeric key leaves the value
    // read.
    bool numerica = false;
    const qint64 propria = documento.CHAVE_TABELA.trimmed().toLongLong(&numerica);
    if (numerica && propria > 0 && QString::number(propria) != valor)
        valor = QString::number(propria);
}

void Campo_VenBasic_Chave(const QString& chave, const QString& coluna, QString& valor)
{
    valor = MostraCampo_Num(kVenBasic, kChaveTabela, chave.trimmed(), coluna);
}

} // namespace pellurix
