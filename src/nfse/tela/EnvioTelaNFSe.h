#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pellurix::dfe::nfse {
class TDfxNFSeX;
}
namespace pellurix::dfe {
class TDfxMail;
}
namespace pellurix::dfe::printing {
class TDfxNFSeXDANFSeClass;
}

// "Gravar - F12" without its window: the checks and questions before saving, the save, the send with its
// automatic retries and the explanations of two answer codes. The window lends its wait window, tabs and
// dialogs through JanelaEnvioNFSe; questions go through the shared message box.
namespace pellurix::nfse {

class TelaNFSeModelo;

enum class AbaTelaNFSe { Servico, Pagamentos };

struct JanelaEnvioNFSe {
    // The wait window: text, its Cancel/Minimise buttons, detail lines.
    std::function<void(const QString& texto, bool botoes, const QString& detalhes)> espera;
    std::function<void()> fechaEspera;
    // Lets pending clicks through and answers whether Cancel was pressed in the wait window.
    std::function<bool()> cancelado;
    std::function<void(int milissegundos)> dormir;
    std::function<void(bool habilitada)> habilitar;
    std::function<bool()> abaServicoVisivel;
    std::function<void(AbaTelaNFSe aba)> mostrarAba;
    // The payments group flashed so the user looks at it before the second F12.
    std::function<void()> destacarPagamentos;
    std::function<void(const QString& controle)> focar;
    // After the save: true when the user chose to send now (false for "Nenhum - Esc").
    std::function<bool()> perguntarEnvio;
    // The print and e-mail dialog of an authorised NFS-e.
    std::function<void(int chave)> imprimir;
    // The window's copy of the document changed (reloaded or emptied).
    std::function<void()> atualizar;
    // Last touch on a prepared component; tests switch off the schema check the installation provides.
    std::function<void(dfe::nfse::TDfxNFSeX& componente)> ajustarComponente;
    // The log panel brought to the front, with the red banner when `falha`.
    std::function<void(bool falha)> exibirLog;
    // The cancellation reasons panel, its first reason selected.
    std::function<void()> mostrarMotivosCancelamento;
    // The DANFE print and e-mail dialog in NFS-e mode, shown modally.
    std::function<void(const QString& assunto, const QString& enderecos)> dialogoImpressao;
};

// Every seam the window leaves out set to do nothing: the operations never depend on them.
void Completa_Janela_NFSe(JanelaEnvioNFSe& janela);

class EnvioTelaNFSe {
public:
    EnvioTelaNFSe(TelaNFSeModelo& tela, JanelaEnvioNFSe janela);
    ~EnvioTelaNFSe();

    // BtnEnviarNFeClick: `peloUsuario` false when called again by the L060 explanation (no stop at the
    // payments tab). True when the NFS-e was authorised.
    bool Enviar(bool peloUsuario);
    // Saves the screen's document and, when chosen (or `enviarAgora`), sends it. True when authorised.
    bool Grava_Envia_NFSe(int filial, bool enviarAgora);

    static bool Erro_Permite_Nova_Tentativa(const QString& codigo);
    // The boxes for "L060" (Yes corrects the withholding and sends again) and "E090".
    void Explica_Erro_Retorno(const QString& codigo);

private:
    bool confirmaAntesDeGravar(bool peloUsuario);
    // Yes to a question of Gravar about `assunto` (a name and the values it is about), asked once per document.
    bool aceita(const QStringList& assunto, const QString& pergunta, const QString& titulo);
    bool aceita(const QStringList& assunto, const std::function<int()>& perguntar);
    bool enviar(int filial, int chave, bool& autorizada);
    // Sends the filled component and stores the answer; the code of the answer.
    QString emitir(dfe::nfse::TDfxNFSeX& componente, int chave);
    // The RPS last sent, consulted. Encontrada: the municipality holds it as this document's note (now stored);
    // NaoEncontrada: it answered that it does not; SemResposta: it said nothing of its own (no answer, an empty or
    // unreadable one), so the outcome is still unknown.
    enum class ConsultaRps { Encontrada, NaoEncontrada, SemResposta };
    ConsultaRps consultaRpsEnviado(int filial, int chave);
    // Before a document that was sent already (it holds the RPS it was sent with) goes again: its RPS consulted.
    // True when nothing may be sent (found and stored, or still unknown: the user is told).
    bool resolvePeloRpsGuardado(int filial, int chave, bool& autorizada);
    void prepara(dfe::nfse::TDfxNFSeX& componente, int filial);
    // False when the user cancelled or the loop gave up; `autorizada` then tells the outcome.
    void tentaNovamente(dfe::nfse::TDfxNFSeX& componente, int filial, int chave, QString codigo, bool& autorizada);
    void preencher(dfe::nfse::TDfxNFSeX& componente, int chave);
    void recarrega(int chave);
    void registraLogFalha(dfe::nfse::TDfxNFSeX& componente);
    // The authorised document: the taker marked as withholding when so, reloaded, printed, a new one prepared.
    void concluiAutorizada(int chave);
    void marcaTomadorRetentor();
    void adicionaLog(const QString& texto);

    TelaNFSeModelo& m_tela;
    JanelaEnvioNFSe m_janela;
    QString m_rpsEnviado;
    std::optional<qint64> m_rpsVisto; // the RPS this send found on the stored document, then the one it numbered
    QString m_serieEnviada;
    // The DANFS-e the prepared components point at.
    std::unique_ptr<dfe::printing::TDfxNFSeXDANFSeClass> m_danfse;
};

bool Status_Autorizado_NFSe(int chave);

} // namespace pellurix::nfse
