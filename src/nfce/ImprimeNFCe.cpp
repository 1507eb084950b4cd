/*
 * Brings an NFC-e to paper, to a PDF for remote printing, or to a screen that other code installs.
 * Imprime_NFCe starts from the database: it finds the note, derives the path of its XML and hands
 * both to the screen without printing anything itself. The two Imprime_DANFCe functions work on
 * the caller's component instead, loading the XML, setting preview and printer on its layout and
 * then printing the copies. The emission variant crosses over to the screen when one copy is to be
 * previewed. All three stop at once when E_Gerenciador_Contingencia() is true, each with its own
 * result.
 */
#include "nfce/ImprimeNFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/printing/DANFeReport.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QBuffer>
#include <QFile>

namespace pellurix {

namespace {

// A static inside the function is built on first use, so the screen can be installed at any point
// of the start-up. Until then the function object is empty and tests as false.
AbreTelaImpressaoNFCe& telaInstalada()
{
    static AbreTelaImpressaoNFCe tela;
    return tela;
}

// The pointer returned is borrowed from the component and never null; a missing or different
// layout throws instead.
dfe::printing::TDfxDFeDANFeReport* danfeDe(dfe::nfe::TDfxNFe& componente)
{
    auto* danfe = dynamic_cast<dfe::printing::TDfxDFeDANFeReport*>(componente.DANFE());
    if (!danfe)
        throw Erro(QStringLiteral("O componente da NFC-e não tem layout de DANFC-e."));
    return danfe;
}

// Only a capital "S", blanks aside, turns the preview on; a missing setting means none.
bool previa()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_PREVER_DANFCE")).trimmed()
        == QStringLiteral("S");
}

// Clearing first leaves this note as the only one to print. The false of a failed load is turned
// into an exception, so the callers handle it in the same catch as their other errors.
void carregar(dfe::nfe::TDfxNFe& componente, const QString& xml)
{
    componente.NotasFiscais().Clear();
    if (!componente.NotasFiscais().LoadFromString(xml))
        throw Erro(QStringLiteral("O XML da NFC-e não pôde ser lido para a impressão do DANFC-e."));
}

// In remote printing the DANFC-e also goes to the web base as a PDF before it is printed here.
void impressaoRemota(dfe::nfe::TDfxNFe& componente, int chaveNFCe)
{
    if (!Impressao_Remota_Aplica(QStringLiteral("IMPRIMIR"), QStringLiteral("NFC-e")))
        return;
    // The client's name comes from the document's own VEN_ORCA row; when that is blank or absent,
    // from an order whose number is the document's ORIGEM_DOC. NULLIF turns an empty name into
    // NULL so that COALESCE moves on, and the LEFT JOIN keeps the document when it has no such
    // row.
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT VB.VINCULO_DOC, VB.VR_TOTAL_LIQUIDO, COALESCE(NULLIF(TRIM(O.CLIENTE), "
                                        "''), (SELECT FIRST 1 TRIM(OP.CLIENTE) FROM VEN_BASIC P JOIN VEN_ORCA OP "
                                        "ON OP.CHAVE_TABELA = P.CHAVE_TABELA WHERE P.NR_PED_ORC_OS = VB.ORIGEM_DOC)) "
                                        "FROM VEN_BASIC VB LEFT JOIN VEN_ORCA O ON O.CHAVE_TABELA = VB.CHAVE_TABELA "
                                        "WHERE VB.CHAVE_TABELA = ?"),
            { chaveNFCe });
    if (!q.next())
        return;
    const QString vinculo = q.value(0).toString().trimmed();
    // A total that cannot be parsed becomes a default Decimal rather than stopping the upload.
    const Decimal valor = Decimal::parse(q.value(1).toString()).value_or(Decimal());
    const QString cliente = q.value(2).toString().trimmed();
    const QString arquivo = Arquivo_Impressao_Remota_Documento(vinculo, cliente, valor, QStringLiteral(".PDF"));
    // The PDF is made in memory before the file is opened, so a layout error does not leave an
    // empty or truncated file behind.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    bool gravou = false;
    try {
        danfeDe(componente)->ImprimirDANFEPDF(&pdf);
        QFile f(plataforma::caminhoLocal(arquivo));
        // A write shorter than the PDF counts as a failure, just as a file that does not open.
        gravou = f.open(QIODevice::WriteOnly) && f.write(pdf.data()) == pdf.size();
    } catch (const std::exception&) {
        gravou = false;
    }
    // Reached after success and failure alike, with the outcome in the first argument. Errors in
    // making the PDF stop here, so the paper print that follows still takes place.
    Conclui_Impressao_Remota(gravou, arquivo, QStringLiteral("NFC-e"), vinculo, valor, cliente);
}

} // namespace

void definirTelaImpressaoNFCe(AbreTelaImpressaoNFCe tela)
{
    telaInstalada() = std::move(tela);
}

// The status is compared as it is, so it must come trimmed. Folder and key are joined without a
// separator: the folder has to end in one.
QString Arquivo_XML_NFCe_Documento(int filial, const QString& chaveAcesso, const QString& status)
{
    return Pasta_XML_Filial(pastasFiscais().sPastaNFCeLog20, filial) + chaveAcesso
        + (status == QStringLiteral("-50") ? QStringLiteral("-nfce-contingencia.xml") : QStringLiteral("-nfce.xml"));
}

QString Imprime_NFCe(int chaveNFCe, int codigoCliente)
{
    if (E_Gerenciador_Contingencia())
        return {};
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT N.CHAVE_NFE, B.FILIAL, N.STATUS_NF, B.NR_NF FROM VEN_BASIC B JOIN "
                                        "VEN_NF N ON N.CHAVE_TABELA = B.CHAVE_TABELA WHERE B.CHAVE_TABELA = ?"),
            { chaveNFCe });
    if (!q.next())
        return {};
    const QString chave = q.value(0).toString().trimmed();
    const QString status = q.value(2).toString().trimmed();
    const QString caminho = Arquivo_XML_NFCe_Documento(q.value(1).toInt(), chave, status);
    const QString numero = q.value(3).toString().trimmed();
    // A client that is not found does not stop the print: name and e-mail stay empty and the
    // screen opens without a recipient.
    QSqlQuery cli = Executa_Select(
        QStringLiteral("SELECT NOME, EMAIL1 FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigoCliente });
    const bool temCliente = cli.next();
    const QString nome = temCliente ? cli.value(0).toString().trimmed() : QString();
    const QString email = temCliente ? cli.value(1).toString().trimmed() : QString();

    // The question is asked only for status 205, and only a "no" ends the call; otherwise the path
    // is checked as for other notes.
    if (status == QStringLiteral("205")
        && ExibeMsg(
               QStringLiteral("Esta NF foi enviada, PORÉM FOI DENEGADA PELA SEFAZ|MSG-30112015195019, não é LEGAL "
                              "imprimir DANFE de uma NF DENEGADA. ||Deseja ainda assim tentar imprimir ?||IMPORTANTE! "
                              "Isto não depende do nosso sistema, pois uma NF é DENEGADA PELA SEFAZ quando o Emitente "
                              "ou Destinatário tem problemas cadastrais ou dívidas junto a órgãos estaduais e/ou "
                              "federais, sugerimos que o CONTADOR do destinatário verifique a situação da empresa. "
                              "Lamentamos, más se você já fez outras NFs para este mesmo destinatário, foi antes da "
                              "SEFAZ começar a fazer este tipo de verificação ou esse destinatário não tinha problemas "
                              "na ocasião."),
               QStringLiteral("NF DENEGADA NÃO PODE SER IMPRESSA"), MsgPergunta, 16)
            == RespNao)
        return {};
    if (!QFile::exists(plataforma::caminhoLocal(caminho))) {
        ExibeMsg(QStringLiteral("Não foi encontrado o arquivo XML da NFC-e no caminho esperado abaixo:||")
                + plataforma::caminhoExibido(caminho)
                + QStringLiteral(
                    "||Verifique as permissões de gravação na pasta do caminho acima.|Pode ser também que "
                    "houve uma instabilidade da SEFAZ na hora de baixar o arquivo, ou que um anti-vírus ou "
                    "aplicativo de terceiro o tenha excluído.|Você pode fazer o download do arquivo XML pelo "
                    "site da SEFAZ e colocá-lo no caminho informado acima."),
            QStringLiteral("Arquivo XML"), MsgAviso);
        return {};
    }
    if (!telaInstalada()) {
        ExibeMsg(QStringLiteral("A tela de impressão e envio por e-mail da NFC-e não está disponível."),
            QStringLiteral("NFC-e"), MsgInformacao);
        return {};
    }
    // The fields are filled by position, in the order the struct declares them. The status is
    // passed on only for "-50"; for the others it is left empty. Number 123 for client X gives the
    // subject "Segue NFC-e Numero: 123 - X".
    telaInstalada()({ caminho, email, status == QStringLiteral("-50") ? status : QString(),
        QStringLiteral("Segue NFC-e Numero: ") + numero + QStringLiteral(" - ") + nome });
    // The screen returns nothing, so "OK" says that it was opened, not that the note was printed
    // or sent.
    return QStringLiteral("OK");
}

bool Imprime_DANFCe(dfe::nfe::TDfxNFe& componente, QString xml, int copias, const QString& impressora)
{
    // Counts as printed here, whereas the emission variant answers false in the same case.
    if (E_Gerenciador_Contingencia())
        return true;
    try {
        carregar(componente, xml);
        auto* danfe = danfeDe(componente);
        danfe->Impressora = impressora;
        danfe->MostraPreview = previa();
        // Without a printer the layout asks for one.
        danfe->MostraSetup = impressora.isEmpty();
        TConfigNFE_DFX::ImprimirViasDANFCe(componente, copias);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Errors take two ways out. Loading the XML and reading the printer settings give false; a missing
// layout, found before the try, and the upload and print after it throw to the caller.
bool Imprime_DANFCe_Emissao(dfe::nfe::TDfxNFe& componente, QString xml, int copias, int codigoCliente,
    int chaveNFCe, const QString& impressora)
{
    if (E_Gerenciador_Contingencia())
        return false;
    auto* danfe = danfeDe(componente);
    const bool visualizar = previa();
    try {
        carregar(componente, xml);
        QString nome = impressora.trimmed();
        if (nome.isEmpty())
            nome = Retorna_Impressora_NFCe();
        // When the workstation asks for the printer, the name is blanked below even if the caller
        // gave one.
        const bool perguntar
            = Le_Valor_Ini(Arquivo_Ini_Maquina_Local(), QStringLiteral("GERAL"), QStringLiteral("TIPO_IMPRESSAO_NFCE"))
                  .trimmed()
            == QStringLiteral("0");
        danfe->MostraPreview = visualizar;
        danfe->MostraSetup = perguntar;
        danfe->Impressora = perguntar ? QString() : nome;
        // With two copies the preview flag stays on the layout and the print goes on below. This
        // branch returns before the remote upload.
        if (copias == 1 && visualizar) {
            Imprime_NFCe(chaveNFCe, codigoCliente);
            return true;
        }
    } catch (const std::exception&) {
        return false;
    }
    // Needs the XML already loaded, since the PDF is made from the component's note.
    impressaoRemota(componente, chaveNFCe);
    TConfigNFE_DFX::ImprimirViasDANFCe(componente, copias);
    return true;
}

} // namespace pellurix
