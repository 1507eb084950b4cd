/*
 * Closes a service order: marks it closed, takes its parts from stock, writes an audit line and
 * turns its payment plan lines into receivables, all inside one transaction handed down by the
 * caller. Fecha_OS is the interactive path: it checks access, document type and cash day, then
 * runs Fecha_OS_No_Caixa, which takes the cash day and passes its shift on to
 * Fecha_OS_Na_Transacao. The request object carries key, date, settings, shift and the state seen
 * earlier, so it must be filled before the transaction work starts. Repoe_Duplicatas_OS rebuilds
 * the receivables of an order already closed, and relies on the same instalment numbering as the
 * closing.
 */
#include "services/FechaOS.h"

#include "platform/Relogio.h"
#include "sales/orders/gravacao/DuplicatasPedido.h"
#include "services/CargaOS.h"
#include "services/DocumentoOS.h"
#include "services/EstornoOS.h"
#include "services/SituacaoOS.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTituloErroFechar = QStringLiteral("ERRO FECHAR O.S.");

// The comparison is exact, so the nature must arrive trimmed, as naturezaDoPlano returns it. An
// empty or unlisted nature is not matched here and therefore leads to a receivable.
bool naoGeraNada(const QString& natureza)
{
    return natureza == QLatin1String("DINHEIRO") || natureza == QLatin1String("CHEQ VISTA");
}

QString naturezaDoPlano(const QVariant& plano)
{
    return Consulta_Valor_SQL(QStringLiteral("select P.NATUREZA from PLANOS_PG P where P.CODIGO_PLANO = ?"), { plano })
        .toString()
        .trimmed();
}

struct CabecalhoOS {
    QString numero;
    int filial = 0;
    QVariant cliente;
    QVariant totalLiquido;
    QString nomeCliente;
};

// The left join keeps an order readable when it has no VEN_ORCA row; its client name is then
// empty. When the key finds no order, the defaults come back: empty number, branch 0.
CabecalhoOS lerCabecalho(int chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("select VB.NR_PED_ORC_OS, VB.FILIAL, VB.CODIGO_CLIENTE, "
                                                "VB.VR_TOTAL_LIQUIDO, VO.CLIENTE from VEN_BASIC VB left join "
                                                "VEN_ORCA VO on VO.CHAVE_TABELA = VB.CHAVE_TABELA where "
                                                "VB.CHAVE_TABELA = ?"),
        { chave });
    CabecalhoOS c;
    if (q.next())
        c = { q.value(0).toString().trimmed(), q.value(1).toInt(), q.value(2), q.value(3),
            q.value(4).toString().trimmed() };
    return c;
}

// The value list is positional and must stay in step with Colunas_DupRec_Venda: adding or moving a
// column there means the same change here. The caller sees to it that the number is not taken,
// since nothing is checked here.
void inserirReceber(const PedidoFechamentoOS& pedido, const CabecalhoOS& os, const QSqlRecord& plano,
    const QString& numeroDuplic, int parcela, TDescTransacao& transacao)
{
    const QStringList& colunas = Colunas_DupRec_Venda();
    // Cut to 40 characters from the left, so with a long client name it is the "Parc" ending that
    // is lost. Order 4521 of CONSUMIDOR, second instalment, gives "O.S. 4521 CONSUMIDOR Parc 02".
    const QString historico = (QStringLiteral("O.S. ") + os.numero + QLatin1Char(' ') + os.nomeCliente
        + QStringLiteral(" Parc ") + QStringLiteral("%1").arg(parcela, 2, 10, QLatin1Char('0')))
                                  .left(40);
    const QVariant formaPg = MostraCampo_Min(QStringLiteral("FORMA_PG_DUPREC"), QStringLiteral("CODIGO")).toInt();
    const QDate vencimento = plano.value(QStringLiteral("VENCIMENTO")).toDate();
    // Missing dates and the empty integer go in as typed nulls, so a plan line without a valid due
    // date stores NULL.
    InsereRegisto(QStringLiteral("DUP_REC"), colunas,
        { Proxima_Ordem_DupRec(), pedido.chave, os.cliente, numeroDuplic,
            QVariant::fromValue(decimalDoValor(plano.value(QStringLiteral("VALOR")))), pedido.data,
            vencimento.isValid() ? QVariant(vencimento) : QVariant(QMetaType(QMetaType::QDate)), os.numero, QString(),
            QVariant(QMetaType(QMetaType::QDate)), 0, historico, formaPg, os.filial, QStringLiteral("999"),
            QStringLiteral("A"), QStringLiteral("N"), QVariant::fromValue(decimalDoValor(os.totalLiquido)),
            QVariant(QMetaType(QMetaType::Int)), QStringLiteral("N"),
            // The plan it was sold on, as the order's and the NF's receivables keep it: the receivables screens
            // name an open instalment by it (a bank slip is not "CARTEIRA DINHEIRO").
            plano.value(QStringLiteral("CODIGO_PLANO")) },
        transacao);
}

// Another receivable (of another order, or one this closing does not rewrite) holds the number: the
// closing stops rather than leave the order closed with an instalment missing.
void exigirNumeroLivre(const QString& numeroDuplic)
{
    if (Executa_Select(QStringLiteral("select 1 from DUP_REC where NUMERO_DUPLIC = ?"), { numeroDuplic }).next())
        throw RecusaOS(
            QStringLiteral("Conta a receber de Nr ") + numeroDuplic + QStringLiteral(" não foi gravado pois já existe"),
            QStringLiteral("ERRO GRAVAR CONTAS A RECEBER"), MsgErro);
}
} // namespace

// Both settings count as on unless the text is "N" after trimming and upper-casing, so an empty
// value means yes.
void Le_Config_Fechamento_OS(PedidoFechamentoOS& pedido)
{
    const auto diferenteDeN = [](const char* chave) {
        return Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false).trimmed().toUpper()
            != QLatin1String("N");
    };
    pedido.atualizarEstoque = diferenteDeN("OS-Atualizar_Estoque_Fechamento");
    pedido.faturar = diferenteDeN("OS-Faturar_Fechamento");
}

// The status change comes before the type check and the receivables, so a RecusaOS thrown further
// down must make the caller roll back; otherwise the order would stay closed with its work half
// done.
ResultadoFechamentoOS Fecha_OS_Na_Transacao(const PedidoFechamentoOS& pedido, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    // Taken first, by the order's door: the row stays locked until the commit, and a closing on another workstation
    // finds it closed. What the closing does to the stock is recorded with it: the reopening gives back exactly that.
    // The order's money counts in the shift that takes it now, not in one stamped earlier and closed since.
    QString atribuicoes = QStringLiteral("DATA_FECHAMENTO = ?, VENDA = 'S', ESTOQUE_OS = ?");
    // The values follow the order of the question marks in the assignments; the optional shift is
    // appended to both together. The S or N stored here comes from the same flag that decides
    // below whether the parts are taken.
    QVariantList valores { pedido.data, pedido.atualizarEstoque ? QStringLiteral("S") : QStringLiteral("N") };
    // Without a shift the column is left out of the update, and the one already stored stays.
    if (!pedido.turno.isEmpty()) {
        atribuicoes += QStringLiteral(", TURNO = ?");
        valores << pedido.turno;
    }
    Muda_Status_OS(pedido.chave, MudancaVenda::Fechar, atribuicoes, valores, pedido.vista, transacao);
    const CabecalhoOS os = lerCabecalho(pedido.chave);
    const DadosOS dados = CarregaDadosParaQuerys(pedido.chave);
    if (dados.basico.first().value(QStringLiteral("TIPO_DOC")).toString().trimmed() != kTipoOS)
        throw RecusaOS(
            QStringLiteral("Escolha uma OS e nao um Orçamento para ser fechado"), kTituloErroFechar, MsgErro);
    if (pedido.atualizarEstoque)
        BaixaItensOS(dados.itens, pedido.chave, transacao);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("FECHOU O.S. / ") + os.numero + QStringLiteral(" - NOME : ") + os.nomeCliente, transacao);
    const Condicao daVenda(QStringLiteral("where CHAVE_TABELA_VENDA = ?"), { pedido.chave });
    // A closing from the screen clears the order's receivables and cheques and writes them anew.
    // Otherwise the cheques stay untouched and just the receivables whose numbers come up again
    // are replaced, one by one in the loop.
    if (pedido.daTela) {
        Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"), daVenda, transacao);
        ExcluiRegistro(QStringLiteral("CHEQ_PRE"), daVenda, transacao);
    }
    ResultadoFechamentoOS resultado;
    int parcela = 0;
    for (const QSqlRecord& plano : dados.planos) {
        // With a cash line first and a credit line second, the credit line becomes instalment 02
        // although no 01 is written.
        ++parcela; // every line counts, whatever its nature
        const QString natureza = naturezaDoPlano(plano.value(QStringLiteral("CODIGO_PLANO")));
        if (naoGeraNada(natureza))
            continue;
        // Set before the cheque branch, so an order paid with pre-dated cheques also counts as
        // having generated something, even when no cheque is written here.
        resultado.gerouReceber = true;
        if (natureza == QLatin1String("CHEQ PRE")) {
            if (pedido.daTela)
                Grava_Cheques_PreDatados(pedido.cheques.value(plano.value(QStringLiteral("ORDEM")).toInt()), transacao);
            continue;
        }
        // Order 4521 with instalment 2 gives "4521/02"; the zero padding is to two digits.
        const QString numeroDuplic = os.numero + QStringLiteral("/%1").arg(parcela, 2, 10, QLatin1Char('0'));
        // Must run before the check for a free number, which looks at the whole table and would
        // otherwise stop on this order's own earlier row.
        if (!pedido.daTela)
            Exclui_Duplicatas_Receber(QStringLiteral("DUP_REC"),
                Condicao(QStringLiteral("where CHAVE_TABELA_VENDA = ? and NUMERO_DUPLIC = ?"),
                    { pedido.chave, numeroDuplic }),
                transacao);
        exigirNumeroLivre(numeroDuplic);
        inserirReceber(pedido, os, plano, numeroDuplic, parcela, transacao);
    }
    // Marks this order's receivables once, whatever the number of lines that made them.
    if (resultado.gerouReceber && pedido.faturar)
        Fatura_Duplicatas_Venda(transacao, pedido.chave, os.numero);
    // Depends on the order having plan lines, not on whether they produced a receivable.
    if (!dados.planos.isEmpty())
        AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("FORMA_PGTO"), QStringLiteral("CON_REC"),
            Condicao(QStringLiteral("where CHAVE_TABELA = ?"), { pedido.chave }), transacao);
    return resultado;
}

// Does nothing unless the key is an uncancelled OS in status F or Q; a null CANCELADO counts as
// not cancelled. Settled instalments held under chaveNF go back to the order first, so that the
// loop finds them and inserts just the missing ones. In the reverse order a paid instalment would
// be created a second time as open.
void Repoe_Duplicatas_OS(int chave, qint64 chaveNF, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("select DATA_FECHAMENTO from VEN_BASIC where CHAVE_TABELA = ? and "
                                                "TIPO_DOC = 'OS' and STATUS in ('F', 'Q') and COALESCE(CANCELADO, 'N') "
                                                "<> 'S'"),
        { chave });
    if (!q.next())
        return;
    // Key and date are enough, as inserirReceber reads nothing else from the request.
    PedidoFechamentoOS pedido;
    pedido.chave = chave;
    pedido.data = q.value(0).toDate();
    // The number is searched with its slash: "12/" finds 12/01 but not 123/01, which belongs to
    // another order.
    const CabecalhoOS os = lerCabecalho(chave);
    // Money received stays received: the order's settled instalments, known by the order's own numbering.
    RodaSqlGenerico(QStringLiteral("update DUP_REC set CHAVE_TABELA_VENDA = ?, NR_NF_OU_PEDIDO = ? where "
                                   "CHAVE_TABELA_VENDA = ? and SITUACAO = 'Q' and NUMERO_DUPLIC starting with ?"),
        transacao, { chave, os.numero, chaveNF, os.numero + QLatin1Char('/') });
    int parcela = 0;
    for (const QSqlRecord& plano : CarregaDadosParaQuerys(chave).planos) {
        // Counts before the skip, as the closing does, or the numbers would not match those of the
        // instalments already stored.
        ++parcela;
        const QString natureza = naturezaDoPlano(plano.value(QStringLiteral("CODIGO_PLANO")));
        if (naoGeraNada(natureza) || natureza == QLatin1String("CHEQ PRE"))
            continue;
        const QString numeroDuplic = os.numero + QStringLiteral("/%1").arg(parcela, 2, 10, QLatin1Char('0'));
        if (!Executa_Select(QStringLiteral("select 1 from DUP_REC where CHAVE_TABELA_VENDA = ? and NUMERO_DUPLIC = ?"),
                { chave, numeroDuplic })
                 .next())
            inserirReceber(pedido, os, plano, numeroDuplic, parcela, transacao);
    }
}

// The cash day is taken in the same transaction and before the closing, because the shift has to
// be in the request when the status update is built. When no day is returned, the request keeps
// the shift it came with.
ResultadoFechamentoOS Fecha_OS_No_Caixa(
    PedidoFechamentoOS& pedido, const LancamentoNoCaixa& caixa, TDescTransacao& transacao)
{
    if (const std::optional<DiaDeCaixa> dia = caixa.tomar(transacao))
        pedido.turno = dia->turno;
    return Fecha_OS_Na_Transacao(pedido, transacao);
}

void Lembrete_Fechamento_OS()
{
    ExibeMsg(QStringLiteral("Lembrando : Ao fechar uma O.S., vai ser gerado o contas a receber caso a forma de "
                            "pagamento seja diferente de DINHEIRO, CARTÃO OU CHEQUE"),
        QStringLiteral("FECHAR O.S."), MsgInformacao);
}

// False covers refusals, some of them without a message, as well as a failed action; the caller
// can't tell them apart.
bool Fecha_OS(const TIDDocVenda& documento)
{
    if (!Verifica_Acesso(QStringLiteral("OS_FECHAR"), true))
        return false;
    Lembrete_Fechamento_OS();
    const Config_Fixada configFixada; // the settings as this action found them, read once
    QString textoChave;
    Campo_Documento_Venda(documento, QStringLiteral("CHAVE_TABELA"), textoChave);
    PedidoFechamentoOS pedido;
    pedido.chave = textoChave.trimmed().toInt();
    // Text that isn't a number also converts to 0 and ends here.
    if (pedido.chave == 0)
        return false;
    // Read before the transaction begins and handed on as pedido.vista, the state that
    // Muda_Status_OS receives along with the change.
    const SituacaoOS os = Le_Situacao_OS(pedido.chave, false);
    if (os.tipo == kTipoOrcamentoOS) {
        ExibeMsg(QStringLiteral("Escolha uma OS e nao um Orçamento para ser fechado"), kTituloErroFechar, MsgErro);
        return false;
    }
    pedido.data = plataforma::hoje();
    // The type is tested after the cash day, so a document that is neither a quote nor an OS ends
    // here with no message about its type.
    if (!Verifica_Caixa_Aberto(pedido.data.toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}) || os.tipo != kTipoOS)
        return false;
    // Built before the transaction starts; its tomar is called inside it, through
    // Fecha_OS_No_Caixa.
    const LancamentoNoCaixa caixa(pedido.data);
    Le_Config_Fechamento_OS(pedido);
    pedido.vista = os;
    return Executa_Acao_OS(
        kTituloErroFechar, [&](TDescTransacao& transacao) { Fecha_OS_No_Caixa(pedido, caixa, transacao); });
}

} // namespace pellurix
