/*
 * Asks the authority to void a range of note numbers and keeps the proof. The caller fills in the
 * range and the justification, DefinirDadosMsg turns them into a signed request, and
 * TratarResposta joins request and answer into one ProcInutNFe document, saved when saving is
 * configured. The ID produced with the request links the steps, as its digits name the files, so
 * the message must be built before a file prefix or proof is asked for.
 */
#include "dfe/nfe/servicos/Inutilizacao.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/componente/NFeExcecao.h"
#include "dfe/nfe/mensagens/Inutilizacao.h"
#include "dfe/nfe/servicos/StatusServico.h"

#include <QDir>

namespace pellurix::dfe::nfe {

TNFeInutilizacao::TNFeInutilizacao(TDfxNFe& owner)
    : TNFeWebService(owner, TStatusNFe::stNfeInutilizacao, TLayOut::LayNfeInutilizacao)
{
    ArqEnv = QStringLiteral("ped-inu");
    ArqResp = QStringLiteral("inu");
}

void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    ID.clear();
    versao.clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    cUF = 0;
    dhRecbto = {};
    Protocolo.clear();
    NomeArquivo.clear();
    XML_ProcInutNFe.clear();
}

// The length is counted after trimming, so blanks at either end do not help to reach the minimum:
// ten letters and ten trailing spaces count as 10 and are reported.
void TNFeInutilizacao::SetJustificativa(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        GerarException(QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
    else if (t.size() < 15)
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter "
                                      "no minimo 15 caracteres"));
    m_justificativa = t;
}

void TNFeInutilizacao::DefinirURL()
{
    // Checked before the address is looked up, since the choice below would treat any model but 65
    // as "NFe".
    if (Modelo != 55 && Modelo != 65)
        throw EDfxNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    // Voiding always goes to the state itself, never to a contingency authority.
    lerEndereco(Modelo == 65 ? QStringLiteral("NFCe") : QStringLiteral("NFe"), conf().WebServices().UF(),
        conf().WebServices().Ambiente, VersaoDFToDbl(conf().Geral().VersaoDF));
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    servicoPadrao(QStringLiteral("NFeInutilizacao4"), QStringLiteral("/nfeInutilizacaoNF"));
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe pedido;
    pedido.Gerador.Opcoes = opcoesGerador();
    pedido.tpAmb = conf().WebServices().Ambiente;
    pedido.cUF = conf().WebServices().UFCodigo();
    pedido.ano = Ano;
    pedido.CNPJ = CNPJ;
    pedido.modelo = Modelo;
    pedido.serie = Serie;
    pedido.nNFIni = NumeroInicial;
    pedido.nNFFin = NumeroFinal;
    pedido.xJust = m_justificativa;
    pedido.Versao = VersaoServico;
    pedido.GerarXML();
    AssinarXML(pedido.Gerador.ArquivoFormatoXML.toUtf8(), QStringLiteral("inutNFe"), QStringLiteral("infInut"),
        QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    // The request object is local to this method; its ID is kept for the file names made later.
    ID = pedido.ID;
}

bool TNFeInutilizacao::TratarResposta()
{
    lerResultado({ QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult"),
        QStringLiteral("nfeResultMsg") });
    TRetInutNFe r;
    r.Leitor.Arquivo = textoResposta();
    r.LerXml();
    // The fields are copied because r, like the request, lives only as long as this call.
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    Msg = xMotivo;
    cUF = r.cUF;
    dhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    // Status 563 also yields a proof document, yet the method returns true for 102 alone, so a
    // false result does not mean that nothing was stored.
    if (cStat == 102 || cStat == 563) {
        // The request is embedded in a new document that has its own declaration, and a second one
        // inside it would make the XML malformed.
        QByteArray pedido = DadosMsg;
        if (pedido.startsWith("<?xml"))
            pedido = pedido.mid(pedido.indexOf("?>") + 2);
        XML_ProcInutNFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"") + VersaoServico
            + QStringLiteral("\" xmlns=\"") + kNameSpaceNFe + QStringLiteral("\">") + QString::fromUtf8(pedido)
            + QString::fromUtf8(RetWS).trimmed() + QStringLiteral("</ProcInutNFe>");
        const QString pasta
            = conf().Arquivos().GetPathInu(conf().Arquivos().SepararPorCNPJ ? CNPJ : QString(), {});
        QString digitos;
        // Just the digits of the ID go into the file name: "ID3524" would become "3524".
        for (const QChar c : ID)
            if (c.isDigit())
                digitos += c;
        NomeArquivo = QDir(pasta).filePath(digitos + QStringLiteral("-procInutNFe.xml"));
        // XML_ProcInutNFe and NomeArquivo are filled even when saving is switched off; then the
        // name points to a file that was not written here.
        if (conf().Arquivos().Salvar)
            nfe().Gravar(digitos + QStringLiteral("-procInutNFe.xml"), XML_ProcInutNFe.toUtf8(), pasta, true);
    }
    return cStat == 102;
}

QString TNFeInutilizacao::GerarMsgLog() const
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecebimento: %7 \r\n")
        .arg(versao, TpAmbToStr(TpAmb), verAplic, QString::number(cStat), xMotivo, CUFtoUF(cUF), DataHoraLog(dhRecbto));
}

QString TNFeInutilizacao::GerarPrefixoArquivo() const
{
    QString digitos;
    for (const QChar c : ID)
        if (c.isDigit())
            digitos += c;
    return prefixoSeguro(digitos, 41);
}

} // namespace pellurix::dfe::nfe
