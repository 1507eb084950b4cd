#pragma once

#include "nfe/emission/GerenciadorNFeLista.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/entry/PoliticaFamiliaNF.h"

#include <QString>
#include <functional>

// What the NF manager's buttons do with the selected row: the status checks before answering an operation
// to the opener, the answer text, the consultation at the tax authority, the mirror question and the
// deletion of a pending RPS. The NFS-e screen's operations (the answers of NFS-e mode) are the NFS-e
// subsystem's.
namespace pellurix::nfe {

struct EnvioNF;

// "|CHAVE_TAB=<key>=CHAVE_TAB| |OPERACAO=<operation>=OPERACAO|" (a blank key is "0").
QString Resposta_Gerenciador(const QString& chaveTabela, const QString& operacao);
inline const QString kSemOperacao = QStringLiteral("C_Operacao");

// What a button asks of the screen afterwards.
struct ResultadoBotaoGerenciador {
    QString operacao; // answered to the opener (the manager closes); empty: stays open
    bool atualizarLista = false; // the period button is clicked (the stored status changed meanwhile)
};

ResultadoBotaoGerenciador BtnAlterarNFe(const LinhaGerenciadorNF& linha, bool nfse);
ResultadoBotaoGerenciador BtnEnviarNFe(const LinhaGerenciadorNF& linha, bool nfse);
ResultadoBotaoGerenciador BtnCancelarNFe(const LinhaGerenciadorNF& linha, bool nfse);
ResultadoBotaoGerenciador BtnImprimirNFSe(const LinhaGerenciadorNF& linha);
ResultadoBotaoGerenciador BtnConsultarNFSe(const LinhaGerenciadorNF& linha, const QString& motivoExibido);
// Deletes a pending RPS (status "P") with every row of its document, in one unit of work, after the
// question; true when deleted (the list must be rebuilt).
ResultadoBotaoGerenciador BtnExcluirRPS(const LinhaGerenciadorNF& linha);

// The consultation of an NF-e by its key inside the manager (progress into the manager's memo, attempts
// until the cancel box is ticked, at most `kTentativasConsulta`). The row takes the status the tax
// authority gives; a cancellation whose local marking had failed is completed here.
inline constexpr int kTentativasConsulta = 5;
struct ResultadoConsultaGerenciador {
    bool concluido = false; // "CONCLUIDO": a reply came
    bool linhaAlterada = false;
};
ResultadoConsultaGerenciador Consulta_NFe_Pela_Chave(LinhaGerenciadorNF& linha, EnvioNF& envio);

// The DANFE (print and e-mail screen, as the opener's screen family has it) and the mirror of the row; the
// manager stays open.
void BtnImprimirDanfe(const LinhaGerenciadorNF& linha, const PoliticaFamiliaNF& politica = {});
// The Federal District service question first.
void BtnEspelhoNFe(const LinhaGerenciadorNF& linha, const PoliticaFamiliaNF& politica = {});

// Who opened the manager. The current NF-e form (and the NFS-e form) give nothing: the manager keeps its own
// progress and voids with the NF's branch values. The previous NF-e screen ("NF_ASSISTENTE") gives its send
// page, which then receives the manager's progress and cancel toggle, and its issuing branch, whose series
// and CNPJ the voiding takes.
inline const QString kOrigemNFAssistente = QStringLiteral("NF_ASSISTENTE");
struct OrigemGerenciadorNF {
    QString tag = QStringLiteral("NF_ANTIGA");
    EnvioNF* envio = nullptr; // the opener's send page (not owned); none: the manager's own
    int filialEmitente = 0; // C_FilialEmitente of the previous screen
    bool nfse = false; // the NFS-e screen's manager: its RPS, its buttons, its environment
    bool assistente() const { return tag == kOrigemNFAssistente; }
};

// What the manager's voiding button gives the voiding screen for the selected row (none: blank number).
OrigemInutilizacao Origem_Inutilizacao_Gerenciador(const OrigemGerenciadorNF& origem, const LinhaGerenciadorNF* linha);

// The manager's screen, shown modally by the entry forms' manager button; registered by the windows. Without
// it the answer is "nothing chosen".
void definirAberturaGerenciadorNF(std::function<QString(const OrigemGerenciadorNF&)> abrir);
QString Abre_Gerenciador_NF_Modal(const OrigemGerenciadorNF& origem = {});

} // namespace pellurix::nfe
