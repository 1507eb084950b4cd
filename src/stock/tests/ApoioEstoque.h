/*
 * Gives the stock tests a common database state and short ways to read it back. BaseEstoque runs
 * the set-up of BancoTeste, fixes the clock and inserts the rows; tests then compare the text that
 * its query helpers return. Some expectations count on what the rows leave out, such as P3 having
 * no stock filled in, so a change here can reach tests in several files.
 */
#pragma once

#include "platform/Relogio.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/Numeros.h"
#include "testsupport/AmbienteTeste.h"

#include <QDate>
#include <QSqlQuery>

// The database every stock test starts from: three branches, a requester, products with stocks in
// branches 1 and 2, one made of two sub-products.
namespace pellurix::estoque::teste {

inline Decimal D(const char* texto)
{
    // Built from text so that a quantity such as 0.1 is never rounded through binary floating
    // point.
    return Decimal::fromString(QString::fromLatin1(texto));
}

// A line of a transfer's list with its code and quantity only.
template <class Item> Item itemDe(const char* codigo, const char* qtde)
{
    Item item;
    item.codigo = QString::fromLatin1(codigo);
    item.qtde = D(qtde);
    return item;
}

class BaseEstoque : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal failure in the base only returns from its own SetUp, so without this test the
        // inserts would still run after it.
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        prepararDados();
    }
    // The rows of the tests, in the database the main connection reaches.
    void prepararDados()
    {
        // Kept apart from SetUp because the server test runs it again on its own database. The
        // branches go in first, since the last insert copies branch 1's settings to each branch
        // above 1. The new key is 900000 + key x 10 + branch: key 12 gives 900122 and 900123. This
        // keeps keys distinct only while branch codes have one digit.
        executarSql({
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (2, 'FILIAL DOIS', 'LOJA DOIS', 'S')",
            "insert into FILIAIS (CODIGO, NOME, APELIDO, ATIVA) values (3, 'FILIAL TRES', 'LOJA TRES', 'S')",
            "insert into FUNCIONA (CODIGO, NOME, FILIAL) values (7, 'SOLICITANTE', 1)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, PCO_CUSTO, CODIGO_BARRA, ESTOQUE_ATUAL_FILIAL1, "
            "ESTOQUE_ATUAL_FILIAL2) values ('P1', 'P1', 'PARAFUSO', 'P', 2.5, '7891000100103', 100, 0)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, PCO_CUSTO, ESTOQUE_ATUAL_FILIAL1, "
            "ESTOQUE_ATUAL_FILIAL2) values ('P2', 'P2', 'PORCA', 'P', 1, 5, 3)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, PCO_CUSTO) values ('P3', 'P3', 'ARRUELA', 'P', "
            "0.1)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, CODIGO_BARRA) values ('PB', 'PB', 'QUEIJO', "
            "'P', "
            "'2001')",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (9001, 'P1', 1, 4)",
            "insert into PCO_PROD (CHAVE, CODIGO_PRODUTO, GRUPO_DE_PRECO, PRECO_VENDA) values (9002, 'PB', 1, 3.5)",
            "insert into SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) values ('S1', 'ACO', 100)",
            "insert into SUB_PRODUTO_ITENS (CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE_UTILIZADA) values ('P3', 'S1', "
            "0.5)",
            // The tests log on the other branches too: the settings they read there.
            "insert into CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) select 900000 + C.CHAVE_CONFIG * 10 + "
            "F.CODIGO, C.SECAO_CAMPO, C.CONTEUDO, F.CODIGO from CONFIG C, FILIAIS F where C.FILIAL = 1 and F.CODIGO > "
            "1",
        });
    }

    static QString valor(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q = Executa_Select(sql, valores);
        // A query without rows gives a visible marker, which cannot be mistaken for a null or
        // blank column.
        return q.next() ? textoDoCampo(q, 0) : QStringLiteral("<nenhuma linha>");
    }
    static QString estoque(const char* produto, int filial)
    {
        // The branch is part of the column's name, which SQL cannot take as a parameter, so it
        // goes into the text.
        return valor(QStringLiteral("select ESTOQUE_ATUAL_FILIAL%1 from PRODUTOS where CODIGO = ?").arg(filial),
            { QString::fromLatin1(produto) });
    }
    static QStringList auditoria(const QString& comeco)
    {
        QStringList linhas;
        QSqlQuery q = Executa_Select(
            QStringLiteral("select HISTORICO from AUDITOR where HISTORICO starting with ? order by CODIGO"),
            { comeco });
        while (q.next())
            linhas << q.value(0).toString();
        return linhas;
    }
};

} // namespace pellurix::estoque::teste
