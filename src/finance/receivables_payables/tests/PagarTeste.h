#pragma once

#include "finance/cash/tests/CaixaTeste.h"

#include <QSqlError>

// Payables of suppliers 2 and 3 written straight into DUP_PAG, bank accounts "100" and "200" of bank 001 (the
// second with a credit of 500,00 already), customer cheques of 100,00 (key 1) and 1.000,00 (key 2) with the
// business, and the register day of 07/03/2024 open.
namespace pellurix::teste {

class PagarBase : public CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (2, 'PAPELARIA', 'PAP', 'SP')",
            "INSERT INTO FORNECE (CODIGO, NOME, FANTASIA, ESTADO) VALUES (3, 'GRAFICA', 'GRA', 'SP')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')",
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('200', 3, '001', 0, 0)",
            "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, DATA_LCTO, NUMERO_DOC, DEBITO_CREDITO, VALOR, SALDO, "
            "SITUACAO, TIPO_LANCAMENTO, CONTA_PLANO) VALUES (1, '200', '2024-03-01', 'DEP', 'C', 500, 500, 'AB', 'OU', "
            "1)",
            "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, "
            "CODIGO_FORNEC, EMITENTE) VALUES (1, 10, '001', '000111', 100, 'A', 1, 'JOAO')",
            "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, NUMERO_BANCO, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, "
            "CODIGO_FORNEC, EMITENTE) VALUES (2, 10, '001', '000222', 1000, 'A', 1, 'JOAO')",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', 'LOJA', "
            "'A')" });
    }
    // An open payable of the supplier, due on 10/03/2024.
    void duplicataPagar(
        int chave, const char* numero, const char* valor, int fornecedor = 2, const char* situacao = "A")
    {
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, TIPO_DOC, CODIGO_FORNECEDOR, FILIAL, "
                                 "VALOR, CONTA_PLANO, CCUSTO, NUMERO_BANCO, SITUACAO, DATA_EMISSAO, DATA_VENCIMENTO, "
                                 "HISTORICO, ACRESCIMOS, DESCONTOS) VALUES (?, ?, 'D', ?, 1, ?, -13, 1, '999', ?, "
                                 "'2024-03-01', '2024-03-10', 'COMPRA', 0, 0)"));
        q.addBindValue(chave);
        q.addBindValue(QString::fromLatin1(numero));
        q.addBindValue(fornecedor);
        q.addBindValue(QString::fromLatin1(valor));
        q.addBindValue(QString::fromLatin1(situacao));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // The key generator past the rows typed here, as a shop's database is after its upgrade.
        QSqlQuery g(banco());
        g.prepare(QStringLiteral("SELECT GEN_ID(GEN_DUP_PAG_CHAVE, MAXVALUE(0, CAST(? AS BIGINT) - "
                                 "GEN_ID(GEN_DUP_PAG_CHAVE, 0))) FROM RDB$DATABASE"));
        g.addBindValue(chave);
        ASSERT_TRUE(g.exec() && g.next()) << g.lastError().text().toStdString();
    }
    QString colunaPagar(int chave, const char* coluna)
    {
        return valor(QStringLiteral("SELECT ") + QString::fromLatin1(coluna)
                + QStringLiteral(" FROM DUP_PAG WHERE CHAVE_DUP_PAG = ?"),
            { chave });
    }
    // Every row the settlements touch, to compare the tables before and after (the payable's account aside: a
    // cancelled settlement leaves the account it was paid from).
    QString retrato()
    {
        return valor(QStringLiteral(
            "SELECT (SELECT LIST(CHAVE_DUP_PAG || SITUACAO || COALESCE(CAST(VALOR_PAGO AS VARCHAR(20)), '-') || "
            "ACRESCIMOS || "
            "DESCONTOS || COALESCE(CAST(DATA_PAGAMENTO AS VARCHAR(10)), '-'), ',') FROM (SELECT * FROM DUP_PAG ORDER "
            "BY "
            "CHAVE_DUP_PAG)) || '|' || (SELECT COUNT(*) FROM DUP_PAG_TIPO_PGTO) || '|' || (SELECT LIST("
            "CHAVE_MOV_BANC || ':' || VALOR || ':' || SALDO, ',') FROM (SELECT * FROM MOV_BANC ORDER BY "
            "CHAVE_MOV_BANC)) || '|' || (SELECT LIST(CHAVE_CHEQ_PRE || SITUACAO || CODIGO_FORNEC || COALESCE("
            "CAST(BAIXA AS VARCHAR(10)), '-'), ',') FROM (SELECT * FROM CHEQ_PRE ORDER BY CHAVE_CHEQ_PRE)) FROM "
            "RDB$DATABASE"));
    }
};

} // namespace pellurix::teste
