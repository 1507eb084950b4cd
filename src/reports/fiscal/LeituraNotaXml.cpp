#include "reports/fiscal/LeituraNotaXml.h"

#include "shared/fiscal/LeitoresXml.h"

#include <optional>
#include <string_view>

namespace pellurix::relatorios {
namespace {

// The text between the first <tag> and the first </tag>, letter case aside. The files are written by the system
// with the tags in their own case: an exact search finds them far faster, and the case-blind one runs only when
// it does not.
QString trechoNota(const QString& texto, const char* tag)
{
    const QString abertura = QStringLiteral("<%1>").arg(QLatin1String(tag));
    const QString fechamento = QStringLiteral("</%1>").arg(QLatin1String(tag));
    const qsizetype inicio = texto.indexOf(abertura);
    const qsizetype fim = inicio < 0 ? -1 : texto.indexOf(fechamento);
    if (fim > inicio)
        return texto.mid(inicio + abertura.size(), fim - inicio - abertura.size());
    QString trecho;
    Extrai_Texto_Entre(abertura, fechamento, texto, trecho);
    return trecho;
}

// First position of the bytes; the standard library's search is several times faster than Qt 6.4's for these
// short needles in long texts.
qsizetype posicaoBytes(QByteArrayView texto, const QByteArray& procurado)
{
    const size_t achado = std::string_view(texto.data(), size_t(texto.size()))
                              .find(std::string_view(procurado.constData(), size_t(procurado.size())));
    return achado == std::string_view::npos ? -1 : qsizetype(achado);
}

// The bytes between the first <tag> and the first </tag>, in the tag's own letter case; nothing when absent.
std::optional<QByteArrayView> trechoBytes(QByteArrayView texto, const char* tag)
{
    const QByteArray abertura = QByteArray("<") + tag + '>';
    const QByteArray fechamento = QByteArray("</") + tag + '>';
    const qsizetype inicio = posicaoBytes(texto, abertura);
    const qsizetype fim = inicio < 0 ? -1 : posicaoBytes(texto, fechamento);
    if (fim <= inicio)
        return std::nullopt;
    return texto.sliced(inicio + abertura.size(), fim - inicio - abertura.size());
}

// A value inside a block of bytes: decoded alone, or sought in the decoded block when not in the usual case.
QString valorBytes(QByteArrayView bloco, const char* tag)
{
    if (const std::optional<QByteArrayView> valor = trechoBytes(bloco, tag))
        return QString::fromUtf8(*valor);
    return trechoNota(QString::fromUtf8(bloco), tag);
}

QString semBrancos(QString texto)
{
    texto.remove(QLatin1Char(' '));
    texto.remove(QLatin1Char('\t'));
    texto.remove(QLatin1Char('\r'));
    texto.remove(QLatin1Char('\n'));
    return texto;
}

// The five entities every XML writer uses; a name is shown as the user typed it.
QString semEntidades(QString texto)
{
    if (!texto.contains(QLatin1Char('&')))
        return texto;
    texto.replace(QLatin1String("&lt;"), QLatin1String("<"));
    texto.replace(QLatin1String("&gt;"), QLatin1String(">"));
    texto.replace(QLatin1String("&quot;"), QLatin1String("\""));
    texto.replace(QLatin1String("&apos;"), QLatin1String("'"));
    texto.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return texto;
}

} // namespace

namespace {

// The values of the document, each block given by `bloco` and each value inside it by `valor`.
template <typename Bloco, typename Valor> NotaLida lerNota(Bloco bloco, Valor valor)
{
    NotaLida n;
    n.cnpjEmitente = valor(bloco("emit"), "CNPJ").trimmed();
    const auto protocolo = bloco("infProt");
    n.statusProtocolo = valor(protocolo, "cStat").toUpper().trimmed();
    n.chaveProtocolo = semBrancos(valor(protocolo, "chNFe").toUpper());
    const auto ide = bloco("ide");
    n.emissao = valor(ide, "dhEmi").toUpper().trimmed();
    n.modelo = valor(ide, "mod").trimmed();
    n.numero = valor(ide, "nNF");
    n.serie = valor(ide, "serie").toUpper();
    n.tipoOperacao = valor(ide, "tpNF");
    const auto destinatario = bloco("dest");
    n.cpfDestinatario = valor(destinatario, "CPF");
    n.cnpjDestinatario = valor(destinatario, "CNPJ");
    n.nomeDestinatario = Maiusculas_Basicas(semEntidades(valor(destinatario, "xNome")));
    n.cfop = valor(bloco("prod"), "CFOP").toUpper();
    const auto totais = bloco("ICMSTot");
    n.frete = Valor_Da_Nota(valor(totais, "vFrete"));
    n.desconto = Valor_Da_Nota(valor(totais, "vDesc"));
    n.st = Valor_Da_Nota(valor(totais, "vST"));
    n.total = Valor_Da_Nota(valor(totais, "vNF"));
    n.pis = Valor_Da_Nota(valor(totais, "vPIS"));
    n.cofins = Valor_Da_Nota(valor(totais, "vCOFINS"));
    n.icms = Valor_Da_Nota(valor(totais, "vICMS"));
    return n;
}

} // namespace

NotaLida Le_Nota_XML(const QString& texto)
{
    return lerNota([&](const char* tag) { return trechoNota(texto, tag); },
        [](const QString& bloco, const char* tag) { return trechoNota(bloco, tag); });
}

NotaLida Le_Nota_XML(QByteArrayView bytes)
{
    for (const char* tag : { "emit", "infProt", "ide", "dest", "prod", "ICMSTot" })
        if (!trechoBytes(bytes, tag))
            return Le_Nota_XML(QString::fromUtf8(bytes));
    return lerNota([&](const char* tag) { return *trechoBytes(bytes, tag); },
        [](QByteArrayView bloco, const char* tag) { return valorBytes(bloco, tag); });
}

bool XML_Completo(QByteArrayView texto)
{
    // The root is the first element that is neither the declaration, a comment nor a DTD.
    qsizetype inicio = 0;
    while ((inicio = texto.indexOf('<', inicio)) >= 0 && inicio + 1 < texto.size()) {
        const char seguinte = texto.at(inicio + 1);
        if (seguinte != '?' && seguinte != '!')
            break;
        ++inicio;
    }
    if (inicio < 0)
        return false;
    qsizetype fim = inicio + 1;
    while (fim < texto.size() && !QChar::isSpace(uchar(texto.at(fim))) && texto.at(fim) != '>' && texto.at(fim) != '/')
        ++fim;
    const QByteArrayView raiz = texto.sliced(inicio + 1, fim - inicio - 1);
    if (raiz.isEmpty())
        return false;
    return texto.trimmed().endsWith(QByteArray("</") + raiz.toByteArray() + '>');
}

Decimal Valor_Da_Nota(const QString& texto)
{
    QString numero = semBrancos(texto.toUpper());
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(numero).value_or(Decimal());
}

QString Maiusculas_Basicas(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

QString Chave_Do_Id(const QString& texto)
{
    static const QString marca = QStringLiteral("Id=\"NFe");
    const qsizetype p = texto.indexOf(marca);
    return p < 0 ? QString() : texto.mid(p + marca.size(), 44);
}

bool Chave_De_Acesso_Valida(const QString& chave)
{
    if (chave.size() != 44)
        return false;
    for (const QChar c : chave)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace pellurix::relatorios
