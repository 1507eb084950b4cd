#include "nfce/PassosEnvioNFCe.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Texto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <thread>

namespace pellurix {

using dfe::nfe::TDfxNFe;

namespace {

// The host of the authorisation service; empty when the table has no address (the send itself reports it).
QString hostAutorizacao(TDfxNFe& componente)
{
    double versao = 0;
    QString url, servico, acao;
    try {
        componente.LerServicoDeParams(dfe::nfe::TLayOut::LayNfeAutorizacao, versao, url, servico, acao);
    } catch (const std::exception&) {
        return {};
    }
    return QUrl(url).host();
}

bool hostResolvido(const QString& host)
{
    return host.isEmpty() || QHostInfo::fromName(host).error() != QHostInfo::HostNotFound;
}

// A server on this machine needs no network interface (a local test server, a tunnel).
bool hostLocal(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

bool conexaoPadrao(TDfxNFe& componente)
{
    const QString host = hostAutorizacao(componente);
    return (hostLocal(host) || Internet_Conectada(false)) && hostResolvido(host);
}

// Why the check above said no.
QString causaSemConexao(TDfxNFe& componente)
{
    const QString host = hostAutorizacao(componente);
    if (!hostLocal(host) && !Internet_Conectada(false))
        return QStringLiteral("este computador está sem conexão com a rede/internet");
    if (!hostResolvido(host))
        return QStringLiteral("o endereço do servidor da SEFAZ (%1) não foi encontrado (falha de DNS)").arg(host);
    return QStringLiteral("não foi possível alcançar o servidor da SEFAZ (%1)").arg(host);
}

// The server named in a transport's text ("URL: https://host/...").
QString hostDoTexto(const QString& texto)
{
    static const QRegularExpression url(QStringLiteral("URL: (\\S+)"));
    const QRegularExpressionMatch m = url.match(texto);
    return m.hasMatch() ? QUrl(m.captured(1)).host() : QString();
}

VerificaConexaoNFCe& verificaConexao()
{
    static VerificaConexaoNFCe verifica = conexaoPadrao;
    return verifica;
}

bool falhaDeRede(const QString& m)
{
    const QString u = m.toUpper();
    return u.contains(QStringLiteral("12007 - ")) || u.contains(QStringLiteral("12002 - "))
        || u.contains(QStringLiteral("12029 - ")) || u.contains(QStringLiteral("ERRO HTTP:"))
        || u.contains(QStringLiteral("ERRO NAO CATALOGADO"));
}

// The exchange with the tax authority runs on a worker thread while this thread keeps the windows answering (the
// answer may take the transport's whole time-out); nothing else touches the component meanwhile, and the database
// stays with this thread.
void semTravarJanelas(const std::function<void()>& troca)
{
    std::exception_ptr falha;
    std::promise<void> fim;
    const std::future<void> terminou = fim.get_future();
    std::thread trabalho([&] {
        try {
            const TConfigNFE_DFX::SemDialogos semDialogos;
            troca();
        } catch (...) {
            falha = std::current_exception();
        }
        fim.set_value();
    });
    // The windows are served between short waits; the end of the exchange ends the wait at once.
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (terminou.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready);
    trabalho.join();
    if (falha)
        std::rethrow_exception(falha);
}

// The first note's access key: its infNFe Id without the letters "NFe".
QString chavePrimeiraNota(TDfxNFe& componente)
{
    return componente.NotasFiscais().Count() > 0 ? componente.NotasFiscais()[0].NFe.infNFe.ID.mid(3) : QString();
}

// The component keeps its batch as "1-env-lot.xml", replaced by the next send. An NFC-e batch that went out is
// also kept under the call's date and time and the note's key, byte for byte as sent, in the branch's folder:
// when the answer is lost but the note was authorised, its XML is rebuilt from it (consultation by key).
void guardarLoteEnviado(TDfxNFe& componente)
{
    const QByteArray& lote = componente.WebServices().Enviar.DadosMsg;
    const QString chave = chavePrimeiraNota(componente);
    if (lote.isEmpty() || chave.isEmpty()
        || componente.Configuracoes().Geral().ModeloDF() != dfe::nfe::TdfxModeloDF::moNFCe)
        return;
    const QDir pasta(plataforma::caminhoLocal(componente.Configuracoes().Arquivos().PathSalvar()));
    const QString prefixo = plataforma::agora().toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString marca = QLatin1Char('-') + chave + QStringLiteral("-env-sinc-lot.xml");
    QString nome = prefixo + marca;
    for (int n = 2; QFileInfo::exists(pasta.filePath(nome)); ++n)
        nome = prefixo + QLatin1Char('_') + QString::number(n) + marca;
    QSaveFile arquivo(pasta.filePath(nome));
    // A copy that cannot be written costs only the rebuild; the send's own outcome stands.
    if (arquivo.open(QIODevice::WriteOnly) && arquivo.write(lote) == lote.size())
        arquivo.commit();
}

QString enviar(TDfxNFe& componente, bool sincrono)
{
    if (!verificaConexao()(componente))
        throw FalhaConexaoNFCe(QStringLiteral("Não Conectado"), causaSemConexao(componente));
    auto& ws = componente.WebServices();
    ws.Enviar.DadosMsg.clear(); // a failure before the batch is built leaves no earlier batch to keep
    try {
        semTravarJanelas([&] { componente.Enviar(1, false, sincrono, false); });
    } catch (const std::exception& e) {
        guardarLoteEnviado(componente);
        const QString m = textoDoErro(e);
        if (falhaDeRede(m))
            throw FalhaConexaoNFCe(QStringLiteral("SOAPACTION ") + m, Causa_Falha_Conexao_NFCe(Erro(m)));
        if (sincrono) {
            const QString resposta = QString::fromUtf8(ws.Enviar.RetornoWS);
            // Nothing at all came back: an empty answer, which the flow treats as a lost connection.
            if (resposta.isEmpty() && m.contains(QStringLiteral("Erro ao obter resposta do webservice.")))
                return {};
            if (resposta.isEmpty())
                throw;
            return resposta;
        }
        return QString::fromUtf8(ws.Retorno.RetornoWS);
    }
    guardarLoteEnviado(componente);
    if (sincrono)
        return QString::fromUtf8(ws.Enviar.RetornoWS);
    QString resposta = QString::fromUtf8(ws.Retorno.RetornoWS);
    // The component sends a lone NFC-e synchronously whatever it is asked: the protocol then came with the
    // authorisation's own answer, and no return service was called.
    if (resposta.isEmpty() && ws.Enviar.RetornoWS.contains("<protNFe"))
        resposta = QString::fromUtf8(ws.Enviar.RetornoWS);
    QString recibo;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<infRec"), QStringLiteral("</infRec>"), QStringLiteral("<nRec>"),
        QStringLiteral("</nRec>"), resposta, recibo);
    return recibo.isEmpty() ? resposta : QString();
}

} // namespace

QString Consulta_Chave_NFCe(TDfxNFe& componente)
{
    if (!verificaConexao()(componente))
        throw Erro(QStringLiteral("Não Conectado"));
    auto& consulta = componente.WebServices().Consulta;
    consulta.Clear();
    try {
        // The notes stay: the one of that key takes the protocol the answer carries.
        semTravarJanelas([&] { componente.Consultar(); });
    } catch (const std::exception& e) {
        const QString m = textoDoErro(e);
        if (falhaDeRede(m))
            throw Erro(QStringLiteral("SOAPACTION ") + m);
        if (consulta.RetWS.isEmpty() && m.contains(QStringLiteral("Erro ao obter resposta do webservice.")))
            throw Erro(QStringLiteral("CONTINGENCIA"));
        throw;
    }
    const QString resposta = QString::fromUtf8(consulta.RetWS);
    if (!resposta.contains(QLatin1String("<retConsSitNFe")))
        throw Erro(QStringLiteral("CONTINGENCIA"));
    return resposta;
}

bool Envio_Pode_Ter_Chegado(const QString& falha)
{
    if (falha == QLatin1String("Não Conectado"))
        return false;
    static const QRegularExpression interno(QStringLiteral("Erro Interno: (\\d+)\\s+Erro HTTP: (\\d+)"));
    const QRegularExpressionMatch m = interno.match(falha);
    if (!m.hasMatch())
        return true; // no answer at all, or a failure the transport did not name
    const int codigo = m.captured(1).toInt();
    const int http = m.captured(2).toInt();
    // 6: host not resolved; 7: connection refused; 35: secure channel not made; 0 with an HTTP status: the
    // server answered an error instead of processing the batch.
    return !(codigo == 6 || codigo == 7 || codigo == 35 || (codigo == 0 && http >= 400));
}

void definirVerificaConexaoNFCe(VerificaConexaoNFCe verifica)
{
    verificaConexao() = verifica ? verifica : conexaoPadrao;
}

FalhaConexaoNFCe Falha_Filial_Em_Contingencia()
{
    return { QStringLiteral("CONTINGENCIA"),
        QStringLiteral("a filial está em contingência automática desde uma falha de comunicação anterior; as notas "
                       "voltam a ser enviadas na hora quando o Gerenciador de NFC-e enviar as pendentes") };
}

FalhaConexaoNFCe Falha_Resposta_Vazia()
{
    return { QStringLiteral("CONTINGENCIA"), QStringLiteral("a SEFAZ não devolveu resposta ao envio") };
}

QString Causa_Falha_Conexao_NFCe(const std::exception& falha)
{
    if (const auto* conexao = dynamic_cast<const FalhaConexaoNFCe*>(&falha))
        return conexao->causa();
    const QString m = textoDoErro(falha);
    if (m == QLatin1String("CONTINGENCIA"))
        return Falha_Resposta_Vazia().causa();
    const QString host = hostDoTexto(m);
    const QString servidor = host.isEmpty() ? QStringLiteral("da SEFAZ") : QStringLiteral("da SEFAZ (%1)").arg(host);
    if (m.contains(QStringLiteral("não pode ser resolvido")))
        return QStringLiteral("o endereço do servidor %1 não foi encontrado (falha de DNS)").arg(servidor);
    if (m.contains(QStringLiteral("não é confiável")) || m.contains(QStringLiteral("não confere com o nome")))
        return QStringLiteral("o certificado do servidor %1 não é confiável: sua cadeia não leva a uma autoridade "
                              "certificadora instalada (instale as autoridades ICP-Brasil e indique o arquivo em "
                              "ConfigIB.ini, seção [DIVERSOS], chave %2)")
            .arg(servidor, kChaveArquivoCAsFiscal);
    if (m.contains(QLatin1String("TimeOut")))
        return QStringLiteral("o servidor %1 não respondeu a tempo").arg(servidor);
    if (m.contains(QStringLiteral("Conexão com o Servidor falhou")) || m.contains(QLatin1String("foi redefinida")))
        return QStringLiteral("não foi possível conectar ao servidor %1").arg(servidor);
    return QStringLiteral("falha na comunicação com o servidor %1: ").arg(servidor) + m;
}

QString Assinar_XML(TDfxNFe& componente)
{
    componente.NotasFiscais().Assinar();
    return componente.NotasFiscais()[0].GetXMLAssinado();
}

bool Validar_XML(TDfxNFe& componente)
{
    try {
        componente.NotasFiscais().Validar();
    } catch (...) {
        if (componente.NotasFiscais().Count() > 0) {
            const QString chave = chavePrimeiraNota(componente);
            const QString arquivo = QDir(plataforma::caminhoLocal(componente.Configuracoes().Arquivos().PathNFe))
                                        .filePath(chave + QStringLiteral("-nfce.xml"));
            if (!chave.isEmpty() && QFile::exists(arquivo))
                QFile::remove(arquivo);
        }
        throw;
    }
    return true;
}

QString Mensagem_Erro_Schema(const QString& m)
{
    static const QString kNamespace = QStringLiteral("{HTTP://WWW.PORTALFISCAL.INF.BR/NFE}");
    const qsizetype p = m.toUpper().indexOf(kNamespace) + 1; // 1-based; 0 when absent
    const QString trecho = m.mid(p + 34, 200) + QStringLiteral("FIMX");
    const QString valor
        = Troca_Aspas_Por_Espaco(Copia_Apos_Marcador(trecho, QStringLiteral("com valor "), QStringLiteral("FIMX")))
              .trimmed();
    const QString campo
        = Troca_Aspas_Por_Espaco(Copia_Apos_Marcador(trecho, QStringLiteral("}"), QStringLiteral(" "))).trimmed();
    if (campo.isEmpty() || valor.isEmpty())
        return {};
    return QStringLiteral(
               "Geralmente este é um erro de digitação da NFC-e. MSG-12112015202309|Favor corrigir sua NFC-e "
               "e tente enviar novamente.||Campo informado incorretamente: ")
        + campo + QStringLiteral("|Valor informado incorretamente: ") + valor
        + QStringLiteral("||*** MENSAGEM ORIGINAL ***: |") + m;
}

QString Envia_Lote_Sincrono(TDfxNFe& componente)
{
    return enviar(componente, true);
}

QString Envia_Lote_Assincrono(TDfxNFe& componente)
{
    return enviar(componente, false);
}

} // namespace pellurix
