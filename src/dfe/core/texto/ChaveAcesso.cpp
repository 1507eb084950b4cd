/*
 * Builds, checks and takes apart the 44-character access key. GerarChaveAcesso joins fixed-width
 * fields and appends a modulo 11 digit. ValidarChave reduces the text with CaracteresChave,
 * recomputes that digit, then checks state, month and issuer. Whether the issuer is a CPF or a
 * CNPJ is not written in the key as such, so it is worked out from model, series and emission
 * type. Nothing is remembered between calls.
 */
#include "dfe/core/texto/ChaveAcesso.h"

#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/ValidacoesDFe.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/texto/Texto.h"

#include <QRandomGenerator>
#include <algorithm>

namespace pellurix::dfe {

namespace {
bool ehLetraMaiuscula(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

// Letters and digits of the text, letters upper-cased.
QString alfanumericos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        const QChar m = c.toUpper();
        if (ehDigito(m) || ehLetraMaiuscula(m))
            r.append(m);
    }
    return r;
}

// Number of positions [inicio, inicio + tamanho) of the key (1-based); -1 when they are not all digits.
int numero(const QString& chave, int inicio, int tamanho)
{
    // Converts the 1-based position to Qt's 0-based one. A start beyond the text gives an empty
    // part and so -1. The widest field read is nine digits, which still fits an int.
    const QString parte = chave.mid(inicio - 1, tamanho);
    if (parte.isEmpty() || !Somente_Numeros(parte))
        return -1;
    return parte.toInt();
}

// Turns the -1 of an unreadable field into 0, so the caller cannot tell it from a field that
// really holds zero. Use numero where that difference matters.
int numeroOuZero(const QString& chave, int inicio, int tamanho)
{
    const int n = numero(chave, inicio, tamanho);
    return n < 0 ? 0 : n;
}

// Fixed width: zero-padded on the left, cut to the leftmost characters when longer.
QString largura(qint64 valor, int n)
{
    return QString::number(valor).rightJustified(n, QLatin1Char('0'), true);
}

QString digitoVerificadorModulo11(const QString& caracteres)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = caracteres.size() - 1; i >= 0; --i) {
        // Weights run 2 to 9 from the right and start over, which over 43 characters gives the
        // same sequence as kPesos. A letter counts as its code minus 48, so "A" adds 17 times its
        // weight.
        soma += (caracteres[i].unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit one character, so both become 0. A
    // remainder of 4 gives 7.
    return QString::number(resto < 2 ? 0 : 11 - resto);
}

// True for codes too easy to guess: zero, one digit repeated, or an ascending run that wraps from
// 9 to 0. The digit count must be between 1 and 9: zero would leave repetido as a zero divisor,
// and ten would overflow the int.
bool codigoProibido(int codigo, int digitos)
{
    if (codigo == 0)
        return true;
    int repetido = 0; // 11111111 for 8 digits
    for (int i = 0; i < digitos; ++i)
        repetido = repetido * 10 + 1;
    // The quotient is the repeated digit: 77777777 / 11111111 is 7.
    if (codigo % repetido == 0 && codigo / repetido <= 9)
        return true;
    for (int inicio = 0; inicio <= 9; ++inicio) { // 12345678 ... 90123456, 01234567
        // Compared as numbers, so the run 01234567 bars the code 1234567.
        int sequencia = 0;
        for (int i = 0; i < digitos; ++i)
            sequencia = sequencia * 10 + (inicio + i) % 10;
        if (codigo == sequencia)
            return true;
    }
    return false;
}
} // namespace

QString CaracteresChave(const QString& chave)
{
    QString alfa = alfanumericos(chave);
    // A document's Id carries the key after the letters of its kind ("NFe").
    if (alfa.size() > 44 && std::all_of(alfa.cbegin(), alfa.cend() - 44, ehLetraMaiuscula))
        alfa = alfa.right(44);
    if (alfa.size() == 44) {
        bool letraSoNoCNPJ = true;
        bool temLetra = false;
        for (qsizetype i = 0; i < alfa.size(); ++i) {
            if (!ehLetraMaiuscula(alfa[i]))
                continue;
            temLetra = true;
            // Indexes 6 to 17 are positions 7 to 18, the first twelve characters of the CNPJ; its
            // two check digits must be digits. One letter elsewhere makes the whole text fall back
            // to its digits, which are then too few for a key.
            letraSoNoCNPJ = letraSoNoCNPJ && i >= 6 && i <= 17;
        }
        if (temLetra && letraSoNoCNPJ)
            return alfa;
    }
    return Somente_Digitos(chave);
}

QString CaracteresIdEvento(const QString& id)
{
    const QString alfa = alfanumericos(id);
    return alfa.startsWith(QLatin1String("ID")) ? alfa.mid(2) : alfa;
}

QString DocumentoSemMascara(const QString& documento)
{
    // Shaped as an alphanumeric CNPJ (letters only among the first twelve, two digits at the end) it keeps
    // its letters, so a mistyped one is judged as the CNPJ it is and not as the digits left of it.
    const QString alfa = alfanumericos(aparar(documento));
    bool temLetra = false;
    const bool formaDeCNPJ = alfa.size() == 14 && ehDigito(alfa[12]) && ehDigito(alfa[13]);
    for (const QChar c : alfa)
        temLetra = temLetra || ehLetraMaiuscula(c);
    if (temLetra && formaDeCNPJ)
        return alfa;
    return Somente_Digitos(aparar(documento));
}

bool CalcularDigitoChave(const QString& chave43, int& digito)
{
    static constexpr char kPesos[] = "4329876543298765432987654329876543298765432";
    // Longer text is accepted and only its first 43 characters count, so ValidarChave can pass the
    // whole key. On false, digito is left as it was.
    if (chave43.size() < 43)
        return false;
    int soma = 0;
    for (int i = 0; i < 43; ++i) {
        const QChar c = chave43[i];
        // Lower-case letters fail here, so text from a user should pass through CaracteresChave
        // first.
        if (!ehDigito(c) && !(ehLetraMaiuscula(c) && i >= 6 && i <= 17))
            return false;
        soma += (c.unicode() - u'0') * (kPesos[i] - '0');
    }
    const int resto = soma % 11;
    digito = resto < 2 ? 0 : 11 - resto;
    return true;
}

QString GerarChaveAcesso(int codigoUF, const QDate& emissao, const QString& cnpjCpf, int serie, int numero,
    int tipoEmissao, int codigoNumerico, int modelo, int digitoExtra)
{
    // Zero and -1 both ask for a random code; anything lower is written as zeros.
    if (codigoNumerico == 0 || codigoNumerico == -1)
        codigoNumerico = GerarCodigoDFe(numero, 8);
    else if (codigoNumerico < -1)
        codigoNumerico = 0;
    // The widths add up to 43 (2+4+14+2+3+9+1+8), and the extraction functions rely on those
    // positions. A CPF gets three zeros in front to fill the 14 places. An invalid date formats as
    // empty text and leaves the key four characters short.
    QString chave = largura(codigoUF, 2) + emissao.toString(QStringLiteral("yyMM"))
        + DocumentoSemMascara(cnpjCpf).rightJustified(14, QLatin1Char('0'), true) + largura(modelo, 2)
        + largura(serie, 3) + largura(numero, 9) + largura(tipoEmissao, 1);
    // The extra digit takes position 36 and leaves 37 to 43 for the code, where
    // ExtrairCodigoChaveAcesso reads it for models 62, 66 and 99.
    chave += digitoExtra == -1 ? largura(codigoNumerico, 8) : largura(digitoExtra, 1) + largura(codigoNumerico, 7);
    return chave + digitoVerificadorModulo11(chave);
}

bool ValidarChave(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    int digito = 0;
    // The length is tested first because CalcularDigitoChave accepts longer text. An unreadable
    // last character gives -1, which matches no digit.
    if (c.size() != 44 || !CalcularDigitoChave(c, digito) || numero(c, 44, 1) != digito)
        return false;
    if (!ValidarCodigoUF(numero(c, 1, 2)) || !ValidarAAMM(c.mid(2, 4)))
        return false;
    const QString documento = ExtrairCNPJCPFChaveAcesso(c);
    // The length tells the kind of document, as the extraction returns either 11 or 14 characters.
    return documento.size() == 11 ? ValidarCPF(documento) : ValidarCNPJ(documento);
}

bool ValidarCodigoDFe(int codigo, int numeroDocumento, int digitos)
{
    return codigo != numeroDocumento && !codigoProibido(codigo, digitos);
}

int GerarCodigoDFe(int numeroDocumento, int digitos)
{
    // The upper bound is exclusive, so 99999999 itself is not drawn. Few values are barred, so the
    // loop seldom repeats.
    const quint32 limite = digitos == 7 ? 9999999u : 99999999u;
    int codigo = 0;
    do
        codigo = int(QRandomGenerator::system()->bounded(limite));
    while (!ValidarCodigoDFe(codigo, numeroDocumento, digitos));
    return codigo;
}

QString FormatarChaveAcesso(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    QString r;
    for (qsizetype i = 0; i < c.size(); i += 4)
        r += c.mid(i, 4) + QLatin1Char(' ');
    return aparar(r);
}

QString FormatarNumeroDocumento(const QString& numeroTexto)
{
    const QString n = aparar(numeroTexto).rightJustified(9, QLatin1Char('0'), true);
    return n.left(3) + QLatin1Char('.') + n.mid(3, 3) + QLatin1Char('.') + n.mid(6, 3);
}

int ExtrairUFChaveAcesso(const QString& chave)
{
    return numeroOuZero(CaracteresChave(chave), 1, 2);
}

QString ExtrairModeloChaveAcesso(const QString& chave)
{
    return chave.mid(20, 2);
}

int ExtrairSerieChaveAcesso(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    // Model 59 has a nine-digit field from position 23, where the other models have a three-digit
    // series.
    return c.mid(20, 2) == QLatin1String("59") ? numeroOuZero(c, 23, 9) : numeroOuZero(c, 23, 3);
}

int ExtrairTipoEmissaoChaveAcesso(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    // Model 59 has no emission type in its key; position 35 belongs to another field there, so 0
    // is returned.
    return c.mid(20, 2) == QLatin1String("59") ? 0 : numeroOuZero(c, 35, 1);
}

int ExtrairCodigoChaveAcesso(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    const int modelo = numero(c, 21, 2);
    if (modelo < 0)
        throw EDfxDFeException(QStringLiteral("'%1' não é um valor inteiro válido").arg(c.mid(20, 2)));
    // The code ends at position 43 in each layout; only its start differs: 38 for model 59, 37
    // where an extra digit sits at 36, and 36 otherwise.
    if (modelo == 59)
        return numeroOuZero(c, 38, 6);
    if (modelo == 62 || modelo == 66 || modelo == 99)
        return numeroOuZero(c, 37, 7);
    return numeroOuZero(c, 36, 8);
}

int ExtrairDigitoChaveAcesso(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    return c.isEmpty() ? 0 : numeroOuZero(c, int(c.size()), 1);
}

QString ExtrairCNPJCPFChaveAcesso(const QString& chave)
{
    const QString c = CaracteresChave(chave);
    const int modelo = numeroOuZero(c, 21, 2);
    const int serie = ExtrairSerieChaveAcesso(c);
    const int tipoEmissao = ExtrairTipoEmissaoChaveAcesso(c);
    bool cpf = false;
    // With emission type 3 the series is not consulted: position 30, the fifth digit of the
    // number, is "2" for a CPF. Otherwise the series decides, so 920 means CPF and 1 means CNPJ.
    if (modelo == 55 || modelo == 65)
        cpf = tipoEmissao == 3 ? c.mid(29, 1) == QLatin1String("2") : (serie >= 910 && serie <= 969);
    else if (modelo == 57)
        cpf = tipoEmissao == 3;
    else if (modelo == 58)
        cpf = serie >= 920 && serie <= 969;
    // A CPF starts at position 10, past the three padding zeros. Models not listed above are read
    // as having a CNPJ.
    return cpf ? c.mid(9, 11) : c.mid(6, 14);
}

} // namespace pellurix::dfe
