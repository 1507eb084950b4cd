/*
 * Fetches a supplier's NF-e by its access key and tells the user how it went. Download_XML checks
 * the key and hands over to Baixa_XML, which repeats the call to the service until a file is
 * accepted, a failure is told or the user declines another try. The branch asked for, the window's
 * result and the last answer are file-level variables, through which the screens exchange data
 * without holding each other. The last answer is also an input: informarStatus takes the status
 * from it, so it has to be stored before that call.
 */
#include "purchases/DownloadXmlFornecedor.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix::compras {

namespace {

// Shared by the whole process: a setter replaces the former value and nothing here clears it, so a
// reader gets the last one set, or the defaults before the first.
int g_filialPedida = 0;
ResultadoDistribuicaoDFe g_resultado;
QString g_retornoDownload;

const QString kTituloImportacao = QStringLiteral("Importação de XML");
const QString kTituloDownload = QStringLiteral("INFORMAÇÃO DE DOWNLOAD");
const QString kEndereco
    = QStringLiteral("https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo");
const QChar kNbsp(0xA0);
// The one status for which Baixa_XML looks for a file on disk; other non-zero statuses are put in
// front of the answer as a cStat tag.
constexpr int kDocumentosLocalizados = 138;
// Keep in step with the branches of informarStatus: a status listed here without a branch there
// would end the download with no message at all.
const QList<int> kStatusInformados { 137, 217, 593, 640 };

QString explicacaoDownload()
{
    return QStringLiteral(
               "Algumas notas fiscais de compra apresentam dificuldade para fazer download direto pelo nosso "
               "sistema, por vários motivos:|| > Quando o servidor da receita (Sefaz) do emitente da NF "
               "estiver instável| > Quando a NF foi emitida muito recentemente e não está disponível")
        + kNbsp + QStringLiteral("para") + kNbsp
        + QStringLiteral(
            "download| > Quando o emitente emitiu para outro CNPJ diferente do seu| > Quando a Manifestação "
            "do Destinatário foi feita há pouco tempo.||Você pode tentar novamente mais tarde, solicitar o "
            "arquivo XML diretamente do seu fornecedor, ou então acessar o link abaixo para fazer o "
            "download manualmente:||")
        + kEndereco;
}

// The text between the first opening mark and the first closing mark after it, letter case
// ignored; empty when either is missing. In "<cStat>137</cStat>" the opening mark is at 0 and has
// 7 characters, the closing one is at 10, so 3 characters are taken from position 7: "137".
QString entreMarcas(const QString& texto, const QString& abre, const QString& fecha)
{
    const qsizetype a = texto.indexOf(abre, 0, Qt::CaseInsensitive);
    if (a < 0)
        return {};
    const qsizetype b = texto.indexOf(fecha, a + abre.size(), Qt::CaseInsensitive);
    return b < 0 ? QString() : texto.mid(a + abre.size(), b - a - abre.size());
}

// Only the first cStat counts, so the tag Baixa_XML puts in front of an answer wins over one
// inside the answer itself.
QString statusDe(const QString& texto)
{
    return entreMarcas(texto, QStringLiteral("<cStat>"), QStringLiteral("</cStat>")).trimmed();
}

void apagar(const QString& arquivo)
{
    QFile::remove(arquivo);
}

// The download failed with an error text: told by what it holds.
void informarFalha(const QString& erro)
{
    // SOAP is tested first, so a text that also holds the other phrase is told as a SOAP failure.
    // Baixa_XML passes g_retornoDownload itself as `erro`, by reference: assigning the variable
    // changes `erro` too, which is why each branch shows its message before it assigns.
    if (erro.contains(QLatin1String("SOAP"), Qt::CaseInsensitive)) {
        ExibeMsg(
            QStringLiteral(
                "Um erro aconteceu na tentativa de fazer o download da sua NF-e de compra |Este erro já é conhecido "
                "por nós, se trata de um problema no servidor da SEFAZ (Receita Federal)|Devido a um grande numero "
                "de requisições de informações a nível nacional, |Os servidores da SEFAZ não estão suportando a "
                "quantidade de requisições e disparam esse erro.Por favor aguarde alguns minutos e faça uma nova "
                "tentativa."),
            kTituloImportacao, MsgInformacao, 16);
        g_retornoDownload = QStringLiteral("Soap Action");
    } else if (erro.toUpper().contains(QLatin1String("NF-E INEXISTENTE"))) {
        ExibeMsg(QStringLiteral("A nota fiscal não foi localizada e o download não pode ser feito.||")
                + explicacaoDownload(),
            kTituloDownload, MsgInformacao, 16);
        g_retornoDownload = QStringLiteral("NF-E INEXISTENTE");
    } else {
        ExibeMsg(
            QStringLiteral("Ocorreu o seguinte erro na tentativa de fazer o download do XML da Nota Fiscal: ") + erro,
            QStringLiteral("IMPORTAÇÃO DE XML"), MsgErro, 16);
    }
}

// What follows once a status was told: only Repetir sends Baixa_XML round its loop again, anything
// else ends it with no file.
enum class Seguir { Nao, Sim, Repetir };

// No file came: the service's status, when the answer carries one of those the user can act on.
Seguir informarStatus()
{
    // Read from the shared answer, not from a parameter. A status without a branch below shows
    // nothing and ends as Nao; only 137 asks a question, and only a yes to it gives Repetir.
    const QString status = statusDe(g_retornoDownload);
    const QString titulo = QStringLiteral("Importação XML");
    if (status == QLatin1String("640"))
        ExibeMsg(QStringLiteral("Rejeição 640: CNPJ/CPF do interessado não possui permissao para consultar esta NF-e"),
            titulo, MsgInformacao, 16);
    else if (status == QLatin1String("593"))
        ExibeMsg(QStringLiteral("Rejeição 593: CNPJ-Base consultado difere do CNPJ-Base do Certificado Digital"),
            titulo, MsgInformacao, 16);
    else if (status == QLatin1String("217"))
        ExibeMsg(QStringLiteral("Rejeicao 217: NF-e inexistente para a chave de acesso informada"), titulo,
            MsgInformacao, 16);
    else if (status == QLatin1String("137"))
        return ExibeMsg(
                   QStringLiteral("Prezado usuário, sua nota fiscal acabou de passar pelo processo de MANIFESTAÇÃO DO "
                                  "DESTINATÁRIO e CIÊNCIA DE OPERAÇÃO. O servidor da SEFAZ ainda não liberou sua nota "
                                  "fiscal para download. Deseja tentar novamente agora?"),
                   QStringLiteral("IMPORTAÇÃO XML"), MsgPergunta, 16)
                == RespSim
            ? Seguir::Repetir
            : Seguir::Nao;
    return Seguir::Nao;
}

// A summary only: the manifestation offered. True when the flow goes on with the file.
bool ofereceManifestacao(
    const QString& arquivo, const QString& texto, const QString& cnpj, const QString& chave, const QString& codigoUF)
{
    fecharAvisoAguarde();
    // Any cStat in the file means it is more than a summary; whether that status is acceptable is
    // judged by Baixa_XML afterwards.
    if (!statusDe(texto).isEmpty())
        return true;
    // Declining also lets the flow go on: the summary stays on disk and, having no status to be
    // refused by, becomes the file Baixa_XML answers.
    if (ExibeMsg(QStringLiteral("Esta chave se refere a uma Nota Fiscal que ainda não foi manifestada.||Caso já tenha "
                                "realizado a Manifestação, aguarde em média 30 minutos para realizar o download "
                                "novamente.||Caso ainda não tenha feito a Manifestação desta nota, você pode fazer "
                                "agora.||Deseja realizar a Manifestação do Destinatário desta Nota Fiscal?"),
            QStringLiteral("Download de XML NF-e"), MsgPergunta, 16)
        != RespSim)
        return true;
    // The summary is of no use once the user chose to manifest: it goes whatever the authority answers.
    apagar(arquivo);
    // The waiting notice is local to the try block, so it is destroyed before a handler runs or
    // the closing message is shown.
    try {
        const AvisoAguardeAberto aguarde(
            QStringLiteral("Manifestação do Destinatário - Fazendo Confirmação da Operação..."));
        TConfigNFE_DFX::ManifestarConfirmacaoOperacao(cnpj, chave, codigoUF);
    } catch (const AbortoSilencioso&) {
        // Caught apart from other exceptions so that it ends the flow without a message.
        return false;
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Ocorreu o seguinte erro na tentativa de fazer a Manifestação do Destinatário: ")
                + textoDoErro(e),
            QStringLiteral("Manifestação do Destinatário"), MsgErro, 16);
        return false;
    }
    ExibeMsg(
        QStringLiteral("A Manifestação desta NF acaba de ser realizada.|A importação de XML de NF RECÉM-MANIFESTADO "
                       "pode demorar em média 30 minutos.||Por favor aguarde alguns minutos e tente fazer o "
                       "Download novamente."),
        QStringLiteral("Manifestação do Destinatário"), MsgInformacao, 16);
    // False even after a successful manifestation: the summary is already deleted and the full
    // document has to be downloaded later.
    return false;
}

} // namespace

bool Chave_Acesso_Compra_Valida(const QString& chave)
{
    if (chave.size() != 44)
        return false;
    // The plain digit sum stands in for the weighted one, since both are 0 only when the first 43
    // digits are zeros. Such a key is refused whatever its last digit: 43 zeros and a 5 give 5 - 5
    // = 0.
    int soma = 0;
    for (const QChar c : chave) {
        if (!c.isDigit())
            return false;
        soma += c.digitValue();
    }
    // Any digit but the last counts in the weighted sum, so a key of zeros is the one whose sum is 0.
    if (soma - chave.back().digitValue() == 0)
        return false;
    // Starts at a value no digit has, so it cannot match by accident if the calculation leaves it
    // untouched.
    int digito = -1;
    return dfe::CalcularDigitoChave(chave.left(43), digito) && digito == chave.back().digitValue();
}

void Define_Filial_DistribuicaoDFe(int filial)
{
    g_filialPedida = filial;
}

int Filial_Pedida_DistribuicaoDFe()
{
    return g_filialPedida;
}

void Define_Resultado_DistribuicaoDFe(const ResultadoDistribuicaoDFe& resultado)
{
    g_resultado = resultado;
}

ResultadoDistribuicaoDFe Resultado_DistribuicaoDFe()
{
    return g_resultado;
}

QString RetornoDownload()
{
    return g_retornoDownload;
}

QString Baixa_XML(int filial, const QString& chave)
{
    const QString codigoFilial = QString::number(filial);
    const QString cnpj = dfe::DocumentoSemMascara(
        Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), codigoFilial));
    const QString codigoUF
        = Codigo_IBGE_UF(Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), codigoFilial));
    // The download call is not given this path: the file is found only if it was written where the
    // key alone says it belongs.
    const QString arquivo = Arquivo_XmlFornecedor(chave);
    for (;;) {
        const AvisoAguardeAberto aguarde(QStringLiteral("Fazendo Download"));
        // Declared outside the try so that the handler can still read a status the call set before
        // it threw, and set back to 0 on every round so that an earlier round's status is not
        // taken for this one's.
        int status = 0;
        QString resposta;
        try {
            TConfigNFE_DFX::BaixarXMLPelaChave(cnpj, codigoUF, chave, resposta, &status);
            // Status 0 and 138 leave the answer as it came. Any other is tagged, 137 becoming
            // "<cStat>137</cStat>" plus the answer, which is the form informarStatus looks for.
            g_retornoDownload = status != 0 && status != kDocumentosLocalizados
                ? QStringLiteral("<cStat>") + QString::number(status) + QStringLiteral("</cStat>") + resposta
                : resposta;
        } catch (const AbortoSilencioso&) {
            return {};
        } catch (const std::exception& e) {
            fecharAvisoAguarde();
            // A refusal whose status the user can act on is told by its status; any other failure by its text.
            if (kStatusInformados.contains(status)) {
                g_retornoDownload
                    = QStringLiteral("<cStat>") + QString::number(status) + QStringLiteral("</cStat>") + textoDoErro(e);
                if (informarStatus() == Seguir::Repetir)
                    continue;
                return {};
            }
            // Stored before the message, because informarFalha may replace it with one of its
            // fixed texts; otherwise the raw error text stays for RetornoDownload.
            g_retornoDownload = textoDoErro(e);
            informarFalha(g_retornoDownload);
            return {};
        }
        // Only a file this download wrote is read: one an earlier download left must not pass for this answer.
        if (status == kDocumentosLocalizados && QFileInfo::exists(arquivo)) {
            QFile f(arquivo);
            const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
            f.close();
            if (!ofereceManifestacao(arquivo, texto, cnpj, chave, codigoUF))
                return {};
            // Set only once the flow goes on with the file, so after a manifestation
            // RetornoDownload still gives the service's answer and not the deleted summary.
            g_retornoDownload = texto;
            const QString situacao = statusDe(texto);
            // Passes on status 100, or on none, which here means a summary the user chose to keep.
            // With any other status the file is deleted first, so that a refused document cannot
            // be imported later.
            if (!situacao.isEmpty() && situacao != QLatin1String("100")) {
                apagar(arquivo);
                ExibeMsg(QStringLiteral("A nota fiscal foi localizada, porém o download não pode ser feito.||")
                        + explicacaoDownload(),
                    kTituloDownload, MsgInformacao, 16);
                return {};
            }
            return arquivo;
        }
        fecharAvisoAguarde();
        // Reached when the status was not 138 or no file was found at the path. A yes to trying
        // again falls through to the next round, with a new notice and a new call.
        if (informarStatus() != Seguir::Repetir)
            return {};
    }
}

QString Download_XML(int filial, const QString& chave)
{
    // The length is tested here as well as in the check below only to give a wrong length its own
    // message.
    if (chave.size() != 44) {
        ExibeMsg(QStringLiteral("A Chave de Acesso deve conter 44 digitos."), kTituloImportacao, MsgInformacao, 16);
        return {};
    }
    if (!Chave_Acesso_Compra_Valida(chave)) {
        ExibeMsg(QStringLiteral("Chave de Acesso Inválida"), QStringLiteral("IMPORTAÇÃO DE XML"), MsgInformacao, 16);
        return {};
    }
    return Baixa_XML(filial, chave);
}

} // namespace pellurix::compras
