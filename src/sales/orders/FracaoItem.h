#pragma once

#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Items sold in fractions of a unit (a pizza in halves, thirds, quarters): one rule for the order screen
// and the restaurant tables.
namespace pellurix {

// The fractions of one whole (a pizza), entered line by line. Each of the first n-1 fractions is 1/n to two
// places (an exact half to the even digit) and the last one is the rest of the unit, so n fractions always
// add up to one; the last line's total is the whole's price less the totals of the others, so the whole
// never costs a cent more or less than its price (the mean of its fractions' prices, to the cent).
class FracoesItem {
public:
    // Proxima_Fracao: the quantity proposed for the next fraction of a whole cut in `n`. After the n-th the
    // next whole starts; a different `n` starts a new whole at once.
    Decimal Proxima_Fracao(int n);
    // The total of a new line of `qtde` at `unitario`: their product to the cent (`modo`), except the last
    // fraction of a whole whose earlier fractions were all written here, which takes the rest of the whole's
    // price. A line at another quantity than the one proposed is no fraction.
    Decimal Total_Linha(const Decimal& qtde, const Decimal& unitario, Arredondamento modo);
    // A fraction line taken out: the whole waits for that part again (a whole just completed reopens).
    void Fracao_Excluida(const Decimal& qtde);
    // The quantities proposed since the current whole began.
    const Decimal& soma() const { return m_soma; }

private:
    void novoInteiro(int n);

    int m_partes = 0;
    Decimal m_soma;
    std::optional<Decimal> m_proposta; // the last proposal, until a line is written
    bool m_propostaUltima = false;
    QList<Decimal> m_precos; // unit prices of the fraction lines written of the current whole
    Decimal m_totais; // and their totals
};

// The fraction choices live in "Pizzaria.Ini" of the program folder, [PIZZARIA] Fracao ("|" between entries,
// each beginning with its count). A new installation gets halves, thirds and quarters; an existing file is
// left as the user made it.
inline const QString kArquivoPizzaria = QStringLiteral("Pizzaria.Ini");
QString Arquivo_Pizzaria(); // in the session's program folder
bool Cria_Pizzaria_Ini_Padrao(const QString& pastaSistema);
// The choices of the file; empty when file or key is missing.
QStringList Fracoes_Pizzaria(const QString& arquivoIni);
// The count of an entry: its first character, 1 when it is not a digit.
int Qtde_Da_Fracao(const QString& entrada);

// The dialog "Fração de Itens" (installed by the windows library): the count chosen for the product
// named, 0 when cancelled or when no dialog is installed.
void definirDialogoFracao(std::function<int(const QString& nomeProduto)> dialogo);
int Escolhe_Fracao(const QString& nomeProduto);

} // namespace pellurix
