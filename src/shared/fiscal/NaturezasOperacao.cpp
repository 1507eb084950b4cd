/*
 * Chooses between the two tables of natures of operation by date, and builds from them the lists
 * and defaults that go with that date. The table decides the code column, the default code and
 * whether the lists are filtered, so the same date must be passed to each of these functions.
 * Questions about a CFOP go through colunaDoCfop to its NAT_OPER row, whose purpose or bar list of
 * compatible codes then narrows the natures offered. Dates arrive as screen text and are converted
 * by dataDaTela.
 */
#include "shared/fiscal/NaturezasOperacao.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kNova = QStringLiteral("NAT_OPERACAO_NOVA");
const QString kMascaraVazia = QStringLiteral("  /  /    ");

// A setting that is absent, unreadable as a date or fails to load falls back to 1 January 2024, so
// the choice of table does not fail because of it.
QDate limiteAssistente()
{
    try {
        const QString valor = Le_Config_Filial_Silencioso(
            QStringLiteral("TXT"), QStringLiteral("NFE-DATA_VERSAO_ASSISTENTE"), QStringLiteral("1"), false);
        const std::optional<QDate> data = lerData(valor.trimmed());
        if (data && data->isValid())
            return *data;
    } catch (const std::exception&) {
    }
    return QDate(2024, 1, 1);
}

// Only the exact blank mask means today. Other text that is no date gives an invalid QDate, which
// Tabela_Nat_Operacao_Data answers with the new table.
QDate dataDaTela(const QString& data)
{
    if (data == kMascaraVazia)
        return plataforma::hoje();
    return lerData(data).value_or(QDate());
}

// The codes of a bar list (|003|010| -> 003, 010).
QStringList codigosDaLista(const QString& lista)
{
    return lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// One "?" per value, so 3 gives "?,?,?". The count must equal the number of values bound for the
// list.
QString placeholders(qsizetype n)
{
    QStringList p;
    for (qsizetype i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QLatin1Char(','));
}

// Reads the query to its end. Codes are padded to three digits, so 3 is shown as "003 - ..."
// whichever table it came from.
QStringList itens(QSqlQuery& q, const QString& colunaCodigo)
{
    QStringList r;
    while (q.next())
        r << Completa_Zeros_Esquerda(q.value(colunaCodigo).toString().trimmed(), 3) + QStringLiteral(" - ")
                + q.value(QStringLiteral("DESCRICAO")).toString();
    return r;
}

// A CFOP with no stored form is answered with an empty text without a query. The statement must
// have exactly one parameter, the CFOP.
QString colunaDoCfop(const QString& cfop, const QString& sql)
{
    const QString chave = Cfop_Armazenado(cfop);
    if (chave.isEmpty())
        return {};
    return Consulta_Valor_SQL(sql, { chave }).toString();
}
} // namespace

void Tabela_Nat_Operacao_Data(bool forcarNova, QString& tabela, const QDate& emissao)
{
    // The order of the tests means that the threshold setting is read only for an unforced, valid
    // date.
    const bool nova = forcarNova || !emissao.isValid() || emissao >= limiteAssistente();
    tabela = nova ? kNova : QStringLiteral("NAT_OPERACAO");
}

bool Usa_Nat_Operacao_Nova(const QString& data)
{
    QString tabela;
    Tabela_Nat_Operacao_Data(false, tabela, dataDaTela(data));
    return tabela == kNova;
}

void Coluna_Codigo_Nat_Operacao(const QString& data, QString& coluna)
{
    coluna = Usa_Nat_Operacao_Nova(data) ? QStringLiteral("CODIGO") : QStringLiteral("ID");
}

void Codigo_Padrao_Nat_Operacao(const QString& data, QString& codigo)
{
    codigo = Usa_Nat_Operacao_Nova(data) ? QStringLiteral("003") : QStringLiteral("010");
}

QStringList Carrega_Naturezas_Operacao(const QString& data, const QString& cfop, const QString& finalidade)
{
    QString tabela;
    Tabela_Nat_Operacao_Data(false, tabela, dataDaTela(data));
    const bool nova = tabela == kNova;
    QString coluna;
    Coluna_Codigo_Nat_Operacao(data, coluna);
    QString proposito = finalidade;
    // The purpose of the CFOP replaces the one passed in, even with an empty text when the row has
    // none; the list is then built by the branch for compatible codes below.
    if (!cfop.trimmed().isEmpty())
        Finalidade_Natureza(cfop, proposito);
    QString sql;
    QVariantList valores;
    if (!proposito.trimmed().isEmpty()) {
        sql = QStringLiteral(" SELECT * FROM ") + tabela + QStringLiteral(" N ");
        if (nova) {
            sql += QStringLiteral(
                "WHERE N.FINALIDADE = ? AND N.DISPONIVEL_PARA_CRIAR_NOVO <> 'SIM' ORDER BY N.CODIGO ");
            valores << proposito;
        } else {
            // The earlier table is not filtered by purpose: both branches give all its rows in
            // order of description.
            sql += QStringLiteral(" ORDER BY N.DESCRICAO ");
        }
    } else {
        sql = QStringLiteral("Select * From ") + tabela + QStringLiteral(" N ");
        if (nova) {
            sql += QStringLiteral("WHERE N.DISPONIVEL_PARA_CRIAR_NOVO <> 'SIM' ");
            QString compativeis;
            if (!cfop.trimmed().isEmpty())
                Naturezas_Compativeis(cfop, compativeis);
            const QStringList codigos = codigosDaLista(compativeis);
            // Without a CFOP or without compatible codes the IN clause is left out, since "IN ()"
            // is not valid SQL, and the list is limited by the availability test alone.
            if (!codigos.isEmpty()) {
                sql += QStringLiteral(" AND N.CODIGO IN (") + placeholders(codigos.size()) + QStringLiteral(") ");
                for (const QString& c : codigos)
                    valores << c;
            }
        }
        sql += QStringLiteral(" Order By n.DESCRICAO ");
    }
    QSqlQuery q = Executa_Select(sql, valores);
    return itens(q, coluna);
}

QStringList Carrega_Todas_Naturezas_Operacao()
{
    QSqlQuery q = Executa_Select(QStringLiteral("Select * From NAT_OPERACAO n Order By n.DESCRICAO "));
    // This list reads the earlier table whatever the date, hence its ID column.
    return itens(q, QStringLiteral("ID"));
}

void Naturezas_Compativeis(const QString& cfop, QString& lista)
{
    lista = colunaDoCfop(
        cfop, QStringLiteral("SELECT N.NAT_OPER_COMPATIVEIS FROM NAT_OPER N WHERE N.CODIGO_NATUREZA = ?"))
                .trimmed();
}

void Natureza_Compativel_Mais_Usada(const QString& cfop, int filial, QString& codigo)
{
    codigo.clear();
    QString compativeis;
    Naturezas_Compativeis(cfop, compativeis);
    // The values are bound by position: the date and the branch come first because their
    // placeholders precede the IN list.
    QVariantList valores { limiteAssistente(), filial };
    QList<int> numeros;
    for (const QString& c : codigosDaLista(compativeis)) {
        bool ok = false;
        const int n = c.trimmed().toInt(&ok);
        // Entries that are no number are dropped from both lists, which keeps the bound values
        // equal in number to the placeholders built from `numeros`.
        if (ok)
            valores << n;
        if (ok)
            numeros << n;
    }
    if (numeros.isEmpty())
        return;
    // The inner query takes the 30 highest CHAVE_TABELA among the branch's notes from the
    // threshold date on that have status 100 and a compatible code; the outer one counts them by
    // code. With 18 notes of code 3 and 12 of code 10, the first row is 3 and the answer "|003|".
    // A tie has no further order, so either code may come first.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT X.NAT_OPERACAO, COUNT(*) FROM (SELECT FIRST 30 NF.NAT_OPERACAO, "
                                        "NF.CHAVE_TABELA FROM VEN_NF NF JOIN VEN_BASIC B ON B.CHAVE_TABELA = "
                                        "NF.CHAVE_TABELA WHERE NF.STATUS_NF = '100' AND B.TIPO_DOC = 'NF' AND "
                                        "B.DATA_EMISSAO >= ? AND B.FILIAL = ? AND NF.NAT_OPERACAO IN (")
                + placeholders(numeros.size())
                + QStringLiteral(") ORDER BY NF.CHAVE_TABELA DESC) X GROUP BY 1 ORDER BY 2 DESC"),
            valores);
    if (q.next())
        codigo = QLatin1Char('|') + Completa_Zeros_Esquerda(QString::number(q.value(0).toInt()), 3) + QLatin1Char('|');
}

void Finalidade_Natureza(const QString& cfop, QString& finalidade)
{
    finalidade
        = colunaDoCfop(cfop, QStringLiteral(" SELECT N.FINALIDADE FROM NAT_OPER N  WHERE N.CODIGO_NATUREZA = ?"));
}

// The purpose is tested in the SQL itself: the CFOP comes back only if its row also matches, so a
// non-empty text means yes. An unknown CFOP is therefore no sale.
bool Natureza_E_Venda(const QString& cfop)
{
    return !colunaDoCfop(cfop,
        QStringLiteral(" SELECT N.CODIGO_NATUREZA FROM NAT_OPER N  WHERE N.CODIGO_NATUREZA = ?   AND N.FINALIDADE = "
                       "'VENDA' "))
                .isEmpty();
}

bool Natureza_E_Devolucao(const QString& cfop)
{
    // The LIKE covers every purpose containing the word, such as DEVOLUCAO_DE_COMPRA,
    // DEVOLUCAO_DE_VENDA and DEVOLUCAO_OUTRAS.
    return !colunaDoCfop(cfop,
        QStringLiteral(" SELECT N.CODIGO_NATUREZA FROM NAT_OPER N  WHERE N.CODIGO_NATUREZA = ?   AND N.FINALIDADE "
                       "LIKE '%DEVOLUCAO%' "))
                .isEmpty();
}

void Descricao_Finalidade(const QString& finalidade, QString& texto)
{
    static const QHash<QString, QString> nomes {
        { QStringLiteral("ANULACAO_DE_VR"), QStringLiteral(u"Anulação de Valor Relativo") },
        { QStringLiteral("AQUISICAO_SERVICO"), QStringLiteral(u"Aquisição de Serviço") },
        { QStringLiteral("COMPRA"), QStringLiteral("Compra") },
        { QStringLiteral("DEVOLUCAO_DE_COMPRA"), QStringLiteral(u"Devolução de Compra") },
        { QStringLiteral("DEVOLUCAO_DE_VENDA"), QStringLiteral(u"Devolução de Venda") },
        { QStringLiteral("DEVOLUCAO_OUTRAS"), QStringLiteral(u"Devolução - Outras") },
        { QStringLiteral("EXPORTACAO"), QStringLiteral(u"Exportação") },
        { QStringLiteral("IMPORTACAO"), QStringLiteral(u"Importação") },
        { QStringLiteral("LANCAMENTO"), QStringLiteral(u"Lançamentos") },
        { QStringLiteral("OUTRAS_ENTRADAS"), QStringLiteral("Outras Entradas") },
        { QStringLiteral("OUTRAS_SAIDAS"), QStringLiteral(u"Outras Saídas") },
        { QStringLiteral("PRESTACAO_SERVICO"), QStringLiteral(u"Prestação de Serviços") },
        { QStringLiteral("REMESSA"), QStringLiteral("Remessa") },
        { QStringLiteral("RETORNO"), QStringLiteral("Retorno") },
        { QStringLiteral("TRANSFERENCIA"), QStringLiteral(u"Transferências") },
        { QStringLiteral("VENDA"), QStringLiteral("Venda") },
    };
    // A purpose without an entry is shown by its own code, so a new one in NAT_OPER still gives a
    // text.
    texto = nomes.value(finalidade, finalidade);
}

// A skipped question (2) counts as consumption. For values above 2 `texto` is left as the caller
// passed it, so it should be initialised beforehand.
void TWizardNF::GetMotivo(QString& texto) const
{
    if (Motivo == 1)
        texto = QStringLiteral("REVENDA");
    else if (Motivo == 0 || Motivo == 2)
        texto = QStringLiteral("CONSUMO");
}

} // namespace pellurix
