/*
 * Checks the conversions between enumerated values and the codes written in the documents. Regular
 * tables share one helper that writes and reads every listed code and then tries an unknown one.
 * Tables that write and read differently, fold several values into one result or look things up by
 * name have tests of their own. Most readers report success through ok and still return a fallback
 * value on failure, so the two are checked together; the schema lookup throws instead. The event
 * converter registry is the one place where a test changes shared state.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Enumerado.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/tabelas/EventosDFe.h"
#include "dfe/core/tabelas/SchemaDFe.h"
#include "dfe/core/texto/DFeExcecao.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace pellurix::dfe {
namespace {

// Every value of a table writes its code and reads back from it; an unknown code reads as `falha`
// with ok false. Value n is the n-th code unless `valores` says otherwise.
template <typename E>
void confereTabela(const char* nome, QString (*paraTexto)(E), E (*deTexto)(bool&, const QString&),
    std::initializer_list<const char*> codigos, E falha, std::initializer_list<int> valores = {})
{
    // Every table runs through these same lines, so the name is added to the failure messages to
    // tell which one broke.
    SCOPED_TRACE(nome);
    auto valor = valores.begin();
    int n = 0;
    for (const char* codigo : codigos) {
        // With no explicit values, the position is the value: in tpEmis the code "1" is value 0
        // and "9" is value 8. When `valores` is given it must have one entry per code, since the
        // iterator advances with every code and is not checked against the end.
        const E v = static_cast<E>(valores.size() ? *valor++ : n);
        ++n;
        EXPECT_EQ(paraTexto(v), QString::fromLatin1(codigo)) << "valor " << int(v);
        // Starts at the opposite of the expected result, so a reader that forgets to set it is
        // caught; the unknown code below starts from true for the same reason.
        bool ok = false;
        EXPECT_EQ(deTexto(ok, QString::fromLatin1(codigo)), v) << "código " << codigo;
        EXPECT_TRUE(ok) << "código " << codigo;
    }
    bool ok = true;
    // "zz" serves all tables because none of them lists it; a new table using that code would need
    // another probe.
    EXPECT_EQ(deTexto(ok, QStringLiteral("zz")), falha);
    EXPECT_FALSE(ok);
}

// The order of the codes in each list is part of the check, as it has to follow the numeric values
// of the enumeration. Inserting an enumerator in the middle shifts all the later ones, and its
// code has to go in the same place here.
TEST(Tabelas, CadaCodigoIdaEVolta)
{
    // An empty code is a regular entry: here it is value 3 and reads back with ok true, unlike an
    // unknown code, which gives ipVista with ok false.
    confereTabela<TdfxIndPag>("indPag", IndpagToStr, StrToIndpag, { "0", "1", "2", "" }, TdfxIndPag::ipVista);
    confereTabela<TdfxTipoImpressao>(
        "tpImp", TpImpToStr, StrToTpImp, { "0", "1", "2", "3", "4", "5" }, TdfxTipoImpressao::tiSemGeracao);
    confereTabela<TdfxTipoEmissao>(
        "tpEmis", TpEmisToStr, StrToTpEmis, { "1", "2", "3", "4", "5", "6", "7", "8", "9" }, TdfxTipoEmissao::teNormal);
    confereTabela<TdfxTipoAmbiente>("tpAmb", TpAmbToStr, StrToTpAmb, { "1", "2" }, TdfxTipoAmbiente::taProducao);
    confereTabela<TdfxProcEmi>(
        "procEmi", procEmiToStr, StrToprocEmi, { "0", "1", "2", "3" }, TdfxProcEmi::peAplicativoContribuinte);
    confereTabela<TdfxOrig>(
        "orig", OrigToStr, StrToOrig, { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "" }, TdfxOrig::orig0);
    // Here the empty code comes first, so it is value 0 and also what an unknown code gives; only
    // ok tells the two apart.
    confereTabela<TdfxCSOSN>("CSOSN", CSOSNIcmsToStr, StrToCSOSNIcms,
        { "", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900" }, TdfxCSOSN::csosnVazio);
    confereTabela<TdfxModBC>("modBC", ModBCToStr, StrToModBC, { "0", "1", "2", "3", "" }, TdfxModBC::modBC0);
    // The empty code stands outside the sequence at value 255, so the values have to be spelled
    // out.
    confereTabela<TdfxModBCST>("modBCST", ModBCSTToStr, StrToModBCST, { "0", "1", "2", "3", "4", "5", "6", "" },
        TdfxModBCST::modBCST0, { 0, 1, 2, 3, 4, 5, 6, 255 });
    // Codes and values part ways after "12": "16" is value 12 and "90" is value 13, while the
    // empty code is 255.
    confereTabela<TdfxMotDesICMS>("motDesICMS", MotDesICMSToStr, StrToMotDesICMS,
        { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90", "" }, TdfxMotDesICMS::mot1,
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 255 });
    // The list follows the enumeration and not the numeric order of the codes: "99" is value 3 and
    // "01" comes after it as value 4. Sorting it would break the check.
    confereTabela<TdfxCSTIPI>("CST IPI", CSTIPIToStr, StrToCSTIPI,
        { "00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55" }, TdfxCSTIPI::ipi00);
    // Shared by the two tables below, so both enumerations must keep the same order. Gaps in the
    // codes do not show in the values: "09" is value 8, "49" is 9 and "50" is 10.
    const std::initializer_list<const char*> cstPisCofins
        = { "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56", "60",
              "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99" };
    confereTabela<TdfxCSTPIS>("CST PIS", CSTPISToStr, StrToCSTPIS, cstPisCofins, TdfxCSTPIS::pis01);
    confereTabela<TdfxCSTCOFINS>("CST COFINS", CSTCOFINSToStr, StrToCSTCOFINS, cstPisCofins, TdfxCSTCOFINS::cof01);
    confereTabela<TdfxIndProc>(
        "indProc", IndProcToStr, StrToIndProc, { "0", "1", "2", "3", "4", "9" }, TdfxIndProc::ipSEFAZ);
    confereTabela<TdfxModRefECF>(
        "mod ECF", ECFModRefToStr, StrToECFModRef, { "", "2B", "2C", "2D" }, TdfxModRefECF::ecfVazio);
    confereTabela<TdfxCSitTrib>(
        "cSitTrib", ISSQNcSitTribToStr, StrToISSQNcSitTrib, { "", "N", "R", "S", "I" }, TdfxCSitTrib::istVazio);
    confereTabela<TdfxIdDest>(
        "idDest", DestinoOperacaoToStr, StrToDestinoOperacao, { "1", "2", "3" }, TdfxIdDest::doInterna);
    confereTabela<TdfxIndFinal>(
        "indFinal", ConsumidorFinalToStr, StrToConsumidorFinal, { "0", "1" }, TdfxIndFinal::cfNao);
    confereTabela<TdfxIndPres>("indPres", PresencaCompradorToStr, StrToPresencaComprador,
        { "0", "1", "2", "3", "4", "5", "9" }, TdfxIndPres::pcNao);
    // Values are consecutive although the codes jump: "05" is value 4, "10" is 5, "19" is 14 and
    // "90" is 15.
    confereTabela<TdfxTPag>("tPag", FormaPagamentoToStr, StrToFormaPagamento,
        { "01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "90", "98", "99" },
        TdfxTPag::fpDinheiro);
    // "27" is value 26 and "99" follows as 27; the empty code is again 255, which is why the
    // values are listed.
    confereTabela<TdfxTBand>("tBand", BandeiraCartaoToStr, StrToBandeiraCartao,
        { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16", "17", "18",
            "19", "20", "21", "22", "23", "24", "25", "26", "27", "99", "" },
        TdfxTBand::bcVisa,
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 255 });
    confereTabela<TdfxIndIEDest>(
        "indIEDest", indIEDestToStr, StrToindIEDest, { "1", "2", "9" }, TdfxIndIEDest::inContribuinte);
    confereTabela<TdfxTpViaTransp>("tpViaTransp", TipoViaTranspToStr, StrToTipoViaTransp,
        { "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13" }, TdfxTpViaTransp::tvMaritima);
    confereTabela<TdfxTpIntermedio>(
        "tpIntermedio", TipoIntermedioToStr, StrToTipoIntermedio, { "1", "2", "3" }, TdfxTpIntermedio::tiContaPropria);
    confereTabela<TdfxIndISS>(
        "indISS", indISSToStr, StrToindISS, { "1", "2", "3", "4", "5", "6", "7" }, TdfxIndISS::iiExigivel);
    confereTabela<TdfxIndIncentivo>(
        "indIncentivo", indIncentivoToStr, StrToindIncentivo, { "1", "2" }, TdfxIndIncentivo::iiSim);
    // There is no code "4", so "5" is value 3, "6" is value 4 and "9" is value 5.
    confereTabela<TdfxTpAutor>(
        "tpAutor", TipoAutorToStr, StrToTipoAutor, { "1", "2", "3", "5", "6", "9" }, TdfxTpAutor::taEmpresaEmitente);
    confereTabela<TdfxIndOp>("indOp", IndOperacaoToStr, StrToIndOperacao, { "1", "2", "3" }, TdfxIndOp::ioConsultaCSC);
    confereTabela<TdfxTpIntegra>(
        "tpIntegra", tpIntegraToStr, StrTotpIntegra, { "", "1", "2" }, TdfxTpIntegra::tiNaoInformado);
    confereTabela<TdfxTpNF>("tpNF", tpNFToStr, StrToTpNF, { "0", "1" }, TdfxTpNF::tnEntrada);
    confereTabela<TdfxIndSomaPISST>(
        "indSomaPISST", indSomaPISSTToStr, StrToindSomaPISST, { "", "0", "1" }, TdfxIndSomaPISST::ispNenhum);
    confereTabela<TdfxIndSomaCOFINSST>("indSomaCOFINSST", indSomaCOFINSSTToStr, StrToindSomaCOFINSST, { "", "0", "1" },
        TdfxIndSomaCOFINSST::iscNenhum);
    // Tables whose first element is not value 0: a failed read gives that first element.
    confereTabela<TdfxIndTot>("indTot", indTotToStr, StrToindTot, { "1", "0" }, TdfxIndTot::itNaoSomaTotalNFe);
    confereTabela<TdfxCRegTrib>("cRegTrib", RegTribISSQNToStr, StrToRegTribISSQN, { "1", "2", "3", "4", "5", "6", "0" },
        TdfxCRegTrib::rtNenhum);
    // "3" is value 2, and that is also what an unknown code gives, so the fallback here is the
    // last code of the list.
    confereTabela<TdfxCRT>("CRT", CRTToStr, StrToCRT, { "1", "2", "3" }, TdfxCRT::crtRegimeNormal);

    bool ok = false;
    // These two tables are only sampled in the reading direction, with one code each.
    EXPECT_EQ(StrToSituacaoDFe(ok, QStringLiteral("4")), TdfxCSitNFe::snEncerrada);
    EXPECT_EQ(StrToTpModal(ok, QStringLiteral("06")), TdfxModal::mdMultimodal);
    EXPECT_TRUE(ok);
}

TEST(Tabelas, ListasParalelas)
{
    // The declaration order differs from that of `valores` on purpose of the check: Verde is value
    // 1 but the first entry. The two arrays are paired by position, so "A" goes with Verde, "V"
    // with Azul and "v" with Vermelho.
    enum class Cor { Azul, Verde, Vermelho };
    const QString codigos[] = { QStringLiteral("A"), QStringLiteral("V"), QStringLiteral("v") };
    const Cor valores[] = { Cor::Verde, Cor::Azul, Cor::Vermelho };
    bool ok = false;
    // Comparison ignores case, so "V" matches both the second and the third entry.
    EXPECT_EQ(StrToEnumerado<Cor>(ok, u"V", codigos, valores), Cor::Vermelho); // the later match wins
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToEnumerado<Cor>(ok, u"x", codigos, valores), Cor::Verde); // the first value, not value 0
    EXPECT_FALSE(ok);
    // Writing finds the value's position and takes the code there: Azul is at index 1, giving "V".
    // Reading that "V" back gives Vermelho, so codes differing only in case do not survive a round
    // trip.
    EXPECT_EQ(EnumeradoToStr<Cor>(Cor::Azul, codigos, valores), QStringLiteral("V"));
}

TEST(Tabelas, CodigosSemDistincaoDeCaixa)
{
    bool ok = false;
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("sn")), TdfxCSTICMS::cstICMSSN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToECFModRef(ok, QStringLiteral("2b")), TdfxModRefECF::ecf2B);
    EXPECT_TRUE(ok);
    // The whole code is compared, not its beginning: "10PaRt" must give cstPart10 and not cst10.
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("10PaRt")), TdfxCSTICMS::cstPart10);
    EXPECT_TRUE(ok);
}

// The shared helper does not fit because some values are written with one code and read from
// another. cstPart10 is written "10" but read from "10part", so writing it and reading the result
// gives cst10: the variant is lost in the written form. cstICMSOutraUF is likewise written "90"
// and read from "91".
TEST(Tabelas, CSTdoICMSEscreveVariantesPeloCodigoSimples)
{
    using C = TdfxCSTICMS;
    const struct {
        C valor;
        const char* escrito;
        const char* lido;
    } casos[] = { { C::cst00, "00", "00" }, { C::cst10, "10", "10" }, { C::cst20, "20", "20" },
        { C::cst30, "30", "30" }, { C::cst40, "40", "40" }, { C::cst41, "41", "41" }, { C::cst45, "45", "45" },
        { C::cst50, "50", "50" }, { C::cst51, "51", "51" }, { C::cst60, "60", "60" }, { C::cst70, "70", "70" },
        { C::cst80, "80", "80" }, { C::cst81, "81", "81" }, { C::cst90, "90", "90" }, { C::cstPart10, "10", "10part" },
        { C::cstPart90, "90", "90part" }, { C::cstRep41, "41", "41rep" }, { C::cstVazio, "", "" },
        { C::cstICMSOutraUF, "90", "91" }, { C::cstICMSSN, "SN", "SN" }, { C::cstRep60, "60", "60rep" },
        { C::cst02, "02", "02" }, { C::cst15, "15", "15" }, { C::cst53, "53", "53" }, { C::cst61, "61", "61" } };
    for (const auto& c : casos) {
        EXPECT_EQ(CSTICMSToStr(c.valor), QString::fromLatin1(c.escrito)) << c.lido;
        bool ok = false;
        EXPECT_EQ(StrToCSTICMS(ok, QString::fromLatin1(c.lido)), c.valor) << c.lido;
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // The fallback is the same value an empty code gives, so a caller must look at ok to tell an
    // unknown code from a missing one.
    EXPECT_EQ(StrToCSTICMS(ok, QStringLiteral("99")), C::cstVazio);
    EXPECT_FALSE(ok);
}

// Empty text counts as a successful read of crtRegimeNormal, while "7" gives the same value with
// ok false. Since that value is written "3", an empty field that is read and written again comes
// out as "3".
TEST(Tabelas, CRTVazioLeComoRegimeNormal)
{
    bool ok = false;
    EXPECT_EQ(StrToCRT(ok, QString()), TdfxCRT::crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToCRT(ok, QStringLiteral("7")), TdfxCRT::crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CRTToStr(TdfxCRT::crtRegimeNormal), QStringLiteral("3"));
}

TEST(Tabelas, SufixosDoGrupoDeICMS)
{
    using C = TdfxCSTICMS;
    // The suffix depends on the value and not on its written code: cst10 and cstPart10 are both
    // written "10" but give "03" and "10a". Several values may share a group, as 40, 41 and 50 do
    // with "06", and those without a group give an empty suffix.
    const std::pair<C, const char*> csts[] = { { C::cst00, "02" }, { C::cst10, "03" }, { C::cst20, "04" },
        { C::cst30, "05" }, { C::cst40, "06" }, { C::cst41, "06" }, { C::cst50, "06" }, { C::cst51, "07" },
        { C::cst60, "08" }, { C::cst70, "09" }, { C::cst80, "10" }, { C::cst81, "11" }, { C::cst90, "12" },
        { C::cstPart10, "10a" }, { C::cstPart90, "10a" }, { C::cstRep41, "10b" }, { C::cstRep60, "10b" },
        { C::cst02, "13" }, { C::cst15, "14" }, { C::cst53, "15" }, { C::cst61, "16" }, { C::cst45, "" },
        { C::cstVazio, "" }, { C::cstICMSOutraUF, "" }, { C::cstICMSSN, "" } };
    for (const auto& [cst, sufixo] : csts)
        EXPECT_EQ(CSTICMSToSufixoID(cst), QString::fromLatin1(sufixo)) << int(cst);

    using S = TdfxCSOSN;
    // Two functions are checked per value: the group name and its identifier suffix. Values that
    // share a group must agree in both, so 103, 300 and 400 give the "102" and "10d" of 102, and
    // 203 gives those of 202.
    const struct {
        S csosn;
        const char* grupo;
        const char* id;
    } csosns[] = { { S::csosn101, "101", "10c" }, { S::csosn102, "102", "10d" }, { S::csosn103, "102", "10d" },
        { S::csosn300, "102", "10d" }, { S::csosn400, "102", "10d" }, { S::csosn201, "201", "10e" },
        { S::csosn202, "202", "10f" }, { S::csosn203, "202", "10f" }, { S::csosn500, "500", "10g" },
        { S::csosn900, "900", "10h" }, { S::csosnVazio, "", "" } };
    for (const auto& c : csosns) {
        EXPECT_EQ(CSOSNIcmsToSufixoGrupo(c.csosn), QString::fromLatin1(c.grupo));
        EXPECT_EQ(CSOSNIcmsToSufixoID(c.csosn), QString::fromLatin1(c.id));
    }
}

TEST(Tabelas, TextosDescritivos)
{
    EXPECT_EQ(IndProcToDescricao(TdfxIndProc::ipJusticaFederal), QStringLiteral("JUSTIÇA FEDERAL"));
    EXPECT_EQ(IndProcToDescricao(TdfxIndProc::ipOutros), QStringLiteral("OUTROS"));
    // The caller's description is used for fpOutro only. Without one the fixed text "Outro" is
    // returned, and for another method such as fpDinheiro the description is ignored.
    EXPECT_EQ(FormaPagamentoToDescricao(TdfxTPag::fpOutro, QStringLiteral("Permuta")), QStringLiteral("Permuta"));
    EXPECT_EQ(FormaPagamentoToDescricao(TdfxTPag::fpOutro), QStringLiteral("Outro"));
    EXPECT_EQ(FormaPagamentoToDescricao(TdfxTPag::fpDinheiro, QStringLiteral("Permuta")), QStringLiteral("Dinheiro"));
    EXPECT_EQ(
        FormaPagamentoToDescricao(TdfxTPag::fpPagamentoInstantaneo), QStringLiteral("Pagamento Instantâneo (PIX)"));
    EXPECT_EQ(BandeiraCartaoToDescStr(TdfxTBand::bcTicket), QStringLiteral("Ticket"));
    EXPECT_EQ(BandeiraCartaoToDescStr(TdfxTBand::bcOutros), QStringLiteral("Outros"));
    // QString compares a null string equal to an empty one, so this accepts either.
    EXPECT_EQ(BandeiraCartaoToDescStr(TdfxTBand::bcNenhuma), QString());
}

TEST(Tabelas, Estados)
{
    const char* siglas[] = { "AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA", "PB",
        "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO" };
    // Paired with `siglas` by position: index 24 is SP and 35. Both arrays and the loop bound of
    // 27 have to change together.
    const int codigos[] = { 12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25, 41, 26, 22, 33, 24, 43, 11, 14,
        42, 35, 28, 17 };
    for (int i = 0; i < 27; ++i) {
        EXPECT_EQ(UFtoCUF(QString::fromLatin1(siglas[i])), codigos[i]);
        EXPECT_EQ(CUFtoUF(codigos[i]), QString::fromLatin1(siglas[i]));
    }
    // Unlike the code tables, this lookup is case-sensitive: "df" is not found although "DF" is
    // 53. Failure shows in the result itself, -1 or an empty string, as there is no ok argument.
    EXPECT_EQ(UFtoCUF(QStringLiteral("df")), -1);
    EXPECT_EQ(CUFtoUF(99), QString());
}

TEST(Tabelas, Eventos)
{
    // The unmapped value still has a text, so an empty result cannot be used to detect it.
    EXPECT_EQ(TpEventoToStr(TdfxTpEvento::teNaoMapeado), QStringLiteral("-99999"));
    EXPECT_EQ(TpEventoToStr(TdfxTpEvento::teManifDestConfirmacao), QStringLiteral("210200"));
    EXPECT_EQ(TpEventoToStr(TdfxTpEvento::teCancInsucessoEntregaCTe), QStringLiteral("110191"));
    EXPECT_EQ(TpEventoToStr(TdfxTpEvento::te110118), QStringLiteral("110118"));
    EXPECT_EQ(TpEventoToNome(TdfxTpEvento::teCancelamento), QStringLiteral("Cancelamento"));
    EXPECT_EQ(TpEventoToNome(TdfxTpEvento::teExcessoBagagem), QStringLiteral("ExcessoBagagem"));
    // A value may have a code but no name, in which case the name is empty; callers cannot count
    // on having one.
    EXPECT_EQ(TpEventoToNome(TdfxTpEvento::te110180), QString());
}

// Ignores the text and returns a fixed value, so the result reveals which converter was called.
TdfxTpEvento conversorCCe(bool& ok, const QString&)
{
    ok = true;
    return TdfxTpEvento::teCCe;
}

// Differs from conversorCCe in its result alone: getting teCancelamento would mean the second
// registration had replaced the first.
TdfxTpEvento conversorCancelamento(bool& ok, const QString&)
{
    ok = true;
    return TdfxTpEvento::teCancelamento;
}

TEST(Tabelas, RegistroDeConversoresDeEventos)
{
    // Names are compared without regard to case, so all three spellings mean one entry. The
    // registry belongs to no object and outlasts the test; repeating the test in the same process
    // still works because the converter registered first is conversorCCe again.
    RegistrarStrToTpEventoDFe(conversorCCe, QStringLiteral("TesteDFe"));
    RegistrarStrToTpEventoDFe(conversorCancelamento, QStringLiteral("testedfe")); // the first one stays
    bool ok = false;
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110110"), QStringLiteral("TESTEDFE")), TdfxTpEvento::teCCe);
    EXPECT_TRUE(ok);
    ok = false;
    // With no converter registered under the name, the event code is not examined at all: "110110"
    // is the same text that was accepted above.
    EXPECT_EQ(
        StrToTpEventoDFe(ok, QStringLiteral("110110"), QStringLiteral("Desconhecido")), TdfxTpEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
}

TEST(Tabelas, SchemaPeloNomeDoArquivo)
{
    // The name is cut at the underscore and "sch" is put in front, so "procEventoNFe_v1.00.xsd" is
    // looked up as "schprocEventoNFe". A name that already starts with "sch" is not given a second
    // prefix, and case is ignored.
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("procEventoNFe_v1.00.xsd")), TSchemaDFe::schprocEventoNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("schresNFe")), TSchemaDFe::schresNFe);
    EXPECT_EQ(StrToSchemaDFe(QStringLiteral("RESNFE_v1.01.xsd")), TSchemaDFe::schresNFe);
    try {
        StrToSchemaDFe(QStringLiteral("procXYZ_v1.00.xsd"));
        FAIL() << "esperava erro";
    } catch (const EDfxDFeException& e) {
        // The message shows the name after that treatment, "schprocXYZ", and not the file name
        // passed in.
        EXPECT_EQ(e.mensagem(), QStringLiteral("\"schprocXYZ\" não é um valor TSchemaDFe válido."));
    }
}

} // namespace
} // namespace pellurix::dfe
