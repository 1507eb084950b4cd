#include "dfe/core/tests/EsquemasTeste.h"
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/GravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"

#include <QFile>

// An NF as the entry form holds it, saved by the NF save and sent by the emission steps to the
// tax-authority double: the rows the save writes are the ones the emission reads.
namespace pellurix::nfe::teste {
namespace {

class GravacaoEnvioNFe : public EnvioNFeTeste {
protected:
    static NotaEntrada notaDigitada()
    {
        NotaEntrada nota;
        CabecalhoNF& c = nota.cab;
        c.numeroNF = QStringLiteral("1");
        c.modoEdicao = QStringLiteral("INCLUINDO");
        destinatarioDeTeste(c);
        c.crt = QStringLiteral("3");
        c.naturezas = QStringList { QStringLiteral("003 - VENDA DE MERCADORIA") };
        c.indiceNatureza = 0;
        c.dataEmissao = plataforma::hoje();
        c.dataSaida = c.dataEmissao;
        nota.wizard.Finalidade = 1;
        ItemNF item;
        item.CODIGO = QStringLiteral("P1");
        item.NOME = QStringLiteral("CAMISETA ALGODAO AZUL");
        item.CFOP_ITENS = QStringLiteral("5,102");
        item.SITUACAO_TRIB = QStringLiteral("000");
        item.CSOSN = QStringLiteral("102");
        item.NCM = QStringLiteral("61091000");
        item.CST_PIS_COFINS = QStringLiteral("07");
        item.QTDE = Decimal(3);
        item.VALOR_UNITARIO = d("25.00");
        item.VALOR_TOTAL = d("75.00");
        item.ALIQUOTA_ICMS = Decimal(18);
        nota.itens << item;
        nota.totalProdutos = d("75.00");
        nota.totais.descVr = d("5.63");
        nota.totais.totalLiq = d("69.37");
        nota.totais.indicePagadorFrete = 5; // "9 - sem frete"
        nota.totais.qtdeVolumes = Decimal(1);
        nota.totais.especieVolumes = QStringLiteral("VOLUME");
        nota.planos << PlanoNF { 1, QStringLiteral("A VISTA"), c.dataEmissao, d("69.37") };
        return nota;
    }
};

TEST_F(GravacaoEnvioNFe, NFSalvaPeloFormularioEAutorizada)
{
    NotaEntrada nota = notaDigitada();
    LogGravacaoNFe log(QString(), QString(), false);
    ASSERT_TRUE(GravarNF(nota, false, log, {}));
    PassosEmissaoNFe passos;
    passos.dormir = [](int) {};
    EnvioNF pagina;
    ASSERT_TRUE(Emite_NFe(pagina, nota.chaveVendaNFe, passos))
        << pagina.andamento.join(QLatin1Char('\n')).toStdString();

    const QString chave = Consulta_Valor_SQL(
        QStringLiteral("select CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { nota.chaveVendaNFe })
                              .toString()
                              .trimmed();
    ASSERT_EQ(chave.size(), 44);
    EXPECT_EQ(sefaz->situacao(chave), 100);
    QFile arquivo(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, chave)));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(arquivo.readAll());
    EXPECT_EQ(dfe::teste::validarEsquema(xml, QStringLiteral("PL_009_V4/procNFe_v4.00.xsd")).toStdString(), "");
    // The discount the save spread over the item, the variant text after the product's name.
    EXPECT_EQ(tag(xml, QStringLiteral("vDesc")), QStringLiteral("5.63"));
    EXPECT_EQ(tag(xml, QStringLiteral("vNF")), QStringLiteral("69.37"));
    EXPECT_TRUE(tag(xml, QStringLiteral("xProd")).startsWith(QStringLiteral("CAMISETA ALGODAO"))) << xml.toStdString();
}

} // namespace
} // namespace pellurix::nfe::teste
