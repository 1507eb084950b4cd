/*
 * Asks the authority whether its service is running and keeps the answer in the object's fields.
 * DefinirServicoEAction completes the names that the services table left empty, DefinirDadosMsg
 * writes the request, and TratarResposta parses the reply, corrects the receipt time for one host
 * and may set the waiting time used by later queries. Clear empties the result fields so that an
 * old answer does not show through. The log text is built from these fields and therefore
 * describes the last answer parsed.
 */
#include "dfe/nfe/servicos/StatusServico.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/mensagens/Status.h"
#include "platform/Relogio.h"

#include <cstdlib>

namespace pellurix::dfe::nfe {

QString DataHoraLog(const QDateTime& momento)
{
    // Years up to 1900 count as not informed, even when the date is valid: 1900 gives the empty
    // text, 1901 is written out.
    return momento.isValid() && momento.date().year() > 1900 ? momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                                              : QString();
}

TNFeStatusServico::TNFeStatusServico(TDfxNFe& owner)
    : TNFeWebService(owner, TStatusNFe::stNFeStatusServico, TLayOut::LayNfeStatusServico)
{
    ArqEnv = QStringLiteral("ped-sta");
    ArqResp = QStringLiteral("sta");
}

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    cUF = 0;
    dhRecbto = {};
    TMed = 0;
    dhRetorno = {};
    xObs.clear();
}

void TNFeStatusServico::DefinirServicoEAction()
{
    servicoPadrao(QStringLiteral("NFeStatusServico4"), QStringLiteral("/nfeStatusServicoNF"));
}

void TNFeStatusServico::DefinirDadosMsg()
{
    // VersaoServico goes into the message, so DefinirURL must have filled it before this step.
    TConsStatServ p(VersaoServico, QStringLiteral("xmlns=\"") + kNameSpaceNFe + QLatin1Char('"'), {}, true);
    p.tpAmb = conf().WebServices().Ambiente;
    p.cUF = conf().WebServices().UFCodigo();
    QString xml;
    p.GerarXML(xml);
    DadosMsg = xml.toUtf8();
}

QDateTime TNFeStatusServico::corrigirHoraSVRS(const QDateTime& recebido) const
{
    // The RS virtual authority has answered with its clock an hour off outside summer time.
    if (!URL.contains(kHostSVRS, Qt::CaseInsensitive) || !recebido.isValid())
        return recebido;
    // Whole minutes, with the rest cut off: 3059 seconds give 50 and leave the time alone, 3060
    // give 51 and pass the test below. The margin under 60 still recognises a full hour when the
    // two clocks differ by a few minutes.
    const qint64 minutos = std::abs(recebido.secsTo(plataforma::agora())) / 60;
    TTimeZoneConf porEstado;
    porEstado.ModoDeteccao = TTimeZoneModoDeteccao::tzPCN;
    // Summer time is recognised by comparing the state's offset at the received moment with its
    // offset at noon on 1 July of the same year, which is winter in Brazil. Different offsets mean
    // that summer time is in force.
    const bool verao = OffsetUTC(recebido, cUF, porEstado)
        != OffsetUTC(QDateTime(QDate(recebido.date().year(), 7, 1), QTime(12, 0)), cUF, porEstado);
    // With the local clock at 14:00 and an answer of 15:00 outside summer time, the difference is
    // 60 minutes and 14:00 is returned.
    return minutos > 50 && !verao ? recebido.addSecs(-3600) : recebido;
}

bool TNFeStatusServico::TratarResposta()
{
    // Several element names are tried in this order; an answer with none of them raises an error
    // here, before anything is parsed.
    lerResultado({ QStringLiteral("nfeStatusServicoNF2Result"), QStringLiteral("NfeStatusServicoNFResult"),
        QStringLiteral("nfeResultMsg") });
    TRetConsStatServ r;
    r.XML = textoResposta();
    r.LerXml();
    versao = r.versao;
    tpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    cUF = r.cUF;
    // Must follow the assignment of cUF: the correction reads that field to find the state's time
    // zone.
    dhRecbto = corrigirHoraSVRS(r.dhRecbto);
    TMed = r.tMed;
    dhRetorno = r.dhRetorno;
    xObs = r.xObs;
    Msg = xMotivo + QStringLiteral("\r\n") + xObs;
    // TMed is taken as seconds and the setting as milliseconds: an average of 2 becomes 2000. This
    // changes the shared configuration, so it outlives this call.
    if (conf().WebServices().AjustaAguardaConsultaRet)
        conf().WebServices().AguardarConsultaRet = unsigned(TMed) * 1000;
    // Any other code makes the call count as unsuccessful, though the fields and Msg are already
    // filled.
    return cStat == 107;
}

QString TNFeStatusServico::GerarMsgLog() const
{
    // All values go in through one arg call, which replaces the markers in a single pass. With
    // chained calls, a "%1" inside a text from the authority could be taken for a marker.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\nStatus Código: %4\r\n"
                          "Status Descrição: %5\r\nUF: %6\r\nRecebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(versao, TpAmbToStr(tpAmb), verAplic, QString::number(cStat), xMotivo, CUFtoUF(cUF), DataHoraLog(dhRecbto),
            QString::number(TMed), DataHoraLog(dhRetorno), xObs);
}

QString TNFeStatusServico::GerarMsgErro(const std::exception&) const
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");
}

} // namespace pellurix::dfe::nfe
