#include "nfce/FluxoNFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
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

namespace {

const QString kLinhaIgual = QString(79, QLatin1Char('='));

void pausaPadrao(int milissegundos, const std::function<bool()>& interrompido)
{
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < milissegundos && !(interrompido && interrompido())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

PausaNFCe& pausa()
{
    static PausaNFCe p = pausaPadrao;
    return p;
}

QString texto(const std::exception& e)
{
    return textoDoErro(e);
}

// A step that must not stop the closing of an emission (labels, boxes of the host).
template <typename F> void semFalha(F&& f)
{
    try {
        f();
    } catch (...) {
        // the host's controls are not worth an emission
    }
}

int inteiro(const QString& t, int padrao)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : padrao;
}

} // namespace

void definirPausaNFCe(PausaNFCe p)
{
    pausa() = p ? std::move(p) : PausaNFCe(pausaPadrao);
}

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

FluxoNFCe::FluxoNFCe()
    : m_hostProprio(std::make_unique<HostEmissaoNFCe>())
    , m_host(m_hostProprio.get())
{
}

FluxoNFCe::~FluxoNFCe() = default;

void FluxoNFCe::liberarComponente()
{
    m_componente.reset();
}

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
    Grava_Log_Diversos(QStringLiteral("EMISSAO NFC-E"), t);
    semFalha([&] {
        m_host->acrescentarLog(plataforma::agora().time().toString(QStringLiteral("hh:mm:ss"))
            + QStringLiteral("..........: ") + t);
    });
}

QString FluxoNFCe::config(const char* chave) const
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), QString::number(m_filial), false)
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

bool FluxoNFCe::contingenciaPermitida() const
{
    return config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_USA_CONTINGENCIA") == QStringLiteral("S") && contingenciaNFCe();
}

bool FluxoNFCe::falhaDeConexao(const QString& t) const
{
    return Falha_Conexao_NFCe(t);
}

void FluxoNFCe::apagar(const QString& caminho) const
{
    if (!caminho.isEmpty() && QFile::exists(caminho))
        QFile::remove(caminho);
}

void FluxoNFCe::filialDoPedido()
{
    if (m_filial <= 0)
        m_filial = Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
            { m_chavePedido })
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
    auto componente = std::make_unique<TDfxNFe>();
    componente->InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente, cnpj);
    TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, nullptr,
        config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10") ? QStringLiteral("Contingencia")
                                                                                          : QStringLiteral("Normal"),
        QStringLiteral("WINCRYPT"), QStringLiteral("NFCE"), cnpj, salvar, filial);
    m_componente = std::move(componente);
}

TDfxNFe& FluxoNFCe::componente()
{
    if (!m_componente)
        throw Erro(QStringLiteral("Componente da NFC-e não configurado."));
    return *m_componente;
}

bool FluxoNFCe::gerarDataSet(bool contingencia)
{
    m_preenchedor.definirFilial(QString::number(m_filial));
    return m_preenchedor.Gerar_DataSet(componente(), m_chaveNFCe, contingencia);
}

QString FluxoNFCe::assinarXML()
{
    return Assinar_XML(componente());
}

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

// ---- sending and the answer ----

QString FluxoNFCe::enviarConformeSincronia(bool registrar)
{
    const QString sincronia = config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA").toUpper();
    if (sincronia == QStringLiteral("SINCRONO")) {
        if (registrar)
            gravaLog(QStringLiteral("Enviando Sincrono..."));
        return Envia_Lote_Sincrono(componente());
    }
    if (sincronia == QStringLiteral("ASSINCRONO")) {
        if (registrar)
            gravaLog(QStringLiteral("Enviando Assincrono..."));
        return Envia_Lote_Assincrono(componente());
    }
    // A missing setting must never look like a lost connection (that would start a contingency).
    throw Erro(QStringLiteral("O tipo de envio da NFC-e (NOTA_FISCAL_CONSUMIDOR_ELETRONICA_TIPO_SINCRONIA) da filial %1 "
                              "não está configurado: informe SINCRONO ou ASSINCRONO na configuração do sistema, aba NFCe.")
                   .arg(m_filial));
}

void FluxoNFCe::lerResposta()
{
    const auto ler = [&](const char* abre, const char* fecha, const char* tag) {
        QString v;
        Extrai_Texto_Entre_Duplo(QString::fromLatin1(abre), QString::fromLatin1(fecha),
            QStringLiteral("<%1>").arg(QLatin1String(tag)), QStringLiteral("</%1>").arg(QLatin1String(tag)), RetornoEnvio, v);
        return v;
    };
    cStatRetorno = ler("<infProt", "</infProt>", "cStat");
    xMotivoRetorno = ler("<infProt", "</infProt>", "xMotivo");
    if (cStatRetorno.isEmpty()) {
        cStatRetorno = ler("<retEnviNFe", "</retEnviNFe>", "cStat");
        xMotivoRetorno = ler("<retEnviNFe", "</retEnviNFe>", "xMotivo");
    }
    cStatEnvio = cStatRetorno;
    nProtRetorno = ler("<infProt", "</infProt>", "nProt");
    QString mensagem;
    Mensagem_Sefaz_Ini(cStatRetorno, mensagem);
    gravaLog(QStringLiteral("Resultado do Envio: Status - [") + cStatRetorno + QStringLiteral("] Motivo: [") + mensagem
        + QLatin1Char(']'));
}

static QString motivo(const QString& cStat, const QString& xMotivo)
{
    if (!xMotivo.isEmpty())
        return xMotivo;
    QString m;
    Mensagem_Sefaz_Ini(cStat, m);
    return m;
}

void FluxoNFCe::renumerar(bool identificacaoCompleta)
{
    gravaLog(kLinhaIgual);
    gravaLog(cStatRetorno == QStringLiteral("206") ? QStringLiteral("Numeração já inutilizada, sistema gerando nova numeração...")
                                                   : QStringLiteral("Duplicidade Detectada, sistema gerando nova numeração..."));
    const int numero = componente().NotasFiscais()[0].NFe.Ide.nNF + 1;
    const ResultadoCloneNFC r = RenumeraNFC(m_chaveNFCe, numero, QString::number(m_filial));
    if (r.chave == 0)
        throw Erro(QString()); // the user was told
    if (identificacaoCompleta)
        gravaLog(QStringLiteral("Nova Identificação completa Gerada para NFC-e: ")
            + Identificacao_NFCe(m_filial, r.numero, m_chaveNFCe));
    gravaLog(QStringLiteral("Nova tentativa de envio usando o numero: ") + QString::number(r.numero));
    gravaLog(kLinhaIgual);
}

void FluxoNFCe::conselhoRelogio()
{
    gravaLog(QStringLiteral("Erro 703 ou 704 de fuso"));
    const QString m = cStatRetorno + QLatin1Char('-') + motivo(cStatRetorno, xMotivoRetorno);
    const QString relogio = QStringLiteral("O relógio do seu computador provavelmente está com hora errada, favor "
                                           "corrigir.|Veja no canto direito inferior da tela.|Talvez tenha que substituir a "
                                           "bateria CR2032 do relógio.||Mensagem Original:");
    const QString fuso = config("Nota_Fiscal_Eletronica_Fuso");
    const QString fusoLogada = Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_Fuso"),
        QString::number(sessao().iCodigoFilial), false)
                                   .trimmed();
    if (fuso.isEmpty())
        ExibeMsg(relogio + QStringLiteral("|") + m, QStringLiteral("NFCe Rejeitada"), MsgInformacao);
    else if (fusoLogada == QStringLiteral("-02:00"))
        ExibeMsg(relogio + m, QStringLiteral("NFCe Rejeitada"), MsgInformacao);
    else
        ExibeMsg(QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n") + m,
            QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
    salvarDados(RetornoEnvio, true);
    throw Erro(QString());
}

void FluxoNFCe::rejeicao(bool reemissao, bool janelas)
{
    const QString t = QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n")
        + cStatRetorno + QLatin1Char('-') + motivo(cStatRetorno, xMotivoRetorno);
    gravaLog(t);
    if (janelas)
        ExibeMsg(t, QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
    salvarDados(RetornoEnvio, true);
    if (reemissao) {
        gravaLog(QStringLiteral("Contingencia - Alterando o registro marco como aguardando alteração: STATUS = 'Q' da "
                                "NFC de chave ")
            + QString::number(m_chaveNFCe));
        UnidadeDeTrabalho u(QStringLiteral("NFCE REJEITADA"));
        RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET STATUS = 'Q' WHERE CHAVE_TABELA = ?"), u, { m_chaveNFCe });
        u.commit();
    }
    if (cStatEnvio != QStringLiteral("100")) {
        m_caminhoUltimoXml = arquivoNota();
        apagar(m_caminhoUltimoXml);
    }
    throw Erro(QString());
}

bool FluxoNFCe::agirSobreResposta(bool reemissao, bool janelas)
{
    const QString& c = cStatRetorno;
    if (c == QStringLiteral("100")) {
        salvarDados(RetornoEnvio, true);
        ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL"), QString(),
            QStringLiteral("N"), QString::number(m_filial));
        if (!reemissao) {
            if (janelas)
                semFalha([&] { m_host->mostrarEspera(QStringLiteral("Imprimindo NFCe...")); });
            const int cliente = Consulta_Valor_SQL(QStringLiteral("SELECT CODIGO_CLIENTE FROM VEN_BASIC WHERE "
                                                                  "CHAVE_TABELA = ?"),
                { m_chaveNFCe })
                                    .toInt();
            Imprime_DANFCe_Emissao(componente(), componente().NotasFiscais()[0].GetXMLAssinado(), 1, cliente, m_chaveNFCe,
                impressorasEmUso().sImpressoraNFCe);
            fecharEspera();
        }
        return true;
    }
    if (c == QStringLiteral("204") || c == QStringLiteral("539") || c == QStringLiteral("206")) {
        renumerar(true);
        semFalha([&] { m_host->mostrarPaginaNFCe(); });
        if (!m_host->temContador())
            return true;
        m_host->definirContador(QString::number(inteiro(m_host->contador(), 0) + 1));
        gravaLog(QStringLiteral("Duplicidade de NFC-e . Tentando novamente... Você pode clicar em Interromper - "
                                "MSG-21012018223320"));
        if (inteiro(m_host->contador(), 0) > 10) {
            if (ExibeMsg(QStringLiteral("Deseja continuar tentando enviar? É possível que uma grande faixa desta série já "
                                        "tenha sido utilizada, por isso já estamos na décima duplicidade detectada. Se é "
                                        "instalação em um novo cliente informe na configuração do sistema, aba NFCe, o "
                                        "numero inicial a ser utilizado, este numero deve ser o numero da ultima NFCe "
                                        "validada em outro sistema. Deseja realizar mais 10 tentativas?"),
                    QStringLiteral("Duplicidade no Envio de NFC-e"), MsgPergunta)
                == RespNao) {
                m_host->definirInterrompido(true);
                apagar(m_caminhoUltimoXml);
                apagar(arquivoNota());
            } else {
                m_host->definirContador(QStringLiteral("1"));
            }
        }
        if (m_host->interrompido()) {
            m_host->definirInterrompido(false);
            return true;
        }
        fecharEspera();
        apagar(arquivoNota());
        semFalha([&] {
            m_host->mostrarEspera(QStringLiteral("Duplicidade detectada. Tentativa de Envio nr ") + m_host->contador()
                + QStringLiteral(" de 10..."));
        });
        reemitirNovaNumeracao(false);
        fecharEspera();
        return true;
    }
    if (c == QStringLiteral("703") || c == QStringLiteral("704"))
        conselhoRelogio();
    rejeicao(reemissao, janelas);
}

bool FluxoNFCe::emitirModoNormal(bool reemissao, bool janelas)
{
    gravaLog(QStringLiteral("Emissão em modo Normal iniciada!"));
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Emissão em modo Normal iniciada!")); });
    gravaLog(QStringLiteral("Gerando DataSet da NFCe..."));
    if (!gerarDataSet(reemissao))
        return false;
    auto& nota = componente().NotasFiscais()[0];
    nota.GravarXML(QFileInfo(arquivoNota()).fileName(), QFileInfo(arquivoNota()).path());
    m_caminhoUltimoXml = arquivoNota();
    gravaLog(QStringLiteral("DataSet gerado com sucesso!"));
    try {
        salvarDados(RetornoEnvio, true);
    } catch (const std::exception& e) {
        const QString m = QStringLiteral("Ocorreu um erro na consulta prévia de NFC-e (configurado para consultar antes do "
                                         "envio).|MSG-23032023103899|Informe ao suporte esta mensagem:||")
            + texto(e);
        gravaLog(m);
        ExibeMsg(m, QStringLiteral("Erro NFC-e"), MsgErro);
    }
    gravaLog(QStringLiteral("Assinando o XML..."));
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Assinando XML....")); });
    semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::XmlParaAssinar, nota.XMLOriginal); });
    m_xmlAssinado.clear();
    m_xmlAssinado = assinarXML();
    semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::XmlAssinado, m_xmlAssinado); });
    if (m_xmlAssinado.isEmpty()) {
        apagar(m_caminhoUltimoXml);
        return false;
    }
    gravaLog(QStringLiteral("XML assinado!"));
    gravaLog(QStringLiteral("Validando XML..."));
    if (janelas)
        semFalha([&] { m_host->mostrarEspera(QStringLiteral("Validando XML...")); });
    cStatEnvio.clear();
    if (!Validar_XML(componente()))
        return false;
    gravaLog(QStringLiteral("XML Validado!"));

    try {
        gravaLog(QStringLiteral("Enviando XML para sefaz..."));
        if (janelas)
            semFalha([&] { m_host->mostrarEspera(QStringLiteral("Enviando xml para sefaz...")); });
        RetornoEnvio = enviarConformeSincronia(true);
        semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, RetornoEnvio); });
        gravaLog(QStringLiteral("XML enviado para sefaz!"));
        CaminhoXMLEnviado = m_caminhoUltimoXml;
        m_caminhoUltimoXml = arquivoNota().replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml"));
        apagar(m_caminhoUltimoXml);
        if (RetornoEnvio.isEmpty()) {
            gravaLog(contingenciaPermitida()
                    ? QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência")
                    : QStringLiteral("Problemas na comunicação com a sefaz. Não foi possível enviar sua NFCe"));
            gravaLog(QStringLiteral("Retorno Vazio"));
            fecharEspera();
            throw Erro(QStringLiteral("CONTINGENCIA"));
        }
        lerResposta();
        fecharEspera();
        return agirSobreResposta(reemissao, janelas);
    } catch (const std::exception& e) {
        const QString m = texto(e);
        if (Falha_Conexao_NFCe(m)) {
            gravaLog(QStringLiteral("Erro possivelmente de contingencia ou conexão: ") + m);
            fecharEspera();
            if (contingenciaPermitida()) {
                gravaLog(QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência"));
                abandonarParaContingencia();
            }
            m_caminhoUltimoXml = arquivoNota();
            apagar(m_caminhoUltimoXml);
            throw;
        }
        if (m.toUpper() == QStringLiteral("OPERATION ABORTED"))
            return false;
        if (cStatEnvio != QStringLiteral("100")) {
            m_caminhoUltimoXml = arquivoNota();
            apagar(m_caminhoUltimoXml);
        }
        gravaLog(QStringLiteral("Erro ao enviar NFC-e para sefaz. Mensagem gerada pelo componente: ") + m);
        throw;
    }
}

void FluxoNFCe::abandonarParaContingencia()
{
    UnidadeDeTrabalho u(QStringLiteral("NFCE ABANDONADA PARA CONTINGENCIA"));
    RodaSqlGenerico(QStringLiteral("UPDATE VEN_NF SET NFE_ENVIADA = 'A' WHERE CHAVE_TABELA = ?"), u, { m_chaveNFCe });
    u.commit();
    // The contingency note is a new document with the next number of the issuing branch.
    m_chaveNFCe = NovaNFC(m_chavePedido, 0, QString::number(m_filial)).chave;
}

// ---- connection failures: contingency or the retry loop ----

// Returns true when the failure was handed over (contingency) or ended; false when attempts should go on.
bool FluxoNFCe::contingenciaOuFim(const QString& m)
{
    gravaLog(QStringLiteral("Descrição Técnica do Erro: ") + m);
    if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") != QStringLiteral("9") && contingenciaPermitida())
        contingenciaNFCe()->ativarContingenciaAutomatica();
    if (contingenciaPermitida()) {
        contingenciaNFCe()->emitirContingencia(*this);
        return true;
    }
    // A branch in automatic contingency that may not issue contingency notes sends nothing. An empty answer
    // otherwise is retried like any lost connection (stopping there would leave the note unsent, unsaid).
    return m == QStringLiteral("CONTINGENCIA")
        && config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10");
}

void FluxoNFCe::pausar(int segundos)
{
    pausa()(segundos * 1000, [this] { return m_host->interrompido(); });
}

bool FluxoNFCe::proximaTentativa(bool perguntar, const QString& fimEspera)
{
    const int segundos = segundosPausa();
    m_host->definirContador(QString::number(inteiro(m_host->contador(), 0) + 1));
    gravaLog(QStringLiteral("SoapAction, Causas: Sem internet ou SEFAZ/") + uf()
        + QStringLiteral(" fora do AR / OSCILANDO. Tentando novamente... - Você pode clicar em Interromper - "
                         "MSG-21012018223319"));
    if (perguntar && inteiro(m_host->contador(), 0) > 10) {
        if (ExibeMsg(QStringLiteral("Deseja continuar tentando enviar? Pode não ser somente uma instabilidade visto que ja "
                                    "se passaram 10 tentativas de envio.||")
                    + adviceLink() + QStringLiteral("||Deseja realizar mais 10 tentativas?"),
                QStringLiteral("Envio de NFC-e"), MsgPergunta)
            == RespNao) {
            m_host->definirInterrompido(true);
            apagar(arquivoNota());
        } else {
            m_host->definirContador(QStringLiteral("1"));
        }
    }
    if (m_host->interrompido()) {
        if (perguntar)
            m_host->definirInterrompido(false);
        return false;
    }
    semFalha([&] {
        m_host->mostrarEspera(QStringLiteral("Tentativa de Envio nr ") + m_host->contador()
            + QStringLiteral(" de 10...            (Probabilidades: SEFAZ/") + uf() + fimEspera);
    });
    gravaLog(QStringLiteral("---------------Realizando a tentativa numero: ") + m_host->contador() + QStringLiteral(" em ")
        + QString::number(segundos) + QStringLiteral(" segundos---------------"));
    pausar(segundos);
    return true;
}

bool FluxoNFCe::tentarReenvio()
{
    filialDoPedido();
    bool resultado = false;
    // Each failed attempt is followed, after the pause, by the next one, until one completes, the user stops them
    // or the note goes to contingency.
    for (;;) {
        try {
            if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10"))
                throw Erro(QStringLiteral("CONTINGENCIA"));
            reenviarXmlAssinado();
            resultado = true;
            break;
        } catch (const std::exception& e) {
            const QString m = texto(e);
            if (!Falha_Conexao_NFCe(m)) {
                if (!m.isEmpty())
                    gravaLog(m);
                break;
            }
            fecharEspera();
            if (contingenciaOuFim(m))
                break;
            if (!m_host->temContador() || !proximaTentativa(true, QStringLiteral(" / Internet Oscilando / Bloqueio na rede local)")))
                break;
        }
    }
    fecharEspera();
    atualizaLabels();
    exibePronto();
    return resultado;
}

bool FluxoNFCe::reenviarXmlAssinado()
{
    gravaLog(QStringLiteral("Emissão em modo Normal iniciada!"));
    QString xml = m_host->xmlAssinado();
    if (xml.isEmpty())
        xml = m_xmlAssinado;
    xml.remove(QStringLiteral("\r\n"));
    m_xmlAssinado = xml;
    if (m_xmlAssinado.isEmpty())
        return false;
    try {
        gravaLog(QStringLiteral("Enviando XML para sefaz..."));
        cStatEnvio.clear();
        RetornoEnvio = enviarConformeSincronia(true);
        CaminhoXMLEnviado = arquivoNota();
        apagar(arquivoNota().replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml")));
        semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, RetornoEnvio); });
        gravaLog(QStringLiteral("XML enviado para sefaz!"));
        if (RetornoEnvio.isEmpty()) {
            gravaLog(contingenciaPermitida()
                    ? QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência")
                    : QStringLiteral("Problemas na comunicação com a sefaz. Não foi possível enviar sua NFCe"));
            gravaLog(QStringLiteral("Retorno Vazio"));
            throw Erro(QStringLiteral("CONTINGENCIA"));
        }
        lerResposta();
        const QString& c = cStatRetorno;
        if (c == QStringLiteral("100")) {
            salvarDados(RetornoEnvio, true);
            ConfigGrava_Filial(QStringLiteral("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_NUMERO_NFCE_INICIAL"), QString(),
                QStringLiteral("N"), QString::number(m_filial));
            semFalha([&] { m_host->mostrarEspera(QStringLiteral("Imprimindo NFCe...")); });
            Imprime_DANFCe(componente(), componente().NotasFiscais()[0].GetXMLAssinado(), 1,
                impressorasEmUso().sImpressoraNFCe);
            fecharEspera();
        } else if (c == QStringLiteral("204") || c == QStringLiteral("539")) {
            renumerar(false);
            apagar(arquivoNota());
            reemitirNovaNumeracao(true);
        } else {
            const QString t = QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n")
                + c + QLatin1Char('-') + motivo(c, xMotivoRetorno);
            ExibeMsg(t, QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
            salvarDados(RetornoEnvio, true);
            if (cStatEnvio != QStringLiteral("100"))
                apagar(arquivoNota());
            throw Erro(QString());
        }
    } catch (const std::exception& e) {
        const QString m = texto(e);
        if (!Falha_Conexao_NFCe(m))
            return false;
        if (contingenciaPermitida()) {
            gravaLog(QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência"));
            abandonarParaContingencia();
        }
        throw;
    }
    return true;
}

bool FluxoNFCe::reemitirNovaNumeracao(bool janelas)
{
    filialDoPedido();
    semFalha([&] { m_host->limparXml(); });
    bool resultado = false;
    for (;;) {
        try {
            gravaLog(QStringLiteral("Realizando validações Iniciais..."));
            if (Valida_Dados_Iniciais(m_chavePedido)) {
                gravaLog(QStringLiteral("Dados iniciais validados com sucesso!"));
                if (m_chaveNFCe > 0) {
                    gravaLog(QStringLiteral("Configurando componente NFCe..."));
                    configurarComponente(true);
                    if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10"))
                        throw Erro(QStringLiteral("CONTINGENCIA"));
                    emitirModoNormal(false, janelas);
                }
            }
            resultado = true;
            break;
        } catch (const std::exception& e) {
            const QString m = texto(e);
            if (!Falha_Conexao_NFCe(m)) {
                if (!m.isEmpty())
                    gravaLog(m);
                break;
            }
            fecharEspera();
            if (contingenciaOuFim(m))
                break;
            // The note is rebuilt here; later attempts resend it as it stands.
            if (!m_host->temContador() || !proximaTentativa(false, QStringLiteral(" ou Internet Oscilando)")))
                break;
            fecharEspera();
            resultado = tentarReenvio();
            break;
        }
    }
    atualizaLabels();
    exibePronto();
    return resultado;
}

// ---- the emission ----

void FluxoNFCe::tratarFalhaEmissao(const QString& m)
{
    if (Falha_Conexao_NFCe(m)) {
        if (contingenciaOuFim(m))
            return;
        gravaLog(QStringLiteral("SoapAction, Causas: Sem internet ou SEFAZ/") + uf()
            + QStringLiteral(" fora do AR / OSCILANDO. Tentando novamente... - Você pode clicar em Interromper - "
                             "MSG-21012018223319"));
        gravaLog(QStringLiteral("---------------Nova Tentativa em ") + QString::number(segundosPausa())
            + QStringLiteral(" segundos---------------"));
        m_host->definirInterrompido(false);
        if (ExibeMsg(QStringLiteral("Deseja realizar mais 10 tentativas de envio?||A SEFAZ/") + uf()
                    + QStringLiteral(" não respondeu.|Pode ser somente uma instabilidade na SEFAZ ou na sua internet "
                                     "local.||")
                    + adviceLink(),
                QStringLiteral("Envio de NFC-e"), MsgPergunta)
            == RespNao) {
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
        m_host->definirContador(
            m_host->contador().trimmed().isEmpty() ? QStringLiteral("1") : QString::number(inteiro(m_host->contador(), 0) + 1));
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
        ExibeMsg(QStringLiteral("Prezado usuário,|Ocorreu um erro técnico ao emitir sua NFC-e.|Não se preocupe, contate "
                                "nosso suporte e informe a seguinte mensagem:||Erro de instalação do programa: reinstale o "
                                "programa ou peça ao suporte que o faça.||Descrição técnica do erro: ")
                + m,
            QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
        m_erroExibido = true;
        return;
    }
    if (u != QStringLiteral("OPERATION ABORTED") && cStatEnvio != QStringLiteral("100"))
        apagar(CaminhoXMLEnviado);
    if (!m.isEmpty() && u != QStringLiteral("OPERATION ABORTED")) {
        const QString legivel = Mensagem_Erro_Schema(m);
        ExibeMsg(legivel.isEmpty() ? m : legivel, QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
        gravaLog(m);
        m_erroExibido = true;
    }
}

bool FluxoNFCe::Emitir_NFCe(int b)
{
    const int filialPedido = Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
        { m_chavePedido })
                                 .toInt();
    gravaLog(b < 1 ? QStringLiteral("Filial Emissora não foi alterada, permanece a mesma do pedido: ")
                + QString::number(filialPedido)
                   : QStringLiteral("Filial Emissora Escolhida: ") + QString::number(b));
    gravaLog(QStringLiteral("Filial do Pedido: ") + QString::number(filialPedido));
    gravaLog(QStringLiteral("Filial Logada: ") + QString::number(sessao().iCodigoFilial));
    CaminhoXMLEnviado.clear();
    cStatEnvio.clear();
    m_xmlAssinado.clear();
    XMLAssinadoAnterior.clear();
    cStatRetorno.clear();
    xMotivoRetorno.clear();
    nProtRetorno.clear();
    UltimaChaveNFCe = 0;
    m_erroExibido = false;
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
        if (Valida_Dados_Iniciais(m_chavePedido)) {
            gravaLog(QStringLiteral("Dados iniciais validados com sucesso!"));
            gravaLog(QStringLiteral("Vai Clonar pedido para gerar NFCe"));
            m_chaveNFCe = NovaNFC(m_chavePedido, 0, QString::number(m_filial)).chave;
            if (m_chaveNFCe >= 1) {
                gravaLog(QStringLiteral("Chave NFC gerada: ") + QString::number(m_chaveNFCe));
                gravaLog(QStringLiteral("Configurando componente NFCe..."));
                configurarComponente(true);
                if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10"))
                    throw Erro(QStringLiteral("CONTINGENCIA"));
                emitirModoNormal(false, true);
            }
        }
        resultado = true;
    } catch (const AbortoSilencioso&) {
        resultado = false;
    } catch (const std::exception& e) {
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
    UltimaChaveNFCe = m_chaveNFCe;
    m_chaveNFCe = 0;
    RetornoEnvio.clear();
    XMLAssinadoAnterior = m_xmlAssinado;
    m_xmlAssinado.clear();
    if (m_erroExibido)
        throw Erro(QString());
    return resultado;
}

void FluxoNFCe::Verifica_XML_Autorizado()
{
    const int chave = UltimaChaveNFCe;
    UltimaChaveNFCe = 0;
    const QString status = Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"),
        { chave })
                               .toString()
                               .trimmed();
    if (cStatEnvio != QStringLiteral("100") && status != QStringLiteral("100"))
        return;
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
        if (!achou && !falha.isEmpty()) {
            aviso(QStringLiteral("Prezado Usuário, sua NFC-e foi autorizada, mas o sistema não conseguiu gravar o Arquivo "
                                 "XML no caminho abaixo:||")
                + caminho
                + QStringLiteral("||Verifique as permissões de gravação na pasta acima.Você pode fazer o download do "
                                 "arquivo XML pelo site da SEFAZ e colocá-lo no caminho informado acima.||Erro: ")
                + falha);
            return;
        }
    }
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
                TConfigNFE_DFX::ConsultarNFeDFX(nota.NFe.infNFe.ID.mid(3), QString(), config("EMPRESA-CGC"), caminho, resposta);
                apagar(QString(caminho).replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml")));
            }
        });
        return;
    }
    aviso(QStringLiteral("Prezado Usuário, sua NFC-e foi autorizada, mas não foi encontrado o arquivo XML da NFC-e no "
                         "caminho esperado abaixo:||")
        + caminho
        + QStringLiteral("||O sistema tentou recuperar o arquivo automaticamente, mas não teve sucesso.|Verifique as "
                         "permissões de gravação na pasta do caminho acima.|Pode ser também que houve uma instabilidade "
                         "da SEFAZ na hora de baixar o arquivo, ou que um anti-vírus ou aplicativo de terceiros o tenha "
                         "excluído.|Você pode fazer o download do arquivo XML pelo site da SEFAZ e colocá-lo no caminho "
                         "informado acima."));
}

} // namespace pellurix
