#include "shared/financeiro/CreditoBancario.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

qint64 lancarMovimento(const CreditoBancario& c, bool credito, const QString& auditoria, TDescTransacao& t)
{
    const qint64 chave = Proxima_Chave_Generator(
        QStringLiteral("GEN_MOV_BANC_CHAVE"), QStringLiteral("MOV_BANC"), QStringLiteral("CHAVE_MOV_BANC"));
    const Decimal comSinal = credito ? c.valor : -c.valor;
    const PosicaoLedger posicao { c.lancamento, chave };
    Recalcula_Saldos_Conta(c.conta, t, posicao, { {}, LinhaLedger { chave, c.lancamento, comSinal } });
    const Decimal saldo = Saldo_Antes_De(c.conta, posicao, t) + comSinal;
    InsereRegisto(QStringLiteral("MOV_BANC"),
        { QStringLiteral("CHAVE_MOV_BANC"), QStringLiteral("NUMERO_CONTA"), QStringLiteral("NUMERO_DOC"),
            QStringLiteral("VALOR"), QStringLiteral("DATA_LCTO"), QStringLiteral("DATA_CAIXA"),
            QStringLiteral("CONTA_PLANO"), QStringLiteral("HISTORICO"), QStringLiteral("SALDO"),
            QStringLiteral("DEBITO_CREDITO"), QStringLiteral("TIPO_LANCAMENTO"), QStringLiteral("SITUACAO"),
            QStringLiteral("FILIAL"), QStringLiteral("NUMERO_COMPRA") },
        { chave, c.conta, c.documento, QVariant::fromValue(c.valor), c.lancamento, c.caixa, c.contaPlano, c.historico,
            QVariant::fromValue(saldo), credito ? QStringLiteral("C") : QStringLiteral("D"), c.tipo,
            c.situacao, c.filial > 0 ? QVariant(c.filial) : QVariant(QMetaType(QMetaType::Int)),
            c.numeroCompra > 0 ? QVariant(c.numeroCompra) : QVariant(QMetaType(QMetaType::LongLong)) },
        t);
    Auditoria_Sistema(QStringLiteral("I"), auditoria, t);
    return chave;
}

QString auditoriaInclusao(const CreditoBancario& c)
{
    return QStringLiteral("INCLUIU MOVIMENTO BANCÁRIO / ") + c.documento + QStringLiteral(" - VALOR : ")
        + formatarComMascara(c.valor, QStringLiteral(",##0.00"));
}

} // namespace

qint64 Lanca_Credito_Bancario(const CreditoBancario& c, TDescTransacao& t)
{
    return lancarMovimento(c, true, auditoriaInclusao(c), t);
}

qint64 Lanca_Debito_Bancario(const CreditoBancario& d, const QString& auditoria, TDescTransacao& t)
{
    return lancarMovimento(d, false, auditoria.isEmpty() ? auditoriaInclusao(d) : auditoria, t);
}

bool Exclui_Movimento_Do_Ledger(qint64 chave, TDescTransacao& t)
{
    const TransacaoEmUso emUso(t);
    QSqlQuery linha = Executa_Select(
        QStringLiteral("SELECT NUMERO_CONTA, DATA_LCTO FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { chave });
    if (!linha.next())
        return false;
    const QString conta = linha.value(0).toString().trimmed();
    Recalcula_Saldos_Conta(conta, t, PosicaoLedger { linha.value(1).toDate(), chave }, { chave, {} });
    ExcluiRegistro(QStringLiteral("MOV_BANC"), Condicao(QStringLiteral("where CHAVE_MOV_BANC = ?"), { chave }), t);
    return true;
}

} // namespace pellurix
