/*
 * Checks the check digits of the registrations and codes a note carries, and computes the one of
 * an access key. Most checks first test length and characters, then weigh the leading characters,
 * reduce the sum by modulus 11 or 10 and compare the result with the digit written. The form test
 * has to come first, since the sums index the text by position. Input must be bare, as punctuation
 * fails the form test.
 */
#include "testsupport/sefaz/regras/DigitosSefaz.h"

#include <QList>
#include <QRegularExpression>

namespace pellurix::teste {

namespace {

// A character's value in the check digits: its code minus the code of "0" (letters of the alphanumeric CNPJ
// included, "A" = 17).
int valor(QChar c)
{
    return c.unicode() - u'0';
}

bool digitos(const QString& texto, qsizetype tamanho)
{
    static const QRegularExpression r(QStringLiteral("^[0-9]+$"));
    return texto.size() == tamanho && r.match(texto).hasMatch();
}

// Modulus 11 over the weights, the remainder 0 or 1 giving 0.
int modulo11(const QString& texto, const QList<int>& pesos)
{
    // The text must be at least as long as the list of weights; the callers make sure of it. A sum
    // of 25 leaves 3 and gives the digit 8.
    int soma = 0;
    for (qsizetype i = 0; i < pesos.size(); ++i)
        soma += valor(texto.at(i)) * pesos.at(i);
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool ieDF(const QString& ie)
{
    if (!digitos(ie, 13) || !ie.startsWith(QLatin1String("07")))
        return false;
    const auto dv = [&](const QList<int>& pesos) {
        int soma = 0;
        for (qsizetype i = 0; i < pesos.size(); ++i)
            soma += valor(ie.at(i)) * pesos.at(i);
        const int d = 11 - soma % 11;
        // 10 and 11 come from remainders 1 and 0, and both give the digit 0.
        return d >= 10 ? 0 : d;
    };
    // The second digit is weighed over twelve positions, the first check digit among them, so a
    // wrong first digit is not hidden by the second.
    return dv({ 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(ie.at(11))
        && dv({ 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(ie.at(12));
}

bool ieSP(const QString& ie)
{
    if (!digitos(ie, 12))
        return false;
    const auto dv = [&](const QList<int>& pesos) {
        int soma = 0;
        for (qsizetype i = 0; i < pesos.size(); ++i)
            soma += valor(ie.at(i)) * pesos.at(i);
        // The remainder itself is the digit, and 10 becomes 0: a sum of 164 leaves 10 and gives 0.
        return soma % 11 % 10;
    };
    // The check digits are the ninth and the last of the twelve; the second sum runs over the
    // first eleven, the ninth included.
    return dv({ 1, 3, 4, 5, 6, 7, 8, 10 }) == valor(ie.at(8)) && dv({ 3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(ie.at(11));
}

bool ieGO(const QString& ie)
{
    static const QStringList inicios { QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("15"),
        QStringLiteral("20"), QStringLiteral("29") };
    if (!digitos(ie, 9) || !inicios.contains(ie.left(2)))
        return false;
    int soma = 0;
    for (int i = 0; i < 8; ++i)
        soma += valor(ie.at(i)) * (9 - i);
    const int resto = soma % 11;
    const int numero = ie.left(8).toInt();
    int dv = 11 - resto;
    if (resto == 0)
        dv = 0;
    else if (resto == 1)
        dv = numero >= 10103105 && numero <= 10119997 ? 1 : 0;
    return dv == valor(ie.at(8));
}

bool ieRJ(const QString& ie)
{
    return digitos(ie, 8) && modulo11(ie, { 2, 7, 6, 5, 4, 3, 2 }) == valor(ie.at(7));
}

} // namespace

bool CNPJ_Valido_Sefaz(const QString& cnpj)
{
    static const QRegularExpression r(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    // Fourteen zeros satisfy both sums and have to be refused by name. Letters are taken in the
    // first twelve positions, capitals only.
    if (!r.match(cnpj).hasMatch() || cnpj == QString(14, QLatin1Char('0')))
        return false;
    return modulo11(cnpj, { 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(cnpj.at(12))
        && modulo11(cnpj, { 6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(cnpj.at(13));
}

bool CPF_Valido_Sefaz(const QString& cpf)
{
    // A CPF of one repeated digit satisfies both sums: eleven times 1 gives 54 and 65, both with
    // remainder 10 and digit 1. The length test before it also keeps cpf.at(0) off an empty text.
    if (!digitos(cpf, 11) || cpf == QString(11, cpf.at(0)))
        return false;
    return modulo11(cpf, { 10, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(cpf.at(9))
        && modulo11(cpf, { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 }) == valor(cpf.at(10));
}

bool IE_Valida_Sefaz(const QString& ie, const QString& uf)
{
    if (uf == QLatin1String("DF"))
        return ieDF(ie);
    if (uf == QLatin1String("SP"))
        return ieSP(ie);
    if (uf == QLatin1String("GO"))
        return ieGO(ie);
    if (uf == QLatin1String("RJ"))
        return ieRJ(ie);
    // A state without a rule above is accepted whatever the registration holds, and so is a state
    // code in small letters.
    return true;
}

bool Municipio_Valido_Sefaz(const QString& codigo)
{
    // Codes the IBGE published with a digit its own rule does not give; the authority takes them as they are.
    static const QStringList excecoes { QStringLiteral("2201919"), QStringLiteral("2201988"),
        QStringLiteral("2202251"), QStringLiteral("2611533"), QStringLiteral("3117836"), QStringLiteral("3152131"),
        QStringLiteral("4305871"), QStringLiteral("5203939"), QStringLiteral("5203962") };
    if (!digitos(codigo, 7))
        return false;
    if (excecoes.contains(codigo))
        return true;
    int soma = 0;
    for (int i = 0; i < 6; ++i) {
        const int produto = valor(codigo.at(i)) * (i % 2 == 0 ? 1 : 2);
        // Every second digit is doubled and the digits of the product are added. For 3550308 the
        // parts are 3, 1, 5, 0, 3 and 0, the sum 12 and the check digit 8.
        soma += produto / 10 + produto % 10;
    }
    return (10 - soma % 10) % 10 == valor(codigo.at(6));
}

bool GTIN_Valido_Sefaz(const QString& gtin)
{
    if (gtin == QLatin1String("SEM GTIN"))
        return true;
    static const QRegularExpression r(QStringLiteral("^([0-9]{8}|[0-9]{12,14})$"));
    if (!r.match(gtin).hasMatch())
        return false;
    int soma = 0;
    const qsizetype n = gtin.size() - 1;
    // The weights run from the right, 3 first, so one loop serves all the lengths. 12345670 sums
    // to 60, and the outer remainder turns 10 into the digit 0.
    for (qsizetype i = 0; i < n; ++i)
        soma += valor(gtin.at(n - 1 - i)) * (i % 2 == 0 ? 3 : 1);
    return (10 - soma % 10) % 10 == valor(gtin.at(n));
}

int DV_Chave_Sefaz(const QString& chave43)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += valor(chave43.at(i)) * peso;
        // The weights go from 2 to 9 from the right and start over, so the ninth digit from the
        // end weighs 2 again.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace pellurix::teste
