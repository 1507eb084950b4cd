#include "testsupport/mes/compras/EstradaCompras.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace pellurix::mes {

using ::pellurix::teste::d;
using ::pellurix::teste::valorSql;

namespace {

// The shop as the month's day 0 leaves it for its purchases: the entry nature of the imports and one product
// of its own with a barcode the suppliers also sell.
class EstradaComprasTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        // The month's shop: Simples Nacional, average cost by the average.
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("Produtos-CalcularCustoMedio"), QStringLiteral("2"), QStringLiteral("N")));
        ASSERT_TRUE(
            ConfigGrava(QStringLiteral("NOTA_FISCAL_ELETRONICA_CRT"), QStringLiteral("1"), QStringLiteral("N")));
        // The month's purchases were priced without the entry's rate differential: the DF internal rate a new
        // installation now ships is left out, as the import's own tests do.
        executarSql({
            "DELETE FROM ALIQ_ICMS_INTERESTADUAIS WHERE UF_ORIGEM = 'DF' AND UF_DESTINO = 'DF'",
            "UPDATE OR INSERT INTO NAT_OPER (CODIGO_NATUREZA, TIPO, NOME) VALUES (1.102, 'ENTRADA', 'COMPRA PARA "
            "COMERCIALIZACAO') MATCHING (CODIGO_NATUREZA)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, CODIGO_MERCOSUL, CODIGO_BARRA, PCO_CUSTO, "
            "CUSTO_MEDIO, ESTOQUE_ATUAL_FILIAL1) VALUES ('LOJA1', 'LOJA1', 'SABAO EM PO 1KG', 'UN', '34022000', "
            "'7891234567895', 8, 8, 10)",
        });
    }
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }

    // The suppliers sign with a test certificate of their own, not the shop's.
    PedidoCompras pedidoComprasTeste(const QDate& dia, int importacoes, int ordens) const
    {
        const auto& certificados = dfe::teste::CertificadosTeste::instancia();
        PedidoCompras p;
        p.dia = dia;
        p.pastaMes = pasta(QStringLiteral("mes"));
        p.assinatura = [&certificados](const QString& cnpj) {
            return AssinaturaFornecedor { certificados.certificadoDeEmpresa(cnpj),
                QString::fromLatin1(dfe::teste::CertificadosTeste::kSenha) };
        };
        p.cnpjLoja = QStringLiteral("11222333000181");
        p.importacoes = importacoes;
        p.ordensConvertidas = ordens;
        return p;
    }

    static Decimal estoqueCompras(const QString& codigo)
    {
        return Decimal::fromString(valorSql(
            QStringLiteral("SELECT COALESCE(ESTOQUE_ATUAL_FILIAL1, 0) FROM PRODUTOS WHERE CODIGO = ?"), { codigo }));
    }
};

// Two days of purchases: every supplier note imported is a purchase with its payables to the cent and its
// stock; each product is registered once however often it is bought; orders become purchases once.
TEST_F(EstradaComprasTeste, DoisDiasDeComprasBatemComOBanco)
{
    const Decimal estoqueInicialLoja = estoqueCompras(QStringLiteral("LOJA1"));
    const int produtosAntes = valorSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt();
    std::mt19937 sorteio(20260302);
    const ResultadoCompras primeiro = Executa_Estrada_Compras(pedidoComprasTeste(QDate(2026, 3, 2), 6, 0), sorteio);
    ASSERT_TRUE(primeiro.falhas.isEmpty()) << primeiro.falhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(primeiro.importadas, 6);
    EXPECT_GT(primeiro.produtosCadastrados, 0);

    const ResultadoCompras segundo = Executa_Estrada_Compras(pedidoComprasTeste(QDate(2026, 3, 3), 4, 2), sorteio);
    ASSERT_TRUE(segundo.falhas.isEmpty()) << segundo.falhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(segundo.importadas, 4);
    EXPECT_EQ(segundo.ordensCriadas, 2);
    EXPECT_EQ(segundo.ordensConvertidas, 2);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());

    QList<CompraFeita> compras = primeiro.compras + segundo.compras;
    ASSERT_EQ(compras.size(), 12);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM COM_BASIC WHERE TIPO = 'NF'")), QStringLiteral("12"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM COM_BASIC WHERE TIPO <> 'NF'")), QStringLiteral("0"));
    for (const CompraFeita& c : compras) {
        SCOPED_TRACE(c.chaveNFe.toStdString());
        EXPECT_EQ(c.totalDuplicatas, c.total);
        EXPECT_GE(c.parcelas, 1);
        EXPECT_EQ(
            valorSql(QStringLiteral("SELECT CHAVE_NF_E FROM COM_BASIC WHERE CHAVE_COMPRA = ?"), { c.chaveCompra }),
            c.chaveNFe);
        EXPECT_EQ(
            Decimal::fromString(valorSql(
                QStringLiteral("SELECT VALOR_TOTAL_NF FROM COM_BASIC WHERE CHAVE_COMPRA = ?"), { c.chaveCompra })),
            c.total);
    }
    // The suppliers' files as an outside verifier sees them.
    const QStringList arquivos = primeiro.arquivosXml + segundo.arquivosXml;
    EXPECT_EQ(arquivos.size(), 10);
    for (const QString& caminho : arquivos) {
        QFile arquivo(caminho);
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        QString erro;
        EXPECT_TRUE(dfe::teste::xmlsecAceita(arquivo.readAll(), &erro)) << erro.toStdString();
    }

    // Stock: what came in, per product, on top of what there was.
    QHash<QString, Decimal> entradas = primeiro.entradasPorProduto;
    for (auto it = segundo.entradasPorProduto.cbegin(); it != segundo.entradasPorProduto.cend(); ++it)
        entradas[it.key()] += it.value();
    // Average cost: each supplier sells a line at one price, so whatever the entries its average is that cost.
    for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) {
        const Decimal inicial = it.key() == QLatin1String("LOJA1") ? estoqueInicialLoja : Decimal();
        EXPECT_EQ(estoqueCompras(it.key()), inicial + it.value()) << it.key().toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT IIF(CUSTO_MEDIO = PCO_CUSTO AND CUSTO_MEDIO > 0, 'S', "
                                          "CUSTO_MEDIO || ' <> ' || PCO_CUSTO) FROM PRODUTOS WHERE CODIGO = ?"),
                      { it.key() }),
            QStringLiteral("S"))
            << it.key().toStdString();
    }
    // One product per barcode, whatever the number of notes that brought it.
    EXPECT_EQ(valorSql(QStringLiteral(
                  "SELECT LIST(CODIGO_BARRA || ':' || CODIGO) FROM PRODUTOS WHERE CODIGO_BARRA IN "
                  "(SELECT CODIGO_BARRA FROM PRODUTOS WHERE CODIGO_BARRA > '' AND CODIGO_BARRA <> 'SEM GTIN' "
                  "GROUP BY "
                  "CODIGO_BARRA HAVING COUNT(*) > 1)")),
        QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS")).toInt(),
        produtosAntes + primeiro.produtosCadastrados + segundo.produtosCadastrados);
}

} // namespace

} // namespace pellurix::mes
