#pragma once

#include "shared/vendas/VendaGuardada.h"

#include <QList>
#include <QString>
#include <optional>

// The fiscal notes made from a sale, and the one that is live. One rule answers every road that makes a note from a
// sale (the NFC-e clone, the NF-e save, the coupon of the till) and every check of the shop's truths: a sale has at
// most one live note of its goods (NF-e, NFC-e or fiscal coupon), and a service order at most one live NFS-e.
//
// A note is live unless it is cancelled, voided, denied, or rejected and abandoned. An unknown outcome (no answer, an
// unreadable one, "already processed": 103, 105, 204, 539, 573, sent without a status) is live: the authority may hold
// it. A note saved and not sent yet is live: it is on its way. An NF-e rejected is live (it is corrected and sent
// again); an NFC-e rejected is abandoned by its road, which never sends that document again and issues the sale anew.
// An NF-e of CFOP 5.929 / 6.929 (its nature, or its items') covers goods a coupon or an NFC-e covered: it stands beside
// that note, but it is a note of the sale all the same, so the sale has at most one such NF-e, no other NF-e beside it,
// and no NFC-e or coupon made after it.
namespace pellurix {

struct TDescTransacao;

enum class FamiliaNota {
    Mercadorias, // NF-e, NFC-e, fiscal coupon
    Servicos, // NFS-e
};

enum class SituacaoNota {
    NaoEnviada, // saved, not sent yet (or on its way)
    Autorizada, // authorised, a coupon printed, an NFS-e validated
    Contingencia, // issued offline, to be sent
    Incerta, // sent, outcome unknown
    Rejeitada,
    Cancelada,
    Inutilizada,
    Denegada,
    Abandonada, // left for another note, to be cancelled or voided by its key
};

inline constexpr SituacaoNota kSituacoesNota[] = { SituacaoNota::NaoEnviada, SituacaoNota::Autorizada,
    SituacaoNota::Contingencia, SituacaoNota::Incerta, SituacaoNota::Rejeitada, SituacaoNota::Cancelada,
    SituacaoNota::Inutilizada, SituacaoNota::Denegada, SituacaoNota::Abandonada };

// What a note's row says of it: TIPO_DOC ("NF", "NFC", "ECF", "NFS"), CANCELADO, NR_PED_ORC_OS (a voided number's
// record is "INUTILIZAR-..."), the stored status (VEN_NF.STATUS_NF; VEN_NFS_T1.STATUS_T1C44 for an NFS-e) and
// VEN_NF.NFE_ENVIADA.
SituacaoNota Situacao_Nota(const QString& tipo, const QString& cancelado, const QString& identificacao,
    const QString& status, const QString& enviada);
bool Nota_Viva(const QString& tipo, SituacaoNota situacao);

// The condition, over a VEN_NF alias, of a note of goods whose stored state ends it as Situacao_Nota reads it:
// cancelled, voided or denied by its status, or abandoned for another note without an authorisation.
QString Sql_Situacao_Nota_Encerrada(const QString& nf);

struct NotaDaVenda {
    qint64 chave = 0;
    QString tipo; // TIPO_DOC
    QString identificacao; // NR_PED_ORC_OS
    int filial = 0;
    qint64 numero = 0; // NR_NF
    QString cupom; // NR_CUPOM_FISCAL
    QString status;
    SituacaoNota situacao = SituacaoNota::NaoEnviada;
    bool viva = false;
    bool deCupom = false; // an NF-e of CFOP 5.929 / 6.929: it bills nothing and its sale's link names the coupon

    // What the sale's link reads for this note: "NFC01-12", "NF01-7", the coupon's number.
    QString vinculo() const;
};

// Every note of the family made from the sale of key `chaveVenda` numbered `numeroVenda` (its ORIGEM_DOC), taken over
// by an NF-e (PEDIDO_RECUPERADO) or named by the sale's link (VINCULO_TIPO_DOC, VINCULO_DOC: an NF-e made from several
// orders names them only so), in key order, the NF-e of CFOP 5.929 / 6.929 marked. Read in `transacao` when given.
QList<NotaDaVenda> Notas_Da_Venda(qint64 chaveVenda, const QString& numeroVenda, const QString& vinculoTipo,
    const QString& vinculo, FamiliaNota familia, TDescTransacao* transacao = nullptr);
// The same for the sale of that key, read as it stands (outside any unit of work): the screens' courtesy checks.
QList<NotaDaVenda> Notas_Da_Venda(qint64 chaveVenda, FamiliaNota familia = FamiliaNota::Mercadorias);
// The first live note of the list whose key is not `exceto` and whose kind is not one of `outrasAceitas`.
std::optional<NotaDaVenda> Primeira_Viva(
    const QList<NotaDaVenda>& notas, qint64 exceto = 0, const QStringList& outrasAceitas = {});

// "Esta venda já tem a NFC-e número 12 (autorizada): não será emitida outra nota fiscal para ela."
QString Texto_Venda_Ja_Tem_Nota(const NotaDaVenda& nota);

// "O pedido PED01-8 tem a NFC-e número 32 (autorizada): cancele a nota fiscal, e com ela o pedido. Nada foi
// cancelado." A sale and its live note stand or fall together: the sale is not cancelled on its own.
QString Texto_Venda_Com_Nota_Viva(const QString& numeroVenda, const NotaDaVenda& nota);

// "A O.S. OS01-1 tem a NFS-e NFS01-3 (autorizada): cancele a NFS-e (...) antes de re-abrir, alterar,
// excluir ou cancelar a O.S. Nada foi gravado." A service order and its live NFS-e stand or fall together.
QString Texto_OS_Com_NFSe_Viva(const QString& numeroOS, const NotaDaVenda& nota);

// What a road that makes a note from the sale passes to the door.
struct NotaAFazer {
    FamiliaNota familia = FamiliaNota::Mercadorias;
    qint64 propria = 0; // the note being altered or resent: not another one
    QStringList substitui; // kinds of note this one replaces (the till's coupon replaces an earlier coupon)
};

// A coupon document whose payment took a card (a plan of card nature): the card stays charged while the coupon stands,
// so the coupon goes only with its card (the till's cancellation of the last coupon). Read in `transacao` when given.
bool Cupom_Pago_Com_Cartao(qint64 chaveCupom, TDescTransacao* transacao = nullptr);

// Inside the road's unit of work: the sale's header locked by its door (a cancelled sale makes no note) and its live
// note asked; raises VendaRecusada, naming the note, when it has another one.
VendaGuardada Trava_Venda_Para_Nota(TDescTransacao& transacao, qint64 chaveVenda, const NotaAFazer& nota = {});

} // namespace pellurix
