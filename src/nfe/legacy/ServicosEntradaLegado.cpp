#include "nfe/legacy/ServicosEntradaLegado.h"

#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/entry/NotaEntrada.h"

namespace pellurix::nfe {

PoliticaFamiliaNF Politica_NF_Legada()
{
    PoliticaFamiliaNF p;
    p.legendaNumeroNF = QStringLiteral("ESTA NF=");
    p.logPassoConcluido = QStringLiteral("%1 = OK");
    p.numeroMenorPerguntaSequencia = true;
    // Items, tax rules and header:
    p.csosnSemPortaoCRT = true;
    p.naturezasTabelaAntiga = true;
    p.aliquotaAbertaSemRecusa = true;
    p.fcpPelaUFDaLista = true;
    p.ipiTotalSemArredondar = true;
    p.zeraAliquotaICMSCRT1 = true;
    p.fcpAcimaDeCemLimita = true;
    return p;
}

ServicosEntradaLegado::ServicosEntradaLegado(PassosEmissaoNF* passos)
    : m_passos(passos)
{
    m_envio.politica = Politica_NF_Legada();
}

QString ServicosEntradaLegado::gerenciadorNF(NotaEntrada& nota)
{
    return Abre_Gerenciador_NF_Modal({ kOrigemNFAssistente, &m_envio, nota.cab.filialEmitente });
}

PassosEmissaoNF& ServicosEntradaLegado::passosEmissao()
{
    return m_passos ? *m_passos : ServicosIndisponiveis::passosEmissao();
}

} // namespace pellurix::nfe
