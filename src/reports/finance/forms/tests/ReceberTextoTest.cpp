/*
 * Checks the text layout of a receivables report grouped by due date, comparing whole printed
 * lines with lines built independently here. Two tests fill the form, set the answer to the coming
 * message box and press F7; the printed pages, messages and audit entries are then read from the
 * fixture. The third hands rows straight to Compoe_Receber_Texto, with no form. The fixture's
 * lists keep growing within a test, so later counts include the earlier runs.
 */
#include "reports/finance/DuplicatasReceberTexto.h"
#include "reports/finance/forms/TF_DI_DupReceb.h"
#include "reports/finance/forms/tests/ApoioFinanceiros.h"
#include "reports/frame/forms/GrupoOpcoes.h"
#include "shared/seguranca/Acesso.h"

#include <QCheckBox>
#include <QLineEdit>

namespace pellurix::relatorios::teste {
namespace {

// The expected lines are built from the column table of the report, not from the report's own code: name
// left in 47 (less the digits a code has beyond four), "-", code, then each field after one blank.
struct DetalheReceberEsperado {
    const char* nome;
    const char* cliente;
    const char* documento;
    const char* nossoNumero;
    const char* situacao;
    const char* emissao;
    const char* vencimento;
    const char* pagamento;
    const char* valor;
    const char* recebido;

    // Gives 137 columns: 52 for name, hyphen and code, then 17, 13, 4, 8, 8, 8, 9 and 10, with
    // eight blanks between. A six-digit code such as 123456 narrows the name to 45, so 45 + 1 + 6
    // is still 52. Texts too long are cut on the right, amounts included; situacao is not padded
    // and must be given with four characters.
    QString linha() const
    {
        const QString codigo = QString::fromLatin1(cliente);
        const auto esq = [](const char* s, int w) { return QString::fromUtf8(s).leftJustified(w, u' ', true); };
        const auto dir = [](const char* s, int w) { return QString::fromUtf8(s).rightJustified(w, u' ', true); };
        return esq(nome, 47 - int(codigo.size() - 4)) + u'-' + codigo + u' ' + esq(documento, 17) + u' '
            + esq(nossoNumero, 13) + u' ' + QString::fromLatin1(situacao) + u' ' + esq(emissao, 8) + u' '
            + esq(vencimento, 8) + u' ' + esq(pagamento, 8) + u' ' + dir(valor, 9) + u' ' + dir(recebido, 10);
    }
};

// The label fills 116 columns and the first amount 10 more, so it ends at column 126 like the
// value of a detail line; the blank and the second amount bring the line to 137.
QString subtotalReceberEsperado(const char* data, const char* valor, const char* recebido)
{
    return (QStringLiteral("*** sub-total para o vencimento ") + QString::fromLatin1(data)).leftJustified(116, u' ')
        + QString::fromLatin1(valor).rightJustified(10) + u' ' + QString::fromLatin1(recebido).rightJustified(10);
}

// Four lines: heading, rule, titles, rule. Each run of = has the width of its column in linha(),
// so a width changed there must change here too.
QStringList grupoReceberEsperado(const char* data)
{
    const QString regua = QStringLiteral("==================================================== ================= "
                                         "============= ==== ======== ======== ======== ========= ==========");
    return { QStringLiteral(">>> Vencimento ") + QString::fromLatin1(data), regua,
        QStringLiteral("|                     Cliente                      | |   Nr. doc.    | |Nosso num. | |St| "
                       "|Emiss.| |Vencto| |Pagto | |Vr Doc.| |Vr  Rec.|"),
        regua };
}

class ReceberTexto : public BaseFinanceiros {
protected:
    // Every document of 2026 whatever its group; both branches unless asked.
    static void receberTextoAno(TF_DI_DupReceb& tela, bool soFilial1 = false)
    {
        tela.C_DataIni->setText(QStringLiteral("01/01/26"));
        tela.C_DataFim->setText(QStringLiteral("31/12/26"));
        // Clearing a QLineEdit from code does not emit editingFinished, so the signal is raised by
        // hand to run what the form ties to it.
        tela.C_GrInicial->clear();
        emit tela.C_GrInicial->editingFinished();
        if (!soFilial1) {
            tela.C_FilialIni->clear();
            tela.C_FilialFim->clear();
        }
    }
    static int sublinhadas(const RelatorioTexto& r)
    {
        // Counts text pieces of the first page, not rows; the two agree when each underlined row
        // is written as one piece.
        int n = 0;
        for (const PecaTexto& p : r.paginas().at(0))
            n += p.fonte.sublinhado ? 1 : 0;
        return n;
    }
};

// One page of six receivables in five due dates: header with the filters, each group's heading, its rows and
// sub-total, the general total; the client code 123456 whole; a missing bank-slip number blank (the order
// reference is the graphic report's only). The question's answer only underlines the rows.
TEST_F(ReceberTexto, PaginaDouradaComESemSeparador)
{
    TF_DI_DupReceb tela;
    receberTextoAno(tela);
    mensagens().responder(RespNao);
    teclaFinanceira(&tela, Qt::Key_F7);
    ASSERT_TRUE(mensagens().exibiu(QStringLiteral("Imprimir separador de linhas ?")));
    EXPECT_EQ(mensagens().registros().first().titulo, QStringLiteral("CONTAS A RECEBER"));
    ASSERT_EQ(textos.size(), 1);
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE DUPLICATAS A RECEBER"), 1);
    const RelatorioTexto& r = textos[0];
    ASSERT_EQ(r.paginas().size(), 1);
    EXPECT_EQ(r.configuracao().colunas, 137);
    EXPECT_EQ(r.configuracao().linhasPorPagina, 66);
    const QStringList linhas = linhasTextoFinanceiro(r, 1);

    EXPECT_TRUE(linhas[1].contains(QStringLiteral("*** CONTAS A RECEBER ***")));
    EXPECT_TRUE(linhas[1].contains(Nome_Filial(1) + QStringLiteral("-001")));
    EXPECT_TRUE(linhas[1].contains(QStringLiteral("10/03/26 09:00 PAG 000001")));
    // The two halves, 67 and 70, fill the 137 columns. The cleared first group prints as an empty
    // name with code 000.
    QStringList esperadas = {
        QStringLiteral("Período de vencimento : 01/01/26 a 31/12/26").leftJustified(67)
            + QStringLiteral("Grupo de clientes : -000 a GRUPO VINTE-020").leftJustified(70),
        QString(),
    };
    esperadas << grupoReceberEsperado("10/02/26")
              << DetalheReceberEsperado { "ALFA", "0101", "D5", "", "Quit", "10/01/26", "10/02/26", "02/03/26", "10,01",
                     "9,99" }
                     .linha()
              << subtotalReceberEsperado("10/02/26", "10,01", "9,99") << QString();
    // BETA comes before ALFA under the same due date, so the rows do not follow the printed name.
    // The sub-total adds 200,25 + 100,10 = 300,35, while only the settled row brings a received
    // amount.
    esperadas << grupoReceberEsperado("01/03/26")
              << DetalheReceberEsperado { "BETA", "0102", "D2", "NN2", "Quit", "01/02/26", "01/03/26", "05/03/26",
                     "200,25", "200,25" }
                     .linha()
              << DetalheReceberEsperado { "ALFA", "0101", "D1", "", "Aber", "01/02/26", "01/03/26", "", "100,10",
                     "0,00" }
                     .linha()
              << subtotalReceberEsperado("01/03/26", "300,35", "200,25") << QString();
    // A receivable without a client still gets its row: 47 blanks, the hyphen and code 0000.
    esperadas
        << grupoReceberEsperado("02/03/26")
        << DetalheReceberEsperado { "", "0000", "D6", "", "Aber", "02/02/26", "02/03/26", "", "5,00", "0,00" }.linha()
        << subtotalReceberEsperado("02/03/26", "5,00", "0,00") << QString();
    esperadas << grupoReceberEsperado("05/03/26")
              << DetalheReceberEsperado { "GAMA", "0103", "D3", "", "Aber", "05/02/26", "05/03/26", "", "50,00",
                     "0,00" }
                     .linha()
              << subtotalReceberEsperado("05/03/26", "50,00", "0,00") << QString();
    // Rows and sub-totals have no thousands separator, unlike the general total. The second blank
    // line is the gap before that total.
    esperadas << grupoReceberEsperado("20/03/26")
              << DetalheReceberEsperado { "DELTA", "123456", "D4", "", "Aber", "20/02/26", "20/03/26", "", "1234,56",
                     "0,00" }
                     .linha()
              << subtotalReceberEsperado("20/03/26", "1234,56", "0,00") << QString() << QString();
    // 100,10 + 200,25 + 50,00 + 1.234,56 + 10,01 + 5,00 and 200,25 + 9,99.
    esperadas << QStringLiteral("T O T A L   G E R A L   (PARA O PERIODO)                                   Vr Doc. "
                                ">>>         1.599,92     Vr Rece. >>>           210,24");
    // The 40 expected lines take indexes 3 to 42, so order, padding and blank lines are compared
    // at once. The width loop below leaves out the last of them, the general total.
    EXPECT_EQ(linhas.mid(3, esperadas.size()), esperadas);
    for (const QString& l : linhas.mid(3, esperadas.size() - 1))
        EXPECT_LE(l.size(), 137) << l.toStdString();
    // The closing rule stands at index 63 of the 66-line page, well below the total at index 42.
    EXPECT_EQ(linhas[63], QString(137, u'='));
    EXPECT_EQ(sublinhadas(r), 0);

    // Yes: the same page, its six rows underlined.
    mensagens().responder(RespSim);
    // r refers into textos, which grows here, so its checks come before this key press. Comparing
    // lines sees only their text, hence the separate count of underlined pieces.
    teclaFinanceira(&tela, Qt::Key_F7);
    ASSERT_EQ(textos.size(), 2);
    EXPECT_EQ(linhasTextoFinanceiro(textos[1], 1), linhas);
    EXPECT_EQ(sublinhadas(textos[1]), 6);
}

// Grouped by client the rows come by name, so a due date that comes back opens a group of its own again;
// nothing found asks nothing and outputs nothing, but leaves its audit line.
TEST_F(ReceberTexto, AgrupadoPorClienteENadaEncontrado)
{
    TF_DI_DupReceb tela;
    receberTextoAno(tela, true);
    tela.cbAgrupar->setChecked(true);
    mensagens().responder(RespNao);
    teclaFinanceira(&tela, Qt::Key_F7);
    ASSERT_EQ(textos.size(), 1);
    QStringList grupos;
    // Forty characters hold exactly the sub-total label with its date (32 + 8), which drops the
    // amounts; the shorter headings lose their padding in trimmed().
    for (const QString& l : linhasTextoFinanceiro(textos[0], 1))
        if (l.startsWith(QStringLiteral(">>> Vencimento ")) || l.startsWith(QStringLiteral("*** sub-total")))
            grupos << l.left(40).trimmed();
    // No client sorts first (02/03), then BETA and ALFA (01/03), DELTA (20/03), GAMA (05/03).
    EXPECT_EQ(grupos,
        QStringList({ ">>> Vencimento 02/03/26", "*** sub-total para o vencimento 02/03/26", ">>> Vencimento 01/03/26",
            "*** sub-total para o vencimento 01/03/26", ">>> Vencimento 20/03/26",
            "*** sub-total para o vencimento 20/03/26", ">>> Vencimento 05/03/26",
            "*** sub-total para o vencimento 05/03/26" }));

    tela.C_DataIni->setText(QStringLiteral("01/01/20"));
    tela.C_DataFim->setText(QStringLiteral("31/12/20"));
    // Counted before the run, so that exactly one new record can be required. Branch and grouping
    // stay as set for the first run.
    const qsizetype antes = mensagens().registros().size();
    mensagens().responder(RespOK);
    teclaFinanceira(&tela, Qt::Key_F7);
    EXPECT_EQ(mensagens().registros().size(), antes + 1); // the box, and no question after it
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nada encontrado iniciando em 01/01/20 e terminando em 31/12/20")));
    EXPECT_EQ(textos.size(), 1);
    EXPECT_EQ(auditorias("EMITIU RELATÓRIO DE DUPLICATAS A RECEBER"), 2);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// Rows without a due date ahead of the dated ones belong to no group but count in the general total.
TEST_F(ReceberTexto, SemVencimentoAntesDoPrimeiroGrupo)
{
    // The values of each row follow the order of colunas; the null QVariant in first place is the
    // missing due date.
    LinhasRelatorio l;
    l.colunas = { QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("NOME_FANTASIA"), QStringLiteral("CODIGO_CLIENTE"),
        QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("SITUACAO"), QStringLiteral("VALOR"),
        QStringLiteral("VALOR_RECEBIDO") };
    l.adiciona({ QVariant(), QStringLiteral("SEM DATA"), 7, QStringLiteral("X1"), QStringLiteral("A"),
        QVariant::fromValue(d("1.10")), QVariant() });
    l.adiciona({ QDate(2026, 4, 1), QStringLiteral("COM DATA"), 8, QStringLiteral("X2"), QStringLiteral("A"),
        QVariant::fromValue(d("2.20")), QVariant() });
    CabecalhoReceberTexto c;
    c.filial = QStringLiteral("LOJA-001");
    const QStringList linhas = linhasTextoFinanceiro(Compoe_Receber_Texto(l, c), 1);
    const auto onde = [&](const char* inicio) {
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].startsWith(QString::fromLatin1(inicio)))
                return i;
        return -1;
    };
    EXPECT_LT(onde("SEM DATA"), onde(">>> Vencimento 01/04/26"));
    EXPECT_LT(onde(">>> Vencimento 01/04/26"), onde("COM DATA"));
    // Two rows but one heading and one sub-total: the undated row gets neither.
    EXPECT_EQ(linhas.filter(QStringLiteral(">>> Vencimento")).size(), 1);
    EXPECT_EQ(linhas.filter(QStringLiteral("*** sub-total")).size(), 1);
    // 1,10 + 2,20 = 3,30 shows that the undated row was added. Without a total line value(0)
    // yields an empty string, so the check fails instead of reading out of range.
    EXPECT_TRUE(linhas.filter(QStringLiteral("T O T A L")).value(0).contains(QStringLiteral(">>>             3,30")));
}

} // namespace
} // namespace pellurix::relatorios::teste
