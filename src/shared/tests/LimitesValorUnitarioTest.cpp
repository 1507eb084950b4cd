#include "shared/estoque/LimitesValorUnitario.h"

#include "shared/atualizacao/AtualizacaoBanco.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/SituacaoNF.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/ContadoresDaConexao.h"
#include "testsupport/Literais.h"
#include "testsupport/ReplicaLinhas.h"

#include <algorithm>

namespace pellurix {
namespace {

class LimitesValor : public BancoTeste {
protected:
    // A note's status stored through its door, as the emission stores the authority's answer.
    static void autorizar(qint64 chave, const char* status)
    {
        UnidadeDeTrabalho u;
        Grava_Status_NF(u, chave, QString::fromLatin1(status));
        u.commit();
    }
    // What the NFS-e's door calls as it stores an authorised service note.
    static void autorizarServico(qint64 chave)
    {
        UnidadeDeTrabalho u;
        Registra_Valor_Autorizado(u, chave);
        u.commit();
    }
};

using ::pellurix::teste::d;

// The configured base, raised per document type to the highest unit value authorised in the branch:
// items of NF-e and NFC-e stored as authorised (100), services of NFS-e authorised ("A"); nothing else counts, nor
// another branch's notes.
TEST_F(LimitesValor, BaseElevadaAoMaiorValorAutorizadoDaFilial)
{
    executarSql({
        "delete from CONFIG where upper(SECAO_CAMPO) = 'GERAL-VALORUNITARIODEALERTA'",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9101, 1, 'NF')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (9101, 1, 750.25)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (9101, 2, 120)",
        "insert into VEN_NF (CHAVE_TABELA) values (9101)",
        // Rejected: does not count.
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9102, 1, 'NFC')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (9102, 1, 9000)",
        "insert into VEN_NF (CHAVE_TABELA) values (9102)",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9103, 1, 'NFS')",
        "insert into VEN_NFS_T1 (CHAVE_TABELA_T1C1, SERV_VALOR_T1C9, STATUS_T1C44) values (9103, 1200, 'A')",
        "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (2, 'FILIAL 2', 'F2', 'S')",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (9104, 2, 'NF')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (9104, 1, 8000)",
        "insert into VEN_NF (CHAVE_TABELA) values (9104)",
    });
    autorizar(9101, "100");
    autorizar(9101, "100"); // stored again (a consultation): nothing changes
    autorizar(9102, "539");
    autorizar(9104, "100");
    autorizarServico(9103);
    // No base configured: "500,00" is written for the branch.
    Carrega_Limites_Valor_Unitario();
    EXPECT_EQ(Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Geral-ValorUnitarioDeAlerta"), false),
        QStringLiteral("500,00"));
    LimitesValorUnitario l = limitesValorUnitario();
    EXPECT_EQ(l.rValorUnitarioAlertaNFe, d("750.25"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFCe, d("500"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFSe, d("1200"));

    ASSERT_TRUE(
        ConfigGrava(QStringLiteral("Geral-ValorUnitarioDeAlerta"), QStringLiteral("1.000,50"), QStringLiteral("N")));
    Carrega_Limites_Valor_Unitario();
    l = limitesValorUnitario();
    EXPECT_EQ(l.rValorUnitarioAlertaNFe, d("1000.50"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFCe, d("1000.50"));
    EXPECT_EQ(l.rValorUnitarioAlertaNFSe, d("1200"));

    for (const char* ilegivel : { "", "abc", "0,00" })
        EXPECT_TRUE(Valor_Base_Alerta(QString::fromLatin1(ilegivel)).isZero()) << ilegivel;
}

// Over more than a year of authorised NFC-e (the history an upgrade found, then notes authorised since), the
// thresholds read the highest values kept, by their index: no item, document or note of the history.
TEST_F(LimitesValor, LidosPeloIndiceSemLerOHistorico)
{
    executarSql({
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC, DATA_EMISSAO) values (30000, 1, 'NFC', '2024-03-07')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (30000, 1, 600)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (30000, 2, 5)",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (30000, 3, 7.5)",
        "insert into VEN_NF (CHAVE_TABELA, STATUS_NF) values (30000, '100')",
    });
    {
        // Two notes a day for 400 days before it, the highest item 600 + 96.
        UnidadeDeTrabalho u;
        const QString modelo = QStringLiteral("M.CHAVE_TABELA = 30000");
        teste::Replica_Linhas({ QStringLiteral("VEN_BASIC"), modelo,
                                  { { QStringLiteral("CHAVE_TABELA"), QStringLiteral("M.CHAVE_TABELA + I") },
                                      { QStringLiteral("DATA_EMISSAO"),
                                          QStringLiteral("DATEADD(-(I + 1) / 2 DAY TO M.DATA_EMISSAO)") } } },
            800, u);
        teste::Replica_Linhas({ QStringLiteral("VEN_ITENS"), modelo,
                                  { { QStringLiteral("CHAVE_TABELA"), QStringLiteral("M.CHAVE_TABELA + I") },
                                      { QStringLiteral("VALOR_UNITARIO"),
                                          QStringLiteral("M.VALOR_UNITARIO + MOD(I, 97)") } } },
            800, u);
        teste::Replica_Linhas(
            { QStringLiteral("VEN_NF"), modelo, { { QStringLiteral("CHAVE_TABELA"), QStringLiteral("M.CHAVE_TABELA + I") } } },
            800, u);
        u.commit();
    }
    // The upgrade's step that reads the history once.
    const auto& passos = Passos_Atualizacao();
    const auto historico = std::find_if(passos.begin(), passos.end(),
        [](const PassoAtualizacao& p) { return p.arquivo.contains(QLatin1String("_valores_unitarios_autorizados_")); });
    ASSERT_NE(historico, passos.end());
    executarSql({ qPrintable(
        QStringLiteral("UPDATE CONFIG SET CONTEUDO = '%1' WHERE SECAO_CAMPO = 'GERAL-VERSAO_ESTRUTURA_BANCO'")
            .arg(historico->versao - 1)) });
    ASSERT_EQ(Atualiza_Estrutura({ *historico }).situacao, ResultadoAtualizacao::Atualizada);

    const QStringList tabelas { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_ITENS"), QStringLiteral("VEN_NF"),
        QStringLiteral("VEN_NFS_T1"), QStringLiteral("VALOR_UNITARIO_AUTORIZADO") };
    const auto carregar = [&tabelas] {
        const qint64 antes = teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas);
        Carrega_Limites_Valor_Unitario();
        return teste::linhasDaConexao(tabelas, teste::ContadorDeLinhas::Lidas) - antes;
    };
    EXPECT_LE(carregar(), 3);
    EXPECT_EQ(limitesValorUnitario().rValorUnitarioAlertaNFCe, d("696"));

    // A note authorised above it raises it; one below adds nothing.
    executarSql({
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (40000, 1, 'NFC')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (40000, 1, 701.10)",
        "insert into VEN_NF (CHAVE_TABELA) values (40000)",
        "insert into VEN_BASIC (CHAVE_TABELA, FILIAL, TIPO_DOC) values (40001, 1, 'NFC')",
        "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) values (40001, 1, 650)",
        "insert into VEN_NF (CHAVE_TABELA) values (40001)",
    });
    autorizar(40000, "100");
    autorizar(40001, "100");
    EXPECT_LE(carregar(), 3);
    EXPECT_EQ(limitesValorUnitario().rValorUnitarioAlertaNFCe, d("701.10"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM VALOR_UNITARIO_AUTORIZADO")).toInt(), 2);
}

} // namespace
} // namespace pellurix
