/*
 * Builds service-note (NFS-e) XML from a small set of values and stores it where the listing looks
 * for it. An NfseXml goes through nfseTexto to become the document, and gravarNfse saves that in
 * the folder given by nfsePasta, dated on the emission day. A cancellation answer is a separate
 * file that shares the note's number, so a test can cancel a note without changing the note's own
 * file.
 */
#pragma once

#include "reports/fiscal/NotasServicoEmitidas.h"
#include "reports/fiscal/tests/NotasXmlTeste.h"
#include "testsupport/Literais.h"

// Signed NFS-e files and cancellation answers as the NFS-e emission keeps them, written by the tests into the
// branch folders on the note's emission day.
namespace pellurix::teste {

// The tests fill this by position, so a new field belongs at the end. The texts are read as C
// strings and cancelamento is dereferenced to see whether it is empty, so "" and not null stands
// for no cancellation.
struct NfseXml {
    const char* numero;
    const char* emissao = "2023-06-10";
    const char* prestador = kCnpjFilial1;
    // Deliberately unequal to what the fixed service values give (110 - 4 - 1 - 0.65 - 1.50 =
    // 102.85), so a total of 100 can only have been read from the file.
    const char* liquido = "100.00";
    const char* iss = "5.00";
    const char* issRetido = "2"; // "1": withheld
    const char* aliquotaValores = "0"; // 0: the note's own rate
    const char* cancelamento = ""; // date and time of a cancellation inside the note
    const char* serie = "1";
    bool semValoresDaNota = false; // the note's block holds its ISS only (no base, no net value)
};

inline QString nfsePasta(int filial)
{
    // Forward slashes let the result be used as a local path; callers append the file name
    // directly to it.
    return relatorios::Pasta_Notas_Servico(filial).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

inline QString nfseTexto(const NfseXml& n)
{
    const QString cancelamento = *n.cancelamento
        ? QStringLiteral("<NfseCancelamento><Confirmacao><DataHora>%1</DataHora></Confirmacao></NfseCancelamento>")
              .arg(QString::fromLatin1(n.cancelamento))
        : QString();
    // Without the note's values, liquido is not written at all and a reader has to work out the
    // base and the net value from the service block.
    const QString valoresDaNota = n.semValoresDaNota
        ? QStringLiteral("<Aliquota>2.00</Aliquota><ValorIss>%1</ValorIss>").arg(QString::fromLatin1(n.iss))
        : QStringLiteral("<BaseCalculo>100.00</BaseCalculo><Aliquota>2.00</Aliquota><ValorIss>%1</ValorIss>"
                         "<ValorLiquidoNfse>%2</ValorLiquidoNfse>")
              .arg(QString::fromLatin1(n.iss), QString::fromLatin1(n.liquido));
    // All eight values go into a single arg() call, which replaces the markers in one pass, so a
    // percent sign inside an inserted block is not taken for a marker. The RPS number is the
    // note's with a 9 in front: note 201 has RPS 9201.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse "
        "versao=\"2.02\"><InfNfse Id=\"N%1\"><Numero>%1</Numero><DataEmissao>%2T10:00:00</DataEmissao>"
        "<ValoresNfse>%3</ValoresNfse><PrestadorServico><IdentificacaoPrestador><CpfCnpj>"
        "<Cnpj>%5</Cnpj></CpfCnpj></IdentificacaoPrestador></PrestadorServico><DeclaracaoPrestacaoServico>"
        "<InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>9%1</Numero><Serie>%8</Serie><Tipo>1</Tipo>"
        "</IdentificacaoRps><DataEmissao>%2</DataEmissao></Rps><Competencia>2023-06-01</Competencia><Servico>"
        "<Valores><ValorServicos>110.00</ValorServicos><DescontoIncondicionado>4.00</DescontoIncondicionado>"
        "<DescontoCondicionado>1.00</DescontoCondicionado><ValorPis>0.65</ValorPis><ValorIr>1.50</ValorIr>"
        "<Aliquota>%6</Aliquota></Valores><IssRetido>%4</IssRetido><Discriminacao>Manutenção</Discriminacao>"
        "</Servico><Prestador><CpfCnpj><Cnpj>%5</Cnpj></CpfCnpj></"
        "Prestador><TomadorServico><IdentificacaoTomador><CpfCnpj>"
        "<Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador><RazaoSocial>Cliente %1</RazaoSocial></TomadorServico>"
        "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse></Nfse>%7</CompNfse>")
        .arg(QString::fromLatin1(n.numero), QString::fromLatin1(n.emissao), valoresDaNota,
            QString::fromLatin1(n.issRetido), QString::fromLatin1(n.prestador), QString::fromLatin1(n.aliquotaValores),
            cancelamento, QString::fromLatin1(n.serie));
}

// The note's file in the branch's folder, written on its emission day; its path.
inline QString gravarNfse(const NfseXml& n, int filial = 1, const QString& nome = {})
{
    const QString caminho
        = nfsePasta(filial) + (nome.isEmpty() ? QString::fromLatin1(n.numero) + t("-nfse.xml") : nome);
    // The text is encoded as UTF-8 to match the XML declaration, which matters for the accented
    // service description.
    gravarArquivoNota(caminho, nfseTexto(n).toUtf8(), QDate::fromString(QString::fromLatin1(n.emissao), Qt::ISODate));
    return caminho;
}

inline void gravarCancelamentoNfse(const char* numero, const QByteArray& corpo)
{
    // Always in branch 1's folder and dated 20 June 2023, whatever the note's own date. The corpo
    // is inserted as it is, so it has to be well-formed XML in UTF-8.
    gravarArquivoNota(nfsePasta(1) + QString::fromLatin1(numero) + t("-can.xml"),
        "<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/nfse.xsd\">" + corpo + "</CancelarNfseResposta>",
        QDate(2023, 6, 20));
}

} // namespace pellurix::teste
