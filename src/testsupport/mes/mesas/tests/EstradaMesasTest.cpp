#include "testsupport/mes/mesas/EstradaMesas.h"

#include "config/ConfigNFE_DFX.h"
#include "nfce/tests/EmissaoTeste.h"
#include "platform/Relogio.h"
#include "sales/tables/Mesas.h"
#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/firebird/DriverFirebird.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

// A day of the restaurant on the NFC-e installation of the emission tests: every table closed through the order
// conclusion, paid to the cent, and its NFC-e authorised by the tax-authority double.
namespace pellurix::mes {
namespace {

using ::pellurix::teste::valorSql;

class EstradaMesasTest : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Two dishes and a drink of the evening, with their tax data for the note, and the roll as the sale's output.
        executarSql({
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, POSSUI_TAXA_DE_SERV, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, "
            "CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) VALUES ('PIZ', 'PIZ', 'PIZZA CALABRESA', 'P', 'UN', 1, 'N', 'N', "
            "'S', '000', '102', 5.102, '19059090', 40)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (301, 'PIZ', 1, 45.9)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, POSSUI_TAXA_DE_SERV, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, "
            "CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) VALUES ('LAS', 'LAS', 'LASANHA', 'P', 'UN', 1, 'N', 'N', 'S', "
            "'000', '102', 5.102, '19023000', 40)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (302, 'LAS', 1, 32.35)",
            "INSERT INTO PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, MEDIDA, CODIGO_GRUPO, DESATIVADO, "
            "FRACIONAR_QTDE, POSSUI_TAXA_DE_SERV, CST_PARA_DENTRO, CSOSN_PARA_DENTRO, CFOP_PADRAO_PARA_DENTRO, "
            "CODIGO_MERCOSUL, ESTOQUE_ATUAL_FILIAL1) VALUES ('REF', 'REF', 'REFRIGERANTE LATA', 'P', 'UN', 1, 'N', "
            "'N', 'N', '000', '102', 5.102, '22021000', 60)",
            "INSERT INTO PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) VALUES (303, 'REF', 1, 6)",
            // Only the evening's goods are served: the catalogue's own products are put out of stock.
            "UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = 0 WHERE CODIGO NOT IN ('PIZ', 'LAS', 'REF')",
        });
        for (const auto& [chave, conteudo] : { std::pair { "PEDIDO-NUMEROMESAS", "10" },
                 std::pair { "PEDIDO-COD_PROD_REF_SERVICO_GARCON", "000000001.98" },
                 std::pair { "Pedido-LayoutImpressaoSerImpresso", "CUPOM_ELETRONICO.LAY" },
                 std::pair { "Pedido-ExigirLayoutImpressao", "N" } })
            ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(conteudo), QStringLiteral("N")));
        // The waiter's charge is a service on the note: the company's service item names it.
        config("OS-RAMO_SERVICO", QStringLiteral("17.11"));
    }
    // A day of six tables: every one closed with its note authorised, paid to the cent, split, joined and
    // charged somewhere in the day, the stock left once.
    // The authorised notes of the tables, by table.
    QList<MesaFechada> m_mesas;

    void conferirDiaDeMesas(bool linhaComTroco)
    {
        std::mt19937 sorteio(2); // a day that splits a bill, joins a table and charges the 10 %
        const ResultadoMesas r = Executa_Mesas_Do_Dia(plataforma::hoje(), sorteio, 6);
        ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
        ASSERT_EQ(r.mesas.size(), 6);
        m_mesas = r.mesas;
        EXPECT_EQ(mensagens().inesperadas(), QStringList());

        Decimal total;
        QSet<int> numeros;
        bool dividida = false;
        bool trocos = false;
        for (const MesaFechada& m : r.mesas) {
            SCOPED_TRACE(m.numeroPedido.toStdString());
            EXPECT_EQ(m.statusNFCe, 100);
            ASSERT_EQ(m.chaveAcesso.size(), 44);
            EXPECT_EQ(sefaz->situacao(m.chaveAcesso), 100);
            EXPECT_FALSE(numeros.contains(m.numeroNFCe));
            numeros.insert(m.numeroNFCe);
            EXPECT_EQ(
                valorSql(QStringLiteral("select STATUS from VEN_BASIC where CHAVE_TABELA = ?"), { m.chavePedido }),
                QStringLiteral("Q"));
            // Outside the Federal District the cash line keeps the change handed back; the note states it.
            const Decimal trocoNaLinha = linhaComTroco ? m.troco : Decimal();
            EXPECT_EQ(soma("select sum(VALOR) from VEN_PLANO where CHAVE_TABELA = ?", { m.chavePedido }),
                m.total + trocoNaLinha);
            EXPECT_EQ(trocoDaNota(m.chaveAcesso), trocoNaLinha);
            EXPECT_EQ(soma("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?", { m.chaveNFCe }), m.total);
            // The note tells each part of the bill as it was paid.
            EXPECT_EQ(pagamentosDaNota(m.chaveAcesso),
                listaSql("select VALOR from VEN_PLANO where CHAVE_TABELA = ? order by VALOR", m.chavePedido));
            dividida = dividida || m.planos.size() > 1;
            trocos = trocos || !m.troco.isZero();
            total += m.total;
        }
        EXPECT_EQ(total, r.total);
        EXPECT_TRUE(dividida) << "this seed splits a bill";
        EXPECT_TRUE(trocos) << "this seed gives change on a cash bill";
        EXPECT_GE(r.juntadas, 1) << "this seed joins a table";
        EXPECT_TRUE(std::any_of(r.mesas.begin(), r.mesas.end(), [](const MesaFechada& m) { return m.comTaxa; }))
            << "this seed charges the waiter's 10 %";
        EXPECT_TRUE(Lista_Mesas_Abertas(1).isEmpty()) << "every table opened was closed or joined";
        // Each good left the stock once, by what the tables were served.
        for (const char* produto : { "PIZ", "LAS", "REF" }) {
            const Decimal servido = soma(
                "select coalesce(sum(i.QTDE), 0) from VEN_ITENS i join VEN_BASIC b on "
                "b.CHAVE_TABELA = i.CHAVE_TABELA where b.TIPO_DOC = 'PED' and b.STATUS = 'Q' and i.CODIGO_PRODUTO = ?",
                { QString::fromLatin1(produto) });
            const Decimal inicial = QLatin1String(produto) == QLatin1String("REF") ? Decimal(60) : Decimal(40);
            EXPECT_EQ(
                soma("select ESTOQUE_ATUAL_FILIAL1 from PRODUTOS where CODIGO = ?", { QString::fromLatin1(produto) }),
                inicial - servido)
                << produto;
        }
        // The notes carry what the tables were served, to the cent.
        EXPECT_EQ(soma("select sum(i.VALOR_TOTAL) from VEN_ITENS i join VEN_BASIC b on b.CHAVE_TABELA = i.CHAVE_TABELA "
                       "where b.TIPO_DOC = 'NFC'"),
            total);
    }

    QString notaAutorizada(const QString& chaveAcesso) const
    {
        QFile arquivo(arquivoXml(chaveAcesso));
        return arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
    }
    Decimal trocoDaNota(const QString& chaveAcesso) const
    {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("<vTroco>([0-9.]+)</vTroco>")).match(notaAutorizada(chaveAcesso));
        return m.hasMatch() ? Decimal::fromString(m.captured(1)) : Decimal();
    }
    // The vPag of the authorised note's payment lines, in ascending value.
    QStringList pagamentosDaNota(const QString& chaveAcesso) const
    {
        const QString xml = notaAutorizada(chaveAcesso);
        if (xml.isEmpty())
            return { QStringLiteral("sem XML autorizado") };
        QList<Decimal> valores;
        const QRegularExpression vPag(QStringLiteral("<vPag>([0-9.]+)</vPag>"));
        for (const QRegularExpressionMatch& m : vPag.globalMatch(xml))
            valores << Decimal::fromString(m.captured(1));
        std::sort(valores.begin(), valores.end());
        QStringList textos;
        for (const Decimal& v : valores)
            textos << v.toString(2);
        return textos;
    }
    static QStringList listaSql(const char* sql, int chave)
    {
        QStringList textos;
        QSqlQuery q = Executa_Select(QString::fromLatin1(sql), { chave });
        while (q.next())
            textos << decimalDoCampo(q, 0).toString(2);
        return textos;
    }
    static Decimal soma(const char* sql, const QVariantList& valores = {})
    {
        return Decimal::fromString(valorSql(QString::fromLatin1(sql), valores));
    }
};

TEST_F(EstradaMesasTest, MesasDoDiaFechadasComNFCeAutorizadaEPagasAoCentavo)
{
    conferirDiaDeMesas(true);
}

// A restaurant's evening is a few hundred round trips to the database, not a thousand: a day's tables run again
// find every statement still prepared, and the order log's switch is read once per save, not for each of its
// lines.
TEST_F(EstradaMesasTest, MesasDeOutraNoiteSemComandosPreparadosDeNovoNemRelidos)
{
    const firebird::ConexaoFirebird& conexao = *firebird::driverFirebird(banco())->conexao();
    std::mt19937 primeira(2);
    ASSERT_EQ(Executa_Mesas_Do_Dia(plataforma::hoje(), primeira, 6).falhas.join(QLatin1Char('\n')).toStdString(), "");
    const quint64 preparados = conexao.comandosPreparados();
    const quint64 pedidos = conexao.comandosPedidos();
    std::mt19937 segunda(2);
    const ResultadoMesas r = Executa_Mesas_Do_Dia(plataforma::hoje(), segunda, 6);
    ASSERT_EQ(r.falhas.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(conexao.comandosPreparados() - preparados, 0u);
    // A table (opened, served, now and then joined, closed with its NFC-e) asks some 350 statements; with the
    // switch read again for each log line it asked over 700.
    ASSERT_EQ(r.mesas.size(), 6);
    EXPECT_LT((conexao.comandosPedidos() - pedidos) / 6, 500u);
}

// The same day in the Federal District, where the month's shop is (its NFS-e is the District's): the waiter's
// charge goes on the note as a service (the ISSQN group, CFOP 5.101, no NCM of goods), under the
// service item 01.01 while the company has none set: the charge needs no NFS-e setting.
TEST_F(EstradaMesasTest, MesasDoDiaNoDistritoFederal)
{
    config("OS-RAMO_SERVICO", QString());
    for (const auto& [chave, valor] : { std::pair { "EMPRESA-UF", "DF" }, std::pair { "EMPRESA-CIDADE", "BRASILIA" },
             std::pair { "EMPRESA-CIDADE-CODIGO", "5300108" }, std::pair { "Empresa-Cidade-Codigo", "5300108" },
             std::pair { "EMPRESA-CEP", "70000-000" }, std::pair { "EMPRESA-INSC_ESTADUAL", "07.300.001/001-09" } })
        config(chave, QString::fromLatin1(valor));
    const QString tabela = pasta(QStringLiteral("servicos_df.ini"));
    QFile arquivo(tabela);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(sefaz->tabelaServicos(QStringLiteral("DF")));
    arquivo.close();
    definirAmbienteWebServicesNFe({ tabela });
    conferirDiaDeMesas(false);
    int comTaxa = 0;
    for (const MesaFechada& m : m_mesas) {
        if (!m.comTaxa)
            continue;
        ++comTaxa;
        const QString xml = notaAutorizada(m.chaveAcesso);
        const QString taxa
            = xml.section(QStringLiteral("<cProd>000000001.98</cProd>"), 1).section(QStringLiteral("</det>"), 0, 0);
        ASSERT_FALSE(taxa.isEmpty()) << xml.toStdString();
        for (const char* esperado : { "<NCM>00</NCM>", "<CFOP>5101</CFOP>", "<ISSQN>", "<cListServ>01.01</cListServ>" })
            EXPECT_TRUE(taxa.contains(QLatin1String(esperado))) << esperado << " " << taxa.toStdString();
    }
    EXPECT_GT(comTaxa, 0);
}

} // namespace
} // namespace pellurix::mes
