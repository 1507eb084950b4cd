#include "purchases/NFeFornecedor.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/SSLCryptClass.h"
#include "dfe/core/seguranca/SSLXmlSignClass.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/xml/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pellurix::compras {

namespace {

using dfe::TDfxXmlDocument;
using dfe::TDfxXmlNode;

// A value that is not what the layout allows: the whole file is refused, naming the tag.
class ValorInvalido : public std::runtime_error {
public:
    explicit ValorInvalido(const QString& tag)
        : std::runtime_error(tag.toStdString())
        , tag(tag)
    {
    }
    QString tag;
};

// The element at the path of local names below `no` ("prod/qCom"), nullptr when a step is missing.
const TDfxXmlNode* elemento(const TDfxXmlNode* no, const QString& caminho)
{
    for (const QString& passo : caminho.split(QLatin1Char('/'))) {
        if (!no)
            return nullptr;
        no = no->Children().FindNode(passo);
    }
    return no;
}

QString texto(const TDfxXmlNode* no, const QString& caminho)
{
    const TDfxXmlNode* e = elemento(no, caminho);
    return e ? e->Content().trimmed() : QString();
}

Decimal decimalNFeFornecedor(const TDfxXmlNode* no, const QString& caminho)
{
    const std::optional<Decimal> d = Decimal_Do_Xml(texto(no, caminho));
    if (!d)
        throw ValorInvalido(caminho);
    return *d;
}

// The one child group of a choice element ("ICMS" holds ICMS00 or ICMS10 or ...), by name.
const TDfxXmlNode* grupo(const TDfxXmlNode* imposto, const QString& escolha, const QString& nome)
{
    return elemento(imposto, escolha + QLatin1Char('/') + nome);
}

ItemNFeFornecedor item(const TDfxXmlNode* det)
{
    ItemNFeFornecedor i;
    bool ok = false;
    const dfe::TDfxXmlAttribute* n = det->Attributes().FindAttribute(QStringLiteral("nItem"));
    i.nItem = n ? n->Content().toInt(&ok) : 0;
    if (!ok || i.nItem < 1)
        throw ValorInvalido(QStringLiteral("det/@nItem"));
    const TDfxXmlNode* prod = elemento(det, QStringLiteral("prod"));
    if (!prod)
        throw ValorInvalido(QStringLiteral("det/prod"));
    i.cProd = texto(prod, QStringLiteral("cProd"));
    i.cEAN = texto(prod, QStringLiteral("cEAN"));
    i.xProd = texto(prod, QStringLiteral("xProd"));
    i.NCM = texto(prod, QStringLiteral("NCM"));
    i.CFOP = texto(prod, QStringLiteral("CFOP"));
    i.uCom = texto(prod, QStringLiteral("uCom"));
    i.qCom = decimalNFeFornecedor(prod, QStringLiteral("qCom"));
    i.vUnCom = decimalNFeFornecedor(prod, QStringLiteral("vUnCom"));
    i.vProd = decimalNFeFornecedor(prod, QStringLiteral("vProd"));
    if (elemento(prod, QStringLiteral("vFrete")))
        i.vFrete = decimalNFeFornecedor(prod, QStringLiteral("vFrete"));
    i.vDesc = decimalNFeFornecedor(prod, QStringLiteral("vDesc"));
    i.vOutro = decimalNFeFornecedor(prod, QStringLiteral("vOutro"));
    const TDfxXmlNode* imposto = elemento(det, QStringLiteral("imposto"));
    const TDfxXmlNode* icms10 = grupo(imposto, QStringLiteral("ICMS"), QStringLiteral("ICMS10"));
    const TDfxXmlNode* icms00 = grupo(imposto, QStringLiteral("ICMS"), QStringLiteral("ICMS00"));
    // Each of rate and value from the first group that gives it.
    for (const auto& [tag, destino] : { std::pair { "pICMS", &i.pICMS }, std::pair { "vICMS", &i.vICMS } }) {
        const QString nome = QString::fromLatin1(tag);
        if (!texto(icms10, nome).isEmpty())
            *destino = decimalNFeFornecedor(icms10, nome);
        else
            *destino = decimalNFeFornecedor(icms00, nome);
    }
    // The ST values sit in whichever ICMS group the item has.
    const TDfxXmlNode* icms = elemento(imposto, QStringLiteral("ICMS"));
    if (icms && icms->Children().Count() > 0) {
        const TDfxXmlNode* g = icms->Children().Items(0);
        i.vBCST = decimalNFeFornecedor(g, QStringLiteral("vBCST"));
        i.pICMSST = decimalNFeFornecedor(g, QStringLiteral("pICMSST"));
        i.vICMSST = decimalNFeFornecedor(g, QStringLiteral("vICMSST"));
    }
    const TDfxXmlNode* ipiTrib = grupo(imposto, QStringLiteral("IPI"), QStringLiteral("IPITrib"));
    i.pIPI = decimalNFeFornecedor(ipiTrib, QStringLiteral("pIPI"));
    i.vIPI = decimalNFeFornecedor(ipiTrib, QStringLiteral("vIPI"));
    return i;
}

QDate data(const QString& texto)
{
    if (texto.isEmpty() || texto == QLatin1String("0000-00-00"))
        return {};
    const QDate d = QDate::fromString(texto, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw ValorInvalido(QStringLiteral("dVenc"));
    return d;
}

NFeFornecedor leNota(const TDfxXmlNode* inf)
{
    NFeFornecedor n;
    const dfe::TDfxXmlAttribute* id = inf->Attributes().FindAttribute(QStringLiteral("Id"));
    // An issuer with an alphanumeric CNPJ (from 2026) writes letters in positions 7 to 18 of the key.
    static const QRegularExpression kId(QStringLiteral("^NFe(\\d{6}[0-9A-Z]{12}\\d{26})$"));
    const QRegularExpressionMatch m = kId.match(id ? id->Content() : QString());
    if (!m.hasMatch())
        throw ValorInvalido(QStringLiteral("infNFe/@Id"));
    n.chave = m.captured(1);
    n.dhEmi = QDateTime::fromString(texto(inf, QStringLiteral("ide/dhEmi")), Qt::ISODate);
    n.nNF = texto(inf, QStringLiteral("ide/nNF"));
    n.serie = texto(inf, QStringLiteral("ide/serie"));
    n.mod = texto(inf, QStringLiteral("ide/mod"));
    n.natOp = texto(inf, QStringLiteral("ide/natOp"));
    n.modFrete = texto(inf, QStringLiteral("transp/modFrete"));
    n.infCpl = texto(inf, QStringLiteral("infAdic/infCpl"));
    EmitenteNFe& e = n.emitente;
    const TDfxXmlNode* noEmit = elemento(inf, QStringLiteral("emit"));
    e.cnpj = texto(noEmit, QStringLiteral("CNPJ"));
    e.cpf = texto(noEmit, QStringLiteral("CPF"));
    e.xNome = texto(noEmit, QStringLiteral("xNome"));
    e.IE = texto(noEmit, QStringLiteral("IE"));
    e.CRT = texto(noEmit, QStringLiteral("CRT"));
    const TDfxXmlNode* end = elemento(noEmit, QStringLiteral("enderEmit"));
    e.xLgr = texto(end, QStringLiteral("xLgr"));
    e.xBairro = texto(end, QStringLiteral("xBairro"));
    e.xMun = texto(end, QStringLiteral("xMun"));
    e.cMun = texto(end, QStringLiteral("cMun"));
    e.UF = texto(end, QStringLiteral("UF"));
    e.CEP = texto(end, QStringLiteral("CEP"));
    e.fone = texto(end, QStringLiteral("fone"));
    const TDfxXmlNode* tot = elemento(inf, QStringLiteral("total/ICMSTot"));
    TotaisNFe& t = n.totais;
    for (const auto& [tag, destino] : std::initializer_list<std::pair<const char*, Decimal*>> { { "vBC", &t.vBC },
             { "vICMS", &t.vICMS }, { "vBCST", &t.vBCST }, { "vST", &t.vST }, { "vProd", &t.vProd },
             { "vFrete", &t.vFrete }, { "vSeg", &t.vSeg }, { "vDesc", &t.vDesc }, { "vIPI", &t.vIPI },
             { "vOutro", &t.vOutro }, { "vNF", &t.vNF } })
        *destino = decimalNFeFornecedor(tot, QString::fromLatin1(tag));
    for (const TDfxXmlNode* det : inf->Children().FindAllNodes(QStringLiteral("det")))
        n.itens.append(item(det));
    if (const TDfxXmlNode* cobr = elemento(inf, QStringLiteral("cobr"))) {
        for (const TDfxXmlNode* dup : cobr->Children().FindAllNodes(QStringLiteral("dup")))
            n.duplicatas.append({ texto(dup, QStringLiteral("nDup")), data(texto(dup, QStringLiteral("dVenc"))),
                decimalNFeFornecedor(dup, QStringLiteral("vDup")) });
    }
    return n;
}

// The signed element must be the invoice of the file: nfeProc/NFe/infNFe or a bare NFe/infNFe.
bool caminhoDeNota(const QString& caminho)
{
    return caminho == QLatin1String("/nfeProc/NFe/infNFe") || caminho == QLatin1String("/NFe/infNFe");
}

LeituraNFeFornecedor recusa(const QString& motivo)
{
    return { std::nullopt, motivo, {} };
}

// The signer's chain as it stood when the note was issued: a certificate that has expired since still stands for
// the notes it signed while it was valid. The moment is kept inside the signer's own validity, which the signer's
// check judges by the day, so a note of its first or last day is not refused here for the hour (OpenSSL counts the
// last second out).
bool cadeiaNaEmissao(
    dfe::TDFeSSL& ssl, const dfe::ElementoVerificado& assinado, const QString& arquivoCAs, const QDateTime& emissao)
{
    QDateTime momento = emissao;
    if (assinado.validoDesde.isValid() && momento < assinado.validoDesde)
        momento = assinado.validoDesde;
    if (assinado.validoAte.isValid() && momento >= assinado.validoAte)
        momento = assinado.validoAte.addSecs(-1);
    QString motivo;
    return ssl.CarregarCertificadoPublico(assinado.certificado)
        && ssl.SSLCryptClass().CadeiaConfiavel(arquivoCAs, momento, motivo);
}

// The elements of a local name anywhere below `no`.
int contaElementos(const TDfxXmlNode* no, const QString& nome)
{
    int n = no->LocalName() == nome ? 1 : 0;
    for (const auto& filho : no->Children())
        n += contaElementos(filho.get(), nome);
    return n;
}

// Why the authority's protocol the file carries does not stand for this note (empty: it does, or there is none). A
// protocol is this note's (its key), authorises its use (100, 150), and is signed, the signature verified and, where
// the installation names the ICP-Brasil authorities, its signer's chain leading to them.
// `ssl` is the verifier that checked the note, with the file of the authorities.
QString recusaDoProtocolo(dfe::TDFeSSL& ssl, const QByteArray& xml, const TDfxXmlNode* raiz, const NFeFornecedor& nota,
    const QString& arquivoCAs)
{
    const int protocolos = contaElementos(raiz, QStringLiteral("infProt"));
    if (protocolos == 0)
        return {};
    if (protocolos > 1)
        return QStringLiteral("o arquivo traz %1 protocolos de autorização").arg(protocolos);
    dfe::VerificacaoAssinatura verificacao;
    verificacao.docElement = QStringLiteral("protNFe");
    const TDfxXmlNode* protNFe = raiz->Children().FindNode(QStringLiteral("protNFe"));
    if (!protNFe || !protNFe->Children().FindNode(QStringLiteral("Signature")))
        return QStringLiteral("o protocolo de autorização do arquivo não está assinado");
    QString erro;
    if (!ssl.ValidarAssinatura(xml, erro, QStringLiteral("infProt"), verificacao))
        return QStringLiteral("a assinatura do protocolo de autorização não foi confirmada (%1)").arg(erro);
    if (verificacao.caminhoVerificado != QLatin1String("/nfeProc/protNFe/infProt"))
        return QStringLiteral("o protocolo de autorização está fora do lugar (%1)").arg(verificacao.caminhoVerificado);
    TDfxXmlDocument protocolo;
    protocolo.LoadFromXml(QString::fromUtf8(verificacao.elementoVerificado));
    const TDfxXmlNode* inf = protocolo.DocElement();
    if (!arquivoCAs.isEmpty()
        && !cadeiaNaEmissao(ssl, verificacao.elementosVerificados.first(), arquivoCAs,
            QDateTime::fromString(texto(inf, QStringLiteral("dhRecbto")), Qt::ISODate)))
        return QStringLiteral("o certificado que assinou o protocolo de autorização não é de uma autoridade "
                              "certificadora confiável (ICP-Brasil)");
    const QString chave = texto(inf, QStringLiteral("chNFe"));
    if (chave != nota.chave)
        return QStringLiteral("o protocolo de autorização do arquivo é de outra NF-e (chave %1)").arg(chave);
    const QString cStat = texto(inf, QStringLiteral("cStat"));
    if (cStat != QLatin1String("100") && cStat != QLatin1String("150"))
        return QStringLiteral("o protocolo do arquivo não autoriza o uso da NF-e (%1 - %2)")
            .arg(cStat, texto(inf, QStringLiteral("xMotivo")));
    return {};
}

} // namespace

std::optional<Decimal> Decimal_Do_Xml(const QString& texto)
{
    if (texto.isEmpty())
        return Decimal();
    static const QRegularExpression kNumero(QStringLiteral("^-?\\d{1,15}(\\.\\d{1,10})?$"));
    if (!kNumero.match(texto).hasMatch())
        return std::nullopt;
    return Decimal::parse(texto);
}

std::optional<QByteArray> Le_Arquivo_XML_Fornecedor(const QString& arquivo, QString& erro)
{
    const QFileInfo info(arquivo);
    if (info.size() > kTamanhoMaximoXmlFornecedor) {
        erro = QStringLiteral("O arquivo XML é grande demais para ser uma NF-e (mais de %1 MB).")
                   .arg(kTamanhoMaximoXmlFornecedor / (1024 * 1024));
        return std::nullopt;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não foi possível abrir o arquivo XML: ") + arquivo;
        return std::nullopt;
    }
    // Read one byte past the limit: a file that grew after the size check is refused as well.
    QByteArray bytes = f.read(kTamanhoMaximoXmlFornecedor + 1);
    if (bytes.size() > kTamanhoMaximoXmlFornecedor) {
        erro = QStringLiteral("O arquivo XML é grande demais para ser uma NF-e (mais de %1 MB).")
                   .arg(kTamanhoMaximoXmlFornecedor / (1024 * 1024));
        return std::nullopt;
    }
    return bytes;
}

QString Recusa_Signatario_NFe(const QString& signatario, const QString& emitente, const QDateTime& validoDesde,
    const QDateTime& validoAte, const QDateTime& emissao)
{
    const QString assinou = dfe::DocumentoSemMascara(signatario);
    const QString emitiu = dfe::DocumentoSemMascara(emitente);
    if (assinou.isEmpty())
        return QStringLiteral("o certificado que a assinou não traz CNPJ nem CPF");
    // A company signs with the certificate of any of its establishments: the root of the CNPJ is enough.
    const bool mesmo
        = assinou == emitiu || (assinou.size() == 14 && emitiu.size() == 14 && assinou.left(8) == emitiu.left(8));
    if (!mesmo)
        return QStringLiteral("o certificado que a assinou é de %1, não do emitente %2").arg(assinou, emitiu);
    // Judged by the day: the certificate served on the day the note was issued.
    const QDate dia = emissao.toUTC().date();
    if ((validoDesde.isValid() && validoDesde.toUTC().date() > dia)
        || (validoAte.isValid() && validoAte.toUTC().date() < dia))
        return QStringLiteral("o certificado que a assinou não era válido na emissão (%1; válido de %2 a %3)")
            .arg(emissao.toString(u"dd/MM/yyyy"), validoDesde.toString(u"dd/MM/yyyy"),
                validoAte.toString(u"dd/MM/yyyy"));
    return {};
}

LeituraNFeFornecedor Le_NFe_Fornecedor(const QByteArray& xml)
{
    return Le_NFe_Fornecedor(xml, Arquivo_CAs_Fiscal());
}

LeituraNFeFornecedor Le_NFe_Fornecedor(const QByteArray& xml, const QString& arquivoCAs)
{
    if (xml.trimmed().isEmpty())
        return recusa(QStringLiteral("O arquivo XML está vazio."));
    if (xml.size() > kTamanhoMaximoXmlFornecedor)
        return recusa(QStringLiteral("O arquivo XML é grande demais para ser uma NF-e."));
    // An NF-e never declares a document type; one that does may define entities, which are not read.
    if (xml.contains("<!DOCTYPE") || xml.contains("<!ENTITY"))
        return recusa(
            QStringLiteral("O arquivo XML contém declarações (DOCTYPE) que uma NF-e não tem e foi recusado."));

    dfe::TDFeSSL ssl;
    ssl.setSSLCryptLib(dfe::TSSLCryptLib::cryOpenSSL);
    ssl.setSSLXmlSignLib(dfe::TSSLXmlSignLib::xsLibXml2);
    ssl.ArquivoCAs = arquivoCAs;
    dfe::VerificacaoAssinatura verificacao;
    verificacao.docElement = QStringLiteral("NFe");
    QString erro;
    if (!ssl.ValidarAssinatura(xml, erro, QStringLiteral("infNFe"), verificacao))
        return recusa(
            QStringLiteral("A assinatura digital da NF-e não foi confirmada e o arquivo foi recusado:|") + erro);
    // One file, one NF-e: a second one (signed by anyone) beside it is not a document the authority knows.
    if (verificacao.elementosVerificados.size() != 1)
        return recusa(QStringLiteral("O arquivo contém mais de uma NF-e (%1) e foi recusado.")
                          .arg(verificacao.elementosVerificados.size()));
    if (!caminhoDeNota(verificacao.caminhoVerificado))
        return recusa(QStringLiteral("O arquivo não é uma NF-e de fornecedor (elemento assinado em %1).")
                          .arg(verificacao.caminhoVerificado));
    const dfe::ElementoVerificado& assinado = verificacao.elementosVerificados.first();
    QString aviso;
    if (arquivoCAs.isEmpty())
        aviso = QStringLiteral("A cadeia do certificado que assinou a NF-e não foi conferida com as autoridades "
                               "ICP-Brasil: a instalação não indica o arquivo delas (ConfigIB.ini, seção [DIVERSOS], "
                               "chave %1).")
                    .arg(kChaveArquivoCAsFiscal);

    TDfxXmlDocument doc;
    try {
        doc.LoadFromXml(QString::fromUtf8(verificacao.elementoVerificado));
        NFeFornecedor nota = leNota(doc.DocElement());
        if (nota.mod != QLatin1String("55"))
            return recusa(QStringLiteral("O arquivo não é uma NF-e de modelo 55 (modelo %1).").arg(nota.mod));
        if (nota.itens.isEmpty())
            return recusa(QStringLiteral("A NF-e não contém itens."));
        if (!nota.dhEmi.isValid())
            return recusa(QStringLiteral("A NF-e tem um valor inválido em ide/dhEmi e foi recusada."));
        if (!arquivoCAs.isEmpty() && !cadeiaNaEmissao(ssl, assinado, arquivoCAs, nota.dhEmi))
            return recusa(QStringLiteral("O certificado que assinou a NF-e não é de uma autoridade certificadora "
                                         "confiável (ICP-Brasil) e o arquivo foi recusado."));
        const QString signatario = Recusa_Signatario_NFe(assinado.documentoSignatario,
            nota.emitente.cnpj.isEmpty() ? nota.emitente.cpf : nota.emitente.cnpj, assinado.validoDesde,
            assinado.validoAte, nota.dhEmi);
        if (!signatario.isEmpty())
            return recusa(QStringLiteral("A NF-e foi recusada: ") + signatario + QLatin1Char('.'));
        TDfxXmlDocument arquivo;
        arquivo.LoadFromXml(QString::fromUtf8(xml));
        const QString protocolo = recusaDoProtocolo(ssl, xml, arquivo.DocElement(), nota, arquivoCAs);
        if (!protocolo.isEmpty())
            return recusa(QStringLiteral("A NF-e foi recusada: ") + protocolo + QLatin1Char('.'));
        return { std::move(nota), {}, aviso };
    } catch (const ValorInvalido& e) {
        return recusa(QStringLiteral("A NF-e tem um valor inválido em %1 e foi recusada.").arg(e.tag));
    } catch (const dfe::EDfxXmlException& e) {
        return recusa(QStringLiteral("O arquivo XML não pôde ser lido: ") + e.mensagem());
    }
}

} // namespace pellurix::compras
