/*
 * Connects the NFC-e and NF-e screens and operations to the shared entry points through which
 * other screens reach them. Registra_Telas_NFCe only stores functions there and opens no window;
 * each one builds its screen or runs its operation when called. It therefore has to run before
 * those entry points are used.
 */
#include "nfce/forms/TelasNFCe.h"

#include "nfce/CancelamentoNFCe.h"
#include "nfce/CancelamentoNFe.h"
#include "nfce/ComprovanteCancelamentoNFCe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/ConsultaNFe.h"
#include "nfce/ContingenciaOffline.h"
#include "nfce/EnvioGerenciadorNFCe.h"
#include "nfce/forms/TF_NFC110_CancelaNFC.h"
#include "nfce/forms/TF_NFc000_Gerenciador.h"
#include "nfce/forms/TF_NFc999_Inutiliza_Nr_NFC.h"
#include "platform/Caminhos.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QApplication>
#include <QPushButton>

namespace pellurix {

namespace {

// The manager as the openers reach it: a modal screen made for each opening.
class GerenciadorComoConsulta : public FormularioConsulta {
public:
    // The manager takes no parameters and hands back no field, so this and campo do nothing.
    void ajustar(const QVariantMap&) override { }
    int executar() override
    {
        TF_NFc000_Gerenciador tela(QApplication::activeWindow());
        tela.exec();
        // Whatever way the manager closes, the opener is told Cancelar, as no record is chosen in
        // it.
        return ResultadoCancelar;
    }
    QVariant campo(const QString&) const override { return {}; }
};

// The order consultation's list read again, when it is open: a consultation found another status.
void atualizarConsultaAberta()
{
    // The window is found by its object name, and hidden ones are passed over. Clicking its own
    // filter button repeats the search as the user would, and does nothing while that button is
    // disabled.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("F_Cons_VenOrca"))
            if (auto* filtrar = w->findChild<QPushButton*>(QStringLiteral("BtnFiltrar")))
                filtrar->click();
}

} // namespace

void Registra_Telas_NFCe()
{
    Instala_Contingencia_NFCe();
    Instala_Envio_Gerenciador_NFCe();
    registrarFormularioConsulta(
        QStringLiteral("TF_NFc000_Gerenciador"), [] { return std::make_unique<GerenciadorComoConsulta>(); });
    definirImpressaoComprovanteCancelamento([](const ComprovanteCancelamentoNFCe& dados) {
        // The screen is a temporary destroyed at the end of this statement, so the printing must
        // be complete when the call returns.
        TF_NFC110_CancelaNFC().Imprime_Comprovante_Cancelamento(dados);
    });
    AcoesFiscaisConsulta& acoes = acoesFiscaisConsulta();
    acoes.cancelarNFCePedido = [](const CancelamentoNFCePedido& c, QStringList& andamento) {
        Cancela_NFCe(c.chaveAcesso, c.protocolo, c.justificativa, c.arquivoXml, c.pastaXml, c.chaveNFC, andamento);
    };
    acoes.cancelarNFe = [](int chaveNFe, QStringList& andamento) { return Cancela_NFe(chaveNFe, andamento); };
    acoes.inutilizarNFCe = [](int numero, int chaveNFC) {
        TF_NFc999_Inutiliza_Nr_NFC tela(QApplication::activeWindow());
        // Zero or less becomes an empty string, which stands for not given, instead of the text
        // "0". Nr_NFCe_Final stays empty, so the request starts out with a single number.
        tela.Nr_NFCe_Atual = numero > 0 ? QString::number(numero) : QString();
        tela.Chave_NFCe_Atual = chaveNFC > 0 ? QString::number(chaveNFC) : QString();
        tela.exec();
    };
    acoes.consultarNFCe = [](const QString& chaveAcesso, int chaveNFC, const QString& statusNF) {
        QString resposta;
        bool alterado = false;
        Consulta_NFCe_Pela_Chave(chaveAcesso, chaveNFC, resposta, statusNF, true, &alterado);
        // The open list is read again only when the consultation reports a changed status through
        // the flag, which starts as false.
        if (alterado)
            atualizarConsultaAberta();
    };
    acoes.consultarNFe = [](int chaveNFe, const QString& statusNF, QStringList& andamento) {
        // Here the return value, not a flag, decides on the refresh.
        if (Consulta_NFe_Pela_Chave(andamento, chaveNFe, QString(), statusNF))
            atualizarConsultaAberta();
    };
}

} // namespace pellurix
