/*
 * Builds the edits of the settlement dialogs and converts between their text and Decimal amounts.
 * The money edits share one keystroke filter, and the payable variant only adds a starting text
 * and right alignment.
 */
#include "finance/receivables_payables/forms/CamposBaixa.h"

#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

#include <QLineEdit>

namespace pellurix {

QLineEdit* Campo_Baixa(const char* nome, QWidget* pai, bool somenteLeitura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QLineEdit* Campo_Valor_Pagar(const char* nome, QWidget* pai)
{
    QLineEdit* e = Campo_Valor_Sem_Sinal(nome, pai, QStringLiteral("0,00"));
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLineEdit* Campo_Valor_Sem_Sinal(const char* nome, QWidget* pai, const QString& texto)
{
    auto* e = new TEditRegras(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The filter answers for one typed character at a time: a null QChar drops the minus, and the
    // rest goes through Ponto_Como_Virgula.
    e->definirFiltro([](QChar caractere, const QString& atual) {
        return caractere == QLatin1Char('-') ? QChar() : Ponto_Como_Virgula(caractere, atual);
    });
    e->setText(texto);
    return e;
}

Decimal Valor_Do_Campo(const QLineEdit* campo)
{
    // Unreadable text and a typed zero give the same result, so a caller cannot tell them apart
    // from the return value.
    return lerNumero(Limpa_Valor_Monetario(campo->text())).value_or(Decimal());
}

QString Texto_Valor_Pagar(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

QString Nome_Da_Conta_Caixa(const QString& conta)
{
    const QString numero = conta.trimmed();
    return numero.isEmpty()
        ? QString()
        : MostraCampo_Txt(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), numero, QStringLiteral("NOME"));
}

} // namespace pellurix
