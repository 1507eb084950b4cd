#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The moments an NF-e carries: the emission, dated by the issuer state's clock, and the exit. Both NF-e screens and
// the note's filling follow this one rule, so the screen can tell the user what the note will say.
namespace pellurix::nfe {

struct MomentosNF {
    QDateTime emissao;
    QDateTime saida; // invalid without an exit date
};

// `agoraNaUF`: what the issuer state's clocks show now. The note is issued when it is signed, at that moment (saved one
// day and sent the next, it is the next day's). The goods leave on the exit date at the exit time typed, or at the
// emission's time without one, never before the emission; an exit on the stored emission day is on the emission's own
// day.
MomentosNF Momentos_NF(const QDate& emissao, const QDate& saida, const QTime& hora, const QDateTime& agoraNaUF);

// The notice for an exit typed before the emission, which the note replaces by the emission moment; nothing when the
// note carries the exit as typed.
std::optional<QString> Aviso_Saida_Movida(
    const QDate& emissao, const QDate& saida, const QTime& hora, const QDateTime& agoraNaUF, const QString& uf);

} // namespace pellurix::nfe
