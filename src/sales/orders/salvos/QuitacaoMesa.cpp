/*
 * Settles a restaurant table inside the unit of work of the sale that pays for it. The table's
 * lines are reduced to one text when loaded; at settlement the header row is locked, the lines are
 * read again and the two texts are compared before the row is marked paid. Each refusal is thrown
 * as FalhaGravacao, so the caller's unit must be rolled back.
 */
#include "sales/orders/salvos/QuitacaoMesa.h"

#include "platform/Relogio.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("Controle de Mesas");
} // namespace

QString Texto_Linhas_Mesa(const QList<LinhaResumoMesa>& linhas)
{
    QStringList texto;
    for (const LinhaResumoMesa& l : linhas)
        texto << QStringLiteral("%1 %2 %3 %4")
                     .arg(l.ordem)
                     .arg(l.produto.trimmed(), l.qtde.normalizado().toString(), l.total.normalizado().toString());
    return texto.join(QLatin1Char('|'));
}

QString Linhas_Da_Mesa(int chave)
{
    // The fixed order by ORDEM matters: the same lines read in another order would give a
    // different text and look like a change.
    QList<LinhaResumoMesa> linhas;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL from VEN_ITENS where CHAVE_TABELA = ? order "
                       "by ORDEM"),
        { chave });
    while (q.next())
        linhas << LinhaResumoMesa { q.value(0).toInt(), textoDoCampo(q, 1), decimalDoCampo(q, 2),
            decimalDoCampo(q, 3) };
    return Texto_Linhas_Mesa(linhas);
}

MesaTravada Trava_Linha_Mesa(int chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("select CANCELADO, DATA_QUITACAO, MESA from VEN_BASIC where "
                                                "CHAVE_TABELA = ? with lock"),
        { chave });
    // No row may mean a failed read or an absent sale: the first throws, the second returns the
    // default Inexistente with an empty table name.
    if (!q.next()) {
        if (q.lastError().isValid())
            throw ErroBanco(q.lastError().text());
        return {};
    }
    // Open needs both conditions: CANCELADO "N" with a settlement date already counts as closed.
    const bool aberta = textoDoCampo(q, 0).trimmed() == QLatin1String("N") && q.value(1).isNull();
    return { aberta ? EstadoMesa::Aberta : EstadoMesa::FechadaOuCancelada, textoDoCampo(q, 2).trimmed() };
}

std::optional<QString> Mesa_Aberta_Da_Venda(qint64 chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("select MESA from VEN_BASIC where CHAVE_TABELA = ? and "
                                                "JA_BAIXOU_ESTOQ_CONTROLE_MESA = 'N'"),
        { chave });
    // A sale that is absent, or whose mark is not 'N', gives nothing; an open one with a blank
    // MESA gives an empty text, which is still a value.
    if (!q.next())
        return std::nullopt;
    return textoDoCampo(q, 0).trimmed();
}

void Quita_Mesa_Na_Venda(const MesaAQuitar& mesa, TDescTransacao& transacao)
{
    const MesaTravada travada = Trava_Linha_Mesa(mesa.chave, transacao);
    if (travada.estado != EstadoMesa::Aberta)
        throw FalhaGravacao(
            QStringLiteral("A mesa %1 foi fechada ou cancelada em outra estação.|Nada foi gravado.").arg(travada.mesa),
            kTitulo);
    QString linhas;
    {
        // The lines are read in the caller's transaction, after the lock, and the block ends that
        // use before the update.
        const TransacaoEmUso emUso(transacao);
        linhas = Linhas_Da_Mesa(mesa.chave);
    }
    // A line added or taken out on another workstation after the closing would be lost or paid twice.
    if (linhas != mesa.linhas)
        throw FalhaGravacao(QStringLiteral("A mesa %1 foi alterada em outra estação depois de fechada.|Nada foi "
                                           "gravado: feche a tela de vendas sem gravar e feche a mesa novamente.")
                                .arg(travada.mesa),
            kTitulo);
    // The conditions are repeated in the update and exactly one row must change, so a table is
    // never settled twice.
    if (executaContando(QStringLiteral("update VEN_BASIC set DATA_QUITACAO = ?, STATUS = 'Q' where CHAVE_TABELA = ? "
                                       "and DATA_QUITACAO is null and CANCELADO = 'N'"),
            transacao, { plataforma::hoje(), mesa.chave })
        != 1)
        throw FalhaGravacao(
            QStringLiteral("A mesa %1 foi fechada ou cancelada em outra estação.|Nada foi gravado.").arg(travada.mesa),
            kTitulo);
    // Written in the same transaction, so the audit line disappears if the sale is rolled back.
    Auditoria_Sistema(QStringLiteral("C"), QStringLiteral("QUITOU PEDIDO DE NR ") + mesa.numeroCurto, transacao);
}

} // namespace pellurix
