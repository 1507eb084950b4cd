#pragma once

#include "reports/fiscal/NotasEmitidas.h"
#include "shared/core/Sessao.h"
#include "testsupport/AmbienteTeste.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Signed documents as the emission keeps them, written by the tests into the branch folders with the
// last-write date they need. Branch 1 is CNPJ 11.222.333/0001-81, branch 2 22.333.444/0001-55.
namespace pellurix::teste {

inline constexpr const char* kCnpjFilial1 = "11222333000181";
inline constexpr const char* kCnpjFilial2 = "22333444000155";

struct NotaXml {
    const char* numero;
    const char* cnpjEmitente = kCnpjFilial1;
    const char* status = "100"; // nullptr: no protocol yet
    const char* emissao = "2023-06-10"; // yyyy-mm-dd
    const char* cfop = "5102";
    const char* total = "100.10";
    const char* modelo = "55";
    const char* gravadoEm = nullptr; // last-write date; nullptr: the emission date
    const char* chave = nullptr; // nullptr: 44 digits made from the number
    bool eventoCancelamento = false;
    bool truncado = false;
    const char* cpfDestinatario = "12345678909";
};

// The file's name: a key of 44 digits made from the number.
inline QString nomeNotaXml(const NotaXml& n)
{
    return QStringLiteral("3523%1").arg(QString::fromLatin1(n.numero), 40, QLatin1Char('0'));
}

// The key written in the document: the file's, unless the case gives another.
inline QString chaveNotaXml(const NotaXml& n)
{
    return n.chave ? QString::fromLatin1(n.chave) : nomeNotaXml(n);
}

inline QString textoNotaXml(const NotaXml& n)
{
    const QString chave = chaveNotaXml(n);
    const QString protocolo = n.status
        ? QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>%1</chNFe><cStat>%2</cStat>"
                         "<xMotivo>Autorizado</xMotivo></infProt></protNFe>")
              .arg(chave, QString::fromLatin1(n.status))
        : QString();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe%1\" versao=\"4.00\">"
                          "<ide><cUF>35</cUF><mod>%2</mod><serie>1</serie><nNF>%3</nNF><dhEmi>%4T10:00:00-03:00</dhEmi>"
                          "<tpNF>1</tpNF></ide><emit><CNPJ>%5</CNPJ><xNome>EMITENTE</xNome></emit>"
                          "<dest><CPF>%9</CPF><xNome>Cliente &amp; Cia %3</xNome></dest>"
                          "<det nItem=\"1\"><prod><cProd>1</cProd><CFOP>%6</CFOP></prod></det>"
                          "<total><ICMSTot><vICMS>1.00</vICMS><vST>0.00</vST><vFrete>2.50</vFrete><vDesc>0.10</vDesc>"
                          "<vPIS>0.65</vPIS><vCOFINS>3.00</vCOFINS><vNF>%7</vNF></ICMSTot></total></infNFe></NFe>%8"
                          "</nfeProc>")
        .arg(chave, QString::fromLatin1(n.modelo), QString::fromLatin1(n.numero), QString::fromLatin1(n.emissao),
            QString::fromLatin1(n.cnpjEmitente), QString::fromLatin1(n.cfop), QString::fromLatin1(n.total), protocolo,
            QString::fromLatin1(n.cpfDestinatario));
}

inline void gravarArquivoNota(const QString& caminho, const QByteArray& conteudo, const QDate& gravadoEm)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    // Written out first: the close would otherwise stamp the file with the machine's clock.
    ASSERT_TRUE(f.flush());
    ASSERT_TRUE(f.setFileTime(QDateTime(gravadoEm, QTime(12, 0)), QFileDevice::FileModificationTime));
}

inline QString pastaLocalNotas(relatorios::ModeloNota modelo, int filial)
{
    return relatorios::Pasta_Notas_Emitidas(modelo, filial).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// The document's file in the branch's folder (and its cancellation event when asked); its path.
inline QString gravarNotaXml(const NotaXml& n, int filial = 1, relatorios::ModeloNota modelo = relatorios::ModeloNota::NFe)
{
    const QString pasta = pastaLocalNotas(modelo, filial);
    const QString sufixo = modelo == relatorios::ModeloNota::NFe ? QStringLiteral("-nfe.xml") : QStringLiteral("-nfce.xml");
    const QString caminho = pasta + nomeNotaXml(n) + sufixo;
    QByteArray texto = textoNotaXml(n).toUtf8();
    if (n.truncado)
        texto.truncate(texto.size() / 2);
    const QDate gravado
        = QDate::fromString(QString::fromLatin1(n.gravadoEm ? n.gravadoEm : n.emissao), Qt::ISODate);
    gravarArquivoNota(caminho, texto, gravado);
    if (n.eventoCancelamento)
        gravarArquivoNota(pasta + nomeNotaXml(n) + QStringLiteral("-caneve.xml"), "<procEventoNFe/>", gravado);
    return caminho;
}

} // namespace pellurix::teste
