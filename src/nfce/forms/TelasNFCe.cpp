#include "nfce/forms/TelasNFCe.h"

#include "nfce/CancelamentoNFCe.h"
#include "nfce/CancelamentoNFe.h"
#include "nfce/ComprovanteCancelamentoNFCe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/ConsultaNFe.h"
#include "nfce/forms/TF_NFC110_CancelaNFC.h"
#include "nfce/forms/TF_NFc000_Gerenciador.h"
#include "nfce/forms/TF_NFc999_Inutiliza_Nr_NFC.h"
#include "platform/Caminhos.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QApplication>
#include <QFileDialog>

namespace pellurix {

namespace {

// The manager as the openers reach it: a modal screen made for each opening.
class GerenciadorComoConsulta : public FormularioConsulta {
public:
    void ajustar(const QVariantMap&) override { }
    int executar() override
    {
        TF_NFc000_Gerenciador tela(QApplication::activeWindow());
        tela.exec();
        return ResultadoCancelar;
    }
    QVariant campo(const QString&) const override { return {}; }
};

bool cancelarNF(const LinhaConsultaVenda& l, QStringList& andamento)
{
    if (!E_NFe_Da_Filial_Logada(l)) {
        if (ExibeMsg(QStringLiteral("Deseja prosseguir com o cancelamento da NFC-e Nr: ") + l.vinculoDoc()
                    + QLatin1Char('?'),
                QStringLiteral("CANCELAMENTO DE NFC-E"), MsgPergunta)
            == RespSim)
            Cancela_NFCe_Do_Pedido(l.numero, l.statusNF, andamento);
        return true;
    }
    if (Cancela_NFe(l.chaveVinculada, andamento)
        && ExibeMsg(QStringLiteral("Sr. Usuário, Atenção!||Deseja também cancelar o pedido ") + l.numero
                   + QStringLiteral(" ?"),
               QStringLiteral("CANCELAMENTO DE NOTA FISCAL E PEDIDO"), MsgPergunta)
            == RespSim)
        Cancela_Documento(l.chave, false);
    return true;
}

bool inutilizar(const LinhaConsultaVenda& l, QStringList& andamento)
{
    if (E_NFe_Da_Filial_Logada(l))
        return Executa_Acao_Fiscal(AcaoFiscal::InutilizarNFe, l, andamento);
    TF_NFc999_Inutiliza_Nr_NFC tela(QApplication::activeWindow());
    tela.Nr_NFCe_Atual = l.nrNF > 0 ? QString::number(l.nrNF) : QString();
    tela.Chave_NFCe_Atual = l.chaveVinculada > 0 ? QString::number(l.chaveVinculada) : QString();
    tela.exec();
    return true;
}

bool consultarChave(const LinhaConsultaVenda& l, QStringList& andamento)
{
    if (E_NFe_Da_Filial_Logada(l))
        return Consulta_NFe_Pela_Chave(andamento, l.chaveVinculada, QString(), l.statusNF);
    QString resposta;
    bool alterado = false;
    Consulta_NFCe_Pela_Chave(l.chaveNFe, l.chaveVinculada, resposta, l.statusNF, true, &alterado);
    return alterado;
}

} // namespace

bool E_NFe_Da_Filial_Logada(const LinhaConsultaVenda& l)
{
    return l.vinculoDoc().contains(QStringLiteral("NF%1").arg(sessao().iCodigoFilial, 2, 10, QLatin1Char('0')));
}

void Registra_Telas_NFCe()
{
    registrarFormularioConsulta(
        QStringLiteral("TF_NFc000_Gerenciador"), [] { return std::make_unique<GerenciadorComoConsulta>(); });
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe& dados) {
        TF_NFC110_CancelaNFC().Imprime_Comprovante_Cancelamento(dados);
    });
    definirEscolhaArquivoNFe([](const QString& titulo, const QString& pasta, const QString& filtro) {
        return QFileDialog::getOpenFileName(
            QApplication::activeWindow(), titulo, plataforma::caminhoLocal(pasta), filtro);
    });
    definirAcaoFiscal(AcaoFiscal::CancelarNF, cancelarNF);
    definirAcaoFiscal(AcaoFiscal::CancelarNFCeDoPedido, [](const LinhaConsultaVenda& l, QStringList& andamento) {
        Cancela_NFCe_Do_Pedido(l.numero, l.statusNF, andamento);
        return true;
    });
    definirAcaoFiscal(AcaoFiscal::Inutilizar, inutilizar);
    definirAcaoFiscal(AcaoFiscal::ConsultarChave, consultarChave);
}

} // namespace pellurix
