#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "testsupport/mes/CenarioMes.h"
#include "testsupport/mes/EntregaContadorMes.h"
#include "testsupport/mes/RelatoriosDoMes.h"
#include "testsupport/mes/SpedDoMes.h"

namespace pellurix::mes {

void CenarioMes::fecharMes(const ParametrosMes& p, ResultadoMes& resultado)
{
    const QDate inicio = p.primeiroDia;
    const QDate fim = p.primeiroDia.addDays(p.dias - 1);
    // The bank's return is the month's last event: the clock stands on its day.
    const QDate hoje = plataforma::hoje();
    const DocumentosDoMes documentos = documentosDoMes(resultado);
    const QString pastaNFe = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("NFe"));
    // The reports and the SPED pick the month's notes by their files' last write.
    resultado.falhas << datarXmlsDoMes({ pastaMes, pastaNFe });
    resultado.tempos.relatorios = medir([&] {
        resultado.falhas << conferirInventario(inicio.addDays(-1), fim, estoqueInicial, 1);
        resultado.falhas << conferirNotasEmitidas(inicio, fim, documentos);
        resultado.falhas << conferirGiroDoMes(inicio, fim, documentos);
        resultado.falhas << conferirBalanceteDoMes(inicio, hoje, documentos, resultado.banco);
    });
    // The file is the calendar month's, as the accountant asks for it.
    const QDate inicioMes(inicio.year(), inicio.month(), 1);
    const QDate fimMes = inicioMes.addMonths(1).addDays(-1);
    resultado.tempos.sped = medir([&] {
        const SpedGerado sped = gerarSpedDoMes(inicioMes, fimMes);
        resultado.falhas << sped.falhas;
        if (!sped.arquivo.isEmpty())
            resultado.falhas << teste::mes::conferirSpedDoMes(
                sped.arquivo, inicioMes, fimMes, 1, { pastaNFe, pastaNFCeMes(pastaMes) });
    });
    if (!smtp) {
        if (ServidorSmtpTeste::exigido())
            resultado.falhas << QStringLiteral(
                "XML do mês não enviados ao contador: servidor SMTP de teste indisponível");
        return;
    }
    resultado.tempos.email
        = medir([&] { resultado.falhas << entregarXmlsAoContador(*smtp, inicio, fim, hoje); });
}

} // namespace pellurix::mes
