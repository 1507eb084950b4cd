#pragma once

#include "shared/cadastro/Cadastro.h"

#include <functional>
#include <optional>

// The branch register and the clone that gives a new branch the settings of an existing one.
namespace pellurix {

// The product table keeps one stock column per branch, up to this many.
inline constexpr int kMaximoFiliais = 20;

DefinicaoCadastro Cadastro_Filiais();

// The source branch of a clone as typed: empty is branch 1; otherwise the code of a stored branch.
// Nothing for a text that is no stored branch's code.
std::optional<int> Filial_Clone(const QString& texto);
// The box that lists the branches when the typed source is none: "Filial: 1 - MATRIZ|" per branch.
QString Texto_Filiais_Disponiveis();

// Copies to the new branch, in one unit of work, the source branch's settings (without its CNPJ, and an
// empty CNPJ row for the new branch), the users' rights in it, its tax codes, its products' tax data and
// its ICMS rates. New keys lie above the highest stored ones. A failure rolls everything back and raises.
// `andamento` hears the step under way ("Clonando Configurações" ...).
void Clona_Filial(int origem, int nova, const std::function<void(const QString&)>& andamento = {});

enum class ResultadoLogotipos {
    Copiados,
    SemLogotipos, // the source has none of the three files (a new installation): nothing to copy
    FaltamOrigem, // one of the source's three files is missing (nothing copied)
    DestinoExiste, // one of the new branch's files exists already (nothing copied)
    Falhou, // a copy failed (the files already copied stay)
};
struct CopiaLogotipos {
    ResultadoLogotipos resultado = ResultadoLogotipos::Falhou;
    QStringList origens; // the three source paths, as the system names them
    QString erro;
};
// The three logo files of a branch in the "Dados" folder: invoice, order and half-page order logo.
QStringList Logotipos_Filial(int filial);
// Copies the source branch's three logo files to the new branch, never overwriting one.
CopiaLogotipos Clona_Logotipos_Filial(int origem, int nova);

} // namespace pellurix
