#include "shell/limpeza/LimpezaSozinha.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

const QString kNadaExcluido = QStringLiteral("|Nada foi excluído.");

// The other attachments (the engine's own workers aside) and the next transaction number, as one look: the
// monitoring tables are one snapshot per transaction, taken at their first read in it.
struct Conexoes {
    qint64 outras = 0;
    qint64 proximaTransacao = 0;
};

Conexoes conexoes()
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM MON$ATTACHMENTS A WHERE A.MON$SYSTEM_FLAG = 0 AND "
                       "A.MON$ATTACHMENT_ID <> CURRENT_CONNECTION), D.MON$NEXT_TRANSACTION FROM MON$DATABASE D"));
    q.next();
    return { q.value(0).toLongLong(), q.value(1).toLongLong() };
}

std::optional<QString> acompanhada(const Conexoes& c)
{
    if (c.outras == 0)
        return std::nullopt;
    return QStringLiteral("Há %1 outra(s) conexão(ões) com o banco de dados. A limpeza completa precisa ser feita "
                          "com o sistema fechado em todas as outras estações: o que elas gravassem durante a "
                          "limpeza não estaria nem no banco nem nas cópias.")
               .arg(c.outras)
        + kNadaExcluido;
}

// The first table holding a row written from the transaction `marca` on; empty when none does.
QString tabelaGravadaDesde(qint64 marca)
{
    QSqlQuery tabelas = Executa_Select(
        QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                       "RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE, 0) = 0 ORDER BY 1"));
    while (tabelas.next()) {
        const QString tabela = tabelas.value(0).toString().trimmed();
        // The name comes from the catalogue: quoted as an identifier.
        const QString nome
            = QLatin1Char('"') + QString(tabela).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        if (Executa_Select(
                QStringLiteral("SELECT FIRST 1 1 FROM ") + nome + QStringLiteral(" WHERE RDB$RECORD_VERSION >= ?"),
                { marca })
                .next())
            return tabela;
    }
    return {};
}

} // namespace

std::optional<qint64> Marca_Limpeza_Sozinha()
{
    Conexoes c;
    {
        // A transaction of its own: the program's reading transaction would show the monitoring tables as it first
        // read them.
        TransacaoAvulsa olhar;
        olhar.emUso([&c] { c = conexoes(); });
    }
    if (const auto recusa = acompanhada(c)) {
        ExibeMsg(*recusa, kTituloLimpezaCompleta, MsgErro);
        return std::nullopt;
    }
    return c.proximaTransacao;
}

std::optional<QString> Recusa_Limpeza_Acompanhada(qint64 marca, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    if (auto recusa = acompanhada(conexoes()))
        return recusa;
    const QString tabela = tabelaGravadaDesde(marca);
    if (tabela.isEmpty())
        return std::nullopt;
    return QStringLiteral("Outra estação gravou no banco de dados (tabela ") + tabela
        + QStringLiteral(") depois que as cópias de segurança começaram: o que ela gravou não está nas cópias. Feche "
                         "o sistema nas outras estações e faça a limpeza de novo.")
        + kNadaExcluido;
}

} // namespace pellurix
