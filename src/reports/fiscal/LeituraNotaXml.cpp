#include "reports/fiscal/LeituraNotaXml.h"

#include "shared/fiscal/LeitoresXml.h"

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

NotaLida Le_Nota_XML(const QString& texto)
{
    NotaLida n;
    n.cnpjEmitente = trechoNota(trechoNota(texto, "emit"), "CNPJ").trimmed();
    const QString protocolo = trechoNota(texto, "infProt");
    n.statusProtocolo = trechoNota(protocolo, "cStat").toUpper().trimmed();
    n.chaveProtocolo = semBrancos(trechoNota(protocolo, "chNFe").toUpper());
    const QString ide = trechoNota(texto, "ide");
    n.emissao = trechoNota(ide, "dhEmi").toUpper().trimmed();
    n.modelo = trechoNota(ide, "mod").trimmed();
    n.numero = trechoNota(ide, "nNF");
    n.serie = trechoNota(ide, "serie").toUpper();
    n.tipoOperacao = trechoNota(ide, "tpNF");
    const QString destinatario = trechoNota(texto, "dest");
    n.cpfDestinatario = trechoNota(destinatario, "CPF");
    n.cnpjDestinatario = trechoNota(destinatario, "CNPJ");
    n.nomeDestinatario = Maiusculas_Basicas(semEntidades(trechoNota(destinatario, "xNome")));
    n.cfop = trechoNota(trechoNota(texto, "prod"), "CFOP").toUpper();
    const QString totais = trechoNota(texto, "ICMSTot");
    n.frete = Valor_Da_Nota(trechoNota(totais, "vFrete"));
    n.desconto = Valor_Da_Nota(trechoNota(totais, "vDesc"));
    n.st = Valor_Da_Nota(trechoNota(totais, "vST"));
    n.total = Valor_Da_Nota(trechoNota(totais, "vNF"));
    n.pis = Valor_Da_Nota(trechoNota(totais, "vPIS"));
    n.cofins = Valor_Da_Nota(trechoNota(totais, "vCOFINS"));
    n.icms = Valor_Da_Nota(trechoNota(totais, "vICMS"));
    return n;
}

bool XML_Completo(const QString& texto)
{
    // The root is the first element that is neither the declaration, a comment nor a DTD.
    qsizetype inicio = 0;
    while ((inicio = texto.indexOf(QLatin1Char('<'), inicio)) >= 0 && inicio + 1 < texto.size()) {
        const QChar seguinte = texto.at(inicio + 1);
        if (seguinte != QLatin1Char('?') && seguinte != QLatin1Char('!'))
            break;
        ++inicio;
    }
    if (inicio < 0)
        return false;
    qsizetype fim = inicio + 1;
    while (fim < texto.size() && !texto.at(fim).isSpace() && texto.at(fim) != QLatin1Char('>')
        && texto.at(fim) != QLatin1Char('/'))
        ++fim;
    const QString raiz = texto.mid(inicio + 1, fim - inicio - 1);
    if (raiz.isEmpty())
        return false;
    return QStringView(texto).trimmed().endsWith(QStringLiteral("</%1>").arg(raiz));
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
