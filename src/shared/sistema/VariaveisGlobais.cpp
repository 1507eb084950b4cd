/*
 * Prepares the state that the rest of the program reads from the session, the interface state and
 * the fiscal folders. The installation folder is fetched first, because the log, XML and image
 * paths are all built on it. The branch code, the user code and the remote-installation mark are
 * read from the session and not set here, so they must be in place before the initialisation runs.
 * The button names feed the image table; the folder and version helpers stand apart and change no
 * state.
 */
#include "shared/sistema/VariaveisGlobais.h"

#include "platform/Caminhos.h"
#include "platform/LinhaComando.h"
#include "platform/Sistema.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/DebugRegistro.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix {

// Each name is both the key of a button's image and its file name without extension, so renaming
// one means renaming its bitmap and every place that looks it up. The list is built at the first
// call and the same object is returned from then on, which makes the reference valid to keep.
const QStringList& Nomes_Imagens_Botoes()
{
    static const QStringList nomes = {
        // Registry buttons
        "Cad_Alterar",
        "Cad_Cancel",
        "Cad_Consultar",
        "Cad_Excluir",
        "Cad_Fechar",
        "Cad_Gravar",
        "Cad_Novo",
        // Toolbar
        "BarFer_CheqPre",
        "BarFer_ContasPagar",
        "BarFer_ContasReceb",
        "BarFer_NFe",
        "BarFer_TEFadm",
        // General
        "Gen_BaixarDoc",
        "Gen_BaixarMarcados",
        "Gen_ImpDocCodBar",
        "Gen_BxDocCodBar",
        "Gen_BaixarPorVcto",
        "Gen_Calculadora",
        "Gen_CancelBaixaDoc",
        "Gen_ClonarRegistro",
        "Gen_CodBarra",
        "Gen_DesMarcarTudo",
        "Gen_Dinheiro",
        "Gen_Email",
        "Gen_Email_New",
        "Gen_Remetentes",
        "Gen_ExcluirParcelas",
        "Gen_Filtrar",
        "Gen_Generico_01",
        "Gen_Generico_01_New",
        "Gen_GerarParcelas",
        "Gen_Importar",
        "Gen_Imprimir",
        "Gen_PDF",
        "Gen_Imprimir_New",
        "Gen_ImprimirTXT",
        "Gen_MarcarDoc",
        "Gen_MarcarTudo",
        "Gen_OK_Confir_F12",
        "Gen_OK_Confir_F12_New",
        "Gen_Filtrar_New",
        "Gen_Cancelar_ESC",
        "Gen_Cancelar_ESC_New",
        "Gen_Prosseguir",
        "Gen_Reprocessar",
        "Gen_Visualizar",
        "Gen_Excel",
        "Gen_Voltar",
        "Gen_Calendario",
        "Gen_FormatoCSV",
        "Gen_FormatoTXT",
        // Record navigation
        "Naveg_Reg_Anterior",
        "Naveg_Reg_Anterior_New",
        "Naveg_Reg_Primeiro",
        "Naveg_Reg_Proximo",
        "Naveg_Reg_Proximo_New",
        "Naveg_Reg_Ultimo",
        // NF-e screens
        "NFe_FazerCCe",
        "NFe_Prosseguir",
        "NFe_Alterar",
        "NFe_EnvioConting",
        "NFe_EnvioNormal",
        "NFe_Fechar",
        "NFe_XML",
        "NFe_Voltar",
        "NFe_Novo",
        "NFe_Gravar",
        "NFe_Clonar",
        "NFe_Minimizar",
        "NFe_ConsultarCCe",
        "NFe_Enviar",
        "NFe_Espelho",
        "NFe_InutilizNr",
        "NFe_RecupPed",
        "NFe_ConsCompletaPeloNrRec",
        "NFe_Recriar_XML",
        "NFe_ConsSimplesPelaChave",
        "NFe_CancelEdicao",
        "NFe_Cancelar",
        "NFe_Gerenciador",
        "NFe_ItensGravar",
        "NFe_ItensCancEdicao",
        "NFe_ItensCodBar",
        "NFe_ItensAdicionar",
        "NFe_ItensAlterar",
        "NFe_ItensExcluir",
        "NFe_Fpgto_Adicionar",
        "NFe_Fpgto_Excluir",
        "NFe_Fpgto_Parcelar",
        "NFe_Fpgto_Alterar",
        // NFC-e screens
        "NFc_ConsCompletaPeloNrRec",
        "NFc_ConsCompletaPelaChave",
        "NFc_Cancelar",
        "NFc_InutilizNr",
        "NFc_Enviar",
        "NFCe",
        // Service orders
        "OS_FecharOS",
        "OS_ReabrirOS",
        // Small buttons
        "Peq_Calculadora",
        "Peq_CodBarra",
        "Peq_ItensAdicio",
        "Peq_ItensCancEdicao",
        "Peq_ItensExcluir",
        "Peq_ItensCancelar",
        "Peq_ClonarRegistro",
        "Peq_ItensGrava",
        "Peq_LupaCons",
        "Peq_Pessoa",
        "Peq_LupaTEvNumEdit",
        "Peq_Filtrar",
        "Peq_Prosseguir",
        "Peq_Voltar",
        "Peq_ItensCadastrar",
        "Peq_ItensAlterar",
        "Peq_ItensIgual",
        "Peq_ItensAlterar2",
        "Peq_ItensAvancar",
        "Peq_ItensVoltar",
        "Peq_ItensCadastrarTodos",
        // Order screen
        "Ven_ItensConsultar",
        "Ven_ItensAvancar",
        "Ven_ItensGravar",
        "Ven_ItensCancEdicao",
        "Ven_ItensAdicionar",
        "Ven_ItensExcluir",
        "Ven_ItensAlterar",
        "Ven_PlanosAdicionar",
        "Ven_PlanosExcluir",
        "Ven_PlanosAlterar",
        "Ven_PlanosGerarParc",
        "Ven_PlanosExcParc",
        "Ven_Pgto_CartaoCred",
        "Ven_Pgto_CartaoDeb",
        "Ven_Pgto_CheqVista",
        "Ven_Pgto_Dinheiro",
        "Ven_Pgto_Prazo",
        "Ven_ImpostosMinimizar",
        "Ven_ImpostosMaximizar",
        "Ven_Impressao5",
        "Ven_Impressao6",
        "Ven_Impressao7",
        "Ven_Impressao8",
        "Ven_Impressao9",
        "Ven_ImpressaoA",
        "Ven_ImpressaoB",
        "Ven_ImpressaoC",
        "Ven_ImpressaoD",
        "Ven_ImpressaoE",
        "Ven_ImpressaoF",
        "Ven_ImpressaoG",
        "Ven_Imprimir_TelaFinal",
        "Ven_Cancelar_Impressao_TelaFinal",
        "Ven_Visualizar_TelaFinal",
        "Ven_Email_TelaFinal",
        "Ven_Enviar_NFC_TelaFinal",
        "Ven_Impressao_MaisOpcoes",
        "Ven_Novo",
        "Ven_Ger_Vendas",
        "Ven_Alterar",
        "Ven_Filtrar",
        "Ven_MostrarDetalhes",
        "Ven_EsconderDetalhes",
        "Ven_MarcarDoc",
        "Ven_Clonar",
        "Ven_Inutilizar_NrNFC",
        "Ven_CancelarPed",
        "Ven_CancelarNFe",
        "Ven_ConsNFe_Chave",
        "Ven_OK_Confir_F12",
        "Ven_QuitarVenda",
        "Ven_Imprimir",
        "Ven_Validar_NFC",
        "Ven_Validar_NFE",
        "Ven_Abrir_Gaveta",
        "Ven_Fechar_sair",
        "Ven_Funcoes",
        // Fiscal printer
        "ECF_CupomFiscal",
        "ECF_CancCupom",
        "ECF_LeituraMF",
        "ECF_LeituraX",
        "ECF_ReducaoZ",
        "ECF_AbrirGaveta",
        "ECF_Suprimento",
        "ECF_Sangria",
        "ECF_ValeTroco",
        "ECF_TrocarBobina",
        // Cash register
        "Caixa_GerVendas",
        "Caixa_Saldo",
        "Caixa_Saida",
        "Caixa_Entrada",
        "Caixa_Despesa",
        "Caixa_Receita",
        "Caixa_FecharCaixa",
        "Caixa_Atualizar",
        "Caixa_Imprimir",
        "Caixa_Ajuda",
        "Caixa_Sangria",
        "Caixa_Suprimento",
        "Caixa_NovoLcto",
        "Caixa_AlterarLcto",
        "Caixa_Detalhar",
        "Caixa_ExcluirLcto",
        "Caixa_ExcelExportar",
        "Caixa_Turnos",
        "Caixa_FecharJanela",
        "Caixa_Contas",
        "Caixa_Minimizar",
        "Cx_Lancamento",
        "Cx_AbrirFechar",
        "Cx_CxVenProd",
        "Cx_CxVenOS",
        "Cx_ConsCxGeral",
    };
    return nomes;
}

// Builds a folder path in the program's own form, with backslashes. A result with a subfolder ends
// in one, so a file name can be appended directly: "Remessa\Bradesco" gives the installation
// folder followed by "Remessa\Bradesco\". Code that opens files passes the path through
// `plataforma::caminhoLocal` first.
QString Pasta_Do_Executavel(const QString& subpasta)
{
    const QString pasta = plataforma::pastaInstalacao();
    // Blanks are trimmed only for the test: a blank subfolder means the installation folder
    // itself, while any other is appended exactly as given.
    return subpasta.trimmed().isEmpty() ? pasta : pasta + subpasta + QLatin1Char('\\');
}

// May run again, for instance after the session's branch changes: every value is assigned anew and
// the image table is rebuilt. The branch folders do not follow a later change of `iCodigoFilial`
// by themselves.
bool Inicializa_Variaveis_Globais()
{
    Sessao& s = sessao();
    estadoInterface().iCorPadraoFormulario = 0x00FFF8F2;
    estadoInterface().iCorPadraoListas = 0x00FFF8F2;
    // The paths below append to this text without a separator, so they rely on the installation
    // folder ending in one.
    s.sPastaSistema = plataforma::pastaInstalacao();
    pastasFiscais().sPastaNFeLog20 = s.sPastaSistema + QStringLiteral("NFe\\Log20");
    pastasFiscais().sPastaNFSeLog20 = s.sPastaSistema + QStringLiteral("NFSe\\Log20");
    pastasFiscais().sPastaNFCeLog20 = s.sPastaSistema + QStringLiteral("NFCe\\Log20");
    // At least two digits, filled with zeros: branch 3 gives "03", 12 stays "12" and 123 is not
    // cut. The three XML folders share this suffix, as in "XmlDestinatario_Filial03".
    const QString filial = QStringLiteral("%1").arg(s.iCodigoFilial, 2, 10, QLatin1Char('0'));
    pastasFiscais().sPastaXmlNFe = s.sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial") + filial;
    pastasFiscais().sPastaXmlNFCe = s.sPastaSistema + QStringLiteral("NFCe\\Log20\\XmlDestinatario_Filial") + filial;
    pastasFiscais().sPastaXmlNFSe = s.sPastaSistema + QStringLiteral("NFSe\\Log20\\XmlDestinatario_Filial") + filial;
    // Emptied first so that a second run leaves no entry for a name that is no longer in the list.
    estadoInterface().sImagensBotoes.clear();
    // "Cad_Novo" maps to "Imagens\Cad_Novo.bmp" under the installation folder. Only the path is
    // stored; whether the bitmap exists is not checked here.
    for (const QString& nome : Nomes_Imagens_Botoes())
        estadoInterface().sImagensBotoes.insert(nome, s.sPastaSistema + QStringLiteral("Imagens\\") + nome + QStringLiteral(".bmp"));
    const QStringList parametros = plataforma::parametrosPrograma();
    // The emptiness test must come first, since `first()` needs a list with at least one element.
    // Only the first parameter counts, in any letter case; the same word further on has no effect.
    s.bImpressaoRemota = !parametros.isEmpty() && parametros.first().toUpper() == QLatin1String("QUOPRINT");
    estadoInterface().bSuprimeEnterComoTab = false;
    // Uses the user code the session holds at this moment; a user set later is not taken into
    // account by this call.
    Verifica_Debug_Registro(s.iCodigoUsuario);

    // The comparison is exact, letter case included; with any other value the machine's settings
    // file is not copied.
    if (s.sInstalacaoRemota == QLatin1String("OK")) {
        // Both paths are converted to the local form because Qt opens them directly. The copy is
        // made once: an existing one is kept, even when the machine's file has changed since.
        // `QFile::copy` does not create the "Matriz" folder, so without it no copy appears.
        const QString maquina = plataforma::caminhoLocal(Arquivo_Ini_Maquina_Local());
        const QString copia
            = plataforma::caminhoLocal(s.sPastaSistema + QStringLiteral("Matriz\\Config_Pellurix_MaqLocal.ini"));
        // The copy is a convenience: any failure leaves the installation as it was.
        if (QFileInfo::exists(maquina) && !QFileInfo::exists(copia))
            QFile::copy(maquina, copia);
    }
    // Reached whether or not the copy was made, so the answer tells nothing about it.
    return true;
}

qint64 Numero_Versao(const QString& versao)
{
    QString texto = versao;
    texto.remove(QLatin1Char('.'));
    bool ok = false;
    // At most seven characters count, taken after the dots are gone and before the trim:
    // "1.2.34.5678" gives 1234567. An empty text, or one with a letter among those seven, fails
    // the conversion and gives 0, the same answer as version "0".
    const qint64 numero = texto.left(7).trimmed().toLongLong(&ok);
    return ok ? numero : 0;
}

} // namespace pellurix
