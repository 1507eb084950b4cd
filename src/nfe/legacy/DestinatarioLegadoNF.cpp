/*
 * Two edits of the recipient in nota.cab: one derives the IE indicator from the registration text,
 * the other rewrites five text fields in place.
 */
#include "nfe/legacy/DestinatarioLegadoNF.h"

#include "nfe/entry/DestinatarioNF.h"
#include "shared/texto/Texto.h"

namespace pellurix::nfe {

void InscEst_Alterada_Legada(NotaEntrada& nota, const QString& texto)
{
    CabecalhoNF& c = nota.cab;
    c.inscEstRg = texto;
    // Reads cnpjCpf and estado as they stand now, so both should be filled in before an "ISENTO"
    // arrives.
    if (texto.trimmed().toUpper() == QLatin1String("ISENTO"))
        c.indiceIndicadorIE = Indicador_IE_Isento(c.cnpjCpf, c.estado);
    else
        c.indiceIndicadorIE = texto.trimmed().isEmpty() ? IndicadorNaoContribuinte : IndicadorContribuinte;
}

void Textos_Destinatario_Legado(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    for (QString* texto : { &c.nomeCliente, &c.endereco, &c.numero, &c.complemento, &c.bairro })
        *texto = Troca_Especiais_Por_Ponto(*texto);
}

} // namespace pellurix::nfe
