/*
 * Pins the exact texts that the DANFE and DANFC-e classes write: item details, referenced
 * documents, contingency, payments, addresses, numbers, PDF names and the pairing of events with
 * notes. Each test takes notes from the NFC-e fixtures, changes single fields or settings and
 * compares the resulting string. Within a test the changes add up, so later expectations depend on
 * earlier assignments and the steps can't be reordered freely. Separators, blanks at the ends and
 * decimal places are part of what is checked.
 */
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/DANFCEClass.h"
#include "dfe/printing/DANFEClass.h"
#include "dfe/printing/TextosDANFCe.h"
#include "dfe/printing/tests/FixturasNFCe.h"
#include "shared/core/Erros.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe::printing {
namespace {

using teste::NovaNFCe;
using teste::TipoFixtura;

// The line break expected in the texts is CR LF on every platform, not the local one.
const QString kCRLF = QStringLiteral("\r\n");

// Vehicle, medicine, fuel, weapon and batch data are put on the same item one after the other.
// Each Detalhar method must answer for its own group only, and the final checks on TextoInfAdProd
// need all the groups present at once.
TEST(TextosDANFE, DetalhesDoItemComSeparadores)
{
    auto nota = NovaNFCe();
    auto& prod = nota->Det[0].Prod;
    TDfxNFeDANFEClass d;
    // Nothing special on the item: no block, also with the details on.
    EXPECT_EQ(d.TextoInfAdProd(*nota, 0), QString());
    // A position as high as 9 also gives an empty text instead of an error.
    EXPECT_EQ(d.TextoInfAdProd(*nota, 9), QString());

    prod.veicProd.chassi = QStringLiteral("9BWZZZ377VT004251");
    prod.veicProd.xCor = QStringLiteral("PRATA");
    prod.veicProd.nSerie = QStringLiteral("S1");
    prod.veicProd.tpComb = QStringLiteral("02");
    prod.veicProd.nMotor = QStringLiteral("M1");
    prod.veicProd.anoMod = 2026;
    prod.veicProd.anoFab = 2025;
    // With line breaks off, " - " stands before, between and after the parts; with them on, CR LF
    // takes its place. Vehicle fields left unset add no part.
    d.QuebraLinhaEmDetalhamentos = false;
    EXPECT_EQ(d.DetalharVeiculo(*nota, 0),
        QStringLiteral(" - CHASSI: 9BWZZZ377VT004251 - NOME DA COR: PRATA - NÚMERO DE SÉRIE: S1 - COMBUSTÍVEL: "
                       "02-GASOLINA - NÚMERO DO MOTOR: M1 - ANO DO MODELO: 2026 - ANO DE FABRICAÇÃO: 2025 - "));
    d.QuebraLinhaEmDetalhamentos = true;
    EXPECT_TRUE(d.DetalharVeiculo(*nota, 0).startsWith(kCRLF + QStringLiteral("CHASSI: 9BWZZZ377VT004251") + kCRLF));

    // Medicines by layout version.
    auto& med = prod.med.New();
    med.cProdANVISA = QStringLiteral("1234567890123");
    med.nLote = QStringLiteral("L7");
    med.qLote = Decimal::fromString(u"2.5");
    med.dFab = QDate(2026, 1, 2);
    med.dVal = QDate(2027, 1, 2);
    med.vPMC = Decimal::fromString(u"12.3");
    d.QuebraLinhaEmDetalhamentos = false;
    // The fixture's own layout version shows just the ANVISA code and the maximum price; lot,
    // quantity and dates are filled but stay out. Version 3.10, set next, turns this round: the
    // lot data appear and the ANVISA code goes.
    EXPECT_EQ(d.DetalharMedicamentos(*nota, 0), QStringLiteral(" - C.P. ANVISA 1234567890123 - PMC: R$12,30 - "));
    nota->infNFe.Versao = 3.10;
    EXPECT_EQ(d.DetalharMedicamentos(*nota, 0),
        QStringLiteral(" - LOTE: L7 - QTD: 2,500 - FAB: 02/01/2026 - VAL: 02/01/2027 - PMC: R$12,30 - "));

    // Fuel: the nozzle lines whatever the settings; no pump line for pump 0.
    prod.comb.cProdANP = 320102001;
    prod.comb.UFCons = QStringLiteral("SP");
    prod.comb.encerrante.nBico = 3;
    prod.comb.encerrante.nTanque = 1;
    prod.comb.encerrante.vEncIni = Decimal::fromString(u"1000.5");
    prod.comb.encerrante.vEncFin = Decimal::fromString(u"1040.25");
    // With the set of optional fuel fields emptied, the ANP code and the state filled above don't
    // appear in the text.
    d.DetCombustiveis.clear();
    EXPECT_EQ(d.DetalharCombustivel(*nota, 0),
        QStringLiteral(" - ENCERRANTE - BICO: 3 - TANQUE: 1 - NO INÍCIO: 1.000,500 - NO FINAL: 1.040,250 - "));

    // Weapons and traceability.
    auto& arma = prod.arma.New();
    arma.tpArma = nfe::TdfxTipoArma::taUsoRestrito;
    arma.nSerie = QStringLiteral("A1");
    arma.nCano = QStringLiteral("C1");
    arma.descr = QStringLiteral("PISTOLA");
    EXPECT_EQ(d.DetalharArmamentos(*nota, 0),
        QStringLiteral(" - TIPO DE ARMA: 1-USO RESTRITO - No. SÉRIE ARMA: A1 - No. SÉRIE CANO: C1 - DESCRIÇÃO ARMA: "
                       "PISTOLA - "));
    auto& r = prod.rastro.New();
    r.nLote = QStringLiteral("R9");
    // The quantity of a traced batch has two decimals (3,00), unlike the three of a medicine lot
    // (2,500).
    r.qLote = Decimal(3);
    r.dFab = QDate(2026, 3, 4);
    r.dVal = QDate(2026, 9, 4);
    EXPECT_EQ(
        d.DetalharRastros(*nota, 0), QStringLiteral(" - LOTE: R9 - QTD: 3,00 - FAB: 04/03/2026 - VAL: 04/09/2026 - "));

    // The whole description: the item's own text, then taxes, then the details in their order.
    nota->Det[0].infAdProd = QStringLiteral("lote especial;frágil");
    // 2.835 prints as 2,84, rounded half up. The percentage also rests on amounts set by NovaNFCe,
    // so a change to that fixture can break the expectation below.
    nota->Det[0].Imposto.vTotTrib = Decimal::fromString(u"2.835");
    d.ExibeTotalTributosItem = true;
    const QString t = d.TextoInfAdProd(*nota, 0);
    // A semicolon in the item's own text becomes a separator: "lote especial;frágil" prints as two
    // parts.
    EXPECT_TRUE(t.startsWith(QStringLiteral(" - lote especial - frágil - Val Aprox Tributos: 2,84 (19,99%) - CHASSI")))
        << qPrintable(t);
    // After the vehicle, which the check above places first, come medicine, batch, weapon and
    // fuel.
    EXPECT_LT(t.indexOf(QStringLiteral("LOTE: L7")), t.indexOf(QStringLiteral("LOTE: R9")));
    EXPECT_LT(t.indexOf(QStringLiteral("LOTE: R9")), t.indexOf(QStringLiteral("TIPO DE ARMA")));
    EXPECT_LT(t.indexOf(QStringLiteral("TIPO DE ARMA")), t.indexOf(QStringLiteral("ENCERRANTE")));
    // This switch drops the specific groups even though their data are still on the item.
    d.ImprimeDetalhamentoEspecifico = false;
    EXPECT_FALSE(d.TextoInfAdProd(*nota, 0).contains(QStringLiteral("CHASSI")));
}

// The note starts without references or contingency and gains them step by step. Line breaks in
// details are off, so the reference and payment texts use " - ".
TEST(TextosDANFE, ReferenciasContingenciaEPagamentos)
{
    auto nota = NovaNFCe();
    TDfxNFeDANFEClass d;
    d.QuebraLinhaEmDetalhamentos = false;
    // The keys differ in the model digits (21st and 22nd), from which the label is chosen: 55
    // gives NFe, 57 CTe, 65 NFCe.
    const QString nfe1 = QStringLiteral("35261212345678000195550010000000011000000011");
    const QString nfe2 = QStringLiteral("35261212345678000195550010000000021000000021");
    const QString cte = QStringLiteral("35261212345678000195570010000000031000000031");
    nota->Ide.NFref.New().refNFe = nfe1;
    nota->Ide.NFref.New().refNFe = nfe2;
    nota->Ide.NFref.New().refCTe = cte;
    // Neighbours of the same kind share one label, so the second NF-e gets only its key; the label
    // is written again when the kind changes. Keys print in groups of four digits.
    EXPECT_EQ(d.DescreverDocsReferenciados(*nota),
        QStringLiteral("NFe Ref.:(3526 1212 3456 7800 0195 5500 1000 0000 0110 0000 0011), (3526 1212 3456 7800 0195 "
                       "5500 1000 0000 0210 0000 0021), CTe Ref.:(3526 1212 3456 7800 0195 5700 1000 0000 0310 0000 "
                       "0031) - "));
    EXPECT_EQ(TDfxNFeDANFEClass::RotuloDocReferenciado(QStringLiteral("35261212345678000195650010000000011000000011")),
        QStringLiteral("NFCe Ref.:"));
    auto& ecf = nota->Ide.NFref.New().RefECF;
    ecf.mod = TdfxModRefECF::ecf2D;
    ecf.nECF = QStringLiteral("001");
    ecf.nCOO = QStringLiteral("000123");
    // Only the end is compared, as the keys before it are covered above. The closing " - " moves
    // behind the new last entry.
    EXPECT_TRUE(d.DescreverDocsReferenciados(*nota).endsWith(
        QStringLiteral(", ECF Ref.:(modelo: 2D ECF: 001 COO: 000123) - ")));
    d.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(d.DescreverDocsReferenciados(*nota), QString());

    // Contingency texts.
    nota->Ide.tpEmis = TdfxTipoEmissao::teDPEC;
    // Date and reason are not set, so each leaves a blank between its caption and the semicolon.
    // Here the parts end in semicolons, whatever the line break setting.
    EXPECT_EQ(d.DescreverContingencia(*nota),
        QStringLiteral("DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL DO "
                       "BRASIL;DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;"));
    // The protocol line depends on the emission type: DPEC gives none, FS-DA prints the number and
    // receipt time from the fixture.
    EXPECT_EQ(d.DescreverProtocoloContingencia(*nota), QString());
    nota->Ide.tpEmis = TdfxTipoEmissao::teFSDA;
    EXPECT_EQ(d.DescreverProtocoloContingencia(*nota),
        QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO: 135260000123456 14/12/2026 10:30:20;"));
    nota->Ide.tpEmis = TdfxTipoEmissao::teNormal;
    EXPECT_EQ(d.DescreverContingencia(*nota), QString());

    // Payments in the additional data only when asked there.
    EXPECT_EQ(d.DescreverPagamentos(*nota), QString());
    d.ExibeCampoDePagamento = TExibirCampoPagamento::eipAdicionais;
    EXPECT_EQ(
        d.DescreverPagamentos(*nota), QStringLiteral("Pagamento(s): (Dinheiro R$20,00, Cartão de Crédito R$27,06) - "));
    // The additional text of the note comes last, its parts parted by CR LF although line breaks
    // in item details are off.
    const QString adicionais = d.MontarDadosAdicionais(*nota);
    EXPECT_TRUE(adicionais.endsWith(QStringLiteral("Pedido 4711\r\nObrigado pela preferência")))
        << qPrintable(adicionais);

    // Payment lines of the DANFC-e.
    TDfxNFeDANFCEClass c;
    // By default a payment line is the means, then the card brand if there is one, each followed
    // by a blank.
    EXPECT_EQ(c.DescreverPagamento(nota->pag[0]), QStringLiteral("Dinheiro "));
    EXPECT_EQ(c.DescreverPagamento(nota->pag[1]), QStringLiteral("Cartão de Crédito Visa "));
    nota->pag[1].cAut = QStringLiteral("998877");
    // Assigning the set replaces the default choice: with only the authorization in it, means and
    // brand vanish, and no blank follows the code.
    c.DescricaoPagamentos = { TDescricaoPagamento::icaAutorizacao };
    EXPECT_EQ(c.DescreverPagamento(nota->pag[1]), QStringLiteral("- Aut: 998877"));
    // One line and two lines exclude each other: setting the second clears the first. Switching
    // off the one that is already off must leave the other as it is.
    c.setImprimeEmUmaLinha(true);
    c.setImprimeEmDuasLinhas(true);
    EXPECT_FALSE(c.ImprimeEmUmaLinha());
    EXPECT_TRUE(c.ImprimeEmDuasLinhas());
    c.setImprimeEmUmaLinha(false);
    EXPECT_TRUE(c.ImprimeEmDuasLinhas());
}

// The roll and the A4 page write the issuer's address with their own separators; empty parts leave no
// separator behind.
TEST(TextosDANFE, EnderecoDoEmitentePorLayout)
{
    auto nota = NovaNFCe();
    auto& e = nota->Emit.EnderEmit;
    e.xLgr = QStringLiteral("RUA A");
    e.nro = QStringLiteral("10");
    e.xCpl = QStringLiteral("SALA 2");
    e.xBairro = QStringLiteral("CENTRO");
    e.xMun = QStringLiteral("CAMPINAS");
    e.UF = QStringLiteral("SP");
    // The postal code is a number and gets its hyphen when printed: 13010000 becomes 13010-000.
    e.CEP = 13010000;
    e.fone = QStringLiteral("1933334444");
    nota->Emit.IE = QStringLiteral("123456789");
    // On the roll, blanks part complement, district and postal code, and the state registration
    // closes the text; the A4 form uses " - " throughout and has no registration.
    EXPECT_EQ(EnderecoEmitenteBobina(*nota),
        QStringLiteral("RUA A, 10 SALA 2 CENTRO - CAMPINAS - SP 13010-000 Fone: (19) 3333-4444 I.E.: 123456789"));
    EXPECT_EQ(EnderecoEmitenteA4(*nota),
        QStringLiteral("RUA A, 10 - SALA 2 - CENTRO - CAMPINAS - SP - 13010-000 - TEL: (19) 3333-4444"));

    // The captions "Fone:", "I.E.:" and "TEL:" have to go together with their values.
    e.xCpl.clear();
    e.fone.clear();
    nota->Emit.IE.clear();
    EXPECT_EQ(EnderecoEmitenteBobina(*nota), QStringLiteral("RUA A, 10 CENTRO - CAMPINAS - SP 13010-000"));
    EXPECT_EQ(EnderecoEmitenteA4(*nota), QStringLiteral("RUA A, 10 - CENTRO - CAMPINAS - SP - 13010-000"));
}

TEST(TextosDANFE, NumerosEPercentuais)
{
    TDfxNFeDANFEClass d;
    const auto dec = [](const char16_t* t) { return Decimal::fromString(t); };
    EXPECT_EQ(d.FormatarQuantidade(dec(u"1234.5")), QStringLiteral("1.234,50"));
    // With false as second argument a whole quantity prints without decimals.
    EXPECT_EQ(d.FormatarQuantidade(Decimal(2), false), QStringLiteral("2"));
    // An out-of-range number of decimals is not kept: 9 reads back as 4.
    d.CasasDecimais.setqCom(9);
    EXPECT_EQ(d.CasasDecimais.qCom(), 4);
    d.CasasDecimais.setvUnCom(0);
    // Zero decimals round rather than cut: 12.6 becomes 13.
    EXPECT_EQ(d.FormatarValorUnitario(dec(u"12.6")), QStringLiteral("13"));
    d.ImprimeDescPorPercentual = true;
    // Quantity 2 at 50 is 100, so a discount of 10 is 10 %. The next line has quantity 0, hence a
    // gross of 0, and must answer 0 instead of dividing by it.
    EXPECT_EQ(d.CalcularDescontoItem(Decimal(2), Decimal(50), Decimal(10)), Decimal(10));
    EXPECT_EQ(d.CalcularDescontoItem(Decimal(0), Decimal(50), Decimal(10)), Decimal(0));
    // The custom percentage is taken only while the mode is ptPersonalizado. Set before the mode
    // it stays 0; set after it, 7.5 is used whatever the amounts; leaving the mode resets it to 0.
    d.setTributosPercentualPersonalizado(7);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
    d.setTributosPercentual(TpcnPercentualTributos::ptPersonalizado);
    d.setTributosPercentualPersonalizado(7.5);
    EXPECT_EQ(d.CalcularPercentualTributos(Decimal(1), Decimal(10), Decimal(20)), dec(u"7.5"));
    d.setTributosPercentual(TpcnPercentualTributos::ptValorNF);
    EXPECT_EQ(d.TributosPercentualPersonalizado(), 0);
    // In this mode the tax is measured against the last argument: 1 of 20 is 5 %.
    EXPECT_EQ(d.CalcularPercentualTributos(Decimal(1), Decimal(10), Decimal(20)), Decimal(5));
    // The first argument false asks for the CSOSN, yet CST "61" is printed in its place; with CST
    // "00" the CSOSN stands.
    EXPECT_EQ(d.TextoCSTCSOSN(false, QStringLiteral("102"), QStringLiteral("61")), QStringLiteral("61"));
    EXPECT_EQ(d.TextoCSTCSOSN(false, QStringLiteral("102"), QStringLiteral("00")), QStringLiteral("102"));

    const auto nota = NovaNFCe(TipoFixtura::Normal, 1234);
    EXPECT_EQ(TituloPDF(*nota), QStringLiteral("DANFC-e - NFC-e nº 000.001.234"));
    // The model alone decides the title; the number keeps its nine digits in groups of three.
    nota->Ide.mod = 55;
    EXPECT_EQ(TituloPDF(*nota), QStringLiteral("DANFE - Nota fiscal nº 000.001.234"));
}

TEST(TextosDANFE, NomesDosPDFENaoImplementados)
{
    TDfxNFeDANFCEClass d;
    // Surrounding blanks are removed, the folder goes to PathPDF and the missing ".pdf" is added.
    d.setNomeDocumento(QStringLiteral(" /srv/notas/venda "));
    EXPECT_EQ(d.PathPDF(), QStringLiteral("/srv/notas/"));
    EXPECT_EQ(d.NomeDocumento(), QStringLiteral("venda.pdf"));
    // A path that ends in a file name replaces both folder and name. While a name is set,
    // NomeArquivoPDF ignores the key and suffix passed to it.
    d.setPathPDF(QStringLiteral("/srv/outra/cupom.pdf"));
    EXPECT_EQ(d.PathPDF(), QStringLiteral("/srv/outra/"));
    EXPECT_EQ(d.NomeDocumento(), QStringLiteral("cupom.pdf"));
    EXPECT_EQ(
        d.NomeArquivoPDF(QStringLiteral("NFe123"), QStringLiteral("-nfe.pdf")), QStringLiteral("/srv/outra/cupom.pdf"));
    d.setNomeDocumento(QString());
    d.setPathPDF(QStringLiteral("/srv/pdfs"));
    // Without a set name, the file is named after the digits of the key: "NFe3526/../..1" shrinks
    // to 35261, so slashes and dots can't lead out of the folder.
    EXPECT_EQ(d.NomeArquivoPDF(QStringLiteral("NFe3526/../..1"), QStringLiteral("-nfe.pdf")),
        QStringLiteral("/srv/pdfs/35261-nfe.pdf"));

    // The model literal of the folder rules.
    teste::ComponenteTeste componente;
    QTemporaryDir pasta;
    componente.Configuracoes().Arquivos().AdicionarLiteral = true;
    componente.novaNota(TipoFixtura::Normal, 1);
    // Linking works on both sides: the component then knows this DANFE. The folder literal comes
    // from the model of the note it holds.
    d.setDfxNFe(&componente);
    EXPECT_EQ(componente.DANFE(), &d);
    EXPECT_TRUE(d.DefinirPathPDF(pasta.path()).contains(QStringLiteral("NFCe")))
        << qPrintable(d.DefinirPathPDF(pasta.path()));

    // TDfxNFeDANFCEClass itself has no printing; the call ends in an exception whose message names
    // the method and the class.
    EXPECT_THROW(d.ImprimirDANFE(), nfe::EDfxNFeException);
    try {
        d.ImprimirINUTILIZACAOPDF();
    } catch (const nfe::EDfxNFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("ImprimirINUTILIZACAOPDF não implementado em: TDfxNFeDANFCEClass"));
    }
    // The cancelled flag is off again after a failed print.
    EXPECT_THROW(d.ImprimirDANFECancelado(), nfe::EDfxNFeException);
    EXPECT_FALSE(d.Cancelada);
    // Unlinking clears the component's side too. The component is declared after d and is
    // destroyed first, so the link ends while both still exist.
    d.setDfxNFe(nullptr);
    EXPECT_EQ(componente.DANFE(), nullptr);
}

TEST(TextosDANFE, EventosComANotaDeMesmaChave)
{
    teste::ComponenteTeste componente;
    TDfxNFeDANFEClass d;
    d.setDfxNFe(&componente);
    // Both references are used after further calls, which requires that adding a note doesn't move
    // the earlier ones.
    const nfe::TNFe& primeira = componente.novaNota(TipoFixtura::Normal, 1);
    const nfe::TNFe& segunda = componente.novaNota(TipoFixtura::Normal, 2);
    // mid(3) drops the "NFe" prefix, as an event carries the bare 44 digits. The second event gets
    // a key that belongs to neither note.
    componente.EventoNFe().Evento.New().InfEvento.chNFe = segunda.infNFe.ID.mid(3);
    componente.EventoNFe().Evento.New().InfEvento.chNFe
        = QStringLiteral("35999999999999999999999999999999999999999999");
    const auto pares = d.EventosComNotas(nullptr);
    ASSERT_EQ(pares.size(), 2);
    EXPECT_EQ(pares[0].second, &segunda);
    EXPECT_EQ(pares[1].second, nullptr);
    // A note passed in stands in for the event that has no match of its own.
    EXPECT_EQ(d.EventosComNotas(&primeira)[1].second, &primeira);
}

} // namespace
} // namespace pellurix::dfe::printing
