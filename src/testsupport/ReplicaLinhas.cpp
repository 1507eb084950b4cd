#include "testsupport/ReplicaLinhas.h"

#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/ConexaoFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "testsupport/NumerosSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace pellurix::teste {

namespace {

struct Coluna {
    QString nome;
    bool data = false; // a date or a timestamp
};

// The table's stored columns (a computed one is not written), in their order.
QList<Coluna> colunasGravadas(const QString& tabela)
{
    QList<Coluna> colunas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = ? AND "
                       "F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION"),
        { tabela });
    while (q.next()) {
        const int tipo = q.value(1).toInt();
        colunas.append({ q.value(0).toString(), tipo == 12 || tipo == 35 });
    }
    return colunas;
}

} // namespace

int Replica_Linhas(const ModeloLinhas& modelo, int vezes, TDescTransacao& transacao, const QString& diasAMais)
{
    if (vezes < 1)
        return 0;
    QList<Coluna> colunas;
    {
        const TransacaoEmUso emUso(transacao);
        colunas = colunasGravadas(modelo.tabela);
    }
    if (colunas.isEmpty())
        throw Erro(QStringLiteral("Tabela sem colunas: ") + modelo.tabela);
    QStringList nomes;
    QStringList valores;
    for (const Coluna& c : std::as_const(colunas)) {
        nomes << c.nome;
        if (modelo.trocas.contains(c.nome))
            valores << modelo.trocas.value(c.nome);
        else if (c.data && !diasAMais.isEmpty())
            valores << QStringLiteral("DATEADD((%1) DAY TO M.%2)").arg(diasAMais, c.nome);
        else
            valores << QStringLiteral("M.") + c.nome;
    }
    for (auto it = modelo.trocas.cbegin(); it != modelo.trocas.cend(); ++it)
        if (!nomes.contains(it.key()))
            throw Erro(QStringLiteral("A tabela %1 não tem a coluna %2.").arg(modelo.tabela, it.key()));
    // I, in the expressions, is the copy's number.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2)").arg(modelo.tabela, nomes.join(QStringLiteral(", ")))
        + numerosAte(vezes)
        + QStringLiteral("SELECT %1 FROM S JOIN %2 M ON S.I <= %3 WHERE %4")
              .arg(valores.join(QStringLiteral(", ")), modelo.tabela)
              .arg(vezes)
              .arg(modelo.condicao);
    const TransacaoEmUso emUso(transacao);
    int linhas = 0;
    {
        QSqlQuery q(banco());
        if (!q.exec(sql))
            throw Erro(QStringLiteral("Cópia das linhas de %1: %2").arg(modelo.tabela, q.lastError().text()));
        linhas = q.numRowsAffected();
    }
    // A statement prepared before keeps the plan chosen for the table as small as it was: the program's statements
    // are prepared again, as on a workstation started on a database of this size.
    firebird::driverFirebird(banco())->conexao()->esvaziarCache();
    return linhas;
}

} // namespace pellurix::teste
