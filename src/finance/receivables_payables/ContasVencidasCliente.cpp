#include "finance/receivables_payables/ContasVencidasCliente.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

struct Vencida {
    QString numero;
    QString vencimento;
    Decimal valor;
};

QList<Vencida> vencidasDoCliente(qint64 cliente)
{
    QSqlQuery q
        = Executa_Select(QStringLiteral("select d.NUMERO_DUPLIC, d.DATA_VENCIMENTO, d.VALOR from DUP_REC d "
                                        " where d.CODIGO_CLIENTE = ? And d.situacao = 'A'"
                                        " And d.DATA_VENCIMENTO < ? order by d.DATA_VENCIMENTO, d.NUMERO_DUPLIC"),
            { cliente, plataforma::hoje() });
    QList<Vencida> vencidas;
    while (q.next())
        vencidas.append({ textoDoCampo(q, 0), textoDoCampo(q, 1), decimalDoCampo(q, 2) });
    return vencidas;
}

QString textoVencidas(qint64 cliente, const QString& nome, const QList<Vencida>& vencidas)
{
    Decimal total;
    QString texto
        = Completa_Zeros_Esquerda(QString::number(cliente), 5) + QStringLiteral(" - ") + nome + QStringLiteral("||");
    for (const Vencida& v : vencidas) {
        texto += v.vencimento + QStringLiteral("  ") + Alinha_Esquerda(v.numero, 30)
            + Alinha_Direita(formatarComMascara(v.valor, QStringLiteral(",##0.00")), 12) + QStringLiteral("|");
        total += v.valor;
    }
    texto += QStringLiteral("|")
        + (vencidas.size() == 1 ? QStringLiteral("Total de duplicata vencida.: ")
                                : QStringLiteral("Total de duplicatas vencidas.: "))
        + formatarComMascara(total, QStringLiteral(",##0.00")) + QStringLiteral("||Deseja prosseguir com a venda ?");
    return texto;
}

} // namespace

bool Validar_contas_a_receber_do_cliente(const QString& codigoCliente, const QString& tipoDocumento)
{
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-AlertaDupRec_Vencidas")) != QLatin1String("S"))
        return true;
    if (tipoDocumento == QLatin1String("ORC") || tipoDocumento == QLatin1String("ECF"))
        return true;
    bool ok = false;
    const qint64 cliente = codigoCliente.trimmed().toLongLong(&ok);
    if (!ok || cliente == 1)
        return true;
    const QString nome = MostraCampo_Txt(
        QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(cliente), QStringLiteral("NOME"));
    if (MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), QString::number(cliente),
            QStringLiteral("CODIGO_CLIENTE"))
            .isEmpty())
        return true;
    const QList<Vencida> vencidas = vencidasDoCliente(cliente);
    if (vencidas.isEmpty())
        return true;
    if (ExibeMsg(
            textoVencidas(cliente, nome, vencidas), QStringLiteral("Duplicatas a Receber - Vencida(s)"), MsgPergunta)
        != RespSim)
        return false;
    return Verifica_Acesso(QStringLiteral("PED_REC_ATRASO"), true);
}

} // namespace pellurix
