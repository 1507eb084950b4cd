/*
 * Hands a workstation process its day's work through an INI file and readies that process to sell.
 * escreverOrdem and lerOrdem share one path and the same key names, so a field added to one has to
 * be added to the other. The station then takes over the shop's key and installs the NFC-e
 * emission with a short pause, a fixed connection answer and a printer that only counts. The count
 * is one variable for the whole process, read through impressoesDaEstacao.
 */
#include "testsupport/mes/EstacaoDoMes.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/printing/DANFCEClass.h"
#include "nfce/ContingenciaOffline.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "platform/Caminhos.h"
#include "shared/seguranca/Cifra.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QFile>
#include <QSettings>
#include <QThread>

namespace pellurix::mes {

namespace {

class MensagensDoBalconista : public MensagensRoteirizadas {
public:
    int exibir(const PedidoMensagem& pedido) override
    {
        // The answer depends on the box's type and is handed over before the base class shows the
        // box.
        responder(pedido.tipo == MsgPergunta ? RespSim : RespOK);
        return MensagensRoteirizadas::exibir(pedido);
    }
};

// Nothing here sets it back to zero, so it adds up over every BobinaContada the factory makes.
int impressoesContadas = 0;
class BobinaContada : public dfe::printing::TDfxNFeDANFCEClass {
public:
    // The note is not looked at: a call with the default null counts as one print too.
    void ImprimirDANFE(const dfe::nfe::TNFe* = nullptr) override { ++impressoesContadas; }
};

QString arquivoOrdem(const QString& saida)
{
    return saida + QStringLiteral(".ordem");
}

} // namespace

void escreverOrdem(const QString& saida, const OrdemEstacao& o)
{
    QSettings s(arquivoOrdem(saida), QSettings::IniFormat);
    s.setValue(QStringLiteral("pastaMes"), o.pastaMes);
    // Three of the peers' fields travel; the mail server's port, user and password are not in the
    // order and keep their defaults in the station.
    s.setValue(QStringLiteral("tabelaServicos"), o.peers.tabelaServicosNFe);
    s.setValue(QStringLiteral("ca"), o.peers.caAutoridades);
    s.setValue(QStringLiteral("certificado"), o.peers.certificadoEmpresa);
    s.setValue(QStringLiteral("dia"), o.dia.toString(Qt::ISODate));
    s.setValue(QStringLiteral("semente"), o.semente);
    s.setValue(QStringLiteral("inicioMinuto"), o.inicioMinuto);
    s.setValue(QStringLiteral("chaveDaLoja"), o.chaveDaLoja);
}

OrdemEstacao lerOrdem(const QString& saida)
{
    const QSettings s(arquivoOrdem(saida), QSettings::IniFormat);
    OrdemEstacao o;
    o.pastaMes = s.value(QStringLiteral("pastaMes")).toString();
    o.peers.tabelaServicosNFe = s.value(QStringLiteral("tabelaServicos")).toString();
    o.peers.caAutoridades = s.value(QStringLiteral("ca")).toString();
    o.peers.certificadoEmpresa = s.value(QStringLiteral("certificado")).toString();
    // Same ISO text as the writer's, such as 2024-03-05; a missing or unreadable date gives an
    // invalid QDate.
    o.dia = QDate::fromString(s.value(QStringLiteral("dia")).toString(), Qt::ISODate);
    o.semente = s.value(QStringLiteral("semente")).toUInt();
    o.inicioMinuto = s.value(QStringLiteral("inicioMinuto")).toInt();
    o.chaveDaLoja = s.value(QStringLiteral("chaveDaLoja")).toString();
    return o;
}

// A workstation runs the shop's installation, whose key decrypts the secrets the configuration stored (the
// certificate's password).
QString adotarChaveDaLoja(const QString& chaveDaLoja)
{
    const QString chave = plataforma::caminhoLocal(arquivoChaveInstalacao());
    const QString verificacao = plataforma::caminhoLocal(arquivoVerificacaoChave());
    // A key already there is refused rather than replaced, since secrets stored under the shop's
    // key need that very key.
    if (QFile::exists(chave))
        return QStringLiteral("a estação já tem uma chave própria: ") + chave;
    if (!QFile::copy(chaveDaLoja, chave))
        return QStringLiteral("chave da instalação não copiada de ") + chaveDaLoja;
    // The check value sits beside the key, "x" having "x.verificacao", and is optional: without it
    // the key alone is taken.
    const QString verificacaoDaLoja = chaveDaLoja + QStringLiteral(".verificacao");
    if (QFile::exists(verificacaoDaLoja) && !QFile::copy(verificacaoDaLoja, verificacao))
        return QStringLiteral("verificação da chave não copiada de ") + verificacaoDaLoja;
    return {};
}

void instalarEmissaoDaEstacao(const FabricaDANFE& retratoNFe)
{
    versaoPrograma().sVersaoSistema = QStringLiteral("2026.001.001");
    definirPausaNFCe([](int, const std::function<bool()>&) { QThread::msleep(20); });
    definirVerificaConexaoNFCe([](dfe::nfe::TDfxNFe&) { return true; });
    // The factory is captured by value because the lambda outlives this call. DANFEs made by
    // retratoNFe do not enter the count.
    definirFabricaDANFE([retratoNFe](LayoutDANFE layout) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
        if (layout == LayoutDANFE::RetratoNFe && retratoNFe)
            return retratoNFe(layout);
        return std::make_unique<BobinaContada>();
    });
    Instala_Emissao_NFCe();
    Instala_Contingencia_NFCe();
}

int impressoesDaEstacao()
{
    return impressoesContadas;
}

std::unique_ptr<MensagensRoteirizadas> mensagensDoBalconista()
{
    return std::make_unique<MensagensDoBalconista>();
}

} // namespace pellurix::mes
