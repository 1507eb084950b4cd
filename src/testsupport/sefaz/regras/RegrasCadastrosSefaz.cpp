/*
 * Runs the digit checks of DigitosSefaz.h over one note in a fixed order: issuer, recipient, then
 * municipality. The first failure ends the run, so a note with several bad numbers reports only
 * the earliest, and an empty result means that none was found.
 */
#include "testsupport/sefaz/regras/DigitosSefaz.h"
#include "testsupport/sefaz/regras/RegrasSefaz.h"

// The parties' numbers and the place of the taxable event: CNPJ, CPF and state registrations by their check
// digits, the municipality by its IBGE digit.
namespace pellurix::teste {

RejeicaoSefaz Confere_Cadastros_NFe(const NoSefaz& nfe)
{
    const NoSefaz* inf = nfe.filho(QStringLiteral("infNFe"));
    if (!inf)
        return {};
    if (inf->tem(QStringLiteral("emit/CNPJ")) && !CNPJ_Valido_Sefaz(inf->txt(QStringLiteral("emit/CNPJ"))))
        return Rejeicao_Sefaz(207, "CNPJ do emitente invalido");
    // Read without asking whether the field is there, unlike the recipient's; only the exact text
    // ISENTO skips the algorithm.
    const QString ieEmitente = inf->txt(QStringLiteral("emit/IE"));
    if (ieEmitente != QLatin1String("ISENTO")
        && !IE_Valida_Sefaz(ieEmitente, inf->txt(QStringLiteral("emit/enderEmit/UF"))))
        return Rejeicao_Sefaz(209, "IE do emitente invalida");
    if (inf->tem(QStringLiteral("dest/CNPJ")) && !CNPJ_Valido_Sefaz(inf->txt(QStringLiteral("dest/CNPJ"))))
        return Rejeicao_Sefaz(208, "CNPJ do destinatario invalido");
    if (inf->tem(QStringLiteral("dest/CPF")) && !CPF_Valido_Sefaz(inf->txt(QStringLiteral("dest/CPF"))))
        return Rejeicao_Sefaz(237, "CPF do destinatario invalido");
    // Judged by the recipient's own state, not the issuer's, since each state has its algorithm.
    if (inf->tem(QStringLiteral("dest/IE"))
        && !IE_Valida_Sefaz(inf->txt(QStringLiteral("dest/IE")), inf->txt(QStringLiteral("dest/enderDest/UF"))))
        return Rejeicao_Sefaz(210, "IE do destinatario invalida");
    if (!Municipio_Valido_Sefaz(inf->txt(QStringLiteral("ide/cMunFG"))))
        return Rejeicao_Sefaz(270, "Codigo Municipio do Fato Gerador: digito invalido");
    return {};
}

} // namespace pellurix::teste
