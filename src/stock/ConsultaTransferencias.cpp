/*
 * Lists transfers of a period and lays one of them out as fixed-width text. Filtra_Transferencias
 * fills the headers, including the branch nicknames that Monta_Resumo prints without looking them
 * up again. Monta_Resumo itself reads the items and the people's names, so its input is a header
 * and its figures come from the database at that moment.
 */
#include "stock/ConsultaTransferencias.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix::estoque {
namespace {

// Dots that fill a text up to the width: "Ana" in 13 gets 10. A longer text gets none, as the
// count is held at 0.
QString pontos(const QString& antes, int largura)
{
    return QString(std::max(0, largura - int(antes.size())), QLatin1Char('.'));
}

QString nomeFuncionarioConsultaTransferencias(int codigo)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select NOME from FUNCIONA where CODIGO = ?"), { codigo });
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Branch 2 with nickname "Centro" gives "002-Centro.......": 17 characters for a code of up to
// three digits, which the header lines count on.
QString filialDoResumo(int codigo, const QString& apelido)
{
    const QString curto = apelido.trimmed().left(13);
    return Completa_Zeros_Esquerda(QString::number(codigo), 3) + QLatin1Char('-') + curto + pontos(curto, 13);
}

QString valorDoResumo(const Decimal& valor, int largura)
{
    return Completa_Espacos_Esquerda(formatarComMascara(valor, QStringLiteral("###,##0.00")), largura);
}

// The width covers the name and its dots only; label, code and the blank after the name come on
// top of it.
QString pessoaDoResumo(const QString& rotulo, int codigo, int largura)
{
    const QString nome = nomeFuncionarioConsultaTransferencias(codigo);
    return rotulo + Completa_Zeros_Esquerda(QString::number(codigo), 3) + QLatin1Char('-') + nome + QLatin1Char(' ')
        + pontos(nome, largura);
}

} // namespace

QList<CabecalhoTransferencia> Filtra_Transferencias(
    const QDate& inicio, const QDate& fim, FiltroStatusTransferencia status)
{
    // The order number comes from the newest sale whose TRANSF_AUTO points to the transfer, else
    // from the sale in CHAVE_VENDA. The left joins keep a transfer whose branch is not in FILIAIS,
    // with an empty nickname.
    QString sql = QStringLiteral(
        "select T.CHAVE_TRANSF, T.CHAVE_VENDA, T.NUMERO_NF, T.DATA, T.ORIGEM, T.DESTINO, T.TIPO_TRANSF, "
        "T.SOLICITADO_POR, T.EXECUTADO_POR, T.OBS, T.STATUS, T.DATA_CANCELAMENTO, T.CANCELADA_POR, "
        "coalesce((select first 1 V.NR_PED_ORC_OS from VEN_BASIC V where V.TRANSF_AUTO = T.CHAVE_TRANSF "
        "order by V.CHAVE_TABELA desc), (select V2.NR_PED_ORC_OS from VEN_BASIC V2 where V2.CHAVE_TABELA = "
        "T.CHAVE_VENDA)), O.APELIDO, D.APELIDO "
        "from TRF_BASIC T left join FILIAIS O on O.CODIGO = T.ORIGEM left join FILIAIS D on D.CODIGO = T.DESTINO "
        "where T.CHAVE_TRANSF is not null and (T.DATA >= ?) and (T.DATA <= ?)");
    // A null or empty status counts as active; Todas adds no condition.
    if (status == FiltroStatusTransferencia::Ativas)
        sql += QStringLiteral(" and ((T.STATUS = 'A') or (T.STATUS is null) or (T.STATUS = ''))");
    else if (status == FiltroStatusTransferencia::Canceladas)
        sql += QStringLiteral(" and (T.STATUS = 'C')");
    sql += QStringLiteral(" order by T.DATA, T.CHAVE_TRANSF");
    const auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); };
    QList<CabecalhoTransferencia> lista;
    QSqlQuery q = Executa_Select(sql, { data(inicio), data(fim) });
    // Fields are read by position, 0 to 15, so a change in the select list must be followed here.
    while (q.next()) {
        CabecalhoTransferencia c;
        c.chave = q.value(0).toLongLong();
        c.chaveVenda = q.value(1).toLongLong();
        c.numeroNF = q.value(2).toString();
        c.data = q.value(3).toDate();
        c.origem = q.value(4).toInt();
        c.destino = q.value(5).toInt();
        c.tipoTransf = q.value(6).toString();
        c.solicitadoPor = q.value(7).toInt();
        c.executadoPor = q.value(8).toInt();
        c.obs = q.value(9).toString();
        c.status = q.value(10).toString();
        c.dataCancelamento = q.value(11).toDate();
        c.canceladaPor = q.value(12).toInt();
        c.pedido = q.value(13).toString().trimmed();
        c.apelidoOrigem = q.value(14).toString();
        c.apelidoDestino = q.value(15).toString();
        lista.append(c);
    }
    return lista;
}

QString Status_Texto_Transferencia(const CabecalhoTransferencia& cab)
{
    return cab.cancelada() ? QStringLiteral("CANCELADA") : QStringLiteral("ATIVA");
}

QStringList Monta_Resumo(const CabecalhoTransferencia& c)
{
    const QString espaco13(13, QLatin1Char(' '));
    const QString nf = c.numeroNF.trimmed();
    const bool cancelada = c.status.trimmed() == QLatin1String("C");
    QStringList linhas;
    // Adds up to 107 columns: 24 for the number, 22 for the NF and 35 for the branch, with two
    // gaps of 13. A NF number longer than 10 characters pushes the rest to the right.
    linhas << QStringLiteral("[Transf. Nr: ") + Completa_Zeros_Esquerda(QString::number(c.chave), 6)
            + QStringLiteral(" ...]") + espaco13 + QStringLiteral("[NUMERO NF:") + nf + pontos(nf, 10)
            + QLatin1Char(']') + espaco13 + QStringLiteral("[FILIAL ORIGEM : ")
            + filialDoResumo(c.origem, c.apelidoOrigem) + QLatin1Char(']');
    // Same widths as the line above, so the brackets align; "ATIVA ..." has its dots to match the
    // nine letters of "CANCELADA".
    linhas << QStringLiteral("[Data......: ") + c.data.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(']')
            + espaco13 + QStringLiteral("[STATUS...: ")
            + (cancelada ? QStringLiteral("CANCELADA") : QStringLiteral("ATIVA ...")) + QLatin1Char(']') + espaco13
            + QStringLiteral("[FILIAL DESTINO: ") + filialDoResumo(c.destino, c.apelidoDestino) + QLatin1Char(']');
    const QString regua
        = QStringLiteral("== ============ ====== "
                         "=============================================================== ========== =========");
    linhas << regua
           << QStringLiteral("IT |  Codigo  | |Qtde| |                          Descricao                          | "
                             "|Pc.Custo| |Pc.Ven.|")
           << regua;

    Decimal custo, venda;
    int itens = 0;
    // The left join keeps an item whose product is no longer registered; its name is then blank,
    // and it still counts in the totals.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT P.NOME, T.ORDEM, T.CODIGO_PRODUTO, T.QTDE, T.VR_TOT_PCO_CUSTO, "
                                                "T.VR_TOT_PCO_VENDA FROM TRF_ITENS T LEFT JOIN PRODUTOS P ON "
                                                "P.CODIGO = T.CODIGO_PRODUTO WHERE CHAVE_TRANSF = ? ORDER BY ORDEM"),
        { c.chave });
    while (q.next()) {
        // The rule goes before each item except the first, so none is left hanging after the last.
        if (itens > 0)
            linhas << QString(107, QLatin1Char('-'));
        // Counts lines, not goods: two items with quantities 5 and 3 give 2 in "TOTAL QTD ITENS".
        ++itens;
        const Decimal custoItem = decimalDoCampo(q, 4);
        const Decimal vendaItem = decimalDoCampo(q, 5);
        custo += custoItem;
        venda += vendaItem;
        // Column widths 2, 12, 6, 63, 10 and 9 with five blanks between them make 107, and must
        // match the segments of the ruler above.
        linhas << Completa_Zeros_Esquerda(q.value(1).toString(), 2) + QLatin1Char(' ')
                + Centraliza_Texto(q.value(2).toString().trimmed(), 12) + QLatin1Char(' ')
                + Centraliza_Texto(textoCurto(decimalDoCampo(q, 3)), 6) + QLatin1Char(' ')
                + Completa_Direita(QStringLiteral(" "), q.value(0).toString(), 63) + QLatin1Char(' ')
                + valorDoResumo(custoItem, 10) + QLatin1Char(' ') + valorDoResumo(vendaItem, 9);
    }
    // 81 blanks, a label of 17 and a figure of 9 end the totals at column 107, under the last
    // column.
    const QString margem(81, QLatin1Char(' '));
    linhas << QString(107, QLatin1Char('='))
           << margem + QStringLiteral("TOTAL QTD ITENS: ") + Completa_Espacos_Esquerda(QString::number(itens), 9)
           << margem + QStringLiteral("TOTAL PC. CUSTO: ") + valorDoResumo(custo, 9)
           << margem + QStringLiteral("TOTAL PC. VENDA: ") + valorDoResumo(venda, 9) << QString(107, QLatin1Char('-'));
    // 82 fills the line: label 19, code and dash 4, name with dots 82, a blank and the bracket
    // make 107.
    linhas << pessoaDoResumo(QStringLiteral("[SOLICITADA POR:   "), c.solicitadoPor, 82) + QLatin1Char(']');
    linhas << pessoaDoResumo(QStringLiteral("[ EXECUTADA POR:   "), c.executadoPor, 82) + QLatin1Char(']');
    // The name gets only 30 here, because the cancellation date shares the line.
    if (cancelada)
        linhas << pessoaDoResumo(QStringLiteral("[ CANCELADA POR:   "), c.canceladaPor, 30)
                + QStringLiteral("[CANCELADA EM: ") + c.dataCancelamento.toString(QStringLiteral("dd/MM/yyyy"))
                + QStringLiteral(" .........................]");
    const QString obs = c.obs.trimmed();
    // An empty observation takes a dot in place of the blank, giving an unbroken row of 87 dots. A
    // text longer than 86 characters is neither cut nor wrapped and runs past column 107.
    linhas << QStringLiteral("[OBSERVAÇÃO ...:   ") + obs + (obs.isEmpty() ? QStringLiteral(".") : QStringLiteral(" "))
            + pontos(obs, 86) + QLatin1Char(']');
    linhas << QString(107, QLatin1Char('-'));
    return linhas;
}

} // namespace pellurix::estoque
