/*
 * Tests a purchase's access key in a fixed order, form, then model, then check digit, and answers
 * the first defect, so the later steps can count on 44 digits.
 */
#include "shared/fiscal/ChaveNFeCompra.h"

#include <algorithm>

namespace pellurix {

namespace {

// Modulo 11 with the weights 2 to 9 from the right; a remainder of 0 or 1 gives 0.
int digitoVerificador(const QString& chave43)
{
    // The last digit weighs 2, the eighth from the right 9 and the ninth 2 again. A sum of 500
    // leaves 5 and gives 11 - 5 = 6.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

QString Defeito_Chave_NFe_Compra(const QString& chave)
{
    // Only blanks are dropped: dots or dashes make the key fail the next test.
    const QString digitos = QString(chave).remove(QLatin1Char(' '));
    if (digitos.size() != 44 || !std::all_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c.isDigit(); }))
        return QStringLiteral("A Chave NF-e tem que possuir 44 dígitos (só números).");
    if (digitos.mid(20, 2) != QLatin1String("55"))
        return QStringLiteral("A Chave NF-e informada é de um documento modelo %1, não de uma NF-e (modelo 55).")
            .arg(digitos.mid(20, 2));
    if (digitoVerificador(digitos.left(43)) != digitos.back().digitValue())
        return QStringLiteral("A Chave NF-e informada tem o dígito verificador errado: confira a chave na nota do "
                              "fornecedor.");
    return {};
}

} // namespace pellurix
