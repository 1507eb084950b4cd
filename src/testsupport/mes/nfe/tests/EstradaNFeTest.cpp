#include "testsupport/mes/nfe/EstradaNFe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/vendas/Numeracao.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <QSet>

// A day of B2B invoices on the NF-e emission tests' installation: saved, authorised by the tax-authority double,
// one corrected, one cancelled, and the next numbers voided; the database and the double agree on every key.
namespace pellurix::mes {
namespace {

using ::pellurix::teste::valorSql;

class EstradaNFeTest : public nfe::teste::EnvioNFeTeste {
protected:
    void SetUp() override
    {
        EnvioNFeTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
        pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
        config(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"));
        config(QStringLiteral("Nota_Fiscal_Eletronica_CRT"), QStringLiteral("3"));
        config(QStringLiteral("Geral-Pzo_Med_Gerente"), QStringLiteral("999"));
        config(QStringLiteral("EMPRESA-CGC"), QLatin1String(dfe::teste::CertificadosTeste::kCnpj));
        executarSql({ "UPDATE PRODUTOS SET TIPO = 'P', DESATIVADO = 'N', CFOP_PADRAO_PARA_DENTRO = 5.102, "
                      "CFOP_PADRAO_PARA_FORA = 6.102, CODIGO_MERCOSUL = '61091000', CST_PARA_DENTRO = '000', "
                      "CST_PARA_FORA = '000', ESTOQUE_ATUAL_FILIAL1 = 50 WHERE CODIGO IN ('P1', 'P2', 'P3')",
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 0 WHERE CODIGO NOT IN ('P1', 'P2', 'P3')",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (401, 'P1', 1, 39.9)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (402, 'P2', 1, 89.95)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (403, 'P3', 1, 24.33)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, PESSOA, NOME, CGC_CPF, INSC_EST_RG, CEP, CODIGO_CIDADE, "
            "CIDADE, ESTADO, BAIRRO, ENDERECO, NUMERO) VALUES (801, 1, 'J', 'LOJAS MODELO LTDA', "
            "'11.444.777/0001-61', '110.042.490.114', '01001-000', 3550308, 'SAO PAULO', 'SP', 'CENTRO', "
            "'RUA DIREITA', '50')" });
    }

    // Three invoices, one corrected, one cancelled (billed in slips), two numbers voided: the double and the
    // database agree on every key, the receivables and the numbering follow.
    void conferirDiaDeNotas()
    {
        std::mt19937 sorteio(1); // a day that cancels an invoice billed in bank slips
        const ResultadoNFe r = Executa_NFe_Do_Dia(plataforma::hoje(), sorteio, { 3, 1, 1, 2 });
        ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
        ASSERT_EQ(r.notas.size(), 3);
        EXPECT_EQ(r.cartas, 1);
        EXPECT_EQ(r.canceladas, 1);
        EXPECT_EQ(mensagens().inesperadas(), QStringList());

        QSet<int> numeros;
        Decimal autorizado;
        EXPECT_TRUE(std::any_of(r.notas.begin(), r.notas.end(), [](const NFeDoDia& nf) {
            return nf.cancelada && nf.parcelas > 0;
        })) << "this seed cancels an invoice billed in bank slips";
        for (const NFeDoDia& nf : r.notas) {
            SCOPED_TRACE(nf.numero);
            ASSERT_EQ(nf.chaveAcesso.size(), 44);
            EXPECT_FALSE(numeros.contains(nf.numero));
            numeros.insert(nf.numero);
            EXPECT_EQ(sefaz->situacao(nf.chaveAcesso), nf.cancelada ? 101 : 100)
                << "the double holds what the base says";
            EXPECT_EQ(nf.status, nf.cancelada ? 135 : 100);
            EXPECT_FALSE(nf.corrigida && nf.cancelada);
            if (nf.corrigida) {
                EXPECT_FALSE(
                    nfe::teste::lerArquivo(QString(nfe::Arquivo_XML_NFe_Filial(1, nf.chaveAcesso))
                                               .replace(QStringLiteral("-nfe.xml"), QStringLiteral("_1-CCE.xml")))
                        .isEmpty());
            }
            // A cancelled invoice leaves no receivable; a standing one has its slips to the cent.
            const QString receber = valorSql(
                QStringLiteral(
                    "select count(*) || '|' || coalesce(sum(VALOR), 0) from DUP_REC where CHAVE_TABELA_VENDA = ?"),
                { nf.chaveTabela });
            EXPECT_EQ(receber,
                nf.cancelada || nf.parcelas == 0 ? QStringLiteral("0|0.00")
                                                 : QStringLiteral("%1|%2").arg(nf.parcelas).arg(nf.total.toString(2)));
            if (!nf.cancelada)
                autorizado += nf.total;
        }
        EXPECT_EQ(autorizado, r.totalAutorizado);
        // The standing invoices took their goods from the stock; the cancelled one gave them back.
        for (const char* produto : { "P1", "P2", "P3" }) {
            const QString vendido = valorSql(
                QStringLiteral("select coalesce(sum(i.QTDE), 0) from VEN_ITENS i join VEN_BASIC b on b.CHAVE_TABELA "
                               "= i.CHAVE_TABELA where b.TIPO_DOC = 'NF' and coalesce(b.CANCELADO, 'N') = 'N' and "
                               "i.CODIGO_PRODUTO = ?"),
                { QString::fromLatin1(produto) });
            EXPECT_EQ(Decimal::fromString(valorSql(QStringLiteral("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where "
                                                                  "CODIGO = ?"),
                          { QString::fromLatin1(produto) })),
                Decimal(50) - Decimal::fromString(vendido))
                << produto;
        }

        // The two numbers after the day's invoices voided at the authority and recorded, so the next invoice skips
        // them.
        ASSERT_EQ(r.inutilizadas.size(), 1);
        const FaixaInutilizada& faixa = r.inutilizadas.first();
        EXPECT_EQ(faixa.inicial, *std::max_element(numeros.begin(), numeros.end()) + 1);
        EXPECT_EQ(faixa.final, faixa.inicial + 1);
        for (int n = faixa.inicial; n <= faixa.final; ++n)
            EXPECT_TRUE(sefaz->inutilizado(QLatin1String(dfe::teste::CertificadosTeste::kCnpj), 55, faixa.serie, n))
                << n;
        EXPECT_EQ(Proximo_Numero_NF_Proposto(QStringLiteral("1")), faixa.final + 1);
    }
};

TEST_F(EstradaNFeTest, NotasDoDiaAutorizadasCorrigidaCanceladaEFaixaInutilizada)
{
    conferirDiaDeNotas();
}

// The same day from the Federal District, where the month's shop is, for the company in São Paulo: every item
// goes out under an interstate CFOP.
TEST_F(EstradaNFeTest, NotasInterestaduaisDoDistritoFederal)
{
    for (const auto& [chave, valor] : { std::pair { "EMPRESA-UF", "DF" }, std::pair { "EMPRESA-CIDADE", "BRASILIA" },
             std::pair { "EMPRESA-CIDADE-CODIGO", "5300108" }, std::pair { "EMPRESA-CEP", "70000-000" },
             std::pair { "EMPRESA-INSC_ESTADUAL", "07.300.001/001-09" } })
        config(QString::fromLatin1(chave), QString::fromLatin1(valor));
    const QString tabela = pasta(QStringLiteral("servicos_df.ini"));
    QFile arquivo(tabela);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(sefaz->tabelaServicos(QStringLiteral("DF")));
    arquivo.close();
    definirAmbienteWebServicesNFe({ tabela });
    conferirDiaDeNotas();
    EXPECT_EQ(valorSql(QStringLiteral("select list(distinct substring(CHAVE_NFE from 1 for 2)) from VEN_NF where "
                                      "CHAVE_NFE <> ''")),
        QStringLiteral("53"));
    EXPECT_EQ(valorSql(QStringLiteral("select list(distinct i.CFOP_ITENS, ' ') from VEN_ITENS i join VEN_BASIC b on "
                                      "b.CHAVE_TABELA = i.CHAVE_TABELA where b.TIPO_DOC = 'NF'")),
        QStringLiteral("6,102"));
}

} // namespace
} // namespace pellurix::mes
