#include "nfe/entry/CargaNFArmazenada.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"

namespace pellurix::nfe {
namespace {

class ArmazenadaLegada : public BaseEntradaNF {
protected:
    // A stored NF with no items: the operation letter and the purpose of the goods are what differs.
    void nfArmazenada(int chave, const char* operacao, const char* finalidadeMercadoria)
    {
        const QByteArray basic = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF, "
                                                "CODIGO_CLIENTE, CANCELADO, DATA_EMISSAO) VALUES (%1, 'NF', 1, %2, 1, 1, "
                                                "'N', '2026-01-10')")
                                     .arg(chave)
                                     .arg(chave - 9000)
                                     .toUtf8();
        const QByteArray nf = QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, OPERACAO, FINALIDADE, "
                                             "FINALIDADE_MERC_INDFINAL, NOME_CLI, ESTADO_CLI) VALUES (%1, '%2', '4', "
                                             "'%3', 'FULANO', 'SP')")
                                  .arg(chave)
                                  .arg(QLatin1String(operacao), QLatin1String(finalidadeMercadoria))
                                  .toUtf8();
        executarSql({ basic.constData(), nf.constData() });
    }
    ServicosEntradaLegado legado;
};

// A stored NF copied through each screen's services: the same core, the family's wizard reason and page; a
// return operation has no row in the operation list on either screen.
TEST_F(ArmazenadaLegada, CopiaPelaPoliticaDeCadaTela)
{
    const struct {
        int chave;
        const char* operacao;
        const char* mercadoria;
        int indiceOperacao;
        int motivoLegado, motivoAtual;
    } casos[] = {
        { 9101, "E", "REVENDA", 0, 1, 1 },
        { 9102, "S", "CONSUMO", 1, 0, 0 },
        { 9103, "R", "OUTRO", -1, 0, 2 },
    };
    for (const auto& c : casos) {
        nfArmazenada(c.chave, c.operacao, c.mercadoria);
        NotaEntrada nota;
        nota.politica = legado.politica();
        ASSERT_TRUE(legado.editarClonarNF(nota, QStringLiteral("CLONAR"), c.chave)) << c.chave;
        EXPECT_EQ(nota.cab.operacaoIndice, c.indiceOperacao) << c.operacao;
        EXPECT_EQ(nota.wizard.Motivo, c.motivoLegado) << c.mercadoria;
        EXPECT_EQ(nota.pagina, PaginaItens) << "the previous screen has no wizard step";
        EXPECT_FALSE(nota.paineis.devolucaoVisivel);
        EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("CLONANDO"));
        EXPECT_EQ(nota.iChaveTabelaOrigemNF, 0);

        NotaEntrada atual;
        ASSERT_TRUE(Editar_Clonar_NFe(atual, servicos, QStringLiteral("CLONAR"), c.chave));
        EXPECT_EQ(atual.cab.operacaoIndice, c.indiceOperacao) << c.operacao;
        EXPECT_EQ(atual.wizard.Motivo, c.motivoAtual) << c.mercadoria;
        EXPECT_EQ(atual.pagina, PaginaPasso2) << "a return NF copied opens on the purpose step";
    }
    // Edited: the same key, the items tab.
    NotaEntrada nota;
    ASSERT_TRUE(legado.editarClonarNF(nota, QStringLiteral("EDITAR"), 9102));
    EXPECT_EQ(nota.cab.modoEdicao, QStringLiteral("ALTERANDO"));
    EXPECT_EQ(nota.iChaveTabelaOrigemNF, 9102);
    EXPECT_EQ(nota.pagina, PaginaItens);
}

// The manager's cancellation and the other functions' coupon reach the shared cores from this screen's services:
// their refusals, before anything is sent or loaded.
TEST_F(ArmazenadaLegada, CancelamentoECupomPelosNucleos)
{
    nfArmazenada(9201, "S", "CONSUMO");
    executarSql({ "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, SITUACAO, VALOR, DATA_VENCIMENTO) "
                  "VALUES ('201-1', 1, 9201, 'Q', 10, '2026-02-10')" });
    NotaEntrada nota;
    mensagens().responder(RespOK);
    EXPECT_FALSE(legado.cancelarNF(nota, 9201));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("existem duplicatas QUITADAS")));
    EXPECT_EQ(mensagens().respostasPendentes(), 0);

    nota.itens << item("P1", "5,102", "1", "5");
    mensagens().responder(RespOK);
    legado.recuperarCupom(nota);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Para recuperar não pode haver itens na tela")));
    EXPECT_EQ(nota.itens.size(), 1);
}

} // namespace
} // namespace pellurix::nfe
