/*
 * Checks the tables that turn NF-e enumerations into the codes of the XML and back, the texts
 * printed on the DANFE, and the starting values, rounding and lists of the TNFe model. The confere
 * template walks a whole code table in both directions; codes and layouts that need single checks
 * are handled one by one after it. Nothing here uses the network or files, and no test depends on
 * another.
 */
#include "CatalogoNFe.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "dfe/nfe/tabelas/DescricoesNFe.h"

#include <gtest/gtest.h>

// The NF-e code tables both ways, with their unknown and empty codes, and the defaults of the model.
namespace pellurix::dfe::nfe {
namespace {

// Value n writes the n-th code and reads back from it (the last entry of a repeated code wins); an unknown
// code and the empty one read as `primeiro` with ok false, unless the empty code is an entry.
template <typename E>
void confere(const char* nome, QString (*paraTexto)(E), E (*deTexto)(bool&, const QString&),
    std::initializer_list<const char*> codigos, E primeiro)
{
    // One function serves many tables, so the table's name is added to the failure messages.
    SCOPED_TRACE(nome);
    int n = 0;
    bool vazioNaTabela = false;
    for (const char* codigo : codigos) {
        // Values are taken by position from 0, so a list must follow the order of its enumeration
        // without gaps. In modFrete "9" is the sixth code and therefore belongs to value 5.
        const E v = static_cast<E>(n++);
        EXPECT_EQ(paraTexto(v), QString::fromLatin1(codigo)) << "valor " << int(v);
        bool ok = false;
        // Read in lower case: "S" is handed over as "s", so the readers must ignore case.
        const E lido = deTexto(ok, QString::fromLatin1(codigo).toLower());
        EXPECT_TRUE(ok) << codigo;
        // The value read is compared by its code and not by itself. When two values share a code
        // the later one comes back, and it still writes the same text.
        EXPECT_EQ(paraTexto(lido), QString::fromLatin1(codigo)) << codigo;
        vazioNaTabela = vazioNaTabela || *codigo == '\0';
    }
    // 200 lies past the end of the lists tested here. The writer must answer with empty text and
    // not look beyond its table.
    EXPECT_EQ(paraTexto(static_cast<E>(200)), QString());
    for (const QString& desconhecido : { QStringLiteral("zz"), QString() }) {
        // When a table has an empty code, as indIntermed does, empty text reads as a normal entry
        // with `ok` true, so it cannot serve as an unknown code.
        if (desconhecido.isEmpty() && vazioNaTabela)
            continue;
        // Starts as true, so the false expected below must have been written by the reader.
        bool ok = true;
        EXPECT_EQ(deTexto(ok, desconhecido), primeiro) << desconhecido.toStdString();
        EXPECT_FALSE(ok);
    }
}

// The last argument is the value an unknown code falls back to; in these tables it is the one
// whose code stands first. A value added to an enumeration needs its code at the same position
// here.
TEST(TabelasNFe, ConversoesNosDoisSentidos)
{
    confere<TdfxModeloDF>("mod", ModeloDFToStr, StrToModeloDF, { "55", "65" }, TdfxModeloDF::moNFe);
    confere<TdfxFinalidadeNFe>("finNFe", FinNFeToStr, StrToFinNFe, { "1", "2", "3", "4" }, TdfxFinalidadeNFe::fnNormal);
    confere<TdfxIndIntermed>(
        "indIntermed", IndIntermedToStr, StrToIndIntermed, { "", "0", "1" }, TdfxIndIntermed::iiSemOperacao);
    // The empty code is the last entry here and not the first, so empty text reads as the third
    // value while an unknown code falls back to "S".
    confere<TdfxIndicadorEscala>(
        "indEscala", indEscalaToStr, StrToindEscala, { "S", "N", "" }, TdfxIndicadorEscala::ieRelevante);
    confere<TdfxModalidadeFrete>("modFrete", modFreteToStr, StrToModFrete, { "0", "1", "2", "3", "4", "9" },
        TdfxModalidadeFrete::mfContaEmitente);
    confere<TdfxTipoAto>("tpAto", tpAtoToStr, StrTotpAto, { "", "08", "10", "12", "14", "15" }, TdfxTipoAto::taNenhum);
    confere<TdfxIndImport>("indImport", indImportToStr, StrToindImport, { "0", "1" }, TdfxIndImport::iiNacional);
    // List order is not numeric order: "0" comes last and belongs to value 3.
    confere<TdfxTipoOperacaoVeic>(
        "tpOp", tpOpToStr, StrTotpOp, { "1", "2", "3", "0" }, TdfxTipoOperacaoVeic::toVendaConcessionaria);
    confere<TdfxCondicaoVeiculo>(
        "condVeic", condVeicToStr, StrTocondVeic, { "1", "2", "3" }, TdfxCondicaoVeiculo::cvAcabado);
    confere<TdfxTipoArma>("tpArma", tpArmaToStr, StrTotpArma, { "0", "1" }, TdfxTipoArma::taUsoPermitido);
    confere<TdfxTipoAutorizacao>(
        "tpAutorizacao", tpAutorizacaoToStr, StrTotpAutorizacao, { "0", "1" }, TdfxTipoAutorizacao::taNaoPermite);
    confere<TdfxMotRedAdRem>(
        "motRedAdRem", motRedAdRemToStr, StrTomotRedAdRem, { "1", "9" }, TdfxMotRedAdRem::motTranspColetivo);
}

TEST(TabelasNFe, CasosDaTabela)
{
    bool ok = false;
    EXPECT_EQ(StrToFinNFe(ok, QStringLiteral("4")), TdfxFinalidadeNFe::fnDevolucao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToIndIntermed(ok, QString()), TdfxIndIntermed::iiSemOperacao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(IndIntermedToStr(TdfxIndIntermed::iiSemOperacao), QString());

    // Three layouts share the service name; the last wins.
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("recepcaoevento")), TLayOut::LayNFeEventoAN);
    EXPECT_TRUE(ok);
    // An unknown service still yields a layout, the fallback LayNfeRecepcao. It can be told from a
    // real match by `ok` alone.
    EXPECT_EQ(ServicoToLayOut(ok, QStringLiteral("Outro")), TLayOut::LayNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutToServico(TLayOut::LayNFeURLQRCode), QString());
    EXPECT_EQ(LayOutToServico(TLayOut::LayNfeAutorizacao), QStringLiteral("NfeAutorizacao"));
    EXPECT_EQ(LayOutToSchema(TLayOut::LayNfeRetAutorizacao), TSchemaNFe::schretEnviNFe);
    // A layout without a schema gives schErro, a value the caller can test for.
    EXPECT_EQ(LayOutToSchema(TLayOut::LayURLConsultaNFCe), TSchemaNFe::schErro);
    EXPECT_EQ(SchemaNFeToStr(TSchemaNFe::schenvEvento), QStringLiteral("envEvento"));
    // Event schemas are named by "e" and the event code, 110111 for the cancellation. A schema
    // that is not an event's gives empty text.
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schcancNFe), QStringLiteral("e110111"));
    EXPECT_EQ(SchemaEventoToStr(TSchemaNFe::schNfe), QString());

    // A number reads as the highest version not above it: 3.09 is still 3.00 and 4.01 is 4.00.
    // Numbers below the lowest version, such as 1.1 and 0, read as 2.00, and `ok` is true for them
    // too.
    const std::pair<double, TdfxVersaoDF> versoes[] = { { 3.09, TdfxVersaoDF::ve300 }, { 3.1, TdfxVersaoDF::ve310 },
        { 4.01, TdfxVersaoDF::ve400 }, { 1.1, TdfxVersaoDF::ve200 }, { 0, TdfxVersaoDF::ve200 } };
    for (const auto& [numero, versao] : versoes) {
        ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, numero), versao) << numero;
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(VersaoDFToStr(TdfxVersaoDF::ve310), QStringLiteral("3.10"));
    EXPECT_DOUBLE_EQ(VersaoDFToDbl(TdfxVersaoDF::ve310), 3.1);
    EXPECT_EQ(ModeloDFToPrefixo(TdfxModeloDF::moNFCe), QStringLiteral("NFCe"));

    // The DF-e event routines reach the NF-e codes; 110112 is the cancellation by substitution.
    EXPECT_EQ(StrToTpEventoDFe(ok, QStringLiteral("110112"), QStringLiteral("nfe")),
        TdfxTpEvento::teCancelamentoPorSubstituicao);
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110111")), TdfxTpEvento::teCancelamento);
    EXPECT_TRUE(ok);
    // An event code outside the table gives teNaoMapeado with `ok` false, not the first event of
    // the list.
    EXPECT_EQ(StrToTpEventoNFe(ok, QStringLiteral("110113")), TdfxTpEvento::teNaoMapeado);
    EXPECT_FALSE(ok);
}

// A known code prints as code, dash and text. An unknown one prints as the code with the "not
// defined" text straight after it, so 27 gives "27NÃO DEFINIDO".
TEST(TabelasNFe, DescricoesDoDANFE)
{
    // The same freight value has a different text in layout 3.10 and in 4.00, so the version must
    // be passed along.
    EXPECT_EQ(modFreteToDesStr(TdfxModalidadeFrete::mfContaDestinatario, TdfxVersaoDF::ve310),
        QStringLiteral("1 - DEST/REM"));
    EXPECT_EQ(modFreteToDesStr(TdfxModalidadeFrete::mfContaDestinatario, TdfxVersaoDF::ve400),
        QStringLiteral("1 - DESTINATARIO"));
    EXPECT_EQ(tpVeicToDesStr(27), QStringLiteral("27NÃO DEFINIDO"));
    EXPECT_EQ(tpVeicToDesStr(14), QStringLiteral("14-CAMINHÃO"));
    // Unlike the readers of XML codes, this look-up tells upper from lower case, and its unknown
    // text leaves the code out.
    EXPECT_EQ(VINToDesStr(QStringLiteral("r")), QStringLiteral("NÃO DEFINIDA"));
    EXPECT_EQ(VINToDesStr(QStringLiteral("R")), QStringLiteral("R-REMARCADO"));
    EXPECT_EQ(cCorDENATRANToDesStr(QStringLiteral("xx")), QStringLiteral("xxNÃO DEFINIDA"));
    EXPECT_EQ(cCorDENATRANToDesStr(QStringLiteral("07")), QStringLiteral("07-GRENÁ"));
    EXPECT_EQ(tpCombToDesStr(QStringLiteral("18")), QStringLiteral("18-GASOLINA/ELÉTRICO"));
    EXPECT_EQ(tpRestToDesStr(5), QStringLiteral("5NÃO DEFINIDO"));
    EXPECT_EQ(espVeicToDesStr(8), QStringLiteral("8NÃO DEFINIDA"));
    EXPECT_EQ(tpOpToDesStr(TdfxTipoOperacaoVeic::toOutros), QStringLiteral("0-OUTROS"));
}

// Fixes what a new note holds before anything is filled in, since fields a caller leaves alone
// keep these values.
TEST(ModeloNFe, ValoresIniciais)
{
    TNFe nfe;
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 2);
    // The text is a complete XML attribute with two decimals, so 4 gives versao="4.00".
    EXPECT_EQ(nfe.infNFe.GetVersaoStr(), QStringLiteral("versao=\"2.00\""));
    nfe.infNFe.Versao = 4;
    EXPECT_EQ(nfe.infNFe.GetVersaoStr(), QStringLiteral("versao=\"4.00\""));
    EXPECT_EQ(nfe.Emit.CRT, TdfxCRT::crtRegimeNormal);
    // Issuer and recipient addresses start out in Brazil; the pick-up address starts with 0
    // instead.
    EXPECT_EQ(nfe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(nfe.Retirada.cPais, 0);
    TDetCollectionItem& det = nfe.Det.New();
    // Starts as not informed. This differs from ieRelevante, the value that an unknown code reads
    // as.
    EXPECT_EQ(det.Prod.indEscala, TdfxIndicadorEscala::ieNenhum);
    EXPECT_EQ(indTotToStr(det.Prod.indTot), QStringLiteral("1"));
    EXPECT_EQ(det.Imposto.ICMS.indDeduzDeson, TdfxIndDeduzDeson::iddNaoInformado);
    const TpagCollectionItem& pag = nfe.pag.New();
    // Payment indicator and card brand start on values whose code is empty text.
    EXPECT_EQ(IndpagToStr(pag.indPag), QString());
    EXPECT_EQ(BandeiraCartaoToStr(pag.tBand), QString());

    // Amounts keep four places, rounded half up; unit prices keep ten.
    det.Prod.qCom = teste::dec("1.23456");
    // The fifth decimal, 6, lifts 1.2345 to 1.2346.
    EXPECT_EQ(det.Prod.qCom.valor().toString(), QStringLiteral("1.2346"));
    det.Prod.vUnCom = teste::dec("1.23456789");
    EXPECT_EQ(det.Prod.vUnCom.valor().toString(), QStringLiteral("1.23456789"));
    det.Prod.vUnCom = teste::dec("0.123456789012");
    // Twelve places come in and ten remain, with the closing zero kept in the text.
    EXPECT_EQ(det.Prod.vUnCom.valor().toString(), QStringLiteral("0.1234567890"));

    // Lists own their items.
    nfe.Ide.NFref.New().refNFe = QStringLiteral("x");
    nfe.Ide.NFref.Add();
    EXPECT_EQ(nfe.Ide.NFref.Count(), 2);
    // Removing the first item moves the second into its place: index 0 held "x" and afterwards
    // holds the item from Add, whose key is empty.
    nfe.Ide.NFref.Delete(0);
    EXPECT_EQ(nfe.Ide.NFref[0].refNFe, QString());
    nfe.Ide.NFref.Clear();
    EXPECT_EQ(nfe.Ide.NFref.Count(), 0);
}

} // namespace
} // namespace pellurix::dfe::nfe
