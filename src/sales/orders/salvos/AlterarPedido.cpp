#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/NovoDocumento.h"
#include "sales/orders/RecuperacaoPedido.h"
#include "sales/orders/salvos/CargaPedidoSalvo.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "sales/orders/salvos/QuitacaoMesa.h"
#include "sales/orders/salvos/TransferenciasPedido.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/ConfigFixada.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Journal writes stay off while the document is filled, whatever way the load ends.
class CargaSemDiario {
public:
    explicit CargaSemDiario(RecuperacaoPedido* recuperacao)
        : m_recuperacao(recuperacao)
    {
        if (m_recuperacao)
            m_recuperacao->definirCarregando(true);
    }
    ~CargaSemDiario()
    {
        if (m_recuperacao)
            m_recuperacao->definirCarregando(false);
    }
    CargaSemDiario(const CargaSemDiario&) = delete;
    CargaSemDiario& operator=(const CargaSemDiario&) = delete;

private:
    RecuperacaoPedido* m_recuperacao;
};

struct Vinculo {
    QString tipo; // TIPO_DOC
    QString tipoComoGravado; // TIPO_DOC untrimmed, as the cancelled warning names it
    QString tipoVinculado; // VINCULO_TIPO_DOC
    QString documentoVinculado; // VINCULO_DOC
    QString cancelado; // CANCELADO
    bool existe = false;
};

// The document's kind, link and cancel mark in one read of its row.
Vinculo lerVinculo(int chave)
{
    Vinculo v;
    QSqlQuery q = Executa_Select(QStringLiteral("select TIPO_DOC, VINCULO_TIPO_DOC, VINCULO_DOC, CANCELADO from "
                                                "VEN_BASIC where CHAVE_TABELA = ?"),
        { chave });
    if (q.next()) {
        v.existe = true;
        v.tipoComoGravado = textoDoCampo(q, 0);
        v.tipo = v.tipoComoGravado.trimmed();
        v.tipoVinculado = textoDoCampo(q, 1).trimmed();
        v.documentoVinculado = textoDoCampo(q, 2).trimmed();
        v.cancelado = textoDoCampo(q, 3);
    }
    return v;
}

// A document linked to a fiscal-printer coupon: the user confirms, then a principal user types his
// password. Who authorised is read from that answer; the session's user stays the logged one.
bool confirmaCupomFiscal()
{
    if (ExibeMsg(QStringLiteral("Já foi emitido cupom fiscal deste documento !!!|Não é recomendável alterar este "
                                "documento MSG-01062015102831x.|Confirma assim mesmo ?"),
            QStringLiteral("ALTERAR DOCUMENTO"), MsgPergunta)
        != RespSim)
        return false;
    sessao().iCodigoAutorizador = 0;
    if (!Solicita_Autorizacao(QStringLiteral("Senha de usuário pricipal"), QString(), QString(), false))
        return false;
    if (!Verifica_Usuario_Principal(sessao().iCodigoAutorizador)) {
        ExibeMsg(QStringLiteral("Operação permitida somente ao usuário principal |MSG-01062015102738x"),
            QStringLiteral("ALTERAR PEDIDO"), MsgErro);
        return false;
    }
    return true;
}

QString perguntaFaturado(const QString& numero, const Vinculo& v, ModoCarga modo)
{
    if (modo == ModoCarga::AlteracaoMesa)
        return QStringLiteral("Você está tentando alterar o pedido de nr ") + numero
            + QStringLiteral(" porêm já foi emitido a ") + v.tipoVinculado + QStringLiteral(" de Nr ")
            + v.documentoVinculado
            + QStringLiteral(" para este pedido.  MSG-201411181115 .| É ALTAMENTE NÃO RECOMENDADO A ALTERAÇÃO DESTE "
                             "PEDIDO.| Caso você decida por alterar assim mesmo, será gravado um log de auditoria em "
                             "seu nome para este acesso. Confirma assim mesmo alterar este pedido ?");
    return QStringLiteral("Você está tentando alterar o pedido de nr ") + numero
        + QStringLiteral("|porem já foi emitido a ") + v.tipoVinculado + QStringLiteral(" número ")
        + v.documentoVinculado
        + QStringLiteral(" para este pedido.||É ALTAMENTE NÃO RECOMENDADO A ALTERAÇÃO DESTE PEDIDO.||Caso você decida "
                         "por alterar assim mesmo, será gravado um log de auditoriaem seu nome para este acesso. "
                         "Confirma assim mesmo alterar este pedido ?||MSG-201411181115.");
}

// An order already invoiced by an NF-e or NFC-e: asked, then the right, then an audit row in its own unit
// of work (a failure there is written to the log and the load goes on).
bool confirmaFaturado(const QString& numero, const Vinculo& v, ModoCarga modo)
{
    if (ExibeMsg(perguntaFaturado(numero, v, modo), QStringLiteral("ALTERAR PEDIDO JÁ FATURADO"), MsgPergunta)
            != RespSim
        || !Verifica_Acesso(QStringLiteral("PED_RECUP_FATUR"), true))
        return false;
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("TransaAlt_21042017152456 [Alterar()]"));
        Auditoria_Sistema(QStringLiteral("A"),
            QStringLiteral("ALTEROU ") + numero + QStringLiteral(" JA FATURADO PELA NF/NFC ") + v.documentoVinculado
                + QStringLiteral(" CONFIRMOU MSG-201411181115"),
            unidade);
        unidade.commit();
    } catch (const std::exception& erro) {
        Grava_Log_Transacao(
            {}, QStringLiteral("Erro auditoria alterou ped/orc Nr ") + numero + QLatin1Char(' ') + textoDoErro(erro));
    }
    return true;
}

bool alterarAlterarPedido(DocumentoPedido& d, int chaveDada, const QString& numero, ModoCarga modo, bool pelaRecuperacao,
    RecuperacaoPedido* recuperacao)
{
    const auto recusar = [&d] {
        Prepara_Novo_Documento(d);
        return false;
    };
    if (!Verifica_Acesso(QStringLiteral("PED_CONS_PED_P"), true))
        return false;
    const int chave = chaveDada > 0 ? chaveDada
                                    : MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("NR_PED_ORC_OS"),
                                        numero, QStringLiteral("CHAVE_TABELA"))
                                          .toInt();
    if (chave <= 0)
        return recusar();
    const Vinculo v = lerVinculo(chave);
    if (v.existe && v.tipo != QLatin1String("ORC") && v.tipo != QLatin1String("PED")) {
        ExibeMsg(QStringLiteral("Só é possível alterar se o documento for PEDIDO ou ORÇAMENTO !"),
            QStringLiteral("ERRO"), MsgErro);
        return false;
    }
    if (v.existe
        && !Verifica_Acesso(
            v.tipo == QLatin1String("PED") ? QStringLiteral("PED_RECUP") : QStringLiteral("ORC_RECUP"), true))
        return recusar();
    // Only an order or a quote gets here, so never a fiscal printer's coupon.
    if (v.existe && Avisa_Documento_Cancelado(v.cancelado, v.tipoComoGravado, numero))
        return recusar();
    if (v.tipoVinculado == QLatin1String("ECF") && !confirmaCupomFiscal())
        return recusar();
    if ((v.tipoVinculado == QLatin1String("NF") || v.tipoVinculado == QLatin1String("NFC"))
        && !confirmaFaturado(numero, v, modo))
        return recusar();

    const CargaSemDiario semDiario(recuperacao);
    switch (CarregaDocumentoSalvo(d, chave, modo, !pelaRecuperacao)) {
    case DesfechoCarga::SemCabecalho:
        ExibeMsg(QStringLiteral("Não encontrado documento de numero ") + numero, QStringLiteral("ALTERAR"), MsgErro);
        return recusar();
    case DesfechoCarga::Interrompido:
        return false;
    case DesfechoCarga::Carregado:
        break;
    }
    if (modo == ModoCarga::AlteracaoCaixa)
        Vincula_Transferencias_Pendentes(chave);
    d.sTransferenciasDoPedido = Carrega_Transferencias_Pedido(chave);
    return true;
}

} // namespace

bool AlterarFromCaixa(
    DocumentoPedido& documento, int chave, const QString& numero, bool pelaRecuperacao, RecuperacaoPedido* recuperacao)
{
    if (!alterarAlterarPedido(documento, chave, numero, ModoCarga::AlteracaoCaixa, pelaRecuperacao, recuperacao))
        return false;
    // The whole document goes into a fresh journal (the recovery brings its own).
    if (recuperacao && recuperacao->habilitada() && !pelaRecuperacao)
        recuperacao->Registra_Recuperacao_Documento(
            Campos_Recuperacao_Cliente(documento.cliente, QString::number(documento.iFilialEstoque)));
    return true;
}

bool AlterarFromMesa(DocumentoPedido& documento, int chave, const QString& numero)
{
    // The settings, each read once for the table's load.
    const Config_Fixada configFixada;
    if (!alterarAlterarPedido(documento, chave, numero, ModoCarga::AlteracaoMesa, false, nullptr))
        return false;
    // The sale settles the table as its lines were loaded: a line another workstation adds or takes out
    // meanwhile refuses the conclusion instead of being lost or paid for nothing.
    QList<LinhaResumoMesa> linhas;
    for (const ItemPedido& item : std::as_const(documento.TabItens))
        linhas << LinhaResumoMesa { item.ORDEM_ITEM.toInt(), item.CODIGO, item.quantidade, item.VR_TOTAL };
    documento.mesaAQuitar = MesaAQuitar { chave, numero.trimmed().mid(6), Texto_Linhas_Mesa(linhas) };
    return true;
}

} // namespace pellurix
