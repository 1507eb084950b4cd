#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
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

// No live order carries a discount above the limit of the user who gave it on any plan it is paid by, unless a user
// who may give it authorised it. The discount is the document's: its total discount over its goods' total, whatever
// salesperson the order names and however many lines a plan is paid in. Who gave it and who authorised it are what
// the order recorded at its last save; an order saved before the program recorded them names nobody and is left out,
// and so is one some of whose goods came back by a return (its goods' total is no longer the one the discount was
// given over: the return takes the goods and leaves the discount as given).
QStringList conferirDescontos(const ContextoVerdades&)
{
    const LimitesDeDesconto limites;
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.CHAVE_TABELA, B.NR_PED_ORC_OS, B.DESCONTO_TOTAL_VR, (SELECT SUM(I.VALOR_TOTAL) FROM VEN_ITENS I "
             "WHERE I.CHAVE_TABELA = B.CHAVE_TABELA), B.USUARIO_DESCONTO, COALESCE(B.AUTORIZADOR_DESCONTO, 0) FROM "
             "VEN_BASIC B WHERE B.TIPO_DOC = 'PED' AND COALESCE(B.CANCELADO, 'N') <> 'S' AND B.DESCONTO_TOTAL_VR > 0 "
             "AND B.USUARIO_DESCONTO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM TROCA_PEDIDO TP WHERE TP.CHAVE_VENBASIC "
             "= "
             "B.CHAVE_TABELA) ORDER BY B.CHAVE_TABELA"))) {
        const QString numero = texto(l.at(1));
        const Decimal bruto = decimal(l.at(3));
        if (!(bruto > Decimal()))
            continue;
        const Decimal desconto = (decimal(l.at(2)) * kCemDescontos).dividido(bruto, 2, Arredondamento::MeioParaCima);
        const int usuario = l.at(4).toInt();
        const int autorizador = l.at(5).toInt();
        for (const Linha& p :
            linhas(QStringLiteral("SELECT DISTINCT CODIGO_PLANO FROM VEN_PLANO WHERE CHAVE_TABELA = ? ORDER BY 1"),
                { l.at(0) })) {
            const int plano = p.at(0).toInt();
            if (limites.cobre(usuario, plano, desconto)
                || (autorizador > 0 && limites.cobre(autorizador, plano, desconto)))
                continue;
            falhas << QStringLiteral("pedido %1 com %2 % de desconto no plano %3, dado pelo usuário %4 (limite %5 "
                                     "%)%6")
                          .arg(numero, desconto.toString(2))
                          .arg(plano)
                          .arg(usuario)
                          .arg(limites.limite(usuario, plano).toString(2))
                          .arg(autorizador > 0 ? QStringLiteral(", autorizado pelo usuário %1 (limite %2 %)")
                                                     .arg(autorizador)
                                                     .arg(limites.limite(autorizador, plano).toString(2))
                                               : QStringLiteral(", sem autorizador"));
        }
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDosDescontos()
{
    return { { QStringLiteral("descontos.limite_de_quem_deu"), {}, conferirDescontos } };
}

} // namespace pellurix::passeio
