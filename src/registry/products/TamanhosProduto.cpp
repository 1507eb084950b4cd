/*
 * Keeps the list of product sizes: reads it for the form, tests a size, adds one and removes one.
 * Each change is made in a unit of work and counts only once its commit is reached. Inclui_Tamanho
 * and Exclui_Tamanho turn an exception raised while writing into a FalhaComando, built by erro, so
 * the form gets a message instead of the exception.
 */
#include "registry/products/TamanhosProduto.h"

#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
FalhaComando erro(const std::exception& e, const QString& titulo)
{
    return { QStringLiteral("ERRO : |") + textoDoErro(e) + QStringLiteral("|A Transação será cancelada"), titulo };
}
} // namespace

// The padding widens but does not cut: "GG" becomes "GG   ", while a size of six characters keeps
// all six. The check tamanho, in the product's validation, takes the first item as default, so the
// order matters.
QStringList Itens_Tamanhos()
{
    QStringList itens;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT TAMANHO FROM TAMANHOS ORDER BY CODIGO"));
    while (q.next())
        itens << q.value(0).toString().leftJustified(5);
    return itens;
}

bool Tamanho_Cadastrado(const QString& tamanho)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT 1 FROM TAMANHOS WHERE TAMANHO = ?"), { tamanho });
    return q.next();
}

std::optional<FalhaComando> Inclui_Tamanho(const QString& tamanho)
{
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("Incluir Tamanho"));
        const TransacaoEmUso emUso(unidade);
        // The next code is the highest plus one: 7 gives 8, and an empty table gives 1 through
        // COALESCE.
        const qint64 codigo
            = Consulta_Valor_SQL(QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM TAMANHOS")).toLongLong();
        InsereRegisto(QStringLiteral("TAMANHOS"), { QStringLiteral("CODIGO"), QStringLiteral("TAMANHO") },
            { codigo, tamanho }, unidade);
        unidade.commit();
        return std::nullopt;
    } catch (const std::exception& e) {
        return erro(e, QStringLiteral("INCLUIR TAMANHO"));
    }
}

ExclusaoTamanho Exclui_Tamanho(const QString& itemDaLista, const QString& produtoNaTela)
{
    const QString titulo = QStringLiteral("EXCLUSÃO DE TAMANHO");
    // The item still carries the list's padding, so it is trimmed to match the stored size.
    const QVariant codigo = Consulta_Valor_SQL(
        QStringLiteral("SELECT CODIGO FROM TAMANHOS WHERE TAMANHO = ?"), { itemDaLista.trimmed() });
    // An unknown size returns the default result: neither removed nor refused, and no failure.
    if (codigo.toString().isEmpty())
        return {};
    try {
        // Two rows are enough to decide. With product 10 on the screen, a single row 10 lets the
        // removal go on; 10 and 25, or 25 alone, refuse it.
        QSqlQuery usos
            = Executa_Select(QStringLiteral("SELECT FIRST 2 CODIGO FROM PRODUTOS WHERE COD_TAMANHO = ?"), { codigo });
        QStringList produtos;
        while (usos.next())
            produtos << usos.value(0).toString().trimmed();
        if (!produtos.isEmpty()) {
            if (produtos.size() > 1 || produtos.first() != produtoNaTela.trimmed())
                return { false, true,
                    FalhaComando { QStringLiteral("Este Tamanho já está relacionado a outros produtos, não será "
                                                  "possível removê-lo"),
                        QStringLiteral("VALIDAÇÃO DE EXCLUSÃO") } };
            // The product leaves the size before the size is deleted, so its COD_TAMANHO does not
            // point at a missing row.
            UnidadeDeTrabalho mover(QStringLiteral("Excluir Tamanho"));
            AlteraRegistro(QStringLiteral("PRODUTOS"), QStringLiteral("COD_TAMANHO"), 1,
                Condicao(QStringLiteral(" where CODIGO = ?"), { produtos.first() }), mover);
            mover.commit();
        }
        UnidadeDeTrabalho unidade(QStringLiteral("Excluir Tamanho"));
        ExcluiRegistro(QStringLiteral("TAMANHOS"), Condicao(QStringLiteral(" where CODIGO = ?"), { codigo }), unidade);
        unidade.commit();
        return { true, false, std::nullopt };
    } catch (const std::exception& e) {
        return { false, false, erro(e, titulo) };
    }
}

} // namespace pellurix
