/*
 * Finds the CAIXA movements written for a sale and words the refusal to delete or change them.
 * Both public functions pass a condition on CAIXA to one shared query, which turns the first match
 * into a phrase or gives nothing. Each then sets that phrase in its own sentence, so an empty
 * result means there is no objection.
 */
#include "shared/caixa/LancamentoDaVenda.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// "o lançamento 12 (CANCELAMENTO DA VENDA PED01-5), gravado pelo sistema quando a venda PED01-5 foi cancelada depois
// de fechado o seu turno: é o registro do dinheiro devolvido" for the first movement of a sale among those the
// condition selects; nothing when there is none.
std::optional<QString> lancamentoDaVenda(const Condicao& movimentos, TDescTransacao* transacao)
{
    std::optional<TransacaoEmUso> emUso;
    if (transacao)
        emUso.emplace(*transacao);
    // The condition brings its own WHERE and names CAIXA as C. The text after it starts with AND,
    // so a top-level OR in the condition would need parentheses. The LEFT JOIN keeps a movement
    // whose sale is no longer in VEN_BASIC.
    QSqlQuery q = Executa_Select(
        QStringLiteral(
            "SELECT FIRST 1 C.CHAVE_CAIXA, C.HISTORICO, B.NR_PED_ORC_OS, C.ALTERACAO_VENDA FROM CAIXA C LEFT "
            "JOIN VEN_BASIC B ON B.CHAVE_TABELA = C.CHAVE_VENDA")
            + movimentos.sql
            + QStringLiteral(" AND (C.CHAVE_VENDA IS NOT NULL OR C.ALTERACAO_VENDA = 'S') ORDER BY C.CHAVE_CAIXA"),
        movimentos.valores);
    if (!q.next())
        return std::nullopt;
    const QString numero = textoDoCampo(q, 2).trimmed();
    const QString venda = numero.isEmpty() ? QStringLiteral("a venda") : QStringLiteral("a venda ") + numero;
    const bool alteracao = textoDoCampo(q, 3).trimmed() == QLatin1String("S");
    // The number fills %1 first and the four texts then go in together, so a "%3" inside HISTORICO
    // is not taken for a placeholder.
    return QStringLiteral(
        "o lançamento %1 (%2), gravado pelo sistema quando %3 foi %4 depois de fechado o seu turno: é "
        "o registro %5")
        .arg(q.value(0).toLongLong())
        .arg(textoDoCampo(q, 1).trimmed(), venda, alteracao ? QStringLiteral("alterada") : QStringLiteral("cancelada"),
            alteracao ? QStringLiteral("do que a alteração mudou no dinheiro da venda")
                      : QStringLiteral("do dinheiro devolvido"));
}

} // namespace

std::optional<QString> Recusa_Lancamento_Da_Venda(qint64 chaveCaixa)
{
    const std::optional<QString> lancamento
        = lancamentoDaVenda(Condicao(QStringLiteral(" WHERE C.CHAVE_CAIXA = ?"), { chaveCaixa }), nullptr);
    if (!lancamento)
        return std::nullopt;
    // The phrase opens the sentence here, so "o lançamento 12" becomes "O lançamento 12".
    return lancamento->at(0).toUpper() + lancamento->mid(1)
        + QStringLiteral(", e não pode ser excluído nem alterado.|Nada foi mudado no caixa.");
}

std::optional<QString> Recusa_Exclusao_Com_Lancamento_Da_Venda(const Condicao& movimentos, TDescTransacao* transacao)
{
    const std::optional<QString> lancamento = lancamentoDaVenda(movimentos, transacao);
    if (!lancamento)
        return std::nullopt;
    return QStringLiteral("Este caixa guarda ") + *lancamento
        + QStringLiteral(", e por isso não pode ser excluído.|Nada foi excluído.");
}

} // namespace pellurix
