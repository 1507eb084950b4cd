#pragma once

#include "shared/cadastro/Cadastro.h"

#include <QString>
#include <QStringList>
#include <optional>

// The register of the natures of operation (NAT_OPERACAO_NOVA) without its window: codes up to 800 belong to
// the system, users create 801 to 999.
namespace pellurix {

struct RegistroNatureza {
    QString codigo; // "801"
    QString descricao, finalidade;
    bool disponivelParaCriarNovo = false;
    bool editavelPeloUsuario = true;
};

// The highest code plus 1, at least 801, as "000"; nothing when 999 is taken.
std::optional<QString> Proxima_Natureza();
// A nature the user may not change without the technician: code up to 800 and not editable by the user.
bool Natureza_Do_Sistema(const RegistroNatureza& r);
// A system nature is altered only with the support master password (the technician's seam); any other
// nature at once. Never call it with a unit of work open: it asks.
bool Autoriza_Alteracao_Natureza(const RegistroNatureza& r);
// Codes up to 800 are never deleted.
bool Natureza_Protegida(const QString& codigo);
std::optional<Aviso> Valida_Natureza(RegistroNatureza& r);
// The stored nature with that code; nothing when there is none.
std::optional<RegistroNatureza> Le_Natureza(const QString& codigo);
// The purposes a nature may take.
QStringList Finalidades_CFOP();
// Inserts (a code not stored; an empty code takes the next one) or updates, with its audit line.
void Grava_Natureza(RegistroNatureza& r);
void Exclui_Natureza(const RegistroNatureza& r);
// The number of an invoice that uses the nature; empty when none does.
QString NF_Com_Natureza(const QString& codigo);

} // namespace pellurix
