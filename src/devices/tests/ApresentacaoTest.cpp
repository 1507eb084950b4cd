// The presentation coupon printer: the bytes it writes to the fiscal printer's port.
#include "devices/apresentacao/ImpressoraApresentacao.h"
#include "devices/tests/ImpressoraTeste.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"

#include <QFile>
#include <QRegularExpression>

namespace pellurix {
namespace {

class ImpressoraApresentacao : public ComImpressoraSimulada {
protected:
    void SetUp() override
    {
        ComImpressoraSimulada::SetUp();
        if (HasFatalFailure())
            return;
        impressora = &usarImpressora(EcfBematech);
        Reinicia_Cabecalho_Apresentacao();
        // Outside 1 to 10 the port is none: the presentation printer writes to LPT1.
        sessao().ConfigLocalMaq.iPortaImpressoraFiscal = 11;
        QFile::remove(saida());
        plataforma::fixarRelogio(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 3)));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-APRESENTACAO"), QStringLiteral("S"), {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Imp_Fiscal-Rodape_1"), QStringLiteral("VOLTE SEMPRE"), {}));
        ASSERT_TRUE(ConfigGrava(QStringLiteral("Imp_Fiscal-Rodape_2"), QString(), {}));
    }
    void TearDown() override
    {
        plataforma::fixarRelogio({});
        ComImpressoraSimulada::TearDown();
    }
    void modelo(const char* m)
    {
        ASSERT_TRUE(ConfigGrava(QStringLiteral("AA_DEMO-MODELO_APRESENTACAO"), QString::fromLatin1(m), {}));
    }
    ImpressoraFiscalSimulada* impressora = nullptr;
    static QString saida() { return plataforma::caminhoLocal(QStringLiteral("LPT1")); }
    // What the port received, the simulated coupon number masked.
    static QByteArray recebido()
    {
        QFile f(saida());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QString texto = QString::fromLatin1(f.readAll());
        texto.replace(QRegularExpression(QStringLiteral("COO:\\d{6}")), QStringLiteral("COO:######"));
        return texto.toLatin1();
    }
};

QByteArray linha(const char* texto, int largura = 48)
{
    return QByteArray(texto).leftJustified(largura, ' ') + "\r\n";
}

const QByteArray kCabecalho = linha("            APRESENTACAO DE SISTEMA             ")
    + linha("        ENDERECO TAL, NR. TAL, SALA TAL         ");
const QByteArray kDataHora = "14/12/26v09:05:03      GNF:000000     COO:######";
const QByteArray kTitulo = "\x1BW1    CUPOM NAO FISCAL    \r\n\x1BW0";
const QByteArray kItem = QByteArray("ITEM   CODIGO            DESCRICAO").leftJustified(48, ' ');
const QByteArray kValores = QByteArray("      QTDxUNITARIO       ST          VALOR( R$)").leftJustified(48, ' ');

// Model MI: one line a call; the header only once in the run; the payment lines and the footer after it.
TEST_F(ImpressoraApresentacao, ModeloMIBytesExatos)
{
    modelo("MI");
    ASSERT_TRUE(ECF_AbreCupom(QStringLiteral("1"), nullptr, QString()));
    ASSERT_TRUE(ECF_AbreCupom(QStringLiteral("1"), nullptr, QString()));
    ASSERT_TRUE(ECF_EfetuaFormaPagamento(QStringLiteral("1"), 1, nullptr, QStringLiteral("01"),
        QStringLiteral("DINHEIRO"), QStringLiteral("TROCO NA GAVETA"), Decimal::fromString(u"1234.5")));
    ASSERT_TRUE(ECF_TerminaFechamentoCupom(nullptr, QStringLiteral("1"), QString(), QString()));
    const QByteArray traco = QByteArray(48, '-') + "\r\n";
    const QByteArray esperado = kCabecalho + linha("            BAIRRO : XX GOIANIA - GO            ")
        + linha("             INSC : 99999999/999-99             ") + kDataHora + "\r\n" + kTitulo + kItem + "\r\n"
        + "\x1B-1" + kValores
        + "\r\n\x1B-0"
        // The payment: both amounts end in column 48.
        + traco + "DINHEIRO                                 1234,50\r\n" + linha("TROCO NA GAVETA")
        + "VALOR RECEBIDO R$                        1234,50\r\n"
        + traco
        // The footer; a blank text is two line breaks.
        + traco + linha("                  VOLTE SEMPRE                  ") + "\r\n\r\n" + traco
        + "\r\n\r\n\r\n\r\n\r\n\r\n";
    EXPECT_EQ(recebido(), esperado);
    EXPECT_TRUE(CabecalhoImpresso());
    EXPECT_TRUE(impressora->operacoes().isEmpty());
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// Model CI: the five header lines in one call and the two column titles in another, both underlined.
TEST_F(ImpressoraApresentacao, ModeloCIEmDuasEscritas)
{
    modelo("CI");
    ASSERT_TRUE(ECF_AbreCupom(QStringLiteral("1"), nullptr, QString()));
    const QByteArray esperado = kCabecalho + linha("          BAIRRO : XXX CIDADE TAL - UF          ")
        + linha("              INSC : 99999999/999-99              ", 50) + kDataHora + "\r\n" + kTitulo + "\x1B-1"
        + kItem + "\r\n" + kValores + "\r\n\x1B-0";
    EXPECT_EQ(recebido(), esperado);
}

} // namespace
} // namespace pellurix
