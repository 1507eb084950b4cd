#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Fixed-width records of the CNAB remittance files: each record is its table of fields (position, size,
// type, content), written in position order.
namespace pellurix {

enum class TipoCampoRemessa { Num, Txt }; // NUM left-padded with "0", TXT right-padded with blanks

struct TD_CAMPO_INFO {
    int inicio = 0; // from 1
    int fim = 0; // informative
    int tamanho = 0;
    TipoCampoRemessa tipo = TipoCampoRemessa::Txt;
    QString conteudo;
};
using RegistroRemessa = std::vector<TD_CAMPO_INFO>;

// A field of a table written as positions "a-b" (or one position) with its size: the two must agree.
TD_CAMPO_INFO campo(int inicio, int fim, TipoCampoRemessa tipo, const QString& conteudo);
inline TD_CAMPO_INFO campo(int posicao, TipoCampoRemessa tipo, const QString& conteudo)
{
    return campo(posicao, posicao, tipo, conteudo);
}

// The field's text: its first `tamanho` characters, padded by its type, in capitals and printable ASCII only
// (accents dropped, "º" as "O", "ß" as "SS", a dash as "-", a control character such as a line feed or any
// other character without an ASCII form as a blank).
QString Formata_Campo(int inicio, int tamanho, const QString& conteudo, TipoCampoRemessa tipo);
// The line of a record: every field where its table puts it. A table with a gap, an overlap or another
// total width than `largura` is a programming error (std::logic_error).
QString Monta_Linha(const RegistroRemessa& registro, int largura);
// The bytes of line `numero` as they go into the file: exactly `largura` of them, each printable ASCII. A bank
// refuses the whole file for one line of another width, so anything else raises Erro naming the line.
void Confere_Linha_Remessa(const QByteArray& linha, int largura, int numero);

} // namespace pellurix
