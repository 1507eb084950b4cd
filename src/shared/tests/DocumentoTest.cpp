/*
 * Exercises the document rules of the shared library: CPF, CNPJ, state registration, GTIN and
 * product-code check digits, the customer-form checks, the duplicate checks and the serial barcode
 * reader. Pure calculations run under plain TEST; checks that open message boxes run on fixtures
 * where replies are queued with mensagens().responder before the call and the boxes are then read
 * from mensagens().registros(). Form checks also leave the field to focus in
 * validacaoCampos().sCampoFoco. Database tests commit their own rows beside those the fixture
 * supplies, and the reader tests feed COM3 through a pseudo-terminal.
 */
#include "platform/PortaSerial.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/Transacao.h"
#include "shared/documentos/ChecagemCliente.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/documentos/Duplicidade.h"
#include "shared/documentos/Gtin.h"
#include "shared/documentos/InscricaoEstadual.h"
#include "shared/documentos/LeitorSerial.h"
#include "shared/texto/ValidacaoCampos.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/TerminalSerial.h"

#include <QElapsedTimer>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include "testsupport/Literais.h"

namespace pellurix {
namespace {

using ::pellurix::teste::t;

// Tests on this fixture need the message script or the shared form state. Those declared with
// plain TEST call functions that work on their arguments alone.
class Documento : public AmbienteTeste { };

TEST(DocumentoCpfCnpj, DigitosVerificadores)
{
    // The refused rows separate the two check digits: ...724 has a wrong second digit, ...715 a
    // wrong first one. For 529982247, weights 10 to 2 sum to 295, remainder 9, giving 2; weights
    // 11 to 3 plus 2 times that digit sum to 347, remainder 6, giving 5. The last two rows cover a
    // short text and a letter.
    const struct {
        const char* cpf;
        bool valido;
    } cpfs[] = {
        { "52998224725", true },
        { "11144477735", true },
        { "12345678909", true },
        { "11111111111", true }, // repeated digits follow the rule and are not refused
        { "52998224724", false },
        { "52998224715", false },
        { "5299822472", false },
        { "5299822472a", false },
    };
    for (const auto& c : cpfs)
        EXPECT_EQ(cpfValido(t(c.cpf)), c.valido) << c.cpf;
    // Fourteen ones fail by arithmetic, not by a ban on repetition: the first twelve sum to 58
    // with the CNPJ weights, remainder 3, so the first check digit would have to be 8. As with the
    // CPF rows, ...180 breaks the second digit and ...191 the first.
    const struct {
        const char* cnpj;
        bool valido;
    } cnpjs[] = {
        { "11222333000181", true },
        { "11444777000161", true },
        { "11222333000180", false },
        { "11222333000191", false },
        { "11111111111111", false },
        { "1122233300018", false },
        { "1122233300018X", false },
    };
    for (const auto& c : cnpjs)
        EXPECT_EQ(cnpjValido(t(c.cnpj)), c.valido) << c.cnpj;
}

TEST_F(Documento, ChecadorPontuaEValida)
{
    // A new checker starts with a sample CPF as its text and with messages switched on, so a
    // caller that wants a quiet check has to switch them off first.
    TChecaCPF_CNPJ checador;
    EXPECT_EQ(checador.Texto(), t("123.456.789-01"));
    EXPECT_TRUE(checador.ExibirMensagem());
    // setTexto picks the mask by the number of digits and stores the punctuated text whether or
    // not the check digits hold: fourteen ones become 11.111.111/1111-11 and only Valida refuses
    // them. Text already punctuated is kept as it is.
    const struct {
        const char* entrada;
        const char* guardado;
        bool valido;
    } casos[] = {
        { "52998224725", "529.982.247-25", true },
        { "111.111.111-11", "111.111.111-11", true },
        { "11222333000181", "11.222.333/0001-81", true },
        { "11111111111111", "11.111.111/1111-11", false },
        { "11.222.333/0001-81", "11.222.333/0001-81", true },
        { "529.982.247-24", "529.982.247-24", false },
    };
    // Validity must come out the same with messages off; the empty record after the loop shows
    // that the two refusals opened no box.
    checador.setExibirMensagem(false);
    for (const auto& c : casos) {
        checador.setTexto(t(c.entrada));
        EXPECT_EQ(checador.Texto(), t(c.guardado)) << c.entrada;
        EXPECT_EQ(checador.Valida(), c.valido) << c.entrada;
    }
    EXPECT_TRUE(mensagens().registros().isEmpty()) << "no message without ExibirMensagem";

    checador.setExibirMensagem(true);
    // One reply is queued for each of the four refusals below. They differ in cause: 13 digits fit
    // neither document, then a CPF with a wrong digit, then a CNPJ with a wrong digit, then a CNPJ
    // whose digits are right but whose separators are misplaced.
    mensagens().responder({ RespOK, RespOK, RespOK, RespOK });
    checador.setTexto(t("1234567890123"));
    EXPECT_FALSE(checador.Valida());
    checador.setTexto(t("529.982.247-24"));
    EXPECT_FALSE(checador.Valida());
    checador.setTexto(t("11222333000180"));
    EXPECT_FALSE(checador.Valida());
    checador.setTexto(t("11-222-333/0001.81"));
    EXPECT_FALSE(checador.Valida()) << "18 characters not punctuated as a CNPJ";
    const auto& r = mensagens().registros();
    // ASSERT rather than EXPECT, because the lines below index four records and the test must stop
    // here if a box is missing.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].titulo, t("Erro"));
    EXPECT_EQ(r[0].texto, t("CPF ou CNPJ digitado incorretamente. |Tente digitá-lo novamente."));
    EXPECT_EQ(r[1].titulo, t("CPF"));
    EXPECT_EQ(r[1].texto, t("O CPF foi digitado de forma incorreta.|Tente digitá-lo novamente."));
    EXPECT_EQ(r[2].titulo, t("CNPJ"));
    EXPECT_EQ(r[2].texto, t("O CNPJ foi digitado de forma incorreta.|Tente digitá-lo novamente"));
    EXPECT_EQ(r[3].titulo, t("Erro"));
}

TEST(DocumentoCpfCnpj, MascarasETipos)
{
    // The kind is judged by form, not by validity: the all-zero CNPJ mask gives J, a blank gives
    // nothing, and a short text such as 123 falls to F.
    EXPECT_EQ(Tipo_Pessoa(t("00.000.000/0000-00")), t("J"));
    EXPECT_EQ(Tipo_Pessoa(t("000.000.000-00")), t("F"));
    EXPECT_EQ(Tipo_Pessoa(t("  ")), QString());
    EXPECT_EQ(Tipo_Pessoa(t("123")), t("F"));

    // Here punctuation is removed before the digits are counted, so an already masked CNPJ comes
    // back unchanged. A text with neither 11 nor 14 digits returns as bare digits: 12-34 gives
    // 1234.
    EXPECT_EQ(Formata_CPF_CNPJ(t("52998224725")), t("529.982.247-25"));
    EXPECT_EQ(Formata_CPF_CNPJ(t("11.222.333/0001-81")), t("11.222.333/0001-81"));
    EXPECT_EQ(Formata_CPF_CNPJ(t("12-34")), t("1234"));

    // Unlike Formata_CPF_CNPJ, this one chooses the mask by the length of the text as given,
    // punctuation included. A masked CPF has 14 characters, so its 11 digits are zero-padded to
    // 00012345678901 and punctuated as a CNPJ. Pass it bare digits. Shorter input is padded to a
    // CPF: 123 becomes 00000000123.
    EXPECT_EQ(Mascara_CNPJ_CPF(t("12345678901")), t("123.456.789-01"));
    EXPECT_EQ(Mascara_CNPJ_CPF(t("123.456.789-01")), t("00.012.345/6789-01")) << "14 characters: taken as a CNPJ";
    EXPECT_EQ(Mascara_CNPJ_CPF(t("123")), t("000.000.001-23"));
    EXPECT_EQ(Mascara_CNPJ_CPF(t(" ")), QString());

    // Mode 0 strips the punctuation and mode 1 applies it, filling an empty value up to a CNPJ of
    // zeros. The unknown mode 2 yields an empty string instead of the input.
    EXPECT_EQ(Formata_CNPJ_CPF_Modo(QString(), 1), t("00.000.000/0000-00"));
    EXPECT_EQ(Formata_CNPJ_CPF_Modo(t("123.456.789-01"), 0), t("12345678901"));
    EXPECT_EQ(Formata_CNPJ_CPF_Modo(t("11222333000181"), 1), t("11.222.333/0001-81"));
    EXPECT_EQ(Formata_CNPJ_CPF_Modo(t("11222333000181"), 2), QString());

    // The inscription type decides how many digits remain once the zero padding on the left is
    // dropped: 01 keeps 11 for a CPF, 02 keeps 14 for a CNPJ. Another type, such as 03, returns
    // the text untouched.
    EXPECT_EQ(Extrai_CPF_CNPJ_TipoInscricao(t("01"), t("00052998224725")), t("52998224725"));
    EXPECT_EQ(Extrai_CPF_CNPJ_TipoInscricao(t("02"), t("0011222333000181")), t("11222333000181"));
    EXPECT_EQ(Extrai_CPF_CNPJ_TipoInscricao(t("03"), t("abc")), t("abc"));

    // Punctuation is dropped first and the digits are then padded on the left to eight, so 7000000
    // becomes 07000-000.
    EXPECT_EQ(Mascara_CEP(t("70000000")), t("70000-000"));
    EXPECT_EQ(Mascara_CEP(t("7000000")), t("07000-000"));
    EXPECT_EQ(Mascara_CEP(t("70.000-000")), t("70000-000"));
    EXPECT_EQ(Mascara_CEP(t("")), QString());

    const struct {
        const char* email;
        bool valido;
    } emails[] = {
        { "a@bc.d", true },
        { " joao@empresa.com.br ", true },
        { "a@b.cd", false },
        { "@bc.d", false },
        { "a@", false },
        { "abc", false },
        { "a@bcd", false },
    };
    for (const auto& c : emails)
        EXPECT_EQ(Valida_Email(t(c.email)), c.valido) << c.email;
}

TEST_F(Documento, ChecagensDoCadastroDeCliente)
{
    // An unfilled mask and a single character count as not informed and pass here; whether the
    // document is mandatory is decided separately by Valida_CPF_CNPJ_Obrigatorio_Cliente.
    for (const char* aceito : { "", "  .  .  -", " 1 ", "529.982.247-25", "11.222.333/0001-81" })
        EXPECT_TRUE(Valida_CPF_CNPJ_Cliente(t(aceito))) << aceito;
    EXPECT_TRUE(mensagens().registros().isEmpty());
    EXPECT_TRUE(ChecadorCPF_CNPJ_Cliente().ExibirMensagem());

    mensagens().responder({ RespOK, RespOK });
    // The digits are valid but the customer form demands the punctuated text, 14 characters for a
    // CPF or 18 for a CNPJ, so bare digits are refused before the check digits matter.
    EXPECT_FALSE(Valida_CPF_CNPJ_Cliente(t("52998224725")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("VALIDAÇAO CPF/CNPJ"));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("CPF ou CNPJ digitado incorretamente.|CPF deve ter 14 caracteres e|CNPJ deve ter 18 caracteres."));
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_CPF_CGC"));
    // Cleared because the previous refusal left the same field name; otherwise the assertion below
    // would pass even if the second refusal set no focus.
    validacaoCampos().sCampoFoco.clear();
    EXPECT_FALSE(Valida_CPF_CNPJ_Cliente(t("529.982.247-24")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO CPF / CNPJ"));
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_CPF_CGC"));
    // The customer check goes through a shared checker whose messages it switches off, so that
    // only its own box appears. The flag has to be put back, since the next user of that checker
    // sees the same object.
    EXPECT_TRUE(ChecadorCPF_CNPJ_Cliente().ExibirMensagem()) << "restored after the silent check";

    const QString cnpj = t("11.222.333/0001-81");
    // State registration is required only of companies. A CPF passes with both registration and
    // state empty, whereas a CNPJ needs either a valid number for its state or the word ISENTO.
    EXPECT_TRUE(Valida_Inscricao_Estadual(t("529.982.247-25"), QString(), QString())) << "persons pass";
    EXPECT_TRUE(Valida_Inscricao_Estadual(cnpj, t("0734567800117"), t("DF")));
    EXPECT_TRUE(Valida_Inscricao_Estadual(cnpj, t("ISENTO"), t("SP")));
    EXPECT_TRUE(Valida_IE_Cliente(cnpj, t("ISENTO"), QString()));
    // Valida_IE_Cliente lets a blank registration through, while Valida_Inscricao_Estadual refuses
    // an empty one for the same CNPJ further down.
    EXPECT_TRUE(Valida_IE_Cliente(cnpj, t(" "), QString()));
    mensagens().responder({ RespOK, RespOK, RespOK });
    // The focus follows the field to be corrected: a number without a state points to C_Estado, an
    // empty number with a state points to C_InscEst.
    EXPECT_FALSE(Valida_Inscricao_Estadual(cnpj, t("123"), t(" ")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("VALIDANDO INSCRIÇAO ESTADUAL"));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("Se inscrição estadual for preenchida, o Estado (UF) tambem deve ser."));
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_Estado"));
    EXPECT_FALSE(Valida_Inscricao_Estadual(cnpj, QString(), t("SP")));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("Inscriçao Estadual nao pode ser em branco|quando o CNPJ estiver preenchido.||Se for Pessoa Jurídica e "
          "ISENTO, informe a palavra ISENTO."));
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_InscEst"));
    EXPECT_FALSE(Valida_IE_Cliente(cnpj, t("123"), QString()));

    // An apostrophe is allowed in a customer name; a double quote is refused with a warning box
    // and the focus goes to C_NomeB.
    EXPECT_TRUE(Valida_Nome_Cliente(t("JOSE D'AVILA")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Nome_Cliente(t("JOSE \"ZE\"")));
    EXPECT_EQ(mensagens().registros().last().tipo, MsgAviso);
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_NomeB"));

    // Set before the date checks so that they run as for a masked edit, where a mask with only its
    // slashes counts as no date. A filled date must exist in the calendar, so 31/02/1990 is
    // refused.
    validacaoCampos()._sTipoDeValidacao = t("MASKEDIT");
    EXPECT_TRUE(Valida_Data_Aniversario(t("  /  /    ")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_Data_Aniversario(t("31/02/1990")));
    EXPECT_EQ(mensagens().registros().last().texto, t("A data de aniversário 31/02/1990|é uma data inválida"));
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_DataAniv"));
}

TEST_F(Documento, ComparaCamposPorTipo)
{
    // The type name selects the comparison. NR_STRING ignores punctuation, STRING trims the ends
    // but keeps case, DATA treats an unfilled mask as no date, and FLOAT compares numbers with a
    // decimal comma, so 1,50 equals 1,5.
    const struct {
        const char* a;
        const char* b;
        const char* tipo;
        bool igual;
    } casos[] = {
        { "529.982.247-25", "52998224725", "NR_STRING", true },
        { "abc", "", "NR_STRING", true },
        { " x ", "x", "STRING", true },
        { "X", "x", "STRING", false },
        { "", "  /  /    ", "DATA", true },
        { "01/01/2020", "01/01/2020 ", "DATA", true },
        { "1,50", "1,5", "FLOAT", true },
        { "", "0", "FLOAT", true },
        { "1,5", "1,51", "FLOAT", false },
        { "1", "2", "NR_INTEIRO", true },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Compara(t(c.a), t(c.b), t(c.tipo)), c.igual) << c.a << " | " << c.b << " " << c.tipo;
    // The two failures differ: text that is no number under FLOAT throws Erro, while an unknown
    // type opens a fatal-error box and returns false even for equal values.
    EXPECT_THROW(Compara(t("abc"), t("1"), t("FLOAT")), Erro);
    mensagens().responder(RespOK);
    EXPECT_FALSE(Compara(t("1"), t("1"), t("TEXTO")));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO FATAL"));
}

TEST_F(Documento, GtinComprimentosEDigitos)
{
    // Weights 1 and 3 alternate from the left: 123456789012 gives 26 + 3 * 22 = 92, and 8 more
    // reach the next multiple of ten. The function returns the whole 13-digit code, or an empty
    // string when the input has a letter or is empty.
    EXPECT_EQ(Calcula_Digito_GTIN13(t("123456789012")), t("1234567890128"));
    EXPECT_EQ(Calcula_Digito_GTIN13(QString()), QString());
    EXPECT_EQ(Calcula_Digito_GTIN13(t("12345678901A")), QString());
    EXPECT_EQ(Retorna_DV_GTIN13(t("123456789012")), t("8"));
    EXPECT_TRUE(GTIN13_Valido(t("1234567890128")));
    // With 13 characters, a wrong digit or a letter is an ordinary refusal and stays silent. Only
    // a wrong length, tested next, is reported in a box as a wrong call.
    EXPECT_FALSE(GTIN13_Valido(t("1234567890123")));
    EXPECT_FALSE(GTIN13_Valido(t("123456789012X")));
    EXPECT_TRUE(mensagens().registros().isEmpty());
    mensagens().responder({ RespOK, RespOK });
    // X marks that no digit could be computed. Callers must check for it before appending the
    // result to a code.
    EXPECT_EQ(Retorna_DV_GTIN13(t("12345")), t("X"));
    EXPECT_FALSE(GTIN13_Valido(t("12345678901")));
    EXPECT_EQ(mensagens().registros()[0].tipo, MensagensRoteirizadas::TipoShowMessage);
    EXPECT_TRUE(mensagens().registros()[0].texto.startsWith(t("ERRO! Funçao Retorna_DV_GTIN13 deve ser chamada")));
    EXPECT_TRUE(mensagens().registros()[1].texto.startsWith(t("ERRO! Funçao GTIN13_Valido deve ser chamada")));

    // The weights count from the right, with 3 next to the check digit, so one rule serves the
    // four lengths: 9638507 gives 86 and the digit 4. Zeros satisfy that sum and need their own
    // refusal. A wrong digit still reports the calculated one, but a wrong length or a non-digit
    // leaves it empty.
    const struct {
        const char* codigo;
        bool valido;
        const char* digito;
        const char* mensagem;
    } casos[] = {
        { "96385074", true, "4", "" },
        { "036000291452", true, "2", "" },
        { "1234567890128", true, "8", "" },
        { "10012345678902", true, "2", "" },
        { "1234567890123", false, "8", "Código GTIN inválido. Dígito calculado: 8" },
        { "96385070", false, "4", "Código GTIN inválido. Dígito calculado: 4" },
        { "00000000", false, "0", "Código GTIN inválido. Nao pode ser preenchido com zeros." },
        { "1234567", false, "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres." },
        { "123456789012345", false, "", "Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres." },
        { "", false, "", "Código GTIN inválido, o código GTIN deve conter somente números." },
        { "7891 234567895", false, "", "Código GTIN inválido, o código GTIN deve conter somente números." },
    };
    for (const auto& c : casos) {
        // Both outputs start with stale text so that a path which forgets to overwrite them fails
        // the comparison, including on success, where the message must be emptied.
        QString mensagem = t("antiga");
        QString digito = t("x");
        EXPECT_EQ(Valida_GTIN(t(c.codigo), mensagem, digito), c.valido) << c.codigo;
        EXPECT_EQ(mensagem, t(c.mensagem)) << c.codigo;
        EXPECT_EQ(digito, t(c.digito)) << c.codigo;
    }
    // The argument is the code without its check digit: seven digits here, for a GTIN of eight.
    EXPECT_EQ(Digito_GTIN(t("9638507")), t("4"));
}

TEST(DocumentoInscricaoEstadual, DigitosPorEstado)
{
    // One valid registration per state (the published examples where a state gives one), and the same with its
    // last digit changed.
    const struct {
        const char* uf;
        const char* valida;
    } casos[] = {
        { "AC", "01.004.823/001-12" },
        { "AL", "24000004-8" },
        { "AP", "03.012.345-9" },
        { "AM", "99.999.999-0" },
        { "BA", "123456-63" },
        { "BA", "1000003-06" },
        { "BA", "612345-57" },
        { "CE", "06000001-5" },
        { "DF", "07300001001-09" },
        { "ES", "99999999-0" },
        { "GO", "10.987.654-7" },
        { "MA", "12000038-5" },
        { "MT", "0013000001-9" },
        { "MS", "28.312.345-1" },
        { "MG", "062.307.904/0081" },
        { "PA", "15-999999-5" },
        { "PB", "06000001-5" },
        { "PR", "123.45678-50" },
        { "PE", "0321418-40" },
        { "PE", "18.1.001.0000004-9" },
        { "PI", "012345679" },
        { "RJ", "99.999.99-3" },
        { "RN", "20.040.040-1" },
        { "RN", "20.0.040.040-0" },
        { "RS", "224/3658792" },
        { "RO", "0000000062521-3" },
        { "RO", "101.62521-3" },
        { "RR", "24006628-1" },
        { "SC", "251.040.852" },
        { "SP", "110.042.490.114" },
        { "SE", "27123456-3" },
        { "TO", "29.01.022783-6" },
        { "TO", "290227836" },
    };
    for (const auto& c : casos) {
        const QString valida = t(c.valida);
        EXPECT_TRUE(inscricaoEstadualValida(valida, t(c.uf))) << c.uf << " " << c.valida;
        QString trocada = valida;
        const qsizetype ultimo = trocada.size() - 1;
        // Adds one to the last digit and wraps 9 to 0, so 224/3658792 becomes ...793 and 012345679
        // becomes 012345670. Length and punctuation stay the same, which leaves the check digit as
        // the only cause of refusal.
        trocada[ultimo] = QChar(u'0' + (trocada[ultimo].digitValue() + 1) % 10);
        EXPECT_FALSE(inscricaoEstadualValida(trocada, t(c.uf))) << c.uf << " " << trocada.toStdString();
    }
    // Kept out of the table because the check digit stands before the slash; changing the last
    // character would not touch it, so the second line alters the 3 by hand.
    EXPECT_TRUE(inscricaoEstadualValida(t("P-01100424.3/002"), t("SP"))) << "rural producer";
    EXPECT_FALSE(inscricaoEstadualValida(t("P-01100424.4/002"), t("SP")));
    EXPECT_TRUE(inscricaoEstadualValida(t("13000001-9"), t("MT"))) << "fewer digits are zero-padded";
    // For this GO number both 0 and 1 are accepted as check digit. It cannot be a table row, since
    // the loop would turn 0 into 1 and expect a refusal.
    EXPECT_TRUE(inscricaoEstadualValida(t("11.094.402-0"), t("GO")));
    EXPECT_TRUE(inscricaoEstadualValida(t("11.094.402-1"), t("GO")));
    // Case and outer spaces do not matter for ISENTO or the state, but the state must exist: XX is
    // refused even for an exempt company.
    EXPECT_TRUE(inscricaoEstadualValida(t(" isento "), t("rj")));
    EXPECT_FALSE(inscricaoEstadualValida(t("ISENTO"), t("XX")));
    EXPECT_FALSE(inscricaoEstadualValida(t("99.999.99-3"), t("SP"))) << "another state's length";
    EXPECT_FALSE(inscricaoEstadualValida(t("24000004-8"), t("AC"))) << "prefix of another state";
    EXPECT_FALSE(inscricaoEstadualValida(QString(), t("SP")));
    // Without the A this is the valid SP number of the table, so letters are refused rather than
    // skipped.
    EXPECT_FALSE(inscricaoEstadualValida(t("110A042490114"), t("SP")));
}

TEST(DocumentoCodigoProprio, DigitosDoCodigoDoProduto)
{
    EXPECT_EQ(Calcula_Digitos_Codigo(t("000000123")), t("60"));
    // The number is padded to nine digits and followed by a dot and two check digits.
    // Codigo_ComDigito_Valido requires that whole form, so the bare nine digits fail.
    EXPECT_EQ(Gera_Codigo_ComDigito(123), t("000000123.60"));
    EXPECT_TRUE(Codigo_ComDigito_Valido(t("000000123.60")));
    EXPECT_FALSE(Codigo_ComDigito_Valido(t("000000123.61")));
    EXPECT_FALSE(Codigo_ComDigito_Valido(t("000000000.00")));
    EXPECT_FALSE(Codigo_ComDigito_Valido(t("000000123")));
    EXPECT_FALSE(Codigo_ComDigito_Valido(t("ABC000123.60")));
    // The second digit weighs the place of the first as zero: it differs from a CPF's.
    const QString nove = t("529982247");
    // With the CPF weights the nine digits sum to 343 for the second digit, remainder 2, giving 9.
    // A CPF adds 2 times the first digit, reaches 347 and gets 5, so these two functions are not
    // interchangeable.
    EXPECT_EQ(Calcula_Digitos_Codigo(nove).left(1), t("2"));
    EXPECT_NE(Calcula_Digitos_Codigo(nove), t("25"));
    // A code whose check digits are 00 is never valid, even when the rule gives 00.
    for (qint64 n = 1; n < 3000; ++n) {
        const QString codigo = Gera_Codigo_ComDigito(n);
        EXPECT_EQ(Codigo_ComDigito_Valido(codigo), !codigo.endsWith(t(".00"))) << codigo.toStdString();
    }
    // Ten digits do not fit the nine-digit field, so the generator throws instead of cutting the
    // number.
    EXPECT_THROW(Gera_Codigo_ComDigito(1000000000), Erro);
}

class DocumentoBanco : public BancoTeste {
protected:
    // Columns and values pair by position. The row is committed before returning, so the checks
    // under test query stored data.
    void inserir(const char* tabela, const QStringList& colunas, const QVariantList& valores)
    {
        UnidadeDeTrabalho u;
        InsereRegisto(t(tabela), colunas, valores, u);
        u.commit();
    }
};

TEST_F(DocumentoBanco, BaseDoGtinDoProdutoProprio)
{
    // The base is country, company and the last five digits of the code, without its check digits:
    // 789 + 0000 + 00123 by default, then 780 + 1234 + 54321 once configured. A five-digit company
    // would make 13 characters, which leaves no room for the check digit, so the result is empty.
    EXPECT_EQ(Monta_Base_GTIN13(t("000000123.60")), t("789000000123"));
    EXPECT_EQ(Calcula_Digito_GTIN13(Monta_Base_GTIN13(t("000000123.60"))), t("7890000001236"));
    EXPECT_EQ(Monta_Base_GTIN13(t("12")), QString());
    ASSERT_TRUE(ConfigGrava(t("Geral-Codigo_Pais"), t("780"), t("N")));
    ASSERT_TRUE(ConfigGrava(t("Geral-Codigo_Empresa"), t("1234"), t("N")));
    EXPECT_EQ(Monta_Base_GTIN13(t("000054321.99")), t("780123454321"));
    ASSERT_TRUE(ConfigGrava(t("Geral-Codigo_Empresa"), t("12345"), t("N")));
    EXPECT_EQ(Monta_Base_GTIN13(t("000054321.99")), QString()) << "13 characters: no base";
}

TEST_F(DocumentoBanco, CpfCnpjObrigatorioPelaConfiguracao)
{
    // With nothing configured, a customer without a document is accepted; the setting N makes it
    // mandatory. This check looks only at presence, so 1 passes, while a mask with no digits
    // counts as empty.
    EXPECT_TRUE(Valida_CPF_CNPJ_Obrigatorio_Cliente(QString()));
    ASSERT_TRUE(ConfigGrava(t("Geral-AceitarCadCli_Sem_CPF_CNPJ"), t("N"), t("N")));
    EXPECT_TRUE(Valida_CPF_CNPJ_Obrigatorio_Cliente(t("1")));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Valida_CPF_CNPJ_Obrigatorio_Cliente(t("   .   .   -  ")));
    EXPECT_EQ(mensagens().registros().last().tipo, MsgAviso);
    EXPECT_EQ(mensagens().registros().last().texto, t("O CPF / CNPJ do cliente deve ser informado."));
    EXPECT_EQ(validacaoCampos().sCampoFoco, t("C_CPF_CGC"));
}

TEST_F(DocumentoBanco, DuplicadosPorModo)
{
    // Only the cheque, receivable and payable rows are inserted here. The bank, account, unit,
    // operation and tax rows looked up below belong to the fixture's database, so changing that
    // data affects this test.
    inserir("CH_IMP", { t("NUMERO_CHEQUE"), t("CODIGO_CHEQUE"), t("NUMERO_CONTA"), t("CODIGO_BANCO") },
        { t("000123"), 5, t("1"), t("999") });
    inserir("DUP_REC", { t("NUMERO_DUPLIC"), t("ORDEM") }, { t("NP-77/1"), 10 });
    inserir("DUP_PAG", { t("CHAVE_DUP_PAG"), t("NUMERO_DOC") }, { 7, t("NF 55") });

    const QString I = t("INSERCAO");
    const QString E = t("EDICAO");
    // On insertion a match on number and bank is a duplicate. On editing, the row whose key is
    // passed is left out, so key 5 finds nothing and key 6 finds the other cheque. Another mode
    // reports no duplicate.
    EXPECT_TRUE(Verifica_Cheque_Duplicado(I, t("000123"), t("999"), QString()));
    EXPECT_FALSE(Verifica_Cheque_Duplicado(I, t("000123"), t("001"), QString()));
    EXPECT_FALSE(Verifica_Cheque_Duplicado(E, t("000123"), t("999"), t("5"))) << "its own row";
    EXPECT_TRUE(Verifica_Cheque_Duplicado(E, t("000123"), t("999"), t("6")));
    EXPECT_FALSE(Verifica_Cheque_Duplicado(t("CONSULTA"), t("000123"), t("999"), t("6")));

    EXPECT_TRUE(Existe_Duplicata_Receber(I, t("NP-77/1"), QString()));
    EXPECT_FALSE(Existe_Duplicata_Receber(E, t("NP-77/1"), t("10")));
    EXPECT_TRUE(Existe_Duplicata_Receber(E, t("NP-77/1"), t("11")));
    EXPECT_TRUE(Existe_Documento_Pagar(I, t("NF 55"), QString()));
    EXPECT_FALSE(Existe_Documento_Pagar(E, t("NF 55"), t("7")));
    EXPECT_TRUE(Existe_Conta_Bancaria(I, t("1"), QString()));
    EXPECT_FALSE(Existe_Conta_Bancaria(E, t("1"), t("1")));
    EXPECT_TRUE(Existe_Conta_Bancaria(E, t("1"), t("2")));
    EXPECT_TRUE(Existe_Banco(I, t("999"), QString()));
    EXPECT_FALSE(Existe_Banco(E, t("999"), t("1")));
    EXPECT_TRUE(Existe_Banco(E, t("999"), t("2")));
    EXPECT_TRUE(Existe_Medida(I, t("UN")));
    EXPECT_FALSE(Existe_Medida(I, t("XX")));
    EXPECT_FALSE(Existe_Medida(E, t("UN"))) << "only new rows are checked";
    EXPECT_TRUE(Existe_Natureza_Operacao(I, t("5.102")));
    EXPECT_FALSE(Existe_Natureza_Operacao(I, t("5.405")));
    EXPECT_FALSE(Existe_Natureza_Operacao(E, t("5.102")));
    // The tax code is looked up within a branch, given either as its number or as text holding it:
    // 1 and Filial 01 mean the same branch. Without a branch nothing matches.
    EXPECT_TRUE(Existe_Tributo(I, t("01"), t("1")));
    EXPECT_TRUE(Existe_Tributo(I, t("01"), t("Filial 01")));
    EXPECT_FALSE(Existe_Tributo(I, t("01"), t("2")));
    EXPECT_FALSE(Existe_Tributo(I, t("01"), QString()));
    // Values are only values.
    EXPECT_FALSE(Existe_Medida(I, t("X' OR '1'='1")));
}

TEST_F(DocumentoBanco, NomeENumeroDuplicadosAbandonamOSalvamento)
{
    const QString I = t("INSERCAO");
    const QString E = t("EDICAO");
    mensagens().responder(RespOK);
    // A duplicate shows its box and then throws AbortoSilencioso, so the caller's save stops with
    // no second message. Table, column and name match regardless of case, and the box repeats the
    // field name as passed. The article of the label is contracted: o fornecedor becomes do
    // fornecedor.
    EXPECT_THROW(
        Verifica_Nome_Duplicado(I, t("fornece"), t("nome"), t("diversos"), t("CODIGO"), QString(), t("o fornecedor")),
        AbortoSilencioso);
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO NOME"));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("[nome]||O nome do fornecedor foi duplicado,|já existe um nome igual a este. |Se necessário acrescente um "
          "ponto no final do nome para diferenciar. |(Erro-201404261118)"));
    // Editing supplier 1 under its own name is no duplicate. The next two calls show that the
    // whole name must match, not just its beginning, and that a mode other than insertion or
    // editing skips the check.
    EXPECT_FALSE(
        Verifica_Nome_Duplicado(E, t("FORNECE"), t("NOME"), t("DIVERSOS"), t("CODIGO"), t("1"), t("o fornecedor")));
    EXPECT_FALSE(Verifica_Nome_Duplicado(
        I, t("FORNECE"), t("NOME"), t("DIVERSOS LTDA"), t("CODIGO"), QString(), t("o fornecedor")));
    EXPECT_FALSE(Verifica_Nome_Duplicado(
        t("X"), t("FORNECE"), t("NOME"), t("DIVERSOS"), t("CODIGO"), QString(), t("o fornecedor")));
    mensagens().responder(RespOK);
    EXPECT_THROW(Verifica_Nome_Duplicado(I, t("PRODUTOS"), t("NOME"), t(" "), t("CODIGO"), QString(), t("o produto")),
        AbortoSilencioso);
    EXPECT_EQ(mensagens().registros().last().texto, t("O nome do produto deve ser informado.||Digite um nome."));
    // A table name cannot be bound as a value, so it must be a plain identifier. Anything else is
    // a programming error, hence logic_error and no message box.
    EXPECT_THROW(
        Verifica_Nome_Duplicado(I, t("FORNECE; DROP TABLE X"), t("NOME"), t("A"), t("CODIGO"), QString(), t("o")),
        std::logic_error);

    {
        // Gives the existing supplier a document number to collide with. The inner block ends the
        // unit of work before the duplicate check runs.
        UnidadeDeTrabalho u;
        AlteraRegistro(t("FORNECE"), t("CGC_CPF"), t("11.222.333/0001-81"), Condicao(t(" where CODIGO = ?"), { 1 }), u);
        u.commit();
    }
    mensagens().responder(RespOK);
    EXPECT_THROW(Verifica_Numero_Duplicado(I, t("FORNECE"), t("11.222.333/0001-81"), QString(), t("o CPF / CNPJ")),
        AbortoSilencioso);
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO NÚMERO"));
    EXPECT_EQ(mensagens().registros().last().texto,
        t("[11.222.333/0001-81]||O número do CPF / CNPJ foi duplicado,|já existe um número igual a este."));
    EXPECT_FALSE(Verifica_Numero_Duplicado(E, t("FORNECE"), t("11.222.333/0001-81"), t("1"), t("o CPF / CNPJ")));
    EXPECT_FALSE(Verifica_Numero_Duplicado(I, t("FORNECE"), t("11.444.777/0001-61"), QString(), t("o CPF / CNPJ")));
}

TEST_F(Documento, DialogoDeCodigoDeBarras)
{
    // With no dialog installed the request returns an empty string, the same as when the dialog
    // returns no value, so callers cannot tell the two apart. The handler outlives the call, and
    // the last line removes it for the tests that follow.
    definirDialogoCodigoBarras({});
    EXPECT_EQ(Solicita_Codigo_Barras(), QString());
    definirDialogoCodigoBarras([] { return std::optional<QString>(t("7891234567895")); });
    EXPECT_EQ(Solicita_Codigo_Barras(), t("7891234567895"));
    definirDialogoCodigoBarras([] { return std::optional<QString>(); });
    EXPECT_EQ(Solicita_Codigo_Barras(), QString());
    definirDialogoCodigoBarras({});
}

// A pseudo-terminal pair stands for the reader: what is written to the master arrives at the port.
class DocumentoLeitorSerial : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this one must stop
        // by itself.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_terminal.aberto());
        // The last port used is remembered between calls. Forgetting it here makes each test start
        // with none, which the COM0 message in the failure test depends on.
        Esquece_Leitor_Serial();
    }
    void TearDown() override
    {
        // Ports are closed before their device mapping is reset, and both happen before the base
        // teardown, so a port or path set by one test does not reach the next.
        Esquece_Leitor_Serial();
        for (int n = 1; n <= 8; ++n) {
            Fecha_Porta_Serial(n);
            plataforma::definirDispositivoPorta(n, {});
        }
        AmbienteTeste::TearDown();
    }
    // The ASSERT leaves only this helper; the calling test carries on after a failed write.
    void enviar(const QByteArray& dados) { ASSERT_TRUE(m_terminal.enviar(dados)); }

    TerminalSerial m_terminal { 3 };
};

TEST_F(DocumentoLeitorSerial, AbreLeEFechaAPortaConfigurada)
{
    EXPECT_FALSE(Abre_Leitor_Serial()) << "no port configured: nothing happens";
    EXPECT_TRUE(mensagens().registros().isEmpty());

    // COM3 is the port the fixture's terminal was created for.
    sessao().ConfigLocalMaq.sPortaLeitor = t("COM3");
    ASSERT_TRUE(Abre_Leitor_Serial());
    EXPECT_EQ(Porta_Leitor_Serial(), 3);
    plataforma::PortaSerial* porta = Porta_Serial_Aberta(3);
    ASSERT_NE(porta, nullptr);
    enviar("7891234567895\r\n");
    QByteArray lido;
    QElapsedTimer relogio;
    relogio.start();
    // The line may arrive in pieces, so they are collected up to the line feed, with a limit of
    // three seconds to keep a lost byte from hanging the test.
    while (!lido.contains('\n') && relogio.elapsed() < 3000)
        lido += porta->ler(100);
    EXPECT_EQ(lido, QByteArray("7891234567895\r\n"));
    EXPECT_TRUE(porta->ler(10).isEmpty());

    // Shown again, the cash manager reopens the port it already holds without an error.
    ASSERT_TRUE(Abre_Leitor_Serial());
    Fecha_Leitor_Serial();
    EXPECT_EQ(Porta_Serial_Aberta(3), nullptr);
}

TEST_F(DocumentoLeitorSerial, FalhasDeAberturaEDeConfiguracao)
{
    // A name outside COM1..COM8 keeps the port remembered before (none): the opening fails with the box.
    sessao().ConfigLocalMaq.sPortaLeitor = t("USB1");
    mensagens().responder(RespOK);
    EXPECT_FALSE(Abre_Leitor_Serial());
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO ABERTURA PORTA SERIAL"));
    EXPECT_EQ(mensagens().registros().last().texto, t("Erro na Abertura da COM0"));

    plataforma::definirDispositivoPorta(5, t("/nao/existe/tty"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Abre_Porta_Serial(5, 9600, plataforma::Paridade::Nenhuma, 8, 2));
    EXPECT_EQ(mensagens().registros().last().texto, t("Erro na Abertura da COM5"));

    // A device that is no serial line opens but cannot take the settings.
    plataforma::definirDispositivoPorta(6, t("/dev/null"));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Abre_Porta_Serial(6, 9600, plataforma::Paridade::Nenhuma, 8, 2));
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO INICIALIZAÇÃO PORTA SERIAL"));
    EXPECT_EQ(mensagens().registros().last().texto, t("Erro na inicialização da COM6"));
    // A port whose settings fail must not stay registered as open, even though the device itself
    // was opened.
    EXPECT_EQ(Porta_Serial_Aberta(6), nullptr);

    // Once COM3 was opened, a bad name reopens COM3.
    sessao().ConfigLocalMaq.sPortaLeitor = t("com3");
    ASSERT_TRUE(Abre_Leitor_Serial());
    sessao().ConfigLocalMaq.sPortaLeitor = t("LPT1");
    EXPECT_TRUE(Abre_Leitor_Serial());
    EXPECT_EQ(Porta_Leitor_Serial(), 3);
}

// What the scanner sends becomes its digits, at most 13; closing ports outside 1..8 does nothing.
TEST_F(DocumentoLeitorSerial, LeituraDosDigitos)
{
    EXPECT_TRUE(Le_Porta_Serial(3).isEmpty()) << "a port not open reads nothing";
    ASSERT_TRUE(Abre_Porta_Serial(3, 9600, plataforma::Paridade::Nenhuma, 8, 2));
    // Separators are dropped before the limit of 13 applies, so the first row keeps its 13 digits
    // and the second loses 45. The empty last row also shows that those two digits are not carried
    // into the next reading.
    const struct {
        QByteArray enviado;
        QString lido;
    } casos[] = {
        { "789-1234 567890\r\n", t("7891234567890") },
        { "123456789012345\r\n", t("1234567890123") },
        { "\r\n", QString() },
    };
    for (const auto& c : casos) {
        enviar(c.enviado);
        QString lido;
        QElapsedTimer relogio;
        relogio.start();
        // Repeats until digits arrive or three seconds pass. When nothing is expected it reads
        // just once, since an empty result would otherwise use up the whole limit.
        do
            lido = Le_Porta_Serial(3);
        while (lido.isEmpty() && !c.lido.isEmpty() && relogio.elapsed() < 3000);
        EXPECT_EQ(lido, c.lido) << c.enviado.constData();
    }
    Fecha_Porta_Serial(0);
    Fecha_Porta_Serial(9);
    EXPECT_NE(Porta_Serial_Aberta(3), nullptr);
    Fecha_Porta_Serial(3);
    EXPECT_EQ(Porta_Serial_Aberta(3), nullptr);
}

} // namespace
} // namespace pellurix
