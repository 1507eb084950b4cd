/*
 * Builds the receivables statement from its filter and prepares what is shown around and inside
 * the rows it returns. Consulta_Receber adds a condition for each filter in use and appends its
 * values at once, so the question marks and the value list stay in step. A failed check abandons
 * the half-built statement and returns nothing. Preenche_Nosso_Numero works later, on rows already
 * fetched, and needs both NOSSO_NUMERO and REF_ORCAM_NR among their columns.
 */
#include "reports/finance/DuplicatasReceber.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"

namespace pellurix::relatorios {
namespace {

// The lowest and highest salesperson codes: that whole range also keeps documents without an order.
bool faixaCompletaDeVendedores(qint64 inicial, qint64 final)
{
    // Both limits come only from FUNCIONA rows marked as salespeople. The test is equality, not
    // containment: if their codes run from 3 to 40, then 3 to 40 is the whole range, while 1 to 99
    // still counts as a restriction.
    const Condicao vendedores(QStringLiteral("and VENDEDOR = ?"), { QStringLiteral("S") });
    return inicial == MostraCampo_Min(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), vendedores).toLongLong()
        && final == MostraCampo_Max(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), vendedores).toLongLong();
}

// Each code a whole number (its box otherwise); its value appended to the statement's values.
bool codigo(const QString& texto, const QString& campo, ConsultaRelatorio& c)
{
    if (!Confere_Codigo_Inteiro(texto, campo))
        return false;
    // Relies on the check above having passed, since the optional is dereferenced directly.
    // Callers add the question mark first, and on failure they discard the whole statement, so an
    // unmatched mark never gets out.
    c.valores << *Codigo_Inteiro(texto);
    return true;
}

} // namespace

std::optional<ConsultaRelatorio> Consulta_Receber(const FiltroReceber& f, const QDate& hoje)
{
    ConsultaRelatorio c;
    // Only the columns the layouts, the text report and the screen read: every output keeps each row whole
    // in memory, and the 33 columns of DUP_REC made that store three times as large.
    c.sql = QStringLiteral(
        "select VEN_BASIC.REF_ORCAM_NR, D.ORDEM, D.NUMERO_DUPLIC, D.CODIGO_CLIENTE, D.SITUACAO, D.DATA_EMISSAO, "
        "D.DATA_VENCIMENTO, D.DATA_PAGAMENTO, D.VALOR, D.VALOR_RECEBIDO, D.NOSSO_NUMERO, "
        "case when trim(CLIENTES.NOME) = '' then CLIENTES.NOME_FANTASIA else CLIENTES.NOME end as NOME, "
        "case when trim(CLIENTES.NOME_FANTASIA) = '' then CLIENTES.NOME else CLIENTES.NOME_FANTASIA end "
        "as NOME_FANTASIA "
        "from DUP_REC D "
        "left outer join CLIENTES CLIENTES on (D.CODIGO_CLIENTE = CLIENTES.CODIGO_CLIENTE) "
        "left outer join VEN_BASIC VEN_BASIC on (D.CHAVE_TABELA_VENDA = VEN_BASIC.CHAVE_TABELA) "
        "where D.ORDEM is not null ");
    // The overdue listing is handled apart because it needs no typed dates and has no entry in
    // colunas, whose order follows the first three values of ListarReceber.
    if (f.listar == ListarReceber::EmAtraso) {
        c.sql += QStringLiteral("and D.DATA_VENCIMENTO < ? ");
        c.valores << hoje;
    } else {
        const QDate inicial = Valor_Data_SQL(f.dataInicial).toDate();
        const QDate final = Valor_Data_SQL(f.dataFinal).toDate();
        if (!inicial.isValid() || !final.isValid())
            return std::nullopt;
        static const QString colunas[] = { QStringLiteral("D.DATA_PAGAMENTO"), QStringLiteral("D.DATA_VENCIMENTO"),
            QStringLiteral("D.DATA_EMISSAO") };
        c.sql += QStringLiteral("and ") + colunas[static_cast<int>(f.listar)] + QStringLiteral(" between ? and ? ");
        // Both ends are included, as SQL between does.
        c.valores << inicial << final;
    }
    if (f.tipo != TipoReceber::Todas) {
        c.sql += QStringLiteral("and D.SITUACAO = ? ");
        c.valores << QString(f.tipo == TipoReceber::AReceber ? QStringLiteral("A") : QStringLiteral("Q"));
    }
    if (f.apenasUmCliente) {
        c.sql += QStringLiteral("and D.CODIGO_CLIENTE = ? ");
        if (!codigo(f.cliente, QStringLiteral("Cliente"), c))
            return std::nullopt;
    }
    if (f.apenasUmPortador) {
        c.sql += QStringLiteral("and D.CODIGO_PORTADOR = ? ");
        // The bank code is bound as trimmed text, with no number check and no box, unlike the
        // client code.
        c.valores << f.portador.trimmed();
    }
    // The start alone decides whether the group condition exists; once it does, the end must be a
    // whole number too. Clients without a group then drop out, because a null never satisfies
    // between.
    if (!f.grupoInicial.trimmed().isEmpty()) {
        c.sql += QStringLiteral("and CLIENTES.CODIGO_GRUPO between ? and ? ");
        if (!codigo(f.grupoInicial, QStringLiteral("Grupo de cliente inicial"), c)
            || !codigo(f.grupoFinal, QStringLiteral("Grupo de cliente final"), c))
            return std::nullopt;
    }
    // The two branch ends are independent, so filling in only one gives a range open on the other
    // side.
    if (!f.filialInicial.trimmed().isEmpty()) {
        c.sql += QStringLiteral("and D.FILIAL >= ? ");
        if (!codigo(f.filialInicial, QStringLiteral("Filial inicial"), c))
            return std::nullopt;
    }
    if (!f.filialFinal.trimmed().isEmpty()) {
        c.sql += QStringLiteral("and D.FILIAL <= ? ");
        if (!codigo(f.filialFinal, QStringLiteral("Filial final"), c))
            return std::nullopt;
    }
    // A blank at either end drops the salesperson condition altogether, and then neither code is
    // checked.
    if (!f.vendedorInicial.trimmed().isEmpty() && !f.vendedorFinal.trimmed().isEmpty()) {
        // Checked without the codigo helper, which would append the values even when the whole
        // range adds no condition and so leave them without question marks.
        if (!Confere_Codigo_Inteiro(f.vendedorInicial, QStringLiteral("Vendedor inicial"))
            || !Confere_Codigo_Inteiro(f.vendedorFinal, QStringLiteral("Vendedor final")))
            return std::nullopt;
        const qint64 inicial = *Codigo_Inteiro(f.vendedorInicial);
        const qint64 final = *Codigo_Inteiro(f.vendedorFinal);
        // The salesperson comes from the joined order, so this condition also removes documents
        // that have none. Skipping it for the whole range keeps them.
        if (!faixaCompletaDeVendedores(inicial, final)) {
            c.sql += QStringLiteral("and VEN_BASIC.CODIGO_VENDEDOR between ? and ? ");
            c.valores << inicial << final;
        }
    }
    if (f.faturados != 0) {
        c.sql += QStringLiteral("and D.FATURADO = ? ");
        // 1 selects S; any other non-zero number selects N.
        c.valores << QString(f.faturados == 1 ? QStringLiteral("S") : QStringLiteral("N"));
    }
    // Rows of equal keys in the order they were entered: left to the database, their order depended on
    // the width of the sorted rows.
    if (f.agruparPorCliente)
        c.sql += QStringLiteral("order by CLIENTES.NOME, D.ORDEM");
    else
        c.sql += QStringLiteral("order by D.DATA_VENCIMENTO, ")
            + (f.ordemPorDocumento ? QStringLiteral("D.NUMERO_DUPLIC") : QStringLiteral("CLIENTES.NOME, D.ORDEM"));
    return c;
}

QString Subtitulo_Receber(const FiltroReceber& f)
{
    // Both arrays are indexed by their enumerations, so a new or moved enumerator needs the same
    // change here. Unlike the column list of the query, listagens has a fourth entry for the
    // overdue listing.
    static const QString tipos[] = { QStringLiteral("Duplicatas à receber - "),
        QStringLiteral("Duplicatas recebidas - "), QStringLiteral("Período - ") };
    static const QString listagens[] = { QStringLiteral(" por data de baixa"), QStringLiteral(" por data de vencimento"),
        QStringLiteral(" por período de entrada"), QStringLiteral(" Duplicatas em atraso") };
    return tipos[static_cast<int>(f.tipo)] + f.dataInicial + QStringLiteral(" a ") + f.dataFinal + QLatin1Char('.')
        + listagens[static_cast<int>(f.listar)];
}

void Preenche_Nosso_Numero(LinhasRelatorio& linhas)
{
    const int nosso = int(linhas.colunas.indexOf(QStringLiteral("NOSSO_NUMERO")));
    const int referencia = int(linhas.colunas.indexOf(QStringLiteral("REF_ORCAM_NR")));
    // A result without either column is left as it is, since indexOf gives -1 and the offsets
    // below would point at wrong cells.
    if (nosso < 0 || referencia < 0)
        return;
    const int largura = int(linhas.colunas.size());
    for (int i = 0; i < linhas.quantidade(); ++i) {
        // Cells lie row after row in one flat list. With 13 columns and NOSSO_NUMERO at index 10,
        // row 2 has it at 2 * 13 + 10 = 36. The reference lets the cell be replaced in place.
        QVariant& valor = linhas.valores[i * largura + nosso];
        // Blanks count as no number. The reference is cut to 13 characters, the width the text
        // report gives this column.
        if (valor.toString().trimmed().isEmpty())
            valor = linhas.valores.at(i * largura + referencia).toString().left(13);
    }
}

QString Nome_Status_Receber(const QString& situacao)
{
    return situacao == QStringLiteral("Q") ? QStringLiteral("Quitado") : QStringLiteral("Aberto ");
}

} // namespace pellurix::relatorios
