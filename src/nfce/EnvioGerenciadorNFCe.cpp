#include "nfce/EnvioGerenciadorNFCe.h"

#include "nfce/ContingenciaNFCe.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/GerenciadorNFCe.h"
#include "nfce/HostEmissaoNFCe.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

namespace {

// What the manager lends the flow: its progress lines and, for a stored contingency note, the signed XML.
// It lends no attempt counter and no interrupt, so the flow never loops on a lost connection from here.
class HostGerenciador : public HostEmissaoNFCe {
public:
    HostGerenciador(QStringList& log, QString xml)
        : m_log(log)
        , m_xml(std::move(xml))
    {
    }
    void acrescentarLog(const QString& linha) override { m_log << linha; }
    QString xmlAssinado() const override { return m_xml; }

private:
    QStringList& m_log;
    QString m_xml;
};

} // namespace

void Instala_Envio_Gerenciador_NFCe()
{
    EnvioNFCeGerenciador envio;
    envio.emitir = [](int chavePedido, int filial, QStringList& log) {
        try {
            Emite_NFCe_Pedido(chavePedido, filial, 0, log);
        } catch (const std::exception&) {
            // The flow has told the user already.
        }
        return true;
    };
    envio.enviarContingencia = [](int chave, const QString& xml, QStringList& log) {
        ContingenciaNFCe* contingencia = contingenciaNFCe();
        if (!contingencia) {
            ExibeMsg(QStringLiteral("A contingência da NFC-e não está disponível nesta instalação."),
                QStringLiteral("Envio de XML para Sefaz"), MsgAviso);
            return false;
        }
        HostGerenciador host(log, xml);
        FluxoNFCe& fluxo = F_NFC000_FluxoNFCe();
        const FluxoNFCe::Emprestimo emprestimo(fluxo, host);
        fluxo.definirChavePedido(chave);
        fluxo.definirFilialEmitente(0);
        try {
            contingencia->enviarNFCeContingencia(fluxo);
        } catch (const std::exception&) {
        }
        fluxo.liberarComponente();
        return true;
    };
    envio.imprimir = [](int chave, int codigoCliente) { Imprime_NFCe(chave, codigoCliente); };
    definirEnvioNFCeGerenciador(std::move(envio));
}

} // namespace pellurix
