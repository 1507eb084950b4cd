#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The product form's tools that act on every product at once, without their window: clearing invalid
// barcodes, the price file of the GERTEC TC506M price checker, the replacement of NCMs that are not in
// the NCM table, and the maintenance tools behind the maintenance password.
namespace pellurix {

using LogFerramenta = std::function<void(const QString&)>;

// "03": empties every barcode that fails the GTIN check ("SEM GTIN" included), in one unit of work, two
// log lines per product. The number of barcodes emptied; nothing when an error rolled everything back.
std::optional<int> Limpa_Codigos_Barras_Invalidos(const LogFerramenta& log);

// "04": active products that share a barcode ("SEM GTIN" left out), by barcode.
struct CodigoBarrasDuplicado {
    QString codigoBarra, codigo, nome;
};
QList<CodigoBarrasDuplicado> Verifica_Codigo_Barras_Duplicados();
// The report "Codigos_Barras_Duplicados.txt": title, a line of hyphens, the header and one line a product.
QStringList Relatorio_Codigos_Barras_Duplicados(const QList<CodigoBarrasDuplicado>& duplicados);
// Lines "barcode|name|price|" of the active products whose barcode no other active product has, by name;
// the price is the product's first non-zero sale price in key order; products without one are left out.
QStringList Linhas_Terminal_GERTEC();

// "05": products whose NCM is not in the NCM table.
int Conta_NCM_Invalidos();
// The typed NCM is a whole (8 digits) NCM of the table.
bool NCM_Generico_Valido(const QString& digitado);
// Writes the typed NCM into every product whose NCM is not in the table, in a unit of work of its own; the
// error text otherwise (an NCM that is not a whole registered one included).
std::optional<QString> Substitui_NCM_Invalidos(const QString& digitado);

// Maintenance tools. The password is compared with the salted hash kept in the configuration
// (PRODUTOS-HASH_SENHA_MANUTENCAO of branch 1), upper-cased as the dialog gives it.
inline constexpr const char* kChaveSenhaManutencao = "PRODUTOS-HASH_SENHA_MANUTENCAO";
bool Confere_Senha_Manutencao(const QString& digitada);
// Accents replaced character by character (á → a, Ç → C ...), double quotes by "*", grave accent and
// apostrophe by a blank.
QString Troca_Acentos(const QString& texto);
// NCM descriptions without accents, quotes and leading hyphens (Button1); the number of rows changed.
// Both maintenance tools commit what they did before an error; starting the unit of work may raise.
int Limpa_Descricoes_NCM(const LogFerramenta& log);
// Products whose NCM is not in the table get "00000000" (Button3); the number of NCMs processed.
int Zera_NCM_Invalidos(const LogFerramenta& log);
// The description of the placeholder NCM "-0000000" marked "0_NAO_USAR" (Button2); empty when none.
QString Descricao_NCM_Nao_Usar();

// Stock field unlocked by its button only for the firms the configuration names
// (PRODUTOS-CNPJ_EDITAR_ESTOQUE: CNPJs separated by ";", each optionally "=yyyy-mm-dd", the last day).
struct EdicaoEstoque {
    bool liberada = false;
    QString mensagem; // told in either case when not empty
};
EdicaoEstoque Libera_Edicao_Estoque();

} // namespace pellurix
