#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace pellurix::passeio {

using namespace verdades;

namespace {

const Decimal kCemDescontos(100);

// Who may give how much: a principal user and a user with the right to give discounts above the permitted any; every
// other user up to his limit for the plan in the employee register (the highest "desconto até" of his rows for it),
// and nothing on a plan he has no row for.
class LimitesDeDesconto {
public:
    LimitesDeDesconto()
    {
        for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE STATUS_USUARIO = 'P'")))
            m_semLimite.insert(l.at(0).toInt());
        for (const Linha& l :
            linhas(QStringLiteral("SELECT DISTINCT CODIGO_USUARIO FROM ACESSOS WHERE CODIGO_ACESSO = 'DESC_MAIOR'")))
            m_semLimite.insert(l.at(0).toInt());
        for (const Linha& l :
            linhas(QStringLiteral("SELECT CODIGO_FUNCIONA, CODIGO_PLANO_PG, MAX(DESCONTO_MAXIMO_ATE) "
                                  "FROM FUNCIONA_COMISSAO GROUP BY CODIGO_FUNCIONA, CODIGO_PLANO_PG")))
            m_limite.insert({ l.at(0).toInt(), l.at(1).toInt() }, decimal(l.at(2)));
    }
    bool cobre(int usuario, int plano, const Decimal& desconto) const
    {
        return m_semLimite.contains(usuario) || desconto <= limite(usuario, plano);
    }
    Decimal limite(int usuario, int plano) const { return m_limite.value({ usuario, plano }); }

private:
    QSet<int> m_semLimite;
    QMap<std::pair<int, int>, Decimal> m_limite;
};

// Who saved an order last, as the audit trail records the save of its goods ("INC PED <number>, PROD=..."): the
// logged user and the user who authorised ("(AUTORIZADOR=n)", 0 for nobody). Orders whose last save moved no goods
// have no such line.
struct QuemGravou {
    int usuario = 0;
    int autorizador = 0;
};
QMap<QString, QuemGravou> quemGravouOsPedidos()
{
    static const QRegularExpression pedido(QStringLiteral("^INC PED ([^,]+),"));
    static const QRegularExpression autorizador(QStringLiteral("\\(AUTORIZADOR=(\\d+)\\)"));
    QMap<QString, QuemGravou> quem;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT HISTORICO, USUARIO FROM AUDITOR WHERE HISTORICO STARTING WITH 'INC PED ' ORDER BY CODIGO"))) {
        const QString historico = texto(l.at(0));
        const QRegularExpressionMatch numero = pedido.match(historico);
        if (!numero.hasMatch())
            continue;
        const QRegularExpressionMatch quemAutorizou = autorizador.match(historico);
        quem.insert(numero.captured(1).trimmed(),
            { l.at(1).toInt(), quemAutorizou.hasMatch() ? quemAutorizou.captured(1).toInt() : 0 });
    }
    return quem;
}

// No live order carries a discount above the limit of the user who gave it on any plan it is paid by, unless a user
// who may give it authorised it. The discount is the document's: its total discount over its goods' total, whatever
// salesperson the order names and however many lines a plan is paid in.
QStringList conferirDescontos(const ContextoVerdades&)
{
    const LimitesDeDesconto limites;
    const QMap<QString, QuemGravou> quem = quemGravouOsPedidos();
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.CHAVE_TABELA, B.NR_PED_ORC_OS, B.DESCONTO_TOTAL_VR, (SELECT SUM(I.VALOR_TOTAL) FROM VEN_ITENS I "
             "WHERE I.CHAVE_TABELA = B.CHAVE_TABELA) FROM VEN_BASIC B WHERE B.TIPO_DOC = 'PED' AND "
             "COALESCE(B.CANCELADO, 'N') <> 'S' AND B.DESCONTO_TOTAL_VR > 0 ORDER BY B.CHAVE_TABELA"))) {
        const QString numero = texto(l.at(1));
        const Decimal bruto = decimal(l.at(3));
        if (!quem.contains(numero) || !(bruto > Decimal()))
            continue;
        const Decimal desconto = (decimal(l.at(2)) * kCemDescontos).dividido(bruto, 2, Arredondamento::MeioParaCima);
        const QuemGravou q = quem.value(numero);
        for (const Linha& p :
            linhas(QStringLiteral("SELECT DISTINCT CODIGO_PLANO FROM VEN_PLANO WHERE CHAVE_TABELA = ? ORDER BY 1"),
                { l.at(0) })) {
            const int plano = p.at(0).toInt();
            if (limites.cobre(q.usuario, plano, desconto)
                || (q.autorizador > 0 && limites.cobre(q.autorizador, plano, desconto)))
                continue;
            falhas << QStringLiteral("pedido %1 com %2 % de desconto no plano %3, dado pelo usuário %4 (limite %5 "
                                     "%)%6")
                          .arg(numero, desconto.toString(2))
                          .arg(plano)
                          .arg(q.usuario)
                          .arg(limites.limite(q.usuario, plano).toString(2))
                          .arg(q.autorizador > 0 ? QStringLiteral(", autorizado pelo usuário %1 (limite %2 %)")
                                                       .arg(q.autorizador)
                                                       .arg(limites.limite(q.autorizador, plano).toString(2))
                                                 : QStringLiteral(", sem autorizador"));
        }
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDosDescontos()
{
    return { { QStringLiteral("descontos.limite_de_quem_deu"), donas::kQuemPodeOQue, conferirDescontos } };
}

} // namespace pellurix::passeio
