/*
 * Draws a number from a counter row of the remote base with an UPDATE and a SELECT in one
 * transaction, and hands it out after the commit succeeds. Avanca_Generator_Remoto reports failure
 * as 0 with a reason in `erro`; Proximo_Codigo_Produto_MySQL shows that reason, or the
 * connection's, in a box and passes the 0 on.
 */
#include "shared/produtos/CodigoProdutoRemoto.h"

#include "shared/data/DadosCad.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {

qint64 Avanca_Generator_Remoto(QSqlDatabase banco, const QString& descricao, QString& erro)
{
    if (!banco.transaction()) {
        erro = banco.lastError().text();
        return 0;
    }
    QSqlQuery q(banco);
    q.prepare(QStringLiteral("UPDATE GENERATOR SET CHAVE = CHAVE + 1 WHERE DESCRICAO = ?"));
    q.addBindValue(descricao);
    // Exactly one row must change: an unknown `descricao` touches none and a duplicated one
    // touches several, and both end in the rollback.
    bool ok = q.exec() && q.numRowsAffected() == 1;
    qint64 numero = 0;
    if (ok) {
        q.prepare(QStringLiteral("SELECT CHAVE FROM GENERATOR WHERE DESCRICAO = ?"));
        q.addBindValue(descricao);
        ok = q.exec() && q.next();
        if (ok)
            numero = q.value(0).toLongLong();
    }
    if (ok && banco.commit())
        return numero;
    erro = q.lastError().isValid() ? q.lastError().text() : banco.lastError().text();
    // A missing row is no SQL error, so both error texts can be empty; the caller still needs a
    // reason to show.
    if (erro.trimmed().isEmpty())
        erro = QStringLiteral("Generator ") + descricao + QStringLiteral(" não encontrado.");
    banco.rollback();
    return 0;
}

qint64 Proximo_Codigo_Produto_MySQL()
{
    QString erroConexao;
    QSqlDatabase banco = Abre_Conexao_MySQL(QStringLiteral("SQLConnectionMySQL"), Le_ConfigMySQL(), erroConexao);
    if (!banco.isOpen()) {
        ExibeMsg(QStringLiteral("Erro na conexao com banco de dados remoto MySQL.||") + erroConexao,
            QStringLiteral("ERRO CONEXAO BANCO DE DADOS MYSQL"), MsgErro);
        return 0;
    }
    QString erro;
    const qint64 numero = Avanca_Generator_Remoto(banco, QStringLiteral("ULTIMO_CODIGO_PRODUTO"), erro);
    if (numero == 0)
        ExibeMsg(QStringLiteral("Erro ao consultar Generator produto remoto MySQL.|") + erro,
            QStringLiteral("ERRO CONS. GENERATOR MYSQL"), MsgErro);
    return numero;
}

} // namespace pellurix
