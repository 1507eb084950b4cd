/*
 * Hands saving and the reset for a new NF to shared routines, passing this object as their
 * services.
 */
#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/legacy/QuadroLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"

namespace pellurix::nfe {

bool ServicosEntradaLegado::gravarNF(NotaEntrada& nota)
{
    // The policy is captured by the callback itself, which prints the mirror from the key and
    // client it receives.
    return Valida_Fechamento_E_Grava(
        nota, m_envio, *this, Hoje_No_Estado_Emitente(nota), [familia = politica()](qint64 chave, qint64 cliente) {
            Imprime_EspelhoNF(QString::number(chave), cliente, familia);
        });
}

void ServicosEntradaLegado::prepararNovaNF(NotaEntrada& nota)
{
    Prepara_Nova_NF_Legada(nota, *this);
}

} // namespace pellurix::nfe
