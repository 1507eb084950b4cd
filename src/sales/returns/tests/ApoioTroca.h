#pragma once

#include "platform/Relogio.h"
#include "sales/returns/Troca.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QSqlQuery>
#include <QSqlRecord>

// A sale of 3 units of R1 (gross 30,00, net 27,00) paid by one line of 27,00, in branch 1 with R1's stock 10;
// R2 is a product to take in exchange.
namespace pellurix::trocas::teste {

inline Decimal D(const char* texto)
{
    return Decimal::fromString(QString::fromLatin1(texto));
}

class BaseTroca : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        prepararDados();
    }
    void prepararDados()
    {
        executarSql({
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL2) "
            "values ('R1', 'R1', 'CAMISA', 'P', 10, 0)",
            "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, TIPO, ESTOQUE_ATUAL_FILIAL1) "
            "values ('R2', 'R2', 'BERMUDA', 'P', 5)",
            "insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "DATA_EMISSAO, VENDA, CANCELADO, VR_TOTAL_LIQUIDO) values (500, 'PED', 'PD01-77', 1, 1, 1, "
            "'2026-03-01', 'S', 'N', 27)",
            "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, CODIGO_PRODUTO, QTDE, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO) "
            "values (500, 1, 'R1', 3, 30, 27)",
            "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VALOR_BRUTO, VR_LIQ_PECAS) "
            "values (500, 1, 1, 27, 27, 27)",
        });
        // What the sale's save took, as its ledger row says: the 3 shirts, already out of the 10 in stock.
        movimentoNoRazao(
            QStringLiteral("VEN"), 500, 1, QStringLiteral("R1"), 1, QStringLiteral("-3"), QStringLiteral("VENDA"));
    }
    static Devolucao devolucaoDaVenda(qint64 chave = 500)
    {
        Devolucao d;
        d.codigoCliente = 1;
        d.textoFilial = QStringLiteral("001 - MATRIZ");
        d.vendidos = Itens_Da_Venda(chave);
        return d;
    }
    static std::string valor(const QString& sql, const QVariantList& valores = {})
    {
        return linha(sql, valores);
    }
    // The row's fields as the program shows them, joined by "|".
    static std::string linha(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q = Executa_Select(sql, valores);
        if (!q.next())
            return "<nenhuma linha>";
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << textoDoCampo(q, i);
        return campos.join(QLatin1Char('|')).toStdString();
    }
};

} // namespace pellurix::trocas::teste
