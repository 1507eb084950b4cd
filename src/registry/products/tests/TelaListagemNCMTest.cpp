/*
 * Opens the listing of products with their barcode and NCM state over a prepared database, toggles
 * the filter for disabled products, then exports the list and checks the file. The whole flow
 * rests on one enabled product, which fixes the row count on the screen and the total in the CSV.
 */
#include "registry/products/forms/TF_NCM_CodBarras.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/AmbienteTeste.h"

#include <QCheckBox>
#include <QFile>
#include <QTableWidget>

namespace pellurix {
namespace {

class TelaListagemNCM : public BancoTeste { };

// The invalid products coloured red; the CSV written under Enviados; an invalid address asked again, an empty
// one sends nothing.
TEST_F(TelaListagemNCM, ListaExportaEPedeEndereco)
{
    // Disabling every existing product leaves L1 as the single row listed. Its barcode 123 is
    // invalid and its NCM code is blank, one case for each marker checked below.
    executarSql({ "UPDATE PRODUTOS SET DESATIVADO = 'S'",
        "INSERT INTO PRODUTOS (CODIGO, NOME, CODIGO_BARRA, CODIGO_MERCOSUL, DESATIVADO) VALUES ('L1', 'ALFA', '123', "
        "'', 'N')",
        "INSERT INTO PRODUTOS_TRIB (CODIGO_PRODUTO, CODIGO_FILIAL) VALUES ('L1', 1)",
        "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (901, 'L1', 1, 2)" });
    sessao().sPastaSistema = pasta() + QLatin1Char('/');
    TF_NCM_CodBarras tela;
    ASSERT_EQ(tela.DBGridConsultar->rowCount(), 1);
    EXPECT_EQ(tela.DBGridConsultar->item(0, 2)->text(), QStringLiteral("( INVALIDO )"));
    EXPECT_EQ(tela.DBGridConsultar->item(0, 3)->text(), QStringLiteral("( BRANCO )"));
    EXPECT_EQ(tela.DBGridConsultar->item(0, 0)->foreground().color(), QColor(Qt::red));
    tela.CheckDesativados->setChecked(true);
    EXPECT_GT(tela.DBGridConsultar->rowCount(), 1);
    tela.CheckDesativados->setChecked(false);

    mensagens().responder(RespOK);
    // Two answers are queued: the first has no @ and is refused, the empty one ends the prompt. No
    // pending answer afterwards proves that the address was asked twice.
    entradas().digitar(QStringLiteral("sem-arroba"));
    entradas().digitar(QString());
    tela.Button2Click();
    EXPECT_EQ(entradas().respostasPendentes(), 0);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ARQUIVO GERADO COM SUCESSO!")));
    QFile arquivo(
        pasta(QStringLiteral("Enviados/Arq_PlanilhaExcel_de_Produtos_com_NCM_CodBarras_Para_Conferencia.csv")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The byte FA is ú in Latin-1, so the file is checked as single-byte text, not UTF-8.
    EXPECT_TRUE(arquivo.readAll().endsWith("\"N\xfamero de Registros: 1\";\r\n"));
}

} // namespace
} // namespace pellurix
