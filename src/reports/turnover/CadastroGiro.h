#pragma once

#include "reports/turnover/TabelaGiro.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class QSqlQuery;

// The names a line shows (product, seller, client) read once from their register and attached to the
// fetched lines: a join per item line cost the database a lookup per line.
namespace pellurix {

// A key as the database's "=" compares it: texts with their trailing spaces ignored (padded comparison),
// NULL equal to nothing.
std::optional<QString> chaveComoOBancoCompara(const QVariant& valor);

class CadastroGiro {
public:
    // Every row of an open query: the first column is the key, the others the values.
    static CadastroGiro daConsulta(QSqlQuery& consulta);

    // The row of that key, or -1 (no row, or a NULL key).
    qsizetype linhaDa(const QVariant& chave) const;
    const QVariant& valor(qsizetype linha, int coluna) const { return m_linhas[size_t(linha)][coluna]; }

private:
    QHash<QString, qsizetype> m_posicoes;
    std::vector<QVariantList> m_linhas;
};

// A table column filled from a register column (its index in the register's query).
using DestinoDoCadastro = std::pair<QString, int>;

// Fills the named columns of each row from the register row its key column finds. A row whose key finds
// none is marked in semPar, as an inner join would drop it.
void anexarDoCadastro(TabelaGiro& tabela, const QString& colunaChave, const CadastroGiro& cadastro,
    const QList<DestinoDoCadastro>& destinos, std::vector<bool>& semPar);

} // namespace pellurix
