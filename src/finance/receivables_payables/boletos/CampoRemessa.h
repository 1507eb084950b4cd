#pragma once

#include <QString>
#include <vector>

// Fixed-width records of the CNAB remittance files: each record is its table of fields (position, size,
// type, content), written in position order.
namespace pellurix {

enum class TipoCampo { Num, Txt }; // NUM left-padded with "0", TXT right-padded with blanks

struct TD_CAMPO_INFO {
    int inicio = 0; // from 1
    int fim = 0; // informative
    int tamanho = 0;
    TipoCampo tipo = TipoCampo::Txt;
    QString conteudo;
};
using RegistroRemessa = std::vector<TD_CAMPO_INFO>;

// A field of a table written as positions "a-b" (or one position) with its size: the two must agree.
TD_CAMPO_INFO campo(int inicio, int fim, TipoCampo tipo, const QString& conteudo);
inline TD_CAMPO_INFO campo(int posicao, TipoCampo tipo, const QString& conteudo)
{
    return campo(posicao, posicao, tipo, conteudo);
}

// The field's text: its first `tamanho` characters, padded by its type, accents removed and in capitals.
QString Formata_Campo(int inicio, int tamanho, const QString& conteudo, TipoCampo tipo);
// The line of a record: every field where its table puts it. A table with a gap, an overlap or another
// total width than `largura` is a programming error (std::logic_error).
QString Monta_Linha(const RegistroRemessa& registro, int largura);

} // namespace pellurix
