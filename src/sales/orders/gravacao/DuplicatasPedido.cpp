/*
 * Writes the receivables of a document (DUP_REC) from its payment lines. The nature of a line's
 * plan decides, through numeroDuplicata, both whether it becomes a receivable and what number it
 * carries. InserePed_Duplic does the writing for every path: the save calls it with its own
 * context, while the two entry points for a saved order rebuild a context from the stored rows and
 * ask only for the instalments still absent. All of it runs in the caller's transaction.
 */
#include "sales/orders/gravacao/DuplicatasPedido.h"

#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <optional>

namespace pellurix {

// The values InserePed_Duplic binds follow this order exactly, so both lists must change together.
const QStringList& Colunas_DupRec_Venda()
{
    static const QStringList colunas { QStringLiteral("ORDEM"), QStringLiteral("CHAVE_TABELA_VENDA"),
        QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("VALOR"),
        QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("NR_NF_OU_PEDIDO"),
        QStringLiteral("PARCELA"), QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("VALOR_RECEBIDO"),
        QStringLiteral("HISTORICO"), QStringLiteral("FORMA_PG"), QStringLiteral("FILIAL"),
        QStringLiteral("CODIGO_PORTADOR"), QStringLiteral("SITUACAO"), QStringLiteral("IMPRESSO"),
        QStringLiteral("VR_NF"), QStringLiteral("NUMERO_LCTO_BANC"), QStringLiteral("FATURADO"),
        QStringLiteral("MEIO_PGTO") };
    return colunas;
}

qint64 Proxima_Ordem_DupRec(int quantidade)
{
    // One step of the generator hands out the whole block: its last value is the block's last ORDEM.
    const qint64 ultimo
        = Consulta_Valor_SQL(QStringLiteral("select gen_id(GEN_DUP_REC_ORDEM, %1) from RDB$DATABASE").arg(quantidade))
              .toLongLong();
    // If the generator goes from 10 to 13 for a quantity of 3, the block is 11, 12 and 13 and the
    // answer is 13 - 3 + 1 = 11. Firebird generators ignore rollback, so a failed save leaves a
    // gap but never hands the same block to two workstations.
    return ultimo - quantidade + 1;
}

// Builds the receivable's number from the plan's nature; an empty answer means the line makes no
// receivable. For document 123, second of three lines: BOLETO and ACUMULATIVO give "123/02",
// PROMISSORIA "NP123-02/03", CARNE "CN123-02/03". Repoe_Duplicatas_Pedido finds instalments by
// these beginnings, so a change of format must be made there too.
QString numeroDuplicata(const QString& natureza, const QString& numero, int posicao, int quantidade)
{
    const QString pos = QStringLiteral("%1").arg(posicao, 2, 10, QLatin1Char('0'));
    const QString total = QStringLiteral("%1").arg(quantidade, 2, 10, QLatin1Char('0'));
    const QString n = natureza.trimmed();
    if (n == QLatin1String("BOLETO") || n == QLatin1String("ACUMULATIVO"))
        return numero + QLatin1Char('/') + pos;
    if (n == QLatin1String("PROMISSORIA"))
        return QStringLiteral("NP") + numero + QLatin1Char('-') + pos + QLatin1Char('/') + total;
    if (n == QLatin1String("CARNE"))
        return QStringLiteral("CN") + numero + QLatin1Char('-') + pos + QLatin1Char('/') + total;
    return {};
}

// Selects the lines that become receivables, draws their ORDEM values in one block, then inserts
// them. For a document already saved, one settled receivable is enough to stop; when only absent
// instalments are wanted, those already held are skipped one by one instead.
void InserePed_Duplic(const ContextoGravacao& c, TDescTransacao& transacao, ReceberDoDocumento documento)
{
    c.log(QStringLiteral("DUPLIC"), QStringLiteral("Vai verificar necessidade de inserir Contas a Receber"));
    if (c.nuncaGerarReceber) {
        c.log(QStringLiteral("DUPLIC"), QStringLiteral("Configuração: Nunca Gera Contas a Receber ativada"));
        return;
    }
    const TransacaoEmUso emUso(transacao);
    // A settled receivable of the document means its receivables were already dealt with.
    if (documento == ReceberDoDocumento::JaGravado
        && !MostraCampo_Txt(QStringLiteral("DUP_REC"), QStringLiteral("CHAVE_TABELA_VENDA"), QString::number(c.chave),
            QStringLiteral("NUMERO_DUPLIC"), Condicao(QStringLiteral(" AND SITUACAO = 'Q'")))
                .trimmed()
                .isEmpty())
        return;
    // Labels of the instalments the document already holds, such as "02/03", trimmed to compare
    // equal with those parcelaDa builds. It stays empty in the other modes, so nothing is skipped
    // there.
    QSet<QString> parcelasTidas;
    if (documento == ReceberDoDocumento::SoParcelasQueFaltam) {
        QSqlQuery q
            = Executa_Select(QStringLiteral("select PARCELA from DUP_REC where CHAVE_TABELA_VENDA = ?"), { c.chave });
        while (q.next())
            parcelasTidas.insert(textoDoCampo(q, 0).trimmed());
    }
    const PedidoParaGravar& p = c.pedido;
    QHash<int, QString> naturezas;
    // The receivables' payment form (the first of FORMA_PG_DUPREC, 0 when it has none) comes with a plan's
    // nature: a line becomes a receivable only when its plan was found, and so the form with it.
    std::optional<int> formaPg;
    // Reads a plan's nature once and keeps it, since several lines often share a plan. A plan not
    // found is kept too, as an empty nature, which makes no receivable and is not asked for again.
    const auto natureza = [&](int plano) {
        if (!naturezas.contains(plano)) {
            Verifica_Reconexao();
            QSqlQuery consulta
                = Executa_Select(QStringLiteral("Select NATUREZA, (Select min(CODIGO) From "
                                                "FORMA_PG_DUPREC) From PLANOS_PG Where CODIGO_PLANO = ?"),
                    { plano });
            const bool achou = consulta.next();
            naturezas.insert(plano, achou ? textoDoCampo(consulta, 0).trimmed() : QString());
            if (achou && !formaPg)
                formaPg = textoDoCampo(consulta, 1).toInt();
        }
        return naturezas.value(plano);
    };
    const QStringList& colunas = Colunas_DupRec_Venda();
    const int quantidade = int(p.planos.size());
    // The label counts every payment line, not only those that become receivables. If the first of
    // three is paid at once, the others are still "02/03" and "03/03", which keeps labels stable
    // when absent ones are written later.
    const auto parcelaDa = [quantidade](int i) {
        return QStringLiteral("%1/%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(quantidade, 2, 10, QLatin1Char('0'));
    };
    // Chosen before any number is drawn, so the block taken from the generator is exactly as long
    // as the rows to write.
    QList<int> linhas; // the payment lines that become receivables
    for (int i = 0; i < quantidade; ++i)
        if (!numeroDuplicata(natureza(p.planos.at(i).codigoPlano), c.numero, i + 1, quantidade).isEmpty()
            && !parcelasTidas.contains(parcelaDa(i)))
            linhas << i;
    if (linhas.isEmpty()) {
        c.log(QStringLiteral("DUPLIC"), QStringLiteral("Verificou necessidade de inserir Contas a Receber"));
        return;
    }
    qint64 ordem = Proxima_Ordem_DupRec(int(linhas.size()));
    for (const int i : linhas) {
        const LinhaPagamento& linha = p.planos.at(i);
        const QString duplicata = numeroDuplicata(natureza(linha.codigoPlano), c.numero, i + 1, quantidade);
        const QString parcela = parcelaDa(i);
        c.mostrar(QStringLiteral("- Inicio gravação Contas a Receber - MSG-09052015190232x - NR_DOC=") + duplicata);
        try {
            // The receivable starts open: no payment date, 0 received, SITUACAO "A".
            // NR_NF_OU_PEDIDO carries the document's number only when it is billed on issue,
            // otherwise it is empty and FATURADO is "N". HISTORICO holds the customer's name cut
            // to 40 characters, and VR_NF the total of the whole document, not of the instalment.
            InsereRegisto(c.tabela("28042015220722", QStringLiteral("DUP_REC")), colunas,
                { ordem, c.chave, p.cliente.codigo, duplicata, QVariant::fromValue(linha.valor), p.data,
                    linha.vencimento, c.faturado ? c.numero : QString(), parcela, QVariant(QMetaType(QMetaType::QDate)),
                    0, p.cliente.nome.left(40), formaPg.value_or(0), p.filial, QStringLiteral("999"),
                    QStringLiteral("A"), QStringLiteral("N"), QVariant::fromValue(p.totalLiquido),
                    QVariant(QMetaType(QMetaType::Int)), c.faturado ? QStringLiteral("S") : QStringLiteral("N"),
                    linha.codigoPlano },
                transacao);
            ++ordem;
        } catch (const ErroBanco& erro) {
            // Only a concurrency clash goes on unchanged here. A taken key is reported to the user
            // like the other errors, unlike in the detail writers.
            if (conflitoDeConcorrencia(erro))
                throw;
            c.mostrar(
                QStringLiteral("- Erro na gravação Contas a Receber - MSG-09052015190416x - NR_DOC=") + duplicata);
            c.mostrar(QStringLiteral("  Erro : ") + textoDoErro(erro));
            throw FalhaGravacao(
                QStringLiteral("Erro Gravando Contas a receber MSG-21042015152127 : ||") + textoDoErro(erro),
                QStringLiteral("ERRO"));
        }
    }
    c.log(QStringLiteral("DUPLIC"), QStringLiteral("Verificou necessidade de inserir Contas a Receber"));
}

namespace {

// The receivables of a saved live order's stored payment lines that it does not hold, inside the caller's unit; the
// order's number and its billing setting handed to `antes` first (what the caller does before they are written).
void duplicatasDosPlanosGravados(
    qint64 chavePedido, TDescTransacao& transacao, const std::function<void(const ContextoGravacao&)>& antes = {})
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery b = Executa_Select(
        QStringLiteral("select B.NR_PED_ORC_OS, B.FILIAL, B.DATA_EMISSAO, B.CODIGO_CLIENTE, B.VR_TOTAL_LIQUIDO, "
                       "O.CLIENTE from VEN_BASIC B left join VEN_ORCA O on O.CHAVE_TABELA = B.CHAVE_TABELA where "
                       "B.CHAVE_TABELA = ? and B.TIPO_DOC = 'PED' and B.VENDA = 'S' and "
                       "COALESCE(B.CANCELADO, 'N') <> 'S'"),
        { chavePedido });
    // A quote, a cancelled order or an unknown key returns no row: nothing is written and `antes`
    // is not called.
    if (!b.next())
        return;
    PedidoParaGravar pedido;
    pedido.filial = b.value(1).toInt();
    pedido.data = b.value(2).toDate();
    // An order stored without a customer is charged to customer 1.
    pedido.cliente.codigo = b.value(3).isNull() ? 1 : b.value(3).toInt();
    pedido.totalLiquido = decimalDoCampo(b, 4);
    pedido.cliente.nome = textoDoCampo(b, 5).trimmed();
    QSqlQuery planos = Executa_Select(
        QStringLiteral(
            "select ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR from VEN_PLANO where CHAVE_TABELA = ? order by ORDEM"),
        { chavePedido });
    while (planos.next())
        pedido.planos << LinhaPagamento { planos.value(0).toInt(), planos.value(1).toInt(), QString(),
            planos.value(2).toDate(), decimalDoCampo(planos, 3), QChar() };
    // The context holds a reference to `pedido`, which therefore has to be complete enough here
    // and outlive it; both are locals of this function.
    ContextoGravacao c(pedido);
    c.chave = int(chavePedido);
    c.numero = textoDoCampo(b, 0).trimmed();
    c.faturado
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-Faturar_Dcto_Emitido"), false).trimmed()
        == QLatin1String("S");
    // Runs once the number and billing setting are known, and before the two steps below for a
    // reason: what it moves back to the order counts as held when the absent instalments are
    // looked up, and it happens even where the settings forbid new receivables.
    if (antes)
        antes(c);
    c.nuncaGerarReceber
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-NuncaGerarContasReceber"), false).trimmed()
        == QLatin1String("S");
    InserePed_Duplic(c, transacao, ReceberDoDocumento::SoParcelasQueFaltam);
}

} // namespace

// Gives an order its receivables back from an invoice's key: the settled ones are moved by an
// update, then the instalments the order still does not hold are written anew from its payment
// plans.
void Repoe_Duplicatas_Pedido(qint64 chavePedido, qint64 chaveNF, TDescTransacao& transacao)
{
    // The separator closes each prefix, so order 123 matches "123/", "NP123-" and "CN123-" but not
    // the instalments of order 1234.
    duplicatasDosPlanosGravados(chavePedido, transacao, [&](const ContextoGravacao& c) {
        // Money received stays received: the order's settled instalments, known by the order's own numbering.
        RodaSqlGenerico(QStringLiteral("update DUP_REC set CHAVE_TABELA_VENDA = ?, NR_NF_OU_PEDIDO = ? where "
                                       "CHAVE_TABELA_VENDA = ? and SITUACAO = 'Q' and (NUMERO_DUPLIC starting with ? "
                                       "or NUMERO_DUPLIC starting with ? or NUMERO_DUPLIC starting with ?)"),
            transacao,
            { chavePedido, c.faturado ? c.numero : QString(), chaveNF, c.numero + QLatin1Char('/'),
                QStringLiteral("NP") + c.numero + QLatin1Char('-'),
                QStringLiteral("CN") + c.numero + QLatin1Char('-') });
    });
}

// Rebuilds an order's receivables from its stored plans. The delete has to come first, in the same
// transaction: instalments still held would be taken as present and skipped, keeping their old
// values.
void Refaz_Duplicatas_Dos_Planos(qint64 chavePedido, TDescTransacao& transacao)
{
    Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"),
        Condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { chavePedido }), transacao);
    duplicatasDosPlanosGravados(chavePedido, transacao);
}

} // namespace pellurix
