/*
 * Builds the 400-character lines of a Safra collection remittance from the run's context, the
 * slips and their clients. The layout class ties three record tables together: a header, one
 * transaction per slip and a trailer, each turned into a line by Monta_Linha. The caller holds the
 * record counter; it has to start at contadorInicial() and pass through detalhe and rodape in file
 * order, because both raise it and write the new value in positions 395 to 400. Positions 392 to
 * 394 of the three record types carry the remittance number, so one context must serve the whole
 * file.
 */
#include "finance/receivables_payables/boletos/ContaBoleto.h"
#include "finance/receivables_payables/boletos/LayoutRemessa.h"
#include "shared/texto/Texto.h"

// Safra: CNAB 400, one transaction (type 1) per slip, no message record.
namespace pellurix {

namespace {
using enum TipoCampoRemessa;

// The bank's name as Safra's layout spells it in the header (the slip prints the short name).
const QString kNomeBancoRemessa = QStringLiteral("BANCO SAFRA");

class LayoutSafra final : public LayoutRemessa {
public:
    int largura() const override { return 400; }
    // Safra_Header writes its own number as the fixed text 000001 and cabecalho leaves the counter
    // alone, so starting at 1 gives the first transaction number 2.
    int contadorInicial() const override { return 1; }
    QStringList cabecalho(const ContextoRemessa& ctx) const override { return { Monta_Linha(Safra_Header(ctx), 400) }; }
    QStringList detalhe(
        const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& c, int& contador) const override
    {
        // Raised before use, so the counter holds the number of the last line built: three slips
        // get 2, 3 and 4, and the trailer then takes 5.
        return { Monta_Linha(Safra_Transacao(ctx, b, c, ++contador), 400) };
    }
    // The list has to hold the same slips that went through detalhe, since the title count and the
    // total come from it and not from the counter.
    QStringList rodape(const ContextoRemessa& ctx, const QList<BoletoRemessa>& boletos, int& contador) const override
    {
        Decimal total;
        // Each amount is rounded to cents before it is added, so the total is the sum of rounded
        // amounts. Two slips of 10.005 give 10.01 + 10.01 = 20.02, where rounding only their sum
        // would give 20.01.
        for (const BoletoRemessa& b : boletos)
            total += b.valorDoc.arredondado(2, Arredondamento::MeioParaCima);
        return { Monta_Linha(Safra_Trailler(ctx, int(boletos.size()), total, ++contador), 400) };
    }
};
} // namespace

// The class stays hidden in the unnamed namespace; callers own the object and reach it through the
// LayoutRemessa interface alone.
std::unique_ptr<LayoutRemessa> criarLayoutSafra()
{
    return std::make_unique<LayoutSafra>();
}

RegistroRemessa Safra_Header(const ContextoRemessa& ctx)
{
    // A campo with one position fills a single character, with two it fills that range, both ends
    // included. The ranges run from 1 to 400 without a gap, so widening a field means moving those
    // after it.
    return { campo(1, Num, QStringLiteral("0")), campo(2, Num, QStringLiteral("1")),
        campo(3, 9, Txt, QStringLiteral("REMESSA")), campo(10, 11, Num, QStringLiteral("01")),
        campo(12, 19, Txt, QStringLiteral("COBRANCA")), campo(20, 26, Txt, {}),
        campo(27, 40, Num, Ajusta_Numero(ctx.config.codigoEmpresa, 14)), campo(41, 46, Txt, {}),
        campo(47, 76, Txt, ctx.config.empresaNome.left(30)), campo(77, 79, Num, kSafra),
        campo(80, 90, Txt, kNomeBancoRemessa), campo(91, 94, Txt, {}),
        campo(95, 100, Txt, ctx.agora.date().toString(QStringLiteral("ddMMyy"))), campo(101, 391, Txt, {}),
        campo(392, 394, Num, Ajusta_Numero(QString::number(ctx.numeroRemessa), 3)),
        campo(395, 400, Num, QStringLiteral("000001")) };
}

RegistroRemessa Safra_Transacao(
    const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& cli, int registro)
{
    const ConfiguracaoBoleto& c = ctx.config;
    // Only a day count above zero turns protest on: 5 days then put "05" in positions 106 to 107,
    // otherwise they hold "00".
    const bool protesta = Inteiro_Ou_Zero(c.diasProtesto) > 0;
    const QString multa = Multa_Safra(c, b.vencimento);
    // The company's registration (2 to 17) and the client's (219 to 234) go through the same two
    // routines. The preparation must have filled b.codigos beforehand, because positions 63 to 71
    // are taken from it as it stands.
    return { campo(1, Num, QStringLiteral("1")), campo(2, 3, Num, Tipo_Inscricao(kSafra, c.empresaCgc)),
        campo(4, 17, Num, Numero_Inscricao(kSafra, c.empresaCgc)),
        campo(18, 31, Num,
            Identificacao_Empresa_Banco(422, 0, Agencia_Boleto(c).toLongLong(), Conta_Boleto(c).toLongLong(),
                Digito_Conta_Boleto(c).toLongLong())),
        campo(32, 37, Txt, {}), campo(38, 62, Txt, {}), campo(63, 71, Num, b.codigos.nossoNumeroArquivo),
        campo(72, 101, Txt, {}), campo(102, Num, QStringLiteral("0")),
        campo(103, 104, Num, Codigo_Moeda_Remessa(kSafra)), campo(105, Txt, {}),
        campo(106, 107, Txt,
            protesta ? Completa_Zeros_Esquerda(QString::number(Inteiro_Ou_Zero(c.diasProtesto)), 2)
                     : QStringLiteral("00")),
        campo(108, Txt, Codigo_Carteira_Remessa(kSafra)), campo(109, 110, Num, QStringLiteral("01")),
        campo(111, 120, Txt, b.numDoc.left(10)), campo(121, 126, Num, b.vencimento.toString(QStringLiteral("ddMMyy"))),
        campo(127, 139, Num, Formata_Valor_Remessa(kSafra, QStringLiteral("R"), b.valorDoc)),
        campo(140, 142, Num, kSafra), campo(143, 147, Txt, Agencia_Boleto(c)),
        campo(148, 149, Num, Especie_Titulo_Remessa(kSafra)), campo(150, Txt, Aceite_Remessa(c)),
        campo(151, 156, Num, b.dataEmissao.toString(QStringLiteral("ddMMyy"))),
        campo(157, 158, Txt, Codigo_Protesto(c)), campo(159, 160, Txt, Instrucao_Protesto_Dias(c)),
        campo(161, 173, Num, Formata_Valor_Remessa(kSafra, QStringLiteral("R"), b.jurosPorDia)),
        campo(174, 179, Num, QStringLiteral("000000")), campo(180, 192, Num, {}), campo(193, 205, Num, {}),
        campo(206, 218, Num, multa), campo(219, 220, Txt, Tipo_Inscricao(kSafra, cli.cgcCpf)),
        campo(221, 234, Num, Numero_Inscricao(kSafra, cli.cgcCpf)), campo(235, 274, Txt, cli.nome),
        campo(275, 314, Txt, cli.endereco), campo(315, 324, Txt, cli.bairro), campo(325, 326, Txt, {}),
        campo(327, 331, Txt, Cep_Prefixo(cli.cep)), campo(332, 334, Txt, Cep_Sufixo(cli.cep)),
        campo(335, 349, Txt, cli.cidade), campo(350, 351, Txt, cli.estado), campo(352, 381, Txt, {}),
        campo(382, 388, Txt, {}), campo(389, 391, Txt, {}),
        campo(392, 394, Txt, Ajusta_Numero(QString::number(ctx.numeroRemessa), 3)),
        campo(395, 400, Txt, Completa_Zeros_Esquerda(QString::number(registro), 6)) };
}

RegistroRemessa Safra_Trailler(const ContextoRemessa& ctx, int titulos, const Decimal& total, int registro)
{
    // The count and total describe the titles, while the last field numbers this line itself: with
    // three slips the count is 3 and the record number 000005.
    return { campo(1, Num, QStringLiteral("9")), campo(2, 368, Txt, {}), campo(369, 376, Num, QString::number(titulos)),
        campo(377, 391, Num, Formata_Valor_Remessa(kSafra, QStringLiteral("R"), total)),
        campo(392, 394, Num, Ajusta_Numero(QString::number(ctx.numeroRemessa), 3)),
        campo(395, 400, Num, Completa_Zeros_Esquerda(QString::number(registro), 6)) };
}

} // namespace pellurix
