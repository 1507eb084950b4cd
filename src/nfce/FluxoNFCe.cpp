/*
 * Runs one NFC-e emission from a finished order to its closing and checks afterwards that the
 * authorised XML is on disk. Emitir_NFCe clears what the last run left, fixes the issuing branch,
 * validates, configures the component, clones the order into a numbered document and passes it to
 * emitirModoNormal. Failures come back as exceptions, and tratarFalhaEmissao chooses by their text
 * between contingency, another attempt and an error box. The flow is one shared object whose
 * status fields, component and borrowed host outlive the call. Verifica_XML_Autorizado therefore
 * has to follow the emission it checks, before another run resets those fields.
 */
#include "nfce/FluxoNFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/seguranca/XmlSignLibXml2.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
#include "nfce/FluxoNFCeInterno.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ValidacoesNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace pellurix {

using dfe::nfe::TDfxNFe;
using namespace fluxo_nfce;

namespace fluxo_nfce {

namespace {

// Waits in short steps and runs the event loop in each one, so a click on the interrupt control is
// processed during the wait and ends it early. An empty `interrompido` is allowed and leaves the
// time as the sole limit. The wait may overrun slightly, because the limit is tested between
// steps.
void pausaPadrao(int milissegundos, const std::function<bool()>& interrompido)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < milissegundos && !(interrompido && interrompido())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

// Returned by reference so that definirPausaNFCe replaces the stored function in place. The local
// static is built on first use, which keeps it independent of the initialisation order of other
// files.
PausaNFCe& pausaInstalada()
{
    static PausaNFCe p = pausaPadrao;
    return p;
}

} // namespace

void pausa(int milissegundos, const std::function<bool()>& interrompido)
{
    pausaInstalada()(milissegundos, interrompido);
}

} // namespace fluxo_nfce

void definirPausaNFCe(PausaNFCe p)
{
    // An empty function puts the default wait back. Stored as it is, it would make the next
    // pausa() throw std::bad_function_call.
    fluxo_nfce::pausaInstalada() = p ? std::move(p) : PausaNFCe(fluxo_nfce::pausaPadrao);
}

// The text of an exception decides here whether a failure may lead to contingency or retries. Two
// texts must match exactly, case included, while SOAPACTION may stand anywhere in any case: "Erro
// SoapAction: 12002" is a connection failure, "contingencia" in lower case is not. Changing the
// wording of a raised error can therefore change the path it takes.
bool Falha_Conexao_NFCe(const QString& m)
{
    return m == QStringLiteral("CONTINGENCIA") || m.toUpper().contains(QStringLiteral("SOAPACTION"))
        || m == QStringLiteral("Não Conectado");
}

FluxoNFCe& F_NFC000_FluxoNFCe()
{
    static FluxoNFCe fluxo;
    return fluxo;
}

// m_host is initialised from m_hostProprio, which works because the class declares m_hostProprio
// first. Swapping the two declarations would read the pointer before it exists.
FluxoNFCe::FluxoNFCe()
    : m_hostProprio(std::make_unique<HostEmissaoNFCe>())
    , m_host(m_hostProprio.get())
{
}

// Defined here, where TDfxNFe is a complete type. The header only declares it forward, and the
// unique_ptr could not delete it there.
FluxoNFCe::~FluxoNFCe() = default;

void FluxoNFCe::liberarComponente()
{
    m_componente.reset();
}

// The previous host is saved before the new one takes its place, so loans can nest and each gives
// back what it found. They must end in reverse order, and the lent host must outlive its loan
// because only its address is kept.
FluxoNFCe::Emprestimo::Emprestimo(FluxoNFCe& fluxo, HostEmissaoNFCe& host)
    : m_fluxo(fluxo)
    , m_anterior(fluxo.m_host)
{
    fluxo.m_host = &host;
}

FluxoNFCe::Emprestimo::~Emprestimo()
{
    m_fluxo.m_host = m_anterior;
}

// ---- small pieces ----

void FluxoNFCe::gravaLog(const QString& t)
{
    // The lasting log is written before the host's on-screen one, so trouble in the host's
    // controls cannot lose the line or stop the emission.
    Grava_Log_Diversos(QStringLiteral("EMISSAO NFC-E"), t);
    semFalha([&] {
        m_host->acrescentarLog(
            plataforma::agora().time().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("..........: ") + t);
    });
}

// Reads for m_filial, so the result means the issuing branch only once that field is set. The text
// is trimmed because callers compare it exactly with values such as "S" or "10".
QString FluxoNFCe::config(const char* chave) const
{
    return Le_Config_Filial_Silencioso(
        QStringLiteral("TXT"), QString::fromLatin1(chave), QString::number(m_filial), false)
        .trimmed();
}

QString FluxoNFCe::uf() const
{
    return config("EMPRESA-UF");
}

int FluxoNFCe::segundosPausa() const
{
    return inteiro(config("NOTA_FISCAL_CONSUMIDOR_TEMPO_TENTATIVA_ENVIO"), 2);
}

// Both conditions are needed: the branch's setting is exactly "S" and contingenciaNFCe() gives a
// usable result. An empty setting counts as not allowed.
bool FluxoNFCe::contingenciaPermitida() const
{
    return config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA") == QStringLiteral("S") && contingenciaNFCe();
}

bool FluxoNFCe::falhaDeConexao(const QString& t) const
{
    return Falha_Conexao_NFCe(t);
}

void FluxoNFCe::registrarFalhaConexao(const std::exception& falha)
{
    // Kept for causaFalhaConexao(). Emitir_NFCe records a cause itself only while this field is
    // empty, so the one noted at the send is not overwritten on the way out.
    m_causaFalha = Causa_Falha_Conexao_NFCe(falha);
    gravaLog(QStringLiteral("Causa da falha de comunicação com a SEFAZ: ") + m_causaFalha);
}

void FluxoNFCe::apagar(const QString& caminho) const
{
    if (!caminho.isEmpty() && QFile::exists(caminho))
        QFile::remove(caminho);
}

void FluxoNFCe::filialDoPedido()
{
    // A branch already chosen is kept. The order is read only when none is set, and an order
    // without a row or a branch yields 0.
    if (m_filial <= 0)
        m_filial = Consulta_Valor_SQL(
            QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { m_chavePedido })
                       .toInt();
}

void FluxoNFCe::fecharEspera()
{
    semFalha([&] { m_host->fecharEspera(); });
}

void FluxoNFCe::atualizaLabels()
{
    semFalha([&] {
        QString numero, chave;
        if (m_componente && m_componente->NotasFiscais().Count() > 0) {
            const auto& n = m_componente->NotasFiscais()[0].NFe;
            numero = QString::number(n.Ide.nNF);
            // The document ID is the prefix "NFe" followed by the 44-digit access key, so mid(3)
            // leaves the bare key. An ID still empty gives an empty label.
            chave = n.infNFe.ID.mid(3);
        }
        m_host->atualizarRotulos(numero, cStatRetorno, chave, nProtRetorno);
    });
}

void FluxoNFCe::exibePronto()
{
    semFalha([&] { m_host->exibirPronto(); });
}

QString FluxoNFCe::adviceLink() const
{
    if (uf() == QStringLiteral("DF"))
        return QStringLiteral("Verifique o acesso de sua rede/internet ao site:|https://nfce.svrs.rs.gov.br/ws/"
                              "NfeAutorizacao/NFeAutorizacao4.asmx|Caso não acesse, pode ser problema da rede local.");
    return QStringLiteral("Verifique o acesso de sua rede/internet ao site:|https://nfe.sefaz.go.gov.br/nfe/services/"
                          "NFeAutorizacao4?wsdl|Caso não acesse, pode ser problema da rede local.");
}

// ---- the component and the note ----

void FluxoNFCe::configurarComponente(bool salvar)
{
    const QString filial = QString::number(m_filial);
    const QString cnpj = config("EMPRESA-CGC");
    // Built in a local and moved into the member at the end, so a set-up step that throws leaves
    // m_componente as it was instead of half configured.
    auto componente = std::make_unique<TDfxNFe>();
    componente->InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente, cnpj);
    TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, nullptr,
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10")
            ? QStringLiteral("Contingencia")
            : QStringLiteral("Normal"),
        QStringLiteral("WINCRYPT"), QStringLiteral("NFCE"), cnpj, salvar, filial);
    m_componente = std::move(componente);
}

TDfxNFe& FluxoNFCe::componente()
{
    // Raises instead of handing out a null reference, so callers need no test. Methods that must
    // also answer without a component, such as arquivoNota and atualizaLabels, test m_componente
    // themselves.
    if (!m_componente)
        throw Erro(QStringLiteral("Componente da NFC-e não configurado."));
    return *m_componente;
}

// The first note a workstation validates would wait for its schema to compile, a few dozen milliseconds; the
// compilation runs beside the clone and the fill instead, once per schema file. The validation still compares the
// file with the one compiled, and a schema that did not compile is not kept, so nothing else changes.
std::future<void> FluxoNFCe::adiantarEsquema()
{
    // Stays without a shared state when there is nothing to compile or the start fails. A caller
    // that wants to wait on the result has to test valid() first.
    std::future<void> compilacao;
    // Only an aid: whatever fails here is left to the validation, as before.
    semFalha([&] {
        auto& c = componente().Configuracoes();
        const QString arquivo = componente().ArquivoSchemaNota(
            dfe::nfe::VersaoDFToDbl(c.Geral().VersaoDF), c.Geral().ModeloDF(), c.WebServices().UFCodigo());
        if (arquivo.isEmpty() || arquivo == m_esquemaAdiantado)
            return;
        compilacao = dfe::CompilarEsquemaAoLado(arquivo);
        // Noted after the start has returned, so a start that throws is tried again in the next
        // run.
        m_esquemaAdiantado = arquivo;
    });
    return compilacao;
}

bool FluxoNFCe::gerarDataSet(bool contingencia)
{
    m_preenchedor.definirFilial(QString::number(m_filial));
    try {
        return m_preenchedor.Gerar_DataSet(componente(), m_chaveNFCe, contingencia);
    } catch (...) {
        // The note's own checks refused it before anything was signed or sent: the clone goes and its number
        // stays free, instead of a gap to void.
        switch (DescartaNFC_Nao_Enviada(m_chaveNFCe)) {
        case DescarteNFC::Removida:
            gravaLog(QStringLiteral("NFC-e não emitida: o documento %1 foi descartado e seu número fica livre.")
                         .arg(m_chaveNFCe));
            // The document no longer belongs to the run. With the key at 0, Emitir_NFCe publishes
            // 0 in UltimaChaveNFCe and later steps do not act on a discarded note.
            m_chaveNFCe = 0;
            break;
        case DescarteNFC::Abandonada:
            gravaLog(QStringLiteral("NFC-e não emitida: o documento %1 foi abandonado e seu número, já passado por "
                                    "outra NFC-e, fica a inutilizar.")
                         .arg(m_chaveNFCe));
            m_chaveNFCe = 0;
            break;
        case DescarteNFC::Nenhum:
            break;
        }
        // The original exception goes on with its type and text, because tratarFalhaEmissao still
        // has to tell the user why the note was refused.
        throw;
    }
}

QString FluxoNFCe::assinarXML()
{
    return Assinar_XML(componente());
}

// Derives the path from the key of the note now in the component, so the name changes as soon as a
// note with another number is filled. The result is empty without a component or a note, and
// apagar() ignores an empty path.
QString FluxoNFCe::arquivoNota() const
{
    if (!m_componente || m_componente->NotasFiscais().Count() == 0)
        return {};
    const QString chave = m_componente->NotasFiscais()[0].NFe.infNFe.ID.mid(3);
    return QDir(plataforma::caminhoLocal(m_componente->Configuracoes().Arquivos().PathNFe))
        .filePath(chave + QStringLiteral("-nfce.xml"));
}

QString FluxoNFCe::arquivoContingencia() const
{
    const QString nota = arquivoNota();
    // Cuts the four characters of ".xml" and adds the new ending: "KEY-nfce.xml" becomes
    // "KEY-nfce-contingencia.xml". The contingency file thus stands beside the normal one without
    // replacing it.
    return nota.isEmpty() ? nota : nota.left(nota.size() - 4) + QStringLiteral("-contingencia.xml");
}

void FluxoNFCe::salvarDados(const QString& resposta, bool autorizada)
{
    Salva_Dados_NFCe(componente(), resposta, m_chavePedido, m_chaveNFCe, autorizada);
}

void FluxoNFCe::imprimirDANFCe(const QString& xml, int copias)
{
    Imprime_DANFCe(componente(), xml, copias, impressorasEmUso().sImpressoraNFCe);
}

// ---- the emission ----

void FluxoNFCe::tratarFalhaEmissao(const QString& m)
{
    if (Falha_Conexao_NFCe(m)) {
        // A true result closes the matter here; otherwise the user is offered further attempts.
        if (contingenciaOuFim(m))
            return;
        gravaLog(QStringLiteral("SoapAction, Causas: Sem internet ou SEFAZ/") + uf()
            + QStringLiteral(" fora do AR / OSCILANDO. Tentando novamente... - Você pode clicar em Interromper - "
                             "MSG-21012018223319"));
        gravaLog(QStringLiteral("---------------Nova Tentativa em ") + QString::number(segundosPausa())
            + QStringLiteral(" segundos---------------"));
        // Cleared before the question so that an earlier click on interrupt is not taken for the
        // answer.
        m_host->definirInterrompido(false);
        if (ExibeMsg(QStringLiteral("Deseja realizar mais 10 tentativas de envio?||A SEFAZ/") + uf()
                    + QStringLiteral(" não respondeu.|Pode ser somente uma instabilidade na SEFAZ ou na sua internet "
                                     "local.||")
                    + adviceLink(),
                QStringLiteral("Envio de NFC-e"), MsgPergunta)
            == RespNao) {
            // "No" is carried by the interrupt flag, which is tested after the counter is updated
            // and then cleared. The files go first, both the last one noted and the one of the
            // current note.
            m_host->definirInterrompido(true);
            apagar(m_caminhoUltimoXml);
            m_caminhoUltimoXml = arquivoNota();
            apagar(m_caminhoUltimoXml);
        } else {
            m_host->definirContador(QStringLiteral("1"));
        }
        if (!m_host->temContador() || !m_host->temInterrupcao()) {
            m_host->definirInterrompido(false);
            return; // a host that lends no counter or interrupt box gets no retries
        }
        // A blank counter starts at 1, any other goes up by one. After a "Yes" the counter was
        // just set to "1", so the first new attempt is announced as number 2 of 10.
        m_host->definirContador(m_host->contador().trimmed().isEmpty()
                ? QStringLiteral("1")
                : QString::number(inteiro(m_host->contador(), 0) + 1));
        if (m_host->interrompido()) {
            m_host->definirInterrompido(false);
            return;
        }
        pausar(segundosPausa());
        semFalha([&] {
            m_host->mostrarEspera(QStringLiteral("Tentativa de Envio nr ") + m_host->contador()
                + QStringLiteral(" de 10...            (Probabilidades: SEFAZ/")
                + Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), false).trimmed()
                + QStringLiteral(", Internet Oscilando, Bloqueio na Rede Local)"));
        });
        tentarReenvio();
        fecharEspera();
        return;
    }
    const QString u = m.toUpper();
    if (u.contains(QStringLiteral("DADOSPFX"))) {
        apagar(CaminhoXMLEnviado);
        ExibeMsg(QStringLiteral("Não foi possível enviar a NFC-e para Sefaz, pois existe um problema com o CERTIFICADO "
                                "DIGITAL. Verifique se o certificado está instalado, ou se ele ainda é válido (DATA DE "
                                "VALIDADE). ||Descrição técnica do erro: ")
                + m,
            QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
        m_erroExibido = true;
        return;
    }
    if (u.contains(QStringLiteral("CLASSE")) || u.contains(QStringLiteral("MÓDULO"))) {
        apagar(CaminhoXMLEnviado);
        ExibeMsg(
            QStringLiteral("Prezado usuário,|Ocorreu um erro técnico ao emitir sua NFC-e.|Não se preocupe, contate "
                           "nosso suporte e informe a seguinte mensagem:||Erro de instalação do programa: reinstale o "
                           "programa ou peça ao suporte que o faça.||Descrição técnica do erro: ")
                + m,
            QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
        m_erroExibido = true;
        return;
    }
    // An aborted operation keeps its file and stays silent. With status 100 the file is kept as
    // well, because it belongs to an authorised note and a later error must not delete it.
    if (u != QStringLiteral("OPERATION ABORTED") && cStatEnvio != QStringLiteral("100"))
        apagar(CaminhoXMLEnviado);
    if (!m.isEmpty() && u != QStringLiteral("OPERATION ABORTED")) {
        // The user sees the readable version of a schema error when there is one, otherwise the
        // raw text. The log receives the raw text in both cases.
        const QString legivel = Mensagem_Erro_Schema(m);
        ExibeMsg(legivel.isEmpty() ? m : legivel, QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
        gravaLog(m);
        m_erroExibido = true;
    }
}

// True means that no failure reached this method, not that the note was authorised: it is also the
// result when the initial checks stop the run or the clone yields no key. Callers learn the
// outcome from cStatEnvio and UltimaChaveNFCe. The closing steps after the try block also run for
// handled failures, so the state is settled before anything is raised.
bool FluxoNFCe::Emitir_NFCe(int b)
{
    const int filialPedido
        = Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { m_chavePedido })
              .toInt();
    gravaLog(b < 1 ? QStringLiteral("Filial Emissora não foi alterada, permanece a mesma do pedido: ")
                + QString::number(filialPedido)
                   : QStringLiteral("Filial Emissora Escolhida: ") + QString::number(b));
    gravaLog(QStringLiteral("Filial do Pedido: ") + QString::number(filialPedido));
    gravaLog(QStringLiteral("Filial Logada: ") + QString::number(sessao().iCodigoFilial));
    // The flow object is reused, so values of the previous run must go first. A leftover status of
    // 100 would make the error paths keep a refused file and Verifica_XML_Autorizado skip the
    // stored status.
    CaminhoXMLEnviado.clear();
    cStatEnvio.clear();
    m_xmlAssinado.clear();
    XMLAssinadoAnterior.clear();
    cStatRetorno.clear();
    xMotivoRetorno.clear();
    nProtRetorno.clear();
    UltimaChaveNFCe = 0;
    m_causaFalha.clear();
    m_erroExibido = false;
    m_chaveIncerta = 0;
    // Fixed before any call to config(), which reads for this branch. With an order of branch 2, b
    // = 0 gives 2 and b = 3 gives 3; an order not found gives 0 and ends the run below.
    m_filial = b >= 1 ? b : filialPedido;
    if (m_filial < 1) {
        gravaLog(QStringLiteral("Filial emitente não escolhida"));
        return false;
    }
    semFalha([&] {
        m_host->limparLog();
        m_host->limparXml();
    });

    bool resultado = false;
    try {
        gravaLog(QStringLiteral("Realizando validações Iniciais... Chave Pedido: ") + QString::number(m_chavePedido));
        // Earlier notes of the order with an unknown outcome are looked at first. If that call
        // returns true, neither the validation nor the clone runs, so the sale takes no second
        // number.
        if (!notasIncertasDoPedido() && Valida_Dados_Iniciais(m_chavePedido)) {
            gravaLog(QStringLiteral("Dados iniciais validados com sucesso!"));
            // The branch's set-up (certificate, CSC, trusted authorities) is checked before the clone: a
            // configuration to mend takes no number.
            gravaLog(QStringLiteral("Configurando componente NFCe..."));
            configurarComponente(true);
            // Held in a named variable until this block ends. A future that waits in its
            // destructor, as those of std::async do, would otherwise stop here and the compilation
            // would no longer run beside the clone.
            const std::future<void> esquema = adiantarEsquema();
            gravaLog(QStringLiteral("Vai Clonar pedido para gerar NFCe"));
            m_chaveNFCe = NovaNFC(m_chavePedido, 0, QString::number(m_filial)).chave;
            if (m_chaveNFCe >= 1) {
                gravaLog(QStringLiteral("Chave NFC gerada: ") + QString::number(m_chaveNFCe));
                // A branch already working in contingency skips the normal send. The exception
                // takes it to the same handler as a lost connection, with the document already
                // cloned and numbered.
                if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10"))
                    throw Falha_Filial_Em_Contingencia();
                emitirModoNormal(false, true);
            }
        }
        resultado = true;
    } catch (const AbortoSilencioso&) {
        resultado = false;
    } catch (const std::exception& e) {
        // A failure raised before any send (a branch already in automatic contingency) has its cause too.
        if (Falha_Conexao_NFCe(texto(e)) && m_causaFalha.isEmpty())
            registrarFalhaConexao(e);
        // The closing below runs whatever happens here, also when the contingency hand-off itself fails.
        try {
            tratarFalhaEmissao(texto(e));
        } catch (const std::exception& falha) {
            const QString m = texto(falha);
            gravaLog(m);
            if (!m.isEmpty()) {
                ExibeMsg(m, QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
                m_erroExibido = true;
            }
        }
    }
    // Has to run while m_chaveNFCe and the component still describe this run; the key is cleared a
    // few lines below.
    guardarResultadoIncerto();
    fecharEspera();
    atualizaLabels();
    exibePronto();
    semFalha([&] {
        if (m_componente && m_componente->NotasFiscais().Count() > 0) {
            const auto& n = m_componente->NotasFiscais()[0].NFe;
            gravaLog(QStringLiteral("Numero NFCe: ") + QString::number(n.Ide.nNF));
            gravaLog(QStringLiteral("Chave NFCe: ") + n.infNFe.ID.mid(3));
        }
        gravaLog(QStringLiteral("Status da NFCe: ") + cStatRetorno);
    });
    // Key and signed XML are moved to their public fields before the working ones are cleared.
    // Verifica_XML_Autorizado starts from this key and may rebuild the file from that XML.
    UltimaChaveNFCe = m_chaveNFCe;
    m_chaveNFCe = 0;
    RetornoEnvio.clear();
    XMLAssinadoAnterior = m_xmlAssinado;
    m_xmlAssinado.clear();
    // Raised last, when the wait window is closed and the fields are settled. The empty text tells
    // the caller that the message was already shown.
    if (m_erroExibido)
        throw Erro(QString());
    return resultado;
}

// An empty optional means that no status was read for this note. An optional holding an empty
// string means that it was read and the database had none, so callers must not treat the two
// alike.
std::optional<QString> FluxoNFCe::statusLidoNaVerificacao(int chaveNFCe) const
{
    if (chaveNFCe <= 0 || chaveNFCe != m_chaveVerificada)
        return std::nullopt;
    return m_statusVerificado;
}

// Looks for the note's file and, when it is missing, tries two sources in turn: the note still in
// the component, then the signed XML kept from the run. It needs the component of that emission,
// so liberarComponente() must come afterwards.
void FluxoNFCe::Verifica_XML_Autorizado()
{
    const int chave = UltimaChaveNFCe;
    // The key is consumed here, so a second call does not check the same emission again.
    UltimaChaveNFCe = 0;
    m_chaveVerificada = 0;
    // The stored status matters only when this run's send was not authorised.
    if (cStatEnvio != QStringLiteral("100")) {
        const QString status
            = Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chave })
                  .toString()
                  .trimmed();
        // A stored 100 goes on to the file check even though this run's own send did not end in
        // 100. Any other status is remembered for statusLidoNaVerificacao, which spares the caller
        // the same query.
        if (status != QStringLiteral("100")) {
            m_chaveVerificada = chave;
            m_statusVerificado = status;
            return;
        }
    }
    if (!m_componente || m_componente->NotasFiscais().Count() == 0)
        return;
    const QString caminho = arquivoNota();
    auto& nota = m_componente->NotasFiscais()[0];
    const auto aviso = [&](const QString& t) { ExibeMsg(t, QStringLiteral("Arquivo XML"), MsgAviso); };
    bool achou = QFile::exists(caminho) || QFile::exists(CaminhoXMLEnviado);
    if (!achou) {
        QString falha;
        try {
            nota.GravarXML(QFileInfo(caminho).fileName(), QFileInfo(caminho).path());
        } catch (const std::exception& e) {
            falha = texto(e);
        }
        achou = QFile::exists(caminho);
        // The write error is reported only if the file is really absent afterwards and there is a
        // text to show. Without a text the next source is tried.
        if (!achou && !falha.isEmpty()) {
            aviso(QStringLiteral(
                      "Prezado Usuário, sua NFC-e foi autorizada, mas o sistema não conseguiu gravar o Arquivo "
                      "XML no caminho abaixo:||")
                + caminho
                + QStringLiteral("||Verifique as permissões de gravação na pasta acima.Você pode fazer o download do "
                                 "arquivo XML pelo site da SEFAZ e colocá-lo no caminho informado acima.||Erro: ")
                + falha);
            return;
        }
    }
    // The signed XML dates from before the send and therefore carries no protocol. The test for
    // nProt below notices that and consults the authority.
    if (!achou && !XMLAssinadoAnterior.trimmed().isEmpty()) {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(XMLAssinadoAnterior.toUtf8());
    }
    if (QFile::exists(caminho)) {
        semFalha([&] {
            QString nProt;
            Extrai_Texto_Entre_Duplo_Arquivo(caminho, QStringLiteral("<infProt"), QStringLiteral("</infProt>"),
                QStringLiteral("<nProt>"), QStringLiteral("</nProt>"), nProt);
            if (nProt.trimmed().isEmpty()) {
                QString resposta;
                TConfigNFE_DFX::ConsultarNFeDFX(
                    nota.NFe.infNFe.ID.mid(3), QString(), config("EMPRESA-CGC"), caminho, resposta);
                // The replacement works on a copy because replace() changes the string it is
                // called on. It removes the "-nfe.xml" file of the same key and leaves the
                // "-nfce.xml" one.
                apagar(QString(caminho).replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml")));
            }
        });
        return;
    }
    aviso(QStringLiteral("Prezado Usuário, sua NFC-e foi autorizada, mas não foi encontrado o arquivo XML da NFC-e no "
                         "caminho esperado abaixo:||")
        + caminho
        + QStringLiteral(
            "||O sistema tentou recuperar o arquivo automaticamente, mas não teve sucesso.|Verifique as "
            "permissões de gravação na pasta do caminho acima.|Pode ser também que houve uma instabilidade "
            "da SEFAZ na hora de baixar o arquivo, ou que um anti-vírus ou aplicativo de terceiros o tenha "
            "excluído.|Você pode fazer o download do arquivo XML pelo site da SEFAZ e colocá-lo no caminho "
            "informado acima."));
}

} // namespace pellurix
