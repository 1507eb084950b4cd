/*
 * Produces the texts of promissory notes and instalment slips, plus file names fit for disk. The
 * note's date and amount are written out in words, filled with asterisks to a fixed width and cut
 * into lines; the slip functions build on each other, from daily interest to accrued interest to
 * the printed sum and the barcode digits. Company data and the interest rate come from the
 * configuration, and today's date from the platform clock.
 */
#include "shared/impressao/NotaPromissoria.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/datas/Datas.h"
#include "shared/numeros/Extenso.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QLocale>

namespace pellurix {

namespace {
const QString kMascara = QStringLiteral(",##0.00");

QString config(const char* chave)
{
    return Le_Config(QStringLiteral("TXT"), QString::fromLatin1(chave));
}

QString digitos12(const QString& texto)
{
    return Somente_Numeros_Zeros(texto, 12);
}
} // namespace

QString Nome_Mes_Maiusculo(const QDate& data)
{
    // The locale is fixed, so the month comes out in Portuguese whatever the language of the
    // machine.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).monthName(data.month(), QLocale::LongFormat).toUpper();
}

QString Data_Por_Extenso_Promissoria(const QDate& data)
{
    // Day 1 takes the singular, "Ao ... dia"; other days take "Aos ... dias". Everything after
    // that opening word is lower-cased, the month included.
    const bool primeiro = data.day() == 1;
    const QString extenso = Numero_Por_Extenso(Decimal(data.day()))
        + (primeiro ? QStringLiteral(" dia do mes de ") : QStringLiteral(" dias do mes de ")) + Nome_Mes_Maiusculo(data)
        + QStringLiteral(" do ano de ") + Numero_Por_Extenso(Decimal(data.year()));
    return (primeiro ? QStringLiteral("Ao ") : QStringLiteral("Aos ")) + extenso.toLower() + QStringLiteral(" ");
}

QString Valor_Protegido_Asteriscos(const Decimal& valor)
{
    // Asterisks fill the space before the amount up to 14 characters, leaving no room for an extra
    // digit: an amount of 8 characters gets six.
    return Completa_Esquerda(QStringLiteral("*"), formatarComMascara(valor, kMascara), 14);
}

QStringList Texto_Nota_Promissoria(const QString& sData, const QString& sEmitente, const QString& sCPF_CNPJ,
    const QString& sEndereco, const Decimal& dValor)
{
    // The date must be written dd/MM/yyyy; anything else gives an invalid date, whose day and year
    // read as 0.
    const QDate vencimento = QDate::fromString(aparar(sData), QStringLiteral("dd/MM/yyyy"));
    const QString d = Completa_Direita(QStringLiteral("*"), Data_Por_Extenso_Promissoria(vencimento), 112);
    const QString v = Completa_Direita(QStringLiteral("*"), ValorPorExtenso(dValor), 192).toUpper();
    return {
        d.left(84),
        d.mid(84) + QStringLiteral(" pagarei por esta via de N O T A  P R O M I S S Ó R I A"),
        QStringLiteral("R ") + config("Empresa-Nome") + QStringLiteral(" - ") + config("Empresa-Cgc"),
        v.left(53).trimmed(),
        v.mid(53, 84).trimmed(),
        v.mid(137).trimmed(),
        QStringLiteral("Pagável em...: ") + config("Empresa-Cidade") + QStringLiteral(" - ") + config("Empresa-Uf"),
        QStringLiteral("Emitente.....: ") + sEmitente,
        QStringLiteral("CPF / CNPJ...: ") + sCPF_CNPJ,
        QStringLiteral("Endereço.....: ") + sEndereco,
    };
}

Decimal Juros_Dia_Carne(const Decimal& valor)
{
    const Decimal percentual
        = Converte_Texto_Float(Le_Config(QStringLiteral("NUM"), QStringLiteral("Pedido-PercJurosCarne")));
    // The rate is a percentage per day, and rounding happens once, at the end: 0.33 on 150.00
    // gives 49.5 / 100 = 0.495, so 0.50.
    return (percentual * valor).dividido(Decimal(100), 2, Arredondamento::MeioParaCima);
}

Decimal Juros_Atraso_Carne(const Decimal& dJurosDia, const QDate& dVencimento)
{
    const QDate hoje = plataforma::hoje();
    // Nothing is owed up to and including the due date. After it the interest is simple: 0.50 a
    // day, ten days late, makes 5.00.
    if (dJurosDia.isZero() || hoje <= dVencimento)
        return Decimal();
    return dJurosDia * Decimal(Dias_Entre_Datas(hoje, dVencimento));
}

QString Texto_Prestacao_Carne(const Decimal& valor, const Decimal& juros)
{
    // The total is added up here, so it always agrees with the two amounts printed before it.
    return QStringLiteral("( ") + formatarComMascara(valor, kMascara) + QStringLiteral("  +  ")
        + formatarComMascara(juros, kMascara) + QStringLiteral("  =  ") + formatarComMascara(valor + juros, kMascara)
        + QStringLiteral(" )");
}

QString Codigo_Barras_Carne(int iOrdem, const QDate& dVencimento, const Decimal& dValor, const Decimal& dJurosDia)
{
    // Four fields of 12 digits make 48, in the order number, due date, amount, daily interest.
    // Stripping the decimal separator leaves cents, so 150.00 is coded as 000000015000.
    return digitos12(QString::number(iOrdem)) + digitos12(dVencimento.toString(QStringLiteral("ddMMyyyy")))
        + digitos12(formatarComMascara(dValor, QStringLiteral("0.00")))
        + digitos12(formatarComMascara(dJurosDia, QStringLiteral("0.00")));
}

QString Nome_Arquivo_Seguro(const QString& nome)
{
    QString seguro;
    for (const QChar c : Substitui_Acentos(nome)) {
        const char16_t u = c.unicode();
        const bool permitido = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'-' || u == u'_' || u == u'.';
        // Path separators, colons and blanks all become hyphens, so "a/b" turns into "a-b" and
        // cannot reach another folder. An empty name stays empty.
        seguro += permitido ? c : QChar(u'-');
    }
    // No name of dots only ("..") and none that starts with one.
    while (seguro.startsWith(u'.'))
        seguro[0] = u'_';
    return seguro;
}

} // namespace pellurix
