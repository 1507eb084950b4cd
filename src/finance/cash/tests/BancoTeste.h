#pragma once

#include "finance/cash/MovimentoBancario.h"
#include "finance/cash/tests/CaixaTeste.h"

// Bank accounts "100" and "200" of bank 001 and the checks on their ledgers.
namespace pellurix::teste {


class BancoBase : public CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        // Bank movements of types other than deposits ask for no register day; the tests of those set it.
        configurar("Geral-Data_Caixa", "N");
        executarSql({ "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('200', 3, '001', 0, 0)" });
    }
    static MovimentoBancario movimento(const char* conta, const char* dc, const char* valor, const QDate& data)
    {
        MovimentoBancario m;
        m.filial = QStringLiteral("001 - LOJA");
        m.conta = QString::fromLatin1(conta);
        m.documento = QStringLiteral("DOC");
        m.valor = QString::fromUtf8(valor);
        m.dataLancamento = data.toString(QStringLiteral("dd/MM/yyyy"));
        m.dataCaixa = m.dataLancamento;
        m.tipo = QStringLiteral("OU");
        m.debitoCredito = QString::fromLatin1(dc);
        m.contaPlano = QStringLiteral("1");
        m.historico = QStringLiteral("PAGAMENTO");
        return m;
    }
    // Rows whose SALDO differs from the cumulative sum of the account's ledger.
    QString saldosErrados(const char* conta)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT SALDO, SUM(CASE WHEN DEBITO_CREDITO = 'C' THEN VALOR "
                                    "ELSE -VALOR END) OVER (ORDER BY DATA_LCTO, CHAVE_MOV_BANC) AS S FROM MOV_BANC "
                                    "WHERE NUMERO_CONTA = ?) WHERE SALDO IS DISTINCT FROM S"),
            { QString::fromLatin1(conta) });
    }
};

} // namespace pellurix::teste
