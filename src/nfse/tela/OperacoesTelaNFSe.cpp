/*
 * Carries out what the user asks of an NFS-e already on record: consult it by its RPS, cancel it,
 * print or e-mail its DANFS-e, and obey the manager's reply that names a document and an
 * operation. The operations share the screen model and the window's callbacks, and each
 * conversation with the municipality gets a freshly prepared component. Answers are written to the
 * database first and the screen is then reloaded from there, so the stored row, not the answer in
 * memory, decides what the user sees. Printing and e-mailing start from the saved XML file, which
 * must be found and loaded before anything else happens.
 */
#include "nfse/tela/OperacoesTelaNFSe.h"

#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/printing/DANFSeClass.h"
#include "nfse/CaixaDaNFSe.h"
#include "nfse/NFSe.h"
#include "nfse/tela/TelaNFSeModelo.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/impressao/ImpressaoRemota.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace pellurix::nfse {
namespace {

const QString kTituloCancelamentoNFSe = QStringLiteral("Cancelamento de NFS-e");
const QString kTituloImprimirNFSe = QStringLiteral("Imprimir NFS-e");
const QString kTituloEnviarNFSe = QStringLiteral("Enviar NFS-e");
const QString kTituloImpressaoRemotaNFSe = QStringLiteral("IMPRESSÃO REMOTA");

// Reads one field of a reply written as "|NAME=value=NAME|": from "|CHAVE_TAB=15=CHAVE_TAB|" the
// name CHAVE_TAB gives "15". A missing field gives an empty text, which the caller's toInt turns
// into 0. The name goes into the pattern unescaped, so it must hold no regular expression
// characters.
QString campoResposta(const QString& resposta, const QString& nome)
{
    const QRegularExpression re(QStringLiteral("\\|%1=(.*)=%1\\|").arg(nome));
    const auto m = re.match(resposta);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

// Builds the full path of the PDF for remote printing. Only the first hyphen of the document
// becomes an underscore: "NFS-01-123" for the taker "Casa & Cia" at 14:05 on 2 March 2024 ends in
// "NFS_01-123_Casa__Cia_02_03_2024_14.05Hs_.PDF". The time stops at the minute, so the same
// document printed twice within one minute gets the same name.
QString Arquivo_Impressao_Remota_NFSe(
    const QString& pastaSistema, const QString& documento, const QString& tomador, const QDateTime& agora)
{
    QString nome = documento;
    nome.replace(nome.indexOf(QLatin1Char('-')), 1, QLatin1Char('_'));
    // The taker's name is typed text: only characters a file name may hold reach the path.
    QString cliente = tomador;
    // Spaces are turned into underscores before the filter below, which would otherwise delete
    // them and run the words together.
    cliente.replace(QLatin1Char(' '), QLatin1Char('_'));
    // Unicode properties let accented letters count as word characters, so "João" keeps its "ã";
    // slashes, backslashes and colons are dropped.
    cliente.remove(QRegularExpression(QStringLiteral("[^\\w.\\-]"), QRegularExpression::UseUnicodePropertiesOption));
    // Dots pass the filter above, so pairs of them are taken out here; a run of three leaves one.
    cliente.remove(QStringLiteral(".."));
    return pastaSistema + QStringLiteral("pdf\\") + nome + QLatin1Char('_') + cliente + QLatin1Char('_')
        + agora.toString(QStringLiteral("dd_MM_yyyy_hh.mm")) + QStringLiteral("Hs_.PDF");
}

OperacoesTelaNFSe::OperacoesTelaNFSe(TelaNFSeModelo& tela, JanelaEnvioNFSe janela)
    : m_tela(tela)
    , m_janela(std::move(janela))
{
    // Callbacks the window left unset are filled in here, because the methods below call them
    // without testing and an empty std::function throws when called.
    Completa_Janela_NFSe(m_janela);
}

OperacoesTelaNFSe::~OperacoesTelaNFSe() = default;

// Readies a component for one operation. It also replaces m_danfse, the object
// Imprime_Ou_Envia_NFSe prints with, so printing must use the one from its own prepara call.
void OperacoesTelaNFSe::prepara(dfe::nfse::TDfxNFSeX& componente, dfe::TDfxMail* mail)
{
    NFSe::Configura_Bibliotecas_SSL(componente);
    m_danfse = NFSe::Configura_Componente(
        componente, mail, m_tela.documento().cnpj, true, QString::number(m_tela.filialNFSe()));
    // Runs last so that the window's adjustments are applied over the configuration made above.
    m_janela.ajustarComponente(componente);
}

// Shows the document as it is stored now. The model is emptied before loading and the window is
// told only at the end, when the model is complete. Values still needed from the previous document
// must be copied before calling this.
void OperacoesTelaNFSe::recarrega(int chave)
{
    m_tela.Prepara_Nova_NFSe();
    m_tela.Carrega_NFSe(chave);
    m_janela.atualizar();
}

// The text is placed in the model before the panel is brought up. The failure mark is cleared, so
// consultations and refused cancellations appear without the red banner of a refused emission.
void OperacoesTelaNFSe::exibeLog(OperacaoLogNFSe operacao, dfe::nfse::TDfxNFSeX& componente)
{
    m_tela.documento().log = Texto_Log_Retorno(operacao, componente, m_tela.documento().numeroNFSe.trimmed());
    m_tela.mostrarFalhaLog(false);
    m_janela.exibirLog(false);
}

void OperacoesTelaNFSe::Consultar()
{
    const QString chaveTexto = m_tela.documento().chave.trimmed();
    if (m_tela.situacao().incluindo() || chaveTexto.isEmpty()) {
        ExibeMsg(QStringLiteral("Só é possível consultar uma NFS-e já lançada."), kTituloImprimirNFSe, MsgInformacao);
        return;
    }
    const int chave = chaveTexto.toInt();
    dfe::nfse::TDfxNFSeX consulta;
    // The result is not needed: the log is shown whether or not a note was found. It has to come
    // after this call, which may reload the document that holds the log text.
    consultaRps(consulta, chave);
    exibeLog(OperacaoLogNFSe::ConsultaRps, consulta);
}

// Asks the municipality for the note of the RPS on the screen and stores what it finds under
// `chave`, so `chave` must be the key of the document loaded there. Returns false when no note
// came back, and otherwise whether Trata_Retorno reported the note as stored.
bool OperacoesTelaNFSe::consultaRps(dfe::nfse::TDfxNFSeX& consulta, int chave)
{
    // A component of its own: no note of another operation may pass for the municipality's answer.
    prepara(consulta, nullptr);
    consulta.ConsultarNFSeporRps(
        m_tela.documento().rps.trimmed(), m_tela.documento().serie.trimmed(), QStringLiteral("1"));
    // What the municipality holds is stored whatever the document showed (pending, authorised, cancelled): a note
    // of another document is not taken (the driver checks its RPS, series, provider and value).
    if (consulta.Notas().Count() == 0)
        return false;
    QString codigo;
    const bool gravado = NFSe::Trata_Retorno(consulta, chave, QStringLiteral("CONSULTA_RPS"), codigo);
    // The reload happens even when nothing was stored, so the screen again matches the database.
    recarrega(chave);
    return gravado;
}

// Reason 0 makes Cancela_NFSe open the panel of reasons instead of cancelling, so an authorised
// note is not cancelled by this click alone.
void OperacoesTelaNFSe::Cancelar()
{
    const SituacaoTelaNFSe& s = m_tela.situacao();
    if (s.cancelada())
        ExibeMsg(QStringLiteral("NFS-e já foi cancelada."), QStringLiteral("Cancelar NFS-e"), MsgInformacao);
    else if (s.autorizada())
        Cancela_NFSe(0);
    else
        ExibeMsg(QStringLiteral("NFS-e Pendente.|Não é possível solicitar cancelamento."),
            QStringLiteral("Cancelar NFS-e"), MsgInformacao);
}

// Works in two calls: with `motivo` 0 it shows the reasons and returns false, and with the chosen
// reason it sends the request. It returns true only when the stored status ends up as "C"; a false
// therefore covers a refusal, a failure and the mere opening of the panel.
bool OperacoesTelaNFSe::Cancela_NFSe(int motivo)
{
    // Copied rather than referenced, since a reload further down replaces the document.
    const QString numero = m_tela.documento().numeroNFSe.trimmed();
    if (numero.isEmpty()) {
        ExibeMsg(QStringLiteral("NFS-e pendente ou sem número, não é possível cancelar."), kTituloCancelamentoNFSe,
            MsgErro);
        return false;
    }
    const QString chaveTexto = m_tela.documento().chave.trimmed();
    if (chaveTexto.isEmpty()) {
        ExibeMsg(QStringLiteral("Consulte uma NFS-e Autorizada antes de tentar Cancelar."), kTituloCancelamentoNFSe,
            MsgErro);
        return false;
    }
    if (motivo == 0) {
        m_janela.mostrarMotivosCancelamento();
        return false;
    }
    const int chave = chaveTexto.toInt();
    // Its money must be able to follow it: told before anything is sent.
    if (!Caixa_Permite_Cancelar_NFSe(chave))
        return false;
    m_janela.espera(QStringLiteral("Cancelando NFS-e..."), false, {});
    bool cancelada = false;
    try {
        dfe::nfse::TDfxNFSeX componente;
        prepara(componente, nullptr);
        NFSe::Cancela_NFSe(&componente, motivo, numero.toLongLong());
        QString codigo;
        // `codigo` is not looked at afterwards; the status is read back from the table instead.
        NFSe::Trata_Retorno(componente, chave, QStringLiteral("CANCELAMENTO"), codigo);
        // An answer the municipality did not give: it may have cancelled all the same, asked by the RPS.
        if (!Prefeitura_Respondeu(componente.WebService().CancelaNFSe)
            && Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_T1C44 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"),
                   { chave })
                    .toString()
                != QLatin1String("C")) {
            // The consultation has its own component, so the cancellation's response stays intact
            // in `componente` for the log below. Its result is ignored because the status is
            // queried again right after.
            dfe::nfse::TDfxNFSeX consulta;
            consultaRps(consulta, chave);
        }
        m_janela.fechaEspera();
        // What was stored decides: an empty or refused answer leaves the note authorised, "already cancelled"
        // (E079) cancels it.
        cancelada = Consulta_Valor_SQL(
                   QStringLiteral("SELECT STATUS_T1C44 FROM VEN_NFS_T1 WHERE CHAVE_TABELA_T1C1 = ?"), { chave })
                    .toString()
                == QLatin1String("C");
        if (cancelada) {
            ExibeMsg(QStringLiteral("NFS-e Cancelada com Sucesso.|"), kTituloCancelamentoNFSe, MsgErro);
            recarrega(chave);
        } else {
            ExibeMsg(QStringLiteral("A Prefeitura não autorizou o cancelamento da NFS-e.|Verifique os erros e faça os "
                                    "ajustes necessários."),
                kTituloCancelamentoNFSe, MsgErro);
            exibeLog(OperacaoLogNFSe::Cancelamento, componente);
        }
    } catch (const AbortoSilencioso&) {
        // This handler comes before the general one so that a silent abort reaches the caller
        // without a message box; the wait window still has to be closed on the way out.
        m_janela.fechaEspera();
        throw;
    } catch (const std::exception& e) {
        m_janela.fechaEspera();
        ExibeMsg(QStringLiteral("A Prefeitura não autorizou o cancelamento da NFS-e.||") + QString::fromUtf8(e.what()),
            kTituloCancelamentoNFSe, MsgErro);
    }
    return cancelada;
}

// Only opens the print and e-mail dialog, with the subject and the taker's address filled in. The
// key is tested before the status so that an unsaved document gets the advice to consult one
// first.
void OperacoesTelaNFSe::Imprimir()
{
    const DocumentoTelaNFSe& d = m_tela.documento();
    if (d.chave.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Consulte uma NFS-e Autorizada para Imprimir ou Enviar."), kTituloImprimirNFSe,
            MsgInformacao);
        return;
    }
    if (!m_tela.situacao().autorizada()) {
        ExibeMsg(QStringLiteral("Só é possível Imprimir ou Enviar uma NFS-e Autorizada."), kTituloImprimirNFSe,
            MsgInformacao);
        return;
    }
    m_janela.dialogoImpressao(
            QStringLiteral("Segue Nota Fiscal de Serviços Numero: ") + d.numeroNFSe + QStringLiteral(" - ")
                + d.tomador.nome,
            d.tomador.email.trimmed());
}

// Finds the XML saved for the document on the screen. Returns an empty text after telling the user
// why, so callers just stop. A stored "2|123" is read as branch 2 and identifier "123", and gives
// the file "123-nfse.xml" in that branch's folder.
QString OperacoesTelaNFSe::arquivoXml()
{
    // One text "<branch>|<identifier>": a stored row with no identifier still tells itself from no row.
    const QString gravado = Consulta_Valor_SQL(
        QStringLiteral("SELECT COALESCE(N.FILIAL_T1C45, 0) || '|' || COALESCE(N.CHAVE_T1C53, '') FROM VEN_NFS_T1 N "
                       "WHERE N.CHAVE_TABELA_T1C1 = ?"),
        { m_tela.documento().chave.trimmed().toInt() })
                                .toString();
    // COALESCE makes any existing row yield at least "0|", so an empty text here means that no row
    // has this key.
    if (gravado.isEmpty()) {
        ExibeMsg(QStringLiteral("Consulte uma NFS-e autorizada para imprimir."), kTituloImprimirNFSe, MsgInformacao);
        return {};
    }
    // The stored identifier names a file only when it is the note's digits: nothing else reaches the path.
    const int filial = gravado.section(QLatin1Char('|'), 0, 0).toInt();
    // Takes everything after the first bar, so a further bar stays in the identifier and makes the
    // digits test fail.
    const QString identificador = gravado.section(QLatin1Char('|'), 1).trimmed();
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    const QString arquivo = digitos.match(identificador).hasMatch()
        ? Pasta_XML_Filial(sessao().sPastaSistema + QStringLiteral("NFSe\\Log20"), filial)
            + identificador + QStringLiteral("-nfse.xml")
        : identificador;
    if (identificador.isEmpty() || !QFileInfo::exists(plataforma::caminhoLocal(arquivo))) {
        ExibeMsg(QStringLiteral("O Arquivo XML da NFS-e não foi encontrado no caminho esperado:||")
                + plataforma::caminhoExibido(arquivo)
                + QStringLiteral("||Use o botão CONSULTAR no gerenciador. Caso não resolva, verifique se os diretórios "
                                 "do sistema estão corretos e caso estejam, faça o download manual do XML via portal e "
                                 "coloque no diretório indicado acima.||")
                + QStringLiteral("O nome do arquivo deve seguir o seguinte "
                                 "padrão:|9999999999999999999999999999999999999-nfse.xml"),
            kTituloImprimirNFSe, MsgAviso);
        return {};
    }
    return arquivo;
}

// `acao` is VISUALIZAR, IMPRIMIR or ENVIAR; any other text loads the XML and does nothing more.
// The first two only set up the DANFS-e in their branch and share the printing at the end, while
// ENVIAR finishes inside its own.
void OperacoesTelaNFSe::Imprime_Ou_Envia_NFSe(
    const QString& acao, const QString& enderecos, const QString& assunto, const QString& contaRemetente)
{
    const QString arquivo = arquivoXml();
    if (arquivo.isEmpty())
        return;
    // Declared before the component, which borrows its raw pointer: locals are destroyed in
    // reverse order, so the mail object outlives the component.
    std::unique_ptr<dfe::TDfxMail> mail;
    dfe::nfse::TDfxNFSeX componente;
    prepara(componente, nullptr);
    // A file that loads but yields no note counts as unreadable too; the uses of Item(0) below
    // depend on this check.
    if (!componente.Notas().LoadFromFile(plataforma::caminhoLocal(arquivo), false) || componente.Notas().Count() == 0) {
        ExibeMsg(QStringLiteral("O Arquivo XML da NFS-e não pôde ser lido:||") + plataforma::caminhoExibido(arquivo),
            kTituloImprimirNFSe, MsgAviso);
        return;
    }
    bool imprimir = false;
    if (acao == QLatin1String("VISUALIZAR") || acao == QLatin1String("IMPRIMIR")) {
        if (!m_danfse) {
            ExibeMsg(QStringLiteral("O DANFS-e não pode ser gerado nesta instalação."), kTituloImprimirNFSe, MsgAviso);
            return;
        }
        dfe::printing::TDfxNFSeXDANFSeClass& danfse = *m_danfse;
        const bool visualizar = acao == QLatin1String("VISUALIZAR");
        m_janela.espera(visualizar ? QStringLiteral("Aguarde, gerando DANFS-e...")
                                   : QStringLiteral("Aguarde, gerando DANFS-e para impressão..."),
            false, {});
        danfse.MostraPreview = visualizar;
        danfse.MostraSetup = true;
        if (!visualizar) {
            // An empty name leaves the printer already set in the DANFS-e configuration.
            const QString impressora = Retorna_Impressora_Grafica();
            if (!impressora.isEmpty())
                danfse.Impressora = impressora;
        }
        // Printing waits until the wait window is closed and is done below, outside this branch.
        imprimir = true;
        m_janela.fechaEspera();
    } else if (acao == QLatin1String("ENVIAR")) {
        if (enderecos.trimmed().isEmpty() || assunto.trimmed().isEmpty()) {
            ExibeMsg(QStringLiteral("Informe o EMAIL e o ASSUNTO para enviar."), kTituloEnviarNFSe, MsgInformacao);
            return;
        }
        // Only the first character of the sender account is passed on: "2 - Vendas" selects "2".
        NFSe::Configura_Email(mail, contaRemetente.trimmed().left(1), QString::number(m_tela.filialNFSe()));
        // A mail object the component already has is kept; the one configured here fills the gap.
        if (!componente.MAIL)
            componente.MAIL = mail.get();
        m_janela.espera(QStringLiteral("Aguarde, enviando e-mail do DANFS-e..."), false, {});
        try {
            componente.Notas().Item(0).EnviarEmail(enderecos.trimmed(), assunto.trimmed(), {}, true, {}, {}, {}, true);
            m_janela.fechaEspera();
            ExibeMsg(QStringLiteral("E-Mail enviado com sucesso!"), kTituloEnviarNFSe, MsgInformacao);
        } catch (const std::exception& e) {
            m_janela.fechaEspera();
            ExibeMsg(QStringLiteral("Erro ao enviar E-Mail:||") + QString::fromUtf8(e.what()), kTituloEnviarNFSe,
                MsgInformacao);
        }
        // Reached after success and after a reported error alike, so the component does not keep
        // the pointer once the sending is over.
        componente.MAIL = nullptr;
    }
    if (!imprimir)
        return;
    dfe::printing::TDfxNFSeXDANFSeClass& danfse = *m_danfse;
    // Kept and put back around the remote print, so that a folder changed while making its PDF
    // does not carry over to the local print.
    const QString pastaPdf = danfse.PathPDF;
    if (sessao().sInstalacaoRemota == QLatin1String("OK") && sessao().bImpressaoRemota)
        imprimeRemoto(danfse);
    danfse.PathPDF = pastaPdf;
    // The local print happens whatever the remote upload did.
    danfse.ImprimirDANFSe(&componente.Notas().Item(0).NFSe());
}

// Writes the DANFS-e to a PDF and uploads it for remote printing. Standard exceptions end here as
// a message, so the caller still goes on to the local print.
void OperacoesTelaNFSe::imprimeRemoto(dfe::printing::TDfxNFSeXDANFSeClass& danfse)
{
    const DocumentoTelaNFSe& d = m_tela.documento();
    // Takes the second and third characters of the branch text: "001" with note 123 gives
    // "NFS-01-123".
    const QString documento = QStringLiteral("NFS-") + d.filial.mid(1, 2) + QLatin1Char('-') + d.numeroNFSe.trimmed();
    const QString arquivo
        = Arquivo_Impressao_Remota_NFSe(sessao().sPastaSistema, documento, d.tomador.nome, plataforma::agora());
    const QString detalhe
        = QStringLiteral("O sistema não conseguiu enviar os dados para o servidor (upload).||Contate o suporte e "
                         "mostre essa mensagem.||ERRO: ");
    try {
        // Set just for this PDF and cleared on both the normal and the error path, otherwise the
        // local print that follows would inherit the remote file's name.
        danfse.NomeDocumento = plataforma::caminhoLocal(arquivo);
        danfse.ImprimirDANFSePDF();
        danfse.NomeDocumento.clear();
        // Allows a second for the file to appear on disk before its absence is reported as an
        // error.
        QThread::msleep(1000);
        if (!QFileInfo::exists(plataforma::caminhoLocal(arquivo))) {
            ExibeMsg(QStringLiteral("Não foi possível upload da impressão remota.||MSG-30102023172606"),
                kTituloImpressaoRemotaNFSe, MsgAviso, 16, {}, {}, {}, {}, QStringLiteral("Arial"),
                detalhe + QStringLiteral("Sistema não encontrou o arquivo no caminho: ")
                    + plataforma::caminhoExibido(arquivo));
            return;
        }
        // The registration number is sent as digits only: "12.345/0001" becomes "123450001".
        const QString cnpj = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(sessao().iCodigoFilial))
                                 .remove(QRegularExpression(QStringLiteral("\\D")));
        if (Envia_Impressao_Remota(cnpj, QStringLiteral("NFS-e"), documento, d.valores.valorLiquido,
                plataforma::caminhoLocal(arquivo), d.tomador.nome))
            ExibeMsg(QStringLiteral("Seu documento acaba de|ser enviado para o QuoPrint,|clique OK para visualizar."),
                kTituloImpressaoRemotaNFSe, MsgInformacao);
    } catch (const std::exception& e) {
        danfse.NomeDocumento.clear();
        ExibeMsg(QStringLiteral("Não foi possível upload da impressão remota.||MSG-30102023172605"),
            kTituloImpressaoRemotaNFSe, MsgAviso, 16, {}, {}, {}, {}, QStringLiteral("Arial"), detalhe + QString::fromUtf8(e.what()));
    }
}

// Acts on the choice made in the manager, given as a document key and an operation. ALTERAR_NF
// just loads the document, or prepares a new one when the key is missing or 0; the other
// operations need a positive key and run on the document once it is loaded.
void OperacoesTelaNFSe::Executa_Resposta_Gerenciador(const QString& resposta)
{
    const int chave = campoResposta(resposta, QStringLiteral("CHAVE_TAB")).toInt();
    const QString operacao = campoResposta(resposta, QStringLiteral("OPERACAO"));
    if (operacao == QLatin1String("ALTERAR_NF")) {
        if (chave > 0)
            recarrega(chave);
        else {
            m_tela.Prepara_Nova_NFSe();
            m_janela.atualizar();
        }
        return;
    }
    static const QStringList depoisDeCarregar { QStringLiteral("ENVIAR_NF"), QStringLiteral("CONSULTA_NF"),
        QStringLiteral("CANCELAR_NF"), QStringLiteral("IMPRIMIR_NF") };
    // Tested before the reload, so a reply with no key or an unknown operation leaves the document
    // on the screen untouched.
    if (chave <= 0 || !depoisDeCarregar.contains(operacao))
        return;
    recarrega(chave);
    if (operacao == QLatin1String("ENVIAR_NF")) {
        // The key is checked again after the reload, so nothing is sent if the model came back
        // without a document. The true asks for sending at once.
        if (m_tela.filialNFSe() > 0 && !m_tela.documento().chave.trimmed().isEmpty())
            EnvioTelaNFSe(m_tela, m_janela).Grava_Envia_NFSe(m_tela.filialNFSe(), true);
    } else if (operacao == QLatin1String("CONSULTA_NF"))
        Consultar();
    else if (operacao == QLatin1String("CANCELAR_NF"))
        Cancelar();
    else
        Imprimir();
}

} // namespace pellurix::nfse
