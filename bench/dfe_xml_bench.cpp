// Writing and reading back an invoice-sized document (500 items of 30 fields) with the fiscal XML writer
// and reader, against libxml2's own text writer and streaming reader doing the same (same values, same
// conversions of numbers and dates). Run by hand:
//   dfe_xml_bench [items] [rounds]
#include "TamanhoBench.h"
#include "dfe/core/xml/Gerador.h"
#include "dfe/core/xml/Leitor.h"
#include "dfe/core/xml/XmlBase.h"
#include "dfe/core/xml/XmlDocument.h"
#include "dfe/core/xml/XmlWriter.h"
#include "shared/core/Decimal.h"

#include <QDateTime>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libxml/xmlreader.h>
#include <libxml/xmlwriter.h>
#include <vector>

using namespace pellurix;
using namespace pellurix::dfe;

namespace {

// Writes and reads one generated set of items through three pairs: TGerador with TLeitor,
// TDfxXmlWriter with the document model, and libxml2's writer with its reader. kCampos drives them
// all: its order fixes the order of the values in an Item and of the elements written, and its
// Tipo picks each conversion. main builds one document per pair first, then times writing and
// reading separately through melhorMs. Two of the readers find a field's kind by position alone,
// so the order of kCampos must hold from generation to reading.
enum class Tipo { Texto, Inteiro, Dec2, Dec4, Dec10, Data, DataHora, Digitos };

struct Campo {
    const char* nome;
    Tipo tipo;
};

// 30 fields per item: the kinds and proportions of an NF-e item (texts, codes, quantities, amounts, dates).
const Campo kCampos[30] = { { "cProd", Tipo::Texto }, { "cEAN", Tipo::Digitos }, { "xProd", Tipo::Texto },
    { "NCM", Tipo::Digitos }, { "CEST", Tipo::Digitos }, { "CFOP", Tipo::Inteiro }, { "uCom", Tipo::Texto },
    { "qCom", Tipo::Dec4 }, { "vUnCom", Tipo::Dec10 }, { "vProd", Tipo::Dec2 }, { "cEANTrib", Tipo::Digitos },
    { "uTrib", Tipo::Texto }, { "qTrib", Tipo::Dec4 }, { "vUnTrib", Tipo::Dec10 }, { "vFrete", Tipo::Dec2 },
    { "vDesc", Tipo::Dec2 }, { "indTot", Tipo::Inteiro }, { "xPed", Tipo::Texto }, { "nItemPed", Tipo::Inteiro },
    { "orig", Tipo::Inteiro }, { "CST", Tipo::Digitos }, { "vBC", Tipo::Dec2 }, { "pICMS", Tipo::Dec4 },
    { "vICMS", Tipo::Dec2 }, { "vPIS", Tipo::Dec2 }, { "vCOFINS", Tipo::Dec2 }, { "dFab", Tipo::Data },
    { "dVal", Tipo::DataHora }, { "nLote", Tipo::Texto }, { "infAdProd", Tipo::Texto } };

// Only meaningful for the three decimal kinds: every kind other than Dec2 and Dec4 gets 10, and
// textoDoValor calls it for decimals alone.
int casas(Tipo t)
{
    return t == Tipo::Dec2 ? 2 : t == Tipo::Dec4 ? 4 : 10;
}

// Maps the bench's kinds one to one onto those of TGerador and TLeitor. The return after the
// switch is reached only by a value outside the enum.
TTipoCampoXML tipoGerador(Tipo t)
{
    switch (t) {
    case Tipo::Texto:
        return TTipoCampoXML::tcTexto;
    case Tipo::Inteiro:
        return TTipoCampoXML::tcInteiro;
    case Tipo::Dec2:
        return TTipoCampoXML::tcDec2;
    case Tipo::Dec4:
        return TTipoCampoXML::tcDec4;
    case Tipo::Dec10:
        return TTipoCampoXML::tcDec10;
    case Tipo::Data:
        return TTipoCampoXML::tcData;
    case Tipo::DataHora:
        return TTipoCampoXML::tcDataHora;
    case Tipo::Digitos:
        return TTipoCampoXML::tcDigitos;
    }
    return TTipoCampoXML::tcTexto;
}

// The same mapping for the document model. A new kind has to be added here, in tipoGerador and in
// the value switches, or it falls back to text.
TDfxTipoCampo tipoModelo(Tipo t)
{
    switch (t) {
    case Tipo::Texto:
        return TDfxTipoCampo::txTexto;
    case Tipo::Inteiro:
        return TDfxTipoCampo::txInteiro;
    case Tipo::Dec2:
        return TDfxTipoCampo::txDec2;
    case Tipo::Dec4:
        return TDfxTipoCampo::txDec4;
    case Tipo::Dec10:
        return TDfxTipoCampo::txDec10;
    case Tipo::Data:
        return TDfxTipoCampo::txData;
    case Tipo::DataHora:
        return TDfxTipoCampo::txDataHora;
    case Tipo::Digitos:
        return TDfxTipoCampo::txDigitos;
    }
    return TDfxTipoCampo::txTexto;
}

using Item = std::vector<QVariant>;

// Values depend on the item and often on the field, so items are not copies of one another. For
// item 0, CFOP at index 5 is 1005, and vProd at index 9 is 12354 units with two places, 123.54.
std::vector<Item> gerarItens(int quantidade)
{
    std::vector<Item> itens;
    const QDateTime base(QDate(2024, 3, 15), QTime(8, 5, 9));
    for (int i = 0; i < quantidade; ++i) {
        Item item;
        for (int c = 0; c < 30; ++c) {
            switch (kCampos[c].tipo) {
            case Tipo::Texto:
                // The ampersand forces escaping, and the accents and the dash take several bytes
                // in UTF-8, so text costs what real descriptions cost.
                item.push_back(QStringLiteral("Pão de queijo & café nº %1 – coleção %2").arg(i).arg(c));
                break;
            case Tipo::Inteiro:
                item.push_back(1000 + i * 7 + c);
                break;
            case Tipo::Dec2:
                item.push_back(QVariant::fromValue(Decimal::fromUnidades(12345 + i * 31 + c, 2)));
                break;
            case Tipo::Dec4:
                item.push_back(QVariant::fromValue(Decimal::fromUnidades(15000 + i, 4)));
                break;
            case Tipo::Dec10:
                // Ten places turn 129000000001 into 12.9000000001. The literal is beyond 32 bits.
                item.push_back(QVariant::fromValue(Decimal::fromUnidades(129000000001LL + i, 10)));
                break;
            case Tipo::Data:
                item.push_back(base.date().addDays(i));
                break;
            case Tipo::DataHora:
                // One hour later per item: item 20 falls on 16 March at 04:05:09.
                item.push_back(base.addSecs(i * 3600));
                break;
            case Tipo::Digitos:
                item.push_back(QString::number(7891000000000LL + i));
                break;
            }
        }
        itens.push_back(std::move(item));
    }
    return itens;
}

// Results are added to a volatile so the compiler cannot drop the measured work as unused.
volatile long long g_sumidouro = 0;

// Runs the body once untimed as warm-up, then keeps the fastest round, which is the one least
// disturbed by the rest of the machine: 12, 10 and 11 ms give 10. With no rounds the starting
// 1e300 is returned.
double melhorMs(int rodadas, const std::function<long long()>& corpo)
{
    g_sumidouro = g_sumidouro + corpo();
    double melhor = 1e300;
    for (int r = 0; r < rodadas; ++r) {
        const auto inicio = std::chrono::steady_clock::now();
        g_sumidouro = g_sumidouro + corpo();
        melhor = std::min(
            melhor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    return melhor;
}

// What a reader does with a field's text: the typed value.
long long converter(Tipo t, const QString& texto)
{
    switch (t) {
    case Tipo::Texto:
    case Tipo::Digitos:
        return texto.size();
    case Tipo::Inteiro:
        return texto.toInt();
    case Tipo::Dec2:
    case Tipo::Dec4:
    case Tipo::Dec10:
        // Text that does not parse counts as zero instead of stopping the run.
        return Decimal::parse(texto).value_or(Decimal()).parteInteira();
    case Tipo::Data:
        return QDate::fromString(texto, Qt::ISODate).day();
    case Tipo::DataHora:
        // The first 19 characters are the date and time without a zone suffix: 2024-03-15T08:05:09
        // adds 8.
        return QDateTime::fromString(texto.left(19), Qt::ISODate).time().hour();
    }
    return 0;
}

// Does for libxml2 what the other writers do themselves, turning typed values into text, so that
// its time includes that work. Integers, digits and texts take the default branch.
QString textoDoValor(Tipo t, const QVariant& v)
{
    switch (t) {
    case Tipo::Dec2:
    case Tipo::Dec4:
    case Tipo::Dec10:
        return v.value<Decimal>().toString(casas(t));
    case Tipo::Data:
        return v.toDate().toString(Qt::ISODate);
    case Tipo::DataHora:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    default:
        return v.toString();
    }
}

// ---- ours: the generic writer and the text reader
QString escreverGerador(const std::vector<Item>& itens)
{
    TGerador g;
    g.TagsForaDoNivel = QStringLiteral("|NFe xmlns|infNFe versao|");
    g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    g.wGrupo(QStringLiteral("infNFe versao=\"4.00\" Id=\"NFe1\""));
    const QString id = QStringLiteral("I");
    // Converted once per document, not once per field: 30 conversions instead of 15,000 for 500
    // items.
    QString nomes[30];
    for (int c = 0; c < 30; ++c)
        nomes[c] = QString::fromLatin1(kCampos[c].nome);
    for (std::size_t i = 0; i < itens.size(); ++i) {
        // Opens a group that the call with "/det" closes after the fields; the two outer groups
        // are likewise closed in reverse order before the text is taken.
        g.wGrupo(QStringLiteral("det nItem=\"%1\"").arg(i + 1));
        for (int c = 0; c < 30; ++c)
            g.wCampo(tipoGerador(kCampos[c].tipo), id, nomes[c], 1, 120, 1, itens[i][std::size_t(c)]);
        g.wGrupo(QStringLiteral("/det"));
    }
    g.wGrupo(QStringLiteral("/infNFe"));
    g.wGrupo(QStringLiteral("/NFe"));
    return g.ArquivoFormatoXML;
}

long long lerLeitor(const QString& xml)
{
    TLeitor l;
    l.Arquivo = xml;
    l.rExtrai(1, QStringLiteral("infNFe"));
    long long soma = 0;
    QString nomes[30];
    for (int c = 0; c < 30; ++c)
        nomes[c] = QString::fromLatin1(kCampos[c].nome);
    // The call in the condition also selects the det that the rCampo calls below read from.
    // Occurrences count from 1: with two items, k = 3 comes back empty and ends the loop.
    for (int k = 1; !l.rExtrai(2, QStringLiteral("det"), {}, k).isEmpty(); ++k) {
        for (int c = 0; c < 30; ++c) {
            const QVariant v = l.rCampo(tipoGerador(kCampos[c].tipo), nomes[c]);
            // A decimal adds its integer part, 123.54 giving 123, and other values add their text
            // length. The sum just makes use of each value and is not compared with that of
            // another reader.
            soma += v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().parteInteira()
                                                                   : v.toString().size();
        }
    }
    return soma;
}

// ---- ours: the document-model writer and reader
class Escritor : public TDfxXmlWriter {
public:
    Escritor()
        : TDfxXmlWriter(std::make_unique<TDfxXmlWriterOptions>())
    {
    }
    // escreverModelo builds the document from outside, so this override generates nothing and only
    // reports success.
    bool GerarXml() override { return true; }
    QString ObterNomeArquivo() override { return {}; }
};

QString escreverModelo(const std::vector<Item>& itens)
{
    Escritor w;
    // infNFe is the root here, without the NFe element around it that the other two writers
    // produce. lerModelo relies on this when it takes the root's children as items.
    w.Document().SetDocElement(
        w.CreateElement(QStringLiteral("infNFe"), QStringLiteral("http://www.portalfiscal.inf.br/nfe")));
    TDfxXmlNode* raiz = w.Document().DocElement();
    QString nomes[30];
    for (int c = 0; c < 30; ++c)
        nomes[c] = QString::fromLatin1(kCampos[c].nome);
    for (std::size_t i = 0; i < itens.size(); ++i) {
        // Appended while still empty; the returned pointer is what the attribute and fields are
        // then added to.
        TDfxXmlNode* det = raiz->AppendChild(w.CreateElement(QStringLiteral("det")));
        det->SetAttribute(QStringLiteral("nItem"), QString::number(i + 1));
        for (int c = 0; c < 30; ++c)
            det->AppendChild(w.AddNode(
                tipoModelo(kCampos[c].tipo), QStringLiteral("I"), nomes[c], 1, 120, 1, itens[i][std::size_t(c)]));
    }
    return w.Document().Xml();
}

long long lerModelo(const QString& xml)
{
    TDfxXmlDocument doc;
    doc.LoadFromXml(xml);
    long long soma = 0;
    for (const auto& det : doc.DocElement()->Children()) {
        // Fields are matched by position, so each item restarts at 0 and must hold its elements in
        // the order of kCampos, no more than 30. One field left out would give all later ones in
        // that item the wrong kind.
        int c = 0;
        for (const auto& campo : det->Children()) {
            const QVariant v = ObterConteudoTag(campo.get(), tipoModelo(kCampos[c++].tipo));
            soma += v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().parteInteira()
                                                                   : v.toString().size();
        }
    }
    return soma;
}

// ---- libxml2's own: the text writer and the streaming reader
QByteArray escreverLibxml(const std::vector<Item>& itens)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlTextWriterPtr w = xmlNewTextWriterMemory(buffer, 0);
    xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr);
    xmlTextWriterStartElement(w, BAD_CAST "NFe");
    xmlTextWriterWriteAttribute(w, BAD_CAST "xmlns", BAD_CAST "http://www.portalfiscal.inf.br/nfe");
    xmlTextWriterStartElement(w, BAD_CAST "infNFe");
    xmlTextWriterWriteAttribute(w, BAD_CAST "versao", BAD_CAST "4.00");
    for (std::size_t i = 0; i < itens.size(); ++i) {
        xmlTextWriterStartElement(w, BAD_CAST "det");
        xmlTextWriterWriteAttribute(w, BAD_CAST "nItem", BAD_CAST QByteArray::number(qulonglong(i + 1)).constData());
        for (int c = 0; c < 30; ++c) {
            // Kept in a named variable so that the bytes outlive the pointer passed on the next
            // line. The library escapes the ampersand itself while writing the element.
            const QByteArray valor = textoDoValor(kCampos[c].tipo, itens[i][std::size_t(c)]).toUtf8();
            xmlTextWriterWriteElement(w, BAD_CAST kCampos[c].nome, BAD_CAST valor.constData());
        }
        xmlTextWriterEndElement(w);
    }
    // Also closes infNFe and NFe, which have no end call of their own.
    xmlTextWriterEndDocument(w);
    xmlFreeTextWriter(w);
    // Copies the bytes, so the result stays valid once the buffer is freed. The writer goes first,
    // leaving no output pending in it.
    const QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return r;
}

long long lerLibxml(const QByteArray& xml)
{
    xmlTextReaderPtr r = xmlReaderForMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8", 0);
    long long soma = 0;
    // Index of the current field, -1 until the first one of an item. A det resets it, then cProd
    // raises it to 0 and cEAN to 1.
    int campo = -1;
    while (xmlTextReaderRead(r) == 1) {
        const int tipo = xmlTextReaderNodeType(r);
        if (tipo == XML_READER_TYPE_ELEMENT) {
            const char* nome = reinterpret_cast<const char*>(xmlTextReaderConstLocalName(r));
            campo = qstrcmp(nome, "det") == 0 ? -1 : campo;
            // Counting happens at the start tag, so a field without text still takes its place and
            // the following ones keep their kinds.
            if (qstrcmp(nome, "det") != 0 && qstrcmp(nome, "infNFe") != 0 && qstrcmp(nome, "NFe") != 0)
                ++campo;
        } else if (tipo == XML_READER_TYPE_TEXT && campo >= 0 && campo < 30) {
            const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
            soma += converter(kCampos[campo].tipo, texto);
        }
    }
    xmlFreeTextReader(r);
    return soma;
}
} // namespace

int main(int argc, char** argv)
{
    const int quantidade = argc > 1 ? std::atoi(argv[1]) : bench::tamanho(500, 2);
    const int rodadas = argc > 2 ? std::atoi(argv[2]) : bench::tamanho(5, 1);
    const std::vector<Item> itens = gerarItens(quantidade);

    // Built before any timing, so that the read measurements cover reading alone.
    const QString xmlGerador = escreverGerador(itens);
    const QString xmlModelo = escreverModelo(itens);
    const QByteArray xmlLibxml = escreverLibxml(itens);

    const double escritaGerador = melhorMs(rodadas, [&] { return escreverGerador(itens).size(); });
    const double leituraGerador = melhorMs(rodadas, [&] { return lerLeitor(xmlGerador); });
    const double escritaModelo = melhorMs(rodadas, [&] { return escreverModelo(itens).size(); });
    const double leituraModelo = melhorMs(rodadas, [&] { return lerModelo(xmlModelo); });
    const double escritaLibxml = melhorMs(rodadas, [&] { return escreverLibxml(itens).size(); });
    const double leituraLibxml = melhorMs(rodadas, [&] { return lerLibxml(xmlLibxml); });

    // The two QString documents are converted to UTF-8 because their own size counts UTF-16 units,
    // not bytes.
    std::printf("%d items x 30 fields; documents of %lld, %lld and %lld bytes\n", quantidade,
        static_cast<long long>(xmlGerador.toUtf8().size()), static_cast<long long>(xmlModelo.toUtf8().size()),
        static_cast<long long>(xmlLibxml.size()));
    std::printf("%-34s %9s %9s %9s %7s %7s %7s\n", "", "write ms", "read ms", "total ms", "ratio", "write", "read");
    // Write plus read time of libxml2 is the unit of the ratio column: a total of 30 ms against 20
    // ms prints 1.50. The write and read columns compare each half on its own.
    const double base = escritaLibxml + leituraLibxml;
    const auto linha = [&](const char* nome, double e, double l) {
        std::printf("%-34s %9.2f %9.2f %9.2f %7.2f %7.2f %7.2f\n", nome, e, l, e + l, (e + l) / base, e / escritaLibxml,
            l / leituraLibxml);
    };
    // The reference itself, so its three ratios print as 1.00.
    linha("libxml2 text writer + text reader", escritaLibxml, leituraLibxml);
    linha("TGerador + TLeitor", escritaGerador, leituraGerador);
    linha("TDfxXmlWriter + document model", escritaModelo, leituraModelo);
    return 0;
}
