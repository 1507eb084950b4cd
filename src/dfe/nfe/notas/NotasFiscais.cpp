/*
 * Takes notes from loading or filling through generation, signing, schema validation, saving,
 * printing and mail. Each NotaFiscal holds the model and two texts: XMLOriginal, the latest one,
 * and m_xmlAssinado, which is empty unless that text carries a signature. Generating rewrites both
 * from the model, so a change to the fields reaches the file or the schema only after GerarXML or
 * Assinar. TNotasFiscais owns the notes and repeats a step over them in order, and all of them
 * share the component's configuration, SSL and report.
 */
#include "dfe/nfe/notas/NotasFiscais.h"

#include "dfe/core/seguranca/DFeSSL.h"
#include "dfe/core/seguranca/DadosCertificado.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/componente/DANFeReport.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/texto/Texto.h"

#include <QFile>
#include <atomic>

namespace pellurix::dfe::nfe {

namespace {
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString kCRLF = QStringLiteral("\r\n");

// Looks only at the first 60 characters, and "utf-8" must come after "encoding". A declaration
// without an encoding, such as <?xml version="1.0"?>, gives false.
bool declaraUTF8(const QString& xml)
{
    const QString inicio = xml.left(60).toLower();
    const qsizetype encoding = inicio.indexOf(QLatin1String("encoding"));
    return encoding >= 0 && inicio.indexOf(QLatin1String("utf-8"), encoding) >= 0;
}

// Expects the declaration at the very first character; one that is not closed is left as it is.
// The 2 skips the closing "?>".
QString semDeclaracao(const QString& xml)
{
    if (!xml.startsWith(QLatin1String("<?xml")))
        return xml;
    const qsizetype fim = xml.indexOf(QLatin1String("?>"));
    return fim < 0 ? xml : xml.mid(fim + 2);
}

bool XmlContemAssinatura(const QString& xml)
{
    return xml.contains(QLatin1String("<signature"), Qt::CaseInsensitive);
}

bool temPasta(const QString& nome)
{
    return nome.contains(QLatin1Char('\\')) || nome.contains(QLatin1Char('/'));
}

QString comBarra(const QString& pasta)
{
    return pasta.endsWith(QLatin1Char('\\')) || pasta.endsWith(QLatin1Char('/')) ? pasta : pasta + QLatin1Char('\\');
}

// Keeps the final separator: "C:\n\a.xml" gives "C:\n\". A bare file name gives an empty text,
// which CalcularNomeArquivoCompleto reads as "use the configured folder".
QString pastaDe(const QString& caminho)
{
    const qsizetype barra = std::max(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/')));
    return barra < 0 ? QString() : caminho.left(barra + 1);
}

// The first element of that name with its content, after the text's declaration.
QString elemento(const QString& xml, const QString& abertura, const QString& fechamento)
{
    const qsizetype inicio = xml.indexOf(abertura);
    if (inicio < 0)
        return {};
    const qsizetype fim = xml.indexOf(fechamento, inicio);
    return fim < 0 ? QString() : xml.mid(inicio, fim + fechamento.size() - inicio);
}
// Shared by all notes of the process, hence atomic. It counts the real schema checks, not the
// calls answered from a remembered acceptance.
std::atomic<int> g_validacoes { 0 };
} // namespace

int validacoesDeNotas()
{
    return g_validacoes.load();
}

// Copies the settings as they are now: a later change of model, version, environment or emission
// form does not reach a note that already exists. Without a report component, tpImp keeps its
// default.
NotaFiscal::NotaFiscal(TDfxNFe& componente)
    : m_componente(componente)
{
    const TConfiguracoesNFe& c = componente.Configuracoes();
    NFe.Ide.mod = c.Geral().ModeloDFCodigo();
    NFe.infNFe.Versao = VersaoDFToDbl(c.Geral().VersaoDF);
    NFe.Ide.tpNF = TdfxTpNF::tnSaida;
    NFe.Ide.indPag = TdfxIndPag::ipVista;
    NFe.Ide.verProc = QStringLiteral("DfxNFe");
    NFe.Ide.tpAmb = c.WebServices().Ambiente;
    NFe.Ide.tpEmis = c.Geral().FormaEmissao;
    if (const TDfxDFeDANFeReport* danfe = componente.DANFE()) {
        bool ok = false;
        NFe.Ide.tpImp = StrToTpImp(ok, QString::number(danfe->TipoDANFE));
    }
    NFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
}

QString NotaFiscal::NumID() const
{
    return CaracteresChave(NFe.infNFe.ID);
}

bool NotaFiscal::Confirmada() const
{
    return TDfxNFe::CstatConfirmada(cStat());
}

bool NotaFiscal::Processada() const
{
    return TDfxNFe::CstatProcessado(cStat());
}

// Runs before every generation, so a setting changed between two of them takes effect. There are
// two option sets of the same type name: g belongs to the general generator and o to the NF-e
// writer.
void NotaFiscal::configurarEscritor()
{
    const TConfiguracoesNFe& c = m_componente.Configuracoes();
    dfe::TGeradorOpcoes& g = NFeW.Gerador.Opcoes;
    g.FormatoAlerta = c.Geral().FormatoAlerta();
    g.RetirarAcentos = c.Geral().RetirarAcentos;
    g.RetirarEspacos = c.Geral().RetirarEspacos;
    g.IdentarXML = c.Geral().IdentarXML;
    nfe::TGeradorOpcoes& o = NFeW.Opcoes;
    o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    o.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    o.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
    o.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
    o.GerarTXTSimultaneamente = false;
    o.TimeZoneConf = c.WebServices().TimeZoneConf;
    NFeW.IdCSRT = c.RespTec().IdCSRT;
    NFeW.CSRT = c.RespTec().CSRT;
}

QString NotaFiscal::GerarXML()
{
    // Kept because the writer fills in the access key during GerarXml, and the file name is made
    // from that key.
    const QString idAnterior = NFe.infNFe.ID;
    configurarEscritor();
    NFeW.GerarXml();
    // Also renews m_xmlAssinado: it is filled when the writer put a signature into the text and
    // emptied otherwise.
    SetXMLOriginal(NFeW.Gerador.ArquivoFormatoXML);
    // A document saved before follows its new key in the same folder.
    if (!NomeArq.isEmpty() && NFe.infNFe.ID != idAnterior)
        NomeArq = CalcularNomeArquivoCompleto({}, pastaDe(NomeArq));
    Alertas = NFeW.Gerador.ListaDeAlertas.join(kCRLF);
    return XMLOriginal;
}

void NotaFiscal::SetXMLOriginal(const QString& xml)
{
    // A text without a UTF-8 declaration gets one, in place of any other it had, because the text
    // is turned into UTF-8 bytes wherever it is saved or signed.
    XMLOriginal = declaraUTF8(xml) ? xml : kDeclaracao + semDeclaracao(xml);
    m_xmlAssinado = XmlContemAssinatura(XMLOriginal) ? XMLOriginal : QString();
}

// Generates the note, signs it unless the earlier signature still holds, and saves it if so
// configured. For model 65 it generates once more, since the QR code needs the digest that only
// signing gives.
void NotaFiscal::Assinar()
{
    TDFeSSL& ssl = m_componente.SSL();
    if (!ssl.AntesDeAssinar)
        ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);
    // Must be taken before GerarXML, which overwrites m_xmlAssinado.
    const QString assinadoAntes = m_xmlAssinado;
    GerarXML();
    reconhecerAssinaturaGuardada(assinadoAntes);
    if (!assinaturaEmVigor(assinadoAntes)) {
        const QString assinado
            = QString::fromUtf8(ssl.Assinar(XMLOriginal.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe")));
        m_xmlAssinado = assinado;
        XMLOriginal = assinado;
        // The signature read back, so that a later generation writes the same one.
        NFe.signature.Assign(assinaturaDe(assinado));
        // Remembers who signed and with which settings, for the comparison in assinaturaEmVigor on
        // the next call.
        m_assinante = assinanteAtual();
        if (NFe.Ide.mod == 65) {
            const SupleNFCe suple = suplementoNFCe();
            NFe.infNFeSupl.qrCode = suple.qrCode;
            if (NFe.infNFe.Versao >= 4)
                NFe.infNFeSupl.urlChave = suple.urlChave;
            // Writes the supplement and the signature read back above into one text. Without that
            // signature in the model the new text would count as unsigned and m_xmlAssinado would
            // end up empty.
            GerarXML();
        }
    }
    const TArquivosConfNFe& arquivos = m_componente.Configuracoes().Arquivos();
    // A configuration that saves only processed notes skips this step. A path set by an earlier
    // save or load is used again.
    if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
        m_componente.Gravar(
            NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, m_xmlAssinado.toUtf8(), {}, true);
}

// Does not load a certificate: if none has been read the result is empty, and an empty certificate
// rules out the shortcut.
NotaFiscal::Assinante NotaFiscal::assinanteAtual()
{
    TDFeSSL& ssl = m_componente.SSL();
    if (!ssl.CertificadoLido())
        return {};
    return { ssl.DadosCertificado().DERBase64, int(ssl.SSLDgst), int(ssl.SSLXmlSignLib()), int(ssl.SSLCryptLib()) };
}

NotaFiscal::SupleNFCe NotaFiscal::suplementoNFCe() const
{
    // A foreign identification takes precedence over the CNPJ or CPF, which goes in without its
    // mask.
    const QString destinatario
        = !NFe.Dest.idEstrangeiro.isEmpty() ? NFe.Dest.idEstrangeiro : DocumentoSemMascara(NFe.Dest.CNPJCPF);
    SupleNFCe suple;
    // Uses the digest in the model, so the signature must have been read back into NFe.signature
    // first.
    suple.qrCode = m_componente.GetURLQRCode(NFe.Ide.cUF, NFe.Ide.tpAmb, NumID(), destinatario, NFe.Ide.dEmi,
        NFe.Total.ICMSTot.vNF, NFe.Total.ICMSTot.vICMS, NFe.signature.DigestValue, NFe.infNFe.Versao);
    if (NFe.infNFe.Versao >= 4)
        suple.urlChave = m_componente.GetURLConsultaNFCe(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.Versao);
    return suple;
}

// An NFC-e generated again to the very text its last signature gave, by the same certificate and settings and with
// the same QR code, would sign to the same bytes (the signature covers infNFe alone and is deterministic), and its
// final text is the generated one either way: the component's send signs the note its caller signed a moment before.
bool NotaFiscal::assinaturaEmVigor(const QString& assinadoAntes)
{
    // One failed condition is enough for a real signing. The text must match to the last
    // character, and a signer not remembered or an AntesDeAssinar handler also rules out the
    // shortcut.
    if (NFe.Ide.mod != 65 || assinadoAntes.isEmpty() || XMLOriginal != assinadoAntes
        || m_componente.SSL().AntesDeAssinar || m_assinante.certificado.isEmpty() || !(assinanteAtual() == m_assinante))
        return false;
    // The generated text repeats the stored QR code, so equal texts cannot show that the component
    // would now build another one. It is built again and compared; below version 4 urlChave is
    // left out, as Assinar does not store it there.
    const SupleNFCe suple = suplementoNFCe();
    return suple.qrCode == NFe.infNFeSupl.qrCode
        && (NFe.infNFe.Versao < 4 || suple.urlChave == NFe.infNFeSupl.urlChave);
}

TSignature NotaFiscal::assinaturaDe(const QString& assinado)
{
    TLeitor leitor;
    leitor.Arquivo = assinado;
    // The whole text is set as the current group too, so the reads below can find the signature
    // without first entering a group. The local reader leaves NFeR alone.
    leitor.setGrupo(assinado);
    TSignature lida;
    lida.URI = leitor.rAtributo(QStringLiteral("Reference URI="));
    lida.DigestValue = leitor.rCampo(TTipoCampoXML::tcTexto, QStringLiteral("DigestValue")).toString();
    lida.SignatureValue = leitor.rCampo(TTipoCampoXML::tcTexto, QStringLiteral("SignatureValue")).toString();
    lida.X509Certificate = leitor.rCampo(TTipoCampoXML::tcTexto, QStringLiteral("X509Certificate")).toString();
    return lida;
}

// A stored NFC-e loaded signed (a contingency note sent when the authority is back) was signed by no one this note
// remembers. Its signature counts as this signer's own when signing its text again would read back the very
// signature it holds (the signer proves the value with the certificate instead of making it): then the shortcut
// above holds for it as for a note signed in this run, and the text it keeps is the one a new signature would give.
void NotaFiscal::reconhecerAssinaturaGuardada(const QString& assinadoAntes)
{
    // A signer already remembered is not replaced here; this path serves only notes whose text
    // came in signed and was generated again unchanged.
    if (NFe.Ide.mod != 65 || !m_assinante.certificado.isEmpty() || assinadoAntes.isEmpty()
        || XMLOriginal != assinadoAntes)
        return;
    const QByteArray refeito = m_componente.SSL().AssinarComValorGuardado(
        XMLOriginal.toUtf8(), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // An empty result leaves the signer unknown, so Assinar goes on to sign for real.
    if (refeito.isEmpty())
        return;
    const TSignature lida = assinaturaDe(QString::fromUtf8(refeito));
    const TSignature& atual = NFe.signature;
    // All four parts must agree: a matching digest alone would show the same content, but not the
    // same certificate.
    if (lida.URI == atual.URI && lida.DigestValue == atual.DigestValue && lida.SignatureValue == atual.SignatureValue
        && lida.X509Certificate == atual.X509Certificate)
        m_assinante = assinanteAtual();
}

// Signs on first use, so a call that looks like a plain read can generate, sign and save the note,
// or throw.
QString NotaFiscal::GetXMLAssinado()
{
    if (m_xmlAssinado.isEmpty())
        Assinar();
    return m_xmlAssinado;
}

// Cuts the NFe element out of the text, checks it against the schema for its version and model,
// and throws when it is refused. What was accepted is remembered with its schema; a refusal is
// not, so it is checked again next time.
void NotaFiscal::Validar()
{
    const QString texto = m_xmlAssinado.isEmpty() ? XMLOriginal : m_xmlAssinado;
    const TdfxModeloDF modelo = NFe.Ide.mod == 65 ? TdfxModeloDF::moNFCe : TdfxModeloDF::moNFe;
    QString documento = elemento(texto, QStringLiteral("<NFe xmlns"), QStringLiteral("</NFe>"));
    if (documento.isEmpty()) {
        const QString nua = elemento(texto, QStringLiteral("<NFe>"), QStringLiteral("</NFe>"));
        // An NFe without a namespace gets one for the schema; the 5 drops the five characters of
        // "<NFe>". The stored texts are not changed.
        if (!nua.isEmpty())
            documento = QStringLiteral("<NFe xmlns=\"") + kNameSpaceNFe + QStringLiteral("\">") + nua.mid(5);
    }
    QString erro;
    bool valido = false;
    if (documento.isEmpty()) {
        erro = QStringLiteral("NFe não encontrada no XML");
    } else {
        // The cut above lost the declaration, so it is put back in front of the element.
        if (texto.startsWith(QLatin1String("<?xml")))
            documento.prepend(texto.left(texto.indexOf(QLatin1String("?>")) + 2));
        const QString esquema = m_componente.ArquivoSchemaNota(NFe.infNFe.GetVersao(), modelo, NFe.Ide.cUF);
        // Text and schema must both match, because the same note can face another schema after a
        // change of configuration.
        if (documento == m_aceitoPeloEsquema && esquema == m_esquemaQueAceitou)
            return;
        ++g_validacoes;
        valido = m_componente.SSL().Validar(documento.toUtf8(), esquema, erro);
        if (valido) {
            m_aceitoPeloEsquema = documento;
            m_esquemaQueAceitou = esquema;
        }
    }
    if (valido)
        return;
    // The short message has the note number and the alerts, and the full one adds the schema's
    // own. Both are stored, whichever the exception carries.
    ErroValidacao
        = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(NFe.Ide.nNF) + kCRLF + Alertas;
    ErroValidacaoCompleto = ErroValidacao + kCRLF + erro;
    throw EDfxNFeException(
        m_componente.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
}

bool NotaFiscal::LerXML(const QString& xml)
{
    SetXMLOriginal(xml);
    // Each field is decoded by the reader itself: decoding the whole text first would decode a typed
    // "&lt;" twice.
    QString copia = XMLOriginal;
    // The namespace is removed only from the copy the reader gets; XMLOriginal keeps it for saving
    // and validating.
    copia.remove(QStringLiteral(" xmlns=\"") + kNameSpaceNFe + QLatin1Char('"'));
    NFeR.Leitor.Arquivo = copia;
    NFeR.LerXml();
    return true;
}

QString NotaFiscal::CalcularNomeArquivo() const
{
    const QString id = NumID();
    if (id.isEmpty())
        throw EDfxNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-nfe.xml");
}

QString NotaFiscal::CalcularPathArquivo() const
{
    TArquivosConfNFe& arquivos = m_componente.Configuracoes().Arquivos();
    // The folder follows either the issue date or today's date, so without EmissaoPathNFe the same
    // note can go to another folder on another day.
    const QDateTime data = arquivos.EmissaoPathNFe ? NFe.Ide.dEmi : plataforma::agora();
    return comBarra(arquivos.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Emit.IE, NFe.Ide.mod));
}

// A name that already has a folder wins over pasta. Otherwise "n.xml" with "C:\x" gives
// "C:\x\n.xml", and an empty pasta means the configured folder.
QString NotaFiscal::CalcularNomeArquivoCompleto(const QString& nomeArquivo, const QString& pasta) const
{
    const QString nome = nomeArquivo.isEmpty() ? CalcularNomeArquivo() : nomeArquivo;
    if (temPasta(nome))
        return nome;
    return (pasta.isEmpty() ? CalcularPathArquivo() : comBarra(pasta)) + nome;
}

bool NotaFiscal::GravarXML(const QString& nomeArquivo, const QString& pasta)
{
    // An existing text is saved as it is; fields changed since then need GerarXML first.
    if (XMLOriginal.isEmpty())
        GerarXML();
    // Stored before the write and kept whatever Gravar returns; Assinar and later generations go
    // by this path.
    NomeArq = CalcularNomeArquivoCompleto(nomeArquivo, pasta);
    return m_componente.Gravar(NomeArq, XMLOriginal.toUtf8(), {}, true);
}

QByteArray NotaFiscal::GravarStream()
{
    if (XMLOriginal.isEmpty())
        GerarXML();
    return XMLOriginal.toUtf8();
}

void NotaFiscal::verificarDANFE() const
{
    if (!m_componente.DANFE())
        throw EDfxNFeException(QStringLiteral("Componente DA")
            + ModeloDFToPrefixo(NFe.Ide.mod == 65 ? TdfxModeloDF::moNFCe : TdfxModeloDF::moNFe)
            + QStringLiteral(" não associado."));
}

void NotaFiscal::Imprimir()
{
    verificarDANFE();
    m_componente.DANFE()->ImprimirDANFE(&NFe);
}

void NotaFiscal::ImprimirPDF()
{
    verificarDANFE();
    m_componente.DANFE()->ImprimirDANFEPDF(&NFe);
}

void NotaFiscal::EnviarEmail(const QString& para, const QString& assunto, const QStringList& mensagem, bool enviaPDF,
    const QStringList& cc, const QStringList& anexos, const QStringList& replyTo)
{
    if (!m_componente.MAIL)
        throw EDfxNFeException(QStringLiteral("Componente DfxMail não associado"));
    QStringList arquivos = anexos;
    const QByteArray xml = GravarStream();
    // Without a report component the mail goes out without the PDF, whereas ImprimirPDF throws in
    // that case.
    if (enviaPDF && m_componente.DANFE()) {
        m_componente.DANFE()->ImprimirDANFEPDF(&NFe);
        arquivos << m_componente.DANFE()->ArquivoPDF();
    }
    // The XML is passed by pointer to a local, which lives only until this method returns.
    m_componente.EnviarEmail(
        para, assunto, mensagem, cc, arquivos, &xml, NumID() + QStringLiteral("-nfe.xml"), replyTo);
}

// Notes are held by pointer, so the returned reference stays valid when the list grows.
NotaFiscal& TNotasFiscais::Add()
{
    m_notas.push_back(std::make_unique<NotaFiscal>(m_componente));
    return *m_notas.back();
}

void TNotasFiscais::GerarNFe()
{
    for (auto& n : m_notas)
        n->GerarXML();
}

void TNotasFiscais::Assinar()
{
    // An exception stops the loop: the notes before the failing one stay signed and the later ones
    // are not touched.
    for (auto& n : m_notas)
        n->Assinar();
}

void TNotasFiscais::Validar()
{
    for (auto& n : m_notas)
        n->Validar();
}

void TNotasFiscais::VerificarDANFE() const
{
    if (!m_componente.DANFE())
        throw EDfxNFeException(QStringLiteral("Componente DANFE não associado."));
}

void TNotasFiscais::Imprimir()
{
    VerificarDANFE();
    // Null instead of a model: no single note is named here, unlike in NotaFiscal::Imprimir.
    m_componente.DANFE()->ImprimirDANFE(nullptr);
}

// Adds the documents to the notes already in the list; nothing is cleared first.
bool TNotasFiscais::LoadFromString(const QString& texto, bool gerarNFe)
{
    QString resto = semDeclaracao(texto).trimmed();
    // Each document ends at the closing tag of the element that opens it: a bare NFe followed by an
    // nfeProc is two documents, not one holding both.
    static const std::pair<QString, QString> kDocumentos[] = {
        { QStringLiteral("<nfeProc"), QStringLiteral("</nfeProc>") },
        { QStringLiteral("<procNFe"), QStringLiteral("</procNFe>") },
        { QStringLiteral("<NFe"), QStringLiteral("</NFe>") },
    };
    while (resto.contains(QLatin1String("</NFe>"))) {
        qsizetype inicio = -1;
        QString fechamento;
        for (const auto& [abre, fecha] : kDocumentos) {
            // The name must be followed by ">" or a blank, so a longer name that merely begins
            // with it does not match.
            qsizetype p = resto.indexOf(abre + QLatin1Char('>'));
            const qsizetype comAtributo = resto.indexOf(abre + QLatin1Char(' '));
            if (p < 0 || (comAtributo >= 0 && comAtributo < p))
                p = comAtributo;
            // The earliest opening tag wins. With <nfeProc at 0 and its inner <NFe at 50, the
            // document runs to </nfeProc> and takes the protocol along.
            if (p >= 0 && (inicio < 0 || p < inicio)) {
                inicio = p;
                fechamento = fecha;
            }
        }
        // With no opening tag inicio is -1, so the search starts at 0 and the next test ends the
        // loop.
        const qsizetype fim = resto.indexOf(fechamento, std::max<qsizetype>(inicio, 0));
        if (inicio < 0 || fim < 0)
            break;
        const QString documento = resto.left(fim + fechamento.size());
        resto = resto.mid(fim + fechamento.size()).trimmed();
        NotaFiscal& nota = Add();
        nota.LerXML(documento);
        // Generating replaces the loaded text with the writer's own; otherwise the note keeps the
        // text it came with.
        if (gerarNFe)
            nota.GerarXML();
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromFile(const QString& caminho, bool gerarNFe)
{
    QFile arquivo(plataforma::caminhoLocal(caminho));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EDfxNFeException(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(caminho, arquivo.errorString()));
    const QByteArray bytes = arquivo.readAll();
    // Latin-1 maps every byte to one character, so the declaration can be read before the encoding
    // is known.
    const QString inicio = QString::fromLatin1(bytes.left(60));
    // A text that declares another encoding is read in it; without a declaration it is UTF-8.
    const bool utf8 = !inicio.startsWith(QLatin1String("<?xml")) || declaraUTF8(inicio);
    const QString texto = utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    // Marks where the new notes begin, so that notes loaded earlier keep their own paths.
    const int antes = Count();
    if (!LoadFromString(texto, gerarNFe))
        return false;
    for (int i = antes; i < Count(); ++i)
        Items(i).NomeArq = caminho;
    return true;
}

} // namespace pellurix::dfe::nfe
