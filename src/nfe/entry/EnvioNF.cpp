/*
 * Starts the saving of an NF and runs its electronic emission, with a text log beside both. Saving
 * marks the note busy, checks the service configuration when needed and leaves the storing to
 * servicos.gravarNF. Emission reads the stored NF's key data into EnvioNF and passes that object
 * through a fixed chain of steps that stops at the first one not answering "OK". Both entry points
 * refuse to run inside themselves and release their busy flag through a guard object. The
 * remaining functions format progress lines, read numbers out of replies and tell whether an NF
 * may still be sent.
 */
#include "nfe/entry/EnvioNF.h"

#include "nfe/entry/NotaEntrada.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/RamoServico.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Utf8.h"

#include <QFile>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace pellurix::nfe {

namespace {
// A text holding this mark goes to the manager's progress list instead of the ordinary one; the
// mark is removed before the line is stored.
const QString kMarcaGerenciador = QStringLiteral("|GERENCIADOR|");
// Characters of text per progress line, not counting the prefix or indent.
constexpr int kLargura = 109;

QString entreTags(const QString& resposta, const QString& tag)
{
    // The closing bracket is left out of the search so that a tag with attributes is found too.
    // The first match counts.
    const int abre = resposta.indexOf(QLatin1Char('<') + tag);
    if (abre < 0)
        return {};
    const int inicio = resposta.indexOf(QLatin1Char('>'), abre);
    const int fim = resposta.indexOf(QStringLiteral("</") + tag, inicio);
    // Covers a reply cut off inside the opening tag or before the closing one: the result is
    // empty, never a partial value.
    if (inicio < 0 || fim < 0)
        return {};
    // For "<nRec>123</nRec>" inicio is 5 and fim is 9, so three characters are taken from position
    // 6.
    return resposta.mid(inicio + 1, fim - inicio - 1);
}

QString codigoLog(int n)
{
    // The number is padded to three digits: 5 is written as "005" right after the fixed digits.
    return QStringLiteral("MSG-250220220813%1 ################# ").arg(n, 3, 10, QLatin1Char('0'));
}
} // namespace

void Inicializa_Variaveis_DaFuncao_Enviar_NF(EnvioNF& envio)
{
    // These three outlive the reset. EnviarNFeDFX sets both flags before calling here; losing
    // emExecucao would let a second run start during the first, and losing politica would leave
    // the log without its step pattern.
    const bool aguardando = envio.aguardando;
    const bool emExecucao = envio.emExecucao;
    PoliticaFamiliaNF politica = envio.politica;
    envio = EnvioNF {};
    envio.aguardando = aguardando;
    envio.emExecucao = emExecucao;
    envio.politica = std::move(politica);
}

void Adiciona_Msg_Andamento(EnvioNF& envio, const QString& texto, const QString& codigo, const QDateTime& agora)
{
    // The indent matches the width of a timed prefix with a 16-character code: 5 for the time, 5
    // for " MSG-", 16 and the final blank make 27. Continuation lines then align under the first.
    const QString recuo(27, QLatin1Char(' '));
    const QString prefixo = codigo.trimmed().isEmpty()
        ? recuo
        : agora.toString(QStringLiteral("mm:ss")) + QStringLiteral(" MSG-") + codigo + QLatin1Char(' ');
    // Decided once for the whole text, so the continuation lines follow the first into the same
    // list.
    const bool gerenciador = texto.contains(kMarcaGerenciador);
    QStringList& destino = gerenciador ? envio.andamentoGerenciador : envio.andamento;
    const auto linha = [&](const QString& l) {
        destino << (gerenciador ? QString(l).remove(kMarcaGerenciador) : l);
    };
    linha(prefixo + texto.left(kLargura).trimmed());
    // A text of 250 characters gives pieces of 109, 109 and 32. At most 30 continuation lines
    // follow the first, so anything beyond 31 × 109 = 3379 characters is dropped; a blank piece
    // also ends the loop.
    for (int i = 1; i <= 30; ++i) {
        const QString parte = texto.mid(kLargura * i, kLargura).trimmed();
        if (parte.isEmpty())
            break;
        linha(recuo + parte);
    }
}

// True means the caller must stop: the NF was already sent or denied, or the operation name is
// wrong. The user has been told why by then.
bool NF_Ja_EnviadaComSucesso_ouDenegada(const QString& chaveTabela, const QString& operacao)
{
    // An unknown operation counts as blocked, so a mistyped name cannot lead to a second sending.
    if (operacao != QLatin1String("ENVIAR") && operacao != QLatin1String("ALTERAR")) {
        ShowMessage(t("ERRO de Lógica na função NF_Ja_EnviadaComSucesso_ouDenegada\rMSG-19112015112055, parâmetro "
                      "sTipoOperacao foi passado como \r[")
            + operacao + t("] e deveria ser [ENVIAR] ou [ALTERAR]"));
        return true;
    }
    const QString chave = chaveTabela.trimmed();
    const QString status
        = MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("STATUS_NF"))
              .trimmed();
    const QString chaveNFe
        = MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("CHAVE_NFE"))
              .trimmed();
    // Changing an NF is not held back here, whatever its status; the checks below concern sending
    // only.
    if (operacao == QLatin1String("ALTERAR"))
        return false;
    const QString q = QStringLiteral("\"");
    // Status 100 is an NF the SEFAZ has already accepted; sending it again would be rejected as a
    // duplicate.
    if (status == QLatin1String("100")) {
        ExibeMsg(t("Esta NF já foi enviada anteriormente para a SEFAZ,|(Status=") + status + QLatin1Char(')')
                + t(" - MSG-17112015192356, não é possível enviá-la ") + t("novamente, daria erro de DUPLICIDADE. |")
                + t("Tente imprimi-la procurando pelo seguinte arquivo xml: |") + q + chaveNFe + t("-nfe.xml") + q
                + t(" .||") + t("Tente procurar por este arquivo xml nas pastas ")
                + t("XmlDestinatario_FilialXX de todas filiais, pois pode ")
                + t("ser que este xml tenha sido salvo na pasta de outra ") + t("filial(caso possua).||")
                + t("Exemplo de onde deve procurar: |") + q
                + t("\\PastaDoSistema\\NFe\\Log20\\XmlDestinatario_Filial03\\") + q + t("||")
                + t("Se você não encontrar o xml para imprimir, então tente ATUALIZAR A NF ")
                + t("retirando sua PENDÊNCIA, desta forma será RECRIADO o XML de NF. |")
                + t("Em último caso, você pode ainda baixar o XML desta ")
                + t("NF pelo portal(site) da SEFAZ, para isto selecione(marque) e ")
                + t("copie (Ctrl+C) a chave da NF mencionada acima."),
            t("NF JÁ FOI ENVIADA ANTERIORMENTE PARA A SEFAZ"), MsgErro);
        return true;
    }
    // A denied NF can be neither sent again nor printed, hence its own message. Any other status,
    // an empty one included, falls through to false and allows sending.
    if (status == QLatin1String("205")) {
        ExibeMsg(t("Esta NF já foi enviada anteriormente PORÉM FOI DENEGADA PELA SEFAZ|MSG-17112015192705, não é "
                   "possível enviá-la novamente, daria erro de duplicidade, também não é permitido imprimir uma NF "
                   "DENEGADA. ||IMPORTANTE! Isto não depende do nosso sistema, pois uma NF é DENEGADA PELA SEFAZ "
                   "quando o Emitente ou Destinatário tem problemas cadastrais ou dívidas junto a órgãos estaduais "
                   "e/ou federais, sugerimos que o CONTADOR do destinatário verifique a situação da empresa. "
                   "Lamentamos, más se você já fez outras NFs para este mesmo destinatário, foi antes da SEFAZ "
                   "começar a fazer este tipo de verificação ou esse destinatário não tinha problemas na ocasião."),
            t("NF JÁ FOI ENVIADA ANTERIORMENTE MÁS FOI DENEGADA"), MsgErro);
        return true;
    }
    return false;
}

QString ObterNroRecibo(const QString& resposta)
{
    // Empty when the reply has no receipt number, so the caller must test for that.
    return entreTags(resposta, QStringLiteral("nRec"));
}

QString ObterNroProtocolo(const QString& resposta)
{
    return entreTags(resposta, QStringLiteral("nProt"));
}

bool Log_Gravacao_NFe_Ligado()
{
    // Anything but "S", a missing setting included, leaves the log off.
    return Config_NF(QStringLiteral("PEDIDO-SALVAR_LOG_GRAVACAO_NFE")).trimmed() == QLatin1String("S");
}

// The number is trimmed because it becomes part of the file name. Whether the log is on is fixed
// here; a later change of the setting does not affect this object.
LogGravacaoNFe::LogGravacaoNFe(const QString& numeroNF, const QString& chaveTabela, bool ligado)
    : m_numeroNF(numeroNF.trimmed())
    , m_chaveTabela(chaveTabela.trimmed())
    , m_ligado(ligado)
{
}

QString LogGravacaoNFe::arquivo() const
{
    // Date, branch, NF number and computer identify the log, as in
    // "LOG_NFE_05.03.24_1_1234_PC01.txt". Saving the same NF again on that day and machine
    // therefore continues the same file until it is renamed as finished.
    return QStringLiteral("LogPellu/Grava_NFe/LOG_NFE_") + plataforma::hoje().toString(QStringLiteral("dd.MM.yy"))
        + QLatin1Char('_') + QString::number(sessao().iCodigoFilial) + QLatin1Char('_') + m_numeroNF + QLatin1Char('_')
        + Nome_Computador().trimmed() + QStringLiteral(".txt");
}

void LogGravacaoNFe::gravar(const QString& texto, bool separar, bool final)
{
    if (!m_ligado)
        return;
    // The relative name serves Grava_Linha_Arquivo and the full path serves QFile; both come from
    // one call so that they agree even around midnight.
    const QString nome = arquivo();
    const QString caminho = plataforma::pastaInstalacao() + nome;
    const QDateTime agora = plataforma::agora();
    // The heading is written only when the file is new, which is also the case after an earlier
    // log of this NF was renamed as finished.
    if (!QFile::exists(caminho)) {
        const QString traco(69, QLatin1Char('-'));
        const int usuario = sessao().iCodigoUsuario;
        for (const QString& linha : { traco,
                 QStringLiteral("Data e Hora: ") + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                 QStringLiteral("NF: ") + m_numeroNF + QStringLiteral(" Chave Tabela: ") + m_chaveTabela,
                 t("Usuário Logado: ") + QString::number(usuario) + QStringLiteral(" - ") + Nome_Funcionario(usuario),
                 QStringLiteral("Computador: ") + Nome_Computador().trimmed() + t(" Usuário Windows: ")
                     + Usuario_Windows(),
                 traco })
            Grava_Linha_Arquivo(nome, linha);
    }
    if (separar)
        Grava_Linha_Arquivo(nome, QString());
    Grava_Linha_Arquivo(nome, agora.toString(QStringLiteral("[hh:mm:ss] ")) + texto);
    if (!final)
        return;
    QString destino = caminho;
    // Searched from the end so that an installation folder containing the same text is not
    // altered. The 7 below is the length of "LOG_NFE".
    const int posicao = destino.lastIndexOf(QStringLiteral("LOG_NFE"));
    destino.replace(posicao, 7, QStringLiteral("OK_LOG_NFE"));
    // QFile::rename does not overwrite: it fails when a finished log of that name exists, and the
    // lines are then appended to it below.
    if (QFile::rename(caminho, destino))
        return;
    // A third save of the NF on the day: the finished log gets this one's lines; nothing is lost.
    QFile origem(caminho);
    QFile fim(destino);
    // The source is removed only when both files could be opened. If not, it stays under its
    // working name and later lines continue in it.
    if (origem.open(QIODevice::ReadOnly) && fim.open(QIODevice::Append)) {
        fim.write(origem.readAll());
        // Closed before removal because Windows does not delete a file that is still open.
        origem.close();
        QFile::remove(caminho);
    }
}

bool BtnGravarClick(NotaEntrada& nota, ServicosEntradaNF& servicos, const QDate& hoje)
{
    // Returns before the guard exists; otherwise a second click would free the form while the
    // first save is still running.
    if (nota.bOcupado)
        return false;
    nota.bOcupado = true;
    nota.trocaAbaPermitida = false;
    // Whatever happens, the form is free again at the end.
    const std::unique_ptr<NotaEntrada, void (*)(NotaEntrada*)> liberar(&nota, [](NotaEntrada* n) {
        n->bOcupado = false;
        n->trocaAbaPermitida = true;
    });
    // Filled before the note is handed on, so gravarNF receives a valid date if hoje is one. A
    // date already given is kept.
    if (!nota.cab.dataEmissao.isValid())
        nota.cab.dataEmissao = hoje;
    // No table key is passed, so the heading of a log created here shows it empty.
    LogGravacaoNFe log(nota.cab.numeroNF, QString(), Log_Gravacao_NFe_Ligado());
    log.gravar(t("MSG-240220220812A ----------------------------------------- INÍCIO LOG GRAVAÇÃO NFE"), true);
    log.gravar(t("MSG-240220220812B >>>>>>>>> OPERAÇÃO: ") + nota.cab.modoEdicao + t(" <<<<<<<<<"));
    log.gravar(t("MSG-240220220812A VALIDA CONFIGURAÇÃO RAMO SERVIÇO"));
    // One item with CFOP 5,933 is enough to require the service configuration. The comparison uses
    // the form's comma notation, so "5.933" would not match.
    const bool servicosNaNF = std::any_of(nota.itens.cbegin(), nota.itens.cend(),
        [](const ItemNF& item) { return item.CFOP_ITENS.trimmed() == QLatin1String("5,933"); });
    // A refusal here ends the click before gravarNF is called, so nothing has been stored.
    if (servicosNaNF && !Verifica_Ramo_Servico(QString::number(nota.cab.filialEmitente), t("NF-e")))
        return false;
    return servicos.gravarNF(nota);
}

bool EnviarNFeDFX(EnvioNF& envio, qint64 chaveTabela, PassosEmissaoNF& passos, LogGravacaoNFe& log)
{
    // The steps let window messages through: a run started from inside one would replace its component.
    if (envio.emExecucao)
        return false;
    envio.emExecucao = true;
    // Clears the running mark on each way out, an exception included; the object itself is not
    // deleted.
    const std::unique_ptr<EnvioNF, void (*)(EnvioNF*)> encerrar(&envio, [](EnvioNF* e) { e->emExecucao = false; });
    // Set before the reset below, which carries it over.
    envio.aguardando = true;
    log.gravar(codigoLog(1) + t("INICIANDO EMISSÃO NFE"));
    Inicializa_Variaveis_DaFuncao_Enviar_NF(envio);
    log.gravar(codigoLog(2) + t("INICIALIZOU VARIÁVEIS"));
    const QString chave = QString::number(chaveTabela);
    // The fields of the NF are read after the reset because it would wipe them.
    envio.numeroNF
        = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("NR_NF"))
              .trimmed();
    envio.chaveTabela = chave;
    envio.ufDestino
        = MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("ESTADO_CLI"))
              .trimmed();
    envio.codigoCliente = MostraCampo_Txt(
        QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chave, QStringLiteral("CODIGO_CLIENTE"))
                              .trimmed();
    // The null name of the first step selects the fixed "STATUS DO SERVIDOR = OK" text instead of
    // the family's pattern.
    struct Etapa {
        PassoEmissao passo;
        const char* antes;
        const char* nome; // logged after its "OK" by the family's pattern
    };
    // The order matters: the document is filled before its XML is generated, the XML is signed
    // before the batch is validated, and printing comes only after sending.
    static const Etapa etapas[] = {
        { PassoEmissao::StatusServico, "CONSULTANDO STATUS DO SERVIDOR", nullptr },
        { PassoEmissao::AlimentaDocumento, "INICIANDO Alimenta_DataSetDFX", "Alimenta_DataSetDFX" },
        { PassoEmissao::GeraXML, "INICIANDO Gera_XML_NFDFX", "Gera_XML_NFDFX" },
        { PassoEmissao::Assina, "INICIANDO Assina_XMLDFX", "Assina_XMLDFX" },
        { PassoEmissao::ValidaLote, "INICIANDO Valida_Lote_ParaEnvioDFX", "Valida_Lote_ParaEnvioDFX" },
        { PassoEmissao::Envia, "INICIANDO Envia_NFDFX", "Envia_NFDFX" },
        { PassoEmissao::Imprime, "INICIANDO Imprime_NF", "Imprime_NF" },
    };
    bool concluida = false;
    try {
        log.gravar(codigoLog(3) + t("INÍCIO DO LAÇO DE EMISSÃO ----------"));
        log.gravar(codigoLog(4) + t("LAÇO DE EMISSSÃO, CONT: 1"));
        // Each step uses two log numbers, one before and one after its "OK": the status query has
        // 5 and 6, sending 15 and 16, printing 17 and 18. Inserting a step shifts the numbers of
        // those after it.
        int codigo = 5;
        concluida = true;
        for (const Etapa& etapa : etapas) {
            log.gravar(codigoLog(codigo) + t(etapa.antes));
            // Anything but "OK" ends the chain without a message from here. False can therefore
            // also come from printing, when the NF has already been sent.
            if (passos.executar(etapa.passo, envio).trimmed() != QLatin1String("OK")) {
                concluida = false;
                break;
            }
            log.gravar(codigoLog(codigo + 1)
                + (etapa.nome ? envio.politica.logPassoConcluido.arg(QLatin1String(etapa.nome))
                              : QStringLiteral("STATUS DO SERVIDOR = OK")));
            codigo += 2;
            // The waiting ends once the sending has succeeded, so it is already off while the NF
            // prints.
            if (etapa.passo == PassoEmissao::Envia)
                envio.aguardando = false;
        }
        // Written after a refused step too; only an exception skips it, so its absence in the log
        // points to one.
        log.gravar(codigoLog(3) + t("FIM DO LAÇO DE EMISSÃO ----------"));
    } catch (const std::exception& erro) {
        // Needed because the result was set to true before the loop and an exception leaves it so.
        concluida = false;
        const QString mensagem = QString::fromUtf8(erro.what());
        const QString q = QStringLiteral("\"");
        // A message mentioning a class or a module is taken as a missing component and gets the
        // installation advice. Both sides are in upper case, so the spelling of the error text
        // does not matter.
        if (mensagem.toUpper().contains(QStringLiteral("CLASSE")) || mensagem.toUpper().contains(t("MÓDULO")))
            ExibeMsg(t("Prezado usuário,|Ocorreu um erro técnico ao emitir sua NF-e.|Não se preocupe, contate nosso "
                       "suporte e informe a seguinte mensagem:||Erro de instalação das Dependências Dfx (Arquivos "
                       "DLLs).|Execute como ADMINISTRADOR o arquivo ")
                    + q + QStringLiteral("instala.bat") + q
                    + t(" no diretório de Utilitários.|Certifique-se que as DLLs foram copiadas para a pasta do "
                        "Windows (System32 ou SysWOW64), pois o usuário pode não ter permissão de gravar lá.||Descrição "
                        "técnica do erro: ")
                    + mensagem,
                t("Erro ao tentar emitir sua NFe"), MsgErro);
        else
            ExibeMsg(t("Prezado usuário,|Ocorreu um erro ao emitir sua NF-e.|Contate nosso suporte e informe a "
                       "seguinte mensagem:||Descrição técnica do erro: ")
                    + mensagem,
                t("Erro ao tentar emitir sua NFe"), MsgErro);
    }
    // Covers the runs that ended before the sending step succeeded.
    envio.aguardando = false;
    return concluida;
}

} // namespace pellurix::nfe
