#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Voiding a range of NFC-e numbers (model 65) of the logged branch at the tax authority: the fields the
// voiding screen gathers, their check, one attempt with its running report, and the report's log file.
namespace pellurix {

struct CamposInutilizacaoNFCe {
    QString ano;
    QString serie;
    QString modelo;
    QString nfInicial;
    QString nfFinal;
    QString justificativa;
    QString cnpj;
};

// The fields as the screen opens: this year in two digits, the logged branch's series and CNPJ (digits
// only), model 65, the range holding only the number of the NFC-e it is opened for (empty without one).
CamposInutilizacaoNFCe Campos_Iniciais_Inutilizacao_NFCe(const QString& nrNFCeAtual);

// The labels of the empty fields ("Ano, NF Final"); a field with blanks counts as filled.
QString Campos_Vazios_Inutilizacao_NFCe(const CamposInutilizacaoNFCe& campos);
// Tells the user which fields are empty; true when every one is filled.
bool Valida_Campos(const CamposInutilizacaoNFCe& campos);

// The attempts of one opening of the voiding screen: the NFC-e it was opened for (both empty when none),
// the report every attempt appends to and the answer of the last one.
class InutilizacaoNFCe {
public:
    InutilizacaoNFCe(QString nrNFCeAtual, QString chaveNFCeAtual);

    // Asks the authority to void the range. Granted (102, or 206/256/563: the range is already voided):
    // the range is recorded for the logged branch and series, the NFC-e of the opening is marked voided
    // when its number lies in the range, the success box is shown and the answer is true. Any other answer
    // is told and recorded nowhere. Checks the fields first.
    bool Inutilizar(const CamposInutilizacaoNFCe& campos);

    const QStringList& relatorio() const { return m_relatorio; }
    const QString& retorno() const { return m_retorno; }

    // Writes the report, when it has a line, as "<yyyymmddhhnnss>_log_inutilizar_nfce.txt" in the NFC-e log
    // folder; the path written, empty when nothing was.
    QString Grava_Log(const QDateTime& fechamento) const;

private:
    void marcarNFCeAtual(const CamposInutilizacaoNFCe& campos);

    QString m_nrNFCeAtual;
    QString m_chaveNFCeAtual;
    QStringList m_relatorio;
    QString m_retorno;
};

// The file name of the voiding log of that moment.
QString Nome_Log_Inutilizacao_NFCe(const QDateTime& momento);

} // namespace pellurix
