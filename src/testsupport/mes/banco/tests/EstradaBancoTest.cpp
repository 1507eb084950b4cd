/*
 * Runs the month's bank road against a test database and checks what it leaves behind in the
 * result, the tables and the return file. The fixture prepares the settings, the bank account, a
 * client and twelve receivables of which ten qualify for a slip, and it fixes the clock. Each test
 * then calls Executa_Estrada_Banco with its own seeded generator and the same request. One test
 * follows the money, one provokes a refusal through the account number, and one reads the file
 * position by position.
 */
#include "testsupport/mes/banco/EstradaBanco.h"

#include "finance/receivables_payables/retorno/ArquivoRetorno.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"

#include <QFile>

namespace pellurix::mes {

using ::pellurix::teste::d;
using ::pellurix::teste::valorSql;

namespace {

// The shop's collection at Bradesco as day 0 leaves it (wallet 9, agency 3995-1, account 0076543-2, registered
// as the return files name it), a client, and the month's receivables: ten BOLETO instalments, one on the
// shop's own credit and one BOLETO already paid at the counter.
class EstradaBancoTeste : public BancoTeste {
protected:
    // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        BancoTeste::SetUp();
        // The clock stands on the day the request uses for the remittance.
        plataforma::fixarRelogio(QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
        for (const auto& [chave, valor] :
            std::initializer_list<std::pair<const char*, const char*>> { { "Financeiro-EmissorPapeleta", "2" },
                { "Financeiro-Respons_NossoNumero", "2" }, { "Financeiro-Carteira", "9" },
                { "Financeiro-Agencia", "3995-1" }, { "Financeiro-ContaCorrente", "76543" },
                { "Financeiro-DigContaCorrente", "2" }, { "Financeiro-Codigo_Empresa_Boleto", "4567890" },
                { "Financeiro-Respons_AvisoDebAuto", "2" }, { "Financeiro-InstrucaoProtesto", "00" },
                { "Financeiro-DiasProtesto", "0" }, { "Financeiro-Aceite", "0" } })
            ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), QString::fromLatin1(valor), QStringLiteral("N")));
        // The account number is "76543" plus digit "2", padded with zeros to ten characters. The
        // settlement looks for that exact text, as ContaComOutroFormatoFalhaSemBaixar shows by
        // changing it.
        executarSql({
            "UPDATE OR INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO') MATCHING (CODIGO)",
            "INSERT INTO CTA_BAN (NUMERO_CONTA, CODIGO, CODIGO_BANCO, LIMITE, SALDO) VALUES ('0000765432', 2, '237', "
            "0, 0)",
            "UPDATE OR INSERT INTO CONTAS (CONTA, NOME, GRUPO, SUB_GRUPO, GRUPO_DO_SUB_GRUPO, TIPO, SO_GERENCIAL, "
            "DESPESA, RECEITA) VALUES (4, 'RECEBIMENTO DE BOLETOS', 1, 1, 1, 'E', 'N', 'N', 'S') MATCHING (CONTA)",
            "INSERT INTO CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) "
            "VALUES "
            "(9101, 1, 'MERCEARIA SÃO JOÃO LTDA', '12.345.678/0001-95', 'RUA DA PAZ, 15', 'CENTRO', 'SÃO PAULO', 'SP', "
            "'01001-000')",
        });
        // Receivables go three to a document number, with values and dates derived from n. For n =
        // 1 the row is 701/01, 47.03, issued on 3 March and due on 3 April; for n = 12 it is
        // 704/03, 124.36, with dates on the 14th.
        for (int n = 1; n <= 12; ++n) {
            // Number 11 uses another means of payment and number 12 is already settled, so ten
            // open slips remain for the bank. The counts asserted below depend on these two
            // exceptions.
            const bool boleto = n != 11;
            const bool quitado = n == 12;
            executarSql({ QStringLiteral(
                "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, VALOR, DATA_EMISSAO, "
                "DATA_VENCIMENTO, SITUACAO, MEIO_PGTO, FORMA_PG) VALUES ('%1/%2', %3, 9101, 1, %4, '2026-03-%5', "
                "'2026-04-%5', '%6', %7, 1)")
                              .arg(700 + (n + 2) / 3)
                              .arg((n - 1) % 3 + 1, 2, 10, QLatin1Char('0'))
                              .arg(n)
                              .arg(QStringLiteral("%1.%2").arg(40 + n * 7).arg(n * 3 % 100, 2, 10, QLatin1Char('0')))
                              .arg(n + 2, 2, 10, QLatin1Char('0'))
                              .arg(quitado ? QStringLiteral("Q") : QStringLiteral("A"))
                              .arg(boleto ? 8 : 7)
                              .toUtf8()
                              .constData() });
        }
        // The installation's folder of remittances; each bank's own folder is made by its first run.
        ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Remessa"))));
    }
    // The clock is set outside the fixture object, so it is reset here to keep the March date from
    // reaching later tests.
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        BancoTeste::TearDown();
    }

    // The period covers the issue dates, 3 to 14 March. The return day falls after the last due
    // date, 14 April, so a paid slip is already past due when it is credited.
    PedidoBanco pedidoBancoTeste() const
    {
        PedidoBanco p;
        p.desde = QDate(2026, 3, 1);
        p.ate = QDate(2026, 3, 31);
        p.diaRemessa = QDate(2026, 3, 31);
        p.diaRetorno = QDate(2026, 4, 20);
        p.pastaMes = pasta(QStringLiteral("mes"));
        return p;
    }
};

// The month's ten slips go to the bank; the bank pays eight: each settles its own receivable on the credit day, its
// credit is on the account, the ledger reprocessed stays where the settlement left it; the rest is untouched.
TEST_F(EstradaBancoTeste, RemessaERetornoBaixamOitentaPorCento)
{
    // A fixed seed makes the draw repeatable. The assertions still avoid naming the paid slips:
    // they check that there are eight and read b.pago for each.
    std::mt19937 sorteio(31032026);
    const ResultadoBanco r = Executa_Estrada_Banco(pedidoBancoTeste(), sorteio);
    ASSERT_TRUE(r.falhas.isEmpty()) << r.falhas.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(r.boletos.size(), 10);
    EXPECT_EQ(r.baixadas, 8);
    EXPECT_EQ(r.contaBancaria, QStringLiteral("0000765432"));

    // Summed here from the slips themselves, to be compared with the road's own total and with the
    // movement of the account balance.
    Decimal pagos;
    for (const BoletoDoMes& b : r.boletos) {
        SCOPED_TRACE(b.numeroDuplicata.toStdString());
        EXPECT_FALSE(b.nossoNumero.isEmpty());
        EXPECT_EQ(valorSql(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = ?"), { b.ordem }),
            b.pago ? QStringLiteral("Q") : QStringLiteral("A"));
        if (!b.pago)
            continue;
        pagos += b.valor;
        EXPECT_EQ(valorSql(QStringLiteral("SELECT DATA_PAGAMENTO FROM DUP_REC WHERE ORDEM = ?"), { b.ordem }),
            QStringLiteral("2026-04-20"));
        EXPECT_EQ(d(valorSql(QStringLiteral("SELECT VALOR_RECEBIDO FROM DUP_REC WHERE ORDEM = ?"), { b.ordem })
                          .toLatin1()
                          .constData()),
            b.valor);
        // The join goes through the movement key stored on the receivable, so this checks the link
        // between the two rows as well as the amount.
        EXPECT_EQ(d(valorSql(QStringLiteral("SELECT M.VALOR FROM MOV_BANC M JOIN DUP_REC R ON R.NUMERO_LCTO_BANC = "
                                            "M.CHAVE_MOV_BANC WHERE R.ORDEM = ?"),
                      { b.ordem })
                          .toLatin1()
                          .constData()),
            b.valor);
    }
    EXPECT_EQ(r.totalPago, pagos);
    // The balance must grow by exactly the sum of the paid slips, with no fee taken off.
    EXPECT_EQ(r.saldoDepois, r.saldoAntes + pagos);
    EXPECT_EQ(r.saldoReprocessado, r.saldoDepois);
    // Receivable 12 was settled from the start, so its status could not show whether the road
    // touched it. The empty bank number does, and it serves for 11 as well.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE ORDEM IN (11, 12) AND "
                                      "COALESCE(NOSSO_NUMERO, '') = ''")),
        QStringLiteral("2"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT SITUACAO FROM DUP_REC WHERE ORDEM = 11")), QStringLiteral("A"));
}

// An account registered otherwise than the return names it: the settlement refuses the file and the road says
// so, with what the program said; nothing is settled.
TEST_F(EstradaBancoTeste, ContaComOutroFormatoFalhaSemBaixar)
{
    // Just the registered number changes. The settings stay as they were, so the return still
    // names 0000765432, and that is the text the failure must contain.
    executarSql({ "UPDATE CTA_BAN SET NUMERO_CONTA = '765432' WHERE NUMERO_CONTA = '0000765432'" });
    std::mt19937 sorteio(1);
    const ResultadoBanco r = Executa_Estrada_Banco(pedidoBancoTeste(), sorteio);
    ASSERT_FALSE(r.falhas.isEmpty());
    EXPECT_TRUE(r.falhas.join(QLatin1Char('\n')).contains(QStringLiteral("0000765432")))
        << r.falhas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.baixadas, 0);
    // The one settled receivable is number 12, inserted that way by SetUp.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE SITUACAO = 'Q'")), QStringLiteral("1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC")), QStringLiteral("0"));
}

// The return file at the positions of the bank's CNAB 400 layout: a paid record and the trailer field by field,
// read back by the system's own reader to the same values.
TEST_F(EstradaBancoTeste, RetornoNasPosicoesDoLeiaute)
{
    std::mt19937 sorteio(7);
    const ResultadoBanco r = Executa_Estrada_Banco(pedidoBancoTeste(), sorteio);
    ASSERT_TRUE(r.falhas.isEmpty()) << r.falhas.join(QLatin1Char('\n')).toStdString();
    QFile arquivo(r.arquivoRetorno);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // Dropping the final CR LF first avoids an empty last element. Splitting at LF leaves a CR on
    // the lines before the last, which is why the width check below removes it only where present.
    // Twelve lines are one header, ten details and one trailer.
    const QList<QByteArray> linhas = bytes.chopped(2).split('\n');
    ASSERT_EQ(linhas.size(), 12);
    for (const QByteArray& l : linhas)
        ASSERT_EQ(l.chopped(l.endsWith('\r') ? 1 : 0).size(), 400);
    const auto campoRetorno
        = [&](int linha, int de, int ate) { return QString::fromLatin1(linhas.at(linha).mid(de - 1, ate - de + 1)); };
    const int primeiroPago = int(std::find_if(r.boletos.cbegin(), r.boletos.cend(), [](const BoletoDoMes& b) {
        return b.pago;
    }) - r.boletos.cbegin());
    const BoletoDoMes& pago = r.boletos.at(primeiroPago);
    const int l = primeiroPago + 1;
    struct CampoEsperadoRetorno {
        int linha, de, ate;
        QString valor;
    };
    // Turns the value into cents without leading zeros: 47.03 becomes "4703", which the table pads
    // to the 13 characters "0000000004703".
    const QString valorCentavos = QString::number(pago.valor.toString(2).remove(QLatin1Char('.')).toLongLong());
    // The expected texts come from the fixture: 2-17 is type 02 with the client's CNPJ digits, and
    // 21-37 joins wallet 9, agency 3995 and account 76543-2, each padded with zeros. The record
    // number is l + 1, since records count from 1.
    const QList<CampoEsperadoRetorno> esperados {
        { 0, 1, 11, QStringLiteral("02RETORNO01") },
        { 0, 77, 94, QStringLiteral("237BRADESCO       ") },
        { 0, 95, 100, QStringLiteral("200426") },
        { l, 1, 1, QStringLiteral("1") },
        { l, 2, 17, QStringLiteral("0212345678000195") },
        { l, 21, 37, QStringLiteral("00090399500765432") },
        { l, 38, 62, pago.numeroDuplicata.rightJustified(25, QLatin1Char('0')) },
        { l, 71, 82, QString(pago.nossoNumero).remove(QLatin1Char('-')).rightJustified(12, QLatin1Char('0')) },
        { l, 109, 110, QStringLiteral("06") },
        { l, 147, 152, pago.vencimento.toString(QStringLiteral("ddMMyy")) },
        { l, 153, 165, valorCentavos.rightJustified(13, QLatin1Char('0')) },
        { l, 254, 266, valorCentavos.rightJustified(13, QLatin1Char('0')) },
        { l, 296, 301, QStringLiteral("200426") },
        { l, 395, 400, QStringLiteral("%1").arg(l + 1, 6, 10, QLatin1Char('0')) },
        { 11, 1, 7, QStringLiteral("9201237") },
        { 11, 18, 25, QStringLiteral("00000010") },
        { 11, 87, 91, QStringLiteral("00008") },
        { 11, 75, 86,
            QString::number(r.totalPago.toString(2).remove(QLatin1Char('.')).toLongLong())
                .rightJustified(12, QLatin1Char('0')) },
        { 11, 395, 400, QStringLiteral("000012") },
    };
    for (const CampoEsperadoRetorno& c : esperados)
        EXPECT_EQ(campoRetorno(c.linha, c.de, c.ate), c.valor)
            << "linha " << c.linha + 1 << " " << c.de << "-" << c.ate;

    // Reads the same file with the program's own reader, so a layout mistake shared by the writer
    // and the table above would still show. Its list holds the slips without the header, so
    // primeiroPago indexes it directly.
    const retorno::ArquivoRetorno lido = retorno::Le_Arquivo_Retorno(r.arquivoRetorno);
    ASSERT_EQ(lido.linhas.size(), 10);
    const retorno::LinhaRetorno& lidoPago = lido.linhas.at(primeiroPago);
    EXPECT_EQ(lidoPago.numeroDocumento, pago.numeroDuplicata);
    EXPECT_EQ(lidoPago.valorPago, pago.valor);
    EXPECT_EQ(lidoPago.dataCredito, QDate(2026, 4, 20));
    ASSERT_EQ(lido.totais.size(), 1);
    EXPECT_EQ(lido.totais.first().valorLiquidacao, r.totalPago);
    EXPECT_EQ(lido.totais.first().qtdeLiquidacao, 8);
}

} // namespace

} // namespace pellurix::mes
