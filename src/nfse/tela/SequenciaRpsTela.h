#pragma once

#include <QString>
#include <optional>

// The RPS numbers as the NFS-e screen sees them: the generator of the branch, series and environment
// (created and aligned with the numbers already used when it is missing), the next number shown, the
// warning when the generator looks behind, and the technician's change of the next number.
namespace pellurix::nfse {

struct ChaveSequenciaRps {
    int filial = 0;
    QString serie; // digits
    bool homologacao = false;

    // "P" or "H", as AMBIENTE_T1C56 stores it.
    QString letraAmbiente() const { return homologacao ? QStringLiteral("H") : QStringLiteral("P"); }
};

// "GEN_NFSE_RPS_PROD_F1_S1" / "GEN_NFSE_RPS_HOM_F1_S1"; nothing when the series is not made of digits (the
// name goes into DDL and cannot be bound).
std::optional<QString> Nome_Generator_RPS(const ChaveSequenciaRps& chave);

// The next RPS number: the generator's last number plus one (the generator is not moved).
qint64 Proximo_Numero_RPS(const QString& generator);

// Creates the generator when it is missing and aligns it with the highest RPS authorised or cancelled in the
// branch, series and environment (documents still pending there lose their RPS number, so that they take
// the next one when sent). Answers the next number; nothing when the generator could not be made.
std::optional<qint64> Prepara_Sequencia_RPS(const ChaveSequenciaRps& chave, const QString& generator);

// True when the last number taken is below the count of authorised and cancelled RPS of the branch, series and
// environment, less one: the municipality may then refuse the next number as already used.
bool Sequencia_RPS_Divergente(const ChaveSequenciaRps& chave, qint64 ultimoNumero);

// The warning of a divergent sequence, unless the company's CNPJ is the one configured to skip it.
void Avisa_Sequencia_RPS_Divergente(const ChaveSequenciaRps& chave, qint64 proximo);

// True when an authorised or cancelled RPS of the branch, series and environment already has the number.
bool Numero_RPS_Ja_Utilizado(const ChaveSequenciaRps& chave, qint64 numero);

// Sets the next number (the generator restarts at number - 1). Refuses, with its message, a number not above
// 0 or already used. True when changed.
bool Altera_Proximo_Numero_RPS(const ChaveSequenciaRps& chave, const QString& generator, qint64 numero);

} // namespace pellurix::nfse
