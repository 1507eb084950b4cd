/*
 * Runs one e-mail screen modally over the active window for either kind of content; the screen
 * lives on the stack, so both calls return only after it closes.
 */
#include "email/forms/AberturaEmail.h"

#include "email/forms/TF_DI_VenEmail.h"

#include <QApplication>

namespace pellurix {

void Abre_Email_Documento_Venda(const TIDDocVenda& documento, const QString& numero, const QString& prefixo)
{
    TF_DI_VenEmail tela(
        documento, prefixo.trimmed() + QLatin1Char(' ') + numero.trimmed(), QApplication::activeWindow());
    tela.exec();
}

void Envia_Email_Relatorio(const RelatorioBandas& relatorio, const QString& titulo)
{
    TF_DI_VenEmail tela(relatorio, titulo, QApplication::activeWindow());
    tela.exec();
}

} // namespace pellurix
