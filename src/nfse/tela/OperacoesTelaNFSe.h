#pragma once

#include "nfse/tela/EnvioTelaNFSe.h"
#include "nfse/tela/LogRetornoNFSe.h"

#include <QDateTime>

#include <QString>

// What the screen does with a stored NFS-e, without its window: the consultation of its RPS, the
// cancellation with a reason, the DANFS-e printed, previewed or e-mailed from the stored XML, and the
// operation the NF manager hands back.
namespace pellurix::nfse {

class TelaNFSeModelo;

// Reasons the municipality accepts for a cancellation.
inline constexpr int kMotivoServicoNaoPrestado = 2;
inline constexpr int kMotivoDuplicidade = 4;

class OperacoesTelaNFSe {
public:
    OperacoesTelaNFSe(TelaNFSeModelo& tela, JanelaEnvioNFSe janela);
    ~OperacoesTelaNFSe();

    // btnConsultarNFSeClick: the RPS consulted; a pending document takes over a note found.
    void Consultar();
    // btnCancelarNFSeClick: by the status, the reason panel or a box.
    void Cancelar();
    // Reason 0 opens the reason panel; 2 or 4 sends the cancellation. True when cancelled.
    bool Cancela_NFSe(int motivo);
    // BtnImprimirDanfeClick: the print and e-mail dialog of an authorised NFS-e.
    void Imprimir();
    // "VISUALIZAR", "IMPRIMIR" or "ENVIAR" (the three texts are for "ENVIAR" only).
    void Imprime_Ou_Envia_NFSe(
        const QString& acao, const QString& enderecos, const QString& assunto, const QString& contaRemetente);
    // The manager's answer "|CHAVE_TAB=…| |OPERACAO=…|" carried out on the screen.
    void Executa_Resposta_Gerenciador(const QString& resposta);

private:
    void prepara(dfe::nfse::TDfxNFSeX& componente, dfe::TDfxMail* mail);
    void recarrega(int chave);
    void exibeLog(OperacaoLogNFSe operacao, dfe::nfse::TDfxNFSeX& componente);
    // The document's RPS consulted on `consulta` and what the municipality holds stored; true when stored.
    bool consultaRps(dfe::nfse::TDfxNFSeX& consulta, int chave);
    // The stored NFS-e XML of the screen's document; empty (after the box) when there is none.
    QString arquivoXml();
    void imprimeRemoto(dfe::printing::TDfxNFSeXDANFSeClass& danfse);

    TelaNFSeModelo& m_tela;
    JanelaEnvioNFSe m_janela;
    std::unique_ptr<dfe::printing::TDfxNFSeXDANFSeClass> m_danfse;
};

// The remote-print file name: only digits of the document text and file-name characters of the taker.
QString Arquivo_Impressao_Remota_NFSe(const QString& pastaSistema, const QString& documento, const QString& tomador,
    const QDateTime& agora);

} // namespace pellurix::nfse
