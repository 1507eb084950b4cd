#pragma once

#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfe/tests/CatalogoNFe.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

// Supplier invoices for the import's tests: an NF-e written by the NF-e writer, signed with the test
// certificate and, as the authority hands it back, inside nfeProc with its protocol.
namespace pellurix::compras::teste {

struct NotaFornecedor {
    QByteArray xml;
    QString chave;
};

struct AjustesNota {
    std::function<void(dfe::nfe::TNFe&)> nota; // before the totals are added up
    std::function<void(dfe::nfe::TNFe&)> totais; // after
    std::function<void(QString&)> texto; // the written XML, before it is signed
    bool comProtocolo = true; // inside nfeProc
    QString certificado = QStringLiteral("empresa"); // the test certificate that signs it
    std::function<void(QString&)> protocolo; // the protocol's text, before the authority signs it
    bool protocoloAssinado = true;
};

// The CNPJ of the authority whose test certificate signs the protocols.
inline constexpr const char* kCnpjAutoridade = "00394460005887";

// The authority's protocol of the note, signed by it as it hands the note back.
inline QByteArray protocoloAutorizacao(const QString& chave, const AjustesNota& a)
{
    QString protocolo = QStringLiteral("<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infProt "
                                       "Id=\"ID135240000004512\"><tpAmb>2</tpAmb><verAplic>SEFAZ-TESTE</verAplic><chNFe>")
        + chave
        + QStringLiteral("</chNFe><dhRecbto>") + QDateTime::currentDateTime().toString(Qt::ISODate)
        + QStringLiteral("-03:00</dhRecbto><nProt>135240000004512</nProt><cStat>100</cStat><xMotivo>Autorizado o uso "
                         "da NF-e</xMotivo></infProt></protNFe>");
    if (a.protocolo)
        a.protocolo(protocolo);
    if (!a.protocoloAssinado)
        return protocolo.toUtf8();
    dfe::teste::CertificadosTeste::instancia().certificadoDeEmpresa(QString::fromLatin1(kCnpjAutoridade));
    QByteArray assinado = dfe::teste::Assinador(QStringLiteral("empresa_") + QString::fromLatin1(kCnpjAutoridade))
                              .Assinar(protocolo.toUtf8(), QStringLiteral("protNFe"), QStringLiteral("infProt"));
    if (assinado.startsWith("<?xml"))
        assinado = assinado.mid(assinado.indexOf("?>") + 2);
    return assinado;
}

// A sale of the test company (CNPJ 11222333000181, SP) of two items "001" and "002" (2 x 10,50, ICMS00
// 18%), invoice 4512, changed as told.
inline NotaFornecedor notaFornecedor(const AjustesNota& a = AjustesNota())
{
    using dfe::nfe::TNFe;
    namespace catalogo = dfe::nfe::teste;
    std::unique_ptr<TNFe> nfe = catalogo::documentoBase(55);
    nfe->Ide.nNF = 4512;
    // Issued today: the test certificates that sign it were made today.
    nfe->Ide.dEmi = QDateTime::currentDateTime();
    nfe->Ide.natOp = QStringLiteral("VENDA DE MERCADORIA");
    catalogo::novoItem(*nfe, QStringLiteral("CAFE TORRADO 500G"));
    catalogo::novoItem(*nfe, QStringLiteral("ACUCAR CRISTAL 1KG"));
    if (a.nota)
        a.nota(*nfe);
    catalogo::fecharTotais(*nfe);
    if (a.totais)
        a.totais(*nfe);
    QString escrito = catalogo::escrever(*nfe).xml;
    if (a.texto)
        a.texto(escrito);
    QByteArray assinado = a.certificado == QLatin1String("empresa")
        ? catalogo::assinar(escrito).toUtf8()
        : dfe::teste::Assinador(a.certificado)
              .Assinar(escrito.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    if (assinado.startsWith("<?xml"))
        assinado = assinado.mid(assinado.indexOf("?>") + 2);
    const QString chave = nfe->infNFe.ID.mid(3);
    if (!a.comProtocolo)
        return { assinado, chave };
    return { "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
             "versao=\"4.00\">"
            + assinado + protocoloAutorizacao(chave, a) + "</nfeProc>",
        chave };
}

inline NotaFornecedor notaAjustada(std::function<void(dfe::nfe::TNFe&)> nota)
{
    AjustesNota a;
    a.nota = std::move(nota);
    return notaFornecedor(a);
}

inline NotaFornecedor notaComTexto(std::function<void(QString&)> texto)
{
    AjustesNota a;
    a.texto = std::move(texto);
    return notaFornecedor(a);
}

inline NotaFornecedor notaSemProtocolo()
{
    AjustesNota a;
    a.comProtocolo = false;
    return notaFornecedor(a);
}

} // namespace pellurix::compras::teste
