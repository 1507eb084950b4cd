/*
 * Records NFs with chosen items, header values and payment plans, has the emission code build
 * their XML, and compares the resulting tags with amounts worked out by hand. An NFTeste gathers
 * the rows to be written; most checks then read the XML by tag name and position, with item tags
 * coming before those of the totals. The text is also put through the schema check and a
 * recalculation of the totals, both of which answer with empty text when they find nothing.
 * Settings, products and typed answers must be in place before the XML is built.
 */
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "platform/Relogio.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "testsupport/sefaz/TotaisSefaz.h"

// The items and the closing groups: apportioned header values and their residues, barcodes, billing,
// payments and retentions.
namespace pellurix::nfe::teste {
namespace {

class ItensTotaisNFe : public EmissaoNFeTeste {
protected:
    // Amounts arrive as text so that they become exact decimals. Without a net value the item
    // keeps ItemTeste's own default.
    static ItemTeste item(const char* produto, const char* unitario, const char* liquido = nullptr)
    {
        ItemTeste i;
        i.produto = QString::fromLatin1(produto);
        i.unitario = d(unitario);
        if (liquido)
            i.liquido = d(liquido);
        return i;
    }
};

TEST_F(ItensTotaisNFe, RateiosEResiduosNoUltimoItem)
{
    // For 10.00 over 60.00 of items the exact shares are 1.666..., 3.333... and 5.00. Cut to cents
    // they add up to 9.99, and the missing cent goes to the first item, whose remainder is the
    // largest: 1.67, 3.33, 5.00. The freight of 1.00 splits the same way into 0.17, 0.33 and 0.50.
    struct Caso {
        const char* nome;
        QString finalidade;
        QStringList vOutro, vFrete, vDesc;
    };
    for (const Caso& c :
        // Shared by the items' values (10,00, 20,00, 30,00), the cent left to the largest remainder.
        { Caso { "venda", QStringLiteral("1"), { "1.67", "3.33", "5.00" }, { "0.17", "0.33", "0.50" }, {} },
            // A return NF carries the whole freight too: the items' shares add up to the NF's.
            Caso { "devolução", QStringLiteral("4"), { "1.67", "3.33", "5.00" }, { "0.17", "0.33", "0.50" }, {} } }) {
        SCOPED_TRACE(c.nome);
        NFTeste nf;
        nf.itens = { item("P1", "10.00"), item("P2", "20.00"), item("P3", "30.00") };
        nf.nf[QStringLiteral("DESPESAS_ACESSORIAS")] = QVariant::fromValue(d("10.00"));
        nf.nf[QStringLiteral("FINALIDADE")] = c.finalidade;
        nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")] = QStringLiteral("53260111222333000181550010000000011000000014");
        nf.basic[QStringLiteral("FRETE")] = QVariant::fromValue(d("1.00"));
        const QString xml = emitir(nf);
        // The first three occurrences belong to the items. The fourth, at index 3, is the one in
        // the totals and must give back the whole 10.00.
        EXPECT_EQ(tags(xml, QStringLiteral("vOutro")).mid(0, 3), c.vOutro);
        EXPECT_EQ(tags(xml, QStringLiteral("vFrete")).mid(0, 3), c.vFrete);
        EXPECT_EQ(tag(xml, QStringLiteral("vOutro"), 3), QStringLiteral("10.00"));
        EXPECT_EQ(esquemas(xml).toStdString(), "");
    }

    // The header's cent: a net total 0,01 above the items comes off the first discount that holds it; 0,01
    // below is added to the first item's discount.
    for (const auto& [liquido, descontos] : { std::pair { "18.01", QStringList { "0.99", "1.00" } },
             std::pair { "17.99", QStringList { "1.01", "1.00" } } }) {
        SCOPED_TRACE(liquido);
        NFTeste nf;
        // Each item has a discount of 1.00 and a net value of 9.00, so the items add up to 18.00.
        // A header of 18.01 lowers the first discount to 0.99, and one of 17.99 raises it to 1.01.
        nf.itens = { item("P1", "10.00", "9.00"), item("P2", "10.00", "9.00") };
        nf.basic[QStringLiteral("VR_TOTAL_LIQUIDO")] = QVariant::fromValue(d(liquido));
        // The payment equals the header's net total, so the cent under test is the only difference
        // in the note.
        nf.planos = { { 1, d(liquido), {} } };
        const QString xml = emitir(nf);
        EXPECT_EQ(tags(xml, QStringLiteral("vDesc")).mid(0, 2), descontos);
        EXPECT_EQ(tag(xml, QStringLiteral("vNF")), QString::fromLatin1(liquido));
        EXPECT_EQ(confere(xml).toStdString(), "");
    }
}

// The PIS and COFINS of the totals are the sums of what the items carry, as every other total: the NF's own
// totals (kept a cent apart here, as a sum of unrounded shares leaves them) are not sent.
TEST_F(ItensTotaisNFe, PisECofinsDosTotaisSaoOsDosItens)
{
    NFTeste nf;
    // The amounts are given, not derived: 0.33 is not 1.65% of 10.00. The expected 0.50 is
    // therefore 0.17 + 0.33 as recorded, while the header says 0.49. COFINS is 0.76 twice, 1.52,
    // against 1.53.
    for (const char* pis : { "0.17", "0.33" }) {
        ItemTeste i = item("P1", "10.00");
        i.cstPisCofins = QStringLiteral("01");
        i.aliqPis = d("1.65");
        i.aliqCofins = d("7.60");
        i.vPis = d(pis);
        i.vCofins = d("0.76");
        nf.itens << i;
    }
    nf.nf[QStringLiteral("VR_PIS_W13")] = QVariant::fromValue(d("0.49"));
    nf.nf[QStringLiteral("VR_COFINS_W14")] = QVariant::fromValue(d("1.53"));
    const QString xml = emitir(nf);
    // The items have vPIS and vCOFINS tags too, so the text is cut down to the totals group before
    // it is searched.
    const QString totais = xml.section(QStringLiteral("<ICMSTot>"), 1).section(QStringLiteral("</ICMSTot>"), 0, 0);
    EXPECT_EQ(tag(totais, QStringLiteral("vPIS")), QStringLiteral("0.50"));
    EXPECT_EQ(tag(totais, QStringLiteral("vCOFINS")), QStringLiteral("1.52"));
    EXPECT_EQ(pellurix::teste::Confere_Totais_NFe(xml).xMotivo.toStdString(), "");
}

TEST_F(ItensTotaisNFe, CodigoDeBarrasSoDeProdutoMarcadoEDoComercio)
{
    produto(QStringLiteral("G1"), QStringLiteral("COM GTIN"), true, QStringLiteral("7891234567895"));
    // The check digit of this code is right (2 × 1 = 2, and 10 − 2 = 8). What sets it apart is the
    // leading 2, a range GS1 keeps for numbering inside a store, so it must not go out as a GTIN.
    produto(QStringLiteral("G2"), QStringLiteral("CODIGO DA LOJA"), true, QStringLiteral("2000000000008"));
    const auto comBarras = [](const char* produto, const char* barras) {
        ItemTeste i;
        i.produto = QString::fromLatin1(produto);
        i.barras = QString::fromLatin1(barras);
        return i;
    };
    NFTeste nf;
    // P1 carries the same good barcode as G1 but was not registered here with the flag on, so its
    // line says SEM GTIN.
    nf.itens = { comBarras("G1", "7891234567895"), comBarras("G2", "2000000000008"), comBarras("P1", "7891234567895") };
    const QString xml = emitir(nf);
    EXPECT_EQ(tags(xml, QStringLiteral("cEAN")),
        (QStringList { QStringLiteral("7891234567895"), QStringLiteral("SEM GTIN"), QStringLiteral("SEM GTIN") }));
    EXPECT_EQ(tags(xml, QStringLiteral("cEANTrib")), tags(xml, QStringLiteral("cEAN")));

    config(QStringLiteral("NFE_NUNCA_ENVIAR_COD_BARRAS"), QStringLiteral("S"));
    NFTeste nunca;
    // The same product had its barcode sent above, so the setting alone makes the difference.
    nunca.itens = { comBarras("G1", "7891234567895") };
    EXPECT_EQ(tag(emitir(nunca), QStringLiteral("cEAN")), QStringLiteral("SEM GTIN"));
}

TEST_F(ItensTotaisNFe, CobrancaEPagamentos)
{
    // The natureza differs from the plan's name so that the check on xPag shows which of the two
    // is sent.
    executarSql({ "insert into PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) values (20, 'VALE', 'VALE LOJA')" });
    // 100 instalments of a bill: "099", then "100".
    NFTeste cem;
    cem.itens = { item("P1", "100.00") };
    // Each instalment falls on a different day, which keeps the hundred of them distinct and in a
    // known order.
    for (int i = 0; i < 100; ++i)
        cem.planos << PlanoTeste { 8, d("1.00"), plataforma::hoje().addDays(i + 1) };
    const QString xml = emitir(cem);
    const QStringList duplicatas = tags(xml, QStringLiteral("nDup"));
    ASSERT_EQ(duplicatas.size(), 100);
    EXPECT_EQ(duplicatas[98], QStringLiteral("099"));
    EXPECT_EQ(duplicatas[99], QStringLiteral("100"));
    EXPECT_EQ(tag(xml, QStringLiteral("vLiq")), QStringLiteral("100.00"));
    EXPECT_EQ(esquemas(xml).toStdString(), "");

    NFTeste varios;
    varios.itens = { item("P1", "100.00") };
    const QDate hoje = plataforma::hoje();
    // Four kinds of plan adding up to 100.00, one for each expected tPag and in the same order.
    // Only the instalment of plan 8 becomes a duplicata, so nDup has a single entry.
    varios.planos = { { 1, d("40.00"), hoje }, { 8, d("30.00"), hoje.addDays(1) }, { 6, d("20.00"), hoje.addDays(2) },
        { 20, d("10.00"), hoje.addDays(3) } };
    const QString pagamentos = emitir(varios);
    EXPECT_EQ(tags(pagamentos, QStringLiteral("tPag")),
        (QStringList { QStringLiteral("01"), QStringLiteral("15"), QStringLiteral("17"), QStringLiteral("99") }));
    EXPECT_EQ(tag(pagamentos, QStringLiteral("xPag")), QStringLiteral("VALE LOJA"));
    // Numbering counts the duplicatas and not the plans: the bill is the second plan, yet its
    // number is 001.
    EXPECT_EQ(tags(pagamentos, QStringLiteral("nDup")), QStringList { QStringLiteral("001") });
    EXPECT_EQ(esquemas(pagamentos).toStdString(), "");
    EXPECT_EQ(confere(pagamentos).toStdString(), "");
}

// The sale's payment lines keep the money taken, while goods returned after the sale leave its items (and the note's
// total): the note's lines follow its total and change, as the authority adds them up (865, 866, 869).
TEST_F(ItensTotaisNFe, PagamentosSeguemOTotalDaNota)
{
    const QDate hoje = plataforma::hoje();
    // The lines are kept in order until they reach the total plus the change. With 122.94 and
    // change of 1.04 the limit is 101.04; with 90.00 and 31.90 it is 100.00, so the second line
    // shrinks to 10.00; after a first line of 100.00 the second disappears. The change sent is
    // what the kept lines exceed the total by: 130.00 gives 30.00, but a line of 100.00 gives
    // none, even with 30 recorded as change. "(sem vTroco)" is the text tag gives for an absent
    // tag.
    const struct {
        const char* nome;
        QList<Decimal> linhas; // the note's total is 100,00; above it: goods returned, or the change handed back
        const char* troco;
        QStringList vPag;
        const char* vTroco;
    } kCasos[] = {
        { "devolvido, sem troco", { d("121.90") }, "0", { QStringLiteral("100.00") }, "(sem vTroco)" },
        { "devolvido, com troco", { d("122.94") }, "1.04", { QStringLiteral("101.04") }, "1.04" },
        { "devolvido da segunda linha", { d("90"), d("31.90") }, "0",
            { QStringLiteral("90.00"), QStringLiteral("10.00") }, "(sem vTroco)" },
        { "segunda linha inteira devolvida", { d("100"), d("21.90") }, "0", { QStringLiteral("100.00") },
            "(sem vTroco)" },
        { "troco sem devolução", { d("130") }, "30", { QStringLiteral("130.00") }, "30.00" },
        { "dinheiro já sem o troco", { d("100") }, "30", { QStringLiteral("100.00") }, "(sem vTroco)" },
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.nome);
        NFTeste nf;
        nf.itens = { item("P1", "100.00") };
        nf.basic[QStringLiteral("TROCO")] = QVariant::fromValue(d(c.troco));
        // The size of the list before each append is the day offset, so the first line falls today
        // and the next one tomorrow.
        for (const Decimal& v : c.linhas)
            nf.planos << PlanoTeste { 1, v, hoje.addDays(nf.planos.size()) };
        const QString xml = emitir(nf);
        const pellurix::teste::RejeicaoTotais rejeicao = pellurix::teste::Confere_Totais_NFe(xml);
        // cStat 0 means that the recalculation found no reason to reject the totals.
        EXPECT_EQ(rejeicao.cStat, 0) << rejeicao.xMotivo.toStdString();
        EXPECT_EQ(tag(xml, QStringLiteral("vNF")), QStringLiteral("100.00"));
        EXPECT_EQ(tags(xml, QStringLiteral("vPag")), c.vPag);
        EXPECT_EQ(tag(xml, QStringLiteral("vTroco")), QString::fromLatin1(c.vTroco));
        EXPECT_EQ(esquemas(xml).toStdString(), "");
    }
}

TEST_F(ItensTotaisNFe, RetencaoComUmaParcelaDescontaEComDuasPara)
{
    NFTeste uma;
    uma.itens = { item("P1", "100.00") };
    // With a single instalment the 5.00 withheld has one place to go: 100.00 − 5.00 = 95.00 in the
    // duplicata, in the bill's net value and in the payment.
    uma.nf[QStringLiteral("VALOR_RET_ISS")] = QVariant::fromValue(d("5.00"));
    uma.planos = { { 8, d("100.00"), plataforma::hoje().addDays(30) } };
    const QString xml = emitir(uma);
    EXPECT_EQ(tag(xml, QStringLiteral("vDup")), QStringLiteral("95.00"));
    EXPECT_EQ(tag(xml, QStringLiteral("vLiq")), QStringLiteral("95.00"));
    EXPECT_EQ(tag(xml, QStringLiteral("vPag")), QStringLiteral("95.00"));

    NFTeste duas;
    duas.itens = { item("P1", "100.00") };
    duas.nf[QStringLiteral("VALOR_RET_ISS")] = QVariant::fromValue(d("5.00"));
    // The same 100.00 and the same retention, now in two halves. The deduction is not divided
    // between them: the user is told and the result is empty, with no XML to send.
    duas.planos
        = { { 8, d("50.00"), plataforma::hoje().addDays(30) }, { 8, d("50.00"), plataforma::hoje().addDays(60) } };
    gravar(duas);
    mensagens().responder(0);
    EnvioNF envio;
    EXPECT_EQ(preencherEAssinar(duas.chave, envio), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("múltiplas parcelas")));
}

} // namespace
} // namespace pellurix::nfe::teste

namespace pellurix::nfe::teste {
namespace {

TEST_F(ItensTotaisNFe, CombustivelPerguntaOsDadosDaANP)
{
    NFTeste nf;
    ItemTeste gas = item("P1", "100.00");
    gas.cfop = QStringLiteral("5,656");
    gas.situacao = QStringLiteral("060");
    nf.itens = { gas };
    gravar(nf);
    // LPG: the code, its description, then its three amounts.
    for (const char* resposta : { "210203001", "GLP", "100", "0", "10" })
        entradas().digitar(QString::fromLatin1(resposta));
    EnvioNF envio;
    const QString xml = preencherEAssinar(nf.chave, envio);
    // Stops here if no XML came back, since the checks below would only report absent tags.
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_EQ(tag(xml, QStringLiteral("cProdANP")), QStringLiteral("210203001"));
    EXPECT_EQ(tag(xml, QStringLiteral("descANP")), QStringLiteral("GLP"));
    EXPECT_EQ(tag(xml, QStringLiteral("pGLP")), QStringLiteral("100.00"))
        << xml.mid(xml.indexOf(QStringLiteral("<comb>")), 300).toStdString();
    EXPECT_EQ(tag(xml, QStringLiteral("vPart")), QStringLiteral("10.00"));
    // The state and the CEST are not among the typed answers, so they must be filled in without
    // asking.
    EXPECT_EQ(tag(xml, QStringLiteral("UFCons")), QStringLiteral("DF"));
    EXPECT_EQ(tag(xml, QStringLiteral("CEST")), QStringLiteral("2400100"));
    EXPECT_EQ(esquemas(xml).toStdString(), "");
}

TEST_F(ItensTotaisNFe, TransportadoraPlacaLacreEResponsavelTecnico)
{
    // The document number is stored with punctuation and the state registration is empty. The XML
    // must have bare digits and no registration tag, which is why the text expected below has
    // xEnder straight after xNome.
    executarSql(
        { "insert into TRANSP (CODIGO, NOME, CGC_CPF, INSC_ESTADUAL_RG, ENDERECO, MUNICIPIO, ESTADO, UF_PLACA, RNTC) "
          "values (7, 'TRANSPORTES RAPIDOS', '11.444.777/0001-61', '', 'RUA B, 1', 'BRASILIA', 'DF', 'DF', "
          "'12345678')" });
    config(QStringLiteral("ENVIA_RESPONSAVEL_TECNICO"), QStringLiteral("1"));
    config(QStringLiteral("CNPJ_RESPONSAVEL_TECNICO"), QStringLiteral("11.222.333/0001-81"));
    config(QStringLiteral("NOME_CONTATO_RESPONSAVEL_TECNICO"), QStringLiteral("SUPORTE"));
    config(QStringLiteral("EMAIL_RESPONSAVEL_TECNICO"), QStringLiteral("suporte@pellurix.test"));
    config(QStringLiteral("TELEFONE_RESPONSAVEL_TECNICO"), QStringLiteral("6133334444"));
    config(QStringLiteral("IDCSRT_RESPONSAVEL_TECNICO"), QStringLiteral("01"));
    NFTeste nf;
    nf.itens = { item("P1", "50.00") };
    nf.nf[QStringLiteral("TRANSPORT_CODIGO")] = 7;
    // The plate itself comes from the NF, while its state and the RNTC come from the carrier's
    // row. The hyphen is removed on the way: ABC-1234 goes out as ABC1234.
    nf.nf[QStringLiteral("TRANSPORT_IMP_PLACA")] = QStringLiteral("S");
    nf.nf[QStringLiteral("TRANSPORT_PLACA")] = QStringLiteral("ABC-1234");
    nf.nf[QStringLiteral("CONTA_FRETE")] = QStringLiteral("0");
    nf.nf[QStringLiteral("LACRE_VOLUME")] = QStringLiteral("L-99");
    // Four decimal places go in and three come out, rounded: 12.3456 becomes 12.346.
    nf.nf[QStringLiteral("PESO_BRUTO")] = QVariant::fromValue(d("12.3456"));
    const QString xml = emitir(nf);
    EXPECT_EQ(esquemas(xml).toStdString(), "");
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<transporta><CNPJ>11444777000161</CNPJ><xNome>TRANSPORTES RAPIDOS</xNome><xEnder>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(
        QStringLiteral("<veicTransp><placa>ABC1234</placa><UF>DF</UF><RNTC>12345678</RNTC></veicTransp>")));
    EXPECT_EQ(tag(xml, QStringLiteral("nLacre")), QStringLiteral("L-99"));
    EXPECT_EQ(tag(xml, QStringLiteral("pesoB")), QStringLiteral("12.346"));
    EXPECT_EQ(tag(xml, QStringLiteral("xContato")), QStringLiteral("SUPORTE"));
}

} // namespace
} // namespace pellurix::nfe::teste
