/*
 * Wires the program together at start: subsystems receive their collaborators here as functions,
 * factories and menu targets. Control comes back later, when a form, the menu or the start
 * sequence calls what was stored. Some hooks also adapt what the two sides exchange, such as
 * argument order, manager kinds against card networks, or a menu row against a plain opener. The
 * stored hooks are shared state, so the wiring has to be complete before the first screen or menu
 * command relies on it. A second routine tells the main menu which form classes cover its work
 * area.
 */
#include "app/Subsistemas.h"

#include "config/ConfigNFE_DFX.h"
#include "config/forms/RegistroConfiguracao.h"
#include "config/forms/TF_ConfigCFOP.h"
#include "devices/forms/TF_EpsonTM_T81FBIII_Utilit.h"
#include "devices/forms/TF_Leitor.h"
#include "devices/forms/TelasTefJanelas.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/TrocaFormasTef.h"
#include "devices/tef/TrocaTef.h"
#include "dfe/printing/ui/DANFCeA4.h"
#include "dfe/printing/ui/DANFCeBobina.h"
#include "dfe/printing/ui/DANFeRL.h"
#include "email/EnvioEmail.h"
#include "email/ExportacaoDocumentoEmail.h"
#include "email/forms/RegistroEmail.h"
#include "finance/cash/RecebimentoCaixa.h"
#include "finance/cash/forms/TF_Caixa.h"
#include "finance/cash/forms/TF_CheqPre.h"
#include "finance/cash/forms/TelasCaixa.h"
#include "finance/receivables_payables/boletos/forms/TF_Instrucoes_Boleta.h"
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "finance/receivables_payables/forms/TelasPagar.h"
#include "finance/receivables_payables/boletos/forms/TF_Cons_Instrucoes_Boleta.h"
#include "finance/receivables_payables/retorno/forms/TF_Di_RetornoBanco.h"
#include "nfce/forms/TelasNFCe.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "purchases/forms/TFDistribuicaoDFe.h"
#include "nfce/forms/TfrmFilialNFCe.h"
#include "nfe/emission/forms/TelasEmissaoNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/SugestaoCFOP.h"
#include "nfe/entry/forms/AberturaNFeDoPedido.h"
#include "nfe/emission/forms/TF_NF205_Env_DANFE.h"
#include "nfe/emission/forms/TF_NF999_Envia_XMLs_ParaContador.h"
#include "nfe/emission/forms/TelasGerenciadorNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "nfe/entry/forms/TelasEntradaNF.h"
#include "nfse/forms/TF_NFSe.h"
#include "nfse/forms/TelasNFSe.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "nfe/legacy/forms/TelasEntradaLegadaNF.h"
#include "registry/people_fiscal_finance/forms/ConsultasPessoas.h"
#include "registry/people_fiscal_finance/forms/TF_Clientes.h"
#include "registry/people_fiscal_finance/forms/TelasCadastrosGerais.h"
#include "registry/people_fiscal_finance/forms/TelasFiscais.h"
#include "registry/people_fiscal_finance/forms/TelasPessoas.h"
#include "registry/products/forms/ConsultasProdutos.h"
#include "registry/products/forms/TF_CadastrosClassificacao.h"
#include "registry/products/forms/TF_LeituraCodBarras.h"
#include "reports/finance/forms/TelasFinanceiras.h"
#include "reports/management/forms/TelasGerenciais.h"
#include "reports/frame/forms/TF_DI_DataRel.h"
#include "reports/bank/forms/TelasBancarias.h"
#include "reports/listings/forms/TelasListagens.h"
#include "reports/products/forms/TelasProdutos.h"
#include "reports/fiscal/forms/TelaNotasEmitidas.h"
#include "reports/services/forms/TelasRelatoriosServicos.h"
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"
#include "sales/consultation/AcoesFiscaisConsulta.h"
#include "sales/consultation/forms/ConsultasTablet.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/cupomfiscal/EmissaoCupomFiscalTef.h"
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/consultation/forms/TF_SelFormaPg.h"
#include "sales/consultation/ui/ImpressaoGraficaPedido.h"
#include "sales/orders/StatusNFCe.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TelasPedido.h"
#include "sales/tables/forms/TF_Ped020_Mesa.h"
#include "sales/tables/forms/TelasMesas.h"
#include "services/forms/ConsultasServicos.h"
#include "services/forms/TF_CadastrosServicos.h"
#include "services/forms/TF_DI_OS.h"
#include "services/forms/TF_VenOS2.h"
#include "shared/backup/BackupSilencioso.h"
#include "shared/backup/EstruturaBanco.h"
#include "shared/dialogos/Entradas.h"
#include "shared/dialogos/TF_Escolha.h"
#include "shared/forms/Aparencia.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/ImpressorasSistema.h"
#include "shared/forms/VisualizaRelatorio.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/forms/AplicaAparencia.h"
#include "shared/forms/Espera.h"
#include "shell/autorizacao/TecnicoSuporte.h"
#include "shell/autorizacao/forms/TF_VenOrcaAcesUsu1.h"
#include "shell/forms/ProgramaPrincipal.h"
#include "shell/forms/TF_Menu_Pellurix.h"
#include "shell/limpeza/forms/TF_LimpaArquivos.h"
#include "shell/menu/forms/ComandosFiscais.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "shell/timers/forms/TimersMenu.h"
#include "shared/produtos/AjusteRapidoProduto.h"
#include "stock/forms/TF_AjusEst.h"
#include "stock/forms/TF_AjusEstQuick.h"
#include "stock/forms/TelasEstoque.h"
#include "sped/forms/TelasSped.h"
#include "sales/returns/forms/TelasTrocas.h"

#include <QFileInfo>
#include <QHash>

namespace pellurix {

// Runs straight through without branches, and the lambdas it hands over are kept for use after it
// returns. None of them captures a local by reference, and a new one must not either; alvoMenu
// moves its opener into the stored handler for the same reason.
void Instala_Servicos_Subsistemas()
{
    registrarConsultasProdutos();
    registrarConsultasPessoas();
    registrarConsultasTablet();
    registrarConsultaVendas();
    registrarImpressaoPedidos();
    registrarConsultasServicos();
    registrarConsultasBoletos();
    registrarTelasConfiguracao();
    registrarTelasEmail();
    registrarTelasNFCe();
    // The DANFE print and e-mail screen, the XML chooser and the send-mode question of the NF-e emission.
    registrarTelasEmissaoNFe();
    // The layouts the NF-e settings object links to the component, and the order screen's status test.
    definirFabricaDANFE([](LayoutDANFE layout) -> std::unique_ptr<dfe::printing::TDfxDFeDANFeReport> {
        // Each layout creates a new report object, owned through the unique_ptr by whoever asked
        // for it. A LayoutDANFE value with no case here falls through to the null answer below, so
        // a new layout needs its case.
        switch (layout) {
        case LayoutDANFE::BobinaNFCe:
            return std::make_unique<dfe::printing::TDANFCeBobina>();
        case LayoutDANFE::A4NFCe:
            return std::make_unique<dfe::printing::TDANFCeA4>();
        case LayoutDANFE::RetratoNFe:
            return std::make_unique<dfe::printing::TDfxNFeDANFeRL>();
        }
        return nullptr;
    });
    definirTestaStatusServico(&TConfigNFE_DFX::PreparaTestaStatusServico);
    // Rows are built one for each certificate, in the order of the list, so a row's position is
    // also the certificate's position. The text shows the file name without its folder.
    definirSelecaoCertificado([](const QList<CertificadoInstalado>& lista) {
        QStringList itens;
        for (const CertificadoInstalado& c : lista)
            itens << QFileInfo(c.arquivo).fileName() + QStringLiteral(" - CNPJ ") + c.cnpj
                    + QStringLiteral(" - válido até ") + c.validade.toString(QStringLiteral("dd/MM/yyyy"));
        if (itens.isEmpty())
            return -1;
        TF_Escolha escolha(QStringLiteral("F_SelecionarCertificado"), QStringLiteral("Certificado Digital"),
            QStringLiteral("Selecione o certificado"), itens);
        // Cancelling answers -1, the same as the empty list above, so the caller cannot tell the
        // two apart.
        return Executa_Dialogo(escolha) == QDialog::Accepted ? escolha.itemEscolhido() : -1;
    });
    // The document e-mail screen attaches orders and quotes as the order print form exports them, service
    // orders as their A4 print does.
    email::definirExportacaoPedidoEmail(&Exporta_Pedido);
    email::definirExportacaoOrdemServicoEmail(&Exporta_OS_Email);
    // The structure check at every start: the database brought to the program's version, then its keys, with
    // the progress window and the support mail of a missing key.
    definirAndamentoEstrutura({ Mostra_TEFAguardeProgres, Atualiza_TEFAguardeProgres, Fecha_TEFAguardeProgres });
    definirEnvioEmailSuporte(
        [](const QString& destino, const QString& assunto, const QString& corpo, const QString& anexos) {
            // Envia_Email takes the body before the subject, while the hook receives the subject
            // first. Both are QString, so a swap would compile and mail the texts in each other's
            // place; keep corpo ahead of assunto here.
            return email::Envia_Email(
                destino, corpo, assunto, anexos, QStringLiteral("1"), QStringLiteral("S"), QStringLiteral("S"));
        });
    definirVerificacaoEstrutura(&Verifica_Estrutura_Banco);
    Define_Backup_Silencioso([](const QString& hora, bool primeiroDoDia) { Backup_Silencioso(hora, primeiroDoDia); });
    Instala_Impressoras_Sistema();
    Instala_Saidas_Relatorios();
    instalarLeituraCodigoBarras();
    instalarDialogoLeitor();
    registrarTelasTef();
    acoesFiscaisConsulta().abrirNFeDoPedido
        = [](const QList<int>& chaves, const QString& numero, const QString& origem) {
              // Only the first key travels on, as text: {15, 16} becomes "15" and 16 is not used.
              // An empty list becomes an empty string, because first() must not be called on one.
              return Abre_NFe_Do_Pedido(chaves.isEmpty() ? QString() : QString::number(chaves.first()), numero, origem);
          };
    // The payment change of a sale whose card payment failed: the dialog speaks manager kinds, the TEF networks.
    tef::definirDialogoTrocaFormas([](int posicao, int chave, int rede) -> std::optional<tef::EscolhaFormasTef> {
        // Turns a manager kind into a network's name in two steps, kind to network and network to
        // name, so that the dialog can name a kind without the TEF tables.
        const auto nomeRede
            = [](int tipo) { return tef::TEF_NomeAdministradora(tef::TEF_AdministradoraDoGerenciador(tipo)); };
        // The network goes the other way, through its name to a manager kind. Here chave comes
        // before posicao, the reverse of the hook's own parameters; both are int, so the compiler
        // would not notice a swap.
        const std::optional<EscolhaTrocaFormas> escolha = Altera_Forma_Pagamento_Venda(
            chave, posicao, tef::TEF_TipoGerenciador(tef::TEF_NomeAdministradora(rede)), nomeRede);
        if (!escolha)
            return std::nullopt;
        // The chosen kind becomes a network again, so the TEF side gets back the same sort of code
        // it sent in rede.
        return tef::EscolhaFormasTef { tef::TEF_AdministradoraDoGerenciador(escolha->tipoGerenciador),
            escolha->planosImpressos };
    });
    // Adapts an opener without arguments to the handler the menu stores, discarding the
    // ComandoMenu row on the way. Screens that depend on the row, such as the stock adjustment and
    // the turnover, must call Registra_Alvo_Menu themselves, or the row's variante and legendaTela
    // would be lost.
    const auto alvoMenu = [](const QString& alvo, std::function<void()> abrir) {
        Registra_Alvo_Menu(alvo, [abrir = std::move(abrir)](const ComandoMenu&) { abrir(); });
    };
    registrarTelasProdutos(alvoMenu);
    registrarTelasServicos(alvoMenu);
    // The form lives on the stack: exec() holds until it closes, and each opening starts with a
    // new one.
    alvoMenu(QStringLiteral("TF_LimpaArquivos"), [] {
        TF_LimpaArquivos tela;
        tela.exec();
    });
    Define_Autorizacao_Tecnica(Autoriza_Acesso_Tecnico);
    registrarTelasPessoas(alvoMenu);
    registrarTelasCadastrosGerais(alvoMenu);
    registrarTelasFiscais(alvoMenu);
    registrarUtilitarioEpson(alvoMenu);
    registrarTelasPedido(alvoMenu);
    registrarTelasEntradaNF(alvoMenu);
    registrarTelasNFSe(alvoMenu);
    registrarTelasEntradaLegadaNF(alvoMenu);
    // "Configurar" of the entry form's CFOP suggestion: the CFOP configuration on the wizard's purpose.
    nfe::definirTelaConfigCFOP([](const nfe::PedidoConfigCFOP& p) {
        // Translates the request into the preset's own numbers: entrada gives 1 for true and 0 for
        // false; destino 1 gives 0, 2 gives 1 and any other value gives -1. With entrada true and
        // destino 2, the preset is finalidade, 1, 1; with false and 0, it is finalidade, 0, -1.
        TF_ConfigCFOP tela(PresetCFOP { p.finalidade, p.entrada ? 1 : 0, p.destino == 1 ? 0 : (p.destino == 2 ? 1 : -1) });
        tela.exec();
    });
    registrarTelasEmissaoNF();
    // The NF's closing opens the pre-dated cheque register for plans of cheques.
    nfe::definirCadastrosPlanosNF({ [] {
        // This pointer starts null on each call and is gone when the lambda ends, so no register
        // opened by an earlier closing is remembered. QPointer does not own the form, and its end
        // leaves the window alone.
        QPointer<TF_CheqPre> cheques;
        Abre_Formulario(cheques, 0, true);
    } });
    alvoMenu(QStringLiteral("TF_NF999_Envia_XMLs_ParaContador"), Abre_Envia_XMLs_ParaContador);
    registrarTelasGerenciadorNF(alvoMenu);
    registrarTelasMesas();
    Registra_Telas_NFCe();
    registrarTelasCaixa(alvoMenu);
    caixa::registrarEmissorCupomCaixa(&cupomfiscal::Emite_Cupom_Fiscal_TEF);
    compras::registrarTelasCompras(alvoMenu);
    compras::registrarTelaDistribuicaoDFe(alvoMenu);
    registrarTelasEstoque(alvoMenu);
    relatorios::registrarTelasListagens(alvoMenu);
    relatorios::registrarTelasBancarias(alvoMenu);
    relatorios::registrarTelasFinanceiras(alvoMenu);
    relatorios::registrarTelasGerenciais(alvoMenu);
    relatorios::registrarTelasProdutos(alvoMenu);
    relatorios::registrarTelasRelatoriosServicos(alvoMenu);
    relatorios::registrarTelasNotasEmitidas(alvoMenu);
    // The turnover screen takes its kind and caption from the menu row.
    relatorios::registrarTelaGiroDeVendas();
    Registra_Alvo_Menu(QStringLiteral("TF_DI_GiroDeVendas_Tela"),
        [](const ComandoMenu& comando) { relatorios::Abre_Giro_De_Vendas(comando.variante, comando.legendaTela); });
    // The fiscal-memory reading asks its period through the report date-range dialog.
    Define_Pede_Intervalo_Datas(&relatorios::Pergunta_Intervalo_Datas);
    registrarTelasSped(alvoMenu);
    registrarTelasTrocas(alvoMenu);
    // The adjustment window takes its operation ("E" or "S") and caption from the menu row.
    Registra_Alvo_Menu(QStringLiteral("TF_AjusEst"),
        [](const ComandoMenu& comando) { Abre_Ajuste_Estoque(comando.variante, comando.legendaTela); });
    // The product look-up's "Quick Ajuste".
    definirAjusteRapidoProduto([](const QString& codigo) { return Abre_Ajuste_Rapido(codigo).has_value(); });
    registrarConsultaDuplicatasReceber(alvoMenu);
    registrarTelasPagar(alvoMenu);
    registrarCadastroInstrucoesBoleta(alvoMenu);
    registrarRelatorioRetornoBanco(alvoMenu);
    alvoMenu(QStringLiteral("TF_GerenciadorCaixa"), [] {
        Abre_Gerenciador_Caixa([](caixa::AcaoCaixa acao) {
            using caixa::AcaoCaixa;
            // Each action runs a menu command by name instead of opening a screen itself. The
            // names are plain text, so the compiler does not notice when one no longer matches,
            // and the result of Executa_Comando_Menu, which the CONTAS hook below uses, is ignored
            // here.
            switch (acao) {
            case AcaoCaixa::NFe:
                Executa_Comando_Menu(QStringLiteral("Btn_NFe"));
                break;
            case AcaoCaixa::LeituraX:
                Executa_Comando_Menu(QStringLiteral("MI_LeituraX"));
                break;
            case AcaoCaixa::ReducaoZ:
                Executa_Comando_Menu(QStringLiteral("MI_ReducaoZ"));
                break;
            case AcaoCaixa::LeituraMemoriaFiscal:
                Executa_Comando_Menu(QStringLiteral("MI_MemoriaFiscal"));
                break;
            case AcaoCaixa::RelatorioOS:
                Executa_Comando_Menu(QStringLiteral("MI_RelOS"));
                break;
            case AcaoCaixa::Configuracao:
                Executa_Comando_Menu(QStringLiteral("MI_ConfigSistema"));
                break;
            // Other actions do nothing here; one that should reach the menu needs its own case.
            default:
                break;
            }
        });
    });
    // The cash screen's button "Contas": the plan of accounts of the registers.
    TF_Caixa::definirFuncoesExternas([](const QString& palavra) {
        // The order of the && matters: a word other than CONTAS answers false without running a
        // menu command. The comparison is case-sensitive, unlike the order screen's hook below.
        // For CONTAS, the answer is the menu command's own result.
        return palavra == QLatin1String("CONTAS") && Executa_Comando_Menu(QStringLiteral("MI_ContasCaixa"));
    });
    // The order screen's functions that belong to the main window.
    TF_Ped010_Dados_Entra::definirFuncoesPrincipais([](const QString& palavra) {
        // The table is rebuilt on each call. Its keys must be written in capitals because the word
        // is upper-cased before the search: "leitura_x" finds LEITURA_X, but a key in small
        // letters would never be found.
        const QHash<QString, std::function<void()>> funcoes {
            { QStringLiteral("ABRIR_GAVETA"), Abre_Gaveta },
            { QStringLiteral("LEITURA_X"), Leitura_X },
            { QStringLiteral("REDUCAO_Z"), Reducao_Z },
            { QStringLiteral("LEITURA_MEMORIA_FISCAL"), Leitura_Memoria_Fiscal },
            { QStringLiteral("TRUNCAMENTO_ARREDONDAMENTO"), Truncamento_Arredondamento },
        };
        const auto funcao = funcoes.find(palavra.toUpper());
        if (funcao == funcoes.end())
            return false;
        (*funcao)();
        // True means that the word was known. The std::function type drops any result of the
        // routine, so a failure without an exception does not show here.
        return true;
    });
    // F11 of the order's client tab: the client register, opened for a new client with what the tab holds.
    TF_Ped010_Dados_Entra::definirCadastroCliente([](const RegistroCliente& digitado) {
        // digitado is captured by reference, which holds only while this hook is running:
        // Executa_Janela_Modal has to call the setup lambda before it returns.
        Executa_Janela_Modal<TF_Clientes>([&digitado](TF_Clientes& cadastro) { cadastro.abrirEmInsercao(digitado); });
    });
    // "Cad Clientes" of the service order's client tab: the client register.
    TF_VenOS2::definirCadastroCliente([] { Executa_Janela_Modal<TF_Clientes>(); });
    // The lines sold at a price other than the table's, listed before the rights are asked.
    TF_Ped010_Dados_Entra::definirAutorizacaoValores([](const QList<ItemValorAlterado>& itens) {
        // The altered lines go into the dialog before it is executed, so the user decides with the
        // whole list in view. toInt() gives 0 for an ordem that is not a number. Rejecting the
        // dialog answers false.
        TF_VenOrcaAcesUsu1 dialogo;
        for (const ItemValorAlterado& i : itens)
            dialogo.Adiciona_Item_Preco_Alterado(
                i.ordem.toInt(), i.codigo, i.valorAlterado, i.valorOriginal, i.descricao);
        return Executa_Dialogo(dialogo) == QDialog::Accepted;
    });
    definirAparenciaFormularios(
        [](QWidget& formulario, const QString& tipo) { MudaCor_e_Padrao_Inicial_DosObjetos(&formulario, tipo); });
}

// Classes are named by their meta-objects, so no form has to exist yet. A new document form that
// covers the work area needs its entry in the list and its own Q_OBJECT macro; without the macro,
// staticMetaObject would be the one inherited from the base class.
void Liga_Documentos_Tela_Cheia(TF_Menu_Pellurix& menu)
{
    // Every document that covers the work area, whichever road opened it: the menu is never live over one.
    menu.Define_Documentos_Tela_Cheia({ &TF_Ped010_Dados_Entra::staticMetaObject, &TF_Ped020_Mesa::staticMetaObject,
        &TF_Cons_VenOrca::staticMetaObject, &TF_Caixa::staticMetaObject, &TF_VenOS2::staticMetaObject,
        &compras::TF_Compras_novo::staticMetaObject, &TF_NF010_Dados_Entra::staticMetaObject,
        &TF_NFW010_Dados_Entra::staticMetaObject, &TF_NFSe::staticMetaObject });
}

} // namespace pellurix
