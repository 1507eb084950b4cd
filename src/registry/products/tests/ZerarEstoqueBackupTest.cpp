#include "registry/products/ComandosProduto.h"
#include "shared/backup/BackupSilencioso.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThreadPool>

namespace pellurix {
namespace {

class ZerarEstoqueBackup : public BancoTeste {
protected:
    void TearDown() override
    {
        // Files copied on workers end before the folders go.
        QThreadPool::globalInstance()->waitForDone();
        BancoTeste::TearDown();
    }
    // The stock column of branch 1 of the product, read from a database file by a connection of its own.
    static QString estoqueEm(const QString& banco)
    {
        QString estoque;
        {
            QSqlDatabase db = adicionarConexaoBanco(QStringLiteral("restaurado"));
            db.setDatabaseName(banco);
            db.setUserName(QStringLiteral("SYSDBA"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = '000000002.75'"))
                    && q.next())
                    estoque = q.value(0).toString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("restaurado"));
        return estoque;
    }
};

// The backup taken before the stock reset restores, by the engine's own gbak, to a database that still holds
// the stock the reset zeroed.
TEST_F(ZerarEstoqueBackup, CopiaRestauravelComOEstoqueAnterior)
{
    executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 7 WHERE CODIGO = '000000002.75'" });
    mensagens().responder({ RespOK, RespOK });
    ASSERT_TRUE(Backup_Banco_Zerar_Estoque());
    ASSERT_FALSE(Zerar_estoque_produtos());
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT ESTOQUE_ATUAL_FILIAL1 FROM PRODUTOS WHERE CODIGO = '000000002.75'"))
            .toDouble(),
        0.0);
    QDirIterator copias(
        pasta(QStringLiteral("Matriz/OLD")), { QStringLiteral("*.fbk") }, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(copias.hasNext()) << "no backup file under Matriz/OLD";
    const QString copia = copias.next();
    const QString restaurado = pasta(QStringLiteral("restaurado.fdb"));
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"),
        { QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), copia, restaurado });
    ASSERT_TRUE(gbak.waitForFinished(120000) && gbak.exitCode() == 0) << gbak.readAllStandardError().toStdString();
    EXPECT_EQ(estoqueEm(restaurado).toDouble(), 7.0);
}

} // namespace
} // namespace pellurix
