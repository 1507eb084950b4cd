#include "devices/ImpressoraFiscal.h"
#include "devices/PortaImpressoraFiscal.h"
#include "devices/tef/CartoesGravados.h"
#include "devices/tef/RecuperacaoTef.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/OperacoesDocumento.h"
#include "shared/vendas/VinculosDocumento.h"

namespace pellurix::caixa {

namespace {

const QString kTitulo = QStringLiteral("CANCELAR CUPOM FISCAL");
const QString kTituloErro = QStringLiteral("ERRO CANCELAR CUPOM FISCAL");

// The coupon document of the printer's last coupon: its number and the printer's serial name this till's document.
int documentoDoUltimoCupom()
{
    const QString cupom = QString::number(ECF_NumeroCupom());
    QString serie;
    ECF_NumeroSerie(serie);
    return Chave_Cupom_ECF(cupom, serie, sessao().iCodigoFilial);
}

// The coupon's document cancelled with the audit lines, in one unit holding the register day checked; the failure told.
bool cancelarDocumento(int chave, const LancamentoNoCaixa& caixa)
{
    QString erro;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Cancelamento do ultimo cupom fiscal"));
        caixa.tomar(unidade);
        Auditoria_Sistema(QStringLiteral("E"), QStringLiteral("CANCELOU O ULTIMO CUPOM FISCAL"), unidade);
        if (chave > 0) {
            Cancela_Documento_Venda(chave, unidade);
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("CANCELOU A ÚLTIMA VENDA ECF NR: ") + QString::number(chave), unidade);
        }
        unidade.commit();
        return true;
    } catch (const std::exception& e) {
        erro = textoDoErro(e);
    }
    ExibeMsg(erro + QStringLiteral("|A Transação será cancelada"), kTituloErro, MsgErro);
    return false;
}

// The cancelled coupon's cards cancelled at the network; the operator told what became of each, or which stays pending.
void cancelarCartoes(int chave)
{
    const std::optional<QStringList> feitas = tef::TEF_CancelaCartoesDoCupom(chave);
    if (!feitas) {
        ExibeMsg(QStringLiteral("O cupom fiscal foi cancelado, mas o cartão que o pagou não foi cancelado na rede.|A "
                                "transação ficou pendente: o sistema a cancela ao ser iniciado novamente."),
            kTituloErro, MsgAviso);
        return;
    }
    if (!feitas->isEmpty())
        ExibeMsg(QStringLiteral("Cartão do cupom fiscal cancelado na rede:|") + feitas->join(QLatin1Char('|')),
            QStringLiteral("TEF - CUPOM CANCELADO"), MsgInformacao);
}

} // namespace

bool Cancela_Ultimo_Cupom(const QString& origem)
{
    if (!Verifica_Acesso(QStringLiteral("CF_EMITIR"), true) || !Impressora_Fiscal_Configurada() || !ECF_AbrePorta())
        return false;
    if (!Verifica_Acesso(QStringLiteral("CF_CANCEL"), true)
        || !Verifica_Caixa_Aberto(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")), {}, true, {}))
        return false;
    const LancamentoNoCaixa caixa(plataforma::hoje());
    if (ExibeMsg(QStringLiteral("Deseja realmente cancelar o |último cupom fiscal?"), kTitulo, MsgPergunta) != RespSim)
        return false;
    const PortaImpressoraFiscal porta;
    const bool local = origem != QLatin1String("REMOTO");
    const int chave = porta.aberta() && local ? documentoDoUltimoCupom() : 0;
    // A coupon paid by card through TEF goes with its cards: while they cannot be cancelled at the network it stands,
    // or the customer would stay charged for a sale cancelled.
    const bool comCartao = !tef::Cartoes_Do_Cupom(chave).empty();
    if (comCartao && !tef::TEF_PodeCancelarCartoes()) {
        ExibeMsg(QStringLiteral("O último cupom fiscal foi pago com cartão pelo TEF, e o cartão não pode ser cancelado "
                                "na rede agora (TEF desligado, gerenciador inativo ou transações pendentes).|O cupom "
                                "não foi cancelado."),
            kTituloErro, MsgErro);
        return false;
    }
    if (!porta.aberta() || !ECF_CancelaUltimoCupom(nullptr)) {
        ExibeMsg(QStringLiteral("Erro ao tentar cancelar o último cupom fiscal.|Verifique a impressora fiscal, ou se o "
                                "último cupom já foi cancelado."),
            kTituloErro, MsgErro);
        return false;
    }
    if (local)
        ExibeMsg(QStringLiteral("Agora selecione a venda referente ao cupom fiscal cancelado|para que o sistema possa "
                                "exclui-la."),
            QStringLiteral("EXCLUIR"), MsgInformacao);
    const bool feito = cancelarDocumento(chave, caixa);
    if (feito && local)
        ExibeMsg(QStringLiteral("O último cupom fiscal foi cancelado com sucesso."), QStringLiteral("CUPOM CANCELADO"),
            MsgInformacao);
    // The coupon is cancelled on the printer whatever the database said: its cards go with it.
    if (comCartao)
        cancelarCartoes(chave);
    return feito;
}

} // namespace pellurix::caixa
