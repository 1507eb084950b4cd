/*
 * Runs the checks and questions that stand between an order row on screen and the fiscal routines,
 * which are std::function members of one shared AcoesFiscaisConsulta. That object has to be filled
 * before an action is used, and each action tests the member it needs before calling it.
 * Cancelling, voiding and consulting first split on the linked document: an NF-e of the logged
 * branch goes one way, any other link goes the NFC-e way. A true result does not prove that the
 * fiscal work succeeded, because several of the routines return nothing.
 */
#include "sales/consultation/AcoesFiscaisConsulta.h"

#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

AcoesFiscaisConsulta& acoes()
{
    // Built on the first call, so a subsystem may install its pieces during start-up without
    // depending on the order in which static objects are initialised.
    static AcoesFiscaisConsulta a;
    return a;
}

// A piece of fiscal work this installation lacks: told, nothing changed.
template <typename F> bool disponivel(const F& funcao, const QString& nome)
{
    // An empty std::function converts to false, so this one template serves members of any
    // signature.
    if (funcao)
        return true;
    ExibeMsg(
        nome + QStringLiteral(" não está disponível nesta instalação."), QStringLiteral("Consultar pedidos"), MsgAviso);
    return false;
}

bool autorizada(const QString& status)
{
    return status == QLatin1String("100") || status == QLatin1String("150");
}

// The Federal District refuses NF-e and NFC-e for services (CFOP 5.933/6.933, in either spelling).
bool servicoNoDF(int chavePedido, int filial)
{
    // The branch's state is trimmed and upper-cased before the comparison, so " df " counts as DF.
    // Any other state returns here and spares the query on the items.
    if (Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), QString::number(filial), false)
            .trimmed()
            .toUpper()
        != QLatin1String("DF"))
        return false;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM VEN_ITENS WHERE CHAVE_TABELA = ? AND "
                                                "CFOP_ITENS IN ('5,933', '6,933', '5.933', '6.933')"),
        { chavePedido });
    return q.next();
}

int filialDoPedido(int chave)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chave });
    // An order that is not found gives branch 0, and the state lookup is then made for "0".
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace

void definirAcoesFiscaisConsulta(AcoesFiscaisConsulta a)
{
    // Replaces the whole set, so members set earlier through acoesFiscaisConsulta() are lost. A
    // subsystem that adds only its own pieces must go through the reference instead.
    acoes() = std::move(a);
}

AcoesFiscaisConsulta& acoesFiscaisConsulta()
{
    return acoes();
}

bool Vinculo_E_NFe_Da_Filial(const LinhaConsultaVenda& linha, int filialLogada)
{
    // The branch is padded to two digits: 1 gives "NF01" and 12 gives "NF12". The mark may stand
    // anywhere in the link text, and an empty link gives false, which sends the callers down the
    // NFC-e path.
    return linha.vinculoDoc().contains(QStringLiteral("NF%1").arg(filialLogada, 2, 10, QLatin1Char('0')));
}

bool Valida_NFCe_Pedido(const LinhaConsultaVenda& l, QStringList& andamento)
{
    const QString titulo = QStringLiteral("VALIDAR NFC-E");
    if (!Verifica_Acesso(QStringLiteral("NFCE_NOVO"), true))
        return false;
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-insc_Estadual"), false)
            .trimmed()
            .isEmpty()) {
        ExibeMsg(QStringLiteral("A Inscrição Estadual do EMITENTE não foi configurada.||Acesse a tela de Configurações "
                                "e informe sua Inscrição Estadual para poder emitir uma NFC-e."),
            QStringLiteral("Inscrição Estadual do EMITENTE"), MsgErro);
        return false;
    }
    // No current order: ends without a message.
    if (l.chave <= 0)
        return false;
    if (l.numero.contains(QLatin1String("RC"))) {
        ExibeMsg(
            QStringLiteral("Este registro se trata de um orçamento \"ORC\", somente registros do tipo \"PED\" pedido "
                           "podem ser enviados para validação junto a SEFAZ"),
            titulo, MsgInformacao);
        return false;
    }
    if (l.estaCancelado()) {
        ExibeMsg(QStringLiteral("Este pedido está cancelado, não será possível prosseguir com a validação."), titulo,
            MsgInformacao);
        return false;
    }
    // An order without a status skips the list and goes on; only a status found in it blocks a new
    // emission.
    if (!l.statusNF.isEmpty() && Esta_Na_Lista(l.statusNF, QStringLiteral("|100|102|135|110|101|150|207|"))) {
        ExibeMsg(
            QStringLiteral("Já exite um documento fiscal emitido para este pedido. Não é possível emitir documentos "
                           "fiscais para pedidos quando já houve emissão. "),
            QStringLiteral("ENVIAR NFC-E"), MsgInformacao);
        return false;
    }
    // Tested ahead of the branch chooser and the DF question, so the user isn't asked anything
    // when emission isn't installed.
    const AcoesFiscaisConsulta& a = acoes();
    if (!disponivel(a.emitirNFCe, QStringLiteral("A emissão da NFC-e")))
        return false;
    // Stays 0 unless every branch may issue, which leaves the choice of branch to the emission
    // flow.
    int filial = 0;
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Pedido-Gerenciador_TodasFiliais"), false).trimmed()
        == QLatin1String("S")) {
        if (!disponivel(a.escolherFilialNFCe, QStringLiteral("A escolha da filial emitente")))
            return false;
        const std::optional<int> escolhida = a.escolherFilialNFCe(l.numero);
        if (!escolhida)
            return false;
        filial = *escolhida;
    }
    // A chosen branch decides the state; with 0 the order's own branch is read from VEN_BASIC. The
    // question appears only when servicoNoDF is true, and any answer but RespSim ends here with
    // nothing emitted.
    if (servicoNoDF(l.chave, filial > 0 ? filial : filialDoPedido(l.chave))
        && ExibeMsg(
               QStringLiteral("IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE SERVIÇOS.|"
                              "Utilize o modelo NFS-e específico para esta operação.||Deseja realmente continuar "
                              "assim mesmo ?||Caso você continue mesmo assim, a NF não terá validade e ainda pode "
                              "haver multa para sua empresa.|Este item tem o CFOP 5,933/6,933 e é considerado como "
                              "PRESTAÇÃO DE SERVIÇOS pela SEFAZ/DF.|Você não pode mais utilizar NFe / NFCe para "
                              "prestação de serviços no DF."),
               QStringLiteral("ATENÇÃO!"), MsgPergunta)
            != RespSim)
        return false;
    // AbortoSilencioso has its own empty handler ahead of the general one, so it ends the flow
    // with neither log nor message. Both handlers fall through to the final true, since the flow
    // may have changed the order before it stopped.
    try {
        // The contingency lookup is optional: when it isn't installed the key is 0 and a normal
        // emission follows.
        const int contingencia = a.nfceContingenciaPendente ? a.nfceContingenciaPendente(l.numero) : 0;
        a.emitirNFCe(l.chave, filial, contingencia, andamento);
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        // What escapes the flow is told and logged; the list is read again all the same.
        const QString texto = textoDoErro(e);
        Grava_Log_Diversos(
            QStringLiteral("EMISSAO NFC-E"), QStringLiteral("Pedido ") + l.numero + QStringLiteral(": ") + texto);
        ExibeMsg(texto, titulo, MsgErro);
    }
    return true;
}

bool Valida_NFe_Pedido(const LinhaConsultaVenda& l, bool daCaixa)
{
    if (!l.vinculoDoc().isEmpty()) {
        ExibeMsg(QStringLiteral("Este pedido já possui vinculo com um DOCUMENTO FISCAL. Somente pedidos sem vinculos "
                                "fiscais podem gerar uma NF-e."),
            QStringLiteral("VALIDAR NF-E VIA PEDIDO"), MsgInformacao);
        return false;
    }
    const AcoesFiscaisConsulta& a = acoes();
    if (!disponivel(a.abrirNFeDoPedido, QStringLiteral("A NF-e a partir do pedido")))
        return false;
    // This is a reference to the shared selection, not a copy. With nothing marked, the current
    // row's key is written into it and is still there after this call.
    QList<int>& marcadas = escolhaDocumento().aChavesMarcadas;
    if (marcadas.isEmpty())
        marcadas = { l.chave };
    // Zero keys are dropped on the way to the entry form: marks of 12, 0 and 15 pass on 12 and 15.
    QList<int> chaves;
    for (int chave : marcadas)
        if (chave != 0)
            chaves << chave;
    return a.abrirNFeDoPedido(chaves, l.numero, daCaixa ? QStringLiteral("Caixa") : QStringLiteral("Pedido"));
}

bool Cancela_NFCe_Do_Pedido(const LinhaConsultaVenda& l, QStringList& andamento)
{
    // This and the lookups below end silently; a message appears only when the cancellation
    // routine isn't installed.
    if (!autorizada(l.statusNF))
        return false;
    // The NFC-e is a VEN_BASIC row of its own, tied to the order by number in ORIGEM_DOC rather
    // than by key. Descending key order with FIRST 1 takes the latest one if the order has
    // several.
    QSqlQuery doc
        = Executa_Select(QStringLiteral("SELECT FIRST 1 CHAVE_TABELA FROM VEN_BASIC WHERE TIPO_DOC = 'NFC' AND "
                                        "ORIGEM_DOC = ? ORDER BY CHAVE_TABELA DESC"),
            { l.numero });
    if (!doc.next())
        return false;
    CancelamentoNFCePedido c;
    c.chaveNFC = doc.value(0).toInt();
    QSqlQuery nf = Executa_Select(
        QStringLiteral("SELECT CHAVE_NFE, NR_RECIBO_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { c.chaveNFC });
    if (!nf.next())
        return false;
    c.chaveAcesso = aparar(nf.value(0).toString());
    c.protocolo = aparar(nf.value(1).toString());
    // Access key and protocol are both handed to the cancellation, so a document lacking either
    // one stops here.
    if (c.chaveAcesso.isEmpty() || c.protocolo.isEmpty() || c.chaveNFC <= 0)
        return false;
    const AcoesFiscaisConsulta& a = acoes();
    if (!disponivel(a.cancelarNFCePedido, QStringLiteral("O cancelamento da NFC-e")))
        return false;
    // The folder follows the logged branch, not the order's: branch 1 ends in
    // "XmlDestinatario_Filial01\".
    c.pastaXml = pastasFiscais().sPastaNFCeLog20 + QStringLiteral("\\XmlDestinatario_Filial")
        + QString::number(sessao().iCodigoFilial).rightJustified(2, QLatin1Char('0')) + QLatin1Char('\\');
    c.arquivoXml = c.chaveAcesso + QStringLiteral("-nfce.xml");
    c.justificativa = QStringLiteral("Cancelamento da NFCe atravez do sistema");
    a.cancelarNFCePedido(c, andamento);
    // The routine returns nothing, so true means only that it was called and the row may have
    // changed.
    return true;
}

bool Cancela_NF_Pedido(const LinhaConsultaVenda& l, QStringList& andamento)
{
    if (!Vinculo_E_NFe_Da_Filial(l, sessao().iCodigoFilial)) {
        if (ExibeMsg(QStringLiteral("Deseja prosseguir com o cancelamento da NFC-e Nr: ") + l.vinculoDoc()
                    + QStringLiteral("?"),
                QStringLiteral("CANCELAMENTO DE NFC-E"), MsgPergunta)
            == RespSim)
            return Cancela_NFCe_Do_Pedido(l, andamento);
        return false;
    }
    const AcoesFiscaisConsulta& a = acoes();
    if (!disponivel(a.cancelarNFe, QStringLiteral("O cancelamento da NF-e")))
        return false;
    // The order is offered for cancellation only after cancelarNFe reports success; the && keeps
    // the question from appearing otherwise. A "no" leaves the order as it is with its NF-e
    // cancelled.
    if (a.cancelarNFe(l.chaveVinculada, andamento)
        && ExibeMsg(QStringLiteral("Sr. Usuário, Atenção!||Deseja também cancelar o pedido ") + l.numero
                   + QStringLiteral(" ?"),
               QStringLiteral("CANCELAMENTO DE NOTA FISCAL E PEDIDO"), MsgPergunta)
            == RespSim)
        Cancela_Documento(l.chave, false);
    // Returned even when the NF-e was not cancelled, so the list is read again after any attempt.
    return true;
}

bool Inutiliza_Numero_Pedido(const LinhaConsultaVenda& l)
{
    const AcoesFiscaisConsulta& a = acoes();
    // A row with no link also lands here, so a number can be voided as NFC-e from an empty list.
    if (!Vinculo_E_NFe_Da_Filial(l, sessao().iCodigoFilial)) {
        if (!disponivel(a.inutilizarNFCe, QStringLiteral("A inutilização de numeração")))
            return false;
        a.inutilizarNFCe(l.nrNF, l.chaveVinculada);
        return true;
    }
    if (!disponivel(a.inutilizarNFe, QStringLiteral("A inutilização de numeração")))
        return false;
    a.inutilizarNFe(l.nrNF, l.chaveVinculada, QStringLiteral("ConsultaPedidos"));
    return true;
}

bool Consulta_Chave_Pedido(const LinhaConsultaVenda& l, QStringList& andamento)
{
    const AcoesFiscaisConsulta& a = acoes();
    if (!Vinculo_E_NFe_Da_Filial(l, sessao().iCodigoFilial)) {
        if (!disponivel(a.consultarNFCe, QStringLiteral("A consulta pela chave de acesso")))
            return false;
        a.consultarNFCe(l.chaveNFe, l.chaveVinculada, l.statusNF);
        return false; // the consultation refreshes the list itself when the status changed
    }
    if (!disponivel(a.consultarNFe, QStringLiteral("A consulta pela chave de acesso")))
        return false;
    // The NF-e is looked up by its document key and reports progress in andamento, while the NFC-e
    // above is looked up by access key and gets no progress list.
    a.consultarNFe(l.chaveVinculada, l.statusNF, andamento);
    return false;
}

} // namespace pellurix
