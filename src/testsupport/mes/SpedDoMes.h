#pragma once

#include "testsupport/sefaz/SefazTeste.h"

#include <QDate>
#include <QStringList>
#include <optional>

// The month's SPED Fiscal. The file takes only NF-e authorised in production (the NFC-e it leaves out by its
// own rule), while the shop's month runs in homologation: the invoices to companies are issued in production
// against the same tax-authority double, which serves both environments, and every other note stays as it was.
namespace pellurix::mes {

// The double's production services beside the homologation ones in the installation's services table.
QStringList servirProducao(const teste::SefazTeste& sefaz, const QString& tabelaServicos);

// The NF-e environment of the logged branch ("0" production, "1" homologation) set to `ambiente`; the one it
// had, nothing when it could not be written.
std::optional<QString> trocarAmbienteNFe(const QString& ambiente);

// A road of NF-e run with the shop's NF-e in production, the environment given back after it.
template <class Estrada> auto emProducao(Estrada&& estrada)
{
    const std::optional<QString> anterior = trocarAmbienteNFe(QStringLiteral("0"));
    auto resultado = estrada();
    if (!anterior)
        resultado.falhas << QStringLiteral("ambiente de produção da NF-e não gravado");
    else if (!trocarAmbienteNFe(*anterior))
        resultado.falhas << QStringLiteral("ambiente da NF-e não devolvido a ") + *anterior;
    return resultado;
}

// Each fiscal XML under the folders given, as last written on the date it carries (emission, event or
// voiding): the month's clock is fixed while the file system's is not, and the program picks a period's
// files by their last write. The failures.
QStringList datarXmlsDoMes(const QStringList& pastas);

struct SpedGerado {
    QString arquivo; // empty when not made
    QStringList falhas;
};

// The EFD ICMS/IPI of branch 1 for the period, as the accountant runs it: the taxpayer's and accountant's
// data filled in, the first step, the ICMS assessment as the screen calculates it, the closing step.
SpedGerado gerarSpedDoMes(const QDate& inicio, const QDate& fim);

} // namespace pellurix::mes
