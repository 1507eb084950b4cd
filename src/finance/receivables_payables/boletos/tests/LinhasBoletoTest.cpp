#include "finance/receivables_payables/boletos/EmissaoBoletos.h"
#include "finance/receivables_payables/boletos/tests/RemessaTeste.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "testsupport/OutraConexao.h"

namespace pellurix::teste_remessa {
namespace {

// The banks' published rules, written here apart from the program's routines.
std::string linhasDvBancoBrasil(const std::string& onzeDigitos)
{
    static const int pesos[] = { 9, 8, 7, 6, 5, 4, 3, 2 };
    int soma = 0;
    int k = 0;
    for (auto it = onzeDigitos.rbegin(); it != onzeDigitos.rend(); ++it, ++k)
        soma += (*it - '0') * pesos[k % 8];
    const int r = soma % 11;
    return r == 10 ? "X" : std::to_string(r);
}

// Days from 07/10/1997 in four digits, starting again at 1000 after 9999.
std::string linhasFator(const QDate& vencimento)
{
    qint64 dias = std::max<qint64>(0, QDate(1997, 10, 7).daysTo(vencimento));
    if (dias >= 1000)
        dias = (dias - 1000) % 9000 + 1000;
    return QStringLiteral("%1").arg(dias, 4, 10, QLatin1Char('0')).toStdString();
}

// Bank, currency, the general check digit (modulo 11, weights 2 to 9 from the right; 0, 10 and 11 give 1),
// factor, value and free field.
std::string linhasCodigoBarras(
    const std::string& banco, const QDate& vencimento, const std::string& valor10, const std::string& campoLivre)
{
    const std::string semDigito = banco + "9" + linhasFator(vencimento) + valor10 + campoLivre;
    int soma = 0;
    int peso = 2;
    for (auto it = semDigito.rbegin(); it != semDigito.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    return banco + "9" + std::to_string(d == 0 || d == 10 || d == 11 ? 1 : d) + semDigito.substr(4);
}

using LinhasBoleto = RemessaBanco;

// Every field a slip row gets for its bank, row by row: nosso número in its forms, wallet, acceptance, the bar code
// with its free field and due-date factor, and the typed line that gives the bar code back.
TEST_F(LinhasBoleto, CamposDoBoletoPorBanco)
{
    config("Financeiro-422-NossoNumero", QStringLiteral("500"));
    struct Linha {
        qint64 ordem;
        QDate vencimento;
        std::string nossoNumero; // NossoNumero
        std::string comDigito; // NossoNr_Com_DAC
        std::string impresso; // what the print leaves in NOSSO_NUMERO
        std::string campoLivre;
    };
    const std::string bb12345 = "12345612345";
    const std::string b1234 = "00000001234";
    const std::string b2 = "00000000002";
    const std::string dv1234(1, dvBradesco("09", b1234));
    const std::string safra501 = "00000501" + std::string(1, dvSafra("00000501"));
    const std::string safra502 = "00000502" + std::string(1, dvSafra("00000502"));
    const std::string safra503 = "00000503" + std::string(1, dvSafra("00000503"));
    const struct {
        QString banco;
        const char* carteira;
        const char* aceite;
        const char* usoBanco;
        std::vector<Linha> linhas;
    } casos[] = {
        { kBancoBrasil, "18", "N", "",
            { { 12345, QDate(2026, 12, 14), bb12345, bb12345 + "-" + linhasDvBancoBrasil(bb12345),
                "12345612345-" + linhasDvBancoBrasil(bb12345), bb12345 + "1234" + "00012345" + "18" } } },
        { kBradesco, "9", "A", "8650",
            { { 1234, QDate(2024, 3, 15), b1234, b1234 + "-" + dv1234, "1234-" + dv1234,
                  "3995"
                  "09" + b1234
                      + "0076543"
                        "0" },
                // The remainder 1 gives "P"; a due date before the factor's base gives 0000.
                { 2, QDate(1997, 10, 6), b2, b2 + "-P", "2-P",
                    "3995"
                    "09" + b2
                        + "0076543"
                          "0" } } },
        { kSafra, "1", "N", "8650",
            { { 1, QDate(2025, 2, 22), "00000501", "00000501-" + safra501.substr(8), "501-" + safra501.substr(8),
                  "7"
                  "00150"
                  "00012345"
                  "6" + safra501
                      + "2" },
                { 2, QDate(2025, 2, 21), "00000502", "00000502-" + safra502.substr(8), "502-" + safra502.substr(8),
                    "7"
                    "00150"
                    "00012345"
                    "6" + safra502
                        + "2" },
                { 3, QDate(2024, 3, 15), "00000503", "00000503-" + safra503.substr(8), "503-" + safra503.substr(8),
                    "7"
                    "00150"
                    "00012345"
                    "6" + safra503
                        + "2" } } },
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.banco.toStdString());
        QList<LinhaBoleto> linhas;
        for (const Linha& l : caso.linhas) {
            LinhaBoleto linha;
            linha.boleto = boleto(l.ordem, 9001);
            linha.boleto.vencimento = l.vencimento;
            linha.codigoBanco = caso.banco;
            linhas << linha;
        }
        EXPECT_EQ(Prepara_Linhas_Boleto(caso.banco, linhas).toString(2), QString::number(150 * linhas.size()) + ".00");
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            const Linha& esperado = caso.linhas.at(size_t(i));
            const LinhaBoleto& l = linhas.at(i);
            const CodigosBoleto& c = l.boleto.codigos;
            SCOPED_TRACE(esperado.ordem);
            EXPECT_EQ(c.nossoNumero.toStdString(), esperado.nossoNumero);
            EXPECT_EQ(c.nossoNumeroComDigito.toStdString(), esperado.comDigito);
            EXPECT_EQ(c.dacNossoNumero.toStdString(), esperado.comDigito.substr(esperado.comDigito.size() - 1));
            EXPECT_EQ(Nosso_Numero_Impresso(c).toStdString(), esperado.impresso);
            EXPECT_EQ(c.codigoBarras.toStdString(),
                linhasCodigoBarras(caso.banco.toStdString(), esperado.vencimento, "0000015000", esperado.campoLivre));
            EXPECT_EQ(Codigo_Barras_Da_Linha(c.linhaDigitavel), c.codigoBarras);
            EXPECT_EQ(c.linhaDigitavel.size(), 58);
            EXPECT_EQ(l.codigoBanco, caso.banco);
            EXPECT_EQ(l.carteira.toStdString(), caso.carteira);
            EXPECT_EQ(l.aceite.toStdString(), caso.aceite);
            EXPECT_EQ(l.usoBanco.toStdString(), caso.usoBanco);
        }
    }
    // The Safra counter moves only when a remittance is written.
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-422-NOSSONUMERO'")),
        QStringLiteral("500"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// Bradesco numbering its own slips: check digit 0 on every slip, the print stores "1234-0". Banco do Brasil: an
// ORDEM of six digits does not fit the five after the convênio and is refused, never cut into another number.
TEST_F(LinhasBoleto, BancoNumeraOuOrdemGrandeDemais)
{
    config("Financeiro-Respons_NossoNumero", QStringLiteral("1"));
    QList<LinhaBoleto> linhas(1);
    linhas[0].boleto = boleto(1234, 9001);
    Prepara_Linhas_Boleto(kBradesco, linhas);
    EXPECT_EQ(linhas.at(0).boleto.codigos.dacNossoNumero, QStringLiteral("0"));
    EXPECT_EQ(Nosso_Numero_Impresso(linhas.at(0).boleto.codigos), QStringLiteral("1234-0"));

    QList<LinhaBoleto> grandes(1);
    grandes[0].boleto = boleto(123456, 9001);
    try {
        Prepara_Linhas_Boleto(kBancoBrasil, grandes);
        ADD_FAILURE() << "a six-digit ORDEM was accepted";
    } catch (const Erro& e) {
        EXPECT_TRUE(textoDoErro(e).contains(QStringLiteral("123456"))) << textoDoErro(e).toStdString();
    }
}

// The slips of receivables 1 and 2 printed while another workstation holds receivable 2 and commits: a settlement
// (an update) makes the recording wait and run again, both slips recorded; a deletion leaves receivable 1's slip
// recorded and tells in words that DUP2's slip is void. No database text reaches the user either way.
TEST_F(LinhasBoleto, NossoNumeroComOutraEstacaoNoDocumento)
{
    const struct {
        const char* outra;
        bool gravado;
        const char* nossosNumeros;
        const char* caixa;
    } casos[] = {
        { "UPDATE DUP_REC SET HISTORICO = 'BAIXANDO' WHERE ORDEM = 2", true, "1:237,2:237",
            "Gravado campo NOSSO_NUMERO com sucesso" },
        { "DELETE FROM DUP_REC WHERE ORDEM = 2", false, "1:237",
            "Outra estação excluiu o documento DUP2 depois que os boletos foram mostrados: o boleto dele não vale" },
    };
    for (const auto& caso : casos) {
        executarSql({ "update DUP_REC set NOSSO_NUMERO = null, CODIGO_PORTADOR = null" });
        QList<LinhaBoleto> linhas;
        for (const qint64 ordem : { 1, 2 }) {
            LinhaBoleto l;
            l.boleto = *Boleto_Do_Receber(ordem, kBradesco);
            linhas << l;
        }
        Prepara_Linhas_Boleto(kBradesco, linhas);
        mensagens().limpar();
        mensagens().responder(RespOK);
        bool gravado = false;
        {
            const teste::OutraConexaoSegura outra(
                caminhoBanco(), QString::fromUtf8(caso.outra), std::chrono::milliseconds(300));
            gravado = Grava_Nosso_Numero_Impresso(linhas, kBradesco);
            EXPECT_TRUE(outra.erro().isEmpty()) << outra.erro().toStdString();
        }
        QStringList caixas;
        for (const auto& r : mensagens().registros())
            caixas << r.texto;
        EXPECT_EQ(gravado, caso.gravado) << caso.outra << ": " << caixas.join(u'|').toStdString();
        ASSERT_EQ(caixas.size(), 1) << caixas.join(u'|').toStdString();
        EXPECT_TRUE(caixas.first().startsWith(QString::fromUtf8(caso.caixa))) << caixas.first().toStdString();
        EXPECT_EQ(valor(QStringLiteral("select LIST(ORDEM || ':' || CODIGO_PORTADOR, ',') from (select * from "
                                       "DUP_REC where NOSSO_NUMERO is not null order by ORDEM)")),
            QString::fromUtf8(caso.nossosNumeros))
            << caso.outra;
    }
}

} // namespace
} // namespace pellurix::teste_remessa
