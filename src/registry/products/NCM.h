#pragma once

#include "shared/cadastro/Cadastro.h"
#include "shared/consultas/BuscaConsulta.h"

#include <optional>

// The NCM table: the codes of the Mercosur classification (8 digits) and their sections and chapters
// (4 to 7 digits), shown with their chain of ancestors. The generic code "00000000" is protected.
namespace pellurix {

inline const QString kNcmGenerico = QStringLiteral("00000000");

// The chain of ancestors of a code: the chapter and sub-chapters whose rows exist, and, in the look-up
// (`descricaoDaLinha` given), the code's own line.
QString Arvore_NCM(const QString& codigo, const std::optional<QString>& descricaoDaLinha = std::nullopt);

// The look-up's search. Field: 0 Dinâmico, 1 Descrição, 2 Código NCM; order: 0 Descrição, 1 Código NCM.
// `forcar`: the Filtrar button, which searches whatever the text.
PassoBusca Passo_Busca_NCM(const QString& texto, int campo, int ordem, bool forcar);

// The register's checks of Gravar up to the question on a section (the first failure).
std::optional<Aviso> Valida_NCM(const QString& codigo, const QString& descricao, bool inserindo);
// True when the code is a section or chapter (4 to 7 digits), which Gravar asks about first.
bool Secao_NCM(const QString& codigo);
// The description as the register stores it: without accents and single quotes.
QString Descricao_NCM_Gravavel(const QString& descricao);

// Saves in one unit of work with its audit line ("INCLUIU NCM NR ..." / "ALTEROU NCM NR ..."). Raises Erro.
void Grava_NCM(const QString& codigo, const QString& descricao, bool inserindo);
void Exclui_NCM(const QString& codigo);
// The product form's automatic registration of an NCM it does not find: the code's first 8 characters
// and the description (cut to 1100, upper case) as typed, in one unit of work logged as the registration
// from the product form. Raises Erro.
void Cadastra_NCM_Pelo_Produto(const QString& ncm, const QString& descricao);
// The stored description of the code; nothing when it is not stored.
std::optional<QString> Descricao_NCM(const QString& codigo);

} // namespace pellurix
