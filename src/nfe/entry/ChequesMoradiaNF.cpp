/*
 * Converts the housing cheque numbers between the dialog's fields and the single text kept with
 * the NF, and tells from the nature's first three characters whether they are needed.
 */
#include "nfe/entry/ChequesMoradiaNF.h"

#include "shared/fiscal/NaturezasOperacao.h"

namespace pellurix::nfe {

QString Monta_Lista_Cheques(const QStringList& campos)
{
    QStringList numeros;
    for (const QString& campo : campos) {
        const QString numero = QString(campo).remove(QLatin1Char('_')).trimmed();
        if (!numero.isEmpty())
            numeros << numero;
    }
    return numeros.join(QLatin1Char('|'));
}

bool Carrega_Cheques(const QString& lista, QStringList& campos)
{
    // Empty parts are dropped, so "123||456" fills the first two fields.
    const QStringList numeros = lista.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    // The list is rebuilt at full size first, so fields without a number end up blank.
    campos = QStringList(kCamposChequesMoradia, QString());
    for (int i = 0; i < numeros.size() && i < kCamposChequesMoradia; ++i)
        campos[i] = numeros.at(i).trimmed();
    return numeros.size() <= kCamposChequesMoradia;
}

bool Natureza_Pede_Cheques_Moradia(const NotaEntrada& nota, const QString& textoNatureza)
{
    const QString codigo = textoNatureza.left(3);
    // The issue date picks the table, unless the policy forces the old one.
    const bool tabelaNova = !nota.politica.naturezasTabelaAntiga
        && Usa_Nat_Operacao_Nova(nota.cab.dataEmissao.toString(QStringLiteral("dd/MM/yyyy")));
    return codigo == (tabelaNova ? QLatin1String("008") : QLatin1String("001"));
}

} // namespace pellurix::nfe
