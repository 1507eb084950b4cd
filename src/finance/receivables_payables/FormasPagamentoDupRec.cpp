/*
 * Decides which payment forms a receivable's settlement offers and what each one brings: an open
 * register day, a bank credit, or a row in the forms table. The list and both form tests hang on
 * one configuration key, asked for again on each call, so a change of the key can alter the
 * answers between two calls.
 */
#include "finance/receivables_payables/FormasPagamentoDupRec.h"

#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {

QString chaveCarteira()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("EXIBIR_FORMA_PAGTO_CARTEIRA")).trimmed();
}

bool existeFormasPagamentoDupRec(int codigo)
{
    return Executa_Select(QStringLiteral("SELECT 1 FROM FORMA_PG_DUPREC WHERE CODIGO = ?"), { codigo }).next();
}

} // namespace

QStringList Formas_Pagamento_DupRec()
{
    static const QStringList todas { QStringLiteral("01 - Carteira Dinheiro"), QStringLiteral("02 - Carteira Cheq Pre"),
        QStringLiteral("03 - Carteira Cheq a vista"), QStringLiteral("04 - Crédito  on line"),
        QStringLiteral("05 - Crédito  por Doc"), QStringLiteral("06 - Crédito  por depósito"),
        QStringLiteral("07 - Cartão de crédito"), QStringLiteral("08 - Cartão de débito"), QStringLiteral("09 - PIX") };
    // The cut is by position, so the three forms kept must stay first in the list.
    return chaveCarteira() == QLatin1String("S") ? todas.mid(0, 3) : todas;
}

std::optional<int> Codigo_Forma_Pagamento(const QString& item)
{
    bool ok = false;
    const int codigo = item.left(2).trimmed().toInt(&ok);
    return ok ? std::optional<int>(codigo) : std::nullopt;
}

bool Forma_Exige_Caixa(int codigo)
{
    if (codigo >= 1 && codigo <= 3)
        return true;
    // An empty key sits between the two settings: 7-9 then need the register day, yet 4-6 book no
    // bank credit.
    return codigo >= 7 && codigo <= 9 && chaveCarteira() != QLatin1String("S");
}

bool Forma_Lanca_Credito_Bancario(int codigo)
{
    return codigo >= 4 && codigo <= 6 && chaveCarteira() == QLatin1String("N");
}

bool Garante_Forma_Pagamento(int codigo)
{
    if (existeFormasPagamentoDupRec(codigo))
        return true;
    if (codigo != 9)
        return false;
    Executa_SQL_Transacao(QStringLiteral("INSERT INTO FORMA_PG_DUPREC (CODIGO, NOME) VALUES (9, 'PIX');"),
        QStringLiteral("FORMA_PG_DUPREC"));
    return existeFormasPagamentoDupRec(codigo);
}

} // namespace pellurix
