#include "registry/people_fiscal_finance/ConsultaClientes.h"

#include "registry/people_fiscal_finance/forms/TF_Cons_Clientes.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace pellurix {
namespace {

class ConsultaClientes : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, NOME, DESATIVADO) values (10, 1, 1, 'ANA "
            "MARIA SOUZA', 'N')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, NOME, DESATIVADO) values (11, 1, 1, 'ANA "
            "PAULA', 'S')",
            "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, CODIGO_GRUPO, NOME, DESATIVADO) values (12, 1, 1, "
            "'MARIANA', 'N')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('D1', 1, 10, 1, current_date - 1, 150.5, 'A')",
            "insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, DATA_VENCIMENTO, VALOR, SITUACAO) "
            "values ('D2', 2, 10, 1, current_date, 99, 'A')",
        });
    }
    static QStringList nomes(TF_Cons_Clientes& c)
    {
        QStringList r;
        for (int i = 0; i < c.modelo().rowCount(); ++i)
            r << c.modelo().texto(i, QStringLiteral("NOME"));
        return r;
    }
};

// The incremental search from 3 characters, anywhere in the name, deactivated clients too, "%" a wildcard;
// the explicit filter by the beginning of the name, active clients unless asked.
TEST_F(ConsultaClientes, BuscaEFiltro)
{
    TF_Cons_Clientes consulta;
    consulta.show();
    struct Caso {
        const char* texto;
        const char* nomes;
    };
    const Caso casos[] = {
        { "AN", "" },
        { "ANA", "ANA MARIA SOUZA,ANA PAULA,MARIANA" },
        { "ANA%SOUZA", "ANA MARIA SOUZA" },
        { "O'BRIEN", "" },
    };
    for (const Caso& c : casos) {
        consulta.Edit_Consultar_Grid->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(nomes(consulta).join(QLatin1Char(',')), QString::fromUtf8(c.nomes)) << c.texto;
    }
    consulta.Edit_Consultar_Grid->setText(QStringLiteral("ANA"));
    consulta.C_Parcial->setChecked(false);
    consulta.BtnFiltrarClick();
    EXPECT_EQ(nomes(consulta), QStringList { QStringLiteral("ANA MARIA SOUZA") });
    consulta.C_Desativado->click();
    EXPECT_EQ(nomes(consulta).join(QLatin1Char(',')), QStringLiteral("ANA MARIA SOUZA,ANA PAULA"));

    // The first client owes the installment due yesterday, not the one due today.
    consulta.irParaLinha(0);
    EXPECT_EQ(
        consulta.lbStatusDividaCli->text(), QStringLiteral("Cliente [10] Possui R$ 150,50 de contas em  atraso "));
    EXPECT_EQ(consulta.lbClienteBloqueado->text(), QStringLiteral("Cliente [10] está ATIVADO."));
    EXPECT_EQ(consulta.campo(QStringLiteral("TabClientesConsCODIGO_CLIENTE")).toInt(), 10);

    // Enter on an empty list filters, and tells when nothing is found.
    consulta.Edit_Consultar_Grid->setText(QStringLiteral("ZZ"));
    mensagens().responder(RespOK);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(consulta.Edit_Consultar_Grid, &enter);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nada encontrado com este parametro !")));
}

// The filter by the beginning of the name or of the CPF/CNPJ finds its clients through the column's index, whatever
// the size of the register; a "%" typed stays a wildcard.
TEST_F(ConsultaClientes, FiltroPeloComecoAchadoPeloIndice)
{
    const struct {
        int coluna;
        const char* texto;
        const char* indice;
    } casos[] = {
        { 0, "ANA", "IX_CLIENTES_NOME" },
        { 0, "ANA%SOUZA", "IX_CLIENTES_NOME" },
        { 2, "123", "IX_CLIENTES_CGC_CPF" },
    };
    for (const auto& caso : casos) {
        const PassoBusca passo = Filtro_Clientes(QString::fromUtf8(caso.texto), caso.coluna, false, true, QString());
        const QString plano = teste::planoDoComando(passo.sql);
        EXPECT_TRUE(plano.contains(QStringLiteral("C INDEX (") + QLatin1String(caso.indice)))
            << caso.texto << ": " << plano.toStdString();
    }
    const PassoBusca curinga = Filtro_Clientes(QStringLiteral("ANA%SOUZA"), 0, false, true, QString());
    QSqlQuery q = Executa_Select(curinga.sql, curinga.valores);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("NOME")).toString(), QStringLiteral("ANA MARIA SOUZA"));
    EXPECT_FALSE(q.next());
}

} // namespace
} // namespace pellurix
