/*
 * Pins down the exact text and alerts of the XML writer, the values the reader takes out of a
 * text, and the rewriting of a stored signature. Writer tests call wGrupo and wCampo on a TGerador
 * and compare what gathers in its text and alert list. Reader tests hand a group straight to
 * setGrupo, or set Arquivo and let rExtrai choose the group that rCampo and rAtributo then read.
 * One test joins both sides by reading back what was written, and another holds the tag index
 * against a plain text search.
 */
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/core/xml/Signature.h"
#include "shared/core/Decimal.h"
#include "shared/texto/Texto.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pellurix::dfe {
namespace {

using T = TTipoCampoXML;

// Parses the number from text, so no binary rounding comes before the writer's own; the two rows
// for 1.005 below show the difference.
QVariant dec(const char* texto)
{
    return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(texto)));
}

// Month, hour, minute and second have one digit, so missing zero padding shows up in the results,
// and day 15 cannot be taken for a month if the two are swapped.
const QDateTime kMomento(QDate(2024, 3, 15), QTime(8, 5, 9));

// Each row writes one field. A minimum size pads tcInteiro (007 stays 007 with 3 and becomes 7
// with 1) but only raises an alert for tcTexto. Text that is no number is written as zero without
// an alert, and a value that is too long is still written in full beside its alert. The date
// 1899-12-30 counts as no date, just like a null one.
TEST(XmlGerador, CampoPorTipo)
{
    const struct {
        T tipo;
        // The sizes are limits in characters. With 0 occurrences an empty or zero value leaves the
        // element out; with 1 it is written, and an empty text is an alert unless the minimum size
        // is 0.
        int minimo, maximo, ocorrencias;
        // A QVariant, so that the rows also cover the conversion from what the caller holds: int,
        // double, text, Decimal, date or time.
        QVariant valor;
        const char* xml;
        const char* alerta; // beginning of the one alert expected, or nullptr for none
    } casos[] = {
        { T::tcDec2, 1, 15, 1, 1.25, "<v>1.25</v>", nullptr }, { T::tcDec2, 1, 15, 0, 0, "", nullptr },
        { T::tcDec2, 1, 15, 1, 0, "<v>0.00</v>", nullptr },
        { T::tcDec2, 1, 15, 1, QStringLiteral("abc"), "<v>0.00</v>", nullptr },
        { T::tcDec2, 1, 15, 1, 1e300, "<v>0.00</v>", nullptr }, // beyond any amount: not a number
        { T::tcDec2, 1, 15, 1, QStringLiteral("1234,5"), "<v>1234.50</v>", nullptr },
        { T::tcDec2, 1, 15, 1, 1.005, "<v>1.00</v>", nullptr }, // the double lies just below the half
        { T::tcDec2, 1, 15, 1, dec("1.005"), "<v>1.01</v>", nullptr }, // the exact decimal does not
        { T::tcDec2, 1, 15, 1, dec("-2.345"), "<v>-2.35</v>", nullptr },
        { T::tcDec10, 1, 15, 1, dec("0.1234567891"), "<v>0.1234567891</v>", nullptr },
        { T::tcDec1, 1, 15, 1, dec("7.25"), "<v>7.3</v>", nullptr },
        { T::tcDec4, 1, 15, 0, dec("0.00001"), "<v>0.0000</v>", nullptr }, // not zero, so informed
        { T::tcDec2, 1, 4, 1, dec("12345.6"), "<v>12345.60</v>", "Tamanho maior que o máximo permitido [12345.6]" },
        { T::tcInteiro, 3, 3, 1, QStringLiteral("007"), "<v>007</v>", nullptr },
        { T::tcInteiro, 1, 3, 1, QStringLiteral("007"), "<v>7</v>", nullptr },
        { T::tcInteiro, 1, 3, 1, QStringLiteral("x"), "<v>0</v>", nullptr }, { T::tcInteiro, 1, 3, 0, 0, "", nullptr },
        { T::tcInteiro64, 1, 20, 1, Q_INT64_C(12345678901234), "<v>12345678901234</v>", nullptr },
        { T::tcTexto, 1, 60, 1, QString(), "<v/>", "Nenhum valor informado." },
        { T::tcTexto, 1, 60, 0, QString(), "", nullptr }, { T::tcTexto, 0, 60, 1, QString(), "<v/>", nullptr },
        { T::tcTexto, 2, 60, 1, QStringLiteral("a"), "<v>a</v>", "Tamanho menor que o mínimo permitido [a]" },
        { T::tcTexto, 1, 60, 1, QStringLiteral("  a  "), "<v>a</v>", nullptr },
        { T::tcDigitos, 1, 60, 1, QStringLiteral("12a"), "<v>12a</v>", "Conteúdo inválido" },
        { T::tcNumeroTexto, 4, 60, 1, QStringLiteral("12"), "<v>0012</v>", nullptr },
        { T::tcData, 1, 10, 0, QDate(1899, 12, 30), "", nullptr }, { T::tcData, 1, 10, 0, QDate(), "", nullptr },
        { T::tcData, 1, 10, 1, QDate(2024, 3, 15), "<v>2024-03-15</v>", nullptr },
        { T::tcDataHora, 1, 19, 1, kMomento, "<v>2024-03-15T08:05:09</v>", nullptr },
        { T::tcDataHoraCompacta, 1, 14, 1, kMomento, "<v>20240315080509</v>", nullptr },
        { T::tcDataCompacta, 1, 8, 1, kMomento, "<v>20240315</v>", nullptr },
        { T::tcDataBR, 1, 10, 1, kMomento, "<v>15/03/2024</v>", nullptr },
        { T::tcHora, 1, 8, 1, kMomento.time(), "<v>08:05:09</v>", nullptr },
        { T::tcHoraCompacta, 1, 6, 1, kMomento, "<v>080509</v>", nullptr },
        { T::tcHora, 1, 8, 0, QTime(0, 0), "", nullptr }, { T::tcLogico, 1, 5, 1, true, "<v>true</v>", nullptr },
        { T::tcDec7, 0, 5, 0, 3, "<v></v>", nullptr }, // no conversion: empty, and counts as informed
    };
    // A new writer per row keeps the text and the alerts of one case from running into the next.
    for (const auto& c : casos) {
        TGerador g;
        g.wCampo(c.tipo, QStringLiteral("X01"), QStringLiteral("v"), c.minimo, c.maximo, c.ocorrencias, c.valor,
            QStringLiteral("Valor"));
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromUtf8(c.xml)) << c.xml;
        if (c.alerta) {
            // ASSERT and not EXPECT, because the next check reads element 0 and must not run on an
            // empty list.
            ASSERT_EQ(g.ListaDeAlertas.size(), 1) << c.xml;
            // No group is open, so the path after TAG: is empty. Only the beginning is compared,
            // which lets the table leave out the end of a message.
            EXPECT_TRUE(
                g.ListaDeAlertas[0].startsWith(QStringLiteral("TAG: ID:X01/v(Valor) - ") + QString::fromUtf8(c.alerta)))
                << g.ListaDeAlertas[0].toStdString();
        } else {
            EXPECT_TRUE(g.ListaDeAlertas.isEmpty()) << c.xml << " " << g.ListaDeAlertas.join(u'|').toStdString();
        }
    }
}

// The options are read at each wCampo call, so one writer can change them between fields and the
// text shows every setting side by side.
TEST(XmlGerador, OpcoesDeEscrita)
{
    TGerador g;
    // Drops the decimals only when they are all zero: 12.0 becomes 12, but 12.5 keeps both places
    // as 12.50.
    g.Opcoes.SuprimirDecimais = true;
    g.wCampo(T::tcDec2, {}, QStringLiteral("a"), 1, 15, 1, 12.0);
    g.wCampo(T::tcDec2, {}, QStringLiteral("b"), 1, 15, 1, 12.5);
    g.Opcoes.SuprimirDecimais = false;
    g.Opcoes.DecimalChar = QLatin1Char(',');
    g.wCampo(T::tcDec3, {}, QStringLiteral("c"), 1, 15, 1, dec("1.5"));
    // From here an empty element is written as an opening and a closing tag instead of the short
    // form.
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    g.wCampo(T::tcTexto, {}, QStringLiteral("d"), 0, 15, 1, QString(), {}, true, QStringLiteral("x=\"1\""));
    // The blanks around the attribute text are trimmed and the writer puts in the one space needed
    // after the name.
    g.wCampo(T::tcTexto, {}, QStringLiteral("e"), 0, 15, 1, QStringLiteral("Z"), {}, true, QStringLiteral(" y=\"2\" "));
    // A negative number of occurrences leaves an empty field out just as 0 does, so f does not
    // appear in the expected text.
    g.wCampo(T::tcTexto, {}, QStringLiteral("f"), 0, 15, -1, QString(), {}, true);
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<a>12</a><b>12.50</b><c>1,500</c><d x=\"1\"></d><e y=\"2\">Z</e>"));

    TGerador validar;
    // The checks still run but nothing is written: three characters against a maximum of two give
    // the alert and an empty text.
    validar.Opcoes.SomenteValidar = true;
    validar.wCampo(T::tcTexto, QStringLiteral("B01"), QStringLiteral("v"), 1, 2, 1, QStringLiteral("abc"));
    EXPECT_EQ(validar.ArquivoFormatoXML, QString());
    EXPECT_EQ(validar.ListaDeAlertas.size(), 1);
    // An alert whose message is only blanks is ignored, so the count stays at 1.
    validar.wAlerta(QStringLiteral("B01"), QStringLiteral("v"), QString(), QStringLiteral("  "));
    EXPECT_EQ(validar.ListaDeAlertas.size(), 1);
}

TEST(XmlGerador, TextoEscapadoSemAcentos)
{
    TGerador g;
    g.Opcoes.QuebraLinha = QStringLiteral(";");
    // Several rules meet in one value: accents go, the ordinal sign becomes a plain a, the double
    // space shrinks to one, the ampersand is escaped and CR LF turns into the semicolon set above.
    g.wCampo(T::tcTexto, {}, QStringLiteral("xObs"), 1, 60, 1, QStringLiteral("Pão  & café\r\n2ª linha"));
    // The false says that the text is already escaped: it goes in as it is, keeping both its tags
    // and its accents.
    g.wCampo(T::tcTexto, {}, QStringLiteral("xCru"), 1, 60, 1, QStringLiteral("<b>já escapado</b>"), {}, false);
    EXPECT_EQ(
        g.ArquivoFormatoXML, QStringLiteral("<xObs>Pao &amp; cafe;2a linha</xObs><xCru><b>já escapado</b></xCru>"));
}

TEST(XmlGerador, GruposPrefixoEIdentacao)
{
    TGerador g;
    // The prefix is put on opening and closing tags of groups and fields alike but not on
    // attributes; callers go on passing bare names.
    g.Prefixo = QStringLiteral("ns2:");
    g.wGrupo(QStringLiteral("infEvento Id=\"ID1\""));
    g.wCampo(T::tcInteiro, {}, QStringLiteral("cOrgao"), 2, 2, 1, 91);
    g.wGrupo(QStringLiteral("/infEvento"));
    EXPECT_EQ(
        g.ArquivoFormatoXML, QStringLiteral("<ns2:infEvento Id=\"ID1\"><ns2:cOrgao>91</ns2:cOrgao></ns2:infEvento>"));

    TGerador i;
    // Every element gets a line of its own ended by CR LF, the last one included. Closing a group
    // steps the level back before writing, so </a> lines up with <a>.
    i.Opcoes.IdentarXML = true;
    i.Opcoes.TamanhoIdentacao = 2;
    i.wGrupo(QStringLiteral("a"));
    i.wCampo(T::tcTexto, {}, QStringLiteral("b"), 0, 5, 1, QString(), {}, true, QStringLiteral("x=\"1\""));
    i.wCampo(T::tcTexto, {}, QStringLiteral("c"), 0, 5, 1, QStringLiteral("1"));
    i.wGrupo(QStringLiteral("/a"));
    EXPECT_EQ(i.ArquivoFormatoXML, QStringLiteral("<a>\r\n  <b/>\r\n  <c>1</c>\r\n</a>\r\n"));
}

TEST(XmlGerador, CaminhoDosGruposNosAlertas)
{
    TGerador g;
    // An entry is the tag name with the start of its first attribute. NFe and infNFe match here,
    // so they are still written to the XML but never show up in the path of an alert.
    g.TagsForaDoNivel = QStringLiteral("|?xml version|NFe xmlns|infNFe versao|obsCont|obsFisco|");
    g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe1\""));
    g.wGrupo(QStringLiteral("ide"));
    g.wCampo(T::tcTexto, QStringLiteral("B21"), QStringLiteral("tpImp"), 1, 1, 1, QString(), QStringLiteral("Formato"));
    g.wGrupo(QStringLiteral("/ide"));
    // The group enters the path with its attributes, so the alert for cProd tells which item it
    // belongs to.
    g.wGrupo(QStringLiteral("det nItem=\"1\""));
    g.wGrupo(QStringLiteral("prod"));
    g.wCampo(T::tcTexto, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QString(), QStringLiteral("Código"));
    g.wGrupo(QStringLiteral("/prod"));
    g.wGrupo(QStringLiteral("/det"));
    // By now ide, prod and det are closed and only the groups kept out of the path remain open, so
    // this alert has an empty path. It proves that closing a group takes it off again.
    g.wCampo(T::tcTexto, QStringLiteral("Z01"), QStringLiteral("x"), 1, 60, 1, QString(), QStringLiteral("X"));
    ASSERT_EQ(g.ListaDeAlertas.size(), 3);
    EXPECT_EQ(g.ListaDeAlertas[0], QStringLiteral("TAG:<ide> ID:B21/tpImp(Formato) - Nenhum valor informado."));
    EXPECT_EQ(g.ListaDeAlertas[1],
        QStringLiteral("TAG:<det nItem=\"1\"><prod> ID:I02/cProd(Código) - Nenhum valor informado."));
    EXPECT_EQ(g.ListaDeAlertas[2], QStringLiteral("TAG: ID:Z01/x(X) - Nenhum valor informado."));
}

// The number is cleaned of punctuation first and its size then chooses the element. Letters are
// accepted in a CNPJ: 12.ABC.345/01DE-35 passes its check digits, and with 36 at the end it gives
// one alert but is still written.
TEST(XmlGerador, CNPJeCPF)
{
    const struct {
        const char* valor;
        // An empty mandatory number is written as fourteen zeros when zeros is true and raises an
        // alert; when it is not mandatory, nothing is written and there is no alert.
        bool obrigatorio, zeros;
        const char* xml;
        int alertas;
    } casos[] = {
        { "529.982.247-25", true, true, "<CPF>52998224725</CPF>", 0 },
        { "11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", 0 },
        { "", true, true, "<CNPJ>00000000000000</CNPJ>", 1 }, { "", false, true, "", 0 },
        { "1234567890123", false, false, "<CNPJ>1234567890123</CNPJ>", 2 }, // 13 digits: invalid and neither size
        { "12.ABC.345/01DE-35", true, true, "<CNPJ>12ABC34501DE35</CNPJ>", 0 },
        { "12.ABC.345/01DE-36", true, true, "<CNPJ>12ABC34501DE36</CNPJ>", 1 }, // mistyped: still a CNPJ
    };
    for (const auto& c : casos) {
        TGerador g;
        g.wCampoCNPJCPF(
            QStringLiteral("C02"), QStringLiteral("C02a"), QString::fromLatin1(c.valor), c.obrigatorio, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromLatin1(c.xml)) << c.valor;
        EXPECT_EQ(g.ListaDeAlertas.size(), c.alertas) << c.valor << " " << g.ListaDeAlertas.join(u'|').toStdString();
    }
    TGerador g;
    // The third argument decides what becomes of the number. With 1058 an empty one leaves no
    // element but two alerts; with 249 below, the text 123 is dropped and an empty element is
    // written.
    g.wCampoCNPJ(QStringLiteral("E02"), QString(), 1058, false);
    EXPECT_EQ(g.ArquivoFormatoXML, QString());
    ASSERT_EQ(g.ListaDeAlertas.size(), 2); // not digits, and not a CNPJ
    EXPECT_TRUE(g.ListaDeAlertas.last().endsWith(QStringLiteral("E02/CNPJ(CNPJ(MF)) - Conteúdo inválido.")));
    g.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("123"), 249, true);
    // The text holds this one element only, which also confirms that the first call wrote nothing.
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<CNPJ/>"));
}

TEST(XmlGerador, ArquivoTXTNaMesmaPassada)
{
    TGerador g;
    // Each layout line starts with a group ID in angle brackets, then the record name and the
    // field names, each ended by a diaeresis mark. The second argument of wGrupo picks the line,
    // and the fields written to the XML fill their places in it by name.
    g.LayoutArquivoTXT = { QStringLiteral("<A01>A|versao¨|^ID^"), QStringLiteral("<B01>B|cUF¨|cNF¨|natOp¨"),
        QStringLiteral("<E01>E|xNome¨|IE¨"), QStringLiteral("<W02>ICMSTOT|vBC¨|vNF¨") };
    // The ID matches without regard to case (a01 finds A01), and the versao in the line is filled
    // from the attribute of the tag.
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\""), QStringLiteral("a01"));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(T::tcInteiro, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    // Both outputs get the same formatted value: the padding to eight digits appears in the text
    // file too. natOp is never written, so its place after the last bar stays empty.
    g.wCampo(T::tcInteiro, QStringLiteral("B03"), QStringLiteral("cNF"), 8, 8, 1, 123);
    g.wGrupo(QStringLiteral("/ide"));
    // This group closes without a single field, and its E line is missing from the expected text.
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("E01"));
    g.wGrupo(QStringLiteral("/emit"));
    g.wGrupo(QStringLiteral("ICMSTot"), QStringLiteral("W02"));
    g.wCampo(T::tcDec2, QStringLiteral("W03"), QStringLiteral("vBC"), 1, 15, 1, 0);
    g.wCampo(T::tcDec2, QStringLiteral("W16"), QStringLiteral("vNF"), 1, 15, 1, 10);
    g.wGrupo(QStringLiteral("/ICMSTot"));
    g.wGrupo(QStringLiteral("/infNFe"));
    // Puts the given ID in place of ^ID^ and has to come last, after all the groups that fill the
    // lines. Records are joined by CR LF, with none after the last.
    g.FinalizarTXT(QStringLiteral("NFe35"));
    EXPECT_EQ(g.ArquivoFormatoTXT, QStringLiteral("A|4.00|NFe35\r\nB|35|00000123|\r\nICMSTOt|0.00|10.00"));
    EXPECT_TRUE(g.ArquivoFormatoXML.startsWith(QStringLiteral("<infNFe versao=\"4.00\"><ide><cUF>35</cUF>")));
}

TEST(XmlLeitor, CamposDoGrupo)
{
    TLeitor l;
    // setGrupo makes this text the current group directly, with no Arquivo and no rExtrai before
    // it.
    l.setGrupo(
        QStringLiteral("<ide><cUF>53</cUF><dhEmi>2024-03-15T08:05:09-03:00</dhEmi><vNF>1234,50</vNF>"
                       "<n>-5</n><nProt versao=\"1\">123</nProt><x>&amp;lt;</x><dt>15/03/2024 08:05</dt></ide>"));
    // Tag names are matched without regard to case: cuf finds cUF.
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("cuf")).toInt(), 53);
    // The offset at the end is not applied: the time read is 08:05:09 as written, without a shift
    // to another zone.
    EXPECT_EQ(l.rCampo(T::tcDataHora, QStringLiteral("dhEmi")).toDateTime(), kMomento);
    EXPECT_EQ(l.rCampo(T::tcDec2, QStringLiteral("vNF")).value<Decimal>(), Decimal::fromString(u"1234.5"));
    // An integer is read without its sign, so -5 gives 5.
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("n")).toInt(), 5);
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("nProt")).toString(), QStringLiteral("123"));
    // Entities are undone exactly once: the escaped ampersand becomes a plain one and the lt;
    // after it stays text. A second pass would turn it into a "<".
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("x")).toString(), QStringLiteral("&lt;"));
    // The Brazilian day-first form is accepted as well, and the missing seconds count as zero.
    EXPECT_EQ(l.rCampo(T::tcDataHora, QStringLiteral("dt")).toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(8, 5)));
    // A missing field is no error; it reads as the empty value of its type: empty text, zero or a
    // null date.
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("ausente")).toString(), QString());
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("ausente")).toInt(), 0);
    EXPECT_TRUE(l.rCampo(T::tcData, QStringLiteral("ausente")).toDate().isNull());
    // The third argument names a tag where the search ends. cUF stands before dhEmi and is found;
    // vNF stands after it and reads as zero.
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("cUF"), QStringLiteral("dhEmi")).toInt(), 53);
    EXPECT_EQ(l.rCampo(T::tcDec2, QStringLiteral("vNF"), QStringLiteral("dhEmi")).value<Decimal>(), Decimal());
    // The reader has no conversion for this type and throws instead of returning an empty value.
    EXPECT_THROW(l.rCampo(T::tcLogico, QStringLiteral("x")), EDfxDFeException);

    l.setGrupo(QStringLiteral("<a>Straße</a><b>7</b>")); // upper-casing "ß" would shift every offset after it
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("b")).toInt(), 7);
    l.setGrupo(QStringLiteral("<d>99x01</d>"));
    // Unlike a missing date, one that is present but cannot be read throws.
    EXPECT_THROW(l.rCampo(T::tcData, QStringLiteral("d")), EDfxDFeException);

    // Amounts are now digits with the last two as decimals: 123450 is 1234.50 and 5 is 0.05. The
    // setting stays on for every later read with this reader.
    l.FloatIsIntString = true;
    l.setGrupo(QStringLiteral("<a>123450</a><b>5</b>"));
    EXPECT_EQ(l.rCampo(T::tcDec2, QStringLiteral("a")).value<Decimal>(), Decimal::fromString(u"1234.5"));
    EXPECT_EQ(l.rCampo(T::tcDec2, QStringLiteral("b")).value<Decimal>(), Decimal::fromString(u"0.05"));
}

// Level 1 searches Arquivo, and each deeper level searches the text kept by the one above it, so
// the levels must be extracted from the outside in. The fourth argument of rExtrai is the
// occurrence, counted from 1.
TEST(XmlLeitor, GruposPorNivelEOcorrencia)
{
    TLeitor l;
    l.Arquivo = QStringLiteral("<NFe><infNFe versao=\"4.00\" Id='NFe35'><det nItem=\"1\"><v>1</v></det>"
                               "<det nItem=\"2\"><v>2</v></det><ns2:x><ns2:y>9</ns2:y></ns2:x></infNFe></NFe>");
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("infNFe")).isEmpty());
    // Attribute values are found in single quotes, as here, as well as in double quotes.
    EXPECT_EQ(l.rAtributo(QStringLiteral("Id")), QStringLiteral("NFe35"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao")), QStringLiteral("4.00"));
    // The second argument says from which tag on to look; the first det answers, hence 1.
    EXPECT_EQ(l.rAtributo(QStringLiteral("nItem"), QStringLiteral("<det")), QStringLiteral("1"));
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), {}, 2), QStringLiteral("<det nItem=\"2\"><v>2</v></det>"));
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("v")).toInt(), 2);
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), {}, 3), QString());
    // A failed extraction empties the current group, so later reads give zero and not the values
    // of the item read before.
    EXPECT_EQ(l.Grupo(), QString());
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("v")).toInt(), 0);
    // Level 2 still holds the item read before: level 3 extracts from it.
    EXPECT_EQ(l.rExtrai(3, QStringLiteral("v")), QStringLiteral("<v>2</v>"));
    // Asked for a bare prefix, the reader opens at <ns2:x and closes at the first </ns2:, so the
    // text ends right after those characters.
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("ns2")), QStringLiteral("<ns2:x><ns2:y>9</ns2:"));
    // The number of levels is limited, and one beyond the limit throws instead of returning an
    // empty text.
    EXPECT_THROW(l.rExtrai(11, QStringLiteral("v")), EDfxDFeException);

    // Items read one after another continue the search; a new text starts it again.
    l.Arquivo = QStringLiteral("<infNFe><det nItem=\"1\"><v>7</v></det><det nItem=\"2\"><v>8</v></det></infNFe>");
    l.rExtrai(1, QStringLiteral("infNFe"));
    // The order covers a step ahead, the same item twice, a step back and ahead again. Item k
    // holds the value 6 + k, so a search continued from a bad position gives another number.
    for (const int k : { 1, 2, 2, 1, 2 }) {
        l.rExtrai(2, QStringLiteral("det"), {}, k);
        EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("v")).toInt(), 6 + k);
    }
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), {}, 3), QString());
    // Jumping ahead and back over three items; the last ends with no closing tag.
    l.Arquivo = QStringLiteral("<infNFe><det nItem=\"1\"><v>7</v></det><det nItem=\"2\"><v>8</v></det>"
                               "<det nItem=\"3\"><v>9</v></det:x></infNFe>");
    // Needed again after every new Arquivo, because level 2 searches what level 1 holds and not
    // the file text.
    l.rExtrai(1, QStringLiteral("infNFe"));
    for (const int k : { 1, 3, 2, 3, 1, 2, 3 }) {
        l.rExtrai(2, QStringLiteral("det"), {}, k);
        EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("v")).toInt(), 6 + k) << k;
    }
    // The loop ends on item 3, whose end is </det:x>; the text is cut after the colon, as with the
    // bare prefix above.
    EXPECT_EQ(l.Grupo(), QStringLiteral("<det nItem=\"3\"><v>9</v></det:"));
    EXPECT_EQ(l.rExtrai(2, QStringLiteral("det"), {}, 4), QString());
}

// The reader finds tags through an index of the group: its answers must be those of searching the
// group in capitals, for every name and starting point, on texts with the odd shapes a document may
// take (CDATA holding tags, a "<" that opens nothing, nested and repeated names, prefixes, attributes).
TEST(XmlLeitor, IndiceDeTagsComoABusca)
{
    const QString textos[] = {
        QStringLiteral("<det nItem=\"1\"><prod><cProd>1</cProd><xProd>a<b</xProd></prod><cProd>2</cProd></det>"),
        QStringLiteral("<a><a>x</a></A><![CDATA[<a>y</a>]]><ns2:a>z</ns2:a><a >w</a><>< a></a ></>"),
        QStringLiteral("x<<b>><b/><B>1</b></B></b><c>ç</c><C>Ç</C>"),
        QString(),
    };
    // Besides plain names in both cases there are some that no tag can have: the empty name, a
    // trailing space, a slash or a "<" inside. The name with an attribute matches because the
    // comparison takes the whole text between the brackets.
    const QString nomes[] = { QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("cProd"),
        QStringLiteral("CPROD"), QStringLiteral("ns2:a"), QStringLiteral("a "), QStringLiteral(""),
        QStringLiteral("/a"), QStringLiteral("b/"), QStringLiteral("c"), QStringLiteral("<b"), QStringLiteral("ç"),
        QStringLiteral("det nItem=\"1\""), QStringLiteral("ausente") };
    for (const QString& texto : textos) {
        // Positions in the capital copy are compared with positions in the original, which works
        // only while capitals keep the length. No sample may hold a letter such as "ß", which
        // becomes two.
        const QString maiusculo = maiusculas(texto);
        for (const QString& nome : nomes) {
            const QString n = maiusculas(nome);
            // A fresh index per name and one shared by all questions, asked in a different order.
            IndiceTags compartilhado;
            compartilhado.reiniciar(texto);
            // Starts at the very end of the text, where nothing can be found, and goes back to 0,
            // so the shared index cannot rely on starting points that only grow. For the empty
            // text this is a single round at 0.
            for (qsizetype desde = texto.size(); desde >= 0; --desde) {
                IndiceTags novo;
                novo.reiniciar(texto);
                // Only a tag without attributes fits this pattern: det does not find the first
                // sample's opening tag. Both the search and the index answer -1 when there is
                // nothing.
                const qsizetype abre = maiusculo.indexOf(QLatin1Char('<') + n + QLatin1Char('>'), desde);
                const qsizetype fecha = maiusculo.indexOf(QStringLiteral("</") + n + QLatin1Char('>'), desde);
                EXPECT_EQ(novo.abertura(nome, desde), abre) << texto.toStdString() << " " << nome.toStdString();
                EXPECT_EQ(novo.fechamento(nome, desde), fecha) << texto.toStdString() << " " << nome.toStdString();
                EXPECT_EQ(compartilhado.fechamento(nome, desde), fecha) << texto.toStdString();
                EXPECT_EQ(compartilhado.abertura(nome, desde), abre) << texto.toStdString();
            }
        }
    }
}

TEST(XmlLeitor, CarregarArquivo)
{
    QTemporaryDir pasta;
    QFile f(pasta.filePath(QStringLiteral("a.xml")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Mixes a bare LF with a CR LF and leaves the last line open, to show what loading does to
    // line ends; the escaped bytes are "ã" in UTF-8.
    f.write("<a>\n<b>S\xc3\xa3o</b>\r\n</a>");
    // Closing flushes the buffer; without it the reader could find the file still empty.
    f.close();
    TLeitor l;
    EXPECT_TRUE(l.CarregarArquivo(f.fileName()));
    // Both kinds of line end become CR LF, and one is added after the last line. The accent proves
    // that the bytes were decoded as UTF-8.
    EXPECT_EQ(l.Arquivo, QStringLiteral("<a>\r\n<b>São</b>\r\n</a>\r\n"));
    // A file that is not there throws Erro, so the caller does not learn of it through a false
    // return.
    EXPECT_THROW(l.CarregarArquivo(pasta.filePath(QStringLiteral("nada.xml"))), Erro);
}

// What the writer writes, the reader reads back: every field type, with accents kept, optional fields
// left out, empty elements and attributes.
TEST(XmlIdaEVolta, TodosOsTiposDeCampo)
{
    TGerador g;
    // Accents are removed by default, and José would come back as Jose.
    g.Opcoes.RetirarAcentos = false;
    g.wGrupo(QStringLiteral("doc versao=\"1.00\""));
    g.wCampo(T::tcTexto, {}, QStringLiteral("xNome"), 1, 60, 1, QStringLiteral("José & Conceição <Ltda>"));
    g.wCampo(T::tcTexto, {}, QStringLiteral("xVazio"), 0, 60, 1, QString());
    g.wCampo(T::tcTexto, {}, QStringLiteral("xOpcional"), 0, 60, 0, QString());
    g.wCampo(T::tcInteiro, {}, QStringLiteral("nNF"), 1, 9, 1, 123456789);
    g.wCampo(T::tcInteiro64, {}, QStringLiteral("NSU"), 15, 15, 1, Q_INT64_C(123456789012345));
    g.wCampo(T::tcDigitos, {}, QStringLiteral("cEAN"), 8, 14, 1, QStringLiteral("7891234567895"));
    // Padded to seven digits as 0053001. It is read back as text below, since an integer would
    // lose the two zeros.
    g.wCampo(T::tcNumeroTexto, {}, QStringLiteral("cMun"), 7, 7, 1, QStringLiteral("53001"));
    // Each number has just as many decimals as the type at the same index allows, so nothing is
    // rounded and equality can be exact. The two arrays run in parallel, and the loops count to 8;
    // all of them must grow together.
    const char* decimais[] = { "1.2", "12.25", "1.125", "0.0001", "3.14159", "2.718281", "0.12345678", "9.0000000001" };
    const T tiposDec[] = { T::tcDec1, T::tcDec2, T::tcDec3, T::tcDec4, T::tcDec5, T::tcDec6, T::tcDec8, T::tcDec10 };
    for (int i = 0; i < 8; ++i)
        g.wCampo(tiposDec[i], {}, QStringLiteral("d%1").arg(i), 1, 20, 1, dec(decimais[i]));
    g.wCampo(T::tcDec2, {}, QStringLiteral("vOpcional"), 1, 15, 0, 0);
    g.wCampo(T::tcData, {}, QStringLiteral("dEmi"), 10, 10, 1, kMomento.date());
    g.wCampo(T::tcDataHora, {}, QStringLiteral("dhEmi"), 19, 19, 1, kMomento);
    g.wCampo(T::tcHora, {}, QStringLiteral("hSai"), 8, 8, 1, kMomento.time());
    g.wCampo(T::tcDataCompacta, {}, QStringLiteral("dc"), 8, 8, 1, kMomento);
    g.wCampo(T::tcHoraCompacta, {}, QStringLiteral("hc"), 6, 6, 1, kMomento);
    g.wCampo(T::tcDataBR, {}, QStringLiteral("dbr"), 10, 10, 1, kMomento);
    g.wCampo(T::tcDataHoraCompacta, {}, QStringLiteral("dhc"), 14, 14, 1, kMomento);
    g.wCampo(T::tcTexto, {}, QStringLiteral("nProt"), 1, 15, 1, QStringLiteral("135240000012345"), {}, true,
        QStringLiteral("dhRecbto=\"2024-03-15\""));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("529.982.247-25"));
    g.wGrupo(QStringLiteral("/doc"));
    EXPECT_TRUE(g.ListaDeAlertas.isEmpty()) << g.ListaDeAlertas.join(u'\n').toStdString();

    TLeitor l;
    // The text is the only thing that passes from writer to reader; no option or state of the
    // writer reaches it.
    l.Arquivo = g.ArquivoFormatoXML;
    ASSERT_FALSE(l.rExtrai(1, QStringLiteral("doc")).isEmpty());
    EXPECT_EQ(l.rAtributo(QStringLiteral("versao")), QStringLiteral("1.00"));
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("xNome")).toString(), QStringLiteral("José & Conceição <Ltda>"));
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("xVazio")).toString(), QString());
    // rCampo gives an empty text both for an empty element and for a missing one, so only the text
    // of the group can show that the optional field was left out.
    EXPECT_FALSE(l.Grupo().contains(QStringLiteral("xOpcional")));
    EXPECT_EQ(l.rCampo(T::tcInteiro, QStringLiteral("nNF")).toInt(), 123456789);
    EXPECT_EQ(l.rCampo(T::tcInteiro64, QStringLiteral("NSU")).toLongLong(), Q_INT64_C(123456789012345));
    EXPECT_EQ(l.rCampo(T::tcDigitos, QStringLiteral("cEAN")).toString(), QStringLiteral("7891234567895"));
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("cMun")).toString(), QStringLiteral("0053001"));
    for (int i = 0; i < 8; ++i) {
        const T leitura = tiposDec[i] == T::tcDec1 ? T::tcDec2 : tiposDec[i]; // the reader has no one-place type
        EXPECT_EQ(l.rCampo(leitura, QStringLiteral("d%1").arg(i)).value<Decimal>(),
            Decimal::fromString(QString::fromLatin1(decimais[i])))
            << decimais[i];
    }
    EXPECT_FALSE(l.Grupo().contains(QStringLiteral("vOpcional")));
    EXPECT_EQ(l.rCampo(T::tcData, QStringLiteral("dEmi")).toDate(), kMomento.date());
    EXPECT_EQ(l.rCampo(T::tcDataHora, QStringLiteral("dhEmi")).toDateTime(), kMomento);
    EXPECT_EQ(l.rCampo(T::tcHora, QStringLiteral("hSai")).toTime(), kMomento.time());
    EXPECT_EQ(l.rCampo(T::tcDataCompacta, QStringLiteral("dc")).toDate(), kMomento.date());
    EXPECT_EQ(l.rCampo(T::tcHoraCompacta, QStringLiteral("hc")).toTime(), kMomento.time());
    EXPECT_EQ(l.rCampo(T::tcDataBR, QStringLiteral("dbr")).toDate(), kMomento.date());
    EXPECT_EQ(l.rCampo(T::tcDataHoraCompacta, QStringLiteral("dhc")).toDateTime(), kMomento);
    EXPECT_EQ(l.rCampo(T::tcTexto, QStringLiteral("nProt")).toString(), QStringLiteral("135240000012345"));
    // No tag is named, yet the attribute is found on nProt, an inner element, and not only on the
    // one that opens the group.
    EXPECT_EQ(l.rAtributo(QStringLiteral("dhRecbto")), QStringLiteral("2024-03-15"));
    // Finds the number under whichever of the two elements is there; this document has only a CPF.
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("52998224725"));
}

TEST(XmlSignature, ReescreveAAssinaturaGuardada)
{
    TSignature guardada;
    guardada.URI = QStringLiteral("#NFe35");
    guardada.DigestValue = QStringLiteral("ZGln+/=");
    guardada.SignatureValue = QStringLiteral("c2ln");
    TSignature s;
    // Copies the stored values, so that the new object can write the signature without the old
    // one.
    s.Assign(guardada);
    // Left in on purpose: GerarXML has to start from an empty text, or this would come before the
    // signature.
    s.Gerador.ArquivoFormatoXML = QStringLiteral("resto de outra escrita");
    EXPECT_TRUE(s.GerarXML());
    // The values go out as they were stored, with no new digest worked out. The certificate was
    // never set and is written as an open and close pair without causing an alert, since GerarXML
    // returned true.
    EXPECT_EQ(s.Gerador.ArquivoFormatoXML,
        QStringLiteral(
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
            "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
            "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
            "<Reference URI=\"#NFe35\"><Transforms>"
            "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
            "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
            "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
            "<DigestValue>ZGln+/=</DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>"
            "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>"));

    // Indented, the nesting closes where it opened; a value over 999 characters is an alert.
    s.Gerador.Opcoes.IdentarXML = true;
    // One character over the limit of 999. GerarXML reports the alert by returning false but still
    // writes the text, which the next lines examine.
    s.X509Certificate = QString(1000, QLatin1Char('A'));
    EXPECT_FALSE(s.GerarXML());
    // A level other than 0 would mean a group opened and not closed, and would shift whatever this
    // writer writes next.
    EXPECT_EQ(s.Gerador.Opcoes.NivelIdentacao, 0);
    // The text ends in CR LF, so the split leaves an empty last piece; without SkipEmptyParts,
    // last() would return that and not the closing tag.
    const QStringList linhas = s.Gerador.ArquivoFormatoXML.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.first(), QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    EXPECT_EQ(linhas.last(), QStringLiteral("</Signature>"));
    // SignedInfo is one level inside Signature, hence three spaces.
    EXPECT_TRUE(linhas.contains(QStringLiteral("   </SignedInfo>")));
}

} // namespace
} // namespace pellurix::dfe
