/*
 * Checks how Prepara_Informacoes_Complementares fills a note's memo from the settings
 * Nota_Fiscal-Obs1 to Obs7. SetUp stores three of the blocks, and the tests compare the memo and
 * the settings after the call. A note being included converts the blocks once and sets a flag, so
 * the second note of the first test relies on the first call. A note being changed only reads
 * them.
 */
#include "nfe/entry/InformacoesComplementaresNF.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "shared/config/Configuracao.h"

namespace pellurix::nfe {
namespace {

class InformacoesComplementares : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        // The outer blanks matter: conversion trims them, while the plain reading in
        // AlteracaoNaoConverte keeps them.
        ConfigGrava(
            QStringLiteral("Nota_Fiscal-Obs1"), QStringLiteral(" DOCUMENTO EMITIDO POR ME "), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("Nota_Fiscal-Obs2"), QStringLiteral("NAO GERA CREDITO"), QStringLiteral("N"));
        ConfigGrava(QStringLiteral("Nota_Fiscal-Obs7"), QStringLiteral("FIM"), QStringLiteral("N"));
    }
};

TEST_F(InformacoesComplementares, ConverteUmaVezEDepoisLeOsBlocos)
{
    NotaEntrada nota;
    nota.cab.modoEdicao = QStringLiteral("INCLUINDO");
    nota.totais.obs[2] = QStringLiteral("Valor aproximado dos tributos: R$ 1,00");
    nota.totais.obs[3] = QStringLiteral("Valor do frete");
    Prepara_Informacoes_Complementares(nota);
    // The tax text typed in obs[2] is cleared, while the freight text in obs[3] stays.
    EXPECT_TRUE(nota.totais.obs[2].isEmpty());
    EXPECT_EQ(nota.totais.obs[3], QStringLiteral("Valor do frete"));
    // Blocks 3 to 6 are empty but keep their lines, hence five line breaks before block 7.
    const QString memo = QStringLiteral("DOCUMENTO EMITIDO POR ME\nNAO GERA CREDITO\n\n\n\n\nFIM");
    EXPECT_EQ(nota.totais.infoComplementar, memo);
    EXPECT_EQ(Config_NF(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP")), QStringLiteral("S"));
    // Conversion moves the whole memo into Obs1 and empties Obs7, so reading the blocks again
    // doesn't double the text.
    EXPECT_EQ(Config_NF(QStringLiteral("Nota_Fiscal-Obs1")), memo);
    EXPECT_TRUE(Config_NF(QStringLiteral("Nota_Fiscal-Obs7")).isEmpty());

    // Once converted, a blank memo is the blocks again; a typed one stays.
    NotaEntrada outra;
    outra.cab.modoEdicao = QStringLiteral("INCLUINDO");
    Prepara_Informacoes_Complementares(outra);
    EXPECT_EQ(outra.totais.infoComplementar, memo);
    outra.totais.infoComplementar = QStringLiteral("DIGITADO");
    Prepara_Informacoes_Complementares(outra);
    EXPECT_EQ(outra.totais.infoComplementar, QStringLiteral("DIGITADO"));
}

TEST_F(InformacoesComplementares, AlteracaoNaoConverte)
{
    NotaEntrada nota;
    nota.cab.modoEdicao = QStringLiteral("ALTERANDO");
    Prepara_Informacoes_Complementares(nota);
    // The blocks are joined as stored, with no separator: the one blank before NAO is Obs1's own,
    // and CREDITO runs into FIM.
    EXPECT_EQ(nota.totais.infoComplementar, QStringLiteral(" DOCUMENTO EMITIDO POR ME NAO GERA CREDITOFIM"));
    EXPECT_NE(Config_NF(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP")), QStringLiteral("S"));
}

} // namespace
} // namespace pellurix::nfe
