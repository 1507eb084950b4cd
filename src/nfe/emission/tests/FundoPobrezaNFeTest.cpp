/*
 * Issues NFs for buyers in several states and reads the resulting XML to see which poverty-fund
 * elements appear, with what rates and values. The fixture's static helpers build a note piece by
 * piece (item, buyer, substitution), and a shared method saves, fills, signs and checks it. The
 * outcome depends on the rate tables as much as on the note, so each test writes its rates before
 * issuing. Those rows stay for the rest of the test, which makes the order of its steps matter.
 */
#include "nfe/emission/tests/EmissaoNFeTeste.h"

#include <functional>

// The poverty fund is an addition to a state's internal rate: the issuer's own fund goes only with sales inside its
// state, and a destination's fund reaches an interstate sale whole, as the substitution's or the interstate
// difference's, and only where that state has a fund. Each case a saved NF of the Federal District, filled, signed
// and schema-checked.
namespace pellurix::nfe::teste {
namespace {

class FundoPobrezaNFe : public EmissaoNFeTeste {
protected:
    void SetUp() override
    {
        EmissaoNFeTeste::SetUp();
        // Set after the base's own preparation. With the issuer in DF, the notes under 5,102 are
        // sales inside the state and those under 6,102 go to another one.
        config(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"));
    }

    // Saving comes first because filling works from the stored NF, found by the key that the saved
    // note carries. An empty XML means the note was refused, and the steps' progress is then
    // printed. The checks are EXPECT and not ASSERT because a method that returns a value cannot
    // use ASSERT.
    QString emitirSemMensagens(NFTeste& nf)
    {
        gravar(nf);
        EnvioNF envio;
        const QString xml = preencherEAssinar(nf.chave, envio);
        EXPECT_FALSE(xml.isEmpty()) << envio.andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(esquemas(xml).toStdString(), "");
        EXPECT_EQ(confere(xml).toStdString(), "");
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        // Leaves an empty record for the next note; the last test relies on it when it counts
        // exactly one message.
        mensagens().limpar();
        return xml;
    }

    // One item worth 100,00, so a rate in percent is also its value in reais. The situation is the
    // origin digit followed by the CST: 010 comes out as ICMS10. The 18 % is the item's own rate,
    // and a sale to another state is still taxed at 12 %, as the expected XML shows.
    static ItemTeste item(const char* situacao, const char* fcp, const char* cfop = "6,102")
    {
        ItemTeste i;
        i.unitario = Decimal(100);
        i.aliquotaICMS = Decimal(18);
        i.situacao = QString::fromLatin1(situacao);
        i.aliquotaFCP = d(fcp);
        i.cfop = QString::fromLatin1(cfop);
        return i;
    }

    // A contributor buying to resell, in the state given.
    static void contribuinte(NFTeste& nf, const char* uf, const char* cidade, const char* ie)
    {
        nf.nf[QStringLiteral("ESTADO_CLI")] = QString::fromLatin1(uf);
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QString::fromLatin1(cidade);
        nf.nf[QStringLiteral("INDICADOR_IE")] = QStringLiteral("1");
        nf.nf[QStringLiteral("CGC_CPF")] = QStringLiteral("11.444.777/0001-61");
        nf.nf[QStringLiteral("INSC_EST_RG")] = QString::fromLatin1(ie);
        nf.nf[QStringLiteral("FINALIDADE_MERC_INDFINAL")] = QStringLiteral("REVENDA");
    }

    // Sets only the place and leaves the rest of the buyer as NFTeste has it, which the filling
    // treats as a consumer: these notes get the ICMSUFDest group. State and city code must change
    // together, since the code begins with the state's two digits, as 42 for SC.
    static void consumidor(NFTeste& nf, const char* uf, const char* cidade)
    {
        nf.nf[QStringLiteral("ESTADO_CLI")] = QString::fromLatin1(uf);
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QString::fromLatin1(cidade);
    }

    // The substitution of the NF: a base of 140,00 (the item's whole share); the note paid with its fund's share.
    static void substituicao(NFTeste& nf, const char* fcpST = "0")
    {
        // The 16,00 follows the RJ figures: 20 % of 140,00 is 28,00, less the 12,00 of the item's
        // own ICMS. The amounts are fixed, whatever the buyer's state.
        nf.nf[QStringLiteral("BASE_CALC_ICMS_SUB")] = QVariant::fromValue(d("140.00"));
        nf.nf[QStringLiteral("VR_ICMS_SUB")] = QVariant::fromValue(d("16.00"));
        // The net total has to include the fund or the note does not add up: 100,00 of goods plus
        // 16,00, and 118,80 when the fund is 2,80.
        nf.basic[QStringLiteral("VR_TOTAL_LIQUIDO")] = QVariant::fromValue(d("116.00") + d(fcpST));
    }
};

TEST_F(FundoPobrezaNFe, FundoDoEmitenteSoDentroDoEstadoODoDestinoInteiroEOndeExiste)
{
    // The internal rate of a state is the row whose origin and destination are the same. SC gets a
    // fund of 0, which stands for a state without one. DF gets an internal rate but no fund row
    // here, and one of the cases depends on that. Each statement works whether or not the row
    // already exists.
    executarSql({ "update NAT_OPER set INCIDE_FCP = 1 where CODIGO_NATUREZA in (5.102, 6.102)",
        "update or insert into ALIQ_FCP (UF, ALIQ_FCP) values ('RJ', 2) matching (UF)",
        "update or insert into ALIQ_FCP (UF, ALIQ_FCP) values ('SC', 0) matching (UF)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('RJ', "
        "'RJ', "
        "20) matching (UF_ORIGEM, UF_DESTINO)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('SC', "
        "'SC', "
        "17) matching (UF_ORIGEM, UF_DESTINO)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('DF', "
        "'DF', "
        "20) matching (UF_ORIGEM, UF_DESTINO)" });
    const auto paraRJ = [](NFTeste& nf) { contribuinte(nf, "RJ", "3304557", "81234566"); };
    const auto paraSC = [](NFTeste& nf) { contribuinte(nf, "SC", "4205407", "251040003"); };
    // The names are compared as one string, so their order counts too. A substitution fund goes at
    // the end and can be appended, but the product's own fund sits between vICMS and modBCST, so
    // that case spells out its whole list.
    const QString st10 = QStringLiteral("ICMS ICMS10 orig CST modBC vBC pICMS vICMS modBCST vBCST pICMSST vICMSST");
    const struct {
        const char* nome;
        std::function<void(NFTeste&)> montar;
        QString grupo, elementos;
        QStringList presentes;
        QStringList fcpTotais; // vFCP and vFCPST of the totals
    } casos[] = {
        { "contribuinte de SP: nenhum FCP do Distrito Federal",
            [&](NFTeste& nf) {
                // The product has a 2 % fund and its nature is marked for it, yet nothing of it
                // may show: the goods leave the state. The ICMS is 12 % of 100,00.
                nf.itens = { item("000", "2") };
                contribuinte(nf, "SP", "3550308", "110.042.490.114");
            },
            QStringLiteral("ICMS"), QStringLiteral("ICMS ICMS00 orig CST modBC vBC pICMS vICMS"),
            { QStringLiteral("<vBC>100.00</vBC><pICMS>12.0000</pICMS><vICMS>12.00</vICMS>") },
            { QStringLiteral("0.00"), QStringLiteral("0.00") } },
        { "substituição para o RJ, produto com FCP: o fundo do RJ inteiro",
            [&](NFTeste& nf) {
                // 2 % of the substitution base of 140,00 is 2,80. The product's own 2 % is not
                // deducted, since it is not charged on a sale to another state.
                nf.itens = { item("010", "2") };
                paraRJ(nf);
                substituicao(nf, "2.80");
            },
            QStringLiteral("ICMS"), st10 + QStringLiteral(" vBCFCPST pFCPST vFCPST"),
            { QStringLiteral("<vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST>") },
            { QStringLiteral("0.00"), QStringLiteral("2.80") } },
        { "substituição para o RJ, produto sem FCP: o fundo do RJ também",
            [&](NFTeste& nf) {
                // Same result as the case before although the product's rate is zero, so the
                // fund's rate comes from the destination's row and not from the item.
                nf.itens = { item("010", "0") };
                paraRJ(nf);
                substituicao(nf, "2.80");
            },
            QStringLiteral("ICMS"), st10 + QStringLiteral(" vBCFCPST pFCPST vFCPST"),
            { QStringLiteral("<vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>2.80</vFCPST>") },
            { QStringLiteral("0.00"), QStringLiteral("2.80") } },
        { "substituição para SC, que não tem fundo: nenhum FCP-ST a 0 %",
            [&](NFTeste& nf) {
                // A fund of zero must leave the elements out altogether, not write them with a
                // rate of 0, and the net total stays at 116,00.
                nf.itens = { item("010", "2") };
                paraSC(nf);
                substituicao(nf);
            },
            QStringLiteral("ICMS"), st10, {}, { QStringLiteral("0.00"), QStringLiteral("0.00") } },
        { "substituição no Distrito Federal, sem fundo cadastrado: só o FCP do produto",
            [&](NFTeste& nf) {
                // Inside the state the product's 2 % of 100,00 is charged as the issuer's own
                // fund. With no fund row for DF, the substitution adds none.
                nf.itens = { item("010", "2", "5,102") };
                substituicao(nf);
            },
            QStringLiteral("ICMS"),
            QStringLiteral("ICMS ICMS10 orig CST modBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST vBCST pICMSST vICMSST"),
            { QStringLiteral("<vBCFCP>100.00</vBCFCP><pFCP>2.0000</pFCP><vFCP>2.00</vFCP>") },
            { QStringLiteral("2.00"), QStringLiteral("0.00") } },
        { "consumidor de SC, que não tem fundo: a diferença sem FCP",
            [&](NFTeste& nf) {
                // The difference is taken between SC's 17 % and the interstate 12 %. The product's
                // 2 % must not turn into a fund of the destination, so no FCP element appears in
                // the group.
                nf.itens = { item("000", "2") };
                consumidor(nf, "SC", "4205407");
            },
            QStringLiteral("ICMSUFDest"),
            QStringLiteral("ICMSUFDest vBCUFDest pICMSUFDest pICMSInter pICMSInterPart vICMSUFDest vICMSUFRemet"),
            { QStringLiteral("<pICMSUFDest>17.0000</pICMSUFDest><pICMSInter>12.00</pICMSInter>") },
            { QStringLiteral("0.00"), QStringLiteral("0.00") } },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        NFTeste nf;
        caso.montar(nf);
        const QString xml = emitirSemMensagens(nf);
        EXPECT_EQ(elementos(xml, caso.grupo), caso.elementos);
        for (const QString& f : caso.presentes)
            EXPECT_TRUE(xml.contains(f)) << f.toStdString() << "\n" << xml.toStdString();
        // The item can carry vFCP and vFCPST as well, and it comes before the totals; cutting the
        // XML at the totals keeps the item's values from being read instead.
        const QString totais = xml.mid(xml.indexOf(QStringLiteral("<ICMSTot>")));
        EXPECT_EQ(QStringList({ tag(totais, QStringLiteral("vFCP")), tag(totais, QStringLiteral("vFCPST")) }),
            caso.fcpTotais);
    }
    // Inside the state, the substitution's fund stays net of the product's own.
    executarSql({ "update or insert into ALIQ_FCP (UF, ALIQ_FCP) values ('DF', 2) matching (UF)" });
    NFTeste nf;
    nf.itens = { item("010", "1", "5,102") };
    // The fund on 140,00 at 2 % is 2,80; less the 1,00 already charged on the product at 1 %, it
    // leaves 1,80. The pFCPST stays at the full 2 %, so the value is not simply base times rate.
    substituicao(nf, "1.80");
    const QString xml = emitirSemMensagens(nf);
    EXPECT_TRUE(xml.contains(QStringLiteral("<vBCFCP>100.00</vBCFCP><pFCP>1.0000</pFCP><vFCP>1.00</vFCP>")));
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<vBCFCPST>140.00</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>1.80</vFCPST>")));
}

// A sale to a consumer of another state needs that state's internal rate: a new installation knows the rates the
// law gave (Goiás 19 %), the shop records another state's on its ICMS-rate register (its fund too), and a state
// with neither refuses the note naming that register.
TEST_F(FundoPobrezaNFe, DiferencaDeAliquotaNumaInstalacaoNova)
{
    // No rate is written before this note, so the 19 % can only come from what the installation
    // starts with. The difference to the 12 % is 7 points, or 7,00 on 100,00.
    NFTeste goias;
    goias.itens = { item("000", "0") };
    consumidor(goias, "GO", "5208707");
    const QString xml = emitirSemMensagens(goias);
    EXPECT_TRUE(xml.contains(QStringLiteral("<vBCUFDest>100.00</vBCUFDest><pICMSUFDest>19.0000</pICMSUFDest>"
                                            "<pICMSInter>12.00</pICMSInter>")))
        << xml.toStdString();
    EXPECT_EQ(tag(xml, QStringLiteral("vICMSUFDest")), QStringLiteral("7.00"));

    // The register holds two rates, and a consumer's note must take the one for non-contributors:
    // 18 less 12 gives 6,00, while the 12 would give nothing. The 2,00 of fund comes from this row
    // too, as the item has a fund rate of zero.
    executarSql({ "insert into ALIQ_ICMS (CODIGO, CODIGO_FILIAL, UF, ALIQUOTA_CONTRIB, ALIQUOTA_NAO_CONTRIB, "
                  "ALIQUOTA_FCP) values (1, 1, 'SP', 12, 18, 2)" });
    NFTeste saoPaulo;
    saoPaulo.itens = { item("000", "0") };
    consumidor(saoPaulo, "SP", "3550308");
    const QString paraSP = emitirSemMensagens(saoPaulo);
    EXPECT_TRUE(paraSP.contains(QStringLiteral("<vBCUFDest>100.00</vBCUFDest><vBCFCPUFDest>100.00</vBCFCPUFDest>"
                                               "<pFCPUFDest>2.0000</pFCPUFDest><pICMSUFDest>18.0000</pICMSUFDest>")))
        << paraSP.toStdString();
    EXPECT_EQ(tag(paraSP, QStringLiteral("vICMSUFDest")), QStringLiteral("6.00"));
    EXPECT_EQ(tag(paraSP, QStringLiteral("vFCPUFDest")), QStringLiteral("2.00"));

    // Nothing in this test gives AM a rate. The note is saved and filled by hand because the
    // shared method expects an XML, and here the filling must return an empty one after a single
    // message.
    NFTeste amazonas;
    amazonas.itens = { item("000", "0") };
    consumidor(amazonas, "AM", "1302603");
    gravar(amazonas);
    mensagens().responder(0);
    EnvioNF envio;
    EXPECT_TRUE(preencherEAssinar(amazonas.chave, envio).isEmpty());
    ASSERT_EQ(mensagens().registros().size(), 1);
    const QString texto = mensagens().registros().first().texto;
    // Only the beginning is compared, so text may follow it, but the message must name both places
    // where the rate can be recorded.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("A alíquota interna de ICMS do estado AM não está cadastrada na tabela "
                                                "de Alíquotas de ICMS Interestaduais (ALIQ_ICMS_INTERESTADUAIS, origem "
                                                "AM e destino AM) nem no Cadastro de Alíquota de ICMS (NF-e) desta "
                                                "filial.")))
        << texto.toStdString();
}

} // namespace
} // namespace pellurix::nfe::teste
