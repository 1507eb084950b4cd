/*
 * Turns saved NFs into signed XML and checks the taxes in it. In each case a function changes a
 * fresh NFTeste, gravar stores it and preencherEAssinar returns the XML, or an empty text when the
 * note is refused. esquemas and confere return complaints, so an empty text is the good result;
 * after that the case's own elements and fragments are compared. Settings, tables and queued
 * answers are shared by the cases of a test, so the loops put settings back before each case and
 * clear the messages after it, while changes a case makes to tables are not undone there.
 */
#include "nfe/emission/tests/EmissaoNFeTeste.h"

#include <functional>

// The taxes of an item as a table: each case one saved NF of one item, filled, signed and schema-checked;
// the ICMS group carries exactly its fields and the amounts are the ones the rules give.
namespace pellurix::nfe::teste {
namespace {

struct CasoImposto {
    const char* nome;
    // Receives an empty note and must give it its items; it may also change settings and tables,
    // because it runs before the note is saved.
    std::function<void(NFTeste&)> montar;
    const char* grupo; // group whose elements are compared ("" for none)
    // Names in document order, separated by spaces and starting with the group itself, so a
    // missing, extra or misplaced field fails the comparison.
    const char* elementos;
    QStringList presentes; // fragments the XML carries
    QStringList mensagens = {}; // boxes the filling shows
};

class ImpostosNFe : public EmissaoNFeTeste { };

TEST_F(ImpostosNFe, CadaTributacaoComSeusCamposEValores)
{
    // Rates the cases rely on. The 5 % from DF to RJ is wrong on purpose: one case expects it to
    // be replaced by 12 % with a warning. The SP, RJ and DF rows with equal origin and destination
    // are internal rates.
    executarSql({ "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('SP', "
                  "'SP', 18)",
        "update ALIQ_ICMS_INTERESTADUAIS set ALIQ_INTERESTADUAL = 5 where UF_ORIGEM = 'DF' and UF_DESTINO = 'RJ'",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('RJ', "
        "'RJ', 20) matching (UF_ORIGEM, UF_DESTINO)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('DF', "
        "'DF', 18) matching (UF_ORIGEM, UF_DESTINO)" });
    // The price of 10.99 separates truncating from rounding: 18 % of it is 1.9782, which is 1.97
    // truncated and 1.98 rounded.
    const auto item = [](NFTeste& nf, const char* unitario = "10.99") {
        ItemTeste i;
        i.unitario = d(unitario);
        i.aliquotaICMS = Decimal(18);
        // Replaces the whole list, so this has to run before any step that changes itens[0].
        nf.itens = { i };
    };
    // Returns a function that runs later, inside the loop. The inner lambda therefore copies what
    // it uses, since the parameter csosn is gone by then.
    const auto simples = [&](const char* csosn) {
        return [=](NFTeste& nf) {
            item(nf);
            // CRT 1 is the Simples Nacional regime, in which an item carries a CSOSN in place of a
            // CST.
            nf.nf[QStringLiteral("CRT")] = QStringLiteral("1");
            nf.itens[0].csosn = QString::fromLatin1(csosn);
        };
    };
    // The three digits are the origin of the goods followed by the two of the CST: 010 is domestic
    // goods with CST 10, and 100 is imported goods with CST 00.
    const auto cst = [&](const char* situacao) {
        return [=](NFTeste& nf) {
            item(nf);
            nf.itens[0].situacao = QString::fromLatin1(situacao);
        };
    };
    // Changes the first item, so the item must already exist: call it after cst(). The CFOP
    // starting with 6 makes the sale an interstate one, and the city code has to belong to the
    // state.
    const auto consumidorSP = [](NFTeste& nf) {
        nf.itens[0].cfop = QStringLiteral("6,102");
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
    };
    // The amounts are given ready-made and match the price: 1.65 % of 10.99 is 0.1813, stored as
    // 0.18, and 7.60 % is 0.8352, stored as 0.84. The cases differ only in the code, which decides
    // the PIS group written.
    const auto pis = [&](const char* codigo) {
        return [=](NFTeste& nf) {
            item(nf);
            nf.itens[0].cstPisCofins = QString::fromLatin1(codigo);
            nf.itens[0].aliqPis = d("1.65");
            nf.itens[0].aliqCofins = d("7.60");
            nf.itens[0].vPis = d("0.18");
            nf.itens[0].vCofins = d("0.84");
        };
    };
    const std::vector<CasoImposto> casos = {
        { "CSOSN 101", simples("101"), "ICMS", "ICMS ICMSSN101 orig CSOSN pCredSN vCredICMSSN", {} },
        { "CSOSN 102", simples("102"), "ICMS", "ICMS ICMSSN102 orig CSOSN", {} },
        { "CSOSN 201", simples("201"), "ICMS",
            "ICMS ICMSSN201 orig CSOSN modBCST vBCST pICMSST vICMSST pCredSN vCredICMSSN", {} },
        { "CSOSN 900", simples("900"), "ICMS", "ICMS ICMSSN900 orig CSOSN modBC vBC pICMS vICMS",
            {} }, // the writer leaves out the empty ST group
        { "CST 00, 18 % de 10,99 truncado", cst("000"), "ICMS", "ICMS ICMS00 orig CST modBC vBC pICMS vICMS",
            { QStringLiteral("<vBC>10.99</vBC><pICMS>18.0000</pICMS><vICMS>1.97</vICMS>") } },
        { "CST 00 arredondado",
            [&](NFTeste& nf) {
                cst("000")(nf);
                // Switches from truncating to rounding: the same 1.9782 that gave 1.97 in the case
                // before now gives 1.98. The loop clears the setting before the next case.
                config(QStringLiteral("NFE_ARRED_TRUNC_ICMS"), QStringLiteral("A"));
            },
            "ICMS", "ICMS ICMS00 orig CST modBC vBC pICMS vICMS", { QStringLiteral("<vICMS>1.98</vICMS>") } },
        { "CST 10", cst("010"), "ICMS", "ICMS ICMS10 orig CST modBC vBC pICMS vICMS modBCST vBCST pICMSST vICMSST",
            {} },
        { "CST 20",
            [&](NFTeste& nf) {
                cst("020")(nf);
                // A reduction of 10 % leaves a base of 10.99 * 0.90 = 9.891, written as 9.89.
                nf.itens[0].reducao = Decimal(10);
            },
            "ICMS", "ICMS ICMS20 orig CST modBC pRedBC vBC pICMS vICMS", { QStringLiteral("<vBC>9.89</vBC>") } },
        // The retained values come as zeros: the component forces them (rejection 938).
        { "CST 60", cst("060"), "ICMS", "ICMS ICMS60 orig CST vBCSTRet pST vICMSSubstituto vICMSSTRet",
            { QStringLiteral("<vICMSSTRet>0.00</vICMSSTRet>") } },
        { "CST 90", cst("090"), "ICMS", "ICMS ICMS90 orig CST modBC vBC pICMS vICMS", {} },
        { "FCP no estado",
            [&](NFTeste& nf) {
                cst("000")(nf);
                // The fund's 2 % of 10.99 is 0.2198, written as 0.22.
                nf.itens[0].aliquotaFCP = Decimal(2);
                // The fund also depends on the nature of operation. The loop does not undo this
                // update, so later cases run with it.
                executarSql({ "update NAT_OPER set INCIDE_FCP = 1 where CODIGO_NATUREZA = 5.102" });
            },
            "ICMS", "ICMS ICMS00 orig CST modBC vBC pICMS vICMS pFCP vFCP",
            { QStringLiteral("<pFCP>2.0000</pFCP><vFCP>0.22</vFCP>"), QStringLiteral("<vFCP>0.22</vFCP>") } },
        { "consumidor de outro estado: só o FCP da partilha",
            [&](NFTeste& nf) {
                // Same item and fund rate as the case before, but sold to a consumer in another
                // state: the 0.22 now appears as vFCPUFDest in the destination group, and the
                // item's own ICMS uses the interstate 12 % and not 18 %.
                cst("000")(nf);
                nf.itens[0].aliquotaFCP = Decimal(2);
                consumidorSP(nf);
                // Gives the destination state its fund rate, equal to the product's, so this case
                // does not depend on which of the two is used.
                executarSql({ "update or insert into ALIQ_FCP (UF, ALIQ_FCP) values ('SP', 2) matching (UF)" });
            },
            "ICMSUFDest",
            "ICMSUFDest vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest "
            "vICMSUFRemet",
            { QStringLiteral("<pICMSInter>12.00</pICMSInter>"), QStringLiteral("<vFCPUFDest>0.22</vFCPUFDest>"),
                QStringLiteral("<pICMS>12.0000</pICMS>") } },
        { "importado: 4 % na partilha",
            [&](NFTeste& nf) {
                // Origin 1 marks imported goods, which makes the interstate rate 4 % where
                // domestic goods sent to the same state get 12 %.
                cst("100")(nf);
                consumidorSP(nf);
            },
            "", "", { QStringLiteral("<pICMSInter>4.00</pICMSInter>") } },
        { "alíquota 5 vira 12 com aviso",
            [&](NFTeste& nf) {
                cst("000")(nf);
                consumidorSP(nf);
                // consumidorSP is reused for its interstate CFOP; state and city are then replaced
                // together by Rio de Janeiro's, whose table rate was set to 5 above.
                nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("RJ");
                nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3304557");
            },
            "", "", { QStringLiteral("<pICMSInter>12.00</pICMSInter>") },
            { QStringLiteral("ERRO NA PARTILHA DO ICMS") } },
        { "IPI na venda",
            [&](NFTeste& nf) {
                cst("000")(nf);
                nf.itens[0].aliquotaIPI = Decimal(10);
                nf.itens[0].cstIPI = QStringLiteral("50");
                // The NF's total has to agree with its single item: 10 % of 10.99 is 1.099,
                // rounded to 1.10.
                nf.nf[QStringLiteral("VR_IPI")] = QVariant::fromValue(d("1.10"));
            },
            "IPI", "IPI cEnq IPITrib CST vBC pIPI vIPI",
            { QStringLiteral("<vBC>10.99</vBC><pIPI>10.0000</pIPI><vIPI>1.10</vIPI>") } },
        { "IPI devolvido",
            [&](NFTeste& nf) {
                cst("000")(nf);
                // With a return's CFOP, purpose 4 and the key of the NF referred to, the 1.10 of
                // IPI moves from the IPI group to impostoDevol, stated for 100 % of the goods.
                nf.itens[0].cfop = QStringLiteral("5,202");
                nf.itens[0].aliquotaIPI = Decimal(10);
                nf.itens[0].cstIPI = QStringLiteral("50");
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("4");
                nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")]
                    = QStringLiteral("53260111222333000181550010000000011000000014");
            },
            "impostoDevol", "impostoDevol pDevol IPI vIPIDevol",
            { QStringLiteral("<pDevol>100.00</pDevol>"), QStringLiteral("<vIPIDevol>1.10</vIPIDevol>") } },
        { "PIS 03", pis("03"), "PIS", "PIS PISQtde CST qBCProd vAliqProd vPIS", {} },
        { "PIS 04", pis("04"), "PIS", "PIS PISNT CST", {} },
        { "PIS 05", pis("05"), "PIS", "PIS PISNT CST", { QStringLiteral("<CST>05</CST>") } },
        { "PIS 99", pis("99"), "PIS", "PIS PISOutr CST vBC pPIS vPIS",
            { QStringLiteral("<vBC>10.99</vBC><pPIS>1.6500</pPIS><vPIS>0.18</vPIS>") } },
        { "CST 40 com benefício fiscal: desoneração",
            [&](NFTeste& nf) {
                cst("040")(nf);
                // The benefit code on the product makes the exempt item state the ICMS it was
                // spared. That amount is 1.98, so it is rounded even though the setting is empty,
                // the state in which vICMS is truncated to 1.97.
                executarSql({ "update PRODUTOS set BENEFICIO_FISC = 'DF000123' where CODIGO = 'P1'" });
            },
            "ICMS", "ICMS ICMS40 orig CST vICMSDeson motDesICMS",
            { QStringLiteral("<cBenef>DF000123</cBenef>"),
                QStringLiteral("<vICMSDeson>1.98</vICMSDeson><motDesICMS>9</motDesICMS>") } },
        { "ISSQN com ramo de 2 dígitos",
            [&](NFTeste& nf) {
                // A service is taxed by ISSQN and the item's ICMS rate field carries the service
                // rate: 5 % of 100.00 is 5.00.
                item(nf, "100.00");
                nf.itens[0].produto = QStringLiteral("000000001.98");
                nf.itens[0].cfop = QStringLiteral("5,933");
                nf.itens[0].aliquotaICMS = Decimal(5);
                // The two digits of this setting become the first part of cListServ, 14.01.
                config(QStringLiteral("OS-RAMO_SERVICO"), QStringLiteral("14"));
            },
            "ISSQN", "ISSQN vBC vAliq vISSQN cMunFG cListServ indISS indIncentivo",
            { QStringLiteral("<cListServ>14.01</cListServ>"), QStringLiteral("<vISSQN>5.00</vISSQN>") } },
    };
    for (const CasoImposto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both settings are cleared before montar runs, because a case may set them; clearing them
        // afterwards would wipe out what the case asked for.
        config(QStringLiteral("NFE_ARRED_TRUNC_ICMS"), QString());
        config(QStringLiteral("OS-RAMO_SERVICO"), QString());
        NFTeste nf;
        caso.montar(nf);
        gravar(nf);
        // One answer for each box the case expects, queued before the filling shows them.
        for (int i = 0; i < caso.mensagens.size(); ++i)
            mensagens().responder(0);
        EnvioNF envio;
        const QString xml = preencherEAssinar(nf.chave, envio);
        // Ends the whole test and not just this case, since the checks below need an XML; the
        // progress log printed says where the filling stopped.
        ASSERT_FALSE(xml.isEmpty()) << envio.andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(esquemas(xml).toStdString(), "");
        EXPECT_EQ(confere(xml).toStdString(), "");
        // Cases with an empty group name check only their fragments. The name must not be null,
        // because its first character is read here.
        if (*caso.grupo) {
            EXPECT_EQ(elementos(xml, QString::fromLatin1(caso.grupo)).toStdString(), caso.elementos);
        }
        for (const QString& f : caso.presentes)
            EXPECT_TRUE(xml.contains(f)) << f.toStdString();
        for (const QString& m : caso.mensagens)
            EXPECT_TRUE(mensagens().exibiu(m)) << m.toStdString();
        // Without this, boxes shown in one case could satisfy the check of the next.
        mensagens().limpar();
    }
}

// The tax the law fixes where no rule of the authority checks it, each case a saved NF of the Federal District filled,
// signed and schema-checked: the destination's poverty fund in a sale to a consumer of another state, imported goods
// at 4 % between states, a pair of states the table lacks at the law's rate, the deferral stated.
TEST_F(ImpostosNFe, TributosPelaLeiOndeNenhumaRegraConfere)
{
    // Santa Catarina has a fund rate of 0 and Rio de Janeiro one of 2, so the cases can tell no
    // fund, the state's fund and the product's own rate apart.
    executarSql({ "insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('SP', "
                  "'SP', 18)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('SC', "
        "'SC', 17) matching (UF_ORIGEM, UF_DESTINO)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('RJ', "
        "'RJ', 20) matching (UF_ORIGEM, UF_DESTINO)",
        "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values ('BA', "
        "'BA', 20.5) matching (UF_ORIGEM, UF_DESTINO)",
        "insert into ALIQ_FCP (UF, ALIQ_FCP) values ('SC', 0)", "insert into ALIQ_FCP (UF, ALIQ_FCP) values ('RJ', 2)",
        // A table as a new installation had it: no row for the Federal District and Bahia.
        "delete from ALIQ_ICMS_INTERESTADUAIS where UF_ORIGEM = 'DF' and UF_DESTINO = 'BA'" });
    // Returns the item instead of storing it, so that a case can have two. The default CFOP is for
    // a sale to another state; cases within the state replace it.
    const auto item = [](const char* unitario, const char* situacao = "000", const char* fcp = "0") {
        ItemTeste i;
        i.unitario = d(unitario);
        // The product's own 18 % must not reach an interstate sale: the cases below expect 4 % or
        // 12 % in pICMS.
        i.aliquotaICMS = Decimal(18);
        i.situacao = QString::fromLatin1(situacao);
        i.aliquotaFCP = d(fcp);
        i.cfop = QStringLiteral("6,102");
        return i;
    };
    // State and city go together, since the first two digits of a city code are its state's: 33
    // for RJ, 35 for SP.
    const auto para = [](NFTeste& nf, const char* uf, const char* cidade) {
        nf.nf[QStringLiteral("ESTADO_CLI")] = QString::fromLatin1(uf);
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QString::fromLatin1(cidade);
    };
    // Turns the buyer from a consumer into a registered company that resells, so the destination's
    // share is not due. The state registration is one of São Paulo; a case for another state must
    // replace it after this call.
    const auto empresa = [](NFTeste& nf) {
        nf.nf[QStringLiteral("INDICADOR_IE")] = QStringLiteral("1");
        nf.nf[QStringLiteral("CGC_CPF")] = QStringLiteral("11.444.777/0001-61");
        nf.nf[QStringLiteral("INSC_EST_RG")] = QStringLiteral("110.042.490.114");
        nf.nf[QStringLiteral("FINALIDADE_MERC_INDFINAL")] = QStringLiteral("REVENDA");
    };
    const struct {
        const char* nome;
        std::function<void(NFTeste&)> montar;
        QStringList presentes;
    } casos[] = {
        // No field of the fund at all: a rate of 0 % is refused.
        { "FCP do destino sem fundo: nenhum",
            [&](NFTeste& nf) {
                // The fragment has pICMSUFDest directly after vBCUFDest. The fund's base and rate
                // would stand between the two, so finding them adjacent proves that both are
                // absent.
                nf.itens = { item("112.00"), item("51.00") };
                para(nf, "SC", "4205407");
            },
            { QStringLiteral("<vBCUFDest>112.00</vBCUFDest><pICMSUFDest>17.0000</pICMSUFDest>") } },
        { "FCP do produto, 4 %",
            [&](NFTeste& nf) {
                // The product's 4 % wins over the 2 % of Rio de Janeiro: 4.00 on a base of 100.00.
                nf.itens = { item("100.00", "000", "4") };
                para(nf, "RJ", "3304557");
            },
            { QStringLiteral("<pFCPUFDest>4.0000</pFCPUFDest>"), QStringLiteral("<vFCPUFDest>4.00</vFCPUFDest>") } },
        { "FCP do estado quando o produto não tem",
            [&](NFTeste& nf) {
                // A product rate of 0 falls back to the state's 2 %, which gives 2.00.
                nf.itens = { item("100.00") };
                para(nf, "RJ", "3304557");
            },
            { QStringLiteral("<pFCPUFDest>2.0000</pFCPUFDest>"), QStringLiteral("<vFCPUFDest>2.00</vFCPUFDest>") } },
        { "importado para empresa de outro estado: 4 %",
            [&](NFTeste& nf) {
                // Origin 2 is foreign goods as well, so the rate to a company in another state is
                // 4 % where domestic goods would get 12 %.
                nf.itens = { item("100.00", "200") };
                para(nf, "SP", "3550308");
                empresa(nf);
            },
            { QStringLiteral("<vBC>100.00</vBC><pICMS>4.0000</pICMS><vICMS>4.00</vICMS>") } },
        { "importado para consumidor de outro estado: 4 % e a diferença de 18 %",
            [&](NFTeste& nf) {
                // The destination receives the gap between its internal rate and the interstate
                // one: 18 % - 4 % = 14 %, or 14.00 on 100.00.
                nf.itens = { item("100.00", "200") };
                para(nf, "SP", "3550308");
            },
            { QStringLiteral("<vBC>100.00</vBC><pICMS>4.0000</pICMS><vICMS>4.00</vICMS>"),
                QStringLiteral("<pICMSInter>4.00</pICMSInter>"), QStringLiteral("<vICMSUFDest>14.00</vICMSUFDest>") } },
        { "importado de São Paulo para Goiás: 4 %, não 7 %",
            [&](NFTeste& nf) {
                // Moves the issuer to São Paulo for this case only; the loop sets DF again before
                // the next one.
                config(QStringLiteral("EMPRESA-UF"), QStringLiteral("SP"));
                nf.itens = { item("100.00", "200") };
                para(nf, "GO", "5208707");
                empresa(nf);
                // Replaces the São Paulo registration that empresa has just set, so it has to come
                // after that call.
                nf.nf[QStringLiteral("INSC_EST_RG")] = QStringLiteral("10.987.654-7");
            },
            { QStringLiteral("<pICMS>4.0000</pICMS><vICMS>4.00</vICMS>") } },
        { "par sem linha na tabela: 12 % do Distrito Federal para a Bahia",
            [&](NFTeste& nf) {
                // The row from DF to BA was deleted above, so the 12 % cannot come from the table.
                nf.itens = { item("100.00") };
                para(nf, "BA", "2927408");
                empresa(nf);
                nf.nf[QStringLiteral("INSC_EST_RG")] = QStringLiteral("12345663");
            },
            { QStringLiteral("<vBC>100.00</vBC><pICMS>12.0000</pICMS><vICMS>12.00</vICMS>") } },
        { "par sem linha para consumidor: 12 % e a diferença até 20,5 %",
            [&](NFTeste& nf) {
                // The interstate rate is missing but Bahia's internal 20.5 % is there: 20.5 - 12 =
                // 8.5 %, or 8.50 on 100.00.
                nf.itens = { item("100.00") };
                para(nf, "BA", "2927408");
            },
            { QStringLiteral("<pICMS>12.0000</pICMS><vICMS>12.00</vICMS>"),
                QStringLiteral("<pICMSUFDest>20.5000</pICMSUFDest><pICMSInter>12.00</pICMSInter>"),
                QStringLiteral("<vICMSUFDest>8.50</vICMSUFDest>") } },
        { "diferimento: o ICMS da operação inteiro diferido",
            [&](NFTeste& nf) {
                nf.itens = { item("100.00", "051") };
                // Deferral is tested inside the state, so the interstate CFOP is replaced. The tax
                // of the operation is 18.00, all of it is deferred, and vICMS is left at 0.00.
                nf.itens[0].cfop = QStringLiteral("5,102");
            },
            { QStringLiteral("<CST>51</CST><modBC>3</modBC><pRedBC>0.0000</pRedBC><vBC>100.00</vBC><pICMS>18.0000</"
                             "pICMS><vICMSOp>18.00</"
                             "vICMSOp><pDif>100.0000</pDif><vICMSDif>18.00</vICMSDif><vICMS>0.00</vICMS>") } },
        { "diferimento com a base reduzida: a redução dita ao lado da base",
            [&](NFTeste& nf) {
                nf.itens = { item("100.00", "051") };
                nf.itens[0].cfop = QStringLiteral("5,102");
                // The base falls to 100.00 * 0.90 = 90.00, and 18 % of that is the 16.20 of
                // vICMSOp.
                nf.itens[0].reducao = Decimal(10);
            },
            { QStringLiteral(
                "<CST>51</CST><modBC>3</modBC><pRedBC>10.0000</pRedBC><vBC>90.00</vBC><pICMS>18.0000</pICMS>"
                "<vICMSOp>16.20</vICMSOp>") } },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Set before montar, because one case moves the issuer to another state.
        config(QStringLiteral("EMPRESA-UF"), QStringLiteral("DF"));
        NFTeste nf;
        caso.montar(nf);
        gravar(nf);
        EnvioNF envio;
        const QString xml = preencherEAssinar(nf.chave, envio);
        ASSERT_FALSE(xml.isEmpty()) << envio.andamento.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(esquemas(xml).toStdString(), "");
        EXPECT_EQ(confere(xml).toStdString(), "");
        for (const QString& f : caso.presentes)
            EXPECT_TRUE(xml.contains(f)) << f.toStdString() << "\n" << xml.toStdString();
        // No case in this table queues an answer, so a box shown would mean that the filling
        // stopped to warn about something.
        EXPECT_EQ(mensagens().inesperadas(), QStringList());
        mensagens().limpar();
    }
}

// A destination's internal rate is its own state's law: missing from the table and the branch's register, the note is
// refused naming the state and both, never sent at 0 % in its place: the destination's ICMS of a sale to a consumer
// of Amazonas, and the rate a substitution within the Federal District was computed at.
TEST_F(ImpostosNFe, AliquotaInternaAusenteRecusaANotaNomeandoEstadoETabela)
{
    // The last column is the substitution tax of the whole NF. It is zero for the consumer sale,
    // where the missing rate is needed for the destination's share, and 5.00 for the sale within
    // DF, where substitution needs it.
    const struct {
        const char* nome;
        const char* uf;
        const char* cidade;
        const char* cfop;
        const char* situacao;
        const char* st;
    } casos[] = {
        { "consumidor do Amazonas", "AM", "1302603", "6,102", "000", "0" },
        { "substituição no Distrito Federal", "DF", "5300108", "5,405", "010", "5.00" },
    };
    // Makes DF's internal rate missing, which the substitution case depends on.
    executarSql({ "delete from ALIQ_ICMS_INTERESTADUAIS where UF_ORIGEM = 'DF' and UF_DESTINO = 'DF'" });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        NFTeste nf;
        ItemTeste i;
        i.unitario = d("100.00");
        i.aliquotaICMS = Decimal(18);
        i.cfop = QString::fromLatin1(c.cfop);
        i.situacao = QString::fromLatin1(c.situacao);
        nf.itens = { i };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QString::fromLatin1(c.uf);
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QString::fromLatin1(c.cidade);
        nf.nf[QStringLiteral("VR_ICMS_SUB")] = QVariant::fromValue(d(c.st));
        // Keeps the base in step with the tax: 5.00 * 20 = 100.00, the price of the item, and a
        // tax of 0 gives a base of 0.
        nf.nf[QStringLiteral("BASE_CALC_ICMS_SUB")] = QVariant::fromValue(d(c.st) * Decimal(20));
        gravar(nf);
        // The refusal shows one box, and its answer has to be queued before the filling starts.
        mensagens().responder(0);
        EnvioNF envio;
        // An empty text is how the refusal shows: no XML is produced to be sent.
        EXPECT_TRUE(preencherEAssinar(nf.chave, envio).isEmpty());
        const auto& registros = mensagens().registros();
        // Exactly one box, so the clerk reads the real cause and no follow-up errors. The test
        // stops here otherwise, because the lines below read the first entry.
        ASSERT_EQ(registros.size(), 1);
        EXPECT_EQ(registros.first().titulo, QStringLiteral("ERRO ALIMENTANDO DATASET"));
        const QString uf = QString::fromLatin1(c.uf);
        // Only the beginning is compared, so more text may follow. The state appears three times:
        // as the one lacking the rate, then as origin and as destination, since an internal rate
        // is the table row where both are equal.
        EXPECT_TRUE(registros.first().texto.startsWith(QStringLiteral("A alíquota interna de ICMS do estado ") + uf
            + QStringLiteral(" não está cadastrada na tabela de Alíquotas de ICMS Interestaduais "
                             "(ALIQ_ICMS_INTERESTADUAIS, origem ")
            + uf + QStringLiteral(" e destino ") + uf
            + QStringLiteral(") nem no Cadastro de Alíquota de ICMS (NF-e) desta filial.")))
            << registros.first().texto.toStdString();
        // The count of one box is taken per case, so the record has to be empty before the next.
        mensagens().limpar();
    }
}

} // namespace
} // namespace pellurix::nfe::teste
