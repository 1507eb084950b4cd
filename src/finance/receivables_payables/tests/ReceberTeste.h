/*
 * Fixture for receivables tests, stacked on the cash one. SetUp lets the base prepare the database
 * first, then adds one setting and the fixed rows the tests rely on. Tests create receivables with
 * duplicata, run the code under test and read the stored result back with coluna, both going by
 * ORDEM.
 */
#pragma once

#include "finance/cash/tests/CaixaTeste.h"
#include "shared/mensagens/Dialogos.h"

#include <QSqlError>

// Receivables of clients 10 and 11 written straight into DUP_REC, bank account "100" of bank 001, and the
// register day of 07/03/2024 open.
namespace pellurix::teste {

class ReceberBase : public CaixaBase {
protected:
    void SetUp() override
    {
        CaixaBase::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the inserts would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        configurar("EXIBIR_FORMA_PAGTO_CARTEIRA", "N");
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME, CGC_CPF) VALUES (10, 'JOAO', '123.456.789-09')",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (11, 'MARIA')",
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('001', 2, 'BANCO DO BRASIL') MATCHING (CODIGO)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('100', 2, '001', 0, 0)",
            "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2024-03-07', '01', 'LOJA', "
            "'A')" });
    }
    void TearDown() override
    {
        // Cleared before the base teardown, so that dialog windows registered by one test do not
        // answer for the next.
        registrarJanelasDialogos({});
        CaixaBase::TearDown();
    }
    // An open receivable of the client: its ORDEM.
    void duplicata(int ordem, const char* numero, const char* valor, int cliente = 10, qint64 venda = 0)
    {
        // The one amount fills both VALOR and VR_NF. A failed insert ends this helper alone: the
        // calling test goes on.
        QSqlQuery q(banco());
        q.prepare(QStringLiteral("INSERT INTO DUP_REC (ORDEM, NUMERO_DUPLIC, CODIGO_CLIENTE, VALOR, VR_NF, SITUACAO, "
                                 "FILIAL, FORMA_PG, CODIGO_PORTADOR, DATA_EMISSAO, DATA_VENCIMENTO, HISTORICO, "
                                 "NR_NF_OU_PEDIDO, PARCELA, CHAVE_TABELA_VENDA) VALUES (?, ?, ?, ?, ?, 'A', 1, 1, "
                                 "'999', '2024-02-01', '2024-03-01', 'VENDA', '123', '01/03', ?)"));
        q.addBindValue(ordem);
        q.addBindValue(QString::fromLatin1(numero));
        q.addBindValue(cliente);
        q.addBindValue(QString::fromLatin1(valor));
        q.addBindValue(QString::fromLatin1(valor));
        q.addBindValue(venda);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    QString coluna(int ordem, const char* coluna)
    {
        // A placeholder cannot stand for a column name, so it is joined into the text.
        return valor(
            QStringLiteral("SELECT ") + QString::fromLatin1(coluna) + QStringLiteral(" FROM DUP_REC WHERE ORDEM = ?"),
            { ordem });
    }
};

} // namespace pellurix::teste
