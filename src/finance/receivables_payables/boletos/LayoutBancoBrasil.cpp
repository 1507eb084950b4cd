/*
 * Builds the 240-character lines of a Banco do Brasil remittance from field lists that give each
 * value its positions. The layout class asks for two header lines, then four segments for each
 * slip, then two trailer lines, and Monta_Linha turns each field list into text. A counter owned
 * by the caller links these calls: the segments take their numbers from it and the trailers derive
 * their record totals from it. The calls must therefore run in that order with the same counter,
 * and the record builders themselves keep no state.
 */
#include "finance/receivables_payables/boletos/ContaBoleto.h"
#include "finance/receivables_payables/boletos/LayoutRemessa.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

// Banco do Brasil: FEBRABAN CNAB 240, version 030, one batch (0001) of segments P, Q, R and S per slip.
namespace pellurix {

namespace {
using enum TipoCampoRemessa;

// The headers give the registration type a single position (18), so leading zeros are dropped: a
// "02" would go in as "2".
QString inscricaoEmpresa(const ContextoRemessa& ctx)
{
    return Retira_Zeros_Esquerda(Tipo_Inscricao(kBancoBrasil, ctx.config.empresaCgc));
}

QString valor(const Decimal& v)
{
    return Formata_Valor_Remessa(kBancoBrasil, QStringLiteral("R"), v);
}

// Segment P writes this text twice, at 63-77 and at 196-220. Both fields are wider than ten
// characters, so the cut is made here and keeps the two equal; a longer document number loses its
// end.
QString documento(const BoletoRemessa& b)
{
    return b.numDoc.left(10);
}

// Day, month and four-digit year, eight characters for the eight-position date fields. An invalid
// date gives an empty text.
QString data(const QDate& d)
{
    return d.toString(QStringLiteral("ddMMyyyy"));
}

// The seven fields every detail segment begins with.
RegistroRemessa inicioSegmento(int registro, const char* letra)
{
    return { campo(1, 3, Num, kBancoBrasil), campo(4, 7, Num, QStringLiteral("0001")),
        campo(8, Num, QStringLiteral("3")), campo(9, 13, Num, QString::number(registro)),
        campo(14, Txt, QString::fromLatin1(letra)), campo(15, Txt, {}), campo(16, 17, Num, QStringLiteral("01")) };
}

// The common beginning covers positions 1 to 17, so the fields appended here have to start at 18.
// The first list is taken by value and extended, which leaves the caller's own list unchanged.
RegistroRemessa junta(RegistroRemessa inicio, std::initializer_list<TD_CAMPO_INFO> resto)
{
    inicio.insert(inicio.end(), resto.begin(), resto.end());
    return inicio;
}

// Joins the record builders below into the sequence of a file. It holds no data of its own:
// everything comes from the context, the slip, the client and the counter passed to each call.
class LayoutBancoBrasil final : public LayoutRemessa {
public:
    int largura() const override { return 240; }
    // Only detail segments are counted. Starting at 0 and incrementing before use numbers the
    // first segment 1; the headers and trailers are added later as constants in the trailer
    // totals.
    int contadorInicial() const override { return 0; }
    QStringList cabecalho(const ContextoRemessa& ctx) const override
    {
        return { Monta_Linha(BB_Header_Arquivo(ctx), 240), Monta_Linha(BB_Header_Lote(ctx), 240) };
    }
    QStringList detalhe(
        const ContextoRemessa& ctx, const BoletoRemessa& b, const ClienteRemessa& c, int& contador) const override
    {
        QStringList linhas;
        // Each segment takes the next number, so the first slip uses 1 to 4 and the second 5 to 8.
        // The increments stand in separate statements, which fixes their order. Segments Q, R and
        // S carry no nosso número, so their place right after their P is what ties them to the
        // slip.
        linhas << Monta_Linha(BB_Segmento_P(ctx, b, ++contador), 240);
        linhas << Monta_Linha(BB_Segmento_Q(ctx, c, ++contador), 240);
        linhas << Monta_Linha(BB_Segmento_R(ctx, b, ++contador), 240);
        linhas << Monta_Linha(BB_Segmento_S(ctx, b, ++contador), 240);
        return linhas;
    }
    QStringList rodape(const ContextoRemessa&, const QList<BoletoRemessa>&, int& contador) const override
    {
        // The counter is passed on without an increment, because both trailers need the number of
        // segments written and not a number of their own.
        return { Monta_Linha(BB_Trailler_Lote(contador), 240), Monta_Linha(BB_Trailler_Arquivo(contador), 240) };
    }
};
} // namespace

std::unique_ptr<LayoutRemessa> criarLayoutBancoBrasil()
{
    return std::make_unique<LayoutBancoBrasil>();
}

// Batch 0000 and record type 0 mark the file's opening line. Date and time come from the one
// moment held in the context, so they cannot fall on different sides of midnight.
RegistroRemessa BB_Header_Arquivo(const ContextoRemessa& ctx)
{
    const ConfiguracaoBoleto& c = ctx.config;
    return { campo(1, 3, Num, kBancoBrasil), campo(4, 7, Num, QStringLiteral("0000")),
        campo(8, Num, QStringLiteral("0")), campo(9, 17, Txt, {}), campo(18, Num, inscricaoEmpresa(ctx)),
        campo(19, 32, Num, Somente_Digitos(c.empresaCgc)), campo(33, 52, Txt, Convenio_Banco_Brasil(c)),
        campo(53, 57, Num, Agencia_Boleto(c)), campo(58, Txt, Digito_Apos_Hifen(c.agencia)),
        campo(59, 70, Num, Conta_Boleto(c)), campo(71, Txt, Digito_Conta_Boleto(c)), campo(72, Txt, {}),
        campo(73, 102, Txt, c.empresaNome), campo(103, 132, Txt, ctx.banco.nome), campo(133, 142, Txt, {}),
        campo(143, Num, QStringLiteral("1")), campo(144, 151, Num, data(ctx.agora.date())),
        campo(152, 157, Num, ctx.agora.time().toString(QStringLiteral("HHmmss"))),
        campo(158, 163, Num, QString::number(ctx.numeroRemessa)), campo(164, 166, Num, QStringLiteral("030")),
        campo(167, 171, Num, {}), campo(172, 191, Txt, {}), campo(192, 211, Txt, {}), campo(212, 222, Txt, {}),
        campo(223, 225, Txt, QStringLiteral("CSP")), campo(226, 228, Num, {}), campo(229, 230, Txt, {}),
        campo(231, 240, Txt, {}) };
}

// Repeats the company and account data of the file header, but from the agreement onwards one
// position further right, because the registration number takes 15 positions here (19-33) against
// 14 there (19-32). Positions copied from one header to the other would be off by one.
RegistroRemessa BB_Header_Lote(const ContextoRemessa& ctx)
{
    const ConfiguracaoBoleto& c = ctx.config;
    return { campo(1, 3, Num, kBancoBrasil), campo(4, 7, Num, QStringLiteral("0001")),
        campo(8, Num, QStringLiteral("1")), campo(9, Txt, QStringLiteral("R")),
        campo(10, 11, Num, QStringLiteral("01")), campo(12, 13, Num, QStringLiteral("00")),
        campo(14, 16, Num, QStringLiteral("020")), campo(17, Txt, {}), campo(18, Num, inscricaoEmpresa(ctx)),
        campo(19, 33, Num, Completa_Zeros_Esquerda(Somente_Digitos(c.empresaCgc), 14)),
        campo(34, 53, Txt, Convenio_Banco_Brasil(c)), campo(54, 58, Num, Agencia_Boleto(c)),
        campo(59, Txt, Digito_Apos_Hifen(c.agencia)), campo(60, 71, Num, Conta_Boleto(c)),
        campo(72, Txt, Digito_Conta_Boleto(c)), campo(73, Txt, {}), campo(74, 103, Txt, c.empresaNome),
        campo(104, 143, Txt, {}), campo(144, 183, Txt, {}), campo(184, 191, Num, QString::number(ctx.numeroRemessa)),
        campo(192, 199, Num, data(ctx.agora.date())), campo(200, 207, Num, data(ctx.agora.date())),
        campo(208, 240, Txt, {}) };
}

// Carries the slip's own data: account, nosso número, dates, amount, interest and protest. The
// amounts and dates go through the helpers above, so a change of their format reaches all fields
// of that kind.
RegistroRemessa BB_Segmento_P(const ContextoRemessa& ctx, const BoletoRemessa& b, int registro)
{
    const ConfiguracaoBoleto& c = ctx.config;
    // The configured percentage, not the slip's amount, chooses the interest code at position 118:
    // above zero gives "1", while zero or a text that cannot be read as a number gives "3". The
    // amount at 127-141 is written in both cases.
    const bool juros = lerNumero(c.percJurosDiaAtraso).value_or(Decimal()) > Decimal();
    return junta(inicioSegmento(registro, "P"),
        { campo(18, 22, Num, Agencia_Boleto(c)), campo(23, Txt, Digito_Apos_Hifen(c.agencia)),
            campo(24, 35, Num, Conta_Boleto(c)), campo(36, Txt, Digito_Conta_Boleto(c)), campo(37, Txt, {}),
            campo(38, 57, Txt, b.codigos.nossoNumeroArquivo), campo(58, Num, c.tipoCarteira),
            campo(59, Num, c.formaCadastro), campo(60, Num, c.tipoDocumento), campo(61, Num, c.emissorPapeleta),
            campo(62, Num, Inteiro_Ou_Zero(c.emissorPapeleta) == 2 ? QStringLiteral("2") : QStringLiteral("1")),
            campo(63, 77, Txt, documento(b)), campo(78, 85, Num, data(b.vencimento)),
            campo(86, 100, Num, valor(b.valorDoc)), campo(101, 105, Num, {}), campo(106, Txt, QStringLiteral("0")),
            campo(107, 108, Num, Especie_Titulo_Remessa(kBancoBrasil)), campo(109, Txt, Aceite_Remessa(c)),
            campo(110, 117, Num, data(b.dataEmissao)),
            campo(118, Num, juros ? QStringLiteral("1") : QStringLiteral("3")), campo(119, 126, Num, {}),
            campo(127, 141, Num, valor(b.jurosPorDia)), campo(142, Num, QStringLiteral("0")), campo(143, 150, Num, {}),
            campo(151, 165, Num, {}), campo(166, 180, Num, {}), campo(181, 195, Num, {}),
            campo(196, 220, Txt, documento(b)), campo(221, Num, Codigo_Protesto(c)),
            campo(222, 223, Num, Prazo_Protesto(c, c.instrucaoProtesto, {})), campo(224, Num, QStringLiteral("2")),
            campo(225, 227, Num, {}), campo(228, 229, Num, Codigo_Moeda_Remessa(kBancoBrasil)),
            campo(230, 239, Num, {}), campo(240, Txt, {}) });
}

// Uses the client record alone. The CEP is split into five positions (129-133) and three
// (134-136), and the registration type and number are both derived from the same document text, so
// they agree.
RegistroRemessa BB_Segmento_Q(const ContextoRemessa&, const ClienteRemessa& c, int registro)
{
    return junta(inicioSegmento(registro, "Q"),
        { campo(18, Num, Tipo_Inscricao(kBancoBrasil, c.cgcCpf)),
            campo(19, 33, Num, Numero_Inscricao(kBancoBrasil, c.cgcCpf)), campo(34, 73, Txt, c.nome),
            campo(74, 113, Txt, c.endereco), campo(114, 128, Txt, c.bairro), campo(129, 133, Num, Cep_Prefixo(c.cep)),
            campo(134, 136, Num, Cep_Sufixo(c.cep)), campo(137, 151, Txt, c.cidade), campo(152, 153, Txt, c.estado),
            campo(154, Num, QStringLiteral("0")), campo(155, 169, Num, {}), campo(170, 209, Txt, {}),
            campo(210, 212, Num, {}), campo(213, 232, Txt, {}), campo(233, 240, Txt, {}) });
}

// Takes the slip's first instruction, cut to 35 characters although its field (100-139) has room
// for 40. The other instructions that reach the file are in segment S.
RegistroRemessa BB_Segmento_R(const ContextoRemessa&, const BoletoRemessa& b, int registro)
{
    return junta(inicioSegmento(registro, "R"),
        { campo(18, Num, QStringLiteral("0")), campo(19, 26, Num, {}), campo(27, 41, Num, {}),
            campo(42, Num, QStringLiteral("0")), campo(43, 50, Num, {}), campo(51, 65, Num, {}),
            campo(66, Num, QStringLiteral("0")), campo(67, 74, Num, {}), campo(75, 89, Num, {}), campo(90, 99, Txt, {}),
            campo(100, 139, Txt, b.instrucao(1).left(35)), campo(140, 179, Txt, {}), campo(180, 182, Num, {}),
            campo(183, 186, Num, {}), campo(187, 199, Num, {}), campo(200, 207, Num, {}), campo(208, 240, Txt, {}) });
}

// Continues with instructions 2 to 4 in fields of 40 positions each; instructions from the fifth
// on are not sent to the bank.
RegistroRemessa BB_Segmento_S(const ContextoRemessa&, const BoletoRemessa& b, int registro)
{
    return junta(inicioSegmento(registro, "S"),
        { campo(18, Num, QStringLiteral("3")), campo(19, 58, Txt, b.instrucao(2)), campo(59, 98, Txt, b.instrucao(3)),
            campo(99, 138, Txt, b.instrucao(4)), campo(139, 178, Txt, {}), campo(179, 218, Txt, {}),
            campo(219, 240, Txt, {}) });
}

// The total covers the batch with its own header and trailer, hence the 2: three slips make 12
// segments and a total of 14.
RegistroRemessa BB_Trailler_Lote(int detalhes)
{
    return { campo(1, 3, Num, kBancoBrasil), campo(4, 7, Num, QStringLiteral("0001")),
        campo(8, Num, QStringLiteral("5")), campo(9, 17, Txt, {}), campo(18, 23, Num, QString::number(detalhes + 2)),
        campo(24, 29, Num, {}), campo(30, 46, Num, {}), campo(47, 52, Num, {}), campo(53, 69, Num, {}),
        campo(70, 75, Num, {}), campo(76, 92, Num, {}), campo(93, 98, Num, {}), campo(99, 115, Num, {}),
        campo(116, 123, Txt, {}), campo(124, 240, Txt, {}) };
}

// Here the total covers the whole file, so both headers and both trailers are added: 12 segments
// give 16 lines. The 1 at positions 18-23 is the number of batches and is fixed because one batch
// is written.
RegistroRemessa BB_Trailler_Arquivo(int detalhes)
{
    return { campo(1, 3, Num, kBancoBrasil), campo(4, 7, Num, QStringLiteral("9999")),
        campo(8, Num, QStringLiteral("9")), campo(9, 17, Txt, {}), campo(18, 23, Num, QStringLiteral("1")),
        campo(24, 29, Num, QString::number(detalhes + 4)), campo(30, 35, Num, {}), campo(36, 240, Txt, {}) };
}

} // namespace pellurix
