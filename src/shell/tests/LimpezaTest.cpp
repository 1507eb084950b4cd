#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/limpeza/LimpezaArquivos.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {
namespace {

class Limpeza : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Geral-Registrar_Auditoria"), QStringLiteral("S"), QStringLiteral("N")));
    }
    QString lista(const QString& sql)
    {
        QSqlQuery q = Executa_Select(sql);
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r.join(QLatin1Char(','));
    }
    int auditorias(const QString& fragmento)
    {
        return Consulta_Valor_SQL(
            QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO CONTAINING ?"), { fragmento })
            .toInt();
    }
    int perguntasVendas()
    {
        int n = 0;
        for (const auto& r : mensagens().registros())
            n += r.texto.contains(QStringLiteral("Foi marcado arquivo de VENDAS")) ? 1 : 0;
        return n;
    }
    void vendas()
    {
        executarSql({
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (901, 'PED', 1, "
            "'2015-06-01', 'S', 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (902, 'PED', 1, "
            "'2015-06-01', 'S', NULL)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (903, 'PED', 1, "
            "'2015-06-01', 'S', 'S')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (904, 'PED', 1, "
            "'2016-01-10', 'S', 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (905, 'ORC', 1, "
            "'2015-06-01', 'S', 'N')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, RECEBIDO, DF) VALUES (906, 'PED', 1, "
            "'2015-06-01', 'N', 'N')",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (901, 1)",
            "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM) VALUES (903, 1)",
            "INSERT INTO VEN_GRADE (CHAVE_TABELA, ORDEM_PRODUTO) VALUES (901, 1)",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO) VALUES (901, 1, 1)",
            "INSERT INTO VEN_SERV (CHAVE_TABELA, ORDEM) VALUES (901, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA) VALUES (901)",
            "INSERT INTO VEN_ORCA (CHAVE_TABELA) VALUES (901)",
            "INSERT INTO VEN_EXTRAS (CHAVE_TABELA) VALUES (901)",
        });
    }
    static OpcoesLimpeza ate2015()
    {
        OpcoesLimpeza o;
        o.modo = 2;
        o.ate = QStringLiteral("31/12/2015");
        o.filialIni = o.filialFim = QStringLiteral("1");
        return o;
    }
};

TEST_F(Limpeza, PedidosNaoConcretizadosAteADataVaoComItensPlanosEGrade)
{
    vendas();
    mensagens().responder({ RespSim, RespSim, RespOK });
    LimpezaArquivos limpeza(ate2015());
    EXPECT_TRUE(limpeza.Apagar({ 12 }));
    EXPECT_EQ(lista(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_BASIC WHERE CHAVE_TABELA > 900 ORDER BY 1")),
        QStringLiteral("903,904,905,906"));
    EXPECT_EQ(
        lista(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_ITENS WHERE CHAVE_TABELA > 900")), QStringLiteral("903"));
    EXPECT_EQ(lista(QStringLiteral("SELECT CHAVE_TABELA FROM VEN_GRADE WHERE CHAVE_TABELA > 900")), QString());
    for (const char* tabela : { "VEN_PLANO", "VEN_SERV", "VEN_NF", "VEN_ORCA", "VEN_EXTRAS" })
        EXPECT_EQ(lista(QStringLiteral("SELECT CHAVE_TABELA FROM %1 WHERE CHAVE_TABELA > 900")
                            .arg(QString::fromLatin1(tabela))),
            QString())
            << tabela;
    EXPECT_EQ(auditorias(QStringLiteral("NA TABELA VEN_GRADE ATE 31/12/2015, CONCRETIZADO N")), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("limitam também o movimento bancário")));
}

TEST_F(Limpeza, PerguntaDeVendasUmaVezENaoApagaNada)
{
    vendas();
    mensagens().responder({ RespSim, RespNao });
    LimpezaArquivos limpeza(ate2015());
    EXPECT_FALSE(limpeza.Apagar({ 9, 10, 11, 12, 13, 14 }));
    EXPECT_EQ(perguntasVendas(), 1);
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA > 900")), QStringLiteral("6"));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("Arquivos limpados com sucesso.")));

    // Confirmed once, every sales row of the click goes on without asking again.
    mensagens().limpar();
    mensagens().responder({ RespSim, RespSim, RespOK });
    EXPECT_TRUE(limpeza.Apagar({ 9, 10, 11, 12, 13, 14 }));
    EXPECT_EQ(perguntasVendas(), 1);
}

TEST_F(Limpeza, FalhaNaTerceiraTabelaDeixaAsDuasPrimeirasLimpasEAuditadas)
{
    executarSql({ "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, DATA_AJUSTE, FILIAL) VALUES (901, 1, '2015-01-01', 1)",
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL) VALUES (901, '2015-01-01', 1)",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, DATA_EMISSAO, SITUACAO, FILIAL) VALUES (901, '2015-01-01', 'Q', 1)" });
    banco().commit();
    {
        QSqlQuery ddl(banco());
        ASSERT_TRUE(ddl.exec(QStringLiteral("CREATE EXCEPTION E_TESTE_LIMPEZA 'recusada'")));
        ASSERT_TRUE(ddl.exec(QStringLiteral("CREATE TRIGGER TR_TESTE_LIMPEZA FOR DUP_PAG BEFORE DELETE AS BEGIN "
                                            "EXCEPTION E_TESTE_LIMPEZA; END")))
            << ddl.lastError().text().toStdString();
    }
    OpcoesLimpeza o;
    o.modo = 1;
    mensagens().responder({ RespSim, RespOK });
    LimpezaArquivos limpeza(o);
    EXPECT_FALSE(limpeza.Apagar({ 1, 3, 4 }));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM AJUST_EST")), QStringLiteral("0"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), QStringLiteral("0"));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM DUP_PAG WHERE CHAVE_DUP_PAG = 901")), QStringLiteral("1"));
    EXPECT_EQ(auditorias(QStringLiteral("NA TABELA AJUST_EST")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("NA TABELA AB_CAIX")), 1);
    EXPECT_EQ(auditorias(QStringLiteral("NA TABELA DUP_PAG")), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("LIMPEZA DE ARQUIVO(S) - DUP_PAG")));
}

TEST_F(Limpeza, ComprasTransferenciasEDuplicatasComSeusDetalhes)
{
    executarSql({ "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, FILIAL) VALUES (901, '2015-01-01', 1)",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM) VALUES (901, 1)",
        "INSERT INTO TRF_BASIC (CHAVE_TRANSF, DATA, ORIGEM, DESTINO) VALUES (901, '2015-01-01', 1, 1)",
        "INSERT INTO TRF_ITENS (CHAVE_TRANSF, ORDEM) VALUES (901, 1)",
        "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, DATA_EMISSAO, SITUACAO, FILIAL) VALUES (901, '2015-01-01', 'Q', 1)",
        "INSERT INTO DUP_PAG_TIPO_PGTO (CHAVE_DUP_PAG, ORDEM) VALUES (901, 1)" });
    OpcoesLimpeza o = ate2015();
    mensagens().responder({ RespSim, RespSim, RespSim, RespOK });
    LimpezaArquivos limpeza(o);
    EXPECT_TRUE(limpeza.Apagar({ 2, 4, 7 }));
    for (const char* sql : { "SELECT COUNT(*) FROM COM_ITENS WHERE CHAVE_COMPRA = 901",
             "SELECT COUNT(*) FROM TRF_ITENS WHERE CHAVE_TRANSF = 901",
             "SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO WHERE CHAVE_DUP_PAG = 901",
             "SELECT COUNT(*) FROM DUP_PAG WHERE CHAVE_DUP_PAG = 901" })
        EXPECT_EQ(lista(QString::fromLatin1(sql)), QStringLiteral("0")) << sql;
}

TEST_F(Limpeza, DataQueNaoEDataRecusadaSemApagarNada)
{
    vendas();
    OpcoesLimpeza o = ate2015();
    o.ate = QStringLiteral("01/01/2016' OR 1=1");
    mensagens().responder(RespOK);
    LimpezaArquivos limpeza(o);
    EXPECT_FALSE(limpeza.Apagar({ 11, 12 }));
    EXPECT_EQ(lista(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE CHAVE_TABELA > 900")), QStringLiteral("6"));
    EXPECT_EQ(mensagens().registros().size(), 1);
}

} // namespace
} // namespace pellurix
