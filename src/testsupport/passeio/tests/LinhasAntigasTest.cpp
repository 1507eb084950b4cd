#include "testsupport/AmbienteTeste.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Verdades.h"

#include <gtest/gtest.h>

// The office's rows as earlier versions wrote them, laid into a shop's database for a walk: they are the rows those
// versions wrote (no batch number, the cheque named on every row, a balance named by its number's start, a slip
// printed while the receivable named no bank), and the shop's truths hold on them as they stand.
namespace pellurix::passeio {
namespace {

using namespace verdades;

class LinhasAntigas : public BancoTeste, public testing::WithParamInterface<bool> {
protected:
    // Every truth of the shop, on the database as it stands (day 0 read before the rows were laid).
    QStringList verdadesQuebradas(const DiaZero& diaZero)
    {
        ContextoVerdades contexto;
        contexto.inicio = QDate(2000, 1, 1);
        contexto.fim = QDate(2100, 1, 1);
        contexto.diaZero = diaZero;
        QStringList quebradas;
        for (const Verdade& v : verdadesDaLoja()) {
            const QStringList falhas = v.conferir(contexto);
            if (!falhas.isEmpty())
                quebradas << v.nome + QStringLiteral(": ") + falhas.join(QStringLiteral("; "));
        }
        return quebradas;
    }
};

// Without a register day open the rows are of a day of their own, before every other, closed with nothing in the
// drawer; with the LOJA's shift 01 open (a shop that upgraded during its day) they are of that day.
TEST_P(LinhasAntigas, SaoAsDasVersoesAnterioresESatisfazemAsVerdades)
{
    const bool diaAberto = GetParam();
    if (diaAberto)
        executarSql(
            { "INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, SITUACAO) VALUES (1, '2031-03-05', '01', "
              "'LOJA', 'A')" });
    const DiaZero diaZero = lerDiaZero();
    EXPECT_EQ(prepararLinhasAntigasDoFinanceiro().join(u'\n').toStdString(), "");

    const QList<Linha> lote = linhas(QStringLiteral("SELECT NUMERO_LCTO_CHEQ_PRE, LOTE_BAIXA, VALOR_RECEBIDO, "
                                                    "DATA_PAGAMENTO, TURNO_CAIXA FROM DUP_REC WHERE NUMERO_DUPLIC "
                                                    "STARTING WITH 'ANT-LC/' ORDER BY NUMERO_DUPLIC"));
    ASSERT_EQ(lote.size(), 3);
    const QString cheque = texto(lote.first().at(0));
    for (const Linha& l : lote) {
        EXPECT_EQ(texto(l.at(0)), cheque);
        EXPECT_TRUE(l.at(1).isNull());
        EXPECT_TRUE(l.at(4).isNull());
        EXPECT_EQ(reais(decimal(l.at(2))), "100.00");
    }
    EXPECT_EQ(reais(decimal(valor(QStringLiteral("SELECT VALOR_CHEQ FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"),
                  { cheque.toLongLong() }))),
        "300.00");
    const QDate dia = lote.first().at(3).toDate();
    EXPECT_EQ(diaAberto, dia == QDate(2031, 3, 5)) << dia.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AB_CAIX WHERE DATA = ? AND SITUACAO = 'F'"), { dia }).toInt(),
        diaAberto ? 0 : 1);

    const QList<Linha> parcial = linhas(QStringLiteral("SELECT DIF_GERADA, ORDEM_DIF_GERADA FROM DUP_REC WHERE "
                                                       "NUMERO_DUPLIC = 'P000123/01'"));
    ASSERT_EQ(parcial.size(), 1);
    EXPECT_EQ(texto(parcial.first().at(0)), "DIF0123");
    EXPECT_TRUE(parcial.first().at(1).isNull());
    EXPECT_EQ(
        reais(decimal(valor(QStringLiteral("SELECT VALOR FROM DUP_REC WHERE NUMERO_DUPLIC = 'DIF0123/02'")))), "80.00");
    EXPECT_EQ(texto(valor(QStringLiteral("SELECT NOSSO_NUMERO || ' ' || CODIGO_PORTADOR FROM DUP_REC WHERE "
                                         "NUMERO_DUPLIC = 'ANT-BL/1'"))),
        "90001-0 999");

    EXPECT_EQ(verdadesQuebradas(diaZero).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Financeiro, LinhasAntigas, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "ComODiaAberto" : "NumDiaProprio"; });

} // namespace
} // namespace pellurix::passeio
