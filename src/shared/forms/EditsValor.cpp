/*
 * Formats amounts in edit controls, checks their decimals on exit and filters the keys typed into
 * them. The comma is the decimal separator throughout, and the number of decimals is counted from
 * the text after it. Both exit checks share one routine and differ only in how they reformat an
 * amount with too many decimals.
 */
#include "shared/forms/EditsValor.h"

#include "shared/forms/TRealEdit.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/Texto.h"

#include <QLineEdit>
#include <algorithm>

namespace pellurix {

namespace {
constexpr char16_t kBackspace = 8;
constexpr char16_t kEnter = 13;

// Counts the characters after the first comma, capped at the limit: "1,2345" gives 4, while "12,"
// and "12" give 0.
int casasDoTexto(const QString& texto, int limite)
{
    const qsizetype virgula = texto.indexOf(QLatin1Char(','));
    return virgula < 0 ? 0 : std::min<int>(int(texto.size() - virgula - 1), limite);
}

void verificarCasas(int maximoCasas, QLineEdit* edit, bool automatico)
{
    if (maximoCasas > 6)
        ExibeMsg(QStringLiteral(u"Erro na chamada da funçao OnExitEditDecimaisDinamicos o máximo de casas decimais "
                                u"permitidos é 6."),
            QStringLiteral(u"Erro de Funçao"), MsgErro);
    // The normalised text stays in the edit even when the check passes, and the decimals are
    // counted on it, not on what was typed.
    edit->setText(aparar(Formata_Valor_Decimal(edit->text(), false)));
    if (casasDoTexto(edit->text(), 10) <= maximoCasas)
        return;
    const Decimal valor = Converte_Texto_Float(edit->text());
    edit->setText(automatico ? FormatNumAuto_Arred(QStringLiteral("MONET"), valor)
                             : aparar(FormatNumAuto_Casas(QStringLiteral("MONET"), maximoCasas, valor)));
    ExibeMsg(QStringLiteral(u"O limite de casas decimais é de ") + QString::number(maximoCasas) + " casas decimais. "
            + "||" + "O valor digitado será automaticamente formatado. Voce também pode alterar o valor do campo. ",
        QStringLiteral("Limite de casas decimais"), MsgInformacao);
    edit->setFocus();
}
} // namespace

// Formatting happens before setText is reached, so a failure there leaves the text as it was.
bool Formata_RealEdit_Moeda(TRealEdit* edit)
{
    if (!edit)
        return false;
    try {
        edit->setText(Formata_Valor_Casas(Casas_Decimais_Moeda(), edit->Value()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Ajusta_Casas_RealEdit(TRealEdit* edit, const QString& valor)
{
    // "1,2345" gives "10.4", while "5,1" is raised to the minimum and gives "10.2".
    const int casas = valor.contains(QLatin1Char(',')) ? std::clamp(casasDoTexto(valor, 10), 2, 10) : 2;
    edit->setDisplayFormat(QStringLiteral("10.") + QString::number(casas));
}

void OnExitEditDecimaisDinamicos(int maximoCasas, QLineEdit* edit)
{
    verificarCasas(maximoCasas, edit, false);
}

void OnExitEditDecimaisDinamicos_Auto(int maximoCasas, QLineEdit* edit)
{
    verificarCasas(maximoCasas, edit, true);
}

QChar Filtra_Tecla_Numerica(QChar tecla)
{
    const char16_t u = tecla.unicode();
    return (u == kBackspace || u == kEnter || ehDigito(tecla)) ? tecla : QChar(0);
}

// Enter passes the integer filter above but not this one.
QChar Filtra_Tecla_Decimal(QChar tecla, const QString& textoAtual, bool permiteDecimais)
{
    if (!permiteDecimais)
        return (tecla.unicode() == kBackspace || ehDigito(tecla)) ? tecla : QChar(0);
    // The period must become a comma before the duplicate test, so that typing "." into "1,5" is
    // refused as a second separator.
    if (tecla == QLatin1Char('.'))
        tecla = QLatin1Char(',');
    if (tecla == QLatin1Char(','))
        return textoAtual.contains(QLatin1Char(',')) ? QChar(0) : tecla;
    return (tecla.unicode() == kBackspace || ehDigito(tecla)) ? tecla : QChar(0);
}

} // namespace pellurix
