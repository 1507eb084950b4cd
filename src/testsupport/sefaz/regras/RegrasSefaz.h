#pragma once

#include "testsupport/sefaz/regras/ArvoreSefaz.h"

#include <QDateTime>
#include <QMap>
#include <QString>

// The tax authority's published validation rules, as the double applies them to what it receives: each rule
// refuses with the authority's code and the text of its table ("Rejeicao: ..."; the authority's answers carry
// no accents). The rules are grouped by subject, one file per group; each group answers the first rule the
// document breaks, or no rejection.
namespace pellurix::teste {

struct RejeicaoSefaz {
    int cStat = 0; // 0: no rule broken
    QString xMotivo;
    explicit operator bool() const { return cStat != 0; }
};
RejeicaoSefaz Rejeicao_Sefaz(int cStat, const char* texto);

// What the authority knows besides the document: its clock at the receipt, the companies' CSCs by their
// identifier, the address it publishes for the QR code of the NFC-e of each state it serves, and which authority
// received it: the state's own, or a virtual contingency authority ("SVC-AN", "SVC-RS").
struct ContextoSefaz {
    QDateTime agora;
    QMap<int, QString> cscs;
    QMap<QString, QString> urlsQRCode; // by state and environment ("DF_H", "SP_P")
    QString autorizador; // empty: the state's own
};

// A note (the <NFe> element), group by group.
RejeicaoSefaz Confere_Chave_NFe(const NoSefaz& nfe, const ContextoSefaz& c);
RejeicaoSefaz Confere_Datas_NFe(const NoSefaz& nfe, const ContextoSefaz& c);
RejeicaoSefaz Confere_Cadastros_NFe(const NoSefaz& nfe);
RejeicaoSefaz Confere_Destinatario_NFe(const NoSefaz& nfe);
RejeicaoSefaz Confere_Itens_NFe(const NoSefaz& nfe);
RejeicaoSefaz Confere_Difal_NFe(const NoSefaz& nfe);
RejeicaoSefaz Confere_NFCe(const NoSefaz& nfe);
RejeicaoSefaz Confere_QRCode_NFCe(const NoSefaz& nfe, const ContextoSefaz& c);
RejeicaoSefaz Confere_Pagamentos_NFe(const NoSefaz& nfe);
// Every rule on a note as sent (the <NFe> element's text), in the authority's order, the CFOP and the totals
// included.
RejeicaoSefaz Confere_Regras_NFe(const QString& nfe, const ContextoSefaz& c);

// The authorisation of a note that broke no rule, by how late it arrived: 100 within 7 days of its emission, 150
// (authorised out of time) after that; a note older than 30 days was refused (228) by the dates' rules.
int Autorizacao_No_Prazo_NFe(const QString& nfe, const ContextoSefaz& c);

// A batch (enviNFe): the notes in it against the answer asked for.
RejeicaoSefaz Confere_Lote_NFe(const QString& enviNFe);

// What the authority holds of a note an event is about.
struct NotaNaSefaz {
    int cStat = 0; // 0: not held; 100 authorised, 101 cancelled ...
    QString nProt;
    QDateTime dhEmi;
    QDateTime recebida; // when the authority authorised it, by its clock
};
// An event (the <evento> element's text) against the note it is about.
RejeicaoSefaz Confere_Evento_NFe(const QString& evento, const NotaNaSefaz& nota, const ContextoSefaz& c);

// A voiding request (inutNFe).
RejeicaoSefaz Confere_Inutilizacao_NFe(const QString& inutNFe, const ContextoSefaz& c);

} // namespace pellurix::teste
