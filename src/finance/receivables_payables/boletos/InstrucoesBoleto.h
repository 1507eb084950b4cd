#pragma once

#include <QList>
#include <QString>

// The registered bank-slip instruction texts (table INSTRUCAO_BCO) as the look-up lists them.
namespace pellurix {

struct InstrucaoBoleto {
    int codigo = 0;
    QString descricao;
};

// Every row with a code, in the order the database returns them.
QList<InstrucaoBoleto> Le_Instrucoes_Boleta();

// The row the search text positions the list on: an integer finds that exact code, any other text the first
// description that begins with it (case-sensitive). `atual` when the text is empty or nothing matches.
int Posicao_Instrucao(const QList<InstrucaoBoleto>& linhas, const QString& texto, int atual);

} // namespace pellurix
