#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The instruction texts each bank prints on its own slips: a list of INSTRUCAO_BCO codes kept as "005|012"
// under the bank's key, and the protest instruction chosen from the bank's list.
namespace pellurix {

struct InstrucaoBanco {
    int codigo = 0;
    QString descricao; // empty when INSTRUCAO_BCO has no such code
};

// Bank "237", "422" or "001": 10 rows for Bradesco, 9 for the others; 0 for another bank.
int Maximo_Instrucoes_Banco(const QString& banco);
// The rows of a stored list ("005|012"): each piece's first three characters, described from INSTRUCAO_BCO.
QList<InstrucaoBanco> Carrega_Instrucoes_Banco(const QString& lista);
// Every code of the rows, three digits each, joined by "|" (what the screen holds, unknown codes included).
QString Lista_Instrucoes_Banco(const QList<InstrucaoBanco>& linhas);
// The stored list: only codes INSTRUCAO_BCO holds, cut to 137 characters.
QString Monta_Instrucoes_Banco(const QString& lista);
// The first code of the list INSTRUCAO_BCO does not hold (Bradesco's check before the save).
std::optional<int> Instrucao_Nao_Cadastrada(const QString& lista);
QString Descricao_Instrucao_Banco(int codigo);
bool Instrucao_Cadastrada(int codigo);

// The protest lists of the three banks, and the entry whose first two characters match the stored text
// (-1: none; 0 for another bank).
const QStringList& Instrucoes_Protesto_Banco(const QString& banco);
int Seleciona_Instrucao_Protesto(const QString& banco, const QString& armazenado);

// The days of protest as two digits ("7" -> "07"; anything but a whole number "00").
QString Dias_Protesto_Dois_Digitos(const QString& texto);

} // namespace pellurix
