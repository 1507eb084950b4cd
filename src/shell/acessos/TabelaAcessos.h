#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

// The catalogue of the rights that can be granted: one row per action code, grouped in sections, with
// the description shown in the rights editor and quoted in refusals. Row 0 holds the column names.
namespace pellurix {

struct LinhaAcesso {
    const char* ordem; // empty, never read
    const char* codigo; // "PED_CRIAR"
    const char* codSecao; // "ROT_DIA_PED_ORC"
    const char* secao; // "Rotina diária / Ped. / Orc."
    const char* nome; // "Criar novo pedido"
    const char* conceder; // "*", never read
};

// Rows of the table: the header and 365 action codes.
inline constexpr std::size_t kLinhasTabelaAcessos = 366;

// The whole table (kLinhasTabelaAcessos rows, the header first).
const LinhaAcesso* Tabela_Acessos();

// Column 1..6 of "ORDEM", "CODIGO", "COD_SECAO", "SECAO", "NOME", "CONCEDER" (trimmed, any case); any
// other name gives 2, the code column.
int Indice_Coluna_Acesso(const QString& coluna);

// The value (trimmed) of the result column of the first row whose search column equals the value, both
// compared trimmed and in upper case; empty when no row matches. Used as code -> description.
QString Busca_Dado_Acesso(const QString& colunaBusca, const QString& valor, const QString& colunaResultado);

// Description of an action code in the catalogue; empty for a code it does not list.
QString Descricao_Acesso(const QString& codigo);

// The codes of the catalogue, in its order.
QStringList Codigos_Acesso();

// The right to log on to a branch: "FUN_LOGF" followed by the branch number (FUN_LOGF1, FUN_LOGF12).
QString Codigo_Acesso_Logon_Filial(int filial);

} // namespace pellurix
