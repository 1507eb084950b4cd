/*
 * Checks the DANFE report in its portrait, landscape and simplified layouts, along with the prints
 * of events and of voided numbers. A test adds a note to the component with nota(), adjusts the
 * note or the report's properties, and then looks at the result in one of two ways. The helpers
 * pdf, texto and paginas write a real PDF and read it back, while elementos walks the laid-out
 * pages, where texts, colours and positions are exact. Report properties stay set between prints
 * within a test, so the order of the steps matters. The print destination and the fixed clock are
 * global and are put back after use.
 */
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/eventos/EventoNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/tests/FixturasNFe.h"
#include "dfe/printing/ui/BlocosDANFe.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "dfe/printing/ui/LayoutEventoDANFe.h"
#include "dfe/printing/ui/tests/FerramentasPDF.h"
#include "platform/Relogio.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace pellurix::dfe::printing {
namespace {

using teste::OpcoesNFe;
using teste::SituacaoFixtura;

// Values for TipoDANFE, which picks the layout of the next print.
constexpr int kRetrato = 1, kPaisagem = 2, kSimplificado = 3;

class DANFe : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    teste::DestinoGravador* destino = nullptr;
    nfe::TDfxNFe componente;
    // Declared after the component it is linked to, so it is destroyed before it.
    TDfxNFeDANFeRL danfe;

    void SetUp() override
    {
        // PELLURIX_MANTER_PDF keeps the written PDFs for a person to look at.
        pasta.setAutoRemove(qEnvironmentVariableIsEmpty("PELLURIX_MANTER_PDF"));
        auto gravador = std::make_unique<teste::DestinoGravador>();
        destino = gravador.get();
        definirDestinoImpressao(std::move(gravador));
        componente.InicializarNFe();
        danfe.setDfxNFe(&componente);
        danfe.setPathPDF(pasta.path());
    }
    void TearDown() override { definirDestinoImpressao(nullptr); }

    // Adds one more note to the component and returns the one in the list. Notes pile up within a
    // test, which matters to prints called without a note. Tests also go on using an earlier
    // reference after adding others, so adding must leave the existing notes where they are.
    nfe::TNFe& nota(const OpcoesNFe& o = {})
    {
        nfe::TNFe& n = componente.NotasFiscais().Add().NFe;
        teste::PreencheNFe(n, o);
        return n;
    }
    // The voiding of numbers 10 to 12 of series 1 of 2026 in the state of IBGE code `cUF`, as the authority
    // answered it.
    nfe::TNFeInutilizacao& inutilizacao(int cUF)
    {
        // The component has a single voiding record, so a second call overwrites these fields. The
        // environment, the status, the reason and the protocol are left to the test.
        auto& inut = componente.WebServices().Inutilizacao;
        // Built by parts: "%1" followed by digits would be read as a two-digit placeholder.
        inut.ID
            = QStringLiteral("ID") + QString::number(cUF) + QStringLiteral("261234567800019555001000000010000000012");
        // The fields repeat the parts of the ID: with 35 it reads 35, 26, the 14 digits of the
        // CNPJ, 55, 001, 000000010 and 000000012. A change here has to be made in the literal
        // above as well.
        inut.cUF = cUF;
        inut.Ano = 26;
        inut.Modelo = 55;
        inut.Serie = 1;
        inut.NumeroInicial = 10;
        inut.NumeroFinal = 12;
        return inut;
    }
    QString pdf(const nfe::TNFe& n, int tipo = kRetrato)
    {
        // Stays set after the print, so a later direct call on danfe uses the layout of the last
        // helper call.
        danfe.TipoDANFE = tipo;
        danfe.ImprimirDANFEPDF(&n);
        return danfe.ArquivoPDF();
    }
    QString texto(const nfe::TNFe& n, int tipo = kRetrato)
    {
        // Prints the note afresh on each call, so it reflects the note and the report's properties
        // as they are now.
        return teste::TextoSimplificado(teste::TextoPDF(pdf(n, tipo)));
    }
    // The text of each page (pdftotext separates pages by a form feed).
    QStringList paginas(const nfe::TNFe& n, int tipo = kRetrato)
    {
        QStringList p;
        // Blank pieces, such as the one after a closing form feed, are dropped so that the size of
        // the list is the number of pages with text.
        for (const QString& pagina : teste::TextoPDF(pdf(n, tipo)).split(u'\f'))
            if (!pagina.trimmed().isEmpty())
                p << teste::TextoSimplificado(pagina);
        return p;
    }
};

TEST_F(DANFe, OCodigoDeBarrasLeAChaveDe44DigitosEOdaContingenciaSeus36)
{
    const nfe::TNFe& normal = nota();
    // The note's ID carries more than the key, hence SomenteDigitos. List equality also demands
    // that no second bar code is present.
    EXPECT_EQ(teste::CodigosBarrasPDF(pdf(normal)), QStringList { SomenteDigitos(normal.infNFe.ID) });

    const nfe::TNFe& contingencia = nota(OpcoesNFe { .situacao = SituacaoFixtura::Contingencia, .numero = 77 });
    // A contingency print carries a second bar code with this key of its own, next to the usual
    // one of 44 digits.
    const QString chave36 = nfe::TDfxNFe::GerarChaveContingencia(contingencia);
    ASSERT_EQ(chave36.size(), 36);
    // Recipient's state, emission type, recipient, vNF in cents, own ICMS, no ST, day, check digit.
    EXPECT_TRUE(chave36.startsWith(QStringLiteral("35298765432000198")));
    // The parts take 2, 1, 14, 14, 1, 1, 2 and 1 digits, so position 31 comes right after the
    // value: 1 for own ICMS, 2 for no ST, and 14 for the day.
    EXPECT_EQ(chave36.mid(31, 4), QStringLiteral("1214"));
    // The order in which the reader finds the two symbols is no part of the contract, so both
    // lists are sorted before comparing.
    QStringList lidos = teste::CodigosBarrasPDF(pdf(contingencia));
    lidos.sort();
    QStringList esperados { SomenteDigitos(contingencia.infNFe.ID), chave36 };
    esperados.sort();
    EXPECT_EQ(lidos, esperados);
    const QString t = texto(contingencia);
    EXPECT_TRUE(t.contains(QStringLiteral("DADOS DA NF-E"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("DANFE em Contingência - Impresso em decorrência de problemas técnicos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Motivo contingência: Falha de comunicação")));
}

TEST_F(DANFe, SituacoesETarjasPorPagina)
{
    // One situation and the text it must print. porPagina is how often that text stands on a page,
    // and an empty protocolo skips the protocol check. With cancelado the note goes through the
    // cancelled print instead of the PDF helper.
    struct Caso {
        SituacaoFixtura situacao;
        bool cancelado;
        QString texto;
        int porPagina;
        QString protocolo;
    };
    const QList<Caso> casos {
        { SituacaoFixtura::Autorizada, false, QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"), 1,
            QStringLiteral("135260001234567 14/12/2026 09:15:30") },
        { SituacaoFixtura::Cancelada135, false, QStringLiteral("NF-e CANCELADA"), 1, QString() },
        { SituacaoFixtura::Autorizada, true, QStringLiteral("NF-e CANCELADA"), 2, QString() },
        { SituacaoFixtura::Denegada302, false, QStringLiteral("NF-e DENEGADA"), 2, QString() },
        { SituacaoFixtura::NaoEnviada, false, QStringLiteral("NF-E NÃO ENVIADA PARA SEFAZ"), 1, QString() },
        { SituacaoFixtura::Homologacao, false, QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL"), 1,
            QString() },
    };
    for (const Caso& c : casos) {
        // Ninety items push the note past one page, so the per-page counts are tested on a
        // following page too.
        const nfe::TNFe& n = nota(OpcoesNFe { .situacao = c.situacao, .itens = 90 });
        danfe.TipoDANFE = kRetrato;
        if (c.cancelado) {
            // Only through the cancelled print; the flag is off again afterwards.
            danfe.MostraPreview = false;
            danfe.ImprimirDANFECancelado(&n);
            EXPECT_FALSE(danfe.Cancelada);
            // The other cases write PDFs, so the cancelled print is the one job the recorder has
            // received.
            ASSERT_EQ(destino->jobs.size(), 1);
            const auto& job = destino->jobs.last();
            ASSERT_GE(job.size(), 2);
            for (const PaginaRelatorio& pagina : job) {
                // Counts elements whose whole text equals the notice; each comparison adds 0 or 1.
                int vezes = 0;
                for (const ElementoBanda& e : pagina.elementos)
                    vezes += e.texto == c.texto;
                EXPECT_EQ(vezes, c.porPagina);
            }
            continue;
        }
        const QStringList p = paginas(n);
        // The test-environment case may fit one page, since its notice is looked for on the first
        // page alone. The other cases need a second page for the check to mean anything.
        ASSERT_GE(p.size(), c.situacao == SituacaoFixtura::Homologacao ? 1 : 2);
        for (int i = 0; i < p.size(); ++i) {
            if (c.situacao == SituacaoFixtura::Homologacao && i > 0)
                break; // the notice lives in page 1's additional data
            EXPECT_EQ(p[i].count(c.texto), c.porPagina) << c.texto.toStdString() << " página " << i + 1;
        }
        if (!c.protocolo.isEmpty()) {
            EXPECT_TRUE(p.first().contains(c.protocolo));
        }
        // An unsent note has no authorisation, so the heading for its protocol must be absent as
        // well.
        if (c.situacao == SituacaoFixtura::NaoEnviada) {
            EXPECT_FALSE(p.first().contains(QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO")));
        }
    }
}

TEST_F(DANFe, NumeroSerieDuplicatasVolumesEEndereco)
{
    QString t = texto(nota(OpcoesNFe { .duplicatas = 5, .volumes = 3 }));
    EXPECT_TRUE(t.contains(QStringLiteral("Nº 0001234"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("SÉRIE 001")));
    // Number "0" left out of the address.
    EXPECT_TRUE(t.contains(QStringLiteral("RUA SEM NÚMERO FUNDOS")));
    // Five duplicates: four on the first row, the fifth on the second.
    const QStringList linhas = t.split(u'\n');
    // Gives the first printed line holding the text, or an empty string when there is none. It
    // works on the lines already split, so assigning t again later does not change what it
    // searches.
    const auto linhaCom = [&linhas](const QString& s) {
        for (const QString& l : linhas)
            if (l.contains(s))
                return l;
        return QString();
    };
    // Due dates run day by day from 02/01/2027, so the fourth is 05/01 and the fifth 06/01.
    // Sharing a line means sharing a row.
    EXPECT_TRUE(linhaCom(QStringLiteral("02/01/2027")).contains(QStringLiteral("05/01/2027")));
    EXPECT_FALSE(linhaCom(QStringLiteral("02/01/2027")).contains(QStringLiteral("06/01/2027")));
    // Needed next to the check above, which would also pass if the fifth duplicate were not
    // printed at all.
    EXPECT_FALSE(linhaCom(QStringLiteral("06/01/2027")).isEmpty());
    // Three volumes, three lines.
    for (int v = 1; v <= 3; ++v)
        EXPECT_EQ(t.count(QStringLiteral("CAIXA%1").arg(v)), 1);
    EXPECT_NE(linhaCom(QStringLiteral("CAIXA1")), linhaCom(QStringLiteral("CAIXA2")));

    // 61 duplicates: the first 60.
    t = texto(nota(OpcoesNFe { .numero = 123456789, .duplicatas = 61 }));
    // The n-th due date is n days after 01/01/2027: 31 days of January and 28 of February make 59,
    // hence 01/03.
    EXPECT_TRUE(t.contains(QStringLiteral("01/03/2027"))); // the 59th
    EXPECT_TRUE(t.contains(QStringLiteral("02/03/2027"))); // the 60th
    EXPECT_FALSE(t.contains(QStringLiteral("03/03/2027"))); // the 61st
    // A nine-digit number printed whole.
    EXPECT_TRUE(t.contains(QStringLiteral("Nº 123456789")));
}

TEST_F(DANFe, TabelaDeProdutos)
{
    // No discount in the note: the three columns share its room and take their long captions.
    danfe.ImprimeDescAcrescItem = TImprimirDescAcrescItem::idaiComValor;
    OpcoesNFe o;
    nfe::TNFe& semDesconto = nota(o);
    // The discount is cleared in the item and in the total, so that no trace of it is left to keep
    // the discount column.
    semDesconto.Det[0].Prod.vDesc = Decimal(0);
    semDesconto.Total.ICMSTot.vDesc = Decimal(0);
    QString t = texto(semDesconto);
    for (const char* c : { "QUANTIDADE", "VALOR UNITÁRIO", "VALOR TOTAL" })
        EXPECT_TRUE(t.contains(QString::fromUtf8(c))) << c;
    // The short caption belongs to the narrow column and must not appear together with the long
    // one.
    EXPECT_FALSE(t.contains(QStringLiteral("QUANT.")));

    // Percentage discount: caption, and the net total switched off for this and later prints.
    danfe.ImprimeDescAcrescItem = TImprimirDescAcrescItem::idaiSempre;
    // Switched on so that the print has something to switch off.
    danfe.ImprimeTotalLiquido = true;
    danfe.ImprimeDescPorPercentual = true;
    // A fresh note, with the fixture's discount intact, unlike the one emptied above.
    t = texto(nota(o));
    EXPECT_TRUE(t.contains(QStringLiteral("PERC.(%)")));
    // The print changes the report object itself, so a caller who wants the net total back has to
    // set it again.
    EXPECT_FALSE(danfe.ImprimeTotalLiquido);
    danfe.ImprimeDescPorPercentual = false;

    // Quantities and unit values with their significant decimals; CST and CSOSN.
    nfe::TNFe& simples = nota(OpcoesNFe { .simplesNacional = true });
    // With this CFOP the row is expected without a tax situation code: "10063021 5933", where the
    // first item reads "10063021 0102 6102".
    simples.Det[1].Prod.CFOP = QStringLiteral("5933");
    t = texto(simples);
    EXPECT_TRUE(t.contains(QStringLiteral("CSOSN")));
    // Here 0102 is origin 0 followed by CSOSN 102. The quantity drops its trailing zeros, as in
    // 1,5, while the unit value keeps at least two decimals, as in 10,00.
    EXPECT_TRUE(t.contains(QStringLiteral("P0001 PRODUTO 1 10063021 0102 6102 UN 1,5 10,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("ARROZ TIPO 1 PACOTE 5 KG 10063021 5933 UN 2 10,00")));
    // Outside the simplified tax regime the same column holds origin 0 and CST 00, printed as 000.
    t = texto(nota());
    EXPECT_TRUE(t.contains(QStringLiteral("10063021 000 6102 UN 1,5 10,00")));
}

TEST_F(DANFe, DadosAdicionaisCortadosNaPalavraEContinuadosDepoisDosItens)
{
    // The words are numbered from palavra1 to palavra600, so a lost, repeated or misplaced word
    // shows up when the numbers are read back.
    const QString longo = teste::TextoLongo(600);
    nfe::TNFe& n = nota(OpcoesNFe { .itens = 500, .infCpl = longo });
    const QStringList p = paginas(n);
    ASSERT_GE(p.size(), 5);
    // FOLHA n/m on every page, m the real count.
    for (int i = 0; i < p.size(); ++i)
        EXPECT_TRUE(p[i].contains(QStringLiteral("FL. %1/%2").arg(i + 1).arg(p.size()))) << i + 1;
    // The continuation after the items, on a later page; every word once, in order.
    const QString todo = p.join(u'\n');
    const qsizetype continua = todo.indexOf(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"));
    // Compares positions in the joined text: the continuation must start after the last of the 500
    // items.
    ASSERT_GT(continua, todo.indexOf(QStringLiteral("PRODUTO 500")));
    const QRegularExpression palavra(QStringLiteral("palavra(\\d+)"));
    QList<int> lidas;
    for (auto it = palavra.globalMatch(todo); it.hasNext();)
        lidas << it.next().captured(1).toInt();
    // Stops the test on a wrong count, so the loop below cannot index past the end of the list.
    ASSERT_EQ(lidas.size(), 600);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(lidas[i], i + 1);
    // The first page holds only the beginning of the text, without the continuation's heading.
    EXPECT_FALSE(p.first().contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES")));
}

TEST_F(DANFe, ContinuacaoNaSegundaPaginaOuOndeOsItensAcabamEFormularioContinuo)
{
    const nfe::TNFe& n = nota(OpcoesNFe { .infCpl = teste::TextoLongo(200) });
    QStringList p = paginas(n);
    // By default the rest of the text goes to a page of its own, although the few items leave room
    // on the first.
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[1].contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("FL. 2/2")));
    // With this on, the rest follows the items directly and the same note shrinks from two pages
    // to one.
    danfe.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = true;
    p = paginas(n);
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));

    // On a pre-printed form only the variable data print.
    danfe.FormularioContinuo = true;
    const QString t = texto(nota());
    // Captions and the issuer's name count as already printed on the paper. The note's number and
    // the recipient are variable and must still appear.
    for (const char* fixo : { "DOCUMENTO AUXILIAR DA", "IDENTIFICAÇAO DO EMITENTE", "CHAVE DE ACESSO", "RECEBEMOS DE",
             "DATA DE RECEBIMENTO", "DISTRIBUIDORA BOA VISTA LTDA" })
        EXPECT_FALSE(t.contains(QString::fromUtf8(fixo))) << fixo;
    EXPECT_TRUE(t.contains(QStringLiteral("Nº 0001234")));
    EXPECT_TRUE(t.contains(QStringLiteral("MERCADINHO DO BAIRRO LTDA")));
}

// Declared ahead because the watermark test needs an event; the definition stands with the event
// tests further down.
nfe::TInfEventoCollectionItem& novoEvento(nfe::TDfxNFe& componente, const nfe::TNFe& n, TdfxTpEvento tipo);

// The report's own elements of the note (no PDF needed).
QList<ElementoBanda> elementos(TDfxNFeDANFeRL& danfe, const nfe::TNFe& n)
{
    // Gathers the elements of all pages in the order they are painted. The caller has to set
    // danfe.TipoDANFE first, as this does not go through pdf().
    QList<ElementoBanda> r;
    for (const PaginaRelatorio& pg : Paginas_Relatorio(danfe.Relatorio(n)))
        r += pg.elementos;
    return r;
}

bool temTexto(const QList<ElementoBanda>& elementos, const QString& texto)
{
    // Matches an element's whole text, so a caption inside a longer text does not count.
    return std::any_of(elementos.begin(), elementos.end(), [&](const ElementoBanda& e) { return e.texto == texto; });
}

TEST_F(DANFe, ISSQNInformacaoDoItemSombreamentoELogo)
{
    danfe.TipoDANFE = kRetrato;
    // ISSQN values without the municipal registration: no block unless asked for.
    nfe::TNFe& n = nota(OpcoesNFe { .itens = 6 });
    n.Total.ISSQNtot.vServ = Decimal(100);
    // The block depends on either of two conditions, tried one at a time: the issuer's municipal
    // registration, or ExibeDadosISSQN. Values alone do not bring it up.
    EXPECT_FALSE(temTexto(elementos(danfe, n), QStringLiteral("CÁLCULO DO ISSQN")));
    n.Emit.IM = QStringLiteral("998877");
    EXPECT_TRUE(temTexto(elementos(danfe, n), QStringLiteral("CÁLCULO DO ISSQN")));
    // Removed again so that the next check depends on ExibeDadosISSQN alone.
    n.Emit.IM.clear();
    danfe.ExibeDadosISSQN = true;
    EXPECT_TRUE(temTexto(elementos(danfe, n), QStringLiteral("CÁLCULO DO ISSQN")));

    // The item's additional information on a line of its own, its parts on lines of their own.
    n.Det[0].infAdProd = QStringLiteral("Lote 42;Validade 12/2027");
    // The semicolon in the item's text becomes a line break, so the two parts form one element
    // with two lines.
    danfe.ExibeInforAdicProduto = TExibeInforAdicProduto::infSeparadamente;
    EXPECT_TRUE(temTexto(elementos(danfe, n), QStringLiteral("Lote 42\nValidade 12/2027")));

    // Items 2, 4, 6 shaded.
    danfe.AlternaCoresProdutos = true;
    // Counts filled areas of exactly this grey. With six items, every second one shaded gives
    // three.
    int sombreados = 0;
    for (const ElementoBanda& e : elementos(danfe, n))
        sombreados += e.tipo == ElementoBanda::Tipo::Preenchido && e.cor == QColor(0xE5, 0xE5, 0xE5);
    EXPECT_EQ(sombreados, 3);

    // The watermark behind everything on every page: the first element painted.
    QImage marca(40, 30, QImage::Format_RGB32);
    marca.fill(Qt::gray);
    danfe.MarcadAgua = pasta.filePath(QStringLiteral("marca.png"));
    // The report reads the watermark from this path, so a failed save would make the checks below
    // pointless.
    ASSERT_TRUE(marca.save(danfe.MarcadAgua));
    const auto paginasMarca = Paginas_Relatorio(danfe.Relatorio(nota(OpcoesNFe { .itens = 90 })));
    // Page index 1 is read further down, so at least two pages must exist.
    ASSERT_GE(paginasMarca.size(), 2);
    for (const PaginaRelatorio& pg : paginasMarca)
        EXPECT_EQ(pg.elementos.first().tipo, ElementoBanda::Tipo::Imagem);
    // At 96 pixels to the inch of 25.4 mm, one pixel is about 0.2646 mm. The 300 pixels below thus
    // make 79.375 mm, added to the top margin.
    const qreal mmPorPx = 25.4 / 96;
    EXPECT_NEAR(paginasMarca[1].elementos.first().area.top(), danfe.MargemSuperior + 300 * mmPorPx, 0.01);
    const auto& evento = novoEvento(componente, n, TdfxTpEvento::teCancelamento);
    // The event's layout takes the same watermark, again as the first element painted.
    EXPECT_EQ(Paginas_Relatorio(Layout_Evento(danfe, evento, &n, {})).first().elementos.first().tipo,
        ElementoBanda::Tipo::Imagem);

    // A logo that does not read prints the block without it.
    danfe.Logo = pasta.filePath(QStringLiteral("nao-existe.png"));
    // Goes through a real PDF to show that the missing image file neither stops the print nor
    // removes the issuer's name.
    const QString arquivo = pdf(n);
    EXPECT_TRUE(QFileInfo::exists(arquivo));
    EXPECT_TRUE(teste::TextoPDF(arquivo).contains(QStringLiteral("DISTRIBUIDORA BOA VISTA LTDA")));
}

TEST_F(DANFe, CanhotoEmBarraENoRodape)
{
    const nfe::TNFe& n = nota();
    danfe.PosCanhotoLayout = TPosReciboLayout::prlBarra;
    // The bar stub carries the key's bar code too (zbar may report the same symbol once or twice).
    QStringList lidos = teste::CodigosBarrasPDF(pdf(n));
    lidos.removeDuplicates();
    EXPECT_EQ(lidos, QStringList { SomenteDigitos(n.infNFe.ID) });
    int barras = 0;
    // Kept in a variable: looping over first().elementos of a temporary list would leave the loop
    // reading a page already destroyed.
    const QList<PaginaRelatorio> comBarras = Paginas_Relatorio(danfe.Relatorio(n));
    for (const ElementoBanda& e : comBarras.first().elementos)
        barras += e.tipo == ElementoBanda::Tipo::Modulos;
    // One bar code belongs to the main block and one to the bar stub. The layout is counted here
    // because the reader may merge or repeat symbols.
    EXPECT_EQ(barras, 2);

    // Back to the standard stub, so that only its position differs in what follows.
    danfe.PosCanhotoLayout = TPosReciboLayout::prlPadrao;
    danfe.PosCanhoto = TPosRecibo::prRodape;
    // Tops in millimetres. With the stub in the footer, the issuer's block moves up to within 20
    // mm of the top and the stub starts below 250 mm. A stub that is not found leaves 0 and fails
    // that second check.
    qreal yRecebemos = 0, yEmitente = 0;
    const QList<PaginaRelatorio> noRodape = Paginas_Relatorio(danfe.Relatorio(n));
    for (const ElementoBanda& e : noRodape.first().elementos) {
        if (e.texto.startsWith(QStringLiteral("RECEBEMOS DE")))
            yRecebemos = e.area.top();
        if (e.texto == QStringLiteral("IDENTIFICAÇAO DO EMITENTE"))
            yEmitente = e.area.top();
    }
    EXPECT_LT(yEmitente, 20);
    EXPECT_GT(yRecebemos, 250);
}

TEST_F(DANFe, DadosAdicionaisExpandidosSemContinuacao)
{
    danfe.TipoDANFE = kRetrato;
    danfe.ExpandirDadosAdicionaisAuto = true;
    const nfe::TNFe& n = nota(OpcoesNFe { .infCpl = teste::TextoLongo(200) });
    const QList<ElementoBanda> e = elementos(danfe, n);
    EXPECT_FALSE(temTexto(e, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES")));
    // Finds the element holding the last word; the first word must then be in that same element,
    // which proves the text was not split.
    const auto texto = std::find_if(
        e.begin(), e.end(), [](const ElementoBanda& x) { return x.texto.contains(QStringLiteral("palavra200")); });
    ASSERT_NE(texto, e.end());
    // The trailing space keeps palavra10 and the like from matching.
    EXPECT_TRUE(texto->texto.contains(QStringLiteral("palavra1 ")));
    // The box grew past the designed 120 pixels to hold it.
    EXPECT_GT(texto->area.height(), 120 * 25.4 / 96);
}

TEST_F(DANFe, CortarNaPalavraNaoPerdeNemRepete)
{
    const QFont fonte(QStringLiteral("DejaVu Sans Mono"), 6);
    const QString texto = QStringLiteral("um dois três\nquatro cinco seis sete oito nove dez onze doze");
    QString resto;
    // The box is twice as high as a memo of one line, so the text cannot fit and the remainder
    // goes to resto.
    const QString caixa = CortarNaPalavra(texto, fonte, 20, AlturaDeMemo(QStringLiteral("x"), fonte, 20) * 2, resto);
    EXPECT_FALSE(resto.isEmpty());
    // Box and remainder joined by a space must give back the same words in the same order.
    // Splitting at white space leaves aside whether a gap was a space or a line break.
    EXPECT_EQ((caixa + u' ' + resto).split(QRegularExpression(QStringLiteral("\\s+"))),
        texto.split(QRegularExpression(QStringLiteral("\\s+"))));
    // Text that fits comes back whole. resto still holds the earlier remainder at this point, so
    // finding it empty shows that the call clears it.
    EXPECT_EQ(CortarNaPalavra(QStringLiteral("curto"), fonte, 50, 10, resto), QStringLiteral("curto"));
    EXPECT_TRUE(resto.isEmpty());
}

TEST_F(DANFe, FormatosDoDANFE)
{
    // The length decides the mask: 8 or 9 digits have no area code, 10 or 11 do, and 12 starting
    // with 55 also show the country. The 11 digits starting with 0800 have a mask of their own,
    // and "0" prints as nothing.
    const QList<std::pair<QString, QString>> fones { { QStringLiteral("1932345678"), QStringLiteral("(19)3234-5678") },
        { QStringLiteral("11945678901"), QStringLiteral("(11)94567-8901") },
        { QStringLiteral("945678901"), QStringLiteral("94567-8901") },
        { QStringLiteral("32345678"), QStringLiteral("3234-5678") },
        { QStringLiteral("08001234567"), QStringLiteral("0800-123-4567") },
        { QStringLiteral("551132345678"), QStringLiteral("+55(11)3234-5678") }, { QStringLiteral("0"), QString() } };
    for (const auto& [fone, esperado] : fones)
        EXPECT_EQ(FormatarTelefoneDANFE(fone), esperado) << fone.toStdString();
    EXPECT_EQ(FormatarCEPDANFE(13054000), QStringLiteral("13054-000"));
    // Seven digits have lost a leading zero and are filled on the left, while the five digits of
    // the next case are taken as the first part and completed with 000.
    EXPECT_EQ(FormatarCEPDANFE(1001000), QStringLiteral("01001-000"));
    EXPECT_EQ(FormatarCEPDANFE(13054), QStringLiteral("13054-000"));
    // Input, least decimals, most decimals, result. Decimals beyond the maximum are rounded,
    // 0,12345 becoming 0,1235; trailing zeros go down to the minimum, and the thousands point is
    // dropped. Text of more than one line comes back untouched.
    const QList<std::tuple<QString, int, int, QString>> numeros { { QStringLiteral("2,0000"), 0, 4,
                                                                      QStringLiteral("2") },
        { QStringLiteral("1,5000"), 0, 4, QStringLiteral("1,5") },
        { QStringLiteral("0,12345"), 0, 4, QStringLiteral("0,1235") },
        { QStringLiteral("1.234,50"), 0, 4, QStringLiteral("1234,5") },
        { QStringLiteral("10,00"), 2, 10, QStringLiteral("10,00") },
        { QStringLiteral("3,14159"), 2, 10, QStringLiteral("3,14159") },
        { QStringLiteral("1,00\r\n2,00"), 0, 4, QStringLiteral("1,00\r\n2,00") } };
    for (const auto& [entrada, minimo, maximo, esperado] : numeros)
        EXPECT_EQ(RemascararNumero(entrada, minimo, maximo), esperado) << entrada.toStdString();
}

TEST_F(DANFe, PaisagemESimplificado)
{
    OpcoesNFe o { .duplicatas = 3 };
    QString t = texto(nota(o), kPaisagem);
    EXPECT_TRUE(t.contains(QStringLiteral("Nº 000.001.234"))) << t.toStdString();
    // Landscape prints the series without leading zeros and the number with points, where portrait
    // fills them to "001" and "0001234".
    EXPECT_TRUE(t.contains(QStringLiteral("SÉRIE 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("SÉRIE 001")));
    EXPECT_TRUE(t.contains(QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS")));
    // pdftotext may read the turned block title letter by letter; the report's own texts are exact.
    danfe.TipoDANFE = kPaisagem;
    // Collects the texts of the layout last set in danfe.TipoDANFE, as separate elements and not
    // as lines of a page.
    const auto textos = [this](const nfe::TNFe& n) {
        QStringList r;
        for (const PaginaRelatorio& pg : Paginas_Relatorio(danfe.Relatorio(n)))
            for (const ElementoBanda& e : pg.elementos)
                r << e.texto;
        return r;
    };
    // The turned title depends on the height of the block: three duplicates leave room for the
    // short "DUPL", seven for the whole word.
    EXPECT_TRUE(textos(nota(o)).contains(QStringLiteral("DUPL")));
    o.duplicatas = 7;
    EXPECT_TRUE(textos(nota(o)).contains(QStringLiteral("DUPLICATA")));
    o.duplicatas = 16;
    // Sixteen duplicates exceed the limit of this layout: number 015 is the last printed and 016
    // is left out.
    const QStringList dezesseis = textos(nota(o));
    EXPECT_TRUE(dezesseis.contains(QStringLiteral("016")) == false);
    EXPECT_TRUE(dezesseis.contains(QStringLiteral("015")));

    // Payment "Outro" with its own text, cut to 22; the approximate tax hidden when printed apart.
    danfe.ExibeCampoDePagamento = TExibirCampoPagamento::eipQuadro;
    danfe.ImprimeTributos = TImprimeTributos::trbSeparadamente;
    nfe::TNFe& outro = nota();
    outro.pag[0].tPag = TdfxTPag::fpOutro;
    // "PERMUTA DE MERCADORIAS" is exactly 22 characters, so the cut falls at the end of a word.
    outro.pag[0].xPag = QStringLiteral("PERMUTA DE MERCADORIAS COM O CLIENTE");
    const QStringList t2 = textos(outro);
    EXPECT_TRUE(t2.contains(QStringLiteral("PERMUTA DE MERCADORIAS"))) << t2.join(u'|').toStdString();
    EXPECT_TRUE(t2.contains(QStringLiteral("PAGT")));
    EXPECT_FALSE(t2.contains(QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS")));

    // The stub on page 1 only; GTIN column only outside portrait.
    danfe.setExibeEAN(true);
    EXPECT_TRUE(danfe.ExibeEAN());
    const auto paginasRel = Paginas_Relatorio(danfe.Relatorio(nota(OpcoesNFe { .itens = 120 })));
    ASSERT_GE(paginasRel.size(), 2);
    // Counts the receipt stub and the EAN heading together: the first page has both and gives 2,
    // the second repeats only the heading and gives 1.
    const auto recebemos = [](const PaginaRelatorio& pg) {
        int n = 0;
        for (const ElementoBanda& e : pg.elementos)
            n += e.texto.startsWith(QStringLiteral("RECEBEMOS DE")) || e.texto == QStringLiteral("EAN");
        return n;
    };
    EXPECT_EQ(recebemos(paginasRel[0]), 2);
    EXPECT_EQ(recebemos(paginasRel[1]), 1);
    // The option set above is still on, yet ExibeEAN() answers false once the layout is portrait.
    danfe.TipoDANFE = kRetrato;
    EXPECT_FALSE(danfe.ExibeEAN());

    // Simplified: number with points, series of three, 15 duplicates, tax percentage, contingency first.
    nfe::TNFe& s = nota(OpcoesNFe { .duplicatas = 20 });
    // Round values for the percentage: 30 of 200 is 15,00%.
    s.Total.ICMSTot.vNF = Decimal(200);
    s.Total.ICMSTot.vTotTrib = Decimal(30);
    t = texto(s, kSimplificado);
    EXPECT_TRUE(t.contains(QStringLiteral("Número: 000.001.234 - Série: 001"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Valor aprox. dos tributos: 30,00(15,00%)(Fonte: IBPT)")));
    // Due dates again run n days after 01/01/2027, so 16/01 is the last of the 15 that fit.
    EXPECT_TRUE(t.contains(QStringLiteral("16/01/2027"))); // the 15th
    EXPECT_FALSE(t.contains(QStringLiteral("17/01/2027"))); // the 16th
    // The notices may wrap in the simplified layout, so line breaks are turned into spaces before
    // searching for whole sentences.
    t = texto(nota(OpcoesNFe { .situacao = SituacaoFixtura::Contingencia }), kSimplificado).replace(u'\n', u' ');
    EXPECT_TRUE(t.contains(QStringLiteral("CONTINGENCIA FS-DA")));
    EXPECT_TRUE(t.contains(QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos")));
    t = texto(nota(OpcoesNFe { .situacao = SituacaoFixtura::Cancelada135 }), kSimplificado);
    EXPECT_TRUE(t.contains(QStringLiteral("Evento registrado e vinculado a NF-e")));
}

// Events and voiding -----------------------------------------------------------------------------------

nfe::TInfEventoCollectionItem& novoEvento(nfe::TDfxNFe& componente, const nfe::TNFe& n, TdfxTpEvento tipo)
{
    // Appends to the component's event list, which is what the event prints go through. A test
    // that wants one event per print clears the list first.
    auto& e = componente.EventoNFe().Evento.New();
    e.InfEvento.tpEvento = tipo;
    e.InfEvento.chNFe = SomenteDigitos(n.infNFe.ID);
    // TipoEvento() is read here, so tpEvento has to be set before. For a correction letter the
    // result is ID110110, the 44-digit key and 01, which without its ID prefix also names the PDF.
    e.InfEvento.Id = QStringLiteral("ID") + e.InfEvento.TipoEvento() + e.InfEvento.chNFe + QStringLiteral("01");
    e.InfEvento.tpAmb = TdfxTipoAmbiente::taProducao;
    e.InfEvento.dhEvento = QDateTime(QDate(2026, 12, 15), QTime(8, 0, 0));
    e.InfEvento.nSeqEvento = 1;
    e.InfEvento.versaoEvento = QStringLiteral("1.00");
    e.InfEvento.detEvento.setXCondUso({});
    e.RetInfEvento.cStat = 135;
    e.RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
    e.RetInfEvento.nProt = QStringLiteral("135260009999999");
    e.RetInfEvento.dhRegEvento = QDateTime(QDate(2026, 12, 15), QTime(8, 0, 5));
    return e;
}

TEST_F(DANFe, EventosImpressos)
{
    const nfe::TNFe& n = nota();
    auto& cce = novoEvento(componente, n, TdfxTpEvento::teCCe);
    // As in an item's information, the semicolon is expected to print as a line break.
    cce.InfEvento.detEvento.xCorrecao = QStringLiteral("Onde se lê CAIXA1;leia-se CAIXA 1");
    danfe.ImprimirEVENTOPDF(&n);
    const QString arquivo = danfe.ArquivoPDF();
    // Event type 110110, the note's key and sequence 01, followed by the fixed ending.
    EXPECT_EQ(QFileInfo(arquivo).fileName(),
        QStringLiteral("110110") + SomenteDigitos(n.infNFe.ID) + QStringLiteral("01-procEventoNFe.pdf"));
    QString t = teste::TextoSimplificado(teste::TextoPDF(arquivo));
    EXPECT_TRUE(t.contains(QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("esteja relacionado com:\nI - as variaveis")));
    EXPECT_TRUE(t.contains(QStringLiteral("Onde se lê CAIXA1\nleia-se CAIXA 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("JUSTIFICATIVA")));
    EXPECT_TRUE(t.contains(QStringLiteral("DISTRIBUIDORA BOA VISTA LTDA")));
    EXPECT_TRUE(t.contains(QStringLiteral("001.234")));
    const auto info = teste::InfoPDF(arquivo);
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Evento - Nota fiscal nº 000.001.234"));
    EXPECT_TRUE(info.value(QStringLiteral("Keywords"))
                    .startsWith(QStringLiteral("Número:000.001.234; Data de emissão: 14/12/2026")));
    EXPECT_EQ(info.value(QStringLiteral("Creator")), QStringLiteral("Pellurix"));
    EXPECT_EQ(teste::CodigosBarrasPDF(arquivo), QStringList { SomenteDigitos(n.infNFe.ID) });

    // Cancellation: the justification, no conditions of use; without the note no issuer nor recipient.
    componente.EventoNFe().Evento.Clear();
    // The list has been emptied, so cce refers to nothing from here on and the print holds this
    // event alone.
    auto& canc = novoEvento(componente, n, TdfxTpEvento::teCancelamento);
    canc.InfEvento.detEvento.xJust = QStringLiteral("Pedido cancelado pelo cliente antes da saída");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The stream version with no note passed; the issuer block checked below shows that the loaded
    // note was found.
    danfe.ImprimirEVENTOPDF(&buffer, nullptr);
    // No note given but one loaded with the event's key: it prints with it.
    const QString caminho = pasta.filePath(QStringLiteral("canc.pdf"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(buffer.data());
    f.close();
    t = teste::TextoSimplificado(teste::TextoPDF(caminho));
    EXPECT_TRUE(t.contains(QStringLiteral("CANCELAMENTO DE NF-E")));
    EXPECT_TRUE(t.contains(QStringLiteral("Pedido cancelado pelo cliente antes da saída")));
    EXPECT_FALSE(t.contains(QStringLiteral("CONDIÇÕES DE USO")));
    EXPECT_TRUE(t.contains(QStringLiteral("EMITENTE")));

    // EPEC: the description of the note instead of the conditions of use, no correction.
    componente.EventoNFe().Evento.Clear();
    auto& epec = novoEvento(componente, n, TdfxTpEvento::teEPECNFe);
    epec.InfEvento.detEvento.dest.CNPJCPF = QStringLiteral("98765432000198");
    // Decimal point in the source, but printed the Brazilian way as 1.234,50.
    epec.InfEvento.detEvento.vNF = Decimal::fromString(u"1234.5");
    danfe.ImprimirEVENTOPDF(&n);
    t = teste::TextoSimplificado(teste::TextoPDF(danfe.ArquivoPDF()));
    EXPECT_TRUE(t.contains(QStringLiteral("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC")));
    EXPECT_TRUE(t.contains(QStringLiteral("Destinatário : 98765432000198\nValor da Nota : 1.234,50")));
    EXPECT_FALSE(t.contains(QStringLiteral("CORREÇÃO")));
    EXPECT_FALSE(t.contains(QStringLiteral("JUSTIFICATIVA")));

    componente.EventoNFe().Evento.Clear();
    // Created while the note still exists, because its key is copied from n.
    novoEvento(componente, n, TdfxTpEvento::teCancelamento);
    // From here on n must not be used. With no note loaded, the print can draw only on the event
    // and its key.
    componente.NotasFiscais().Clear();
    danfe.ImprimirEVENTOPDF();
    t = teste::TextoSimplificado(teste::TextoPDF(danfe.ArquivoPDF()));
    EXPECT_FALSE(t.contains(QStringLiteral("EMITENTE")));
    EXPECT_FALSE(t.contains(QStringLiteral("DISTRIBUIDORA")));
    // The key still holds the number and the year and month of issue, so those print even without
    // the note.
    EXPECT_TRUE(t.contains(QStringLiteral("001.234"))); // number from the key
    EXPECT_TRUE(t.contains(QStringLiteral("12/26"))); // month/year from the key
}

TEST_F(DANFe, FonteCourierUmPontoMenor)
{
    const nfe::TNFe& n = nota();
    const auto& evento = novoEvento(componente, n, TdfxTpEvento::teCCe);
    // Lays out the event in the given font and returns the family and size of its title. An empty
    // family with size 0 means that the title was not found, which the family checks below would
    // catch.
    const auto tamanho = [&](TNomeFonte nome) {
        danfe.Fonte.Nome = nome;
        for (const PaginaRelatorio& pg : Paginas_Relatorio(Layout_Evento(danfe, evento, &n, {})))
            for (const ElementoBanda& e : pg.elementos)
                if (e.texto == QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"))
                    return std::make_pair(e.fonte.family(), e.fonte.pointSizeF());
        return std::make_pair(QString(), 0.0);
    };
    const auto arial = tamanho(TNomeFonte::nfArial);
    const auto courier = tamanho(TNomeFonte::nfCourierNew);
    EXPECT_EQ(arial.first, QStringLiteral("Arial"));
    EXPECT_EQ(courier.first, QStringLiteral("Courier New"));
    // Only the difference is fixed, not the sizes, so the title's own size may change without
    // breaking this.
    EXPECT_DOUBLE_EQ(courier.second, arial.second - 1);
}

TEST_F(DANFe, InutilizacaoImpressa)
{
    auto& inut = inutilizacao(35);
    inut.TpAmb = TdfxTipoAmbiente::taHomologacao;
    inut.cStat = 102;
    inut.xMotivo = QStringLiteral("Inutilização de número homologado");
    inut.SetJustificativa(QStringLiteral("Falha no sistema pulou a numeração"));
    inut.Protocolo = QStringLiteral("135260000000777");
    // The note passed along serves the document's title, which shows its number 000.001.234; the
    // page itself has no issuer block.
    danfe.ImprimirINUTILIZACAOPDF(&nota());
    const QString arquivo = danfe.ArquivoPDF();
    // The voiding's ID without its first two letters, followed by the fixed ending.
    EXPECT_EQ(
        QFileInfo(arquivo).fileName(), QStringLiteral("35261234567800019555001000000010000000012-procInutNFe.pdf"));
    const QString t = teste::TextoSimplificado(teste::TextoPDF(arquivo));
    EXPECT_TRUE(t.contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E")));
    EXPECT_TRUE(t.contains(QStringLiteral("10 a 12")));
    EXPECT_TRUE(t.contains(QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    EXPECT_TRUE(t.contains(QStringLiteral("Falha no sistema pulou a numeração")));
    EXPECT_FALSE(t.contains(QStringLiteral("DISTRIBUIDORA"))); // never an issuer block
    const auto info = teste::InfoPDF(arquivo);
    EXPECT_EQ(info.value(QStringLiteral("Title")), QStringLiteral("Inutilização - Nota fiscal nº 000.001.234"));
    EXPECT_FALSE(info.value(QStringLiteral("Keywords")).contains(QStringLiteral("Valor total")));

    // Footer forms.
    struct Caso {
        QString sistema, usuario, creditos, esperado;
    };
    // System and user are trimmed and joined by " - ", and the dash goes when one of them is
    // missing. The credit line stands in when both are empty; with nothing set the footer is
    // empty.
    for (const Caso& c :
        QList<Caso> { { QStringLiteral(" Pellurix "), QStringLiteral("ANA"), {}, QStringLiteral("Pellurix - ANA") },
            { {}, QStringLiteral("ANA"), {}, QStringLiteral("ANA") },
            { QStringLiteral("Pellurix"), {}, {}, QStringLiteral("Pellurix") }, { {}, {}, {}, {} },
            { {}, {}, QStringLiteral("Loja Modelo"), QStringLiteral("Loja Modelo") } }) {
        // All three are assigned in each round, so nothing is carried over from the case before.
        danfe.Sistema = c.sistema;
        danfe.Usuario = c.usuario;
        danfe.LinhaCreditos = c.creditos;
        EXPECT_EQ(RodapeInutilizacao(danfe), c.esperado);
    }
}

// The moment of printing is told by the clocks of the document's state, as the times the document carries,
// whatever the workstation's zone: 15:00 UTC is 12:00 in São Paulo and 11:00 in Amazonas.
TEST_F(DANFe, HoraDaImpressaoNoFusoDoEstadoDoDocumento)
{
    // Fixes the clock for the whole process, not just for this report, so it is released at the
    // end of the test.
    plataforma::fixarRelogio(QDateTime(QDate(2026, 5, 2), QTime(15, 0), QTimeZone::utc()));
    danfe.Usuario = QStringLiteral("ANA");
    const nfe::TNFe& n = nota();
    EXPECT_TRUE(texto(n).contains(QStringLiteral("DATA / HORA DA IMPRESSÃO: 02/05/2026 12:00:00 - ANA")));

    novoEvento(componente, n, TdfxTpEvento::teCCe).InfEvento.detEvento.xCorrecao
        = QStringLiteral("Onde se lê A leia-se B");
    danfe.ImprimirEVENTOPDF(&n);
    EXPECT_TRUE(teste::TextoSimplificado(teste::TextoPDF(danfe.ArquivoPDF()))
                    .contains(QStringLiteral("DATA / HORA DA IMPRESSÃO: 02/05/2026 12:00:00 - ANA")));

    // The voiding's own state decides here: the same note n is passed, yet the hour expected is
    // 11:00 and not the 12:00 of its own prints.
    inutilizacao(13);
    danfe.ImprimirINUTILIZACAOPDF(&n);
    EXPECT_TRUE(teste::TextoSimplificado(teste::TextoPDF(danfe.ArquivoPDF()))
                    .contains(QStringLiteral("DATA E HORA DA IMPRESSÃO: 02/05/2026 11:00:00")));
    plataforma::fixarRelogio({});
}

TEST_F(DANFe, ImprimeOuVisualizaUmTrabalhoPorPedido)
{
    // The notes are not kept in variables, since the prints below run without a note and take the
    // component's whole list.
    nota();
    nota(OpcoesNFe { .numero = 1235 });
    danfe.TipoDANFE = kRetrato;
    danfe.ImprimirDANFE();
    ASSERT_EQ(destino->jobs.size(), 1);
    // One job with one page for each note, opened as a preview because MostraPreview was not
    // touched.
    EXPECT_EQ(destino->jobs.first().size(), 2);
    EXPECT_TRUE(destino->opcoes.first().visualizar);
    danfe.ImprimirDANFEPDF();
    // With several notes, ArquivoPDF() lists the written files separated by line breaks; the pdf()
    // helper prints a single note and so gets a single path.
    EXPECT_EQ(danfe.ArquivoPDF().split(QStringLiteral("\r\n")).size(), 2);
    // The cast picks the stream version; a bare nullptr would fit the one taking a note as well.
    EXPECT_THROW(danfe.ImprimirDANFEPDF(static_cast<QIODevice*>(nullptr)), nfe::EDfxNFeException);
    try {
        // Must throw. Reaching the line after it is the failure, and the handler checks that the
        // message names the method and the concrete class.
        danfe.ImprimirDANFEResumido();
        ADD_FAILURE();
    } catch (const nfe::EDfxNFeException& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("ImprimirDANFEResumido não implementado em: TDfxNFeDANFeRL"));
    }
}

// Reference page images: a person looked at them when they were made (PELLURIX_NOVAS_REFERENCIAS=1 writes
// them again).
TEST_F(DANFe, PaginasDeReferencia)
{
    struct Caso {
        int tipo;
        const char* nome;
    };
    for (const Caso& c : { Caso { kRetrato, "danfe-retrato" }, Caso { kPaisagem, "danfe-paisagem" },
             Caso { kSimplificado, "danfe-simplificado" } }) {
        const QString png = teste::RenderizaPNG(pdf(nota(OpcoesNFe { .duplicatas = 6, .volumes = 2 }), c.tipo), 60);
        const QString referencia
            = QStringLiteral(PELLURIX_REFERENCIAS_DANFCE "/") + QString::fromLatin1(c.nome) + QStringLiteral(".png");
        if (!qEnvironmentVariableIsEmpty("PELLURIX_NOVAS_REFERENCIAS")) {
            // QFile::copy does not overwrite an existing file, so the old reference has to go
            // first.
            QFile::remove(referencia);
            QFile::copy(png, referencia);
        }
        const long long diferentes = teste::PixelsDiferentes(png, referencia);
        // A negative result is not a count of pixels and would slip through the upper limit below,
        // so it is ruled out on its own.
        EXPECT_GE(diferentes, 0) << c.nome;
        // Leaves room for small differences in drawing; 400 or more differing pixels count as a
        // changed page.
        EXPECT_LT(diferentes, 400) << c.nome;
    }
}

} // namespace
} // namespace pellurix::dfe::printing
