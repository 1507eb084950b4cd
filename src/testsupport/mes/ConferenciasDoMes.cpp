#include "testsupport/mes/ConferenciasDoMes.h"

#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"

namespace pellurix::mes {

namespace {

// The sales whose notes are checked: the counter's orders, the tables' orders, the invoices that stand.
QList<qint64> vendasDoMes(const ResultadoMes& mes)
{
    QList<qint64> vendas;
    for (const DiaDoMes& dia : mes.dias) {
        for (const VendaFeita& venda : dia.vendas)
            vendas << venda.pedido;
        for (const MesaFechada& mesa : dia.mesas.mesas)
            vendas << mesa.chavePedido;
        for (const NFeDoDia& nota : dia.notasB2B.notas)
            if (!nota.cancelada)
                vendas << nota.chaveTabela;
    }
    return vendas;
}

} // namespace

QStringList conferirMes(const ResultadoMes& mes, const ConferenciaDoMes& periodo, const teste::SefazTeste& sefaz)
{
    namespace conf = teste::mes;
    QStringList falhas;
    for (const QString& pasta : periodo.pastasXml) {
        int xmls = 0;
        falhas << conf::conferirXmlsFiscais(pasta, dfe::teste::pastaEsquemas(),
            dfe::teste::CertificadosTeste::instancia().arquivo(QStringLiteral("ca.pem")), &xmls);
        if (xmls == 0)
            falhas << QStringLiteral("nenhum XML fiscal encontrado em ") + pasta;
    }
    falhas << conf::conferirAutorizacoes(sefaz.situacoes(), vendasDoMes(mes));
    falhas << conf::conferirNumeracao();
    falhas << conf::conferirDiasDeCaixa(periodo.inicio, periodo.fim);
    falhas << conf::conferirRecebiveisEBanco(periodo.inicio, periodo.fimBanco);
    falhas << conf::conferirGiroDeVendas(periodo.inicio, periodo.fim, 1);
    // Goods leave on the counter's and tables' orders and on the invoices.
    falhas << conf::conferirEstoque(
        periodo.estoqueInicial, periodo.inicio, periodo.fim, 1, { QStringLiteral("PED"), QStringLiteral("NF") });
    // The SPED's comparison with the month's documents runs at month end, on the file made then.
    return falhas;
}

} // namespace pellurix::mes
