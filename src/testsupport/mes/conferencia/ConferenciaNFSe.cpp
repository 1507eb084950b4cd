/*
 * Checks the service notes of a branch and period in three ways: against the RPS the city hall
 * authorised, for repeats and gaps in the RPS numbers of a series, and against the services
 * turnover report and the total of services sold. The notes are read once and the three checks
 * share the list. The numbering check takes them whatever their status, while the other two
 * consider only those with status 'A'.
 */
#include "testsupport/mes/conferencia/ConferenciaNFSe.h"

#include "reports/turnover/GiroDeVendas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <set>

namespace pellurix::teste::mes {

namespace {

struct NFSeGuardada {
    qint64 chave = 0;
    int serie = 0;
    int rps = 0;
    QString numero;
    QString situacao;
    Decimal valor;
};

// The branch comes from the sale in VEN_BASIC and the period is that of the RPS date, both ends
// included.
QList<NFSeGuardada> nfsesDaFilial(const QDate& inicio, const QDate& fim, int filial)
{
    QList<NFSeGuardada> nfses;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT VN.CHAVE_TABELA_T1C1, VN.SERIE_T1C6, VN.NR_RPS_T1C3, VN.NR_NF_T1C5, VN.STATUS_T1C44, "
                       "VN.SERV_VALOR_T1C9 FROM VEN_NFS_T1 VN JOIN VEN_BASIC VB ON VB.CHAVE_TABELA = "
                       "VN.CHAVE_TABELA_T1C1 WHERE VB.FILIAL = ? AND VN.DATA_RPS_T1C2 BETWEEN ? AND ? "
                       "ORDER BY VN.CHAVE_TABELA_T1C1"),
        { filial, inicio, fim });
    while (q.next())
        nfses << NFSeGuardada { q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(),
            QString::number(q.value(3).toLongLong()), textoDoCampo(q, 4).trimmed(), decimalDoCampo(q, 5) };
    return nfses;
}

// The platform reads numbers as numbers: "000000001" is 1.
QString numeroSemZeros(const QString& numero)
{
    bool ok = false;
    const qint64 n = numero.trimmed().toLongLong(&ok);
    // A text that is not a number, an empty one included, is returned trimmed instead of becoming
    // 0.
    return ok ? QString::number(n) : numero.trimmed();
}

void conferirComAPrefeitura(const RpsAutorizados& prefeitura, const QList<NFSeGuardada>& nfses, Falhas& falhas)
{
    QMap<QString, QString> autorizadas;
    for (const auto& [rps, numero] : prefeitura) {
        const QString chave = numeroSemZeros(rps);
        if (autorizadas.contains(chave))
            falhas << QStringLiteral("NFS-e: a prefeitura autorizou o RPS %1 duas vezes").arg(chave);
        // When an RPS comes twice, the later note number replaces the earlier and is the one
        // compared below.
        autorizadas.insert(chave, numeroSemZeros(numero));
    }
    QMap<QString, int> guardadas;
    for (const NFSeGuardada& n : nfses) {
        // A note skipped here is not forgotten: if the city hall did authorise its RPS, the last
        // loop finds it stored 0 times.
        if (n.situacao != QLatin1String("A"))
            continue;
        const QString rps = QString::number(n.rps);
        ++guardadas[rps];
        if (!autorizadas.contains(rps))
            falhas << QStringLiteral("NFS-e de chave %1 (RPS %2) autorizada aqui e desconhecida da prefeitura")
                          .arg(n.chave)
                          .arg(rps);
        else if (autorizadas.value(rps) != n.numero)
            falhas << QStringLiteral("NFS-e do RPS %1 guardada com o número %2, a prefeitura deu %3")
                          .arg(rps, n.numero, autorizadas.value(rps));
    }
    for (auto a = autorizadas.cbegin(); a != autorizadas.cend(); ++a) {
        // An RPS without an entry gives 0, so this one test catches both a note the database lacks
        // as authorised and one stored twice.
        const int vezes = guardadas.value(a.key());
        if (vezes != 1)
            falhas << QStringLiteral("RPS %1 autorizado pela prefeitura (NFS-e %2) guardado %3 vez(es) como autorizado")
                          .arg(a.key(), *a)
                          .arg(vezes);
    }
}

void conferirSequenciaRps(const QList<NFSeGuardada>& nfses, Falhas& falhas)
{
    // The multiset sorts the numbers and keeps the repeats, which a plain set would hide. Series
    // are kept apart because each has its own numbering.
    QMap<int, std::multiset<int>> porSerie;
    for (const NFSeGuardada& n : nfses)
        porSerie[n.serie].insert(n.rps);
    for (auto s = porSerie.cbegin(); s != porSerie.cend(); ++s) {
        // Zero means that no number was seen yet, so the first RPS of the period may be 41 as well
        // as 1 without counting as a gap.
        int anterior = 0;
        for (const int rps : *s) {
            // For 5, 6, 6, 9 the second 6 is reported as repeated and the 9 as a jump over 7 to 8.
            if (rps == anterior)
                falhas << QStringLiteral("RPS %1 da série %2 em duas NFS-e").arg(rps).arg(s.key());
            else if (anterior != 0 && rps != anterior + 1)
                falhas << QStringLiteral("RPS %1 a %2 da série %3 pulados").arg(anterior + 1).arg(rps - 1).arg(s.key());
            anterior = rps;
        }
    }
}

void conferirGiroNFSe(const QList<NFSeGuardada>& nfses, const QDate& inicio, const QDate& fim, int filial,
    const Decimal& totalServicos, Falhas& falhas)
{
    QMap<QString, Decimal> autorizadas;
    for (const NFSeGuardada& n : nfses)
        if (n.situacao == QLatin1String("A"))
            autorizadas.insert(QString::number(n.chave), n.valor);
    // Without authorised notes the report is not issued at all; the only thing left to check is
    // that no services were sold.
    if (autorizadas.isEmpty()) {
        if (!totalServicos.isZero())
            falhas << QStringLiteral("serviços de %1 vendidos sem NFS-e autorizada").arg(totalServicos.toString(2));
        return;
    }
    FiltroGiroDeVendas filtro = filtroGiroInicial(TipoGiro::NFSe, filial, {});
    filtro.NFSeTipoData = QStringLiteral("0"); // the RPS's date
    filtro.NFSeDataIni = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    filtro.NFSeDataFim = fim.toString(QStringLiteral("dd/MM/yyyy"));
    // Pending notes stay out because the map they would be compared with holds only authorised
    // ones.
    filtro.NFSePendentes = false;
    DadosGiroDeVendas dados(filtro, TipoGiro::NFSe);
    if (!dados.AtualizaGiroVenda()) {
        falhas << QStringLiteral("giro de vendas de serviços não foi emitido, e o período tem %1 NFS-e autorizadas")
                      .arg(autorizadas.size());
        return;
    }
    const TabelaGiro& tabela = dados.tabela();
    QMap<QString, Decimal> relatorio;
    for (int linha = 0; linha < tabela.linhas(); ++linha) {
        const QString chave = tabela.texto(linha, QStringLiteral("CHAVE_TABELA")).trimmed();
        if (relatorio.contains(chave))
            falhas << QStringLiteral("giro de serviços: NFS-e %1 em duas linhas").arg(chave);
        relatorio[chave] += tabela.decimal(linha, QStringLiteral("VALOR_SERV"));
    }
    // The maps are compared whole, keys and values, so the two counts in the message can be equal
    // when only a value differs.
    if (relatorio != autorizadas)
        falhas << QStringLiteral("giro de serviços lista %1 NFS-e, a filial tem %2 autorizadas com outros valores")
                      .arg(relatorio.size())
                      .arg(autorizadas.size());
    // The expected total comes from the caller and not from the notes. If the notes and the report
    // agree on 300.00 but the orders sold 350.00 in services, only this test shows it.
    if (tabela.soma(QStringLiteral("VALOR_SERV")) != totalServicos)
        falhas << QStringLiteral("giro de serviços soma %1, as O.S. venderam %2 em serviços")
                      .arg(tabela.soma(QStringLiteral("VALOR_SERV")).toString(2), totalServicos.toString(2));
}

} // namespace

// The city hall's list and the services total must cover the same branch and period as the dates
// given: an authorised RPS from outside them would be reported as stored 0 times.
Falhas conferirNFSe(const RpsAutorizados& prefeitura, const QDate& inicio, const QDate& fim, int filial,
    const Decimal& totalServicos)
{
    Falhas falhas;
    const QList<NFSeGuardada> nfses = nfsesDaFilial(inicio, fim, filial);
    conferirComAPrefeitura(prefeitura, nfses, falhas);
    conferirSequenciaRps(nfses, falhas);
    conferirGiroNFSe(nfses, inicio, fim, filial, totalServicos, falhas);
    return falhas;
}

} // namespace pellurix::teste::mes
