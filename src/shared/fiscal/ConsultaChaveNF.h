#pragma once

#include <QString>
#include <functional>

// The consultation of an NF-e by its access key at the tax authority, as the order consultation, the send page
// and the NF manager all make it: the key check, the bounded attempts that stop at the cancel flag, the reading
// of the reply and the bound writes that align the stored NF with it. Each caller keeps its own texts, answer
// and refresh.
namespace pellurix {

class UnidadeDeTrabalho;

// The 44 digits of an access key; empty for any other text.
QString Chave_Acesso_Valida(const QString& texto);

// A status of the note itself, as a consultation by key gives it: authorised (100, 150), cancelled (101, 135, 151,
// 155), denied (110, 205, 301, 302, 303). Any other answer (217 not found, 656, 280, 252, 999 ...) concerns the
// request, not the note, and never replaces a stored status.
bool Status_Da_Nota(const QString& cStat);
// Authorised (100, 150) and cancelled (101, 135, 151, 155) at the authority.
bool Status_Autorizada_Sefaz(const QString& cStat);
bool Status_Cancelada_Sefaz(const QString& cStat);

// What one exchange with the tax authority gave.
enum class TrocaConsultaNF {
    Respondida, // a reply to read came
    SemResposta, // nothing usable yet: the next attempt follows
    Falhou, // the failure was told already: no further attempt
};

struct ConsultaChaveNF {
    int tentativas = 1;
    // Read before each attempt; once true no attempt follows.
    std::function<bool()> cancelado;
    // One exchange; the reply goes into `resposta`.
    std::function<TrocaConsultaNF(QString& resposta)> trocar;
    // An error thrown by the exchange, for the caller to tell; true tries again. Without it the error goes up.
    std::function<bool(const std::exception& erro)> aoErro;
};

struct RespostaConsultaChaveNF {
    bool respondida = false;
    QString xml;
    QString cStat; // of retConsSitNFe
    QString xMotivo; // of retConsSitNFe
    QString chNFe; // of infProt when it is a valid key, else empty
};

// Runs the attempts until a reply, a told failure, the cancel flag or the last attempt. A silent abort goes up.
RespostaConsultaChaveNF Consulta_Chave_NF(const ConsultaChaveNF& consulta);

// The reply's values on the NF of `chaveTabela`, in the caller's unit: the status when it is one of the note, the key
// when given (`chaveSoSeVazia`: a key already recorded stays).
void Grava_Consulta_NF(
    UnidadeDeTrabalho& unidade, int chaveTabela, const QString& status, const QString& chave, bool chaveSoSeVazia);

// Tells that the status at the tax authority differs from the stored one and stores it in a unit of its own
// (`gravar` in place of the plain status write, for a caller that completes more with it). An error is told and
// nothing is written. True when stored; false, silently, for an answer that is no status of the note.
bool Alinha_Status_NF(int chaveTabela, const QString& status, const std::function<void()>& gravar = {});

} // namespace pellurix
