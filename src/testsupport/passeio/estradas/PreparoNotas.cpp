#include "registry/people_fiscal_finance/CadastroCFOP.h"
#include "shared/core/Erros.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

namespace pellurix::passeio {

QStringList prepararNotas()
{
    QStringList falhas;
    // The CFOP of an NF-e that covers goods a consumer's coupon or NFC-e already covered, in the state and out of it:
    // the demo data brings neither, and the shop's accountant registers them on the CFOP screen. The CST and CSOSN it
    // accepts are those of the shop's sales. The one in the state goes first, related out of it to none yet ("9,999").
    for (const auto& [codigo, dentro, fora] :
        { std::tuple { "5,929", "5,929", "9,999" }, { "6,929", "5,929", "6,929" } }) {
        RegistroCFOP r;
        r.codigo = QString::fromLatin1(codigo);
        r.tipo = QStringLiteral("SAÍDA");
        r.nome = QStringLiteral("LANÇAMENTO EM DECORRÊNCIA DE DOCUMENTO FISCAL TAMBÉM REGISTRADO EM CUPOM FISCAL");
        r.cstPisCofins = QStringLiteral("49");
        r.cstIcmsValidacao = QStringLiteral("|00|20|40|41|51|60|90|");
        r.cstIcmsSugestao = QStringLiteral("|00|20|");
        r.csosnValidacao = QStringLiteral("|101|102|103|300|400|500|900|");
        r.csosnSugestao = QStringLiteral("|102|101|");
        r.relacionadoDentro = QString::fromLatin1(dentro);
        r.relacionadoFora = QString::fromLatin1(fora);
        r.relacionadoEx = QStringLiteral("9,999");
        r.finalidade = QStringLiteral("LANCAMENTO");
        r.aplicacao = QStringLiteral("REVENDA");
        r.tipoTributacao = QStringLiteral("|TRIBUTADA|");
        r.emiteNf = true;
        r.ativo = true;
        std::optional<Aviso> informacao;
        if (const std::optional<Aviso> recusa = Valida_CFOP(r, true, informacao)) {
            falhas << QStringLiteral("CFOP %1 recusado: %2").arg(r.codigo, recusa->texto);
            continue;
        }
        try {
            Grava_CFOP(r, true);
        } catch (const std::exception& e) {
            falhas << QStringLiteral("CFOP %1 não gravado: %2").arg(r.codigo, textoDoErro(e));
        }
    }
    return falhas;
}

} // namespace pellurix::passeio
