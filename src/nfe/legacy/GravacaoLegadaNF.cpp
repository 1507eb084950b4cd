#include "nfe/emission/FechamentoGravacaoNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/legacy/QuadroLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "platform/Relogio.h"

namespace pellurix::nfe {

bool ServicosEntradaLegado::gravarNF(NotaEntrada& nota)
{
    return Valida_Fechamento_E_Grava(
        nota, m_envio, *this, plataforma::hoje(), [familia = politica()](qint64 chave, qint64 cliente) {
            Imprime_EspelhoNF(QString::number(chave), cliente, familia);
        });
}

void ServicosEntradaLegado::prepararNovaNF(NotaEntrada& nota)
{
    Prepara_Nova_NF_Legada(nota, *this);
}

} // namespace pellurix::nfe
