/*
 * Runs whole remittances for Banco do Brasil, Bradesco and Safra and compares the written files
 * with the record layouts, position by position. A test arranges CONFIG and table rows, starts a
 * run through gerar or Gera_Arquivo_Remessa, reads the file back as fixed-width lines, then checks
 * fields, messages and what the run left in DUP_REC and CONFIG. An answer to a message box has to
 * be queued before the run that shows it. Runs inside one test share the database, so counters and
 * billed marks left by one decide what the next does. Layout tables use positions from 1, both
 * ends included, while mid() counts from 0: position 38 is mid(37).
 */
#include "finance/receivables_payables/boletos/tests/RemessaTeste.h"
#include "platform/Caminhos.h"
#include "shared/core/Erros.h"

#include <QDir>

namespace pellurix::teste_remessa {
namespace {

// Texts the records carry, accents removed and in capitals.
const char* const kEmpresa = "PELLURIX DEMONSTRACAO LTDA";
const char* const kCliente = "JOAO DA CONCEICAO";
const char* const kEndereco = "RUA DAS FLORES, 10";
// A std::string, unlike its neighbours, because the Banco do Brasil test cuts it with substr.
const std::string kInstrucao1 = "NAO RECEBER APOS 30 DIAS DO VENCIMENTO - COBRAR JUROS DE MORA AO DIA E MULTA DE 2%";
const char* const kInstrucao2 = "APOS O VENCIMENTO COBRAR MULTA DE 2%";
const char* const kInstrucao4 = "INSTRUCAO QUATRO";

using RemessaArquivos = RemessaBanco;

// A Banco do Brasil file has 4 + 4N lines: file header, batch header, segments P, Q, R and S for
// each slip, batch trailer and file trailer. One slip gives 8 lines and two give 12.
TEST_F(RemessaArquivos, BancoDoBrasilCnab240CampoACampo)
{
    PassosTeste passos;
    const ResultadoRemessa r = gerar(kBancoBrasil, { 1 }, passos);
    ASSERT_TRUE(r.gerado);
    // The name is CB, then day and month (0503 for 05/03/2024, the date in the header), then a
    // three-digit sequence that rises with the next run of that day.
    EXPECT_EQ(r.arquivo, QStringLiteral("CB0503001.REM"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nome: CB0503001.REM")));
    const QStringList l = linhasDoArquivo(ler(kBancoBrasil, r.arquivo), 240);
    ASSERT_EQ(l.size(), 8);

    // Segment R carries 35 characters of the first instruction although its field is 40 wide, so
    // the text ends in mid-word: "NAO RECEBER APOS 30 DIAS DO VENCIME".
    const std::string instr35 = kInstrucao1.substr(0, 35);
    // Fills exactly 20 positions: the convênio with zeros to 9, then 4, 2 and 3 digits and two
    // blanks. Both headers carry the same block, one position apart.
    const std::string convenio = std::string("000123456") + "0017" + "18" + "019" + "  ";
    // Numbers in the tables are given without their zeros on the left and an empty text stands for
    // an unused field. The date and time are literals, so the run has to see 05/03/2024 10:20:30.
    conferirLinha(l[0],
        { { 1, 3, 'N', "001" }, { 4, 7, 'N', "0000" }, { 8, 8, 'N', "0" }, { 9, 17, 'T', "" }, { 18, 18, 'N', "2" },
            { 19, 32, 'N', "11222333000181" }, { 33, 52, 'T', convenio.c_str() }, { 53, 57, 'N', "1234" },
            { 58, 58, 'T', "5" }, { 59, 70, 'N', "12345" }, { 71, 71, 'T', "6" }, { 72, 72, 'T', "" },
            { 73, 102, 'T', kEmpresa }, { 103, 132, 'T', "BANCO DO BRASIL S/A" }, { 133, 142, 'T', "" },
            { 143, 143, 'N', "1" }, { 144, 151, 'N', "05032024" }, { 152, 157, 'N', "102030" }, { 158, 163, 'N', "1" },
            { 164, 166, 'N', "030" }, { 167, 171, 'N', "" }, { 172, 191, 'T', "" }, { 192, 211, 'T', "" },
            { 212, 222, 'T', "" }, { 223, 225, 'T', "CSP" }, { 226, 228, 'N', "" }, { 229, 230, 'T', "" },
            { 231, 240, 'T', "" } },
        240, "header de arquivo");
    // The company's CNPJ takes 15 positions here against 14 in the file header, so the convênio,
    // agency, account and name that follow sit one position further right.
    conferirLinha(l[1],
        { { 1, 3, 'N', "001" }, { 4, 7, 'N', "0001" }, { 8, 8, 'N', "1" }, { 9, 9, 'T', "R" }, { 10, 11, 'N', "01" },
            { 12, 13, 'N', "00" }, { 14, 16, 'N', "020" }, { 17, 17, 'T', "" }, { 18, 18, 'N', "2" },
            { 19, 33, 'N', "11222333000181" }, { 34, 53, 'T', convenio.c_str() }, { 54, 58, 'N', "1234" },
            { 59, 59, 'T', "5" }, { 60, 71, 'N', "12345" }, { 72, 72, 'T', "6" }, { 73, 73, 'T', "" },
            { 74, 103, 'T', kEmpresa }, { 104, 143, 'T', "" }, { 144, 183, 'T', "" }, { 184, 191, 'N', "1" },
            { 192, 199, 'N', "05032024" }, { 200, 207, 'N', "05032024" }, { 208, 240, 'T', "" } },
        240, "header de lote");
    // The 17 positions that open the P, Q, R and S segments alike. The number counts the detail
    // lines through the batch, so it does not restart with the next slip.
    const auto inicio = [](const char* registro, const char* letra) {
        return TabelaEsperada { { 1, 3, 'N', "001" }, { 4, 7, 'N', "0001" }, { 8, 8, 'N', "3" },
            { 9, 13, 'N', registro }, { 14, 14, 'T', letra }, { 15, 15, 'T', "" }, { 16, 17, 'N', "01" } };
    };
    // The first table comes in by value, so appending changes a copy and the opening can be joined
    // to a different segment each time.
    const auto com = [](TabelaEsperada a, const TabelaEsperada& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Positions 38-57 join the convênio 123456, the ORDEM in five digits and the check digit:
    // 12345600001 weighed 9 down to 2 from the right sums to 106, and 106 mod 11 is 7. Amounts
    // have two implied decimals, so 150.00 is written 15000.
    conferirLinha(l[2],
        com(inicio("1", "P"),
            { { 18, 22, 'N', "1234" }, { 23, 23, 'T', "5" }, { 24, 35, 'N', "12345" }, { 36, 36, 'T', "6" },
                { 37, 37, 'T', "" }, { 38, 57, 'T', "123456000017" }, { 58, 58, 'N', "1" }, { 59, 59, 'N', "1" },
                { 60, 60, 'N', "2" }, { 61, 61, 'N', "2" }, { 62, 62, 'N', "2" }, { 63, 77, 'T', "123" },
                { 78, 85, 'N', "15032024" }, { 86, 100, 'N', "15000" }, { 101, 105, 'N', "" }, { 106, 106, 'T', "0" },
                { 107, 108, 'N', "02" }, { 109, 109, 'T', "N" }, { 110, 117, 'N', "01032024" }, { 118, 118, 'N', "1" },
                { 119, 126, 'N', "" }, { 127, 141, 'N', "5" }, { 142, 142, 'N', "0" }, { 143, 150, 'N', "" },
                { 151, 165, 'N', "" }, { 166, 180, 'N', "" }, { 181, 195, 'N', "" }, { 196, 220, 'T', "123" },
                { 221, 221, 'N', "3" }, { 222, 223, 'N', "0" }, { 224, 224, 'N', "2" }, { 225, 227, 'N', "" },
                { 228, 229, 'N', "09" }, { 230, 239, 'N', "" }, { 240, 240, 'T', "" } }),
        240, "segmento P");
    // The payer's CPF is set right in a 15-digit field, and the CEP 70040-010 is split into 70040
    // and 010.
    conferirLinha(l[3],
        com(inicio("2", "Q"),
            { { 18, 18, 'N', "1" }, { 19, 33, 'N', "12345678909" }, { 34, 73, 'T', kCliente },
                { 74, 113, 'T', kEndereco }, { 114, 128, 'T', "CENTRO" }, { 129, 133, 'N', "70040" },
                { 134, 136, 'N', "010" }, { 137, 151, 'T', "BRASILIA" }, { 152, 153, 'T', "DF" },
                { 154, 154, 'N', "0" }, { 155, 169, 'N', "" }, { 170, 209, 'T', "" }, { 210, 212, 'N', "" },
                { 213, 232, 'T', "" }, { 233, 240, 'T', "" } }),
        240, "segmento Q");
    conferirLinha(l[4],
        com(inicio("3", "R"),
            { { 18, 18, 'N', "0" }, { 19, 26, 'N', "" }, { 27, 41, 'N', "" }, { 42, 42, 'N', "0" }, { 43, 50, 'N', "" },
                { 51, 65, 'N', "" }, { 66, 66, 'N', "0" }, { 67, 74, 'N', "" }, { 75, 89, 'N', "" },
                { 90, 99, 'T', "" }, { 100, 139, 'T', instr35.c_str() }, { 140, 179, 'T', "" }, { 180, 182, 'N', "" },
                { 183, 186, 'N', "" }, { 187, 199, 'N', "" }, { 200, 207, 'N', "" }, { 208, 240, 'T', "" } }),
        240, "segmento R");
    // Segment S goes on where R stopped, with instruction 2 in the first of five 40-character
    // slots. Instruction 3 is empty and its slot stays blank, so instruction 4 keeps its own place
    // instead of moving up.
    conferirLinha(l[5],
        com(inicio("4", "S"),
            { { 18, 18, 'N', "3" }, { 19, 58, 'T', kInstrucao2 }, { 59, 98, 'T', "" }, { 99, 138, 'T', kInstrucao4 },
                { 139, 178, 'T', "" }, { 179, 218, 'T', "" }, { 219, 240, 'T', "" } }),
        240, "segmento S");
    // The count in 18-23 covers the batch's own header and trailer: 1 + 4 segments + 1 = 6.
    conferirLinha(l[6],
        { { 1, 3, 'N', "001" }, { 4, 7, 'N', "0001" }, { 8, 8, 'N', "5" }, { 9, 17, 'T', "" }, { 18, 23, 'N', "6" },
            { 24, 29, 'N', "" }, { 30, 46, 'N', "" }, { 47, 52, 'N', "" }, { 53, 69, 'N', "" }, { 70, 75, 'N', "" },
            { 76, 92, 'N', "" }, { 93, 98, 'N', "" }, { 99, 115, 'N', "" }, { 116, 123, 'T', "" },
            { 124, 240, 'T', "" } },
        240, "trailer de lote");
    // The file trailer counts one batch and all 8 lines of the file, itself included.
    conferirLinha(l[7],
        { { 1, 3, 'N', "001" }, { 4, 7, 'N', "9999" }, { 8, 8, 'N', "9" }, { 9, 17, 'T', "" }, { 18, 23, 'N', "1" },
            { 24, 29, 'N', "8" }, { 30, 35, 'N', "" }, { 36, 240, 'T', "" } },
        240, "trailer de arquivo");

    // The receivable billed with its bearer bank and nosso número, in the run's unit of work.
    EXPECT_EQ(valor(QStringLiteral("select FATURADO || CODIGO_PORTADOR || NOSSO_NUMERO from DUP_REC where ORDEM = 1")),
        QStringLiteral("S001") + QStringLiteral("12345600001-7"));

    // Two slips: segments numbered on from 5, trailers 000010 and 000012; the second run of the day is 002.
    const ResultadoRemessa r2 = gerar(kBancoBrasil, { 3, 2 }, passos);
    ASSERT_TRUE(r2.gerado);
    EXPECT_EQ(r2.arquivo, QStringLiteral("CB0503002.REM"));
    const QStringList l2 = linhasDoArquivo(ler(kBancoBrasil, r2.arquivo), 240);
    ASSERT_EQ(l2.size(), 12);
    EXPECT_EQ(l2[6].mid(8, 6), QStringLiteral("00005P"));
    EXPECT_EQ(l2[9].mid(8, 6), QStringLiteral("00008S"));
    // Batch header, eight segments and batch trailer make 10; the file's header and trailer bring
    // the total to 12.
    EXPECT_EQ(l2[10].mid(17, 6), QStringLiteral("000010"));
    EXPECT_EQ(l2[11].mid(23, 6), QStringLiteral("000012"));
    EXPECT_EQ(l2[0].mid(157, 6), QStringLiteral("000002")); // remittance number
    // The CNPJ client of the second slip: "2" and its 14 digits.
    EXPECT_EQ(l2[7].mid(17, 16), QStringLiteral("2012345678000195"));
    // The slips were asked for as 3, 2, and the client of receivable 2 comes out in the second
    // slip, so the file keeps the order of the request.
    EXPECT_EQ(l2[7].mid(33, 40).trimmed(), QStringLiteral("COMERCIO AGUA BOA LTDA"));
}

TEST_F(RemessaArquivos, BradescoCnab400CampoACampo)
{
    // The stored value is the last number used: 5 becomes 06, which is both the end of the file
    // name and what CONFIG holds after the run.
    config("Financeiro-NR_SEQ_MOV_DIARIA", QStringLiteral("5"));
    PassosTeste passos;
    const ResultadoRemessa r = gerar(kBradesco, { 2, 3 }, passos);
    ASSERT_TRUE(r.gerado);
    EXPECT_EQ(r.arquivo, QStringLiteral("CB050306.REM"));
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-NR_SEQ_MOV_DIARIA'")),
        QStringLiteral("06"));
    const QStringList l = linhasDoArquivo(ler(kBradesco, r.arquivo), 400);
    ASSERT_EQ(l.size(), 6); // 2N + 2

    // Positions 111-117 hold 42 while the file name ends in 06. These are two different numbers,
    // and neither may be written in the other's place.
    conferirLinha(l[0],
        { { 1, 1, 'N', "0" }, { 2, 2, 'N', "1" }, { 3, 9, 'T', "REMESSA" }, { 10, 11, 'N', "01" },
            { 12, 26, 'T', "COBRANCA" }, { 27, 46, 'N', "4567890" }, { 47, 76, 'T', kEmpresa }, { 77, 79, 'N', "237" },
            { 80, 94, 'T', "BRADESCO" }, { 95, 100, 'T', "050324" }, { 101, 108, 'T', "" }, { 109, 110, 'T', "MX" },
            { 111, 117, 'N', "42" }, { 118, 394, 'T', "" }, { 395, 400, 'N', "000001" } },
        400, "header");
    const std::string nosso2 = "00000000002";
    const std::string dv2(1, dvBradesco("09", nosso2));
    // The modulo 11 uses weights 2 to 7 from the right over wallet 09 and the number: 2 x 2 + 9 x
    // 7 = 67, and 67 mod 11 is 1, the remainder that is written as the letter P. The field for the
    // digit must therefore be text.
    EXPECT_EQ(dv2, "P");
    // The parameters are what differs between the two slips: nosso número, payer and record
    // number. Document, dates, amount and instructions are equal for both and stand as literals.
    const auto transacao = [&](const std::string& nosso, const std::string& dv, const char* tipo, const char* doc,
                               const char* nome, const char* endereco, const char* cep5, const char* cep3,
                               const char* registro) {
        // Positions 21-37 are a zero, wallet 009, agency 03995, account 0076543 and its digit 2,
        // the same values the message record spreads over 367-382. The pair 06 and 05 in 157-160
        // depends on the configured protest instruction; CasosDosCampos covers another value.
        return TabelaEsperada { { 1, 1, 'N', "1" }, { 2, 6, 'T', "00000" }, { 7, 7, 'T', "0" }, { 8, 12, 'T', "00000" },
            { 13, 19, 'T', "0000000" }, { 20, 20, 'T', "0" }, { 21, 37, 'T', "00090399500765432" },
            { 38, 62, 'N', "123" }, { 63, 65, 'T', "000" }, { 66, 70, 'N', "00000" }, { 71, 81, 'T', nosso.c_str() },
            { 82, 82, 'T', dv.c_str() }, { 83, 92, 'N', "" }, { 93, 93, 'N', "2" }, { 94, 94, 'T', "N" },
            { 95, 104, 'T', "" }, { 105, 105, 'T', "" }, { 106, 106, 'N', "2" }, { 107, 108, 'T', "" },
            { 109, 110, 'N', "01" }, { 111, 120, 'T', "0000123" }, { 121, 126, 'T', "150324" },
            { 127, 139, 'N', "15000" }, { 140, 142, 'N', "000" }, { 143, 147, 'N', "00000" }, { 148, 149, 'N', "01" },
            { 150, 150, 'T', "A" }, { 151, 156, 'T', "010324" }, { 157, 158, 'N', "06" }, { 159, 160, 'N', "05" },
            { 161, 173, 'N', "5" }, { 174, 179, 'T', "000000" }, { 180, 192, 'N', "" }, { 193, 205, 'N', "" },
            { 206, 218, 'N', "" }, { 219, 220, 'N', tipo }, { 221, 234, 'N', doc }, { 235, 274, 'T', nome },
            { 275, 314, 'T', endereco }, { 315, 326, 'T', "" }, { 327, 331, 'N', cep5 }, { 332, 334, 'N', cep3 },
            { 335, 394, 'T', "" }, { 395, 400, 'N', registro } };
    };
    // The message record follows its transaction and repeats the nosso número, which ties the two
    // together. It has four slots of 80 characters, and the third stays blank because instruction
    // 3 is empty.
    const auto mensagem = [&](const std::string& nosso, const std::string& dv, const char* registro) {
        return TabelaEsperada { { 1, 1, 'N', "2" }, { 2, 81, 'T', kInstrucao1.c_str() }, { 82, 161, 'T', kInstrucao2 },
            { 162, 241, 'T', "" }, { 242, 321, 'T', kInstrucao4 }, { 322, 366, 'N', nullptr }, { 367, 369, 'N', "009" },
            { 370, 374, 'N', "03995" }, { 375, 381, 'N', "0076543" }, { 382, 382, 'N', "2" },
            { 383, 393, 'T', nosso.c_str() }, { 394, 394, 'T', dv.c_str() }, { 395, 400, 'N', registro } };
    };
    // Record numbers run through the whole file without regard to type: transactions 2 and 4,
    // messages 3 and 5, trailer 6. Payer type 02 goes with a CNPJ and 01 with a CPF.
    conferirLinha(l[1],
        transacao(
            nosso2, dv2, "02", "12345678000195", "COMERCIO AGUA BOA LTDA", "AV. BRASIL 2000", "12245", "000", "2"),
        400, "transação 1");
    conferirLinha(l[2], mensagem(nosso2, dv2, "3"), 400, "mensagem 1");
    const std::string nosso3 = "00000000003";
    const std::string dv3(1, dvBradesco("09", nosso3));
    conferirLinha(l[3], transacao(nosso3, dv3, "01", "12345678909", kCliente, kEndereco, "70040", "010", "4"), 400,
        "transação 2");
    conferirLinha(l[4], mensagem(nosso3, dv3, "5"), 400, "mensagem 2");
    conferirLinha(l[5], { { 1, 1, 'N', "9" }, { 2, 394, 'T', "" }, { 395, 400, 'N', "6" } }, 400, "trailer");
    // The remittance stores all eleven digits with a hyphen and the check digit, whereas the print
    // of the same slip stores the short form "2-P".
    EXPECT_EQ(
        valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 2")), QStringLiteral("00000000002-P"));
}

// Two runs in one test, so that the second proves the counters were left where the next remittance
// has to start.
TEST_F(RemessaArquivos, SafraCnab400CampoACampoEContador)
{
    PassosTeste passos;
    const ResultadoRemessa r = gerar(kSafra, { 1 }, passos);
    ASSERT_TRUE(r.gerado);
    EXPECT_EQ(r.arquivo, QStringLiteral("CB0503001.REM"));
    const QStringList l = linhasDoArquivo(ler(kSafra, r.arquivo), 400);
    ASSERT_EQ(l.size(), 3); // N + 2
    // The remittance number takes only three positions here, 392-394, just before the record
    // number. The transaction and the trailer repeat it in the same place.
    conferirLinha(l[0],
        { { 1, 1, 'N', "0" }, { 2, 2, 'N', "1" }, { 3, 9, 'T', "REMESSA" }, { 10, 11, 'N', "01" },
            { 12, 19, 'T', "COBRANCA" }, { 20, 26, 'T', "" }, { 27, 40, 'N', "98765" }, { 41, 46, 'T', "" },
            { 47, 76, 'T', kEmpresa }, { 77, 79, 'N', "422" }, { 80, 90, 'T', "BANCO SAFRA" }, { 91, 94, 'T', "" },
            { 95, 100, 'T', "050324" }, { 101, 391, 'T', "" }, { 392, 394, 'N', "1" }, { 395, 400, 'N', "000001" } },
        400, "header");
    // Eight digits of the Safra counter and the check digit make the nine characters of 63-71.
    const std::string nosso = std::string("00000041") + dvSafra("00000041");
    // Positions 18-31 join agency 00150 and the nine digits 000123456 of account and account
    // digit. Positions 206-218 begin with the due date 150324, and are zeros when protest is
    // configured instead, as CasosDosCampos shows.
    conferirLinha(l[1],
        { { 1, 1, 'N', "1" }, { 2, 3, 'N', "02" }, { 4, 17, 'N', "11222333000181" }, { 18, 31, 'N', "00150000123456" },
            { 32, 37, 'T', "" }, { 38, 62, 'T', "" }, { 63, 71, 'N', nosso.c_str() }, { 72, 101, 'T', "" },
            { 102, 102, 'N', "0" }, { 103, 104, 'N', "00" }, { 105, 105, 'T', "" }, { 106, 107, 'T', "00" },
            { 108, 108, 'T', "1" }, { 109, 110, 'N', "01" }, { 111, 120, 'T', "123" }, { 121, 126, 'N', "150324" },
            { 127, 139, 'N', "15000" }, { 140, 142, 'N', "422" }, { 143, 147, 'T', "00150" }, { 148, 149, 'N', "01" },
            { 150, 150, 'T', "N" }, { 151, 156, 'N', "010324" }, { 157, 158, 'T', "16" }, { 159, 160, 'T', "00" },
            { 161, 173, 'N', "5" }, { 174, 179, 'N', "000000" }, { 180, 192, 'N', "" }, { 193, 205, 'N', "" },
            { 206, 218, 'N', "1503240200000" }, { 219, 220, 'T', "01" }, { 221, 234, 'N', "12345678909" },
            { 235, 274, 'T', kCliente }, { 275, 314, 'T', kEndereco }, { 315, 324, 'T', "CENTRO" },
            { 325, 326, 'T', "" }, { 327, 331, 'T', "70040" }, { 332, 334, 'T', "010" }, { 335, 349, 'T', "BRASILIA" },
            { 350, 351, 'T', "DF" }, { 352, 381, 'T', "" }, { 382, 388, 'T', "" }, { 389, 391, 'T', "" },
            { 392, 394, 'T', "001" }, { 395, 400, 'T', "000002" } },
        400, "transação");
    // Safra's trailer: title count, their total and the remittance number before the record number.
    conferirLinha(l[2],
        { { 1, 1, 'N', "9" }, { 2, 368, 'T', "" }, { 369, 376, 'N', "1" }, { 377, 391, 'N', "15000" },
            { 392, 394, 'N', "1" }, { 395, 400, 'N', "3" } },
        400, "trailer");
    // The counter moved in the run's unit of work; the header number and the name's sequence are one value.
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-422-NOSSONUMERO'")),
        QStringLiteral("41"));
    // Compared as an integer, so zeros on the left in the stored text make no difference.
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-422-NR_SEQ_REMESSA'"))
                  .toInt(),
        1);
    EXPECT_EQ(valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 1")),
        QStringLiteral("00000041-") + QChar::fromLatin1(nosso.back()));

    // Three slips: the next run starts after the last number used, records 000001 to 000005, the counter 3 higher;
    // a simulation writes .TST and still bills.
    config("Financeiro-422-Simular_Remessa", QStringLiteral("S"));
    const ResultadoRemessa r2 = gerar(kSafra, { 2, 3, 4 }, passos);
    ASSERT_TRUE(r2.gerado);
    // The sequence goes on to 002, so a simulation uses up a remittance number like a real run.
    EXPECT_EQ(r2.arquivo, QStringLiteral("CB0503002.TST"));
    const QStringList l2 = linhasDoArquivo(ler(kSafra, r2.arquivo), 400);
    ASSERT_EQ(l2.size(), 5);
    // The pattern has five fixed zeros and one digit, which holds for record numbers up to 9.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(l2[i].right(6), QStringLiteral("00000%1").arg(i + 1));
    // Eight characters from position 63, leaving out the check digit in 71.
    EXPECT_EQ(l2[1].mid(62, 8), QStringLiteral("00000042"));
    EXPECT_EQ(l2[2].mid(62, 8), QStringLiteral("00000043"));
    EXPECT_EQ(l2[3].mid(62, 8), QStringLiteral("00000044"));
    EXPECT_EQ(l2[0].mid(391, 3), QStringLiteral("002"));
    // The 32 characters split into 8 for the count, 15 for the total, 3 for the remittance and 6
    // for the record: three slips of 150.00 give 45000.
    EXPECT_EQ(l2[4].mid(368, 32),
        QStringLiteral("00000003") + QStringLiteral("000000000045000") + QStringLiteral("002")
            + QStringLiteral("000005"));
    EXPECT_EQ(valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-422-NOSSONUMERO'")),
        QStringLiteral("44"));
    // One receivable from the first run and three from the simulation.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S' and CODIGO_PORTADOR = '422'")),
        QStringLiteral("4"));
}

// A client typed with a line feed in the address, a tab in the district and letters outside ASCII, paying with a
// CPF: in every bank's file each line keeps its width in bytes, the texts are plain ASCII capitals and the CPF
// fills the numeric field with zeros on the left, as a CNPJ does.
TEST_F(RemessaArquivos, ClienteComQuebraDeLinhaECpfEmCadaBanco)
{
    // The name and address hold characters whose plain form differs in kind: ª and º become A and
    // O, the long dash a hyphen, and ß two letters, which lengthens the text. The line feed and
    // the tab are built with ascii_char and must come out as a single space. Receivables 1 to 3
    // move to this client, one for each bank.
    executarSql({ "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) "
                  "values (9003, 1, 'Mª JOSÉ – GROßMANN', '987.654.321-00', 'RUA 7, Nº 12' || ascii_char(10) || "
                  "'APTO 3', 'VILA' || ascii_char(9) || 'NOVA', 'SÃO PAULO', 'SP', '01001-000')",
        "update DUP_REC set CODIGO_CLIENTE = 9003 where ORDEM in (1, 2, 3)" });
    // Positions as in the layouts, from 1 with both ends included, so 221-234 becomes mid(220,
    // 14).
    struct Campo {
        int de;
        int ate;
        const char* esperado;
    };
    const struct {
        QString banco;
        int largura;
        qsizetype linhas;
        int registroDoPagador; // the line that carries the payer
        Campo cpf;
        Campo nome;
        Campo endereco;
        Campo bairro; // de 0: the bank's record has none
    } casos[] = {
        { kBancoBrasil, 240, 8, 3, { 19, 33, "000098765432100" }, { 34, 73, "MA JOSE - GROSSMANN" },
            { 74, 113, "RUA 7, NO 12 APTO 3" }, { 114, 128, "VILA NOVA" } },
        { kBradesco, 400, 4, 1, { 221, 234, "00098765432100" }, { 235, 274, "MA JOSE - GROSSMANN" },
            { 275, 314, "RUA 7, NO 12 APTO 3" }, { 0, 0, "" } },
        { kSafra, 400, 3, 1, { 221, 234, "00098765432100" }, { 235, 274, "MA JOSE - GROSSMANN" },
            { 275, 314, "RUA 7, NO 12 APTO 3" }, { 315, 324, "VILA NOVA" } },
    };
    // Each bank gets a receivable of its own, because one already billed would bring up the
    // question about issuing it again and take the queued answer.
    qint64 ordem = 0;
    for (const auto& caso : casos) {
        const std::string banco = caso.banco.toStdString();
        PedidoRemessa pedido;
        pedido.banco = caso.banco;
        pedido.boletos << boleto(++ordem, 9003);
        PassosTeste passos;
        mensagens().responder(RespOK);
        const ResultadoRemessa r = Gera_Arquivo_Remessa(pedido, passos);
        ASSERT_TRUE(r.gerado) << banco;
        // One slip gives 8 lines for Banco do Brasil, 4 for Bradesco and 3 for Safra, so a line
        // feed let through from the address would upset the split into lines.
        const QStringList l = linhasDoArquivo(ler(caso.banco, r.arquivo), caso.largura);
        ASSERT_EQ(l.size(), caso.linhas) << banco;
        const QString& pagador = l.at(caso.registroDoPagador);
        for (const Campo& c : { caso.cpf, caso.nome, caso.endereco, caso.bairro }) {
            if (c.de == 0)
                continue;
            // trimmed() takes away the blanks that fill a text field but leaves zeros, so the
            // CPF's filling is still checked: three zeros in 14 positions, four in 15.
            EXPECT_EQ(pagador.mid(c.de - 1, c.ate - c.de + 1).trimmed().toStdString(), c.esperado)
                << banco << " " << c.de << "-" << c.ate;
        }
    }
}

// A 7-digit convênio: segment P carries the 17-digit nosso número, the receivable keeps it whole.
TEST_F(RemessaArquivos, BancoDoBrasilConvenioDeSeteDigitos)
{
    // With seven digits the number is 1234567 and the ORDEM in ten digits, 17 in all, with no
    // check digit. That is why neither segment P nor the stored value has the final digit or
    // hyphen seen with the six-digit convênio.
    config("FINANCEIRO-001-NR_CONV_NOSSONR", QStringLiteral("1234567"));
    PassosTeste passos;
    const ResultadoRemessa r = gerar(kBancoBrasil, { 1 }, passos);
    ASSERT_TRUE(r.gerado);
    const QStringList l = linhasDoArquivo(ler(kBancoBrasil, r.arquivo), 240);
    ASSERT_EQ(l.size(), 8);
    // The convênio still fills nine positions, now with two zeros in front instead of three.
    EXPECT_EQ(l[0].mid(32, 20), QStringLiteral("001234567001718019  "));
    EXPECT_EQ(l[2].mid(37, 20), QStringLiteral("12345670000000001   "));
    EXPECT_EQ(
        valor(QStringLiteral("select NOSSO_NUMERO from DUP_REC where ORDEM = 1")), QStringLiteral("12345670000000001"));
}

// Account settings that do not fit their positions stop the run by name before anything is billed.
TEST_F(RemessaArquivos, ContaForaDaMedidaRecusadaSemFaturar)
{
    // Each value is too long for some place it must go, not always the obvious one: the ten-digit
    // Banco do Brasil account would fit the file's 12 positions, but the bar code's free field has
    // eight. The last column is the name the user must read in the message.
    const struct {
        QString banco;
        const char* chave;
        const char* valor;
        const char* nome;
    } casos[] = {
        { kBancoBrasil, "FINANCEIRO-001-DIGCONTACORRENTE", "12", "dígito da conta do Banco do Brasil" },
        { kBancoBrasil, "FINANCEIRO-001-CONTACORRENTE", "1234567890", "conta corrente do Banco do Brasil" },
        { kBancoBrasil, "FINANCEIRO-001-NR_CONV_NOSSONR", "12345678", "convênio do Banco do Brasil" },
        { kBradesco, "Financeiro-ContaCorrente", "12345678", "conta corrente do Bradesco" },
        { kBradesco, "Financeiro-DigContaCorrente", "12", "dígito da conta do Bradesco" },
        { kSafra, "Financeiro-422-Agencia", "123456", "agência do Safra" },
        { kSafra, "Financeiro-422-ContaCorrente", "123456789", "conta corrente do Safra" },
    };
    for (const auto& caso : casos) {
        // The present setting is kept and put back at the end of the round. Left wrong, it could
        // stop the next case of the same bank and hide what that case checks. CONFIG keys are
        // looked up in capitals, hence toUpper().
        const QString antes = valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = '%1'")
                                        .arg(QString::fromLatin1(caso.chave).toUpper()));
        config(caso.chave, QString::fromLatin1(caso.valor));
        PassosTeste passos;
        // Empties the record of messages, so a name found below was shown by this case and not by
        // an earlier one.
        mensagens().limpar();
        EXPECT_FALSE(gerar(caso.banco, { 1 }, passos).gerado) << caso.chave;
        EXPECT_TRUE(mensagens().exibiu(QString::fromUtf8(caso.nome))) << caso.nome;
        EXPECT_EQ(
            valor(QStringLiteral("select count(*) from DUP_REC where FATURADO = 'S' or NOSSO_NUMERO is not null")),
            QStringLiteral("0"))
            << caso.chave;
        // No file may stay in the bank's folder either, since it could be sent although nothing
        // was billed.
        EXPECT_TRUE(arquivosNaPasta(caso.banco).isEmpty()) << caso.chave;
        config(caso.chave, antes);
    }
}

// The steps build on each other and their order matters: the first Safra run leaves the counter at
// 41, which the range check further down needs, and receivable 3 stays unbilled through two
// refusals until the Banco do Brasil run.
TEST_F(RemessaArquivos, CasosDosCampos)
{
    // Protest: Safra's configured "10" is written 00 with the days in 106-107 and "10" in 159-160.
    config("Financeiro-422-InstrucaoProtesto", QStringLiteral("10"));
    config("Financeiro-422-DiasProtesto", QStringLiteral("7"));
    PassosTeste passos;
    ResultadoRemessa r = gerar(kSafra, { 1 }, passos);
    ASSERT_TRUE(r.gerado);
    QStringList l = linhasDoArquivo(ler(kSafra, r.arquivo), 400);
    // Seven days are written as two digits in positions 106-107.
    EXPECT_EQ(l[1].mid(105, 2), QStringLiteral("07"));
    EXPECT_EQ(l[1].mid(156, 4), QStringLiteral("0010"));
    EXPECT_EQ(l[1].mid(205, 13), QStringLiteral("0000000000000"));

    // Bradesco: another first instruction gives "00" in 159-160.
    config("Financeiro-InstrucaoProtesto", QStringLiteral("09"));
    r = gerar(kBradesco, { 2 }, passos);
    ASSERT_TRUE(r.gerado);
    l = linhasDoArquivo(ler(kBradesco, r.arquivo), 400);
    // The usual 06 is followed by 05 in the field test above; with 09 the second pair falls to 00.
    EXPECT_EQ(l[1].mid(156, 4), QStringLiteral("0900"));

    // A number that is no number in the Bradesco account: refused with its name, nothing billed.
    config("Financeiro-ContaCorrente", QStringLiteral("76A43"));
    mensagens().responder(RespOK);
    r = gerar(kBradesco, { 3 }, passos);
    EXPECT_FALSE(r.gerado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("conta corrente do Bradesco")));
    // FATURADO is still null after a refusal; coalesce turns it into an empty text, which equals
    // an empty QString.
    EXPECT_EQ(valor(QStringLiteral("select coalesce(FATURADO, '') from DUP_REC where ORDEM = 3")), QString());

    // Safra numbers beyond the allotted range: refused before anything is written, nothing billed.
    config("Financeiro-422-NSFinal", QStringLiteral("41"));
    mensagens().responder(RespOK);
    r = gerar(kSafra, { 3, 4 }, passos);
    EXPECT_FALSE(r.gerado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Nosso número....: 42")));
    // The one receivable counted is that of the first Safra run; the refused run adds none.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from DUP_REC where CODIGO_PORTADOR = '422'")), QStringLiteral("1"));

    // "Outras despesas" added to each receivable the run bills, with its audit line, in the run's unit of work; a
    // second run of the same receivable (issued again) does not charge them twice.
    PedidoRemessa comDespesas;
    comDespesas.banco = kBancoBrasil;
    comDespesas.boletos << boleto(3, 9001);
    comDespesas.outrasDespesas = Decimal::fromString(u"2.50");
    // The first round brings 150.00 to 152.50. The second bills the same receivable again and must
    // leave 152.50, not 155.00, with still a single audit line.
    for (const int vez : { 1, 2 }) {
        mensagens().limpar();
        if (vez == 2)
            mensagens().responder(RespSim); // "já foi emitido!": issue again
        // Queued after the Yes, since the question about issuing again comes before the closing
        // message.
        mensagens().responder(RespOK);
        EXPECT_TRUE(Gera_Arquivo_Remessa(comDespesas, passos).gerado) << vez;
        EXPECT_EQ(valor(QStringLiteral("select cast(VALOR as varchar(20)) from DUP_REC where ORDEM = 3")),
            QStringLiteral("152.50"))
            << vez;
        EXPECT_EQ(valor(QStringLiteral("select count(*) from AUDITOR where HISTORICO starting with 'INCLUIU OUTRAS "
                                       "DESPESAS DUPL. A RECEBER / 123 - VALOR ACRESC.: 2,50'")),
            QStringLiteral("1"))
            << vez;
    }

    // An amount that the bar code cannot hold: the slip's preparation refuses it, never cuts it.
    QList<BoletoRemessa> grande { boleto(4, 9002) };
    // One centavo past the limit: the bar code has ten digits for the value, so 99999999.99 is the
    // highest, and 100000000.00 would need eleven.
    grande[0].valorDoc = Decimal::fromString(u"100000000.00");
    EXPECT_THROW(Prepara_Boletos(Le_Configuracao_Boleto(kBancoBrasil), grande), Erro);
}

// Two ways for a run to end without a file: a failure while the file is being named, and the
// user's refusal. Both must leave the database as it was.
TEST_F(RemessaArquivos, SemPastaRemessaOuComBoletaFaturada)
{
    // Without the installation's "Remessa" folder the copy fails with the naming error; nothing is billed.
    ASSERT_TRUE(QDir(plataforma::caminhoLocal(pasta(QStringLiteral("Remessa")))).removeRecursively());
    PassosTeste passos;
    const ResultadoRemessa r = gerar(kBradesco, { 1 }, passos);
    EXPECT_FALSE(r.gerado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não foi possível nomear o arquivo remessa")));
    EXPECT_EQ(valor(QStringLiteral("select coalesce(FATURADO, '') from DUP_REC where ORDEM = 1")), QString());

    // A billed slip asks before anything is drawn; No ends the run with no number used.
    executarSql({ "update DUP_REC set FATURADO = 'S' where ORDEM = 2" });
    // The folder is put back so that the second run can end only through the answer No, not
    // through the naming error again.
    QDir().mkpath(plataforma::caminhoLocal(pasta(QStringLiteral("Remessa"))));
    const QString antes
        = valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-NR_SEQ_REMESSA'"));
    PedidoRemessa pedido;
    pedido.banco = kBradesco;
    pedido.boletos << boleto(2, 9002);
    mensagens().responder(RespNao);
    EXPECT_FALSE(Gera_Arquivo_Remessa(pedido, passos).gerado);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Documento nr: 123 já foi emitido!")));
    // Still the value read before the run, so the refusal came before the remittance number was
    // taken.
    EXPECT_EQ(
        valor(QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = 'FINANCEIRO-NR_SEQ_REMESSA'")), antes);
}

} // namespace
} // namespace pellurix::teste_remessa
