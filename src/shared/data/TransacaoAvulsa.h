#pragma once

#include "shared/data/Transacao.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace pellurix {

// A short transaction of its own beside the program's others (a lock's, an upgrade step's): it never asks the
// user (a failure raises), its statements run in it without changing the transaction the program's other
// statements use, and it is rolled back unless committed.
class TransacaoAvulsa {
public:
    // With the connection's lock wait, or one of its own in seconds (0: a row another transaction holds fails at
    // once).
    explicit TransacaoAvulsa(std::optional<int> esperaBloqueioS = std::nullopt);
    ~TransacaoAvulsa();
    TransacaoAvulsa(const TransacaoAvulsa&) = delete;
    TransacaoAvulsa& operator=(const TransacaoAvulsa&) = delete;

    TDescTransacao& transacao() { return m_transacao; }
    // A statement with its values bound; the rows it changed.
    int executar(const QString& sql, const QVariantList& valores = {});
    // Runs `trabalho` with the connection's statements in this transaction; the one in use before comes back.
    void emUso(const std::function<void()>& trabalho);
    void commit();

private:
    TDescTransacao m_transacao;
    bool m_concluida = false;
};

} // namespace pellurix
