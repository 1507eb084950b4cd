/*
 * Checks renaming a product from a note's item: whether the edit may open, the length warning
 * while typing, and the confirmation. A confirmed name must reach the item, the PRODUTOS row and
 * the AUDITOR history alike. Replies are queued before the calls that show a box.
 */
#include "nfe/entry/NomeProdutoNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/MensagensRoteirizadas.h"

namespace pellurix::nfe {
namespace {

class NomeProduto : public BaseEntradaNF { };

TEST_F(NomeProduto, RenomeiaOProdutoEOItem)
{
    NotaEntrada nota;
    nota.itens << item("P1", "5,102", "1", "5");
    nota.itens[0].NOME = QStringLiteral("ARROZ");
    EXPECT_TRUE(Pode_Alterar_Nome_Produto(nota, 0));

    // The flag is passed by reference and switched off by the first warning, so the 70-character
    // text that follows adds no second message.
    bool avisar = true;
    mensagens().responder(RespOK);
    Nome_Produto_Digitado(nota, 0, QString(61, QLatin1Char('A')), avisar);
    EXPECT_FALSE(avisar);
    Nome_Produto_Digitado(nota, 0, QString(70, QLatin1Char('A')), avisar);
    EXPECT_EQ(mensagens().registros().size(), 1) << "told once";

    mensagens().responder(RespOK);
    // Once trimmed, the name equals the current one, so there is nothing to rename and the result
    // is false.
    EXPECT_FALSE(Confirma_Nome_Produto(nota, 0, QStringLiteral(" ARROZ ")));
    mensagens().responder(RespNao);
    // True doesn't mean renamed: it is also returned after a "Não", which leaves the name as it
    // was.
    EXPECT_TRUE(Confirma_Nome_Produto(nota, 0, QStringLiteral("arroz tipo 1")));
    EXPECT_EQ(nota.itens[0].NOME, QStringLiteral("ARROZ"));
    mensagens().responder(RespSim);
    EXPECT_TRUE(Confirma_Nome_Produto(nota, 0, QStringLiteral("arroz tipo 1")));
    EXPECT_EQ(nota.itens[0].NOME, QStringLiteral("ARROZ TIPO 1"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM PRODUTOS WHERE CODIGO = 'P1'")).toString(),
        QStringLiteral("ARROZ TIPO 1"));
    EXPECT_EQ(
        Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM AUDITOR WHERE HISTORICO LIKE 'ALTEROU NOME PROD PELA "
                                          "NF, PR. ARROZ, NOVO NOME=ARROZ TIPO 1%'"))
            .toInt(),
        1);
}

TEST_F(NomeProduto, SemLinhaNaoAbre)
{
    NotaEntrada nota;
    // A missing row is refused silently, while a row with an empty name is refused with a message.
    EXPECT_FALSE(Pode_Alterar_Nome_Produto(nota, 0));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    nota.itens << item("P1", "5,102", "1", "5");
    nota.itens[0].NOME.clear();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Pode_Alterar_Nome_Produto(nota, 0));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Alterar Nome do Produto")));
}

} // namespace
} // namespace pellurix::nfe
