#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/tests/ApoioGravacaoNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::nfe {
namespace {

class GravacaoLegada : public BaseGravacaoNF {
protected:
    void SetUp() override
    {
        BaseGravacaoNF::SetUp();
        ConfigGrava(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("90"), QStringLiteral("N"));
        plataforma::fixarRelogio(QDateTime(QDate(2025, 2, 10), QTime(10, 0)));
        definirTelaDANFE([this](TelaDANFE& tela) { telasDANFE << tela; });
    }
    void TearDown() override
    {
        definirTelaDANFE({});
        plataforma::fixarRelogio({});
        BaseGravacaoNF::TearDown();
    }
    NotaEntrada notaLegada() const
    {
        NotaEntrada nota = notaExemplo();
        nota.politica = Politica_NF_Legada();
        nota.pagina = PaginaFechamento;
        return nota;
    }
    // Every row the save wrote for the NF, column by column, but the key, the clock's time and the
    // receivables' ORDEM (a generator's value).
    static QStringList linhasDaNF(qint64 chave)
    {
        static const QStringList ignoradas { QStringLiteral("CHAVE_TABELA"), QStringLiteral("CHAVE_TABELA_VENDA"),
            QStringLiteral("NR_PED_ORC_OS"), QStringLiteral("HORA") };
        QStringList linhas;
        for (const auto& [tabela, coluna] : { std::pair { "VEN_BASIC", "CHAVE_TABELA" }, { "VEN_NF", "CHAVE_TABELA" },
                 { "VEN_ITENS", "CHAVE_TABELA" }, { "VEN_GRADE", "CHAVE_TABELA" }, { "VEN_PLANO", "CHAVE_TABELA" },
                 { "VEN_ORCA", "CHAVE_TABELA" }, { "DUP_REC", "CHAVE_TABELA_VENDA" } }) {
            QSqlQuery q = Executa_Select(
                QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(QLatin1String(tabela), QLatin1String(coluna)),
                { chave });
            while (q.next()) {
                QStringList campos;
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i) {
                    const QString nome = r.fieldName(i);
                    if (ignoradas.contains(nome) || (nome == QLatin1String("ORDEM") && tabela == QLatin1String("DUP_REC")))
                        continue;
                    campos << nome + QLatin1Char('=') + q.value(i).toString();
                }
                linhas << QLatin1String(tabela) + QLatin1Char(' ') + campos.join(QLatin1Char('|'));
            }
        }
        linhas.sort();
        return linhas;
    }
    void apagarNF(qint64 chave)
    {
        UnidadeDeTrabalho unidade;
        for (const char* tabela : { "VEN_PLANO", "VEN_NF", "VEN_GRADE", "VEN_ITENS", "VEN_ORCA", "VEN_BASIC" })
            Executa_SQL_Comando(
                QStringLiteral("DELETE FROM %1 WHERE CHAVE_TABELA = ?").arg(QLatin1String(tabela)), unidade, { chave });
        Executa_SQL_Comando(QStringLiteral("DELETE FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), unidade, { chave });
        unidade.commit();
        executarSql({ "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 100 WHERE CODIGO = 'PR'",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 50 WHERE CODIGO = 'P2'" });
    }
    QList<TelaDANFE> telasDANFE;
};

// The same NF typed on each screen and saved through each screen's services: the same rows, the same stock;
// what differs is the family's dialog caption and how the form is laid out for the next NF.
TEST_F(GravacaoLegada, MesmasLinhasQueATelaAtual)
{
    ServicosEmissaoNF atual;
    NotaEntrada nota = notaExemplo();
    nota.pagina = PaginaFechamento;
    ASSERT_TRUE(atual.gravarNF(nota));
    const qint64 chaveAtual = nota.chaveVendaNFe;
    const QStringList linhasAtual = linhasDaNF(chaveAtual);
    // The document, its NF row, 2 items, 1 variant text, 3 plans, the recipient copy, 2 receivables.
    ASSERT_EQ(linhasAtual.size(), 11);
    apagarNF(chaveAtual);

    ServicosEntradaLegado legado;
    NotaEntrada legada = notaLegada();
    ASSERT_TRUE(legado.gravarNF(legada));
    const qint64 chave = legada.chaveVendaNFe;
    EXPECT_GT(chave, chaveAtual);
    EXPECT_EQ(linhasDaNF(chave), linhasAtual);
    EXPECT_EQ(valor("SELECT NR_PED_ORC_OS FROM VEN_BASIC WHERE CHAVE_TABELA = ?", { chave }),
        QStringLiteral("NF01-77-%1").arg(chave));
    EXPECT_EQ(valor("SELECT LIST(CODIGO || '=' || ESTOQUE_ATUAL_FILIAL1) FROM (SELECT * FROM PRODUTOS WHERE CODIGO IN "
                    "('PR', 'P2') ORDER BY CODIGO)"),
        QStringLiteral("P2=49.0000,PR=98.0000"));

    EXPECT_EQ(titulosDialogo, (QStringList { QStringLiteral("F_NF220_Envia_Ou_Espelho"), QStringLiteral("F_NFW220_Envia_Ou_Espelho") }));
    EXPECT_TRUE(nota.cab.legendaNumero.startsWith(QStringLiteral("Nr. NF = ")));
    EXPECT_TRUE(legada.itens.isEmpty());
    EXPECT_EQ(legada.cab.nomeCliente, QStringLiteral("CONSUMIDOR"));
    EXPECT_TRUE(legada.cab.legendaNumero.startsWith(QStringLiteral("ESTA NF=")));
    EXPECT_EQ(legada.pagina, int(PaginaItens));
}

// The choice after the save: the mirror opens the DANFE screen in mirror mode with this family's controls;
// sending runs this screen's emission steps on the saved NF.
TEST_F(GravacaoLegada, EscolhaDepoisDeGravar)
{
    ServicosEntradaLegado legado;
    escolha = EscolhaEnvioNF::Espelho;
    NotaEntrada espelho = notaLegada();
    ASSERT_TRUE(legado.gravarNF(espelho));
    ASSERT_EQ(telasDANFE.size(), 1);
    EXPECT_EQ(telasDANFE[0].sModoImpressao, QStringLiteral("ESPELHO"));
    EXPECT_EQ(telasDANFE[0].iChaveTabela, espelho.chaveVendaNFe);
    EXPECT_FALSE(telasDANFE[0].politica.danfeEscolheLayout);
    EXPECT_TRUE(telasDANFE[0].assunto.startsWith(QStringLiteral("Segue Espelho da Nota Fiscal Numero: 77")));
    EXPECT_EQ(espelho.cab.nomeCliente, QStringLiteral("CONSUMIDOR"));

    escolha = EscolhaEnvioNF::Enviar;
    PassosGravados passos;
    ServicosEntradaLegado legadoEnvio(&passos);
    NotaEntrada enviar = notaLegada();
    enviar.cab.numeroNF = QStringLiteral("78");
    ASSERT_TRUE(legadoEnvio.gravarNF(enviar));
    ASSERT_FALSE(passos.chamados.isEmpty());
    EXPECT_EQ(passos.chamados.first(), PassoEmissao::StatusServico);
    EXPECT_EQ(enviar.pagina, int(PaginaEnvio));
    EXPECT_FALSE(enviar.itens.isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("2"));
}

// The closing check runs before anything is written: a refusal leaves the NF on the screen unsaved.
TEST_F(GravacaoLegada, FechamentoRecusadoNaoGrava)
{
    ServicosEntradaLegado legado;
    NotaEntrada nota = notaLegada();
    nota.st.baseST = d("10");
    mensagens().responder(RespOK);
    EXPECT_FALSE(legado.gravarNF(nota));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO ICMS SUBSTITUIÇÃO TRIBUTÁRIA"));
    EXPECT_TRUE(dialogos.isEmpty());
    EXPECT_EQ(nota.itens.size(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NF'"), QStringLiteral("0"));
}

// A stored NF altered and copied through the previous screen's services and saved by its save: loading moves
// no stock, the altered NF keeps its key and its stock follows the new quantity, the copy is a new NF of the
// day with the next number.
TEST_F(GravacaoLegada, AlteradaECopiadaPelaTelaAnterior)
{
    const auto estoques = [] {
        return valor("SELECT LIST(CODIGO || '=' || ESTOQUE_ATUAL_FILIAL1) FROM (SELECT * FROM PRODUTOS WHERE CODIGO "
                     "IN ('PR', 'P2') ORDER BY CODIGO)");
    };
    ServicosEntradaLegado legado;
    NotaEntrada gravada = notaLegada();
    ASSERT_TRUE(legado.gravarNF(gravada));
    const qint64 chave = gravada.chaveVendaNFe;
    ASSERT_EQ(estoques(), QStringLiteral("P2=49.0000,PR=98.0000"));

    NotaEntrada nota;
    nota.politica = legado.politica();
    ASSERT_TRUE(legado.editarClonarNF(nota, QStringLiteral("EDITAR"), chave));
    EXPECT_EQ(estoques(), QStringLiteral("P2=49.0000,PR=98.0000")) << "loaded, not saved yet";
    ASSERT_EQ(nota.itens.size(), 2);
    nota.itens[0].QTDE = d("3");
    nota.itens[0].VALOR_TOTAL = d("30");
    nota.planos[0].Valor = d("20");
    CalculaFechamentoFormNF(nota, plataforma::hoje());
    ASSERT_TRUE(legado.gravarNF(nota));
    EXPECT_EQ(nota.chaveVendaNFe, chave);
    EXPECT_EQ(estoques(), QStringLiteral("P2=49.0000,PR=97.0000"));
    EXPECT_EQ(valor("SELECT QTDE FROM VEN_ITENS WHERE CHAVE_TABELA = ? AND CODIGO_PRODUTO = 'PR'", { chave }),
        QStringLiteral("3"));

    plataforma::fixarRelogio(QDateTime(QDate(2025, 2, 11), QTime(9, 0)));
    NotaEntrada copia;
    copia.politica = legado.politica();
    ASSERT_TRUE(legado.editarClonarNF(copia, QStringLiteral("CLONAR"), chave));
    EXPECT_EQ(copia.cab.dataEmissao, QDate(2025, 2, 11));
    EXPECT_EQ(copia.cab.numeroNF, QStringLiteral("78"));
    EXPECT_EQ(copia.pagina, PaginaItens);
    ASSERT_TRUE(legado.gravarNF(copia));
    EXPECT_GT(copia.chaveVendaNFe, chave);
    EXPECT_EQ(estoques(), QStringLiteral("P2=48.0000,PR=94.0000"));
    EXPECT_EQ(valor("SELECT LIST(NR_NF || '/' || DATA_EMISSAO) FROM (SELECT * FROM VEN_BASIC WHERE TIPO_DOC = 'NF' "
                    "ORDER BY NR_NF)"),
        QStringLiteral("77/2025-02-10,78/2025-02-11"));
}

} // namespace
} // namespace pellurix::nfe
