/*
 * Turns the state a component is left in after an operation into the plain text of the log panel,
 * and picks the red banner for a refused emission. The text grows as a list of lines: request
 * settings first, then the errors and alerts of the response that matches the operation, then the
 * notes the component holds. Nothing is sent or stored here, so the caller must pass the same
 * component that ran the operation, while its responses are still in place. The banner is chosen
 * from the error codes alone.
 */
#include "nfse/tela/LogRetornoNFSe.h"

#include "dfe/nfse/componente/DfxNFSeX.h"
#include "dfe/nfse/conversao/Conversao.h"

#include <QStringList>

#include <algorithm>

namespace pellurix::nfse {
namespace {

// An empty collection adds nothing, not even its title, so an answer without errors or alerts
// leaves no orphan heading in the log.
void blocoEventosLog(QStringList& linhas, const QString& titulo, const dfe::nfse::TNFSeEventoCollection& eventos)
{
    if (eventos.Count() == 0)
        return;
    linhas << QStringLiteral(" ") << titulo;
    for (int i = 0; i < eventos.Count(); ++i) {
        const auto& e = eventos.Items(i);
        linhas << QStringLiteral("Código  : ") + e.Codigo << QStringLiteral("Mensagem: ") + e.Descricao
               << QStringLiteral("Correção: ") + e.Correcao << QStringLiteral("---------");
    }
}

void respostaLog(QStringList& linhas, const dfe::nfse::TNFSeWebserviceResponse& resposta)
{
    blocoEventosLog(linhas, QStringLiteral("Erro(s):"), resposta.Erros);
    blocoEventosLog(linhas, QStringLiteral("Alerta(s):"), resposta.Alertas);
}

} // namespace

QString Texto_Log_Retorno(OperacaoLogNFSe operacao, dfe::nfse::TDfxNFSeX& componente, const QString& numeroNFSeTela)
{
    const auto& conf = componente.Configuracoes();
    QStringList linhas { QStringLiteral("Requisição"),
        QStringLiteral("Ambiente: ") + QString::number(conf.WebServices.AmbienteCodigo),
        QStringLiteral("Cidade  : ") + conf.Geral.xMunicipio + QLatin1Char('/') + conf.Geral.xUF,
        QStringLiteral("Provedor: ") + conf.Geral.xProvedor + QStringLiteral(" Versão: ")
            + dfe::nfse::VersaoNFSeToStr(conf.Geral.Versao),
        QStringLiteral(" ") };
    auto& ws = componente.WebService();
    // Each operation reads its own response object; the consultation also lists what was asked and
    // returned before its errors, because its outcome is more than a list of events.
    switch (operacao) {
    case OperacaoLogNFSe::Emissao:
        respostaLog(linhas, ws.Emite);
        break;
    case OperacaoLogNFSe::Cancelamento:
        respostaLog(linhas, ws.CancelaNFSe);
        break;
    case OperacaoLogNFSe::ConsultaRps: {
        const auto& c = ws.ConsultaNFSeporRps;
        linhas << QStringLiteral("Método Executado: Consultar NFSe Por Rps") << QStringLiteral(" ")
               << QStringLiteral("Parâmetros de Envio") << QStringLiteral("Numero do Rps : ") + c.NumeroRps
               << QStringLiteral("Série do Rps  : ") + c.SerieRps << QStringLiteral(" ")
               << QStringLiteral("Parâmetros de Retorno") << QStringLiteral("Numero do Lote: ") + c.NumeroLote
               << QStringLiteral("Numero do Prot: ") + c.Protocolo << QStringLiteral("Situação      : ") + c.Situacao
               << QStringLiteral("Data          : ") + c.Data.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
               << QStringLiteral("Desc. Situação: ") + c.DescSituacao
               << QStringLiteral("ID Nota       : ") + c.NumeroNota << QStringLiteral("Link          : ") + c.Link
               << QStringLiteral("Sucesso       : ") + (c.Sucesso() ? QStringLiteral("True") : QStringLiteral("False"));
        respostaLog(linhas, c);
        break;
    }
    }
    auto& notas = componente.Notas();
    for (int i = 0; i < notas.Count(); ++i) {
        auto& nota = notas.Item(i);
        linhas << QStringLiteral(" ");
        // A note with no file name contributes just the spacer line above: there is no saved XML
        // to point the user to.
        if (nota.NomeArq.isEmpty())
            continue;
        linhas << QString() << QStringLiteral("Nome do arquivo.: ") + conf.Arquivos.PathNFSe + QLatin1Char('\\') + nota.NomeArq
               << QStringLiteral("==> Xml da nota salvo na pasta e com o nome informado acima.") << QString()
               << (nota.NFSe().SituacaoNfse == dfe::nfse::snCancelado ? QStringLiteral("A Nota encontra-se Cancelada.")
                                                                      : QStringLiteral("A Nota encontra-se Autorizada."));
    }
    // With no note returned, the number on the screen picks the wording: blank means the RPS was
    // not sent yet, while a number such as "123" means the municipality does not know that NFS-e.
    if (operacao == OperacaoLogNFSe::ConsultaRps && notas.Count() == 0)
        linhas << QString()
               << (numeroNFSeTela.trimmed().isEmpty()
                          ? QStringLiteral("Este RPS ainda não foi enviado para a Prefeitura, nenhuma NFS-e encontrada.")
                          : QStringLiteral("A NFS-e consultada não foi encontrada na Prefeitura."));
    return linhas.join(QStringLiteral("\r\n"));
}

// One code other than X800 is enough for the general banner: {"X800"} gives the local one,
// {"X800", "E090"} the general one. The empty list is tested apart because all_of answers true for
// it, which would claim a local refusal with no code to show for it.
QString Banner_Falha_Emissao_NFSe(const QStringList& codigos)
{
    // X800 is the component's own schema check: the request never reached the municipality.
    const bool soLocal = !codigos.isEmpty()
        && std::all_of(codigos.begin(), codigos.end(), [](const QString& c) { return c == QLatin1String("X800"); });
    return soLocal ? kBannerValidacaoLocalNFSe : kBannerFalhaNFSe;
}

} // namespace pellurix::nfse
