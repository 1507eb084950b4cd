#pragma once

#include "shared/cadastro/Cadastro.h"

#include <QString>
#include <optional>

// The tax codes of the fiscal printer (TRIBUTOS, per branch) and the ICMS rates of each destination state
// (ALIQ_ICMS, per branch) without their windows: the checks of a save, the save and the delete in one
// unit of work with their audit lines, and the rows read back. Rates travel as the screen shows them
// ("7,00"): a blank rate is a fault the checks tell, a typed one is stored exactly.
namespace pellurix {

struct RegistroTributo {
    QString codigo; // "01", as the fiscal printer knows it
    QString imposto; // "17,00"
    int filial = 0;
};

// True when the branch already has that code.
bool Codigo_Tributo_Duplicado(const QString& codigo, int filial);
std::optional<Aviso> Valida_Tributo(const RegistroTributo& r, bool inserindo);
// Inserts (with its audit line) or updates the rate (with none, as the system always did).
void Grava_Tributo(const RegistroTributo& r, bool inserindo);
// The audit line first, then the row.
void Exclui_Tributo(const RegistroTributo& r);
std::optional<RegistroTributo> Le_Tributo(const QString& codigo, int filial);
// True when some branch has a tax code with that code.
bool Tributo_Existe(const QString& codigo);

struct RegistroAliquotaICMS {
    int codigo = 0; // record number; 0 for a row not saved yet
    QString uf;
    QString aliquotaContrib, aliquotaNaoContrib, tributoContrib, aliquotaFcp;
    int filial = 0;
};

// True when a new row (mode "INSERCAO", record number 0) is for a state some branch already has.
bool Verifica_AliquotaICMS(const QString& modo, const QString& uf, int codigo);
// The state whose rate the system needs; it is never deleted.
bool AliquotaICMS_Padrao(const QString& uf);
std::optional<Aviso> Valida_AliquotaICMS(const RegistroAliquotaICMS& r);
// A new row takes the highest record number plus one, written back into the record.
void Grava_AliquotaICMS(RegistroAliquotaICMS& r);
void Exclui_AliquotaICMS(const RegistroAliquotaICMS& r);
std::optional<RegistroAliquotaICMS> Le_AliquotaICMS(int codigo, int filial);

} // namespace pellurix
