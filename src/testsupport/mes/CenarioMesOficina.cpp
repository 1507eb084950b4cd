/*
 * Runs the workshop's side of the month as a second branch: its installation against a
 * municipality double, its daily orders, its month-end check and its teardown. The double is built
 * first and kept in the fixture, because the check compares the database with the notes it
 * authorised. Daily work and the check both log on to the workshop's branch and then back to the
 * shop's, since the till and its checks follow the logged branch.
 */
#include "dfe/core/tests/CertificadosTeste.h"
#include "nfse/NFSe.h"
#include "platform/Relogio.h"
#include "testsupport/mes/CenarioMes.h"
#include "testsupport/mes/FilialOficina.h"
#include "testsupport/mes/PreparoEstradas.h"
#include "testsupport/mes/conferencia/ConferenciaNFSe.h"


namespace pellurix::mes {

QStringList CenarioMes::instalarOficina()
{
    const auto& certificados = dfe::teste::CertificadosTeste::instancia();
    prefeitura = std::make_unique<teste::PrefeituraTeste>(certificados.arquivo(QStringLiteral("servidor.pem")),
        certificados.arquivo(QStringLiteral("servidor.key")), certificados.arquivo(QStringLiteral("ca.pem")));
    if (!prefeitura->escutando())
        return { QStringLiteral("prefeitura (NFS-e) não iniciada") };
    // The municipality's services table, as the installation keeps the one of its tax authority.
    const QString servicos = QDir(pastaMes).filePath(QStringLiteral("servicos_nfse.ini"));
    QFile arquivo(servicos);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(prefeitura->servicosIni().toUtf8()) < 0)
        return { QStringLiteral("tabela de serviços da prefeitura não gravada: ") + servicos };
    // Closed here so that the buffered text is on disk before the branch's installation is given
    // the path.
    arquivo.close();
    return instalarFilialOficina(servicos);
}

void CenarioMes::rodarServicosDoDia(
    const ParametrosMes& p, int indiceDia, SorteiosDasEstradas& sorteios, DiaDoMes& dia, ResultadoMes& resultado)
{
    // A day whose share is zero returns before any logon, so the workshop gets no till day for it.
    const int quantas = parteDoDia(p.ordensDeServico, indiceDia, p.dias);
    if (quantas <= 0)
        return;
    const CronometroEstrada cronometro;
    if (const QString falha = entrarNaFilial(kFilialOficina); !falha.isEmpty()) {
        resultado.falhas << falha;
        return;
    }
    resultado.falhas << abrirCaixaOficina(dia.dia);
    // Only the orders run under the strict scripted box; the till is opened before it and closed
    // after the clerk's box is back.
    dia.servicos
        = comRoteiroDaEstrada([&] { return Executa_Servicos_Do_Dia(dia.dia, sorteios.servicos, quantas); });
    resultado.falhas << dia.servicos.falhas;
    resultado.falhas << fecharCaixaOficina(dia.dia);
    if (const QString falha = entrarNaFilial(kFilialLoja); !falha.isEmpty())
        resultado.falhas << falha;
    resultado.tempos.servicos += cronometro.medida();
}

// On the workshop's branch: its till days (their check reads the logged branch's register) and its NFS-e against
// the municipality, the services billed once.
QStringList CenarioMes::conferirOficina(const ParametrosMes& p, const ResultadoMes& resultado)
{
    if (p.ordensDeServico <= 0)
        return {};
    Decimal servicos;
    for (const DiaDoMes& dia : resultado.dias)
        servicos += dia.servicos.total;
    if (const QString falha = entrarNaFilial(kFilialOficina); !falha.isEmpty())
        return { falha };
    // Both ends count: 3 days from 2 March end on 4 March.
    const QDate fim = p.primeiroDia.addDays(p.dias - 1);
    QStringList falhas = teste::mes::conferirDiasDeCaixa(p.primeiroDia, fim);
    falhas << teste::mes::conferirNFSe(prefeitura->rpsAutorizados(), p.primeiroDia, fim, kFilialOficina, servicos);
    // Logging back is tried even when the checks found failures, so later steps find the shop's
    // branch.
    if (const QString falha = entrarNaFilial(kFilialLoja); !falha.isEmpty())
        falhas << falha;
    return falhas;
}

void CenarioMes::encerrarOficina()
{
    if (!prefeitura)
        return;
    // A non-fatal expectation, so the cleanup below still runs when the double recorded errors.
    EXPECT_EQ(prefeitura->erros().join(QLatin1Char('\n')).toStdString(), "") << "pedidos inválidos na prefeitura";
    nfse::definirArquivoServicosNFSe({});
    prefeitura.reset();
}

} // namespace pellurix::mes
