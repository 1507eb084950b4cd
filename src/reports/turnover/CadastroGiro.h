#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

namespace pellurix {

class TabelaGiro;

// A small register (products, sellers, clients) read once into memory, so that the statement over a year
// of item lines carries only codes: joining the register there made the engine drag its columns through
// every line. Codes match as the database's "=" compares them: texts without their trailing spaces, and
// NULL matches nothing.
class CadastroGiro {
public:
    // sql gives the code in its first column and, optionally, the name in the second.
    explicit CadastroGiro(const QString& sql);

    // The name of the row with that code (an invalid variant when the statement has no name column);
    // none when no row has it.
    std::optional<QVariant> nome(const QVariant& codigo) const;

    // The inner join done in memory: each line takes the name of its code into colunaNome (left alone
    // when empty), and a line whose code has no row is dropped.
    void juntar(TabelaGiro& tabela, const QString& colunaCodigo, const QString& colunaNome = {}) const;

private:
    QHash<QString, QVariant> m_porTexto;
    QHash<qint64, QVariant> m_porNumero;
};

} // namespace pellurix
