/*
 * Keeps the main window's commands as one table of rows and runs them. The table is built once, on
 * first use; each row carries its caption, action codes, target and opening mode, while the code
 * that opens a target is registered separately under the target's text. Running a row checks that
 * it is enabled, follows a "#CMD:" target to the toolbar row it names, then makes the connection,
 * rights and row-specific checks before calling the opener. Openers must therefore be registered
 * before their rows can run, and the registry and the context are shared by the whole program.
 */
#include "shell/menu/forms/ComandosMenu.h"

#include "shared/config/Configuracao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shell/autorizacao/TecnicoSuporte.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace pellurix {

namespace {

// A no-break space, used in the captions of the ranking report. It is a different character from a
// plain space, so comparing or searching those captions with ordinary spaces does not match.
const QString kNbsp(QChar(0xA0));

// Builds the table row by row; the current menu and submenu apply to the rows that follow.
class Construtor {
public:
    // Rows are kept in the order in which they are added, and that is the order in which lookups
    // scan them.
    QList<ComandoMenu> linhas;
    QString grupo;
    QString submenu;

    // Appends a row under the current group and submenu and returns a reference to it, so the
    // caller can fill in the less common fields. The reference holds only until the next row is
    // added, since the list may then move its elements: set the fields at once.
    ComandoMenu& item(const QString& nome, const QString& legenda, const QString& acesso, const QString& alvo,
        Abertura abertura = Abertura::NaoModal)
    {
        ComandoMenu c;
        c.nome = nome;
        c.grupo = grupo;
        c.submenu = submenu;
        c.legenda = legenda;
        // Splitting an empty text would give a list with one empty code, which would then be
        // checked as a right; skipping it leaves the list empty. "NF_EMITIR|NFCE_NOVO" becomes two
        // codes, and both are required.
        if (!acesso.isEmpty())
            c.acessos = acesso.split(QLatin1Char('|'));
        c.alvo = alvo;
        // The opening mode means something only for a screen. A row without target or with a "#"
        // target gets Nenhuma whatever was passed, so "#GAVETA" ends up with Nenhuma although the
        // default is NaoModal.
        c.abertura = alvo.isEmpty() || alvo.startsWith(QLatin1Char('#')) ? Abertura::Nenhuma : abertura;
        linhas << c;
        return linhas.last();
    }
    // A report or listing screen: always modal.
    ComandoMenu& relatorio(const QString& nome, const QString& legenda, const QString& acesso, const QString& alvo)
    {
        return item(nome, legenda, acesso, alvo, Abertura::Modal);
    }
    // The sales reports made here share one screen and differ by variant and screen title, so both
    // must be right for the row to show its own report.
    ComandoMenu& giro(const QString& nome, const QString& legenda, const QString& acesso, const QString& variante,
        const QString& legendaTela)
    {
        ComandoMenu& c = item(nome, legenda, acesso, QStringLiteral("TF_DI_GiroDeVendas_Tela"), Abertura::Modal);
        c.variante = variante;
        c.legendaTela = legendaTela;
        return c;
    }
};

// Lists the rows group by group. Names must stay unique, because lookups stop at the first match,
// and some names are also tested literally by the checks further down: renaming a row there
// without its check silently drops the check.
QList<ComandoMenu> montarTabela()
{
    Construtor t;
    const QString S; // no action code

    t.grupo = QStringLiteral("&1-Cadastros");
    t.item(QStringLiteral("MI_Produtos"), QStringLiteral("Cadastro de Produtos (&A)"), QStringLiteral("PRO_CONS"),
        QStringLiteral("TF_Produtos"));
    // The assignment after the call writes into the row just added, through the reference that
    // item returns.
    t.item(QStringLiteral("MI_Clientes"), QStringLiteral("Cadastro de Clientes (&B)"), QStringLiteral("CLI_CONS"),
         QStringLiteral("TF_Clientes"))
        .variante
        = QStringLiteral("TOP=130");
    t.item(QStringLiteral("MI_Fornecedores"), QStringLiteral("Cadastro de Fornecedores (&C)"),
        QStringLiteral("FOR_CONS"), QStringLiteral("TF_Fornece"));
    t.item(QStringLiteral("MI_Funcionarios"), QStringLiteral("Cadastro de Funcionários / Vendedores / Usuários (&D)"),
        QStringLiteral("FUN_CONS"), QStringLiteral("TF_Funcionarios"));
    t.item(QStringLiteral("MI_AliqICM"), QStringLiteral("Cadastro de Alíquota de ICMS (NF-e) (&E)"),
        QStringLiteral("ICM_CONS"), QStringLiteral("TF_AliqICM"));
    t.item(QStringLiteral("MI_Bancos"), QStringLiteral("Cadastro de Bancos (&F)"), QStringLiteral("BAN_CONS"),
        QStringLiteral("TF_Bancos"));
    t.item(QStringLiteral("MI_CFOP"), QStringLiteral("Cadastro de CFOP (&G)"), QStringLiteral("COP_CONS"),
        QStringLiteral("TF_CFOP"));
    // Besides NOP_CONS, this row has a check of its own, made first: the column CODIGO of
    // NAT_OPERACAO_NOVA must exist in the database.
    t.item(QStringLiteral("MI_NatOperacao"), QStringLiteral("Cadastro de Natureza da Operação (&O)"),
        QStringLiteral("NOP_CONS"), QStringLiteral("TF_NatOperacao"));
    t.item(QStringLiteral("MI_GruposProdutos"), QStringLiteral("Cadastro de Grupos de produtos (&H)"),
        QStringLiteral("GPD_CONS"), QStringLiteral("TF_GruposDeProdutos"));
    t.item(QStringLiteral("MI_PlanosPagamento"), QStringLiteral("Cadastro de Planos de pagamento (&I)"),
        QStringLiteral("PPG_CONS"), QStringLiteral("TF_PlanosDePagamentos"));
    t.item(QStringLiteral("MI_Servicos"), QStringLiteral("Cadastro de Serviços (&J)"), QStringLiteral("SERV_CONS"),
        QStringLiteral("TF_Servicos"));
    t.item(QStringLiteral("MI_Transportadoras"), QStringLiteral("Cadastro de Transportadoras (&K)"),
        QStringLiteral("TRA_CONS"), QStringLiteral("TF_Transportadora"));
    t.item(QStringLiteral("MI_Tributos"), QStringLiteral("Cadastro de Tributos(ECF) de vendas internas (&L)"),
        QStringLiteral("TRIB_CONS"), QStringLiteral("TF_Tributos"));
    t.item(QStringLiteral("MI_Medidas"), QStringLiteral("Cadastro de Unidades de Medidas (&M)"),
        QStringLiteral("UND_CONS"), QStringLiteral("TF_Medidas"));
    // Without an action code the table asks for no right, so a restriction on this row would have
    // to come from the screen itself.
    t.item(QStringLiteral("MI_NCM"), QStringLiteral("Cadastro de NCM (&N)"), S, QStringLiteral("TF_NCM"));
    // Applies to the rows below until it is cleared; forgetting the clear would pull later rows,
    // even those of the next group, into this submenu.
    t.submenu = QStringLiteral("Outros Cadastros (&Z)");
    t.item(QStringLiteral("MI_SubProduto"), QStringLiteral("Cadastro de Sub-Produtos (&A)"), QStringLiteral("SPR_CONS"),
        QStringLiteral("TF_SubProduto"));
    t.item(QStringLiteral("MI_GrupoComissao"), QStringLiteral("Cadastro de Grupo de Comissão de Produtos (&B)"),
        QStringLiteral("GRC_CONS"), QStringLiteral("TF_GrupoDeComissao"));
    t.item(QStringLiteral("MI_GrupoPrecos"), QStringLiteral("Cadastro de Grupo de Preços de Prod. (&C)"), S,
        QStringLiteral("TF_GrupoDePrecos"));
    t.item(QStringLiteral("MI_SubGruposProd"), QStringLiteral("Cadastro de Sub Grupo de Produtos (&D)"),
        QStringLiteral("SGPD_CONS"), QStringLiteral("TF_SubGruposDeProd"));
    t.item(
        QStringLiteral("MI_Dolar"), QStringLiteral("Cadastro de Cotação do Dolar (&E)"), S, QStringLiteral("TF_Dolar"));
    t.item(QStringLiteral("MI_GruposClientes"), QStringLiteral("Cadastro de Grupo de Clientes (&F)"),
        QStringLiteral("GRCLI_CONS"), QStringLiteral("TF_GruposDeClientes"));
    t.item(QStringLiteral("MI_CentroCustos"), QStringLiteral("Cadastro de Centro de Custos (&G)"),
        QStringLiteral("CCUS_CONS"), QStringLiteral("TF_CentroDeCustos"));
    t.item(QStringLiteral("MI_ContasBancarias"), QStringLiteral("Cadastro de Contas Bancárias (&H)"),
        QStringLiteral("CTB_CONS"), QStringLiteral("TF_ContasBancarias"));
    // Refused while the window F_CopiaDeCheques is visible; see verificacaoDepoisDoAcesso.
    t.item(QStringLiteral("MI_ChequesEmitir"), QStringLiteral("Cadastro de Cheques a emitir (&I)"),
        QStringLiteral("CHQIMP_CONS"), QStringLiteral("TF_ChequesParaEmitir"));
    t.item(QStringLiteral("MI_InstrucoesBoleta"), QStringLiteral("Cadastro de Instruções Boletas"),
        QStringLiteral("IBC_CONS"), QStringLiteral("TF_Instrucoes_Boleta"));
    t.item(QStringLiteral("MI_AdCartoes"), QStringLiteral("Cadastro de Administradora de Cartões (&J)"),
        QStringLiteral("ADM_CONS"), QStringLiteral("TF_Ad_Cartoes"));
    t.item(QStringLiteral("MI_AndamentoOS"), QStringLiteral("Cadastro de Andamentos de O.S. (&K)"),
        QStringLiteral("ANDA_OS_CONS"), QStringLiteral("TF_AndamentoOS"));
    t.item(QStringLiteral("MI_GrupoServicos"), QStringLiteral("Cadastro de Grupo de Serviços (&L)"),
        QStringLiteral("GSE_CONS"), QStringLiteral("TF_GrupoDeServicos"));
    t.item(QStringLiteral("MI_ContasCaixa"), QStringLiteral("Cadastro do Plano de Contas (&M)"),
        QStringLiteral("CT_CONS"), QStringLiteral("TF_ContasCaixa"));
    t.item(QStringLiteral("MI_GruposContas"), QStringLiteral("Cadastro de Grupos do plano de contas (&N)"),
        QStringLiteral("GCT_CONS"), QStringLiteral("TF_GruposDeContasCaixa"));
    t.item(QStringLiteral("MI_SubGruposContas"), QStringLiteral("Cadastro de Sub-Grupo do Plano de Contas (&O)"),
        QStringLiteral("SGCT_CONS"), QStringLiteral("TF_SubGruposDeContasCaixa"));
    t.item(QStringLiteral("MI_GruposSGContas"),
        QStringLiteral("Cadastro de Grupo do Sub-grupo do Plano de Contas (&P)"), QStringLiteral("GSGCT_CONS"),
        QStringLiteral("TF_GruposDeSGdeContasCaixa"));
    // Puts the exit row directly in the group again, outside the submenu.
    t.submenu.clear();
    t.item(QStringLiteral("MI_Sair"), QStringLiteral("Sair"), S, QStringLiteral("#SAIR"));

    // The hidden menu holds the items that carry the daily shortcuts.
    t.grupo = kGrupoInvisivel;
    // Adds a row marked as hidden together with its shortcut. An empty shortcut text gives an
    // empty key sequence, as for MI_Inv_OS, which then answers to no key.
    auto oculto = [&](const QString& nome, const QString& legenda, const QString& acesso, const QString& alvo,
                      const QString& atalho) {
        ComandoMenu& c = t.item(nome, legenda, acesso, alvo);
        c.oculto = true;
        c.atalho = QKeySequence(atalho);
    };
    // The "#CMD:" target hands the work to the toolbar row, with that row's rights, connection
    // check and bar shrinking. Ctrl+F5 and the button therefore follow the same path, and no
    // action code is needed here.
    oculto(QStringLiteral("MI_Inv_Venda"), QStringLiteral("Invisivel - Venda e Orçamento"), S,
        QStringLiteral("#CMD:Btn_VendasNFC"), QStringLiteral("Ctrl+F5"));
    oculto(QStringLiteral("MI_Inv_GerCaixa"), QStringLiteral("Invisivel - Gerenciador Caixa"), S,
        QStringLiteral("#CMD:Btn_GerencCaixa"), QStringLiteral("Ctrl+F3"));
    oculto(
        QStringLiteral("MI_Inv_OS"), QStringLiteral("Invisivel - O.S."), S, QStringLiteral("#CMD:Btn_OS"), QString());
    oculto(QStringLiteral("MI_Inv_NotaInterativa"), QStringLiteral("Invisivel - Nota Interativa"),
        QStringLiteral("NF_EMITIR"), QString(), QStringLiteral("Ctrl+F8"));
    // Runs its own target instead of a toolbar row, since no toolbar row of this table opens the
    // drawer.
    oculto(QStringLiteral("MI_Inv_Gaveta"), QStringLiteral("Invisivel - Abrir gaveta"), S, QStringLiteral("#GAVETA"),
        QStringLiteral("Ctrl+F9"));
    oculto(QStringLiteral("MI_Inv_Filiais"), QStringLiteral("invisivel - Filiais"), S, QStringLiteral("TF_Filiais"),
        QStringLiteral("Ctrl+Alt+F"));
    oculto(QStringLiteral("MI_Inv_Receber"), QStringLiteral("Invisivel - Contas a Receber"), S, QString(),
        QStringLiteral("Ctrl+R"));
    oculto(QStringLiteral("MI_Inv_Pagar"), QStringLiteral("Invisivel - Contas a Pagar"), S, QString(),
        QStringLiteral("Ctrl+P"));
    oculto(QStringLiteral("MI_Inv_MovBanc"), QStringLiteral("Invisivel - Movimento Bancário"), S, QString(),
        QStringLiteral("Ctrl+O"));
    oculto(QStringLiteral("MI_Inv_CheqPre"), QStringLiteral("Invisivel - Cheque pré-datado"), S, QString(),
        QStringLiteral("Ctrl+Q"));
    oculto(QStringLiteral("MI_Inv_CtrlAltV"), QStringLiteral("invisivel - Control + Alt + V"), S, QString(),
        QStringLiteral("Ctrl+Alt+V"));

    t.grupo = QStringLiteral("&2-Estoque");
    // The menu row runs the toolbar command, which checks CMP_CONS itself (asked once).
    t.item(QStringLiteral("MI_LancarCompras"), QStringLiteral("Lançar Compras (Entrada no Estoque) (&A)"), S,
        QStringLiteral("#CMD:Btn_Compras"));
    t.item(QStringLiteral("MI_Transferencias"), QStringLiteral("Transferências (&B)"), QStringLiteral("TRF_CONS"),
        QStringLiteral("TF_TransferenciaDeProdutos"));
    {
        // The exit and entry adjustments open the same screen: variant "S" with AJU_SAIDA here,
        // "E" with AJU_ENTRADA below. Swapping the variants would let each right open the other
        // movement.
        ComandoMenu& c = t.item(QStringLiteral("MI_AjusteSaida"), QStringLiteral("&Ajuste de Saída do estoque (&C)"),
            QStringLiteral("AJU_SAIDA"), QStringLiteral("TF_AjusEst"));
        c.variante = QStringLiteral("S");
        c.legendaTela = QStringLiteral("SAÍDA de Ajuste no Estoque de Produtos");
    }
    {
        ComandoMenu& c
            = t.item(QStringLiteral("MI_AjusteEntrada"), QStringLiteral("&Ajuste de Entrada no estoque (&D)"),
                QStringLiteral("AJU_ENTRADA"), QStringLiteral("TF_AjusEst"));
        c.variante = QStringLiteral("E");
        c.legendaTela = QStringLiteral("ENTRADA de Ajuste no Estoque de Produtos");
    }
    t.item(QStringLiteral("MI_Troca"), QStringLiteral("Devolução de Produtos (&E)"), QStringLiteral("TROCA"),
        QStringLiteral("TF_Troca"));

    t.grupo = QStringLiteral("&3-Menu Fiscal");
    // Leitura X checks its code after the printer's port opened; the two programming rows check for a
    // principal user with messages of their own: their routines check, not the table.
    t.item(QStringLiteral("MI_LeituraX"), QStringLiteral("Leitura X (&A)"), S, QStringLiteral("#LEITURA_X"));
    // Here the table does ask the action code, because Reducao_Z only asks for the confirmation.
    t.item(QStringLiteral("MI_ReducaoZ"), QStringLiteral("Redução Z (&B)"), QStringLiteral("CF_REDUC_Z"),
        QStringLiteral("#REDUCAO_Z"));
    // The target is registered once a date-range function is installed; until then the row is
    // disabled and shows up in Comandos_Sem_Alvo.
    t.item(QStringLiteral("MI_MemoriaFiscal"), QStringLiteral("Leitura de memória fiscal do ECF (&C)"), S,
        QStringLiteral("#MEMORIA_FISCAL"));
    t.item(QStringLiteral("MI_Truncamento"), QStringLiteral("Programa &Truncamento / Arredondamento no ECF (&D)"), S,
        QStringLiteral("#TRUNCAMENTO"));
    t.item(QStringLiteral("MI_FormaPagamentoECF"), QStringLiteral("Cadastrar forma de pagamento no ECF (&E)"), S,
        QStringLiteral("#FORMA_PAGAMENTO_ECF"));
    t.item(QStringLiteral("MI_AliquotaECF"), QStringLiteral("Cadastrar alíquotas de impostos no ECF (&F)"), S,
        QStringLiteral("#ALIQUOTA_ECF"));
    t.item(QStringLiteral("MI_HorarioVerao"), QStringLiteral("Ativar / &Desativar horário de verão do ECF (&G)"), S,
        QString());
    t.submenu = QStringLiteral("Outras Funções - Utilitários de ECF");
    t.item(QStringLiteral("MI_UtilEpson"), QStringLiteral("Utilitário ECF Epson TM-T81FBIII"), S,
        QStringLiteral("TF_EpsonTM_T81FBIII_Utilit"), Abertura::Modal);
    t.item(QStringLiteral("MI_UtilDaruma"), QStringLiteral("Utilitário ECF Daruma"), S, QString());
    t.submenu.clear();

    t.grupo = QStringLiteral("&4-Ferramentas");
    t.item(QStringLiteral("MI_ConfigSistema"), QStringLiteral("&Configurar Sistema (&C)"), QStringLiteral("CFG_GERAL"),
        QStringLiteral("TF_ConfigPrincipal"), Abertura::Modal);
    // The "#" target makes the opening mode Nenhuma, so the registered routine decides how its
    // window is shown. The connection is verified before CONFIG_IMP is asked.
    t.item(QStringLiteral("MI_ConfigImpressora"), QStringLiteral("Configurar Impressora (&D)"),
         QStringLiteral("CONFIG_IMP"), QStringLiteral("#CONFIG_IMPRESSORA"))
        .verificaConexao
        = true;
    // kAcessoTecnico is a marker and not a code to be looked up: the loop over the rights skips
    // it, and the technician's authorization is asked by verificacaoAntesDoAcesso, which
    // recognises this row by its name.
    t.item(QStringLiteral("MI_LimpezaArquivos"), QStringLiteral("&Limpeza nos Arquivos (&E)"), kAcessoTecnico,
        QStringLiteral("TF_LimpaArquivos"), Abertura::Modal);
    t.item(QStringLiteral("MI_ImpPreferencial"), QStringLiteral("Configurar Impressora Preferencial (&F)"), S,
        QStringLiteral("TF_ImpressPreferencial"), Abertura::Modal);
    // The toolbar row this leads to is hidden, so this is the visible way to that screen. The NF-e
    // setting, NF_EMITIR and the technician's authorization are all checked on the toolbar row.
    t.item(QStringLiteral("MI_NFeAnterior"), QStringLiteral("NF-e Anterior (Emissão Antiga)"), S,
        QStringLiteral("#CMD:Btn_NFeAnterior"));
    // These rows repeat commands of the other-commands group. Changing the right or target of a
    // CB_ row changes its menu row as well.
    t.item(QStringLiteral("MI_XMLsContador"), QStringLiteral("XMLs Para Contador (NFe/NFCe/NFSe)"), S,
        QStringLiteral("#CMD:CB_XMLs"));
    t.item(QStringLiteral("MI_Calendario"), QStringLiteral("Calendário"), S, QStringLiteral("#CMD:CB_Calendario"));
    t.item(QStringLiteral("MI_Calculadora"), QStringLiteral("Calculadora"), S, QStringLiteral("#CMD:CB_Calculadora"));
    t.item(QStringLiteral("MI_LotesCartoes"), QStringLiteral("Mov. Lotes de Cartões"), S,
        QStringLiteral("#CMD:CB_LotesCartoes"));
    t.item(QStringLiteral("MI_ChequesDevolvidos"), QStringLiteral("Cheques Devolvidos"), S,
        QStringLiteral("#CMD:CB_ChequesDevolvidos"));
    t.item(QStringLiteral("MI_Vales"), QStringLiteral("Vales de Funcionários"), S, QStringLiteral("#CMD:CB_Vales"));
    {
        // Hidden like the rows of the invisible menu, but kept in this group; it is reached by
        // Ctrl+Alt+S and still asks GERAR_SPED.
        ComandoMenu& c = t.item(QStringLiteral("MI_SpedFiscal"), QStringLiteral("INVISIVEL: Gerar SPED FISCAL"),
            QStringLiteral("GERAR_SPED"), QStringLiteral("TF_SpedFisc_aPrincipal"), Abertura::Modal);
        c.oculto = true;
        c.atalho = QKeySequence(QStringLiteral("Ctrl+Alt+S"));
    }
    t.item(QStringLiteral("MI_ConsultarProdutos"), QStringLiteral("Consultar produtos (&H)"), S,
        QStringLiteral("#CONSULTA_PRODUTOS"));
    t.item(QStringLiteral("MI_AcrobatReader"), QStringLiteral("Acrobat Reader"), S, QStringLiteral("#ACROBAT"));

    t.grupo = QStringLiteral("&5-Relatórios");
    // The rows added through relatorio open modally; in these groups the helper sets the mode, so
    // it is not repeated on each row.
    t.submenu = QStringLiteral("Relatório: Contas a Receber");
    t.relatorio(QStringLiteral("MI_RelDupReceb"),
        QStringLiteral("Relatório: Duplicatas / Boletos / Acumulativos(Fiado)"), QStringLiteral("RL_DPR"),
        QStringLiteral("TF_DI_DupReceb"));
    t.relatorio(QStringLiteral("MI_RelFichaRazCheqPre"),
        QStringLiteral("Relatório: Ficha razão de Cheques Pre-datados"), QStringLiteral("RL_RAZ_PD"),
        QStringLiteral("TF_DI_FichaRazCheqPre"));
    t.relatorio(QStringLiteral("MI_RelCheqPre"), QStringLiteral("Relatório: Cheques Pré-Datados"),
        QStringLiteral("RL_PD"), QStringLiteral("TF_DI_CheqPre"));
    t.relatorio(QStringLiteral("MI_RelCheqRecebidos"), QStringLiteral("Relatório: Cheques Pré a receber por dia"),
        QStringLiteral("RL_PD_DIA"), QStringLiteral("TF_DI_CheqRecebidos"));
    t.relatorio(QStringLiteral("MI_RelVales"), QStringLiteral("Relatório: Vales de Funcionários"),
        QStringLiteral("RL_VALE"), QStringLiteral("TF_DI_ValesFuncionarios"));
    t.relatorio(QStringLiteral("MI_RelLotesCartoes"), QStringLiteral("Relatório: Lotes de Cartões a receber"),
        QStringLiteral("RL_CAR_REC"), QStringLiteral("TF_DI_LotesDeCartoes"));
    t.relatorio(QStringLiteral("MI_RelRetornoBanco"),
        QStringLiteral("Relatório: Resposta (arquivo retorno de boletas)"), QStringLiteral("RL_RETORNO_BCO"),
        QStringLiteral("TF_Di_RetornoBanco"));
    t.submenu.clear();
    t.relatorio(QStringLiteral("MI_RelDupPagar"), QStringLiteral("Relatório: Contas a pagar"), QStringLiteral("RL_DPP"),
        QStringLiteral("TF_DI_DupPagar"));
    t.submenu = QStringLiteral("Relatório: Bancários");
    t.relatorio(QStringLiteral("MI_RelExtrato"), QStringLiteral("Relatório: Extrato bancário"),
        QStringLiteral("RL_EXTRAT"), QStringLiteral("TF_DI_MovBanc"));
    t.relatorio(QStringLiteral("MI_RelCheqDev"), QStringLiteral("Relatório: Cheques Devolvidos"),
        QStringLiteral("RL_CDEV"), QStringLiteral("TF_DI_CheqDev"));
    t.relatorio(QStringLiteral("MI_RelFichaRazCheqDev"), QStringLiteral("Relatório: Ficha Razão de Cheq Devolv."),
        QStringLiteral("RL_RAZ_CDEV"), QStringLiteral("TF_DI_FichaRazCheqDev"));
    t.relatorio(QStringLiteral("MI_RelCopiaCheques"), QStringLiteral("Relatório: Cópia de Cheques"),
        QStringLiteral("RL_CP_CHQ"), QStringLiteral("TF_DI_CopiaDeCheques"));
    t.submenu.clear();
    t.relatorio(QStringLiteral("MI_RelFluxoCaixa"), QStringLiteral("Relatório: Fluxo de caixa"),
        QStringLiteral("RL_FLUXO_CX"), QStringLiteral("TF_Di_FluxoCaixa"));
    t.relatorio(QStringLiteral("MI_RelPrevisao"), QStringLiteral("Relatório: Previsão Orçamentária"),
        QStringLiteral("RL_PREV_ORC"), QStringLiteral("TF_DI_PrevisaoOrcamentaria"));
    t.submenu = QStringLiteral("Relatório: Vendas de Produtos : ...");
    // Each giro call gives, in order, the row's name, its menu caption, the action code, the
    // variant and the title of the shared screen. The menu caption and the title differ on purpose
    // of place: the first may hold a "&" mnemonic, the second has none.
    t.giro(QStringLiteral("MI_GiroDocumento"), QStringLiteral("Relatório Vendas: Resumida por Nr de Ped&ido"),
        QStringLiteral("RL_GV_DOC"), QStringLiteral("DOCUMENTO"),
        QStringLiteral("Giro de vendas - Resumida por Nr de Pedido"));
    t.giro(QStringLiteral("MI_GiroProduto"), QStringLiteral("Relatório Vendas: Resumida por &produto"),
        QStringLiteral("RL_GV_PRO"), QStringLiteral("PRODUTO"),
        QStringLiteral("Giro de vendas - Resumida por produto"));
    t.giro(QStringLiteral("MI_GiroGrupo"), QStringLiteral("Relatório Vendas: Resumida por &grupo de produtos"),
        QStringLiteral("RL_GV_GRU"), QStringLiteral("GRUPO"),
        QStringLiteral("Giro de vendas - Resumida por grupo de produtos"));
    t.giro(QStringLiteral("MI_GiroFornecedor"), QStringLiteral("Relatório Vendas: Resumida por &fornecedor"),
        QStringLiteral("RL_GV_FOR"), QStringLiteral("FORNECEDOR"),
        QStringLiteral("Giro de vendas - Resumida por fornecedor"));
    t.giro(QStringLiteral("MI_GiroPlano"), QStringLiteral("Relatório Vendas: Resumida por plano de pa&gamento"),
        QStringLiteral("RL_GV_PLA"), QStringLiteral("PLANO"),
        QStringLiteral("Giro de vendas - Resumida por plano de pagamento"));
    t.giro(QStringLiteral("MI_GiroVendedor"), QStringLiteral("Relatório Vendas: Resumida por &vendedor (Comissão)"),
        QStringLiteral("RL_GV_VEN"), QStringLiteral("VENDEDOR"),
        QStringLiteral("Giro de Vendas / NFS-e - Resumida por vendedor (Comissão)"));
    // The caption and the title are joined at run time because the no-break spaces around the
    // hyphen come from kNbsp. No action code is set, so the table lets any user through.
    t.giro(QStringLiteral("MI_GiroClienteRanking"),
        QStringLiteral("Relatório Vendas: Por cliente") + kNbsp + QLatin1Char('-') + kNbsp + QStringLiteral("Ranking"),
        S, QStringLiteral("CLI_RANK"),
        QStringLiteral("Giro de vendas - Por cliente") + kNbsp + QLatin1Char('-') + kNbsp + QStringLiteral("Ranking"));
    t.giro(QStringLiteral("MI_GiroDetalhada"), QStringLiteral("Relatório Vendas: Por &cliente detalhada por produto"),
        S, QStringLiteral("DETALHADA"), QStringLiteral("Giro de vendas - Por cliente detalhada por produto"));
    t.giro(QStringLiteral("MI_GiroGrupoClientes"), QStringLiteral("Relatório Vendas: Resumida por Grupo de Clientes"),
        S, QStringLiteral("GRUPOCLI"), QStringLiteral("Giro de vendas - Resumida por grupo de clientes"));
    t.giro(QStringLiteral("MI_GiroAbaixoCusto"), QStringLiteral("Relatório Vendas: Preço Venda < Custo"),
        QStringLiteral("RL_GV_BXC"), QStringLiteral("VEN_BX_CUSTO"),
        QStringLiteral("Giro de vendas - Preço Venda < Custo"));
    t.submenu.clear();
    t.relatorio(QStringLiteral("MI_RelOS"), QStringLiteral("Relatório: Vendas de Serviços (O.S.)"), S,
        QStringLiteral("TF_DI_OS_Relat"));
    // Uses the shared sales screen too, but stands outside the submenu because it was cleared just
    // above.
    t.giro(QStringLiteral("MI_GiroNFSe"), QStringLiteral("Relatório: Vendas de Serviços NFS-e"),
        QStringLiteral("RL_NF_EMIT"), QStringLiteral("NFSE"), QStringLiteral("Vendas de Serviços (NFS-e)"));
    t.relatorio(QStringLiteral("MI_RelGiroAnalitico"), QStringLiteral("Relatório: Giro analítico de produto"),
        QStringLiteral("RL_GA_PRO"), QStringLiteral("TF_DI_GiroAnaliticoDeProdutos"));
    t.relatorio(QStringLiteral("MI_RelGiroSintetico"), QStringLiteral("Relatório: Giro sintético de produtos"),
        QStringLiteral("RL_GS_PRO"), QStringLiteral("TF_DI_GiroSinteticoDeProdutos"));
    t.relatorio(QStringLiteral("MI_RelListaPrecos"), QStringLiteral("Relatório: Lista de preços"),
        QStringLiteral("RL_GER_LIS"), QStringLiteral("TF_DI_ListaDePrecos"));
    {
        // The block limits the life of the reference, which must not be used after the next row is
        // added, and frees the name for other blocks.
        ComandoMenu& c
            = t.relatorio(QStringLiteral("MI_RelPosicaoEstoque"), QStringLiteral("Relatório: Posição de estoque atual"),
                QStringLiteral("RL_EST_ATU"), QStringLiteral("TF_DI_PosicaoDeEstoque"));
        c.variante = QStringLiteral("POSICAO");
        c.legendaTela = QStringLiteral("Posição de estoque atual (F_DI_PosicaoDeEstoque)");
    }
    t.relatorio(QStringLiteral("MI_RelTransfEstoque"), QStringLiteral("Relatório: Transferências de Estoque"),
        QStringLiteral("RL_TRF_ESTOQ"), QStringLiteral("TF_DI_Transf_Estoq"));
    t.relatorio(QStringLiteral("MI_RelInventario"), QStringLiteral("Relatório: Inventário"),
        QStringLiteral("RL_INVENTARIO"), QStringLiteral("TF_DI_Inventario"));
    t.relatorio(QStringLiteral("MI_RelAjustes"), QStringLiteral("Relatório: Posição de ajustes no estoque"),
        QStringLiteral("RL_AJU_EST"), QStringLiteral("TF_DI_PosicaoDeAjustes"));
    t.relatorio(QStringLiteral("MI_RelCompras"), QStringLiteral("Relatório: Comp&ras (Resumo por NF)"),
        QStringLiteral("RL_COMPR"), QStringLiteral("TF_DI_PosicaoCompras"));
    // RL_NF_EMIT is shared with the other invoice reports, including the NFS-e sales row above, so
    // granting or refusing it affects all of them together.
    t.relatorio(QStringLiteral("MI_RelNFeXML"), QStringLiteral("Relatório: Notas Fiscais - NFe via XMLs"),
        QStringLiteral("RL_NF_EMIT"), QStringLiteral("TF_DI_VendasPorNFemitidas"));
    // Before it opens, this row shows a notice that the report is a simplified one; the check is
    // tied to this exact name.
    t.relatorio(QStringLiteral("MI_RelNFeSimplificado"), QStringLiteral("Relatório: Notas Fiscais - NFe Simplificado"),
        QStringLiteral("RL_NF_EMIT"), QStringLiteral("TF_DI_VendasPorNF_Simplificado"));
    t.relatorio(QStringLiteral("RelatorioNotasFiscaisEmitidasNFCe1"), QStringLiteral("Relatório: NFC-e via XMLs"),
        QStringLiteral("RL_NF_EMIT"), QStringLiteral("TF_DI_VendasPorNFemitidasNFCe"));
    t.relatorio(QStringLiteral("MI_RelNFSeXML"), QStringLiteral("Relatório: NFS-e via XMLs"),
        QStringLiteral("RL_NF_EMIT"), QStringLiteral("TF_DI_VendasPorNFemitidasNFSe"));
    t.submenu = QStringLiteral("Outros Relatórios");
    t.relatorio(QStringLiteral("MI_RelBalanceteSintetico"), QStringLiteral("Relatorio: Balancete gerencial &sintético"),
        QStringLiteral("RL_BL_GS"), QStringLiteral("TF_DI_BalanceteGerencialSintetico"));
    t.relatorio(QStringLiteral("MI_RelBalanceteAnalitico"), QStringLiteral("Relatorio: Balancete gerencial analí&tico"),
        QStringLiteral("RL_BL_GA"), QStringLiteral("TF_DI_MovGerencialAnalitico"));
    t.relatorio(QStringLiteral("MI_RelAuditoria"), QStringLiteral("Relatório: Auditoria dos acessos"),
        QStringLiteral("RL_AUDI"), QStringLiteral("TF_Auditor"));
    // Added with item and not with relatorio, so this screen opens non-modally although it sits
    // among the reports.
    t.item(QStringLiteral("MI_ConferenciaNCM"), QStringLiteral("Conferência de NCM/Cod.Barras/Tributos"),
        QStringLiteral("RL_NCM_TRIB"), QStringLiteral("TF_NCM_CodBarras"));
    // Needed before the group changes: the submenu is separate state and would otherwise carry
    // over into the listings.
    t.submenu.clear();

    t.grupo = QStringLiteral("&6-Listagens");
    t.relatorio(QStringLiteral("MI_LstClientes"), QStringLiteral("Listagem: Cadastro de Clientes Resumida/Detalhada"),
        QStringLiteral("LST_CL_BASI"), QStringLiteral("TF_DI_Clientes"));
    t.relatorio(QStringLiteral("MI_LstFornecedores"), QStringLiteral("Listagem: Fornecedores"),
        QStringLiteral("LST_FORN"), QStringLiteral("TF_DI_Fornece"));
    t.relatorio(QStringLiteral("MI_LstGruposProdutos"), QStringLiteral("Listagem: Grupo de Produtos"),
        QStringLiteral("LST_GR_PRO"), QStringLiteral("TF_DI_GruposDeProdutos"));
    t.relatorio(QStringLiteral("MI_LstFuncionarios"), QStringLiteral("Listagem: Funcionários / Vendedores / Usuários"),
        QStringLiteral("LST_FUNC"), QStringLiteral("TF_DI_Funcionarios"));
    t.relatorio(QStringLiteral("MI_LstContas"), QStringLiteral("Listagem: Plano de Contas"),
        QStringLiteral("LST_CONTAS"), QStringLiteral("TF_DI_ContasCaixa"));
    t.relatorio(QStringLiteral("MI_LstPlanos"), QStringLiteral("Listagem: Plano de Pagamentos"),
        QStringLiteral("LST_PL_PGT"), QStringLiteral("TF_DI_PlanosDePagamentos"));
    t.relatorio(QStringLiteral("MI_LstCFOP"), QStringLiteral("Listagem: CFOP's"), QStringLiteral("LST_NOP"),
        QStringLiteral("TF_DI_NatOper"));
    t.relatorio(QStringLiteral("MI_LstServicos"), QStringLiteral("Listagem: Serviços"), QStringLiteral("LST_SERV"),
        QStringLiteral("TF_DI_Servico"));
    t.submenu = QStringLiteral("Outras listagens");
    t.relatorio(QStringLiteral("MI_LstBancos"), QStringLiteral("Listagem: Bancos"), QStringLiteral("LST_BANC"),
        QStringLiteral("TF_DI_Bancos"));
    t.relatorio(QStringLiteral("MI_LstTransportadoras"), QStringLiteral("Listagem: Transportadoras"),
        QStringLiteral("LST_TRANSP"), QStringLiteral("TF_DI_Transportadora"));
    t.relatorio(QStringLiteral("MI_LstSubGrupos"), QStringLiteral("Listagem: Sub-Grupos de Produtos"),
        QStringLiteral("LST_SGR_PRO"), QStringLiteral("TF_DI_SubGruposDeProd"));
    t.relatorio(QStringLiteral("MI_LstAndamentos"), QStringLiteral("Listagem: Andamentos de O.S."),
        QStringLiteral("LST_ANDA_OS"), QStringLiteral("TF_DI_AndamentoOS"));
    t.relatorio(QStringLiteral("MI_LstGrupoServicos"), QStringLiteral("Listagem: Grupo de Serviços"),
        QStringLiteral("LST_GR_SERV"), QStringLiteral("TF_DI_GrupoServicos"));
    t.relatorio(QStringLiteral("MI_LstCheques"), QStringLiteral("Listagem: Cheques a Emitir/Emitidos"),
        QStringLiteral("LST_CH_EMI"), QStringLiteral("TF_DI_ChequesParaEmitir"));
    t.submenu.clear();

    t.grupo = QStringLiteral("&7-Sobre");
    // The mode is given explicitly because item would otherwise open the screen non-modally.
    t.item(QStringLiteral("MI_Sobre"), QStringLiteral("&Sobre o Pellurix"), S, QStringLiteral("TF_Sobre"),
        Abertura::Modal);
    t.grupo = QStringLiteral("9-Sair");
    // Shares "#SAIR" with the exit row of the first group, so one registered opener serves both.
    t.item(QStringLiteral("MI_9Sair"), QStringLiteral("9-Sair"), S, QStringLiteral("#SAIR"));

    t.grupo = kGrupoBarra;
    // Adds a toolbar row and returns a pointer to it, so that a caller can set one more field in
    // the same statement. The pointer follows the rule of item's reference: it must not be kept
    // once another row is added. The two flags ask for a connection check and for the bar to
    // shrink before the row's rights are checked.
    auto botao = [&](const QString& nome, const QString& legenda, const QString& acesso, const QString& alvo,
                     bool conexao, bool encolhe) {
        ComandoMenu& c = t.item(nome, legenda, acesso, alvo);
        c.verificaConexao = conexao;
        c.encolhe = encolhe;
        return &c;
    };
    // Vendas, caixa, NF-e and NFS-e take the whole screen: their openers do the switch and check the
    // rights of their own screens.
    botao(QStringLiteral("Btn_VendasNFC"), QStringLiteral("Vendas NFC"), S, QStringLiteral("TF_Ped010_Dados_Entra"),
        true, true);
    botao(QStringLiteral("Btn_NFe"), QStringLiteral("NF-e"), QStringLiteral("NF_EMITIR"),
        QStringLiteral("TF_NF010_Dados_Entra"), true, false);
    // Both codes are needed: NF_EMITIR is asked first, and a refusal there ends the command before
    // NFCE_NOVO is asked.
    botao(QStringLiteral("Btn_NFSe"), QStringLiteral("NFS-e"), QStringLiteral("NF_EMITIR|NFCE_NOVO"),
        QStringLiteral("TF_NFSe"), true, false);
    botao(QStringLiteral("Btn_OS"), QStringLiteral("O.S."), QStringLiteral("OS_CRIAR"), QStringLiteral("TF_VenOS2"),
        true, true);
    botao(
        QStringLiteral("Btn_GerencCaixa"), QStringLiteral("Gerenc. Caixa"), S, QStringLiteral("TF_Caixa"), true, true);
    botao(QStringLiteral("Btn_QuitarPed"), QStringLiteral("Quitar Ped"), S, QStringLiteral("TF_GerenciadorCaixa"), true,
        true);
    // CMP_CONS is kept here alone, so the button and the menu row that delegates to it ask it
    // once.
    botao(QStringLiteral("Btn_Compras"), QStringLiteral("Compras"), QStringLiteral("CMP_CONS"),
        QStringLiteral("TF_Compras_novo"), true, true)
        ->variante
        = QStringLiteral("TOP=0;LEFT=0");
    botao(QStringLiteral("Btn_Receber"), QStringLiteral("Receber"), QStringLiteral("DPR_CONS"),
        QStringLiteral("TF_DupReceb"), true, true);
    botao(QStringLiteral("Btn_Pagar"), QStringLiteral("Pagar"), QStringLiteral("DPP_CONS"),
        QStringLiteral("TF_DupPagar"), true, true);
    botao(QStringLiteral("Btn_CheqPre"), QStringLiteral("Cheq.Pré"), QStringLiteral("CPRE_CONS"),
        QStringLiteral("TF_CheqPre"), true, true);
    botao(QStringLiteral("Btn_Banco"), QStringLiteral("Banco"), QStringLiteral("MBC_CONS"),
        QStringLiteral("TF_MovBanc"), true, true);
    // Hidden on the toolbar but still a full row: it must stay in the table because MI_NFeAnterior
    // finds it by name.
    botao(QStringLiteral("Btn_NFeAnterior"), QStringLiteral("NF-e Anterior"), QStringLiteral("NF_EMITIR"),
        QStringLiteral("TF_NFW010_Dados_Entra"), true, false)
        ->oculto
        = true;
    // The two navigation rows ask for no connection check and no right, but they do shrink the
    // bar.
    botao(QStringLiteral("Btn_Proxima"), QStringLiteral("Próxima"), S, QStringLiteral("#PROXIMA"), false, true);
    botao(QStringLiteral("Btn_Anterior"), QStringLiteral("Anterior"), S, QStringLiteral("#ANTERIOR"), false, true);

    t.grupo = kGrupoOutras;
    // The rows of this group all shrink the bar. The opening mode counts for the screen rows; for
    // the "#" rows item would set Nenhuma anyway.
    auto outra = [&](const QString& nome, const QString& legenda, const QString& acesso, const QString& alvo,
                     Abertura abertura) { t.item(nome, legenda, acesso, alvo, abertura).encolhe = true; };
    outra(QStringLiteral("CB_Calendario"), QStringLiteral("Calendário"), S, QStringLiteral("#CALENDARIO"),
        Abertura::Nenhuma);
    outra(QStringLiteral("CB_Calculadora"), QStringLiteral("Calculadora"), S, QStringLiteral("#CALCULADORA"),
        Abertura::Nenhuma);
    outra(QStringLiteral("CB_LotesCartoes"), QStringLiteral("Mov. Lotes de Cartões"), QStringLiteral("LTC_CONS"),
        QStringLiteral("TF_LotesDeCartoes"), Abertura::NaoModal);
    outra(QStringLiteral("CB_ChequesDevolvidos"), QStringLiteral("Cheques Devolvidos"), QStringLiteral("CDV_CONS"),
        QStringLiteral("TF_CheqDev"), Abertura::NaoModal);
    outra(QStringLiteral("CB_Vales"), QStringLiteral("Vales de Funcionários"), QStringLiteral("VAL_CONS"),
        QStringLiteral("TF_ValesFuncionarios"), Abertura::NaoModal);
    // The one row of this group that opens modally.
    outra(QStringLiteral("CB_XMLs"), QStringLiteral("XMLs Para Contador(NFe/NFCe/NFSe)"), S,
        QStringLiteral("TF_NF999_Envia_XMLs_ParaContador"), Abertura::Modal);
    return t.linhas;
}

// Maps a target's text to the code that opens it. Being a static inside a function, it is created
// on first use, so a registration may come before anything else here has run.
QHash<QString, AbridorAlvo>& alvos()
{
    static QHash<QString, AbridorAlvo> registro;
    return registro;
}

// Holds the callbacks the main window lends to the commands. They may be empty, so each use tests
// the callback first.
ContextoComandos& contexto()
{
    static ContextoComandos c;
    return c;
}

// Looks among the top-level windows only: a form embedded in another widget is not found, and one
// that exists but is hidden does not count as open. A minimised window still counts, since Qt
// treats it as visible.
bool janelaAberta(const QString& nomeObjeto)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nomeObjeto && w->isVisible())
            return true;
    }
    return false;
}

bool nfeHabilitada()
{
    // After trimming, the value must be exactly a capital "S": " S " enables the NF-e, while "s",
    // "N" or a missing value leads to the message and a refusal.
    if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_HABILITADA"), false)
            .trimmed()
        == QLatin1String("S"))
        return true;
    ExibeMsg(QStringLiteral("Na Configuração do seu sistema, a NFe não está habilitada para uso."),
        QStringLiteral("Parametro do sistema"), MsgErro);
    return false;
}

// The checks some rows make before their action code.
bool verificacaoAntesDoAcesso(const ComandoMenu& c)
{
    // The state registration is tested before the NF-e setting, so a user lacking both sees one
    // message at a time. Blanks alone count as not filled in.
    if (c.nome == QLatin1String("Btn_NFe")) {
        if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-insc_Estadual"), false)
                .trimmed()
                .isEmpty()) {
            ExibeMsg(QStringLiteral("A Inscrição Estadual do EMITENTE não foi configurada.||Acesse a tela de "
                                    "Configurações e informe sua "
                                    "Inscrição Estadual para prosseguir."),
                QStringLiteral("Inscrição Estadual do EMITENTE"), MsgErro);
            return false;
        }
        return nfeHabilitada();
    }
    if (c.nome == QLatin1String("Btn_NFeAnterior"))
        return nfeHabilitada();
    if (c.nome == QLatin1String("MI_NatOperacao")) {
        // Asks Firebird's system catalogue whether the column exists, so nothing fails when the
        // table itself is absent. The count is 1 when it exists and 0 otherwise; a result with no
        // value also converts to 0 and is taken as missing. The names are in capitals because
        // Firebird stores unquoted identifiers that way.
        const QVariant existe = Consulta_Valor_SQL(
            QStringLiteral(
                "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ? and RDB$FIELD_NAME = ?"),
            { QStringLiteral("NAT_OPERACAO_NOVA"), QStringLiteral("CODIGO") });
        if (existe.toInt() == 0) {
            ExibeMsg(
                QStringLiteral(
                    "Cadastro somente disponível na versão do Assistente NF-e.||Tabela NAT_OPERACAO_NOVA inexistente."),
                QStringLiteral("Cadastro Indisponível"), MsgInformacao);
            return false;
        }
        return true;
    }
    if (c.nome == QLatin1String("MI_LimpezaArquivos")) {
        // A refused authorization stops the command before the backup advice is shown. The advice
        // is a notice: its answer is not used, and the screen opens after it.
        if (!Autoriza_Acesso_Tecnico(QStringLiteral("LIMPAR TABELAS do BANCO DE DADOS")))
            return false;
        ExibeMsg(
            QStringLiteral(
                "Limpeza de arquivo(s).||Este procedimento tem por objetivo,|apagar arquivos antigos e "
                "desnecessários|para "
                "melhor desempenho do sistema.||Recomenda-se fazer o backup dos arquivos,|antes deste procedimento."),
            QStringLiteral("LIMPEZA DE ARQUIVOS"), MsgAviso);
        return true;
    }
    // Rows without a check of their own go straight on to their action codes.
    return true;
}

// The checks some rows make after their action code, just before the screen opens.
bool verificacaoDepoisDoAcesso(const ComandoMenu& c)
{
    // Comes after the right was granted, so a user without CHQIMP_CONS gets the refusal of the
    // right and not this message.
    if (c.nome == QLatin1String("MI_ChequesEmitir") && janelaAberta(QStringLiteral("F_CopiaDeCheques"))) {
        ExibeMsg(QStringLiteral("Para esta operação é preciso fechar|o cadastro de emissão de cheques."),
            QStringLiteral("ERRO"), MsgErro);
        return false;
    }
    // The authorization is asked when the screen is about to be opened; if it is already visible,
    // the command passes without asking again.
    if (c.nome == QLatin1String("Btn_NFeAnterior") && !janelaAberta(QStringLiteral("F_NFW010_Dados_Entra")))
        // The lock names the access it opens (its box and its password dialog read "Autorização para " + it).
        return Autoriza_Acesso_Tecnico(QStringLiteral("Abrir a tela antiga de emissão de NF-e (NF-e Anterior)"));
    if (c.nome == QLatin1String("MI_RelNFeSimplificado")) {
        // The row does not set verificaConexao, so the connection is checked here, ahead of the
        // notice. This branch refuses nothing and falls through to the final return.
        Verifica_Reconexao();
        ExibeMsg(
            QStringLiteral(
                "IMPORTANTE: Este relatório é simplificado e tem o objetivo de uma rápida localização de NF.|Se "
                "pretente "
                "emitir um relatório formal e fiscal com dados REAIS dos XMLs das NFs, utilize então o \"Relatório de "
                "NFe via XMLs\""),
            QStringLiteral("IMPORTANTE - RELATÓRIO DE NF"), MsgInformacao);
    }
    return true;
}

// Gives the name of the row to run in place of this one: "#CMD:" has 5 characters, so
// "#CMD:Btn_OS" becomes "Btn_OS". Other targets, such as "#GAVETA", give an empty text, meaning no
// delegation.
QString comandoDelegado(const ComandoMenu& c)
{
    return c.alvo.startsWith(QLatin1String("#CMD:")) ? c.alvo.mid(5) : QString();
}

} // namespace

const QList<ComandoMenu>& Tabela_Comandos_Menu()
{
    // Built on the first call and constant from then on, so pointers to its rows stay valid for
    // the rest of the program. The first call must come after static initialisation, since the
    // rows use constants such as kNbsp.
    static const QList<ComandoMenu> tabela = montarTabela();
    return tabela;
}

// Finds a row by its exact name, case included, and returns null when there is none, so the result
// must be tested before use.
const ComandoMenu* Comando_Menu(const QString& nome)
{
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        if (c.nome == nome)
            return &c;
    }
    return nullptr;
}

void Registra_Alvo_Menu(const QString& alvo, AbridorAlvo abridor)
{
    // A second registration of the same target replaces the first, which lets
    // Registra_Comandos_Fiscais and similar code run again without harm to the table.
    alvos().insert(alvo, std::move(abridor));
}
void Remove_Alvo_Menu(const QString& alvo)
{
    // Removing a target that is not registered changes nothing.
    alvos().remove(alvo);
}
bool Alvo_Registrado(const QString& alvo)
{
    return alvos().contains(alvo);
}

// Tells whether running the row can lead somewhere. It depends on the openers registered at the
// time of the call, so the answer may change later and must not be stored for good.
bool Comando_Habilitado(const ComandoMenu& comando)
{
    if (comando.desabilitadoNoMenu)
        return false;
    // A row without target counts as enabled; running it goes through its checks and ends there.
    if (comando.alvo.isEmpty())
        return true;
    const QString delegado = comandoDelegado(comando);
    if (!delegado.isEmpty()) {
        // A delegating row is as enabled as the row it names, and an unknown name disables it.
        // MI_LancarCompras, for instance, depends on TF_Compras_novo being registered. The rows
        // named by "#CMD:" do not delegate in turn; a circle of delegations would recurse without
        // end.
        const ComandoMenu* outro = Comando_Menu(delegado);
        return outro && Comando_Habilitado(*outro);
    }
    return Alvo_Registrado(comando.alvo);
}

// Lists the rows that lack a registered opener, leaving out those disabled on purpose. A missing
// screen can appear more than once: without TF_Compras_novo both MI_LancarCompras and Btn_Compras
// are listed. Call it after all registrations, or it reports rows that are merely not registered
// yet.
QList<const ComandoMenu*> Comandos_Sem_Alvo()
{
    QList<const ComandoMenu*> lista;
    for (const ComandoMenu& c : Tabela_Comandos_Menu()) {
        if (!c.desabilitadoNoMenu && !Comando_Habilitado(c))
            lista << &c;
    }
    return lista;
}

// Replaces the whole context: a callback left empty in the new one is lost, not kept from the old.
void Define_Contexto_Comandos(ContextoComandos novo)
{
    contexto() = std::move(novo);
}

// Returns true when the command passed its checks and its opener, if it has one, was called; false
// when the row is disabled or a check refused. The opener's own outcome is not reported, so true
// does not mean that its work succeeded.
bool Executa_Comando_Menu(const ComandoMenu& comando)
{
    // Must come first: the call at the end looks the target up without testing it, and calling an
    // empty std::function throws.
    if (!Comando_Habilitado(comando))
        return false;
    const QString delegado = comandoDelegado(comando);
    // The named row takes over entirely. The flags and action codes of the delegating row are not
    // looked at, so a right placed there would have no effect.
    if (!delegado.isEmpty())
        return Executa_Comando_Menu(delegado);
    // Done ahead of the checks, so that those which read from the database find the connection
    // already verified.
    if (comando.verificaConexao)
        Verifica_Reconexao();
    // The bar shrinks before the rights are asked, so this happens even when a later check refuses
    // the command. Without a callback the step is skipped.
    if (comando.encolhe && contexto().encolherBarra)
        contexto().encolherBarra(QStringLiteral("MINIMIZAR_FORCADO"));
    // The order matters to the user: conditions of the installation come first, then the action
    // codes, and last the checks that only make sense for someone holding the right.
    if (!verificacaoAntesDoAcesso(comando))
        return false;
    // Every ordinary code must be granted, and the first refusal ends the command. A row without
    // codes passes straight through.
    for (const QString& acesso : comando.acessos) {
        // These two are markers. A row that carries one must have a routine or check that really
        // asks for it, because nothing else in this loop does.
        if (acesso == kAcessoPrincipal || acesso == kAcessoTecnico)
            continue; // the row's own routine or check asks it
        if (!Verifica_Acesso(acesso, true))
            return false;
    }
    if (!verificacaoDepoisDoAcesso(comando))
        return false;
    if (comando.alvo.isEmpty())
        return true;
    // value returns a copy of the opener, so it stays alive even if the call registers or removes
    // its own target in the meantime.
    alvos().value(comando.alvo)(comando);
    return true;
}

bool Executa_Comando_Menu(const QString& nome)
{
    const ComandoMenu* c = Comando_Menu(nome);
    // An unknown name gives false, the same answer as a refused or disabled command.
    return c && Executa_Comando_Menu(*c);
}

} // namespace pellurix
