#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The send page of the NF-e entry: the progress lines the emission steps write, the per-NF save log,
// the guard against sending an authorised or denied NF again and the chain of emission steps.
namespace pellurix::nfe {

// What the send page shows of the NF being sent.
struct EnvioNF {
    QString chaveTabela; // Lb_CHAVE_TAB_ENVIANDO
    QString numeroNF; // Lb_NR_NF_ENVIANDO
    QString ufDestino; // Lb_UF_DESTINO
    QString codigoCliente;
    QString chaveAcesso; // Lb_CHAVE_ID_NF_ENVIADA
    QString status; // Lb_STATUS_NFE_ENVIADA
    QString protocolo; // Lb_NR_PROTOCOLO
    QStringList andamento; // M_Andamento_Envio
    QStringList andamentoGerenciador; // the NF manager's progress memo
    bool aguardando = false; // "Aguarde..." shown, OK disabled
    bool cancelarTentativas = false; // CB_Cancelar_Tentativas
    // The six steps of the page ("Passo-1" .. "Passo-6"): status ("_" reset, "CONCLUIDO" done) and memo.
    QStringList statusPassos = QStringList(6, QStringLiteral("_"));
    QStringList memosPassos = QStringList(6, QString());
    QString arquivoLogEnvio; // the send log the steps write to (Grava_Log_Envio_NFe)
    PoliticaFamiliaNF politica; // the screen family's texts (kept across the page's resets)
    bool emExecucao = false; // a chain is running: a second one (a quick second press) does not start
};

// Clears the send page before a chain (the family's policy stays).
void Inicializa_Variaveis_DaFuncao_Enviar_NF(EnvioNF& envio);

// Appends a progress text in lines of 109 characters (at most 31); the first carries "mm:ss MSG-<code>"
// when a code is given, the others an indent of 27 spaces. A text marked "|GERENCIADOR|" goes, without
// the marker, to the manager's memo.
void Adiciona_Msg_Andamento(EnvioNF& envio, const QString& texto, const QString& codigo, const QDateTime& agora);

// True (with its message) when the NF may not be sent: authorised (100: it would be a duplicate) or
// denied (205); and for an operation other than "ENVIAR" or "ALTERAR".
bool NF_Ja_EnviadaComSucesso_ouDenegada(const QString& chaveTabela, const QString& operacao);

// The text between <nRec ...> and </nRec (<nProt> for the protocol); empty without the tag.
QString ObterNroRecibo(const QString& resposta);
QString ObterNroProtocolo(const QString& resposta);

// The per-NF save log: "LogPellu/Grava_NFe/LOG_NFE_<dd.MM.yy>_<branch>_<NF>_<computer>.txt" under the
// program folder, written only while PEDIDO-SALVAR_LOG_GRAVACAO_NFE is "S". The final entry moves the
// file to its "OK_LOG_NFE" name, so the next save of the NF starts a new file.
class LogGravacaoNFe {
public:
    LogGravacaoNFe(const QString& numeroNF, const QString& chaveTabela, bool ligado);
    void gravar(const QString& texto, bool separar = false, bool final = false);
    // The file name relative to the program folder.
    QString arquivo() const;
    bool ligado() const { return m_ligado; }

private:
    QString m_numeroNF;
    QString m_chaveTabela;
    bool m_ligado = false;
};
// Reads PEDIDO-SALVAR_LOG_GRAVACAO_NFE.
bool Log_Gravacao_NFe_Ligado();

struct NotaEntrada;
class ServicosEntradaNF;

// "Gravar F12": one save at a time (a second press while one runs does nothing); the issue date filled
// when blank; the opening log entries; an NF with services (CFOP 5,933) refused while the branch has no
// service branch code (OS-RAMO_SERVICO of 5 characters or more); then the closing check and save.
bool BtnGravarClick(NotaEntrada& nota, ServicosEntradaNF& servicos, const QDate& hoje);

// The emission steps, each built with its own unit; each answers "OK" or the text of its failure
// (after showing its own message and progress lines).
enum class PassoEmissao {
    StatusServico,
    AlimentaDocumento,
    GeraXML,
    Assina,
    ValidaLote,
    Envia,
    Imprime,
    ConsultaRecibo, // the send page's "Passo-5": the answer of the receipt number
    ConsultaChave, // "Passo-6": the NF-e by its access key
};
class PassosEmissaoNF {
public:
    virtual ~PassosEmissaoNF() = default;
    virtual QString executar(PassoEmissao passo, EnvioNF& envio) = 0;
};

// The chain for a saved NF: the send page filled from the stored NF, then the steps in order until
// one does not answer "OK". True only when every step answered "OK"; false at once, with nothing done,
// while another chain runs on the same page.
bool EnviarNFeDFX(EnvioNF& envio, qint64 chaveTabela, PassosEmissaoNF& passos, LogGravacaoNFe& log);

} // namespace pellurix::nfe
