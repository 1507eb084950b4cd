#include "shared/financeiro/CreditoBancario.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/SaldoBancario.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix {

qint64 Lanca_Credito_Bancario(const CreditoBancario& c, TDescTransacao& t)
{
    const qint64 chave = Proxima_Chave_Generator(
        QStringLiteral("GEN_MOV_BANC_CHAVE"), QStringLiteral("MOV_BANC"), QStringLiteral("CHAVE_MOV_BANC"));
    const PosicaoLedger posicao { c.lancamento, chave };
    const Decimal valorComSinal = c.debito ? -c.valor : c.valor;
    Recalcula_Saldos_Conta(c.conta, t, posicao, { {}, LinhaLedger { chave, c.lancamento, valorComSinal } });
    const Decimal saldo = Saldo_Antes_De(c.conta, posicao, t) + valorComSinal;
    InsereRegisto(QStringLiteral("MOV_BANC"),
        { QStringLiteral("CHAVE_MOV_BANC"), QStringLiteral("NUMERO_CONTA"), QStringLiteral("NUMERO_DOC"),
            QStringLiteral("VALOR"), QStringLiteral("DATA_LCTO"), QStringLiteral("DATA_CAIXA"),
            QStringLiteral("CONTA_PLANO"), QStringLiteral("HISTORICO"), QStringLiteral("SALDO"),
            QStringLiteral("DEBITO_CREDITO"), QStringLiteral("TIPO_LANCAMENTO"), QStringLiteral("SITUACAO"),
            QStringLiteral("FILIAL"), QStringLiteral("NUMERO_COMPRA") },
        { chave, c.conta, c.documento, QVariant::fromValue(c.valor), c.lancamento, c.caixa, c.contaPlano, c.historico,
            QVariant::fromValue(saldo), c.debito ? QStringLiteral("D") : QStringLiteral("C"), c.tipo,
            QStringLiteral("AB"), c.filial > 0 ? QVariant(c.filial) : QVariant(QMetaType(QMetaType::Int)),
            c.numeroCompra > 0 ? QVariant(c.numeroCompra) : QVariant(QMetaType(QMetaType::LongLong)) },
        t);
    Auditoria_Sistema(QStringLiteral("I"),
        QStringLiteral("INCLUIU MOVIMENTO BANCÁRIO / ") + c.documento + QStringLiteral(" - VALOR : ")
            + formatarComMascara(c.valor, QStringLiteral(",##0.00")),
        t);
    return chave;
}

} // namespace pellurix
