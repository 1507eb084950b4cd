/*
 * Issues fiscal coupons whose payments may include cards, along two paths that both fill a
 * CupomTef and hand it to imprimirCupomTef. One generates a coupon document from an order, prints
 * it, stores the printed number and registers the receipt; the other prints an existing local sale
 * or one read from the remote base, and then removes the remote one. Both set the origin in the
 * shared TEF state before the steps that follow. Printing is the point of no return: earlier
 * failures abandon the coupon, while later ones are reported and leave it standing.
 */
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/DocumentoCupomFiscal.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/VendaRemota.h"
#include "sales/cupomfiscal/LeituraCupom.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/datas/Datas.h"
#include "shared/logs/LogPedOrc.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/OperacoesDocumento.h"
#include "shared/vendas/ValoresDocumento.h"

#include <QThread>

namespace pellurix::cupomfiscal {

using namespace tef;

namespace {
const QString kEmissao = QStringLiteral("EMISSÃO CUPOM FISCAL");
// The reason passed with each cancellation of a document whose coupon was not printed.
const QString kRegistroNaoImpresso = QStringLiteral("CupomFiscalNaoImpresso");

// A missing setting gives an empty text, which the caller treats like any value other than "S".
QString usarSintegra()
{
    QSqlQuery q = Executa_Select(QStringLiteral("select first 1 CONTEUDO from CONFIG where SECAO_CAMPO = ?"),
        { QStringLiteral("GERAL-USARSINTEGRA") });
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Registers the printed coupon's receipt in a transaction of its own. True also means that there
// was nothing to register: printer type 14, or the setting is not "S".
bool receberCupom(int chave, const QDate& emissao, const QString& tipoDoc)
{
    if (Retorna_TipoImpressoraFiscal() == 14 || usarSintegra() != QLatin1String("S"))
        return true;
    const QString numero = QString::number(ECF_NumeroCupom());
    QString erro;
    try {
        TDescTransacao transacao;
        if (!ConfigTransaNovo(transacao, QStringLiteral("EmissaoCupomFiscal_TEF()")))
            return false;
        Grava_Log_PedOrc(tipoDoc, QString(),
            QStringLiteral(
                "Inicio ConfigTransaNovo(TransaReceb_21042017151522) [EmissaoCupomFiscal_TEF()] NR_TRANSACAO=")
                + QString::number(transacao.IdTransacao));
        // The inner catch exists only to roll back while the transaction is still in scope; it
        // rethrows so that the outer one can turn the error into the operator's message.
        try {
            const QString caixa = Data_Caixa();
            // The receipt takes the cash register's date, and the coupon's issue date only when
            // that text is empty or not a valid dd/MM/yyyy.
            QDate data = QDate::fromString(caixa, QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid())
                data = emissao;
            Registra_Recebimento_Cupom(chave, data, transacao, numero);
            CommitTransa(transacao);
        } catch (...) {
            RoolBack(transacao);
            throw;
        }
        Grava_Log_PedOrc(tipoDoc, QString(),
            QStringLiteral(
                "Fim    ConfigTransaNovo(TransaReceb_21042017151522) [EmissaoCupomFiscal_TEF()] NR_TRANSACAO=")
                + QString::number(transacao.IdTransacao));
    } catch (const std::exception& e) {
        erro = textoDoErro(e);
    }
    if (!erro.isEmpty()) {
        ExibeMsg(
            QStringLiteral("Erro no recebimento do cupom fiscal.|") + erro, QStringLiteral("ECF RECEBIMENTO"), MsgErro);
        return false;
    }
    ExibeMsg(QStringLiteral("Cupom fiscal emitido. SinteGra gravado !"), kEmissao, MsgInformacao);
    return true;
}

// The printed coupon's number on its document and on the order's link, whatever the receipt does next: the document
// was made before the printer numbered the coupon. A failure is told; the coupon stands all the same.
void numerarCupomImpresso(int chave)
{
    const QString numero = QString::number(ECF_NumeroCupom());
    try {
        // This unit is committed before the receipt is attempted, so a receipt that fails and
        // rolls back does not take the number with it.
        UnidadeDeTrabalho unidade(QStringLiteral("Numeracao do cupom fiscal impresso"));
        Numera_Cupom_Fiscal(chave, numero, unidade);
        unidade.commit();
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("O cupom fiscal %1 foi impresso, mas o seu número não foi gravado no documento.|")
                     .arg(numero)
                + textoDoErro(e),
            kEmissao, MsgErro);
    }
}

// The remote sale read with its retries: after four failures in a row the operator decides.
bool lerVendaRemota(BaseRemotaVenda& base, int chave, VendaRemotaLida& venda)
{
    while (true) {
        QString erro;
        // Each failure, the fourth included, is followed by a one-second pause, so an unreachable
        // base holds the caller for at least four seconds before the question appears. Only the
        // last error is shown.
        for (int tentativa = 0; tentativa < 4; ++tentativa) {
            try {
                venda = base.venda(chave);
                return true;
            } catch (const std::exception& e) {
                erro = textoDoErro(e);
                QThread::msleep(1000);
            }
        }
        // Yes starts another round of four attempts, with no limit on rounds; any other answer
        // gives up and returns false.
        if (ExibeMsg(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ? (MSG-14052015231658x||")
                    + erro,
                QStringLiteral("MYSQL"), MsgPergunta)
            != RespSim)
            return false;
    }
}
} // namespace

// A database error yields zero instead of reaching the caller.
Decimal Total_Servicos_Documento(int chavePedido)
{
    try {
        QSqlQuery q = Executa_Select(
            QStringLiteral("select sum(QTDE * VALOR_UNITARIO) from VEN_SERV where CHAVE_TABELA = ?"), { chavePedido });
        return q.next() ? decimalDoCampo(q, 0) : Decimal();
    } catch (const std::exception&) {
        return {};
    }
}

// chave goes in as the order's key and comes out as the generated document's key. False does not
// by itself mean that nothing was printed, because the receipt's result is returned too.
bool EmissaoCupomFiscal_TEF(int& chave, int rede, const QString& tipoDoc)
{
    estadoTef().origemVenda = QStringLiteral("LOCAL");
    const int documento = Gera_Doc_Cupom_Fiscal(chave);
    if (documento <= 0)
        return false;
    // Replaced before the checks, so the caller holds the document's key even when the coupon is
    // then refused and the document cancelled.
    chave = documento;
    // From here until the print succeeds, each exit has to cancel the generated document first.
    if (!Valida_Planos_Pagamento_ECF(documento)) {
        Cancela_Doc_Cupom_Nao_Impresso(documento, kRegistroNaoImpresso);
        return false;
    }
    const CupomLocal lido = lerCupomLocal(documento, QStringLiteral("ORDEM"));
    // Received 50.00 for a total of 42.50 gives 7.50 of change; received 40.00 gives -2.50, which
    // becomes zero.
    Decimal troco = lido.recebido - lido.total;
    if (troco < Decimal())
        troco = Decimal();
    if (!aceitaValoresCupom(
            lido.total, troco, TEF_ContaFormasPagamento(true, documento), TEF_ContaFormasPagamento(false, documento))) {
        Cancela_Doc_Cupom_Nao_Impresso(documento, kRegistroNaoImpresso);
        return false;
    }
    CupomTef cupom;
    cupom.chave = documento;
    cupom.cpfCnpj = lido.cpfCnpj;
    cupom.total = lido.total;
    cupom.troco = troco;
    cupom.itens = lido.itens;
    cupom.pagamentos = lido.pagamentos;
    // One signed amount for both adjustments: a discount of 10.00 with freight of 4.00 gives 6.00,
    // and freight above the discount makes it negative.
    cupom.descontoMenosFrete
        = Calcula_Desconto_Venda(documento, QStringLiteral("LOCAL")) - Frete_Documento_Venda(documento);
    cupom.rede = rede;
    cupom.telaPedido = true;
    if (!imprimirCupomTef(cupom)) {
        Cancela_Doc_Cupom_Nao_Impresso(documento, kRegistroNaoImpresso);
        return false;
    }
    // After the print the document is no longer cancelled. The number is stored first because the
    // receipt may still fail.
    numerarCupomImpresso(documento);
    return receberCupom(documento, lido.emissao, tipoDoc);
}

bool Emite_Cupom_Fiscal_TEF(int& chave, int chavePedido, const QString& origem)
{
    if (chave <= 0)
        return false;
    const bool remoto = origem == QLatin1String("REMOTO");
    estadoTef().origemVenda = remoto ? QStringLiteral("REMOTO") : QStringLiteral("LOCAL");
    // Stays null for a local sale, so it may be used only under the remoto condition.
    BaseRemotaVenda* base = remoto ? baseRemotaVenda() : nullptr;
    if (remoto && !base) {
        avisarRemotoIndisponivel();
        return false;
    }
    const int rede = TEF_AdministradoraDaVenda(chave);
    if (!remoto && !Valida_Planos_Pagamento_ECF(chave))
        return false;
    CupomTef cupom;
    cupom.chave = chave;
    cupom.rede = rede;
    if (remoto) {
        VendaRemotaLida venda;
        if (!lerVendaRemota(*base, chave, venda))
            return false;
        cupom.total = venda.totalLiquido;
        cupom.troco = venda.recebido - venda.totalLiquido;
        cupom.cpfCnpj = venda.cpfCnpj;
        cupom.clienteFim = venda.nomeCliente;
        cupom.documentoFim = venda.cpfCnpj;
        cupom.descontoMenosFrete = venda.descontoMenosFrete;
        for (const ItemRemoto& i : venda.itens)
            cupom.itens.push_back(
                { i.ordem, i.codigoTributo, i.codigoProduto, i.nomeProduto, i.quantidade, i.valorTotal });
        // Remote payments are rebuilt in the field order of the coupon's own payment type; the ECF
        // name is cut to 16 characters.
        for (const PagamentoRemoto& p : venda.pagamentos)
            cupom.pagamentos.push_back(
                { p.codigoPlano, p.indiceEcf, p.nomeEcf.left(16), p.valor, p.vencimento, p.ordem });
    } else {
        const CupomLocal lido = lerCupomLocal(chave, QStringLiteral("CODIGO_PLANO"));
        cupom.total = lido.total;
        cupom.troco = lido.troco;
        cupom.cpfCnpj = lido.cpfCnpj;
        cupom.itens = lido.itens;
        cupom.pagamentos = lido.pagamentos;
    }
    if (cupom.troco < Decimal())
        cupom.troco = Decimal();
    // The count of other lines is used twice: in the check of the values and, for a remote sale,
    // to choose the line that receives the change.
    const int linhasTef = TEF_ContaFormasPagamento(true, chave);
    const int outrasLinhas = TEF_ContaFormasPagamento(false, chave);
    if (!aceitaValoresCupom(cupom.total, cupom.troco, linhasTef, outrasLinhas))
        return false;
    if (!remoto)
        cupom.descontoMenosFrete = Calcula_Desconto_Venda(chave, origem) - Frete_Documento_Venda(chave);
    if (remoto) {
        // The change rides on one line that is neither card nor cheque consultation, and on that one only.
        auto troco = std::make_shared<Decimal>(cupom.troco);
        // The change is held through a shared pointer, so copies of this callback spend the same
        // balance. With two other lines of 20.00 and 30.00, numbered 1 and 2, and change of 5.00,
        // it returns 20.00 and 35.00 and sets the balance to zero. A second pass over the same
        // payments would therefore add nothing.
        cupom.valorRegistrado = [troco, outrasLinhas](int n, const PagamentoCupomTef& p) {
            Decimal valor = p.valor;
            if (!Plano_E_Cartao(p.codigoPlano) && !Plano_E_Cheque_Consulta(p.codigoPlano) && n >= outrasLinhas) {
                valor += *troco;
                *troco = Decimal();
            }
            return valor;
        };
    } else {
        const Decimal servicos = Total_Servicos_Documento(chavePedido);
        cupom.valorRegistrado = [servicos](int, const PagamentoCupomTef& p) { return p.valor - servicos; };
    }
    // A failed print returns before the deletion below, so a remote sale stays in its base and can
    // be issued again.
    if (!imprimirCupomTef(cupom))
        return false;
    // A local sale ends here; numbering and receipt belong to EmissaoCupomFiscal_TEF.
    if (!remoto)
        return true;
    // The coupon is printed: a sale left in the remote base would be listed, and printed, again. The delete
    // is retried; when it still fails the coupon stands, and the operator and the log are told.
    bool excluida = false;
    // Up to three attempts without a pause, ending at the first success.
    for (int tentativa = 0; tentativa < 3 && !excluida; ++tentativa)
        excluida = base->excluirVenda(chave);
    if (!excluida) {
        Grava_Log_Diversos(QStringLiteral("CupomRemotoNaoExcluido"),
            QStringLiteral("Cupom fiscal emitido, venda remota ") + QString::number(chave)
                + QStringLiteral(" não excluída da base remota"));
        ExibeMsg(QStringLiteral("Cupom fiscal emitido, mas a venda ") + QString::number(chave)
                + QStringLiteral(" não foi excluída da base remota.|Não emita outro cupom para ela: exclua-a da base "
                                 "remota antes de consultar os pedidos novamente."),
            kEmissao, MsgAviso);
        // Still true, because the result tells whether the coupon was printed, not whether the
        // remote sale was removed.
        return true;
    }
    ExibeMsg(QStringLiteral("Cupom fiscal emitido !"), kEmissao, MsgInformacao);
    return true;
}

} // namespace pellurix::cupomfiscal
