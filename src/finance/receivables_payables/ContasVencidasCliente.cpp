/*
 * Decides whether a sale to a client may go on when the client has open receivables past their due
 * date. The check reads the overdue rows, turns them into ready-made display texts, and shows them
 * through a registered function or, failing that, a question box. The registered function is the
 * one piece of shared state, and it is looked up at the moment of each display, so registration
 * has to come before the first sale that should use the window.
 */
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

// The static lives inside the function, so it is built on first use and can be registered even
// during program start. Registration and check reach the same object through the reference.
std::function<bool(const ExibicaoVencidas&)>& exibicaoRegistrada()
{
    static std::function<bool(const ExibicaoVencidas&)> exibir;
    return exibir;
}

// The question box in place of the display, where no window is registered.
bool perguntaVencidas(const ExibicaoVencidas& e)
{
    QString texto = e.cliente + QStringLiteral("||");
    for (const DuplicataVencida& v : e.linhas)
        texto += v.vencimento.toString(QStringLiteral("dd/MM/yy")) + QStringLiteral("  ")
            + Alinha_Esquerda(v.numero, 30)
            + Alinha_Direita(formatarComMascara(v.valor, QStringLiteral(",##0.00")), 12) + QStringLiteral("|");
    texto += QStringLiteral("|") + e.linhaTotal + QStringLiteral("||Deseja prosseguir com a venda ?");
    return ExibeMsg(texto, QStringLiteral("Duplicatas a Receber - Vencida(s)"), MsgPergunta) == RespSim;
}

} // namespace

// The comparison is strict: a receivable due on the given day is not overdue yet. The oldest due
// date comes first.
QList<DuplicataVencida> Duplicatas_Vencidas_Cliente(qint64 cliente, const QDate& hoje)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select d.numero_duplic, d.Historico, d.data_emissao, d.data_vencimento, d.valor from dup_rec d "
                       "where d.ORDEM is not null And d.situacao = 'A' and D.CODIGO_CLIENTE = ? and "
                       "D.DATA_VENCIMENTO < ? order by d.data_vencimento, d.numero_duplic"),
        { cliente, hoje });
    QList<DuplicataVencida> vencidas;
    // The struct has the issue date before the history while the SELECT has them the other way
    // round, hence column 2 before column 1.
    while (q.next())
        vencidas.append({ textoDoCampo(q, 0).trimmed(), q.value(2).toDate(), textoDoCampo(q, 1).trimmed(),
            q.value(3).toDate(), decimalDoCampo(q, 4) });
    return vencidas;
}

ExibicaoVencidas Monta_Exibicao_Vencidas(qint64 cliente, const QString& nome, const QList<DuplicataVencida>& linhas)
{
    Decimal total;
    for (const DuplicataVencida& v : linhas)
        total += v.valor;
    return { Completa_Zeros_Esquerda(QString::number(cliente), 5) + QStringLiteral(" - ") + nome, linhas,
        (linhas.size() < 2 ? QStringLiteral("Total de duplicata vencida.: ")
                           : QStringLiteral("Total de duplicatas vencidas.: "))
            + formatarComMascara(total, QStringLiteral(",##0.00")) };
}

// Replaces the function registered before; an empty one brings the question box back.
void registrarExibicaoVencidas(std::function<bool(const ExibicaoVencidas&)> exibir)
{
    exibicaoRegistrada() = std::move(exibir);
}

bool Validar_contas_a_receber_do_cliente(const QString& codigoCliente, const QString& tipoDocumento)
{
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("Pedido-AlertaDupRec_Vencidas")) != QLatin1String("S"))
        return true;
    bool ok = false;
    const qint64 codigo = codigoCliente.trimmed().toLongLong(&ok);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { ok ? codigo : qint64(0) });
    // A code that is not a number, or has no client row, becomes 0 and lets the sale go on. The
    // successful next() also leaves the query on the client's row, where the name is read further
    // down.
    const qint64 cliente = ok && q.next() ? codigo : 0;
    if (cliente == 0 || cliente == 1)
        return true;
    if (tipoDocumento == QLatin1String("ORC") || tipoDocumento == QLatin1String("ECF"))
        return true;
    const QList<DuplicataVencida> vencidas = Duplicatas_Vencidas_Cliente(cliente, plataforma::hoje());
    if (vencidas.isEmpty())
        return true;
    const ExibicaoVencidas exibicao = Monta_Exibicao_Vencidas(cliente, textoDoCampo(q, 0).trimmed(), vencidas);
    const bool confirmado
        = exibicaoRegistrada() ? exibicaoRegistrada()(exibicao) : perguntaVencidas(exibicao);
    // The right is asked for only after the user confirms, so giving up the sale brings no
    // authorisation request.
    return confirmado && Verifica_Acesso(QStringLiteral("PED_REC_ATRASO"), true);
}

} // namespace pellurix
