/*
 * Builds the 400-character lines of a Bradesco remittance: one header, two records for each slip
 * and one closing line. Every line ends with its sequence number at positions 395-400, taken from
 * a counter that the caller carries through the calls. The two records of a slip draw account data
 * and nosso número from the same sources, so they name the same slip. The header's number is
 * fixed, which is why the counter starts at 1 and the header must come first.
 */
#include "finance/receivables_payables/boletos/ContaBoleto.h"
#include "finance/receivables_payables/boletos/LayoutRemessa.h"
#include "shared/core/Erros.h"
#include "shared/texto/Texto.h"

// Bradesco: CNAB 400, a transaction (type 1) and a message (type 2) per slip.
namespace pellurix {

namespace {
using enum TipoCampoRemessa;

// The account settings as numbers; a text that is no number stops the run with its name.
struct ContaBradesco {
    qint64 carteira;
    qint64 agencia;
    qint64 conta;
    qint64 digito;
};

// Both records of a slip read the account through this function, so a change here reaches the
// transaction and the message alike.
ContaBradesco conta(const ConfiguracaoBoleto& c)
{
    return { Carteira_Bradesco(c).toLongLong(), Agencia_Remessa_Bradesco(c).toLongLong(),
        Conta_Boleto(c).toLongLong(), Digito_Conta_Boleto(c).toLongLong() };
}

// Going through a number drops leading zeros, so they are put back to the width of the field:
// agency 123 in five positions becomes "00123".
QString z(qint64 n, int largura)
{
    return Completa_Zeros_Esquerda(QString::number(n), largura);
}

QString registro6(int registro)
{
    return z(registro, 6);
}

// Here the counter numbers the lines of the file, header and closing line included, and not only
// the details.
class LayoutBradesco final : public LayoutRemessa {
public:
    int largura() const override { return 400; }
    // The header has already used number 000001, so the first transaction becomes 2 after the
    // increment.
    int contadorInicial() const override { return 1; }
    QStringList cabecalho(const ContextoRemessa& ctx) const override
    {
        return { Monta_Linha(Bradesco_Header(ctx), 400) };
    }
    QStringList detalhe(
        const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& c, int& contador) const override
    {
        QStringList linhas;
        // The message has to follow its transaction directly: the first slip takes numbers 2 and
        // 3, the second 4 and 5. Separate statements keep the two increments in this order.
        linhas << Monta_Linha(Bradesco_Transacao(ctx, b, c, ++contador), 400);
        linhas << Monta_Linha(Bradesco_Mensagem(ctx, b, ++contador), 400);
        return linhas;
    }
    QStringList rodape(const ContextoRemessa&, const QList<BoletoRemessa>&, int& contador) const override
    {
        // The closing line is a numbered line itself, so the counter moves once more: with three
        // slips the details end at 7 and this line is 8.
        return { Monta_Linha(Trailler_400(++contador), 400) };
    }
};
} // namespace

// The class is local to this source, so this function is the way to obtain it; the caller owns the
// result.
std::unique_ptr<LayoutRemessa> criarLayoutBradesco()
{
    return std::make_unique<LayoutBradesco>();
}

// The sequence number is written as a constant and has to match the starting value of the counter.
// The date uses a two-digit year, as the other date fields of this layout formatted here do.
RegistroRemessa Bradesco_Header(const ContextoRemessa& ctx)
{
    return { campo(1, Num, QStringLiteral("0")), campo(2, Num, QStringLiteral("1")),
        campo(3, 9, Txt, QStringLiteral("REMESSA")), campo(10, 11, Num, QStringLiteral("01")),
        campo(12, 26, Txt, QStringLiteral("COBRANCA")), campo(27, 46, Num, Ajusta_Numero(ctx.config.codigoEmpresa, 20)),
        campo(47, 76, Txt, ctx.config.empresaNome), campo(77, 79, Num, kBradesco), campo(80, 94, Txt, ctx.banco.nome),
        campo(95, 100, Txt, ctx.agora.date().toString(QStringLiteral("ddMMyy"))), campo(101, 108, Txt, {}),
        campo(109, 110, Txt, ctx.banco.identificacaoSistema),
        campo(111, 117, Num, Ajusta_Numero(QString::number(ctx.numeroRemessa), 7)), campo(118, 394, Txt, {}),
        campo(395, 400, Num, QStringLiteral("000001")) };
}

// Holds the data of the slip and of the payer in one record, where the Banco do Brasil layout
// spreads them over segments P and Q.
RegistroRemessa Bradesco_Transacao(
    const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& cli, int registro)
{
    const ConfiguracaoBoleto& c = ctx.config;
    const ContaBradesco k = conta(c);
    // The text is divided by position: the first 11 characters go to 71-81 and the twelfth, the
    // check digit, to 82. It must therefore come without a separator, since a hyphen would land in
    // the digit's place.
    const QString nosso = b.codigos.nossoNumeroArquivo;
    // The same protest code fills positions 157-158 and is passed to the calculation of the term
    // at 159-160, so the two fields depend on one value.
    const QString primeira = Codigo_Protesto(c);
    // One text holds both parts: the first three characters are the bank (140-142) and the next
    // five the agency (143-147).
    const QString cobradora = Banco_Agencia_Cobradora(1, kBradesco, {});
    return { campo(1, Num, QStringLiteral("1")), campo(2, 6, Txt, QStringLiteral("00000")),
        campo(7, Txt, QStringLiteral("0")), campo(8, 12, Txt, QStringLiteral("00000")),
        campo(13, 19, Txt, QStringLiteral("0000000")), campo(20, Txt, QStringLiteral("0")),
        campo(21, 37, Txt, Identificacao_Empresa_Banco(237, k.carteira, k.agencia, k.conta, k.digito)),
        campo(38, 62, Num, b.numDoc.left(25)), campo(63, 65, Txt, QStringLiteral("000")),
        campo(66, 70, Num, QStringLiteral("00000")), campo(71, 81, Txt, nosso.left(11)),
        campo(82, Txt, nosso.mid(11, 1)), campo(83, 92, Num, {}), campo(93, Num, c.emissorPapeleta),
        campo(94, Txt, QStringLiteral("N")), campo(95, 104, Txt, {}), campo(105, Txt, {}),
        campo(106, Num, c.responsavelAvisoDebito), campo(107, 108, Txt, {}), campo(109, 110, Num, QStringLiteral("01")),
        campo(111, 120, Txt, Somente_Numeros_Zeros(b.numDoc, 7)),
        campo(121, 126, Txt, Data_Vencimento_Remessa(kBradesco, 1, b.vencimento)),
        campo(127, 139, Num, Formata_Valor_Remessa(kBradesco, QStringLiteral("R"), b.valorDoc)),
        campo(140, 142, Num, cobradora.left(3)), campo(143, 147, Num, cobradora.mid(3, 5)),
        campo(148, 149, Num, Especie_Titulo_Remessa(kBradesco)), campo(150, Txt, Aceite_Remessa(c)),
        campo(151, 156, Txt, b.dataEmissao.toString(QStringLiteral("ddMMyy"))), campo(157, 158, Num, primeira),
        campo(159, 160, Num, Prazo_Protesto(c, QStringLiteral("01"), primeira)),
        campo(161, 173, Num, Formata_Valor_Remessa(kBradesco, QStringLiteral("R"), b.jurosPorDia)),
        campo(174, 179, Txt, QStringLiteral("000000")), campo(180, 192, Num, {}), campo(193, 205, Num, {}),
        campo(206, 218, Num, {}), campo(219, 220, Num, Tipo_Inscricao(kBradesco, cli.cgcCpf)),
        campo(221, 234, Num, Numero_Inscricao(kBradesco, cli.cgcCpf)), campo(235, 274, Txt, cli.nome),
        campo(275, 314, Txt, cli.endereco), campo(315, 326, Txt, {}), campo(327, 331, Num, Cep_Prefixo(cli.cep)),
        campo(332, 334, Num, Cep_Sufixo(cli.cep)), campo(335, 394, Txt, {}),
        campo(395, 400, Num, registro6(registro)) };
}

// Sends the first four instructions in fields of 80 positions. The wallet, agency, account and
// nosso número at the end repeat those of the transaction before it, so both records must be built
// from the same slip and settings.
RegistroRemessa Bradesco_Mensagem(const ContextoRemessa& ctx, const BoletoRemessa& b, int registro)
{
    const ContaBradesco k = conta(ctx.config);
    const QString nosso = b.codigos.nossoNumeroArquivo;
    return { campo(1, Num, QStringLiteral("2")), campo(2, 81, Txt, b.instrucao(1)), campo(82, 161, Txt, b.instrucao(2)),
        campo(162, 241, Txt, b.instrucao(3)), campo(242, 321, Txt, b.instrucao(4)),
        campo(322, 366, Num, {}), // second and third discounts, not offered: zeros as the bank's layout reads them
        campo(367, 369, Num, z(k.carteira, 3)), campo(370, 374, Num, z(k.agencia, 5)),
        campo(375, 381, Num, z(k.conta, 7)), campo(382, Num, z(k.digito, 1)), campo(383, 393, Txt, nosso.left(11)),
        campo(394, Txt, nosso.mid(11, 1)), campo(395, 400, Num, registro6(registro)) };
}

} // namespace pellurix
