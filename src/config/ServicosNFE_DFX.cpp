#include "config/ConfigNFE_DFX.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/eventos/EnvEventoNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/servicos/WebServices.h"
#include "dfe/printing/DANFCEClass.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The one-call services: each prepares its own component for the branch of the CNPJ, runs one operation
// and frees it.
namespace pellurix {

using namespace dfe;
using namespace dfe::nfe;

namespace {

const QString kFalha = QStringLiteral("Falha");

std::unique_ptr<TDfxNFe> componentePara(const QString& modelo, const QString& cnpj, bool salvar, TDfxMail* mail = nullptr)
{
    auto nfe = std::make_unique<TDfxNFe>();
    nfe->InicializarNFe();
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*nfe);
    TConfigNFE_DFX::ConfiguraComponenteNFe(
        *nfe, mail, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), modelo, cnpj, salvar, QString());
    return nfe;
}

TInfEvento& novoEvento(TDfxNFe& nfe, const QString& chave, const QString& cnpj, TdfxTpEvento tipo)
{
    TInfEvento& e = nfe.EventoNFe().Evento.New().InfEvento;
    e.chNFe = chave;
    e.CNPJ = cnpj;
    e.dhEvento = plataforma::agora();
    e.tpEvento = tipo;
    return e;
}

// The saved file of the first event, renamed; nothing when it was not saved.
void renomearEvento(const TDfxNFe& nfe, const QString& novoNome)
{
    if (nfe.EventoNFe().Evento.Count() == 0)
        return;
    const QString salvo = nfe.EventoNFe().Evento[0].RetInfEvento.NomeArquivo;
    if (salvo.isEmpty() || !QFileInfo::exists(salvo))
        return;
    const QString destino = QFileInfo(salvo).dir().filePath(novoNome);
    QFile::remove(destino);
    QFile::rename(salvo, destino);
}

QString texto(const QByteArray& dados)
{
    return QString::fromUtf8(dados);
}

} // namespace

QString TConfigNFE_DFX::StatusServicoDFX(const QString& cnpj, QString& resposta)
{
    const auto nfe = componentePara(QStringLiteral("NFC"), cnpj, false);
    nfe->WebServices().StatusServico.Executar();
    resposta = texto(nfe->WebServices().StatusServico.RetornoWS);
    return resposta;
}

std::function<int()> TConfigNFE_DFX::PreparaTestaStatusServico(const QString& cnpj)
{
    ParametrosNFe parametros;
    try {
        const SemDialogos semDialogos;
        parametros = LerParametros(QStringLiteral("NFC"), cnpj, QString());
    } catch (const std::exception&) {
        return [] { return 3; };
    }
    return [parametros] {
        try {
            TDfxNFe nfe;
            nfe.InicializarNFe();
            ConfiguraSSL_WinCrypt(nfe);
            AplicarParametros(nfe, nullptr, QStringLiteral("Normal"), QStringLiteral("WINCRYPT"), false, parametros);
            nfe.WebServices().StatusServico.Executar();
            return 1;
        } catch (const std::exception& e) {
            return textoDoErro(e).toUpper().contains(QLatin1String("CERTIFICADO")) ? 2 : 3;
        }
    };
}

QString TConfigNFE_DFX::TestaStatusServico(const QString& cnpj, QString& codigo)
{
    codigo = QString::number(PreparaTestaStatusServico(cnpj)());
    return codigo;
}

QString TConfigNFE_DFX::ConsultarNFeDFX(
    const QString& chave, const QString& recibo, const QString& cnpj, const QString& arquivoXml, QString& resposta)
{
    resposta.clear();
    try {
        const auto nfe = componentePara(QStringLiteral("NFC"), cnpj, true);
        if (!arquivoXml.isEmpty() && QFileInfo::exists(arquivoXml))
            nfe->NotasFiscais().LoadFromFile(arquivoXml);
        if (!chave.isEmpty()) {
            nfe->WebServices().Consulta.SetNFeChave(chave);
            nfe->WebServices().Consulta.Executar();
            resposta = texto(nfe->WebServices().Consulta.RetWS);
        } else if (!recibo.isEmpty()) {
            nfe->WebServices().Recibo.Recibo = recibo;
            nfe->WebServices().Recibo.Executar();
            resposta = texto(nfe->WebServices().Recibo.RetWS);
        }
        return resposta;
    } catch (const AbortoSilencioso&) {
        return kFalha;
    } catch (const std::exception& e) {
        const QString erro = textoDoErro(e);
        const QString msg = erro.toUpper().contains(QLatin1String("DADOSPFX"))
            ? QStringLiteral("Não foi realizar a consulta, pois existe um problema com o CERTIFICADO DIGITAL. "
                             "Verifique se o certificado está instalado, ou se ele ainda é válido (DATA DE VALIDADE). "
                             "||Descrição técnica do erro: ")
            : QStringLiteral("Ocorreu um erro durante a consulta. |Descrição técnica do erro: ");
        ExibeMsg(msg + erro, QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro, 16);
        return kFalha;
    }
}

QString TConfigNFE_DFX::ConsultarXMLNFCe(const QString& arquivoXml, const QString& cnpj, QString& resposta)
{
    try {
        const auto nfe = componentePara(QStringLiteral("Retrato"), cnpj, false);
        nfe->EventoNFe().Evento.Clear();
        nfe->NotasFiscais().Clear();
        nfe->NotasFiscais().LoadFromFile(arquivoXml);
        nfe->Consultar();
        resposta = nfe->NotasFiscais()[0].XMLOriginal;
        return resposta;
    } catch (const std::exception&) {
        return kFalha;
    }
}

QString TConfigNFE_DFX::CancelarNFeDFX(const QString& lote, const QString& chave, const QString& protocolo,
    const QString& justificativa, int, const QString& cnpj, const QString& modelo, QString& resposta)
{
    try {
        const auto nfe = componentePara(modelo, cnpj, true);
        nfe->EventoNFe().Evento.Clear();
        TInfEvento& e = novoEvento(*nfe, chave, cnpj, TdfxTpEvento::teCancelamento);
        e.detEvento.xJust = justificativa;
        e.detEvento.nProt = protocolo;
        nfe->EnviarEvento(lote.toLongLong());
        resposta = texto(nfe->WebServices().EnvEvento.RetWS);
        renomearEvento(*nfe, chave + QStringLiteral("-caneve.xml"));
        return resposta;
    } catch (const std::exception&) {
        return kFalha;
    }
}

QString TConfigNFE_DFX::InutilizarNumeracaoDFX(const QString& ano, const QString& justificativa, const QString& serie,
    const QString& numeroInicial, const QString& numeroFinal, const QString& modelo, const QString& cnpj,
    QString& resposta)
{
    std::unique_ptr<TDfxNFe> nfe;
    try {
        nfe = componentePara(modelo, cnpj, true);
        const auto inteiro = [](const QString& t) {
            bool ok = false;
            const int n = t.trimmed().toInt(&ok);
            if (!ok)
                throw Erro(QStringLiteral("'") + t + QStringLiteral("' não é um número válido"));
            return n;
        };
        nfe->WebServices().Inutiliza(cnpj, justificativa, inteiro(ano), inteiro(modelo), inteiro(serie),
            inteiro(numeroInicial), inteiro(numeroFinal));
        resposta = texto(nfe->WebServices().Inutilizacao.RetWS);
        return nfe->WebServices().Inutilizacao.cStat == 102 ? resposta : kFalha;
    } catch (const std::exception&) {
        // A refused voiding is reported as a failure; the authority's answer, when one came, is kept for
        // the caller to show.
        if (nfe)
            resposta = texto(nfe->WebServices().Inutilizacao.RetWS);
        return kFalha;
    }
}

bool TConfigNFE_DFX::ManifestarConfirmacaoOperacao(const QString& cnpj, const QString& chave, const QString&)
{
    const auto nfe = componentePara(QStringLiteral("NFE"), cnpj, false);
    nfe->NotasFiscais().Clear();
    nfe->EventoNFe().Evento.Clear();
    TInfEvento& e = novoEvento(*nfe, chave, cnpj, TdfxTpEvento::teManifDestConfirmacao);
    e.cOrgaoInformado = 91;
    nfe->EnviarEvento(1);
    // The authority's refusal reaches the caller instead of passing for a registered manifestation.
    const TRetInfEvento& r = nfe->EventoNFe().Evento[0].RetInfEvento;
    if (r.cStat != 135 && r.cStat != 136)
        throw Erro(QStringLiteral("Manifestação não registrada: ") + QString::number(r.cStat) + QStringLiteral(" - ")
            + r.xMotivo);
    return true;
}

bool TConfigNFE_DFX::ImprimirDANFeDFX(
    std::unique_ptr<TDfxNFe>& componente, const QString& xml, const QString& impressora, int copias, bool preview)
{
    const std::unique_ptr<TDfxNFe> nfe = std::move(componente);
    try {
        if (!nfe || !nfe->DANFE())
            return false;
        auto* danfe = dynamic_cast<printing::TDfxDFeDANFeReport*>(nfe->DANFE());
        if (!danfe)
            return false;
        nfe->NotasFiscais().Clear();
        nfe->NotasFiscais().LoadFromString(xml);
        danfe->MostraPreview = preview;
        danfe->Impressora = impressora.isEmpty() ? Seleciona_Impressora_NFCe() : impressora;
        auto* danfce = dynamic_cast<printing::TDfxNFeDANFCEClass*>(danfe);
        if (copias == 1) {
            nfe->NotasFiscais().Imprimir();
        } else {
            if (danfce)
                danfce->ViaConsumidor = true;
            nfe->NotasFiscais().Imprimir();
            if (danfce)
                danfce->ViaConsumidor = false;
            nfe->NotasFiscais().Imprimir();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace pellurix
