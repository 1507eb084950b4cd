#include "nfe/legacy/DestinatarioLegadoNF.h"

#include "nfe/entry/DestinatarioNF.h"
#include "shared/texto/Texto.h"

namespace pellurix::nfe {

void InscEst_Alterada_Legada(NotaEntrada& nota, const QString& texto)
{
    nota.cab.inscEstRg = texto;
    nota.cab.indiceIndicadorIE = texto.trimmed().isEmpty() ? IndicadorNaoContribuinte : IndicadorContribuinte;
}

void Textos_Destinatario_Legado(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    for (QString* texto : { &c.nomeCliente, &c.endereco, &c.numero, &c.complemento, &c.bairro })
        *texto = Troca_Especiais_Por_Ponto(*texto);
}

} // namespace pellurix::nfe
