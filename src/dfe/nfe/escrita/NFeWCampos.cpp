/*
 * Passes the fields and alerts of the group writers on to the shared Gerador, choosing the field
 * type and preparing the value where one is needed. Alerts pile up in Gerador while writing goes
 * on, so no helper here returns a failure to its caller. The format of a rate is shared state in
 * m_tipoTaxa and m_tamanhoTaxa, which has to be settled for the layout version before the first
 * rate is written. The last two helpers only compute an occurrence, from the options, the
 * environment and the final consumer flag.
 */
#include "dfe/nfe/escrita/NFeW.h"

#include "dfe/core/texto/ChaveAcesso.h"
#include "shared/texto/Texto.h"

namespace pellurix::dfe::nfe {

namespace {
// Turns an option into an occurrence, 1 for required and 0 for optional. With
// fgtSomenteHomologacao, for example, taHomologacao gives 1 and taProducao gives 0.
int ocorrenciaForcada(TForcarGeracaoTag forcar, TdfxTipoAmbiente ambiente)
{
    switch (forcar) {
    case TForcarGeracaoTag::fgtSempre:
        return 1;
    case TForcarGeracaoTag::fgtSomenteProducao:
        return ambiente == TdfxTipoAmbiente::taProducao ? 1 : 0;
    case TForcarGeracaoTag::fgtSomenteHomologacao:
        return ambiente == TdfxTipoAmbiente::taHomologacao ? 1 : 0;
    case TForcarGeracaoTag::fgtNunca:
        break;
    }
    return 0;
}
} // namespace

void TNFeW::texto(const QString& id, const QString& tag, int min, int max, int ocorrencia, const QString& valor,
    const QString& descricao)
{
    Gerador.wCampo(TTipoCampoXML::tcTexto, id, tag, min, max, ocorrencia, valor, descricao);
}

void TNFeW::inteiro(
    const QString& id, const QString& tag, int min, int max, int ocorrencia, qint64 valor, const QString& descricao)
{
    Gerador.wCampo(TTipoCampoXML::tcInteiro, id, tag, min, max, ocorrencia, QVariant(qlonglong(valor)), descricao);
}

void TNFeW::decimal(TTipoCampoXML tipo, const QString& id, const QString& tag, int min, int max, int ocorrencia,
    const Decimal& valor, const QString& descricao)
{
    Gerador.wCampo(tipo, id, tag, min, max, ocorrencia, QVariant::fromValue(valor), descricao);
}

void TNFeW::dec2(
    const QString& id, const QString& tag, int max, int ocorrencia, const Decimal& valor, const QString& descricao)
{
    decimal(TTipoCampoXML::tcDec2, id, tag, 1, max, ocorrencia, valor, descricao);
}

// Until the members are set for the version, a rate goes out in their starting format, tcDec2 with
// at most 5.
void TNFeW::taxa(const QString& id, const QString& tag, int ocorrencia, const Decimal& valor, const QString& descricao)
{
    decimal(m_tipoTaxa, id, tag, 1, m_tamanhoTaxa, ocorrencia, valor, descricao);
}

void TNFeW::data(const QString& id, const QString& tag, int ocorrencia, const QDate& valor, const QString& descricao)
{
    Gerador.wCampo(TTipoCampoXML::tcData, id, tag, 10, 10, ocorrencia, QVariant(valor), descricao);
}

void TNFeW::digitos(const QString& id, const QString& tag, int min, int max, int ocorrencia, const QString& valor,
    const QString& descricao)
{
    Gerador.wCampo(TTipoCampoXML::tcDigitos, id, tag, min, max, ocorrencia, Somente_Digitos(valor), descricao);
}

// Sent as tcTexto because digitos would strip the letters a key may hold. Minimum and maximum are
// both 44 and the occurrence is fixed at 1.
void TNFeW::chaveAcesso(const QString& id, const QString& tag, const QString& valor, const QString& descricao)
{
    Gerador.wCampo(TTipoCampoXML::tcTexto, id, tag, 44, 44, 1, CaracteresChave(valor), descricao);
}

void TNFeW::cnpjCpf(
    const QString& idCNPJ, const QString& idCPF, const QString& valor, bool obrigatorio, bool preencherZeros)
{
    Gerador.wCampoCNPJCPF(idCNPJ, idCPF, valor, obrigatorio, preencherZeros);
}

void TNFeW::alerta(const QString& id, const QString& tag, const QString& descricao, const QString& mensagem)
{
    Gerador.wAlerta(id, tag, descricao, mensagem);
}

void TNFeW::alertaInvalido(const QString& id, const QString& tag, const QString& descricao)
{
    Gerador.wAlerta(id, tag, descricao, QStringLiteral("Conteúdo inválido"));
}

void TNFeW::alertaOcorrencias(
    int quantidade, int maximo, const QString& id, const QString& tag, const QString& descricao)
{
    // The limit itself is allowed: with a maximum of 120, 120 items pass and 121 give one alert.
    // Nothing is cut from the list.
    if (quantidade > maximo)
        alerta(id, tag, descricao,
            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo %1").arg(maximo));
}

void TNFeW::alertasXCampo(const QString& xCampo, const QString& id)
{
    // Both checks look at the trimmed name, so a name made of spaces counts as empty, 20
    // characters pass and 21 do not.
    const QString aparado = aparar(xCampo);
    const QString descricao = QStringLiteral("Identificação do Campo");
    if (aparado.size() > 20)
        alerta(id, QStringLiteral("xCampo"), descricao, QStringLiteral("Tamanho maior que o máximo permitido"));
    if (aparado.isEmpty())
        alerta(id, QStringLiteral("xCampo"), descricao, QStringLiteral("Nenhum valor informado"));
}

QString TNFeW::dataHoraComOffset(const QDateTime& momento) const
{
    // An invalid moment becomes an empty string, so no offset is worked out for a date that was
    // never filled.
    return momento.isValid() ? DataHoraComOffset(momento, NFe.Ide.cUF, Opcoes.TimeZoneConf) : QString();
}

int TNFeW::ocorrencia938() const
{
    return ocorrenciaForcada(Opcoes.ForcarGerarTagRejeicao938, NFe.Ide.tpAmb);
}

int TNFeW::ocorrencia906() const
{
    // This test comes before the option, so even fgtSempre gives 0 when the buyer is not a final
    // consumer.
    if (NFe.Ide.indFinal != TdfxIndFinal::cfConsumidorFinal)
        return 0;
    return ocorrenciaForcada(Opcoes.ForcarGerarTagRejeicao906, NFe.Ide.tpAmb);
}

} // namespace pellurix::dfe::nfe
