/*
 * Works out and checks the digits of GTIN barcodes and of the system's own product codes, and
 * passes on requests for a typed barcode. digitoGS1 does the arithmetic for all the GTIN
 * functions, and its -1 for a bad character becomes an empty text or "X" further up. Own codes use
 * two modulo 11 digits instead, made by Calcula_Digitos_Codigo both when a code is generated and
 * when it is checked. The barcode dialog is a replaceable function kept for the whole run, so it
 * has to be installed before Solicita_Codigo_Barras can return a code.
 */
#include "shared/documentos/Gtin.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
QString digitoTexto(int d)
{
    return d < 0 ? QString() : QString(QChar(u'0' + d));
}

int digitoModulo11Gtin(int soma)
{
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

DialogoCodigoBarras& dialogoAtual()
{
    // Created on first use, so installing the dialog does not depend on the order in which global
    // objects are built.
    static DialogoCodigoBarras dialogo;
    return dialogo;
}
} // namespace

int digitoGS1(QStringView corpo)
{
    int soma = 0;
    int peso = 3;
    for (qsizetype i = corpo.size() - 1; i >= 0; --i) {
        const char16_t c = corpo[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        soma += (c - u'0') * peso;
        // Switches the weight between 3 and 1.
        peso = 4 - peso;
    }
    // For 123456789012 the sum is 92, so the digit is 8. The outer remainder turns the 10 of a sum
    // ending in zero into 0. An empty body also gives 0, which is why Calcula_Digito_GTIN13 tests
    // for it first.
    return (10 - soma % 10) % 10;
}

QString Calcula_Digito_GTIN13(const QString& corpo)
{
    const int d = corpo.isEmpty() ? -1 : digitoGS1(corpo);
    return d < 0 ? QString() : corpo + digitoTexto(d);
}

QString Retorna_DV_GTIN13(const QString& corpo)
{
    if (corpo.size() != 12) {
        ShowMessage(
            QStringLiteral(u"ERRO! Funçao Retorna_DV_GTIN13 deve ser chamada sempre com 12 dígitos para calcular o "
                           u"DV do GTIN-13"));
        return QStringLiteral("X");
    }
    const int d = digitoGS1(corpo);
    return d < 0 ? QStringLiteral("X") : digitoTexto(d);
}

bool GTIN13_Valido(const QString& codigo)
{
    if (codigo.size() != 13) {
        ShowMessage(
            QStringLiteral(u"ERRO! Funçao GTIN13_Valido deve ser chamada sempre com 13 dígitos para descobrir se o "
                           u"GTIN_13 é válido ou nao"));
        return false;
    }
    if (!Todos_Digitos(codigo))
        return false;
    // With the length and the digits already tested, Retorna_DV_GTIN13 gets twelve digits here and
    // shows no notice of its own.
    return codigo.left(12) + Retorna_DV_GTIN13(codigo.left(12)) == codigo;
}

QString Digito_GTIN(const QString& corpo)
{
    // The weights run from the right, so zeros added on the left change nothing and one routine
    // serves the bodies of 7, 11, 12 and 13 digits.
    return digitoTexto(digitoGS1(Completa_Zeros_Esquerda(corpo, 13)));
}

bool Valida_GTIN(const QString& codigo, QString& mensagem, QString& digitoCalculado)
{
    mensagem.clear();
    digitoCalculado.clear();
    if (codigo.isEmpty() || !Todos_Digitos(codigo)) {
        mensagem = QStringLiteral(u"Código GTIN inválido, o código GTIN deve conter somente números.");
        return false;
    }
    const auto n = codigo.size();
    if (n != 8 && n != 12 && n != 13 && n != 14) {
        mensagem = QStringLiteral(u"Código GTIN inválido, o código GTIN deve ter 8, 12, 13 ou 14 caracteres.");
        return false;
    }
    digitoCalculado = Digito_GTIN(codigo.left(n - 1));
    if (digitoCalculado != codigo.right(1)) {
        mensagem = QStringLiteral(u"Código GTIN inválido.") + " Dígito calculado: " + digitoCalculado;
        return false;
    }
    // A code of zeros has the right check digit, 0, and passes the comparison above, so it needs
    // this test of its own.
    if (codigo.count(QLatin1Char('0')) == n) {
        mensagem = QStringLiteral(u"Código GTIN inválido. Nao pode ser preenchido com zeros.");
        return false;
    }
    return true;
}

QString Calcula_Digitos_Codigo(const QString& noveDigitos)
{
    if (noveDigitos.size() != 9 || !Todos_Digitos(noveDigitos))
        return {};
    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i) {
        const int d = noveDigitos[i].digitValue();
        // For 000000123 the first sum is 4 + 6 + 6 = 16, rest 5, digit 6; the second is 5 + 8 + 9
        // = 22, rest 0, digit 0. Together they give "60".
        s1 += d * (10 - i);
        s2 += d * (11 - i);
    }
    // The place of the first check digit weighs zero in the second sum: codes already stored were made so.
    return digitoTexto(digitoModulo11Gtin(s1)) + digitoTexto(digitoModulo11Gtin(s2));
}

QString Gera_Codigo_ComDigito(qint64 numero)
{
    // rightJustified does not shorten a longer number, so ten digits would reach
    // Calcula_Digitos_Codigo, which answers those with an empty text.
    if (numero < 0 || numero > 999999999)
        throw Erro(QStringLiteral(u"Número de produto fora da faixa de 0 a 999999999: ") + QString::number(numero));
    const QString nove = QString::number(numero).rightJustified(9, QLatin1Char('0'));
    return nove + QLatin1Char('.') + Calcula_Digitos_Codigo(nove);
}

bool Codigo_ComDigito_Valido(const QString& codigo)
{
    const QString nove = codigo.left(9);
    const qsizetype ponto = codigo.indexOf(QLatin1Char('.'));
    // Without a dot the check digits stay empty and the size test below refuses the code.
    const QString dv = ponto < 0 ? QString() : codigo.mid(ponto + 1, 2);
    if (nove.size() != 9 || !Todos_Digitos(nove) || nove.toLongLong() == 0)
        return false;
    if (dv.size() != 2 || !Todos_Digitos(dv) || dv.toInt() == 0)
        return false;
    return dv == Calcula_Digitos_Codigo(nove);
}

QString Monta_Base_GTIN13(const QString& codigo)
{
    QString pais = Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Codigo_Pais"));
    if (pais.isEmpty())
        pais = QStringLiteral("789");
    QString empresa = Le_Config(QStringLiteral("TXT"), QStringLiteral("Geral-Codigo_Empresa"));
    if (empresa.isEmpty())
        empresa = QStringLiteral("0000");
    // For "000000123.60" with both defaults this is 789 + 0000 + 00123 = "789000000123", still
    // without its check digit. The first four digits of the code do not take part. Prefixes of
    // other lengths that miss 12 in total give an empty result.
    const QString base = pais + empresa + codigo.mid(4, 5);
    return base.size() == 12 ? base : QString();
}

void definirDialogoCodigoBarras(DialogoCodigoBarras dialogo)
{
    dialogoAtual() = std::move(dialogo);
}

QString Solicita_Codigo_Barras()
{
    const DialogoCodigoBarras& dialogo = dialogoAtual();
    // Calling an empty std::function would throw, so the case of no installed dialog is answered
    // before the call.
    if (!dialogo)
        return {};
    return dialogo().value_or(QString());
}

} // namespace pellurix
