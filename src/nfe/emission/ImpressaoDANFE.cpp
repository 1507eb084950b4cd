/*
 * Prints, previews and mails the DANFE of an NF-e, or the mirror of an NF. Imprime_NF and
 * Imprime_EspelhoNF gather the client, the subject and the document into a TelaDANFE and pass it
 * to the installed screen; Botao_Imprimir and Botao_Enviar take that same object and route it to
 * the NFS-e hook, the mirror or the NF-e. The NF-e route works from an XML file and goes on only
 * if its status is in the configured list, while the mirror route generates its XML from the
 * stored NF. The screen and NFS-e hooks must be installed beforehand, since a call to an absent
 * hook does nothing.
 */
#include "nfe/emission/ImpressaoDANFE.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/DANFeReport.h"
#include "email/ContasEmail.h"
#include "email/EnvioEmail.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/GeraXMLNF.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/RespostasXmlNF.h"
#include "platform/Caminhos.h"
#include "platform/LinhaComando.h"
#include "shared/arquivos/ArquivoZip.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace pellurix::nfe {
namespace {

const QString kAspas = QStringLiteral("\"");
const QString kFiltro
    = QStringLiteral("Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*");

struct Seams {
    ExibicaoTelaDANFE tela;
    ImpressaoNFSe nfse;
};
// One shared instance, created on first use, holds both hooks; installing a hook again replaces
// the earlier one.
Seams& seams()
{
    static Seams s;
    return s;
}

QString local(const QString& caminho)
{
    return plataforma::caminhoLocal(caminho);
}

// A file that can't be opened gives the same empty text as an empty file. Imprimir_EnviarDFX then
// finds no status in it, rather than having an error to handle.
QString lerArquivo(const QString& caminho)
{
    QFile f(local(caminho));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct DadosCliente {
    QString nome, email, numero;
};

DadosCliente dadosCliente(const QString& chaveTabela, qint64 cliente)
{
    DadosCliente d;
    d.nome = Consulta_Valor_SQL(QStringLiteral("select NOME from CLIENTES where CODIGO_CLIENTE = ?"), { cliente })
                 .toString()
                 .trimmed();
    d.email = Consulta_Valor_SQL(QStringLiteral("select EMAIL1 from CLIENTES where CODIGO_CLIENTE = ?"), { cliente })
                  .toString()
                  .trimmed();
    // The address in the client register comes first; the one stored with this NF is used only
    // when the register has none.
    if (d.email.isEmpty())
        d.email = Consulta_Valor_SQL(
            QStringLiteral("select EMAIL from VEN_NF where CHAVE_TABELA = ?"), { chaveTabela.toLongLong() })
                      .toString()
                      .trimmed();
    d.numero = Consulta_Valor_SQL(
        QStringLiteral("select NR_NF from VEN_BASIC where CHAVE_TABELA = ?"), { chaveTabela.toLongLong() })
                   .toString()
                   .trimmed();
    return d;
}

void prepararCorreio(TelaDANFE& tela, const DadosCliente& d, const QString& prefixo)
{
    tela.assunto = prefixo + d.numero;
    // The client's name enters the subject only together with an address. With prefix "Numero: ",
    // number 123 and client ANA, the subject is "Numero: 123 - ANA" when there is an address and
    // "Numero: 123" when there is none.
    if (!d.email.isEmpty()) {
        tela.assunto += QStringLiteral(" - ") + d.nome;
        tela.enderecos = d.email;
    }
}

void exibir(TelaDANFE& tela)
{
    if (seams().tela)
        seams().tela(tela);
}

int filialLogada()
{
    return sessao().iCodigoFilial;
}

QString cnpjFilial(int filial)
{
    return Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(filial));
}

// The NF-e component of the logged branch with the mail account chosen on the screen, loaded with the text.
std::unique_ptr<dfe::nfe::TDfxNFe> componenteImpressao(
    const TelaDANFE& tela, std::unique_ptr<dfe::TDfxMail>& mail, const QString& xml)
{
    auto c = std::make_unique<dfe::nfe::TDfxNFe>();
    c->InicializarNFe();
    c->NotasFiscais().Clear();
    const QString cnpj = cnpjFilial(filialLogada());
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*c, cnpj);
    // Only the first character of the sender text selects the mail account, so that text has to
    // begin with the account's identifier. The component receives a plain pointer to the mail
    // object, which stays with the caller and must outlive the component.
    TConfigNFE_DFX::ConfiguraEmailDFX(mail, tela.remetente.left(1), QString::number(filialLogada()));
    TConfigNFE_DFX::ConfiguraComponenteNFe(*c, mail.get(), QStringLiteral("Normal"), QStringLiteral("WINCRYPT"),
        QStringLiteral("NFE"), cnpj, true, QString());
    c->NotasFiscais().LoadFromString(xml);
    return c;
}

// Writes the DANFE as a PDF under the name that the remote printing expects, then reports the
// outcome together with the number, value and client. It changes the folder and the document name
// of the report it is given: the name is cleared at the end, but the folder stays changed and the
// caller has to set it again.
void uploadRemoto(dfe::printing::TDfxDFeDANFeReport& danfe, dfe::nfe::NotaFiscal& nota, const TelaDANFE& tela)
{
    const qint64 chave = tela.sChaveTabela.toLongLong();
    QString cliente
        = Consulta_Valor_SQL(QStringLiteral("select NOME_CLI from VEN_NF where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    // The name stored with the NF wins; the client register is asked only when that one is blank.
    if (cliente.isEmpty())
        cliente
            = Consulta_Valor_SQL(QStringLiteral("select C.NOME from CLIENTES C join VEN_BASIC B on B.CODIGO_CLIENTE = "
                                                "C.CODIGO_CLIENTE where B.CHAVE_TABELA = ?"),
                { chave })
                  .toString()
                  .trimmed();
    // The database text has a decimal point while lerNumero is given a comma, so "1234.50" is
    // passed as "1234,50". A value that can't be read counts as zero and doesn't stop the print.
    const Decimal valor = lerNumero(
        Consulta_Valor_SQL(QStringLiteral("select VR_TOTAL_LIQUIDO from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
            .toString()
            .replace(QLatin1Char('.'), QLatin1Char(',')))
                              .value_or(Decimal());
    const QString numero
        = Consulta_Valor_SQL(QStringLiteral("select NR_PED_ORC_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    // The name of the print file keeps only safe characters: client names come from typed registers.
    const QString arquivo = Arquivo_Impressao_Remota_Documento(numero, cliente, valor, QStringLiteral(".PDF"));
    danfe.setPathPDF(QFileInfo(arquivo).absolutePath());
    danfe.setNomeDocumento(QFileInfo(arquivo).fileName());
    bool gravou = false;
    // An exception here only turns into gravou = false, so Conclui_Impressao_Remota is called
    // after a failure as well. The file is also looked for on disk, because a call that returns
    // normally doesn't prove that it was written.
    try {
        nota.ImprimirPDF();
        gravou = QFileInfo::exists(arquivo);
    } catch (const std::exception&) {
        gravou = false;
    }
    Conclui_Impressao_Remota(gravou, arquivo, QStringLiteral("NF-e"), numero, valor, cliente);
    // Without this, the normal print that follows on the same report would still carry the name of
    // the remote file.
    danfe.setNomeDocumento(QString());
}

bool impressaoRemota()
{
    // Both conditions are needed: the session marked as a remote installation, and QUOPRINT as the
    // first program parameter, in upper or lower case. The empty check has to come before first(),
    // which may not be called on an empty list.
    const QStringList parametros = plataforma::parametrosPrograma();
    return sessao().sInstalacaoRemota == QLatin1String("OK") && !parametros.isEmpty()
        && parametros.first().toUpper() == QLatin1String("QUOPRINT");
}

} // namespace

void definirTelaDANFE(ExibicaoTelaDANFE exibir)
{
    seams().tela = std::move(exibir);
}

void definirImpressaoNFSe(ImpressaoNFSe imprimir)
{
    seams().nfse = std::move(imprimir);
}

QString Escolhe_XML_NFe(const QString& pasta)
{
    return Escolhe_Arquivo({ QStringLiteral("Selecione a NFE"), pasta, kFiltro, {} });
}

QString Pasta_PDF_Sistema()
{
    return local(sessao().sPastaSistema + QStringLiteral("pdf"));
}

QStringList Destinatarios_Email(const QString& texto)
{
    // Any run of semicolons, commas and blanks counts as one separator, and repeats are dropped
    // without regard to case. "a; b,A" therefore gives "a" and "b", keeping the first spelling and
    // the order typed. Nothing checks that an entry has the form of an address.
    static const QRegularExpression separadores(QStringLiteral("[;,\\s]+"));
    QStringList lista;
    for (const QString& e : texto.split(separadores, Qt::SkipEmptyParts))
        if (!lista.contains(e, Qt::CaseInsensitive))
            lista << e;
    return lista;
}

QString Arquivo_XML_NFe_Filial(int filial, const QString& chaveAcesso)
{
    // The key becomes part of a file name, so one that fails validation gives an empty path.
    // Imprime_NF treats that just like a file that doesn't exist.
    if (Chave_Acesso_Valida(chaveAcesso).isEmpty())
        return {};
    return Pasta_XML_Filial(sessao().sPastaSistema + QStringLiteral("NFe\\Log20"), filial) + chaveAcesso
        + QStringLiteral("-nfe.xml");
}

// Finds the XML of a stored NF and opens the DANFE screen with it. The answer "OK" means that the
// screen was called, not that anything was printed; an empty answer means that the user declined
// one of the questions or chose no file.
QString Imprime_NF(const QString& chaveTabela, qint64 codigoCliente, const PoliticaFamiliaNF& politica)
{
    const qint64 chave = chaveTabela.toLongLong();
    const QString chaveAcesso
        = Consulta_Valor_SQL(QStringLiteral("select CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    const int filial
        = Consulta_Valor_SQL(QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { chave }).toInt();
    const QString arquivo = Arquivo_XML_NFe_Filial(filial, chaveAcesso);
    const DadosCliente cliente = dadosCliente(chaveTabela, codigoCliente);
    const QString status
        = Consulta_Valor_SQL(QStringLiteral("select STATUS_NF from VEN_NF where CHAVE_TABELA = ?"), { chave })
              .toString()
              .trimmed();
    // Status 205 marks a denied NF. The user may still go on, but only the answer 2 does so; any
    // other answer leaves before the screen is prepared.
    if (status == QLatin1String("205")
        && ExibeMsg(
               t("Esta NF foi enviada, PORÉM FOI DENEGADA PELA SEFAZ|MSG-30112015195019, não é LEGAL imprimir DANFE de "
                 "uma NF DENEGADA. ||Deseja ainda assim tentar imprimir ?||IMPORTANTE! Isto não depende do nosso "
                 "sistema, pois uma NF é DENEGADA PELA SEFAZ quando o Emitente ou Destinatário tem problemas "
                 "cadastrais "
                 "ou dívidas junto a órgãos estaduais e/ou federais, sugerimos que o CONTADOR do destinatário "
                 "verifique "
                 "a situação da empresa. Lamentamos, más se você já fez outras NFs para este mesmo destinatário, foi "
                 "antes da SEFAZ começar a fazer este tipo de verificação ou esse destinatário não tinha problemas na "
                 "ocasião."),
               t("NF DENEGADA NÃO PODE SER IMPRESSA"), 1)
            != 2)
        return {};
    TelaDANFE tela;
    tela.politica = politica;
    tela.sChaveTabela = chaveTabela;
    prepararCorreio(tela, cliente, QStringLiteral("Segue Nota Fiscal Numero: "));
    // The path is tested for being empty first, because an invalid access key leaves no file to
    // look for. In both cases the flow goes on to the question below, where the user can search
    // for the XML by hand.
    if (!arquivo.isEmpty() && QFileInfo::exists(local(arquivo))) {
        tela.sArquivoXML = arquivo;
        exibir(tela);
        return kPassoOK;
    }
    const QString pasta = pastasFiscais().sPastaXmlNFe;
    if (ExibeMsg(t("Não é possível imprimir o DANFE da NF, pois não foi encontrado o arquivo:|") + kAspas + chaveAcesso
                + QStringLiteral("-nfe.xml") + kAspas + QStringLiteral("|na pasta:|") + kAspas
                + plataforma::caminhoExibido(pasta) + kAspas + QStringLiteral("|MSG-30012016182556 ||")
                + t("Talvez esta NF não tenha sido enviada ainda, veja o STATUS da mesma e se necessário tente "
                    "ATUALIZA-LA "
                    "para retirar as PENDÊNCIAS para que o XML da mesma seja re-criado para em seguida você poder "
                    "imprimir o "
                    "DANFE.||Ainda assim deseja procurar o XML nas pastas para imprimir o DANFE ?"),
            QStringLiteral("IMPRIMIR DANFE"), 1)
        != 2)
        return {};
    const QString escolhido = Escolhe_XML_NFe(pasta);
    if (escolhido.isEmpty())
        return {};
    // The chosen file isn't compared with this NF here: the screen keeps the key of the NF asked
    // for, together with whatever file was picked.
    tela.sArquivoXML = escolhido;
    exibir(tela);
    return kPassoOK;
}

// Opens the same screen for a mirror. No XML path is set, because the XML is generated only when a
// button is used, and the mode "ESPELHO" is what sends the buttons to the mirror route.
QString Imprime_EspelhoNF(const QString& chaveTabela, qint64 codigoCliente, const PoliticaFamiliaNF& politica)
{
    TelaDANFE tela;
    tela.politica = politica;
    prepararCorreio(
        tela, dadosCliente(chaveTabela, codigoCliente), QStringLiteral("Segue Espelho da Nota Fiscal Numero: "));
    tela.sModoImpressao = QStringLiteral("ESPELHO");
    // With a blank key iChaveTabela isn't set here. If it is zero when a button is used, the
    // buttons fall back on the sale key kept in estadoLogs().
    if (!chaveTabela.trimmed().isEmpty())
        tela.iChaveTabela = chaveTabela.toLongLong();
    exibir(tela);
    return kPassoOK;
}

// Carries out one action on an NF-e file: "ENVIAR" mails or packs it, "VISUALIZAR" previews it and
// other values print it. The content and the status are checked first, and the component is built
// only after they pass, so a refused XML never reaches the report or the mail. False covers
// refusals as well as failures.
bool Imprimir_EnviarDFX(TelaDANFE& tela, const QString& acao)
{
    if (tela.sArquivoXML.isEmpty())
        return false;
    tela.wsXMLNFe = lerArquivo(tela.sArquivoXML);
    // A file chosen by hand is read only as an NF-e: a document type (and its entities) is refused.
    if (tela.wsXMLNFe.contains(QStringLiteral("<!DOCTYPE"), Qt::CaseInsensitive)
        || tela.wsXMLNFe.contains(QStringLiteral("<!ENTITY"), Qt::CaseInsensitive)) {
        ExibeMsg(t("O arquivo escolhido não é um XML de NF-e aceito pelo sistema (contém declarações de tipo de "
                   "documento)."),
            t("XML INVÁLIDO"), 3);
        return false;
    }
    // The first search needs the tag without attributes. The second leaves the tag open, so it
    // also matches a form such as <infProt Id="...">.
    QString status = Valor_Dentro(
        QStringLiteral("<infProt>"), QStringLiteral("</infProt>"), QStringLiteral("cStat"), tela.wsXMLNFe);
    if (status.isEmpty())
        status = Valor_Dentro(
            QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("cStat"), tela.wsXMLNFe);
    // Without a protocol in the file, the authority is consulted, but only if the screen knows the
    // NF's key. The access key for the consultation comes from the database and not from the file.
    if (status.isEmpty() && !tela.sChaveTabela.isEmpty()) {
        const qint64 chave = tela.sChaveTabela.toLongLong();
        const QString chaveAcesso
            = Consulta_Valor_SQL(QStringLiteral("select CHAVE_NFE from VEN_NF where CHAVE_TABELA = ?"), { chave })
                  .toString()
                  .trimmed();
        // A branch already set on the screen wins over the one stored with the sale; its CNPJ is
        // the one used in the consultation.
        const int filial = tela.filialEmitente > 0
            ? tela.filialEmitente
            : Consulta_Valor_SQL(QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
                  .toInt();
        try {
            // Each pass reads the file's status before consulting and again afterwards, so a
            // protocol already on disk costs no consultation. The loop ends at the first status
            // found, after nine consultations, or at the first exception, and there is no pause
            // between passes.
            for (int i = 0; i < 9 && status.isEmpty(); ++i) {
                QString caminho = local(tela.sArquivoXML);
                Status_XML_NFe(caminho, QString(), status);
                if (!status.isEmpty())
                    break;
                QString resposta;
                TConfigNFE_DFX::ConsultarNFeDFX(
                    chaveAcesso, QString(), cnpjFilial(filial), local(tela.sArquivoXML), resposta);
                Status_XML_NFe(caminho, QString(), status);
            }
        } catch (const std::exception&) {
            // The consultation tells its own failures.
        }
        // What is printed or mailed is the file as the consultations left it, with its protocol.
        tela.wsXMLNFe = lerArquivo(tela.sArquivoXML);
    }
    // Read after the consultations, so that the reason shown below comes from the file's latest
    // content.
    const QString motivo = Valor_Dentro(
        QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("xMotivo"), tela.wsXMLNFe);
    const QString validos = Le_Config(QStringLiteral("TXT"), QStringLiteral("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE"));
    // The warning alone doesn't stop anything; the list test that follows still decides, with the
    // empty list.
    if (validos.isEmpty())
        ExibeMsg(QStringLiteral("Campo ") + kAspas + QStringLiteral("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE") + kAspas
                + QStringLiteral(", deveria estar configurado ao menos como ") + kAspas + QStringLiteral("100 e/ou 150")
                + kAspas + QStringLiteral(" para a filial logada"),
            t("STATUS PARA IMPRESSÃO"), 3);
    // An empty status gets its own message about the missing protocol. Any other refused status is
    // shown with its number and the reason given in the XML.
    if (!Esta_Na_Lista(status, validos)) {
        if (status.isEmpty())
            ExibeMsg(
                t("Este XML está sem o Recibo ou Protocolo de Autorização da SEFAZ,|portanto não é possível realizar a "
                  "impressão ou envio para o cliente.||Isso normalmente ocorre por falhas na Conexão de "
                  "Internet.|Verifique "
                  "sua conexão ou tente novamente mais tarde.|Se o problema persistir, baixe o XML novamente no site "
                  "da "
                  "SEFAZ."),
                t("XML SEM PROTOCOLO DE AUTORIZAÇÃO"), 0);
        else
            ExibeMsg(t("Este XML não está autorizado sua IMPRESSÃO nem o seu ENVIO para o cliente! ,|o mesmo está com "
                       "o status [")
                    + status + QStringLiteral("], e o motivo original deste status é :|") + kAspas + motivo + kAspas
                    + QStringLiteral(
                        "||Nem sempre a existência de um XML de uma NF, quer dizer que está autorizado o seu uso.|"),
                t("STATUS INVÁLIDO PARA IMPRESSÃO"), 3);
        return false;
    }
    // A non-zero tag ends the action here. The status checks and their messages have already run
    // by then, whereas the mirror route tests the tag before anything else.
    if (tela.tag != 0)
        return false;

    // Declared before the component so that it is destroyed after it, since the component is
    // configured with a plain pointer to this object.
    std::unique_ptr<dfe::TDfxMail> mail;
    const auto componente = componenteImpressao(tela, mail, tela.wsXMLNFe);
    if (componente->NotasFiscais().Count() == 0)
        return false;
    dfe::nfe::NotaFiscal& nota = componente->NotasFiscais()[0];
    // Null when the component's report is of another type. Mailing an attachment goes on without
    // it, while printing and previewing stop further down.
    auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente->DANFE());
    if (acao == QLatin1String("ENVIAR")) {
        const QStringList destinatarios = Destinatarios_Email(tela.enderecos);
        if (destinatarios.isEmpty() || tela.assunto.trimmed().isEmpty()) {
            ExibeMsg(t("Para que email seja enviado, digite um ENDEREÇO DE EMAIL válido e um assunto"),
                QStringLiteral("ERRO ENVIAR EMAIL"), 3);
            return false;
        }
        if (!tela.enviarComoLink) {
            try {
                if (danfe)
                    danfe->setPathPDF(Pasta_PDF_Sistema());
                // The first address is the main recipient and the others are passed separately: of
                // a, b and c, a goes first and the list holds b and c. The check above guarantees
                // that first() has an entry.
                nota.EnviarEmail(destinatarios.first(), tela.assunto, {}, true, destinatarios.mid(1));
                ExibeMsg(QStringLiteral("Arquivo PDF gerado em: \r\n\r\n") + Pasta_PDF_Sistema() + QLatin1Char('/')
                        + nota.NumID() + QStringLiteral("-nfe.pdf"),
                    QStringLiteral("Arquivo PDF"), 2);
                return true;
            } catch (const std::exception& e) {
                ExibeMsg(QStringLiteral("Erro ao enviar email.||") + QString::fromUtf8(e.what()),
                    QStringLiteral("ERRO ENVIAR EMAIL DE NF"), 3);
                return false;
            }
        }
        // As a link: the DANFE beside the XML, both in a zip of the branch's NF-e folder; nothing is mailed.
        const QFileInfo xml(local(tela.sArquivoXML));
        // completeBaseName drops only the last extension, so 123-nfe.xml gives 123-nfe.pdf in the
        // same folder.
        const QString pdf = xml.absolutePath() + QLatin1Char('/') + xml.completeBaseName() + QStringLiteral(".pdf");
        QString erro;
        try {
            // A PDF already beside the XML is reused as it is. A new layout choice therefore has
            // no effect here until that file is removed.
            if (danfe && !QFileInfo::exists(pdf)) {
                danfe->setPathPDF(xml.absolutePath());
                danfe->setNomeDocumento(QFileInfo(pdf).fileName());
                nota.ImprimirPDF();
                danfe->setNomeDocumento(QString());
            }
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        const QString pasta = local(pastasFiscais().sPastaXmlNFe);
        QDir().mkpath(pasta);
        const QString zip = QDir(pasta).filePath(xml.completeBaseName() + QStringLiteral(".zip"));
        QStringList arquivos;
        // Only the files that exist go into the zip, so a PDF that wasn't produced is left out
        // without raising an error by itself.
        for (const QString& a : { pdf, xml.absoluteFilePath() })
            if (QFileInfo::exists(a))
                arquivos << a;
        // A failure while making the PDF skips the zip, and its text is the one shown at the end.
        if (erro.isEmpty()) {
            try {
                ArquivoZip arquivoZip(zip);
                for (const QString& a : arquivos)
                    arquivoZip.adicionar(a);
                // Closed explicitly inside the try, so that an exception raised while finishing
                // the zip is also reported through erro.
                arquivoZip.fechar();
            } catch (const std::exception& e) {
                erro = QString::fromUtf8(e.what());
            }
        }
        if (erro.isEmpty()) {
            ExibeMsg(t("Nenhum e-mail foi enviado. Os arquivos XML e PDF da NF foram reunidos em:||")
                    + plataforma::caminhoExibido(zip)
                    + t("||Envie este arquivo ao seu cliente pelo meio que preferir."),
                QStringLiteral("ENVIAR COMO LINK"), 2);
            return true;
        }
        ExibeMsg(
            QStringLiteral("Erro ao gerar o arquivo ") + plataforma::caminhoExibido(zip) + QStringLiteral(":||") + erro,
            QStringLiteral("ERRO ENVIAR EMAIL DE NF"), 3);
        return false;
    }
    if (!danfe)
        return false;
    danfe->Impressora = Retorna_Impressora_Grafica();
    danfe->MostraSetup = true;
    danfe->MostraPreview = acao == QLatin1String("VISUALIZAR");
    // The remote copy comes before the normal print and doesn't replace it. It also leaves its own
    // folder in the report, which is why the PDF folder is set after this call and not before it.
    if (impressaoRemota())
        uploadRemoto(*danfe, nota, tela);
    danfe->setPathPDF(Pasta_PDF_Sistema());
    nota.Imprimir();
    return true;
}

// Produces the output of a mirror whose XML has already been generated in hospede. For "ENVIAR" it
// only writes the PDF, returns its path in pdf and succeeds if the file exists; the mailing is
// left to the caller. For the other actions pdf stays untouched.
bool Saida_Espelho_NF(HospedeEmissaoNFe& hospede, const QString& acao, QString& pdf)
{
    if (!Carrega_Espelho_NF(hospede))
        return false;
    // The component is used without a null test, relying on Carrega_Espelho_NF having succeeded
    // just above.
    auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(hospede.componente->DANFE());
    if (!danfe)
        return false;
    dfe::nfe::NotaFiscal& nota = hospede.componente->NotasFiscais()[0];
    danfe->setPathPDF(Pasta_PDF_Sistema());
    if (acao == QLatin1String("ENVIAR")) {
        nota.ImprimirPDF();
        pdf = danfe->ArquivoPDF();
        return QFileInfo::exists(pdf);
    }
    danfe->MostraPreview = acao == QLatin1String("VISUALIZAR");
    nota.Imprimir();
    return true;
}

// Builds the mirror of a stored NF from scratch on each call and previews, prints or mails it. It
// uses its own EnvioNF and host instead of those of an open form, so progress lines and step
// entries vanish when it returns.
bool Imprimir_Enviar_EspelhoDFX(TelaDANFE& tela, const QString& acao, qint64 chaveTabela)
{
    if (tela.tag != 0)
        return false;
    const bool enviar = acao == QLatin1String("ENVIAR");
    const QStringList destinatarios = Destinatarios_Email(tela.enderecos);
    // Checked before the XML is generated, so a missing address or subject costs no work.
    if (enviar && (destinatarios.isEmpty() || tela.assunto.trimmed().isEmpty())) {
        ExibeMsg(t("Para que email seja enviado, digite um ENDEREÇO DE EMAIL válido e um assunto"),
            QStringLiteral("ERRO ENVIAR EMAIL"), 3);
        return false;
    }
    // Only as an attachment: a link of a mirror is not offered.
    if (enviar && tela.enviarComoLink)
        return false;
    // The host keeps a reference to envio, so envio has to be declared first and live longer.
    EnvioNF envio;
    envio.chaveTabela = QString::number(chaveTabela);
    HospedeEmissaoNFe hospede(envio);
    hospede.filialNF
        = Consulta_Valor_SQL(QStringLiteral("select FILIAL from VEN_BASIC where CHAVE_TABELA = ?"), { chaveTabela })
              .toInt();
    QString pdf;
    // The three steps are joined with ||, so they run in order and the first that fails skips the
    // others. All of them work on the same hospede. The catch below covers the generation and the
    // printing as well as the mailing.
    try {
        // GeraEspelhoNFDFX: the NF filled, its XML generated and read back, nothing signed nor sent.
        if (Alimenta_DataSet(hospede, false) != kPassoOK || Gera_XML_NF(hospede, true) != kPassoOK
            || !Saida_Espelho_NF(hospede, acao, pdf))
            return false;
        if (!enviar)
            return true;
        // The addresses, already cleaned of repeats, are joined again with semicolons, and the
        // sender's first character selects the account, as on the NF-e route. The attachment is
        // the PDF that Saida_Espelho_NF has just confirmed on disk.
        if (!email::Envia_Email_Pela_Conta(
                destinatarios.join(QLatin1Char(';')), QString(), tela.assunto, pdf, tela.remetente.left(1)))
            return false;
        ExibeMsg(QStringLiteral("Arquivo PDF gerado em: \r\n\r\n") + pdf, QStringLiteral("Arquivo PDF"), 2);
        return true;
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Erro ao enviar email.||") + QString::fromUtf8(e.what()),
            QStringLiteral("ERRO ENVIAR EMAIL DE NF"), 3);
        return false;
    }
}

// The NFS-e mode is tested first and goes no further than its hook, which receives the action with
// the three mail fields empty. For the other modes the layout is set before the document is
// handled.
void Botao_Imprimir(TelaDANFE& tela, const QString& acao)
{
    if (tela.bModoNFSe) {
        if (seams().nfse)
            seams().nfse(acao, {}, {}, {});
        return;
    }
    tela.sLayoutDanfe = tela.layoutTradicional ? QStringLiteral("Retrato.rtm") : QStringLiteral("Retrato_Quorvan.rtm");
    // A mirror opened without a key has iChaveTabela at zero and uses the sale key kept in
    // estadoLogs().
    if (tela.sModoImpressao == QLatin1String("ESPELHO"))
        Imprimir_Enviar_EspelhoDFX(
            tela, acao, tela.iChaveTabela != 0 ? tela.iChaveTabela : estadoLogs()._iChaveVenda_NFe);
    else
        Imprimir_EnviarDFX(tela, acao);
}

void Botao_Enviar(TelaDANFE& tela)
{
    // Stored before anything is sent and in every mode, so the sender is remembered even when the
    // sending fails or is refused.
    Grava_Valor_Ini(sessao().sPastaSistema + QStringLiteral("ConfigIB.Ini"), QStringLiteral("DIVERSOS"),
        QStringLiteral("ULTIMO_EMAIL"), tela.remetente);
    if (tela.bModoNFSe) {
        if (seams().nfse)
            seams().nfse(QStringLiteral("ENVIAR"), tela.enderecos, tela.remetente, tela.assunto);
        return;
    }
    tela.sLayoutDanfe = tela.layoutTradicional ? QStringLiteral("Retrato.rtm") : QStringLiteral("Retrato_Quorvan.rtm");
    // The results of both routes are dropped: the user learns of success or failure only through
    // the messages that those functions show.
    if (tela.sModoImpressao == QLatin1String("ESPELHO"))
        Imprimir_Enviar_EspelhoDFX(
            tela, QStringLiteral("ENVIAR"), tela.iChaveTabela != 0 ? tela.iChaveTabela : estadoLogs()._iChaveVenda_NFe);
    else
        Imprimir_EnviarDFX(tela, QStringLiteral("ENVIAR"));
}

} // namespace pellurix::nfe
