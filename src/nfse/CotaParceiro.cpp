/*
 * Works out a salon partner's share of a service amount and the text that states it on the note.
 * Value and text both start from percentualCota, so without a positive commission the value is 0
 * and the text is empty. Whether the employee is a partner at all is a separate question, answered
 * by parceiroSalaoNFSe and not repeated by the other two.
 */
#include "nfse/NFSe.h"
#include "nfse/ParceiroSalao.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix::nfse {

namespace {

// The partner's share in percent: the highest commission registered for him; none when not positive.
std::optional<Decimal> percentualCota(const QString& funcionario)
{
    if (funcionario.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery consulta
        = Executa_Select(QStringLiteral("SELECT MAX(COMISSAO) FROM FUNCIONA_COMISSAO WHERE CODIGO_FUNCIONA = ?"),
            { funcionario.trimmed().toInt() });
    // MAX gives a row even when the employee has no commission, so having a row proves nothing and
    // the test for a positive value must follow.
    const std::optional<Decimal> percentual
        = consulta.next() ? std::optional<Decimal>(decimalDoCampo(consulta, 0)) : std::nullopt;
    if (!percentual || !(*percentual > Decimal()))
        return std::nullopt;
    return percentual;
}

Decimal valorDaCota(const Decimal& percentual, const Decimal& base)
{
    // The percentage becomes a fraction with ten decimals before multiplying: 40 gives 0.4, and on
    // a base of 150.00 the share is 60.00. No rounding to cents is asked for here.
    return percentual.dividido(Decimal(100), 10, Arredondamento::MeioParaCima) * base;
}

} // namespace

bool parceiroSalaoNFSe(const QString& funcionario)
{
    const QString codigo = funcionario.trimmed();
    if (codigo.isEmpty() || codigo.toInt() <= 0)
        return false;
    // The code is rebuilt from its number, so 007 is looked up as 7.
    const QString parceiro = MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
        QString::number(codigo.toInt()), QStringLiteral("PARCEIRO"));
    // Both conditions are required: the employee marked as partner and the salon line of business
    // switched on. The setting is read only for a partner.
    return parceiro.trimmed() == QLatin1String("S")
        && Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-RAMO_SALAO_BELEZA"), false).trimmed()
        == QLatin1String("S");
}

Decimal NFSe::Valor_Cota_Parceiro(const QString& funcionario, const Decimal& base)
{
    const std::optional<Decimal> percentual = percentualCota(funcionario);
    // Zero stands for no share, so callers cannot tell a missing commission from a base of 0.
    return percentual ? valorDaCota(*percentual, base) : Decimal();
}

QString NFSe::Texto_Cota_Parceiro(const QString& funcionario, bool comValor, const Decimal& base)
{
    const std::optional<Decimal> percentual = percentualCota(funcionario);
    if (!percentual)
        return {};
    const QString codigo = QString::number(funcionario.trimmed().toInt());
    const auto campo = [&](const char* coluna) {
        return MostraCampo_Txt(
            QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QString::fromLatin1(coluna))
            .trimmed();
    };
    // The text brings its own blank line before and a semicolon after, so it can be appended to a
    // description without a separator.
    QString texto = QStringLiteral("\r\n\r\n") + campo("NOME") + QStringLiteral(" - CNPJ: ") + campo("CNPJ_MEI")
        + QStringLiteral(", CF/DF: ") + campo("IM") + QStringLiteral(", Cota-parte: ")
        + formatarComMascara(*percentual, QStringLiteral(",##0.00")) + QStringLiteral("%");
    // The amount is the same product Valor_Cota_Parceiro returns, shown with two decimals; base is
    // ignored when comValor is false.
    if (comValor)
        texto += QStringLiteral(" (R$ ") + formatarComMascara(valorDaCota(*percentual, base), QStringLiteral(",##0.00"))
            + QStringLiteral(")");
    return texto + QStringLiteral("; ");
}

} // namespace pellurix::nfse
