#include "shared/core/Erros.h"
#include "shared/fiscal/ChavesNFePorNumero.h"
#include "sped/Analitico.h"
#include "sped/Documentos.h"
#include "sped/Itens.h"
#include "sped/MovimentoSped.h"
#include "sped/Participantes.h"
#include "sped/Produtos.h"
#include "sped/tests/SpedTeste.h"
#include "testsupport/Literais.h"

// The working tables of one month: who takes part, the documents with their keys and payment kinds, the items
// with their ICMS, the analytic groups, the products and units; and that they add up to the cent.
namespace pellurix::sped {
namespace {

using ::pellurix::teste::d;
using ::pellurix::teste::t;

// Answers the boxes the fixture's data raise while the tables are built (supplier 909 has no city; sale 102
// has an item of CFOP 5405, CST 000 at rate 0).
class TabelasSped : public SpedBancoTeste {
protected:
    QList<Participante> participantes(const PeriodoSped& periodo)
    {
        mensagens().responder(RespOK);
        return participantesDoPeriodo(periodo);
    }
};

TEST_F(TabelasSped, ParticipantesUmPorCadastroComCodigoDeTipoEDocumentoPelosDigitos)
{
    const QList<Participante> todos = participantes(marco());
    EXPECT_TRUE(mensagens().exibiu(t("Código de cidade VAZIO é inválido para o fornecedor |FORNECEDOR NOVE")));
    QStringList codigos;
    for (const Participante& p : todos)
        codigos << p.codigo;
    // Suppliers in descending code, then clients; supplier 1 never; 907 is both a client and a supplier.
    EXPECT_EQ(QStringList({ "F909", "F907", "C907", "C908" }), codigos);
    ASSERT_EQ(4, todos.size());
    EXPECT_EQ(QStringLiteral("11444777000161"), todos[1].cnpj);
    EXPECT_EQ(QString(), todos[1].cpf);
    EXPECT_EQ(QStringLiteral("105556667"), todos[1].inscricaoEstadual);
    EXPECT_EQ(QStringLiteral("12345678909"), todos[0].cpf);
    EXPECT_EQ(QStringLiteral("12345678909"), todos[2].cpf); // an unmasked CPF is still a CPF
    EXPECT_EQ(QStringLiteral("11222333000181"), todos[3].cnpj);
    EXPECT_EQ(QStringLiteral("5300108"), todos[3].codigoCidade);

    PeriodoSped teste = marco();
    teste.nfTesteVenda = QStringLiteral("102");
    teste.nfTesteCompra = QStringLiteral("5002");
    codigos.clear();
    for (const Participante& p : participantesDoPeriodo(teste))
        codigos << p.codigo;
    EXPECT_EQ(QStringList({ "F907", "C908" }), codigos);

    teste.nfTesteVenda = QStringLiteral("102' OR 1=1");
    EXPECT_THROW(participantesDoPeriodo(teste), Erro);
}

TEST_F(TabelasSped, DocumentosComChaveAchadaNoXmlAutorizadoEFormasDePagamento)
{
    const MovimentoSped movimento = Carrega_Movimento_Sped(marco());
    const QList<DocumentoC100> compras = SpedFisc_CriaTab_RC100_NFs_Compr(movimento);
    const QList<DocumentoC100> vendas = SpedFisc_CriaTab_RC100_NFs_Vendas(movimento);
    const QList<DocumentoC100> unificado = SpedFisc_CriaTab_RC100_NFs_Unificado(compras, vendas);

    QStringList ordem;
    for (const DocumentoC100& doc : unificado)
        ordem << doc.tipoOperacao + QLatin1Char(':') + doc.numero + QLatin1Char(':') + doc.codigoParticipante
                + QLatin1Char(':') + doc.tipoPagamento;
    // Sales by descending number (NF 103 has no XML), then purchases by descending key.
    EXPECT_EQ(QStringList(
                  { "1:102:C908:0", "1:101:C907:1", "0:5004:F1:0", "0:5003:F909:1", "0:5002:F907:0", "0:5001:F907:1" }),
        ordem);
    EXPECT_TRUE(erroPellu().contains(t("NF-e 103 do dia 20/03/2031 (CHAVE_TABELA NR 91) ficou fora do SPED")));

    const DocumentoC100& v101 = unificado[1];
    EXPECT_EQ(chaveVenda101, v101.chaveNFe); // stored in branch 2's folder
    EXPECT_EQ((ChaveDocumento { Operacao::Saida, 2000000089 }), v101.documento);
    EXPECT_EQ(d("150"), v101.valorTotalNF); // the note's vNF
    EXPECT_EQ(d("10"), v101.desconto);
    EXPECT_EQ(d("160"), v101.totalProdutos);
    EXPECT_EQ(d("150"), v101.baseIcms);
    EXPECT_EQ(d("27"), v101.valorIcms);
    EXPECT_EQ(chaveVenda102, unificado[0].chaveNFe);

    // Purchase ICMS only where the shop credits it (not the 1.403 item under ST), less the discount.
    const DocumentoC100& c5001 = unificado[5];
    EXPECT_EQ(d("22"), c5001.baseIcms);
    EXPECT_EQ(d("3.96"), c5001.valorIcms);
    EXPECT_EQ(d("17"), unificado[4].baseIcms);
    EXPECT_EQ(d("3.06"), unificado[4].valorIcms);

    // One test NF of each kind; a test sale still needs its XML.
    PeriodoSped teste = marco();
    teste.nfTesteVenda = QStringLiteral("103");
    teste.nfTesteCompra = QStringLiteral("5003");
    const MovimentoSped soTeste = Carrega_Movimento_Sped(teste);
    EXPECT_EQ(1, SpedFisc_CriaTab_RC100_NFs_Compr(soTeste).size());
    EXPECT_TRUE(SpedFisc_CriaTab_RC100_NFs_Vendas(soTeste).isEmpty());
}

TEST_F(TabelasSped, ChaveSoDeXmlAutorizadoEmProducaoGravadoNaJanelaDaEmissaoOuDoPeriodo)
{
    struct Caso {
        const char* nome;
        int numero;
        QDate gravacao;
        const char* motivo;
        bool achada;
    };
    const QList<Caso> casos {
        { "três dias depois da emissão", 201, QDate(2031, 3, 13), "Autorizado o uso da NF-e", true },
        { "dentro do período", 202, QDate(2031, 3, 28), "Autorizado o uso da NF-e", true },
        { "depois do período", 203, QDate(2031, 4, 2), "Autorizado o uso da NF-e", false },
        { "rejeitada", 204, QDate(2031, 3, 10), "Rejeicao: Duplicidade de NF-e", false },
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString chave = gravaXmlNFe(1, caso.numero, caso.gravacao, caso.motivo);
        QString achada;
        Localiza_Chave_NFe_Por_Numero(QStringLiteral("10/03/2031"), QString::number(caso.numero),
            QStringLiteral("01/03/2031"), achada, QStringLiteral("31/03/2031"), 1);
        EXPECT_EQ(caso.achada ? chave : QString(), achada);
    }
}

TEST_F(TabelasSped, ItensEAnaliticoSomamOMesmoQueODocumentoAoCentavo)
{
    const MovimentoSped movimento = Carrega_Movimento_Sped(marco());
    const QList<DocumentoC100> unificado = SpedFisc_CriaTab_RC100_NFs_Unificado(
        SpedFisc_CriaTab_RC100_NFs_Compr(movimento), SpedFisc_CriaTab_RC100_NFs_Vendas(movimento));
    mensagens().responder(RespOK); // CFOP 5405 with CST 000 at rate 0 in NF 102

    QHash<QString, QList<ItemC170>> itens;
    QHash<QString, QList<LinhaC190>> analitico;
    for (const DocumentoC100& doc : unificado) {
        const bool compra = doc.documento.operacao == Operacao::Entrada;
        if (compra)
            itens[doc.numero] = SpedFisc_CriaTab_RC170_ItensDoc_Compr(doc, movimento);
        else
            SpedFisc_CriaTab_RC170_ItensDoc_Vend(doc, movimento);
        analitico[doc.numero] = compra ? SpedFisc_CriaTab_RC190_AnalitCompr(doc, movimento)
                                       : SpedFisc_CriaTab_RC190_AnalitVend(doc, movimento);
        Decimal baseItens, icmsItens, ipiItens, baseGrupos, icmsGrupos, ipiGrupos;
        for (const ItemC170& i : std::as_const(itens[doc.numero])) {
            baseItens += i.vlBcIcms;
            icmsItens += i.vlIcms;
            ipiItens += i.vlIpi;
        }
        for (const LinhaC190& l : std::as_const(analitico[doc.numero])) {
            baseGrupos += l.vlBcIcms;
            icmsGrupos += l.vlIcms;
            ipiGrupos += l.vlIpi;
        }
        SCOPED_TRACE(doc.numero.toStdString());
        EXPECT_EQ(doc.baseIcms, baseGrupos);
        EXPECT_EQ(doc.valorIcms, icmsGrupos);
        if (compra) {
            EXPECT_EQ(baseItens, baseGrupos);
            EXPECT_EQ(icmsItens, icmsGrupos);
            EXPECT_EQ(ipiItens, ipiGrupos);
        }
    }
    EXPECT_TRUE(mensagens().exibiu(t("incompatibilidade entre CFOP / CST / Aliq ICMS, para o item de código [SPA]")));

    // The purchase examples: V 20, F 2, B 22, I 3,96; with R 0,25: D 5, B 17, I 3,06; CFOP 1403 (CST 060) gives
    // no base and no ICMS.
    const QList<ItemC170>& i5001 = itens[QStringLiteral("5001")];
    ASSERT_EQ(2, i5001.size());
    EXPECT_EQ(QStringLiteral("2"), i5001[0].numItem); // descending ORDEM
    EXPECT_EQ(d("0"), i5001[0].vlBcIcms);
    EXPECT_EQ(d("0"), i5001[0].vlIcms);
    EXPECT_EQ(d("9"), i5001[0].vlIcmsSt);
    EXPECT_EQ(d("20"), i5001[1].vlItem);
    EXPECT_EQ(d("22"), i5001[1].vlBcIcms);
    EXPECT_EQ(d("3.96"), i5001[1].vlIcms);
    EXPECT_EQ(QStringLiteral("001"), i5001[1].codNat);
    const ItemC170& i5002 = itens[QStringLiteral("5002")].at(0);
    EXPECT_EQ(d("5"), i5002.vlDesc);
    EXPECT_EQ(d("17"), i5002.vlBcIcms);
    EXPECT_EQ(d("3.06"), i5002.vlIcms);
    // The 1403 group keeps the ST amounts and counts them in VL_OPR.
    const QList<LinhaC190>& g5001 = analitico[QStringLiteral("5001")];
    ASSERT_EQ(2, g5001.size());
    EXPECT_EQ(QStringLiteral("1403"), g5001[1].cfop);
    EXPECT_EQ(d("39"), g5001[1].vlOpr);
    EXPECT_EQ(d("50"), g5001[1].vlBcIcmsSt);
    EXPECT_EQ(d("9"), g5001[1].vlIcmsSt);
    // 12 % and 18 % under one CST and CFOP: two groups.
    const QList<LinhaC190>& g5003 = analitico[QStringLiteral("5003")];
    ASSERT_EQ(2, g5003.size());
    EXPECT_EQ(d("12"), g5003[0].aliquotaIcms);
    EXPECT_EQ(d("18"), g5003[1].aliquotaIcms);
    // Two 5102 sale items of 100,00 and 50,00 at 18 %: one group of 150,00 and 27,00, the note's value.
    const QList<LinhaC190>& g101 = analitico[QStringLiteral("101")];
    ASSERT_EQ(1, g101.size());
    EXPECT_EQ(d("150"), g101[0].vlBcIcms);
    EXPECT_EQ(d("27"), g101[0].vlIcms);
    EXPECT_EQ(d("150"), g101[0].vlOpr);
    // 5405: no ICMS base.
    EXPECT_EQ(d("0"), analitico[QStringLiteral("102")].at(1).vlBcIcms);

    // A 5102 sale at rate 0: three lines naming the NF.
    const QString erros = erroPellu();
    EXPECT_TRUE(erros.contains(QStringLiteral("\r\n \r\n")));
    EXPECT_TRUE(erros.contains(t("Alíquota de ICMS 0,00 não é permitida para os CFOP 5102 e 6102")));
    EXPECT_TRUE(erros.contains(QStringLiteral("               erro acima refere-se a NF-e 102 do dia 15/03/2031  "
                                              "(CHAVE_TABELA NR 90)")));
}

TEST_F(TabelasSped, ItemSemQuantidadeOuAliquotaEDocumentoSemTotalContamZeroEAnotam)
{
    executarSql({
        "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, CODIGO_FORNECEDOR, FILIAL, NUMERO_DOC, VR_TOTAL_PRODUTOS, "
        "DESCONTO, MODELO_NF) VALUES (4571, '2031-03-09', 907, 1, '5005', 0, 3, '01')",
        "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, CODIGO_PRODUTO, QTDE, VR_UNITARIO_NF, SITUACAO_TRIB, CFOP_ITEM) "
        "VALUES (4571, 1, 'SPA', NULL, 10, '000', 1.102)",
    });
    PeriodoSped periodo = marco();
    periodo.nfTesteCompra = QStringLiteral("5005");
    const MovimentoSped movimento = Carrega_Movimento_Sped(periodo);
    const QList<DocumentoC100> compras = SpedFisc_CriaTab_RC100_NFs_Compr(movimento);
    ASSERT_EQ(1, compras.size());
    const QList<ItemC170> itens = SpedFisc_CriaTab_RC170_ItensDoc_Compr(compras[0], movimento);
    ASSERT_EQ(1, itens.size());
    EXPECT_EQ(d("0"), itens[0].vlItem);
    EXPECT_EQ(d("0"), itens[0].vlIcms);
    const QString erros = erroPellu();
    EXPECT_TRUE(erros.contains(QStringLiteral("item sem quantidade: considerada 0")));
    EXPECT_TRUE(erros.contains(t("item de CFOP 1102 sem alíquota de ICMS")));
    EXPECT_TRUE(erros.contains(QStringLiteral("total dos produtos zero")));
    EXPECT_TRUE(erros.contains(QStringLiteral("NF-e 5005 do dia 09/03/2031  (CHAVE_COMPRA NR 4571)")));
}

TEST_F(TabelasSped, ProdutosDasComprasUmaVezEUnidadesSemRepetir)
{
    const MovimentoSped movimento = Carrega_Movimento_Sped(marco());
    const QList<ProdutoR0200> produtos
        = SpedFisc_CriaTab_R0200_ProdServ_Compr(movimento, SpedFisc_CriaTab_RC100_NFs_Compr(movimento));
    QStringList codigos;
    for (const ProdutoR0200& p : produtos)
        codigos << p.codigo;
    // SPA bought four times is listed once; SPD, only sold, is not.
    EXPECT_EQ(QStringList({ "SPA", "SPB", "SPC" }), codigos);
    EXPECT_EQ(d("18"), produtos[0].aliquotaIcms);
    EXPECT_EQ(d("0"), produtos[1].aliquotaIcms);
    EXPECT_EQ(QStringLiteral("73181500"), produtos[0].ncm);
    EXPECT_EQ(QStringLiteral("7891000100103"), produtos[0].codigoBarra);
    const QList<UnidadeR0190> unidades = SpedFisc_CriaTab_R0190_UnidMedida(movimento, produtos);
    ASSERT_EQ(2, unidades.size());
    EXPECT_EQ(QStringLiteral("UN"), unidades[0].medida);
    EXPECT_EQ(QStringLiteral("UNIDADE"), unidades[0].nome);
    EXPECT_EQ(QStringLiteral("KG"), unidades[1].medida);
}

} // namespace
} // namespace pellurix::sped
