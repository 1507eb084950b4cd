/*
 * Builds return files of banks 237 and 422 for the tests and writes them to disk. One function
 * lays fields into a 400-character record; the header, detail and trailer functions of each bank
 * only supply the positions, sizes and kinds of their fields. A test describes its slips in
 * BoletaRetorno, turns them into lines and passes header, details and trailer, in that order, to
 * the writer. The two banks place the same data differently, so a detail must go with the header
 * of its own bank.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <initializer_list>

// Return files written by the tests from the banks' layouts held as data (position, size, kind, value):
// 'N' digits zero-filled on the left, 'X' text filled with blanks on the right. The reader under test is
// never used to build them.
namespace pellurix::teste {

// Positions count from 1, as the layouts do. Tipo 'N' is filled with zeros on the left; any other
// letter is treated as text.
struct CampoCnab {
    int posicao;
    int tamanho;
    char tipo;
    QString valor;
};

// A 400-character record: blanks, then each field at its place; a field that does not fit fails the test.
inline QString registroCnab(char tipoRegistro, std::initializer_list<CampoCnab> campos)
{
    // Positions that no field covers stay blank, not zero.
    QString linha(400, QLatin1Char(' '));
    linha[0] = QLatin1Char(tipoRegistro);
    for (const CampoCnab& c : campos) {
        // These are EXPECT checks because ASSERT cannot be used in a function that returns a
        // value. The record is still built after a failure, and a value too long would make it
        // longer than 400 characters, as padding never cuts.
        EXPECT_LE(c.valor.size(), c.tamanho) << "field at " << c.posicao;
        EXPECT_LE(c.posicao + c.tamanho - 1, 400) << "field at " << c.posicao;
        const QString texto = c.tipo == 'N' ? c.valor.rightJustified(c.tamanho, QLatin1Char('0'))
                                            : c.valor.leftJustified(c.tamanho, QLatin1Char(' '));
        // Position 109 with size 2 and value "6" puts "06" at indexes 108 and 109. Of two fields
        // that overlap, the later one in the list wins.
        linha.replace(c.posicao - 1, c.tamanho, texto);
    }
    return linha;
}

// One slip as the bank reports it; amounts in cents, dates ddmmyy.
struct BoletaRetorno {
    // Tests fill this struct by position, so the order of the members matters: a new one belongs
    // at the end.
    QString ocorrencia;
    QString documento; // the company's number for it
    QString nossoNumero; // without its check digit
    QString digito;
    // In cents: 10000 stands for 100.00.
    qint64 pago = 0;
    QString credito = QStringLiteral("070324");
    // Two digits per reason, up to five of them; only the record of bank 237 carries them.
    QString motivos = QStringLiteral("00");
    qint64 valor = 0;
    QString vencimento = QStringLiteral("010324");
    QString tipoInscricao = QStringLiteral("02");
    QString inscricao = QStringLiteral("12345678000199");
    qint64 despesasCobranca = 0;
    qint64 outrasDespesas = 0;
    // Bank 237 has it at position 202, bank 422 at 267, where bank 237 has mora instead.
    qint64 juros = 0;
    qint64 abatimento = 0;
    qint64 desconto = 0;
    qint64 mora = 0;
};

// Bank 237: the company at agency 01234, wallet 009, account 1234567 digit 8.
inline QString cabecalho237(
    const QString& data = QStringLiteral("070324"), const QString& aviso = QStringLiteral("00042"))
{
    // The notice number takes five digits here and eight in the trailer: "00042" and the trailer's
    // default "42" are the same number.
    return registroCnab('0',
        { { 2, 1, 'N', QStringLiteral("2") }, { 3, 7, 'X', QStringLiteral("RETORNO") },
            { 10, 2, 'N', QStringLiteral("01") }, { 12, 15, 'X', QStringLiteral("COBRANCA") },
            { 27, 20, 'N', QStringLiteral("4321") }, { 47, 30, 'X', QStringLiteral("LOJA MODELO LTDA") },
            { 77, 3, 'N', QStringLiteral("237") }, { 80, 15, 'X', QStringLiteral("BRADESCO") }, { 95, 6, 'N', data },
            { 101, 8, 'N', QStringLiteral("1600") }, { 109, 5, 'N', aviso }, { 395, 6, 'N', QStringLiteral("1") } });
}

// The eight digits of conta are the account followed by its check digit, 1234567 and 8. Credito is
// written twice, at 111 and 296, and the reasons are filled with zeros on the right, so "00"
// becomes ten zeros. A document number keeps its letters although its field is of kind 'N':
// "P000101/01" is preceded by fifteen zeros.
inline QString detalhe237(const BoletaRetorno& b, const QString& conta = QStringLiteral("12345678"))
{
    return registroCnab('1',
        { { 2, 2, 'N', b.tipoInscricao }, { 4, 14, 'N', b.inscricao }, { 21, 1, 'N', QStringLiteral("0") },
            { 22, 3, 'N', QStringLiteral("009") }, { 25, 5, 'N', QStringLiteral("01234") }, { 30, 8, 'N', conta },
            { 38, 25, 'N', b.documento.rightJustified(25, QLatin1Char('0')) }, { 71, 11, 'N', b.nossoNumero },
            { 82, 1, 'X', b.digito }, { 109, 2, 'N', b.ocorrencia }, { 111, 6, 'N', b.credito },
            { 147, 6, 'N', b.vencimento }, { 153, 13, 'N', QString::number(b.valor) },
            { 176, 13, 'N', QString::number(b.despesasCobranca) }, { 189, 13, 'N', QString::number(b.outrasDespesas) },
            { 202, 13, 'N', QString::number(b.juros) }, { 228, 13, 'N', QString::number(b.abatimento) },
            { 241, 13, 'N', QString::number(b.desconto) }, { 254, 13, 'N', QString::number(b.pago) },
            { 267, 13, 'N', QString::number(b.mora) }, { 296, 6, 'N', b.credito },
            { 319, 10, 'X', b.motivos.leftJustified(10, QLatin1Char('0')) } });
}

// Everything defaults to zero except the notice number, so a test that passes {} gets a trailer
// whose totals do not add up the details.
struct TotaisTrailer {
    qint64 qtdeCobranca = 0;
    qint64 valorCobranca = 0;
    QString aviso = QStringLiteral("42");
    qint64 qtdeEntradas = 0;
    qint64 valorEntradas = 0;
    qint64 valorLiquidacao = 0;
    qint64 qtdeLiquidacao = 0;
    qint64 qtdeBaixadas = 0;
    qint64 valorBaixadas = 0;
    qint64 qtdeAbatCancelado = 0;
    qint64 valorAbatCancelado = 0;
    qint64 qtdeAbatConcedido = 0;
    qint64 valorAbatConcedido = 0;
    qint64 qtdeProtesto = 0;
    qint64 valorProtesto = 0;
    qint64 valorRateio = 0;
    qint64 qtdeRateio = 0;
};

// The amounts are in cents. ValorLiquidacao goes in twice, at 75 and again at 92 after the count,
// so the two fields cannot be made to differ through this function.
inline QString trailer237(const TotaisTrailer& t)
{
    const auto n = [](qint64 v) { return QString::number(v); };
    return registroCnab('9',
        { { 2, 1, 'N', QStringLiteral("2") }, { 3, 2, 'N', QStringLiteral("01") }, { 5, 3, 'N', QStringLiteral("237") },
            { 18, 8, 'N', n(t.qtdeCobranca) }, { 26, 14, 'N', n(t.valorCobranca) }, { 40, 8, 'N', t.aviso },
            { 58, 5, 'N', n(t.qtdeEntradas) }, { 63, 12, 'N', n(t.valorEntradas) },
            { 75, 12, 'N', n(t.valorLiquidacao) }, { 87, 5, 'N', n(t.qtdeLiquidacao) },
            { 92, 12, 'N', n(t.valorLiquidacao) }, { 104, 5, 'N', n(t.qtdeBaixadas) },
            { 109, 12, 'N', n(t.valorBaixadas) }, { 121, 5, 'N', n(t.qtdeAbatCancelado) },
            { 126, 12, 'N', n(t.valorAbatCancelado) }, { 155, 5, 'N', n(t.qtdeAbatConcedido) },
            { 160, 12, 'N', n(t.valorAbatConcedido) }, { 172, 5, 'N', n(t.qtdeProtesto) },
            { 177, 12, 'N', n(t.valorProtesto) }, { 363, 15, 'N', n(t.valorRateio) },
            { 378, 8, 'N', n(t.qtdeRateio) } });
}

// Bank 422: the company at agency 01234, account 00765432 digit 1.
inline QString cabecalho422(
    const QString& data = QStringLiteral("080324"), const QString& aviso = QStringLiteral("00007"))
{
    // The default notice number is 7, and trailer422 has no default of its own: the caller passes
    // the matching one.
    return registroCnab('0',
        { { 2, 1, 'N', QStringLiteral("2") }, { 3, 7, 'X', QStringLiteral("RETORNO") },
            { 10, 2, 'N', QStringLiteral("01") }, { 12, 15, 'X', QStringLiteral("COBRANCA") },
            { 77, 3, 'N', QStringLiteral("422") }, { 80, 5, 'X', QStringLiteral("SAFRA") }, { 95, 6, 'N', data },
            { 109, 5, 'N', aviso } });
}

// The document number has just ten places, exactly the length of "P000101/01", and the bank's own
// number eight against eleven at bank 237. The reasons and mora of the slip are not written, so
// setting them has no effect here.
inline QString detalhe422(const BoletaRetorno& b)
{
    return registroCnab('1',
        { { 2, 2, 'N', b.tipoInscricao }, { 4, 14, 'N', b.inscricao }, { 18, 5, 'N', QStringLiteral("01234") },
            { 23, 8, 'N', QStringLiteral("00765432") }, { 31, 1, 'N', QStringLiteral("1") },
            { 63, 8, 'N', b.nossoNumero }, { 71, 1, 'X', b.digito }, { 109, 2, 'N', b.ocorrencia },
            { 117, 10, 'N', b.documento }, { 147, 6, 'N', b.vencimento }, { 153, 13, 'N', QString::number(b.valor) },
            { 176, 13, 'N', QString::number(b.despesasCobranca) }, { 189, 13, 'N', QString::number(b.outrasDespesas) },
            { 228, 13, 'N', QString::number(b.abatimento) }, { 241, 13, 'N', QString::number(b.desconto) },
            { 254, 13, 'N', QString::number(b.pago) }, { 267, 13, 'N', QString::number(b.juros) },
            { 296, 6, 'N', b.credito } });
}

inline QString trailer422(qint64 qtde, qint64 valor, const QString& aviso)
{
    // Only the count, the amount in cents and the notice number are filled; the rest of the record
    // stays blank.
    return registroCnab('9',
        { { 2, 1, 'N', QStringLiteral("2") }, { 18, 8, 'N', QString::number(qtde) },
            { 26, 14, 'N', QString::number(valor) }, { 40, 8, 'N', aviso } });
}

// The lines, each ended by CR LF as the banks send them, in Windows-1252.
inline void gravaRetorno(const QString& caminho, const QStringList& linhas)
{
    QFile arquivo(caminho);
    // Opened without text mode, so that the CR LF added below is not translated again on Windows.
    // On failure this returns only from the helper; the calling test goes on unless it checks for
    // it.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // One byte per character keeps each field at its column in the file too, accented letters
    // included; in UTF-8 they would shift what follows.
    QStringEncoder codificador("Windows-1252");
    for (const QString& l : linhas)
        arquivo.write(QByteArray(codificador(l + QStringLiteral("\r\n"))));
}

} // namespace pellurix::teste
