#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Voiding a range of NFC-e numbers (model 65) of the logged branch at the tax authority: the fields the
// voiding screen gathers, their check, one attempt with its running report, and the report's log file.
namespace pellurix {

class UnidadeDeTrabalho;

struct CamposInutilizacaoNFCe {
    QString ano;
    QString serie;
    QString modelo;
    QString nfInicial;
    QString nfFinal;
    QString justificativa;
    QString cnpj;
};

// The branch whose numbers are voided: the one that issued the NFC-e the screen is opened for (its document key),
// else the logged branch.
int Filial_Inutilizacao_NFCe(const QString& chaveNFCeAtual);

// The fields as the screen opens: this year in two digits, the branch's series (the document's own when it has one)
// and CNPJ (digits only), model 65, the range from the number of the NFC-e it is opened for to `nrFinal` (that
// number alone when empty; empty without one). `chaveNFCeAtual` names the document (the logged branch's without).
CamposInutilizacaoNFCe Campos_Iniciais_Inutilizacao_NFCe(
    const QString& nrNFCeAtual, const QString& chaveNFCeAtual = {}, const QString& nrFinal = {});

// The labels of the empty fields ("Ano, NF Final"); a field with blanks counts as filled.
QString Campos_Vazios_Inutilizacao_NFCe(const CamposInutilizacaoNFCe& campos);
// Tells the user which fields are empty; true when every one is filled.
bool Valida_Campos(const CamposInutilizacaoNFCe& campos);

// The attempts of one opening of the voiding screen: the NFC-e it was opened for (its document key, empty when none),
// the report every attempt appends to and the answer of the last one. The branch is that NFC-e's (its CNPJ, series
// and records), else the logged one.
class InutilizacaoNFCe {
public:
    explicit InutilizacaoNFCe(QString chaveNFCeAtual);

    // Asks the authority to void the range with the branch's CNPJ. Granted (102, or 206/256/563: the range is
    // already voided): the range is recorded for the branch and series, every NFC document of them in the range that
    // the authority never took (the one of the opening among them, and one left for its contingency copy, which is
    // settled so) is marked voided, the success box is shown and
    // the answer is true. Any other answer is told and recorded nowhere. Checks the fields first, and refuses (before
    // asking, and again when recording) a range holding a number of a note issued offline and not yet sent, other
    // than the one of the opening. A granted voiding that could not be recorded is told so, and answers false.
    bool Inutilizar(const CamposInutilizacaoNFCe& campos);

    const QStringList& relatorio() const { return m_relatorio; }
    const QString& retorno() const { return m_retorno; }

    // Writes the report, when it has a line, as "<yyyymmddhhnnss>_log_inutilizar_nfce.txt" in the NFC-e log
    // folder; the path written, empty when nothing was.
    QString Grava_Log(const QDateTime& fechamento) const;

private:
    void marcarInutilizadas(const CamposInutilizacaoNFCe& campos, UnidadeDeTrabalho& unidade);

    QString m_chaveNFCeAtual;
    int m_filial = 0;
    QStringList m_relatorio;
    QString m_retorno;
};

// The file name of the voiding log of that moment.
QString Nome_Log_Inutilizacao_NFCe(const QDateTime& momento);

} // namespace pellurix
