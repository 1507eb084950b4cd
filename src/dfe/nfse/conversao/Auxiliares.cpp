/*
 * Holds three groups of helpers that share no state: texts built from the service list file and
 * from invoice data, elements cut out of XML by plain text search, and country codes translated
 * through a fixed table. The XML path tries the plain tag name first and goes on to the prefixed
 * search when that gave nothing and the caller asked for it. No XML parser takes part, so nesting,
 * comments and entities are not interpreted. Failures come back as empty text, "ZZ" or 0, without
 * an error being raised.
 */
#include "dfe/nfse/conversao/Auxiliares.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"

#include <QFile>

namespace pellurix::dfe::nfse {

namespace {

struct ParPais {
    const char16_t* sigla;
    int codigo;
};

// One table serves both directions, so a row added here is known to both lookups. The rows are not
// strictly ascending (990 stands before 981, 6980 before 6971), which rules out a binary search by
// number.
constexpr ParPais kPaises[] = { { u"AF", 132 }, { u"AL", 175 }, { u"CW", 200 }, { u"DE", 230 }, { u"BF", 310 },
    { u"AD", 370 }, { u"AO", 400 }, { u"AI", 418 }, { u"AQ", 420 }, { u"AG", 434 }, { u"SA", 531 }, { u"DZ", 590 },
    { u"AR", 639 }, { u"AM", 647 }, { u"AW", 655 }, { u"AU", 698 }, { u"AT", 728 }, { u"AZ", 736 }, { u"BS", 779 },
    { u"BH", 809 }, { u"BD", 817 }, { u"BB", 833 }, { u"BY", 850 }, { u"BE", 876 }, { u"BZ", 884 }, { u"BM", 906 },
    { u"MM", 930 }, { u"BO", 973 }, { u"BQ", 990 }, { u"BA", 981 }, { u"BW", 1015 }, { u"BV", 1023 }, { u"BR", 1058 },
    { u"BN", 1082 }, { u"BG", 1112 }, { u"BI", 1155 }, { u"BT", 1198 }, { u"CV", 1279 }, { u"KY", 1376 },
    { u"KH", 1414 }, { u"CM", 1457 }, { u"CA", 1490 }, { u"KZ", 1538 }, { u"QA", 1546 }, { u"CL", 1589 },
    { u"CN", 1600 }, { u"TW", 1619 }, { u"CY", 1635 }, { u"CC", 1651 }, { u"CO", 1694 }, { u"KM", 1732 },
    { u"CG", 1775 }, { u"CK", 1830 }, { u"KP", 1872 }, { u"KR", 1902 }, { u"CI", 1937 }, { u"HR", 1953 },
    { u"CR", 1961 }, { u"KW", 1988 }, { u"CU", 1996 }, { u"BJ", 2291 }, { u"DK", 2321 }, { u"DM", 2356 },
    { u"EC", 2399 }, { u"EG", 2402 }, { u"ER", 2437 }, { u"AE", 2445 }, { u"ES", 2453 }, { u"SI", 2461 },
    { u"SK", 2470 }, { u"US", 2496 }, { u"EE", 2518 }, { u"ET", 2534 }, { u"FK", 2550 }, { u"FO", 2593 },
    { u"PH", 2674 }, { u"FI", 2712 }, { u"FR", 2755 }, { u"GA", 2810 }, { u"GM", 2852 }, { u"GH", 2895 },
    { u"GE", 2917 }, { u"GS", 2925 }, { u"GI", 2933 }, { u"GD", 2976 }, { u"GR", 3018 }, { u"GL", 3050 },
    { u"GP", 3093 }, { u"GU", 3131 }, { u"GT", 3174 }, { u"GG", 3212 }, { u"GF", 3255 }, { u"GN", 3298 },
    { u"GQ", 3310 }, { u"GW", 3344 }, { u"GY", 3379 }, { u"HT", 3417 }, { u"HM", 3433 }, { u"HN", 3450 },
    { u"HK", 3514 }, { u"HU", 3557 }, { u"YE", 3573 }, { u"IM", 3595 }, { u"IN", 3611 }, { u"ID", 3654 },
    { u"IQ", 3697 }, { u"IR", 3727 }, { u"IE", 3751 }, { u"IS", 3794 }, { u"IL", 3832 }, { u"IT", 3867 },
    { u"JM", 3913 }, { u"JE", 3930 }, { u"JP", 3999 }, { u"JO", 4030 }, { u"KI", 4111 }, { u"LA", 4200 },
    { u"LS", 4260 }, { u"LV", 4278 }, { u"LB", 4316 }, { u"LR", 4340 }, { u"LY", 4383 }, { u"LI", 4405 },
    { u"LT", 4421 }, { u"LU", 4456 }, { u"MO", 4472 }, { u"MK", 4499 }, { u"MG", 4502 }, { u"MY", 4553 },
    { u"MW", 4588 }, { u"MV", 4618 }, { u"ML", 4642 }, { u"MT", 4677 }, { u"MP", 4723 }, { u"MA", 4740 },
    { u"MH", 4766 }, { u"MQ", 4774 }, { u"MU", 4855 }, { u"MR", 4880 }, { u"YT", 4898 }, { u"MX", 4936 },
    { u"MD", 4944 }, { u"MC", 4952 }, { u"MN", 4979 }, { u"ME", 4985 }, { u"FM", 4995 }, { u"MS", 5010 },
    { u"MZ", 5053 }, { u"NA", 5070 }, { u"NR", 5088 }, { u"CX", 5118 }, { u"NP", 5177 }, { u"NI", 5215 },
    { u"NE", 5258 }, { u"NG", 5282 }, { u"NU", 5312 }, { u"NF", 5355 }, { u"NO", 5380 }, { u"NC", 5428 },
    { u"PG", 5452 }, { u"NZ", 5487 }, { u"VU", 5517 }, { u"OM", 5568 }, { u"UM", 5665 }, { u"NL", 5738 },
    { u"PW", 5754 }, { u"PK", 5762 }, { u"PS", 5780 }, { u"PA", 5800 }, { u"PY", 5860 }, { u"PE", 5894 },
    { u"PN", 5932 }, { u"PF", 5991 }, { u"PL", 6033 }, { u"PT", 6076 }, { u"PR", 6114 }, { u"KE", 6238 },
    { u"KG", 6254 }, { u"GB", 6289 }, { u"CF", 6408 }, { u"DO", 6475 }, { u"RE", 6602 }, { u"ZW", 6653 },
    { u"RO", 6700 }, { u"RW", 6750 }, { u"RU", 6769 }, { u"SB", 6777 }, { u"EH", 6858 }, { u"SV", 6874 },
    { u"WS", 6904 }, { u"AS", 6912 }, { u"BL", 6939 }, { u"KN", 6955 }, { u"SX", 6980 }, { u"SM", 6971 },
    { u"MF", 6998 }, { u"PM", 7005 }, { u"VC", 7056 }, { u"SH", 7102 }, { u"LC", 7153 }, { u"ST", 7200 },
    { u"SN", 7285 }, { u"SC", 7315 }, { u"SL", 7358 }, { u"RS", 7370 }, { u"SG", 7412 }, { u"SY", 7447 },
    { u"SO", 7480 }, { u"LK", 7501 }, { u"SZ", 7544 }, { u"SJ", 7552 }, { u"ZA", 7560 }, { u"SD", 7595 },
    { u"SS", 7600 }, { u"SE", 7641 }, { u"CH", 7676 }, { u"SR", 7706 }, { u"TJ", 7722 }, { u"TH", 7765 },
    { u"TZ", 7803 }, { u"TF", 7811 }, { u"IO", 7820 }, { u"DJ", 7838 }, { u"TD", 7889 }, { u"CZ", 7919 },
    { u"TL", 7951 }, { u"TG", 8001 }, { u"TK", 8052 }, { u"TO", 8109 }, { u"TT", 8150 }, { u"TN", 8206 },
    { u"TC", 8230 }, { u"TM", 8249 }, { u"TR", 8273 }, { u"TV", 8281 }, { u"UA", 8311 }, { u"UG", 8338 },
    { u"UY", 8451 }, { u"UZ", 8478 }, { u"VA", 8486 }, { u"VE", 8508 }, { u"VN", 8583 }, { u"VG", 8630 },
    { u"VI", 8664 }, { u"WF", 8753 }, { u"FJ", 8702 }, { u"CD", 8885 }, { u"ZM", 8907 } };
// Stops the build when a row is lost or added by accident; change the count together with the
// table.
static_assert(std::size(kPaises) == 248);

// Pads with zeros on the left: 7 at width 2 gives "07". The final true makes rightJustified cut as
// well, keeping the leftmost characters, so 123 at width 2 gives "12" and the width holds for long
// numbers too.
QString preenchido(qint64 numero, int largura)
{
    return QString::number(numero).rightJustified(largura, QLatin1Char('0'), true);
}

bool ehBrancoOuControle(QChar c)
{
    return c.unicode() <= 32;
}

// Strips characters up to code 32 from both ends, control characters included. Unlike
// QString::trimmed it leaves a no-break space (160) in place. Text made up of nothing but such
// characters comes out empty, as the two indexes meet.
QString aparadoDeControles(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && ehBrancoOuControle(texto[inicio]))
        ++inicio;
    while (fim > inicio && ehBrancoOuControle(texto[fim - 1]))
        --fim;
    return texto.mid(inicio, fim - inicio);
}

// Whole element: from the opening "<" up to the character after the name in the first "/" + tag (the
// close's ">"). Content: between the first ">" after the opening and the first "</tag>". Empty when
// the opening or (for the content) the close is missing.
QString extrairElemento(const QString& xml, const QString& tag, bool elementoInteiro, qsizetype abertura)
{
    // The caller passes the result of indexOf straight in, so -1 means that the opening was not
    // found.
    if (abertura < 0)
        return {};
    if (elementoInteiro) {
        const qsizetype barra = xml.indexOf(QLatin1Char('/') + tag);
        if (barra < 0)
            return {};
        // Slash, name and one closing character: in "<a>1</a>" the slash is at 5, so the end is 5
        // + 1 + 1 + 1 = 8, the full length. The min keeps the end inside a text that stops right
        // after the name.
        const qsizetype fim = std::min(barra + 1 + tag.size() + 1, xml.size());
        return fim > abertura ? xml.mid(abertura, fim - abertura) : QString();
    }
    const qsizetype fechamento = xml.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'));
    if (fechamento < 0)
        return {};
    // Searching from the opening skips its attributes, as the first ">" after it ends the opening
    // tag.
    const qsizetype maior = xml.indexOf(QLatin1Char('>'), abertura);
    // In "<a></a>" the ">" is at 2 and the close at 3, so the test passes and the content is
    // empty. The caller cannot tell that from a missing element.
    if (maior < 0 || fechamento < maior + 1)
        return {};
    return xml.mid(maior + 1, fechamento - maior - 1);
}

// An opening of the prefixed name, ignoring case, that is followed by a blank or ">".
qsizetype aberturaExata(const QString& xml, const QString& nome)
{
    const QString procurado = QLatin1Char('<') + nome;
    // Goes on from one character past a rejected hit, so a longer name met earlier, such as
    // "<ns:NumeroLote" for "ns:Numero", does not hide the exact one.
    for (qsizetype p = xml.indexOf(procurado, 0, Qt::CaseInsensitive); p >= 0;
         p = xml.indexOf(procurado, p + 1, Qt::CaseInsensitive)) {
        const qsizetype depois = p + procurado.size();
        // The length test comes first because the text may end right after the name.
        if (depois < xml.size() && (xml[depois] == QLatin1Char(' ') || xml[depois] == QLatin1Char('>')))
            return p;
    }
    return -1;
}

QString extrairComPrefixo(const QString& xml, const QString& tag, bool elementoInteiro)
{
    const qsizetype doisPontos = xml.indexOf(QLatin1Char(':') + tag);
    // A colon at position 0 has no room for "<" and a prefix before it.
    if (doisPontos < 1)
        return {};
    // The prefix is whatever stands between the nearest "<" before the colon and the colon itself:
    // in "<ns2:Numero>" these are at 0 and 4, which gives "ns2". This first search for the tag
    // respects case, the later ones with the full name ignore it.
    const qsizetype menor = xml.lastIndexOf(QLatin1Char('<'), doisPontos);
    const QString prefixo = xml.mid(menor + 1, doisPontos - menor - 1);
    const QString nome = prefixo + QLatin1Char(':') + tag;
    const qsizetype abertura = aberturaExata(xml, nome);
    if (abertura < 0)
        return {};
    if (elementoInteiro) {
        const qsizetype barra = xml.indexOf(QLatin1Char('/') + nome, 0, Qt::CaseInsensitive);
        if (barra < 0)
            return {};
        const qsizetype fim = std::min(barra + 1 + nome.size() + 1, xml.size());
        return fim > abertura ? xml.mid(abertura, fim - abertura) : QString();
    }
    const qsizetype fechamento = xml.indexOf(QStringLiteral("</") + nome + QLatin1Char('>'), 0, Qt::CaseInsensitive);
    const qsizetype maior = xml.indexOf(QLatin1Char('>'), abertura);
    // The close must not lie before the start of the content, otherwise the length taken below
    // would be negative.
    if (fechamento < 0 || maior < 0 || fechamento < maior + 1)
        return {};
    return xml.mid(maior + 1, fechamento - maior - 1);
}

} // namespace

QString ArquivoTabServicosTxt()
{
    return sessao().sPastaSistema + QStringLiteral("TabServicos.txt");
}

QString ObterDescricaoServico(const QString& codigo)
{
    return ObterDescricaoServico(codigo, ArquivoTabServicosTxt());
}

QString ObterDescricaoServico(const QString& codigo, const QString& arquivo)
{
    // An empty code would be found at position 0 of any line and return the first non-blank line
    // as its description.
    if (codigo.isEmpty())
        return {};
    QFile f(plataforma::caminhoLocal(arquivo));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList linhas = deWin1252(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& linha : linhas) {
        // The code may stand anywhere in the line, not just at its start.
        const qsizetype p = linha.indexOf(codigo);
        if (p < 0)
            continue;
        // Removes the first occurrence of the code alone, then trims what is left, including the
        // "\r" of a Windows line end: "0101 Texto\r" with code "0101" gives "Texto". A line
        // holding nothing else is passed over and the search goes on.
        const QString descricao = aparadoDeControles(QString(linha).remove(p, codigo.size()));
        if (!descricao.isEmpty())
            return descricao;
    }
    return {};
}

QString GerarNomeNFSe(int codigoUF, const QString& cpfCnpj, int modelo, const QDateTime& data, qint64 numero)
{
    // State 35, March 2024, model 56 and number 123 give "35", "24", "03", the CPF/CNPJ, "56" and
    // "000000000000123". The CPF/CNPJ is neither padded nor stripped, so the total length follows
    // it: 37 characters with 14 digits, 34 with 11.
    const QDate dia = data.date();
    return preenchido(codigoUF, 2) + preenchido(dia.year() % 100, 2) + preenchido(dia.month(), 2) + cpfCnpj
        + preenchido(modelo, 2) + preenchido(numero, 15);
}

QString ExtrairConteudoTag(const QString& xml, const QString& tag, bool elementoInteiro, bool comPrefixo)
{
    const QString resultado = extrairElemento(xml, tag, elementoInteiro, xml.indexOf(QLatin1Char('<') + tag));
    // An element that exists but is empty also goes on to the prefixed search, since both cases
    // arrive here as empty text.
    if (!resultado.isEmpty() || !comPrefixo)
        return resultado;
    return extrairComPrefixo(xml, tag, elementoInteiro);
}

QString CodigoPaisToSiglaISO2(int codigo)
{
    for (const ParPais& p : kPaises)
        if (p.codigo == codigo)
            return QString::fromUtf16(p.sigla);
    return QStringLiteral("ZZ");
}

int SiglaISO2ToCodigoPais(const QString& sigla)
{
    // Compares the whole text with regard to case and without trimming: "BR" gives 1058, "br"
    // gives 0.
    for (const ParPais& p : kPaises)
        if (sigla == QStringView(p.sigla))
            return p.codigo;
    return 0;
}

} // namespace pellurix::dfe::nfse
