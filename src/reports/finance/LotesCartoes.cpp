/*
 * Builds the statement that lists card batches with their administrator, and the texts describing
 * the chosen status and date type. Consulta_Lotes checks the dates and then the two administrator
 * codes before writing any SQL, so a refused filter returns nothing. Conditions and values are
 * added in the same order: codes, status, dates.
 */
#include "reports/finance/LotesCartoes.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::relatorios {

std::optional<ConsultaRelatorio> Consulta_Lotes(const FiltroLotes& f)
{
    const QDate inicial = Valor_Data_SQL(f.dataInicial).toDate();
    const QDate final = Valor_Data_SQL(f.dataFinal).toDate();
    // Over all time the dates are neither required nor used, so blank ones pass.
    if (!f.todoPeriodo && (!inicial.isValid() || !final.isValid())) {
        ExibeMsg(QStringLiteral("Preencha corretamente as datas inici/final, |para a emissão do relatório."),
            QStringLiteral("Erro datas"), MsgErro);
        return std::nullopt;
    }
    // The second code is checked only if the first passes, so a single box appears. Both must pass
    // before they are dereferenced below.
    if (!Confere_Codigo_Inteiro(f.administradoraInicial, QStringLiteral("Código inicial do administradora"))
        || !Confere_Codigo_Inteiro(f.administradoraFinal, QStringLiteral("Código final do administradora")))
        return std::nullopt;
    ConsultaRelatorio c;
    // The join leaves out batches whose administrator has no row, and the ORDEM condition drops
    // those with zero or null.
    c.sql = QStringLiteral("select A.CODIGO as CODIGO_ADM, A.NOME as NOME_ADM, L.ORDEM, L.DATA_VENDA, L.NUMERO_LOTE, "
                           "L.VALOR_LOTE, L.DATA_BAIXA, L.FILIAL, L.SITUACAO_LOTE, L.DATA_DEPOSITO, L.VALOR_LIQUIDO, "
                           "L.TAXA, L.NR_CARTAO, L.NOME_CLIENTE "
                           "from LOTE_CART L, AD_CART A "
                           "where (L.CODIGO_ADM = A.CODIGO) and (L.ORDEM <> 0) and (L.CODIGO_ADM between ? and ?) ");
    c.valores << *Codigo_Inteiro(f.administradoraInicial) << *Codigo_Inteiro(f.administradoraFinal);
    if (f.status != StatusLote::Todos) {
        c.sql += QStringLiteral("and L.SITUACAO_LOTE = ? ");
        c.valores << QString(f.status == StatusLote::Abertos ? QStringLiteral("A") : QStringLiteral("Q"));
    }
    // Indexed by the date type: deposit, sale, settlement. A column name cannot be bound as a
    // parameter, so it is taken from this fixed list and only the dates are bound.
    static const QString colunas[] = { QStringLiteral("L.DATA_DEPOSITO"), QStringLiteral("L.DATA_VENDA"),
        QStringLiteral("L.DATA_BAIXA") };
    const QString coluna = colunas[static_cast<int>(f.tipoData)];
    if (!f.todoPeriodo) {
        c.sql += QStringLiteral("and ") + coluna + QStringLiteral(" between ? and ? ");
        c.valores << inicial << final;
    }
    // Over all time the batches follow their settlement date, whatever date type is chosen.
    c.sql += QStringLiteral("order by A.CODIGO, ") + (f.todoPeriodo ? colunas[2] : coluna);
    return c;
}

QString Texto_Status_Lote(StatusLote status)
{
    // Indexed by the status, so the order must follow StatusLote.
    static const QString textos[] = { QStringLiteral("Irá mostrar lançamentos em Aberto"),
        QStringLiteral("Irá mostrar lançamentos Quitados"), QStringLiteral("Irá mostrar lançamentos em Aberto e Quitados") };
    return textos[static_cast<int>(status)];
}

QString Texto_Tipo_Data_Lote(TipoDataLote tipo)
{
    // Must keep the same order as the column list in Consulta_Lotes, or the text would name a
    // different date from the one filtered.
    static const QString textos[] = { QStringLiteral("com data de depósito entre o período de:"),
        QStringLiteral("com data de venda entre o período de:"), QStringLiteral("com data de baixa entre o período de:") };
    return textos[static_cast<int>(tipo)];
}

} // namespace pellurix::relatorios
