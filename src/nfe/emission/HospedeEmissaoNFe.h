#pragma once

#include "nfe/entry/EnvioNF.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace pellurix::dfe::nfe {
class TDfxNFe;
}

// What the entry form lends to the NF-e emission steps: the progress memo and the cancel box of the send
// page, the emission component of this emission, and per step the memo that shows its XML and the label that
// turns "CONCLUIDO". Every step answers "OK" or the text of its stop.
namespace pellurix::nfe {

enum class EtapaNFe { StatusServico, GeraXML, Assina, Envio, ConsultaRecibo, ConsultaChave };

struct QuadroEtapaNFe {
    QString memo;
    QString rotulo = QStringLiteral("_"); // "_" in black until the step concludes
    bool concluido = false; // "CONCLUIDO" in green
};

class HospedeEmissaoNFe {
public:
    explicit HospedeEmissaoNFe(EnvioNF& envio);
    ~HospedeEmissaoNFe();
    HospedeEmissaoNFe(const HospedeEmissaoNFe&) = delete;
    HospedeEmissaoNFe& operator=(const HospedeEmissaoNFe&) = delete;

    EnvioNF& envio;
    // The NF's issuing branch (iFilialEmitenteNF); the logged branch otherwise.
    int filialNF = 0;
    // DfxNFeEnvio: created for one emission or mirror, owned here.
    std::unique_ptr<dfe::nfe::TDfxNFe> componente;
    std::map<EtapaNFe, QuadroEtapaNFe> quadros;

    // Waits of the steps (the re-consultation, the consultation cycles): by default the time passes while
    // the window messages are processed and ends early when the cancel box is ticked. Tests put their own.
    std::function<void(int milissegundos)> dormir;

    qint64 chaveTabela() const { return envio.chaveTabela.toLongLong(); }
    bool cancelado() const { return envio.cancelarTentativas; }
    void andamento(const QString& texto, const QString& codigo = {});
    QuadroEtapaNFe& quadro(EtapaNFe etapa) { return quadros[etapa]; }
    void concluir(EtapaNFe etapa);
    // A new component for this emission (the previous one freed).
    dfe::nfe::TDfxNFe& novoComponente();
    void esperar(int milissegundos);
};

// The result texts of the protocol.
inline const QString kPassoOK = QStringLiteral("OK");

// The service-status step: the authority is not consulted; answers "OK" or its cancellation text.
QString Status_WebService(HospedeEmissaoNFe& hospede);

// The progress line of the emission mode ("NORMAL" or "CONTINGENCIA_SCAN"), for what the configuration says.
bool Informa_Modo_Operacao(HospedeEmissaoNFe& hospede, const QString& modo);

// The send-mode question while an NF-e is filled: the fixed-contingency notice when the branch emits in
// contingency, else the dialog (installed by the windows; without it the normal mode is taken). The
// dialog answers the mode chosen; nothing is stored.
using DialogoModoOperacaoNFe = std::function<QString()>;
void definirDialogoModoOperacaoNFe(DialogoModoOperacaoNFe dialogo);
void Escolhe_Modo_Operacao_Envio_NFe(HospedeEmissaoNFe& hospede);

} // namespace pellurix::nfe
