/*
 * Checks the report queries against reference statements written by hand, both reading the same
 * rows. Each case turns a query's column into a comma-joined string and compares it with what LIST
 * returns, so one comparison covers which rows are chosen and their order. The reference
 * statements close the period with a date before 1 April, while the filters take 31 March as the
 * last day; rows on both dates show that the two agree. The bank movement is also compared by its
 * signed sum.
 */
#include "reports/bank/ConsultasBancarias.h"
#include "reports/bank/forms/tests/ApoioBancarios.h"

namespace pellurix::relatorios::teste {
namespace {

// The cheque and bank screens against statements written apart, on March 2025 with an open, a settled, a returned
// and settled, an edge-of-period (the last day) and an out-of-period row of each table.
class BancariosComoOBanco : public BaseBancarios {
protected:
    void SetUp() override
    {
        BaseBancarios::SetUp();
        if (HasFatalFailure())
            return;
        // Cheque numbers and movement keys run in blocks: 90x for pre-dated cheques, 91x for
        // returned ones, 92x for cheques to issue and 93x for movements. A wrong entry in a failed
        // list therefore points at its row. Cheque 904 is entered on 31 March but due on 1 April,
        // so it is inside the period by entry date and outside it by due date.
        executarSql({
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, SITUACAO, CODIGO_FORNEC) values (901, 10, 1, '000000000901', 10.00, '2025-02-20', "
            "'2025-03-05', 'A', 10)",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, BAIXA, SITUACAO, CODIGO_FORNEC) values (902, 20, 1, '000000000902', 20.00, '2025-03-01', "
            "'2025-03-10', '2025-03-10', 'B', 11)",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, SITUACAO, CODIGO_FORNEC) values (903, 10, 1, '000000000903', 30.00, '2025-03-31', "
            "'2025-03-31', 'A', 10)",
            "insert into CHEQ_PRE (CHAVE_CHEQ_PRE, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQ, VALOR_CHEQ, DATA_ENTRADA, "
            "DATA_DEPOSITO, SITUACAO, CODIGO_FORNEC) values (904, 10, 1, '000000000904', 40.00, '2025-03-31', "
            "'2025-04-01', 'A', 10)",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQUE, EMITENTE, CPF_CGC, VALOR, "
            "DATA_DEVOLUCAO, SITUACAO) values (1, 10, 1, '000000000911', 'ANA', '111.111.111-11', 11.00, "
            "'2025-03-01', 'A')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQUE, EMITENTE, CPF_CGC, VALOR, "
            "DATA_DEVOLUCAO, DATA_BAIXA, SITUACAO) values (2, 20, 1, '000000000912', 'BRUNO', '222.222.222-22', "
            "12.00, '2025-03-31', '2025-04-02', 'Q')",
            "insert into CHEQ_DEV (ORDEM, CODIGO_CLIENTE, FILIAL, NUMERO_CHEQUE, EMITENTE, CPF_CGC, VALOR, "
            "DATA_DEVOLUCAO, SITUACAO) values (3, 10, 1, '000000000913', 'ANA', '111.111.111-11', 13.00, "
            "'2025-02-28', 'A')",
            "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, EMISSAO, VALOR) "
            "values ('000000000921', 1, '12345', '001', 'U', '2025-03-02', 21.00)",
            "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, VALOR) values "
            "('000000000922', 2, '12345', '001', 'D', 22.00)",
            "insert into CH_IMP (NUMERO_CHEQUE, CODIGO_CHEQUE, NUMERO_CONTA, CODIGO_BANCO, STATUS, VALOR) values "
            "('000000000923', 3, '2222', '001', 'D', 23.00)",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, SITUACAO) values (931, '12345', 1, '2025-03-01', '1', 'DEPOSITO', 'C', 31.00, "
            "'OK')",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, SITUACAO) values (932, '12345', 1, '2025-03-31', '2', 'TARIFA', 'D', 3.20, 'AB')",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, SITUACAO) values (933, '12345', 1, '2025-04-01', '3', 'DEPOIS', 'C', 33.00, "
            "'AB')",
            "insert into MOV_BANC (CHAVE_MOV_BANC, NUMERO_CONTA, FILIAL, DATA_LCTO, NUMERO_DOC, HISTORICO, "
            "DEBITO_CREDITO, VALOR, SITUACAO) values (934, '2222', 1, '2025-03-15', '4', 'OUTRA CONTA', 'C', 34.00, "
            "'AB')",
        });
    }
    // A column of the rows joined by commas, as a statement's LIST gives it.
    static QString lista(const ConsultaRelatorio& c, const char* nome)
    {
        // The separator has no blank after the comma, as in the reference statements; the strings
        // are compared whole, so both sides must use the same one.
        return coluna(c, nome).join(QLatin1Char(','));
    }
    // Every case of these tests lists something: an empty list on both sides would prove nothing.
    static QString listaApart(const char* sql)
    {
        // LIST over no rows gives null, which arrives here as an empty string. The check is an
        // EXPECT because the fatal ASSERT macros can't be used in a function that returns a value.
        const QString lista = valorSql(QString::fromLatin1(sql));
        EXPECT_FALSE(lista.isEmpty()) << sql;
        return lista;
    }
    // Both days belong to the period; the reference statements say the same as from 1 March to
    // before 1 April.
    const Periodo marco { QDate(2025, 3, 1), QDate(2025, 3, 31) };
};

TEST_F(BancariosComoOBanco, ChequesPreDatados)
{
    // Each case pairs a date column and a situation with its statement. By due date the list is
    // 901, 902, 903, and the open ones are 901 and 903. By settlement only 902 is left. By entry
    // it is 902, 903, 904: 901 came in February, and the last two share 31 March, so the key
    // decides their order. The sort sits in the inner select, since LIST has no order of its own.
    const struct {
        DataCheqPre data;
        SituacaoCheque situacao;
        const char* apart;
    } casos[] = {
        { DataCheqPre::Vencimento, SituacaoCheque::Todos,
            "select list(NUMERO_CHEQ, ',') from (select NUMERO_CHEQ from CHEQ_PRE where DATA_DEPOSITO >= '2025-03-01' "
            "and DATA_DEPOSITO < '2025-04-01' and CODIGO_FORNEC is not null order by DATA_DEPOSITO, CHAVE_CHEQ_PRE)" },
        { DataCheqPre::Vencimento, SituacaoCheque::Abertos,
            "select list(NUMERO_CHEQ, ',') from (select NUMERO_CHEQ from CHEQ_PRE where DATA_DEPOSITO >= '2025-03-01' "
            "and DATA_DEPOSITO < '2025-04-01' and SITUACAO = 'A' and CODIGO_FORNEC is not null order by "
            "DATA_DEPOSITO, CHAVE_CHEQ_PRE)" },
        { DataCheqPre::Baixa, SituacaoCheque::Baixados,
            "select list(NUMERO_CHEQ, ',') from (select NUMERO_CHEQ from CHEQ_PRE where BAIXA >= '2025-03-01' and "
            "BAIXA < '2025-04-01' and SITUACAO = 'B' and CODIGO_FORNEC is not null order by BAIXA, CHAVE_CHEQ_PRE)" },
        { DataCheqPre::Entrada, SituacaoCheque::Todos,
            "select list(NUMERO_CHEQ, ',') from (select NUMERO_CHEQ from CHEQ_PRE where DATA_ENTRADA >= '2025-03-01' "
            "and DATA_ENTRADA < '2025-04-01' and CODIGO_FORNEC is not null order by DATA_ENTRADA, CHAVE_CHEQ_PRE)" },
    };
    for (const auto& c : casos) {
        FiltroCheqPre f;
        f.periodo = marco;
        f.data = c.data;
        f.situacao = c.situacao;
        // The two enum values are printed on failure, because the loop would not otherwise tell
        // which case broke.
        EXPECT_EQ(lista(Consulta_Cheq_Pre(f), "NUMERO_CHEQ"), listaApart(c.apart))
            << int(c.data) << " " << int(c.situacao);
    }
}

TEST_F(BancariosComoOBanco, ChequesDevolvidosEAEmitirEMovimentoBancario)
{
    // The period is tested on the return date. Cheque 2 came back on 31 March and was settled on 2
    // April, yet it counts as settled in March's list, because the situation is read from SITUACAO
    // and not from the settlement date. The lists are 1 and 2, then 1, then 2; cheque 3, returned
    // on 28 February, is in none.
    const struct {
        SituacaoCheque situacao;
        const char* apart;
    } devolvidos[] = {
        { SituacaoCheque::Todos,
            "select list(ORDEM, ',') from (select ORDEM from CHEQ_DEV where DATA_DEVOLUCAO >= '2025-03-01' and "
            "DATA_DEVOLUCAO < '2025-04-01' order by DATA_DEVOLUCAO, ORDEM)" },
        { SituacaoCheque::Abertos,
            "select list(ORDEM, ',') from (select ORDEM from CHEQ_DEV where DATA_DEVOLUCAO >= '2025-03-01' and "
            "DATA_DEVOLUCAO < '2025-04-01' and SITUACAO = 'A' order by DATA_DEVOLUCAO, ORDEM)" },
        { SituacaoCheque::Baixados,
            "select list(ORDEM, ',') from (select ORDEM from CHEQ_DEV where DATA_DEVOLUCAO >= '2025-03-01' and "
            "DATA_DEVOLUCAO < '2025-04-01' and SITUACAO = 'Q' order by DATA_DEVOLUCAO, ORDEM)" },
    };
    for (const auto& c : devolvidos) {
        FiltroCheqDev f;
        f.periodo = marco;
        f.situacao = c.situacao;
        EXPECT_EQ(lista(Consulta_Cheq_Dev(f), "ORDEM"), listaApart(c.apart)) << int(c.situacao);
    }

    // U marks an issued cheque and D one still to issue. On account 12345 that gives 921 and 922
    // for all, 921 for issued and 922 for the rest; 923 also has status D but belongs to account
    // 2222.
    const struct {
        StatusChequeEmitir status;
        const char* apart;
    } emitir[] = {
        { StatusChequeEmitir::Todos,
            "select list(NUMERO_CHEQUE, ',') from (select NUMERO_CHEQUE from CH_IMP where NUMERO_CONTA = '12345' and "
            "STATUS is not null order by NUMERO_CHEQUE)" },
        { StatusChequeEmitir::Emitidos,
            "select list(NUMERO_CHEQUE, ',') from (select NUMERO_CHEQUE from CH_IMP where NUMERO_CONTA = '12345' and "
            "STATUS = 'U' order by NUMERO_CHEQUE)" },
        { StatusChequeEmitir::AEmitir,
            "select list(NUMERO_CHEQUE, ',') from (select NUMERO_CHEQUE from CH_IMP where NUMERO_CONTA = '12345' and "
            "STATUS = 'D' order by NUMERO_CHEQUE)" },
    };
    // The range is given as 1 to 999999 while the table holds twelve-digit numbers. Compared as
    // plain text, 1 would come after 000000000921 and nothing would be listed, so the query has to
    // bring both to the same form.
    for (const auto& c : emitir)
        EXPECT_EQ(lista(Consulta_Cheques_Emitir(QStringLiteral("1"), QStringLiteral("999999"), QStringLiteral("12345"),
                            QStringLiteral("12345"), c.status),
                      "NUMERO_CHEQUE"),
            listaApart(c.apart))
            << int(c.status);

    // The account's movement of the period, the last day's fee included; the balance of its rows.
    const ConsultaRelatorio movimento = Consulta_Mov_Banc(marco, QStringLiteral("12345"));
    // Rows 931 and 932 are expected. Row 933 falls on 1 April, and row 934, though in mid-March,
    // is on the other account.
    EXPECT_EQ(lista(movimento, "CHAVE_MOV_BANC"),
        listaApart("select list(CHAVE_MOV_BANC, ',') from (select CHAVE_MOV_BANC from MOV_BANC where NUMERO_CONTA = "
                   "'12345' and DATA_LCTO >= '2025-03-01' and DATA_LCTO < '2025-04-01' order by DATA_LCTO, "
                   "CHAVE_MOV_BANC)"));
    const LinhasRelatorio l = Le_Linhas(movimento);
    Decimal saldo;
    // Adds credits and subtracts the rest, the same rule as the iif in the reference sum: 31.00 -
    // 3.20 = 27.80. The letter is trimmed so that a padded column value still equals C.
    for (int i = 0; i < l.quantidade(); ++i)
        saldo += l.texto(i, QStringLiteral("DEBITO_CREDITO")).trimmed() == QLatin1String("C")
            ? l.decimal(i, QStringLiteral("VALOR"))
            : -l.decimal(i, QStringLiteral("VALOR"));
    // Both sides are Decimal, so the sums must match exactly, with no rounding tolerance.
    EXPECT_EQ(saldo,
        decimalDoValor(Consulta_Valor_SQL(QStringLiteral(
            "select sum(iif(DEBITO_CREDITO = 'C', VALOR, -VALOR)) from MOV_BANC where NUMERO_CONTA = '12345' and "
            "DATA_LCTO >= '2025-03-01' and DATA_LCTO < '2025-04-01'"))));
}

} // namespace
} // namespace pellurix::relatorios::teste
