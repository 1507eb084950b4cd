/*
 * Gathers in one value the texts and switches that make the shared NF cores speak and decide as
 * the previous screen did, and hands out the send page and emission steps they work on. The policy
 * is built afresh at each call. The constructor places a copy in the send page, so code that
 * receives only the page reads the same rules. The manager gets a pointer to that same page.
 */
#include "nfe/legacy/ServicosEntradaLegado.h"

#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/entry/NotaEntrada.h"
#include "shared/texto/Utf8.h"

namespace pellurix::nfe {

PoliticaFamiliaNF Politica_NF_Legada()
{
    PoliticaFamiliaNF p;
    p.legendaNumeroNF = QStringLiteral("ESTA NF=");
    p.logPassoConcluido = QStringLiteral("%1 = OK");
    p.numeroMenorPerguntaSequencia = true;
    // Sending answers.
    p.aviso703Verao = t("O relógio do seu computador provavelmente está com hora errada, favor corrigir.|Veja no canto "
                        "direito inferior da tela.|Talvez tenha que substituir a bateria CR2032 do relógio.||Mensagem "
                        "Original:");
    // Differs from the text above only by a closing separator: "Original:|703-" without a time
    // zone set, "Original:703-" with one.
    p.aviso703SemFuso = p.aviso703Verao + QLatin1Char('|');
    p.aviso305 = t("Rejeição 305: NFe foi rejeitada devido ao bloqueio do Destinatário.||Consta na SEFAZ que este "
                   "Destinatário está bloqueado. Verifique no Cadastro Centralizado de Contribuintes, no link abaixo, "
                   "a situação do Destinatário na UF de Destino.||");
    p.aviso305Obs = t("||Obs: Caso este CNPJ tenha mais de uma Inscrição Estadual, verifique se foi informada a IE não "
                      "bloqueada.");
    p.avisoRejeicao = t("NFe foi rejeitada, verifique o problema e envie novamente à SEFAZ.|");
    p.itensAntesDoDestinatario = true;
    p.perguntaBeneficioFiscalDoProduto = true;
    // Send-or-mirror choice and DANFE screen
    p.tituloEscolhaEnvio = QStringLiteral("F_NFW220_Envia_Ou_Espelho");
    p.danfeEscolheLayout = false;
    p.danfeRotuloDestinatarios = QStringLiteral("Email destinatário(s)\nex: EndereçoEmail1 ; EndereçoEmail2 ; ...");
    // Items, tax rules and header:
    p.csosnSemPortaoCRT = true;
    p.naturezasTabelaAntiga = true;
    p.aliquotaAbertaSemRecusa = true;
    p.ipiTotalSemArredondar = true;
    p.zeraAliquotaICMSCRT1 = true;
    p.fcpAcimaDeCemLimita = true;
    // Stored NF altered or cloned: the previous screen knows only resale; anything else is consumption.
    p.motivoAssistenteOutraFinalidade = 0;
    p.cargaNaPaginaItens = true;
    p.inutilizacaoNomeiaTodosOsCampos = true;
    p.pedidoEscolhidoConfirmaEAvisa = true;
    p.pedidoEscolhidoComoCadastro = true;
    p.tracosAvisoCCe = 201;
    p.avisoCCeTerminaEmBranco = true;
    return p;
}

ServicosEntradaLegado::ServicosEntradaLegado(PassosEmissaoNF* passos)
    : m_passos(passos)
{
    m_envio.politica = Politica_NF_Legada();
}

QString ServicosEntradaLegado::gerenciadorNF(NotaEntrada& nota)
{
    // The modal manager writes through a pointer to this object's page, so the services must
    // outlive the call.
    return Abre_Gerenciador_NF_Modal({ kOrigemNFAssistente, &m_envio, nota.cab.filialEmitente });
}

PassosEmissaoNF& ServicosEntradaLegado::passosEmissao()
{
    // Steps given by the caller win, and then settings made through passosNFe() have no effect on
    // the run.
    if (m_passos)
        return *m_passos;
    return m_passosNFe;
}

} // namespace pellurix::nfe
