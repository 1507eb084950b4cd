#include "testsupport/ConferenciaSpedLinhas.h"

#include <QSet>

// The assessment of block E as the Guia Prático asks it: E110's debits and credits are the analytic records' ICMS
// of the period and its balance follows from its fields; E116 pays what E110 leaves to pay, after the period;
// E200 only for a state with a 0015 or for the taxpayer's own state with ST of its own, E210 retaining what its
// documents retained and E250 paying it.
namespace pellurix::teste::efd {

namespace {

class Apuracao {
public:
    Apuracao(const Arquivo& arquivo, QStringList& faltas)
        : m_arquivo(arquivo)
        , m_faltas(faltas)
    {
    }

    void conferir()
    {
        const QList<const Linha*> e110 = m_arquivo.doTipo(QStringLiteral("E110"));
        if (e110.size() != 1) {
            falta(QStringLiteral("o arquivo tem %1 E110, o leiaute pede um").arg(e110.size()));
            return;
        }
        confereE110(*e110.first());
        confereObrigacoes(QStringLiteral("E116"), valor(*e110.first(), 13) + valor(*e110.first(), 15));
        confereSubstituicao();
    }

private:
    void falta(const QString& texto) { m_faltas << texto; }

    void confereE110(const Linha& e)
    {
        // Debits: exit CFOPs but 5605, with 1605; credits: entry CFOPs but 1605, with 5605.
        long long debitos = 0, creditos = 0;
        for (const Documento& d : m_arquivo.documentos) {
            if (!d.comValores())
                continue;
            for (const Linha* g : d.c190) {
                const QString cfop = g->campo(3);
                const bool debito = (cfop.startsWith(QLatin1Char('5')) || cfop.startsWith(QLatin1Char('6'))
                                        || cfop.startsWith(QLatin1Char('7')) || cfop == QLatin1String("1605"))
                    && cfop != QLatin1String("5605");
                (debito ? debitos : creditos) += valor(*g, 7);
            }
        }
        if (valor(e, 2) != debitos)
            falta(QStringLiteral("E110: VL_TOT_DEBITOS %1, os C190 de saída somam %2")
                      .arg(reais(valor(e, 2)), reais(debitos)));
        if (valor(e, 6) != creditos)
            falta(QStringLiteral("E110: VL_TOT_CREDITOS %1, os C190 de entrada somam %2")
                      .arg(reais(valor(e, 6)), reais(creditos)));
        const long long saldo = valor(e, 2) + valor(e, 3) + valor(e, 4) + valor(e, 5)
            - (valor(e, 6) + valor(e, 7) + valor(e, 8) + valor(e, 9) + valor(e, 10));
        if (valor(e, 11) != std::max(saldo, 0LL) || valor(e, 14) != std::max(-saldo, 0LL))
            falta(QStringLiteral("E110: VL_SLD_APURADO %1 e VL_SLD_CREDOR_TRANSPORTAR %2, os débitos e créditos dão "
                                 "%3 e %4")
                      .arg(reais(valor(e, 11)), reais(valor(e, 14)), reais(std::max(saldo, 0LL)),
                          reais(std::max(-saldo, 0LL))));
        if (valor(e, 13) != valor(e, 11) - valor(e, 12))
            falta(QStringLiteral("E110: VL_ICMS_RECOLHER %1 difere de VL_SLD_APURADO - VL_TOT_DED")
                      .arg(reais(valor(e, 13))));
    }

    // The obligations to pay (E116 of E110, E250 of E210): as much as there is to pay, due after the period, for
    // the period's month.
    void confereObrigacoes(const QString& reg, long long aPagar)
    {
        long long pagas = 0;
        const QString mes = m_arquivo.inicio.toString(QStringLiteral("MMyyyy"));
        for (const Linha* o : m_arquivo.doTipo(reg)) {
            pagas += valor(*o, 3);
            const QDate vencimento = data(o->campo(4));
            if (!vencimento.isValid() || vencimento <= m_arquivo.fim)
                falta(QStringLiteral("%1: vencimento %2 não é depois do período").arg(reg, o->campo(4)));
            if (o->campo(10) != mes)
                falta(QStringLiteral("%1: MES_REF %2 não é o mês do período (%3)").arg(reg, o->campo(10), mes));
        }
        if (pagas != aPagar)
            falta(QStringLiteral("%1: obrigações de %2, a apuração tem %3 a recolher")
                      .arg(reg, reais(pagas), reais(aPagar)));
    }

    void confereSubstituicao()
    {
        QSet<QString> comCadastro; // states where the taxpayer is registered as substitute (0015)
        for (const Linha* r : m_arquivo.doTipo(QStringLiteral("0015")))
            comCadastro.insert(r->campo(2));
        // ST the taxpayer retained on its own exits within its state.
        long long retidoNoEstado = 0;
        for (const Documento& d : m_arquivo.documentos)
            if (d.comValores() && d.proprio() && d.saida())
                for (const Linha* g : d.c190)
                    if (g->campo(3).startsWith(QLatin1Char('5')))
                        retidoNoEstado += valor(*g, 9);
        const QList<const Linha*> e200 = m_arquivo.doTipo(QStringLiteral("E200"));
        const QList<const Linha*> e210 = m_arquivo.doTipo(QStringLiteral("E210"));
        bool proprio = false;
        for (qsizetype i = 0; i < e200.size(); ++i) {
            const QString uf = e200.at(i)->campo(2);
            if (uf == m_arquivo.uf) {
                proprio = true;
                if (retidoNoEstado == 0)
                    falta(QStringLiteral("E200 de %1 sem ICMS ST retido pelo contribuinte").arg(uf));
                if (i < e210.size() && valor(*e210.at(i), 8) != retidoNoEstado)
                    falta(QStringLiteral("E210 de %1: VL_RETENCAO_ST %2, os C190 das saídas próprias no estado "
                                         "somam %3")
                              .arg(uf, reais(valor(*e210.at(i), 8)), reais(retidoNoEstado)));
            } else if (!comCadastro.contains(uf)) {
                falta(QStringLiteral("E200 de %1 sem 0015 (inscrição de substituto nesse estado)").arg(uf));
            }
        }
        if (!proprio && retidoNoEstado != 0)
            falta(QStringLiteral("ICMS ST retido de %1 sem E200 de %2").arg(reais(retidoNoEstado), m_arquivo.uf));
        long long aPagar = 0;
        for (const Linha* r : e210)
            aPagar += valor(*r, 13) + valor(*r, 15);
        confereObrigacoes(QStringLiteral("E250"), aPagar);
    }

    const Arquivo& m_arquivo;
    QStringList& m_faltas;
};

} // namespace

void conferirApuracao(const Arquivo& arquivo, QStringList& faltas)
{
    Apuracao(arquivo, faltas).conferir();
}

} // namespace pellurix::teste::efd
