/*
 * Turns the period, the branch and an optional test number into WHERE conditions whose values
 * stand in the order of their question marks. Both end dates are included.
 */
#include "sped/PeriodoSped.h"

#include "shared/core/Erros.h"
#include "shared/texto/Texto.h"

namespace pellurix::sped {

Condicao filtroCompras(const PeriodoSped& p)
{
    Condicao c(QStringLiteral(" WHERE CB.DATA BETWEEN ? AND ? AND CB.FILIAL + 0 = ?"), { p.inicio, p.fim, p.filial });
    if (!p.nfTesteCompra.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND CB.NUMERO_DOC = ?");
        c.valores.append(p.nfTesteCompra.trimmed());
    }
    return c;
}

Condicao filtroVendas(const PeriodoSped& p)
{
    Condicao c(QStringLiteral(" WHERE VB.TIPO_DOC IN ('NF', 'NFC') AND VB.DATA_EMISSAO BETWEEN ? AND ? AND "
                              "VB.FILIAL + 0 = ?"),
        { p.inicio, p.fim, p.filial });
    const QString teste = p.nfTesteVenda.trimmed();
    if (!teste.isEmpty()) {
        // The number is bound as an integer here, while purchases bind text, so a value such as
        // "12A" is refused before the conversion.
        if (!Texto_So_Digitos(teste))
            throw Erro(QStringLiteral("O número de NF de venda para teste (%1) deve ter só dígitos.").arg(teste));
        c.sql += QStringLiteral(" AND VB.NR_NF = ?");
        c.valores.append(teste.toLongLong());
    }
    return c;
}

} // namespace pellurix::sped
