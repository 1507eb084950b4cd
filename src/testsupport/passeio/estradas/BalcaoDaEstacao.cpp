#include "testsupport/passeio/estradas/BalcaoDaEstacao.h"

#include "devices/ImpressoraFiscal.h"
#include "devices/tef/RecuperacaoTef.h"
#include "devices/tef/TrocaFormasTef.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"
#include "testsupport/EstacoesServidor.h"
#include "testsupport/ImpressoraFiscalSimulada.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

namespace pellurix::passeio {

namespace {

constexpr int kTipoImpressora = EcfBematech;

QString& pastaDoBalcao()
{
    static QString pasta;
    return pasta;
}

std::function<void()>& acaoNoComprovante()
{
    static std::function<void()> acao;
    return acao;
}

// The walk's database names the walk: a workstation started again in it finds its folder, the next walk has its own.
QString pastaDoPasseio(const QString& pastaEstacao, const QString& arquivoBanco)
{
    return QDir(pastaEstacao).filePath(QStringLiteral("balcao/") + QFileInfo(arquivoBanco).completeBaseName());
}

void acrescentar(const QString& arquivo, const QString& linha)
{
    QFile f(arquivo);
    if (f.open(QIODevice::Append))
        f.write(linha.toUtf8() + '\n');
}

QStringList linhasDe(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The workstation's printer: the simulated one, numbering its coupons from where the workstation's last run left them
// and keeping in a journal each coupon opened, closed (with the coupon document's key) and cancelled.
class ImpressoraDoBalcao : public ImpressoraFiscalSimulada {
public:
    explicit ImpressoraDoBalcao(const QString& pasta)
        : m_diario(QDir(pasta).filePath(QStringLiteral("impressora.txt")))
    {
        for (const QString& l : linhasDe(m_diario)) {
            const QStringList partes = l.split(QLatin1Char(' '));
            if (partes.value(0) == QLatin1String("ABERTO"))
                m_ultimo = partes.value(1).toInt();
            m_cancelado = partes.value(0) == QLatin1String("CANCELADO");
        }
        definirNumeroSerie(
            QStringLiteral("PASSEIO") + QFileInfo(QFileInfo(QFileInfo(pasta).path()).path()).fileName().mid(7));
    }
    bool abreCupom(PainelStatus* painel, const QString& cpfCnpj) override
    {
        if (!ImpressoraFiscalSimulada::abreCupom(painel, cpfCnpj))
            return false;
        m_aberto = true;
        m_cancelado = false;
        m_comprovante = false;
        acrescentar(m_diario, QStringLiteral("ABERTO %1").arg(++m_ultimo));
        return true;
    }
    bool terminaFechamentoCupom(PainelStatus* painel, const FechamentoCupom& fechamento) override
    {
        if (!ImpressoraFiscalSimulada::terminaFechamentoCupom(painel, fechamento))
            return false;
        m_aberto = false;
        acrescentar(m_diario, QStringLiteral("FECHADO %1 %2").arg(m_ultimo).arg(fechamento.chaveVenda.trimmed()));
        return true;
    }
    // The open coupon, or the last one closed; a printer refuses to cancel a coupon twice.
    bool cancelaCupom(PainelStatus* painel) override
    {
        if (m_cancelado || !ImpressoraFiscalSimulada::cancelaCupom(painel))
            return false;
        m_aberto = false;
        m_cancelado = true;
        acrescentar(m_diario, QStringLiteral("CANCELADO %1").arg(m_ultimo));
        return true;
    }
    bool cupomAberto() override { return ImpressoraFiscalSimulada::cupomAberto() && m_aberto; }
    int numeroCupom() override
    {
        ImpressoraFiscalSimulada::numeroCupom();
        return m_ultimo;
    }
    bool textoComprovanteVinculado(const QString& texto) override
    {
        if (!std::exchange(m_comprovante, true) && acaoNoComprovante())
            acaoNoComprovante()();
        return ImpressoraFiscalSimulada::textoComprovanteVinculado(texto);
    }

private:
    QString m_diario;
    int m_ultimo = 1000; // the printer came to the shop with documents of its own
    bool m_aberto = false;
    bool m_cancelado = false; // the last coupon was cancelled
    bool m_comprovante = false;
};

std::unique_ptr<QProcess>& gerenciador()
{
    static std::unique_ptr<QProcess> processo;
    return processo;
}

QString pastaGerenciador()
{
    return QDir(pastaDoBalcao()).filePath(QStringLiteral("TEF_DIAL"));
}

} // namespace

BalcaoLigado::BalcaoLigado()
    : m_tipo(sessao().ConfigLocalMaq.iTipoImpressoraFiscal)
    , m_porta(sessao().ConfigLocalMaq.iPortaImpressoraFiscal)
    , m_tef(sessao().ConfigLocalMaq.bTEFHabilitado)
{
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = kTipoImpressora;
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 1;
    sessao().ConfigLocalMaq.bTEFHabilitado = true;
    // The logged user's settings of the workstation: where its manager and its TEF files are, a short poll of the
    // manager's answers.
    const QString ini = Caminho_Ini_Local();
    const QString secao = QStringLiteral("Imp_Fiscal");
    Grava_Valor_Ini(ini, secao, QStringLiteral("TEF_Pasta_TEF_DIAL"), pastaGerenciador() + QLatin1Char('/'));
    Grava_Valor_Ini(
        ini, secao, QStringLiteral("TEF_Pasta_Trabalho"), QDir(pastaDoBalcao()).filePath(QStringLiteral("TEF/")));
    Grava_Valor_Ini(ini, secao, QStringLiteral("TEF_TEMPO_TEF_MS_PROCURANDO_INTPOS"), QStringLiteral("20"));
}

BalcaoLigado::~BalcaoLigado()
{
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = m_tipo;
    sessao().ConfigLocalMaq.iPortaImpressoraFiscal = m_porta;
    sessao().ConfigLocalMaq.bTEFHabilitado = m_tef;
    acaoNoComprovante() = {};
}

QString prepararBalcaoDaEstacao(const QString& pastaEstacao)
{
    pastaDoBalcao() = pastaDoPasseio(pastaEstacao, qEnvironmentVariable(kEndereco));
    for (const char* sub : { "TEF_DIAL/REQ", "TEF_DIAL/RESP", "TEF" }) {
        if (!QDir().mkpath(QDir(pastaDoBalcao()).filePath(QLatin1String(sub))))
            return QStringLiteral("pasta do balcão não criada: ") + pastaDoBalcao();
    }
    definirDriverImpressoraFiscal(kTipoImpressora, std::make_unique<ImpressoraDoBalcao>(pastaDoBalcao()));
    // The manager lives as long as this workstation: a kill takes it along, the next start starts it again.
    auto& processo = gerenciador();
    processo = std::make_unique<QProcess>();
    processo->setProgram(QStringLiteral(PELLURIX_GERENCIADOR_TEF_FALSO));
    processo->setArguments({ pastaGerenciador(), QString::number(QCoreApplication::applicationPid()) });
    processo->start();
    if (!processo->waitForStarted(10000))
        return QStringLiteral("gerenciador de TEF da estação não iniciou: ") + processo->errorString();
    // The coupon's payment form change, as the program installs it at start.
    tef::instalarTrocaFormasTef();
    // What the program's start does with the card payments a killed run left pending.
    const BalcaoLigado ligado;
    tef::TEF_InicializaNaPartida();
    return {};
}

void proximaRespostaDaRede(const QString& passo)
{
    // The manager takes each line of its script once, reading it again when it changed: a line of its own per send.
    static int vez = 0;
    QFile f(QDir(pastaGerenciador()).filePath(QStringLiteral("roteiro.txt")));
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral("#%1 ok\nCRT %2\n").arg(++vez).arg(passo).toUtf8());
}

void aoImprimirComprovante(std::function<void()> acao)
{
    acaoNoComprovante() = std::move(acao);
}

QList<CobrancaCartao> cobrancasDoPasseio(const QString& pastaMes, const QString& arquivoBanco)
{
    QList<CobrancaCartao> cobrancas;
    const QDir passeio(QDir(pastaMes).filePath(QStringLiteral("passeio")));
    for (const QString& nome : passeio.entryList({ QStringLiteral("estacao*") }, QDir::Dirs, QDir::Name)) {
        const QString pasta = pastaDoPasseio(passeio.filePath(nome), arquivoBanco);
        // The printer's coupons: closed for a document's key, unless cancelled after.
        QMap<QString, int> cupons;
        for (const QString& l : linhasDe(QDir(pasta).filePath(QStringLiteral("impressora.txt")))) {
            const QStringList p = l.split(QLatin1Char(' '));
            if (p.value(0) == QLatin1String("FECHADO"))
                cupons[p.value(1)] = p.value(2).toInt();
            else if (p.value(0) == QLatin1String("CANCELADO"))
                cupons.remove(p.value(1));
        }
        QMap<QString, CobrancaCartao> porNsu;
        QStringList ordem;
        for (const QString& l : linhasDe(QDir(pasta).filePath(QStringLiteral("TEF_DIAL/rede.txt")))) {
            const QStringList p = l.split(QLatin1Char(' '));
            const QString nsu = p.value(1);
            if (p.value(0) == QLatin1String("APROVADA")) {
                CobrancaCartao c;
                c.estacao = nome.mid(7).toInt();
                c.nsu = nsu;
                c.documento = p.value(2);
                c.centavos = p.value(3);
                c.chaveDoCupom = cupons.value(QString::number(c.documento.toInt()));
                porNsu.insert(nsu, c);
                ordem << nsu;
            } else if (porNsu.contains(nsu)) {
                if (p.value(0) == QLatin1String("CONFIRMADA"))
                    porNsu[nsu].confirmada = true;
                else if (p.value(0) == QLatin1String("CANCELADA"))
                    porNsu[nsu].cancelada = true;
            }
        }
        for (const QString& nsu : ordem)
            cobrancas << porNsu.value(nsu);
    }
    return cobrancas;
}

} // namespace pellurix::passeio
