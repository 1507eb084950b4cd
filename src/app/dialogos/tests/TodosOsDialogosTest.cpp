// Every dialog of the program opened as a user opens it: shown, activated, activated again after another
// window had the focus. The appearance check runs at each activation and must know the dialog's kind: a
// kind it refuses brings its box back at every activation, for ever.
#include "config/forms/TF_ConfigCFOP.h"
#include "config/forms/TF_ConfigNF.h"
#include "config/forms/TF_ConfigPrincipal.h"
#include "config/forms/TF_ImpressPreferencial.h"
#include "config/forms/TF_ListaImpressao_MaisConfig.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "config/forms/TF_LstImpressaoConfig.h"
#include "devices/forms/TF_EpsonTM_T81FBIII_Utilit.h"
#include "devices/forms/TF_Horario_Verao.h"
#include "devices/forms/TF_Leitor.h"
#include "devices/forms/TelasTefJanelas.h"
#include "email/forms/TF_Config_Emails.h"
#include "email/forms/TF_DI_RelEmail.h"
#include "email/forms/TF_DI_VenEmail.h"
#include "email/forms/TF_EnviandoEmail.h"
#include "finance/cash/forms/TF_Ab_Caixa.h"
#include "finance/cash/forms/TF_Ad_Cartoes.h"
#include "finance/cash/forms/TF_Caixa.h"
#include "finance/cash/forms/TF_Cons_Ab_Caixa.h"
#include "finance/cash/forms/TF_Cons_Turnos.h"
#include "finance/cash/forms/TF_CopiaDeCheques.h"
#include "finance/cash/forms/TF_DI_Caixa.h"
#include "sped/forms/TF_SpedFisc_aPrincipal.h"
#include "stock/forms/TF_AjusEst.h"
#include "stock/forms/TF_AjusEstQuick.h"
#include "stock/forms/TF_Cons_AjustEst.h"
#include "stock/forms/TF_Cons_TransferenciaDeProdutos.h"
#include "stock/forms/TF_DI_PosicaoDeAjustes.h"
#include "stock/forms/TF_DI_PosicaoDeEstoque.h"
#include "stock/forms/TF_DI_Transf_Estoq.h"
#include "stock/forms/TF_TransferenciaDeProdutos.h"
#include "finance/cash/forms/TF_DataReferenciaCaixa.h"
#include "finance/cash/forms/TF_GerenciadorCaixa.h"
#include "finance/receivables_payables/boletos/forms/TF_Cons_Instrucoes_Boleta.h"
#include "finance/receivables_payables/boletos/forms/TF_SelecionaPortador.h"
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixar.h"
#include "finance/receivables_payables/forms/TF_DupRecebBaixarMarcadas.h"
#include "finance/receivables_payables/forms/TF_Cons_DupPagar.h"
#include "finance/receivables_payables/forms/TF_DupPagarBaixa.h"
#include "finance/receivables_payables/forms/TF_DupPagarBaixarMarcadas.h"
#include "finance/receivables_payables/forms/TF_DupReceb.h"
#include "finance/receivables_payables/forms/TF_InfoDupPagFormasPg.h"
#include "finance/receivables_payables/forms/TF_DupRecebDisplayVencidas.h"
#include "finance/receivables_payables/retorno/forms/TF_Di_RetornoBanco.h"
#include "finance/receivables_payables/retorno/forms/TF_SelFilial.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasDupRec.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasVen.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasVen_Tablet.h"
#include "nfce/forms/TF_NFC130_Env_DANFCE.h"
#include "nfce/forms/TF_NFc000_Gerenciador.h"
#include "nfce/forms/TF_NFc999_Inutiliza_Nr_NFC.h"
#include "nfce/forms/TfrmFilialNFCe.h"
#include "nfe/emission/forms/TF_Cons_VenNF.h"
#include "nfe/emission/forms/TF_NF205_Env_DANFE.h"
#include "nfe/emission/forms/TF_NF220_Envia_Ou_Espelho.h"
#include "nfe/emission/forms/TF_NF999_CCe_Aviso.h"
#include "nfe/emission/forms/TF_NF999_CCe_Envia.h"
#include "nfe/emission/forms/TF_NF999_Envia_XMLs_ParaContador.h"
#include "nfe/emission/forms/TF_NF999_Inutiliza_Nr_NF.h"
#include "nfe/emission/forms/TF_NF999_ModoOperacaoEnvio.h"
#include "nfe/entry/forms/DialogosBasesNF.h"
#include "nfe/entry/forms/TF_NF010_Dados_Entra.h"
#include "nfe/entry/forms/TF_NF220_Cheques_ChequeMoradia.h"
#include "nfe/legacy/forms/TF_NFW010_Dados_Entra.h"
#include "nfse/forms/TF_NFSe.h"
#include "registry/people_fiscal_finance/forms/TFAjusteCliente.h"
#include "registry/people_fiscal_finance/forms/TF_Cliente_Info_Comerc.h"
#include "registry/people_fiscal_finance/forms/TF_FuncioComissao.h"
#include "registry/people_fiscal_finance/forms/TF_TermosTerceiros.h"
#include "registry/products/forms/TF_Cons_Produtos_PC.h"
#include "registry/products/forms/TF_Etiquetas.h"
#include "registry/products/forms/TF_MudaFrete.h"
#include "registry/products/forms/TF_NCM_CodBarras.h"
#include "registry/products/forms/TF_ProReaj.h"
#include "registry/products/forms/TF_ProdutoImg.h"
#include "registry/products/forms/TF_Produto_Expresso.h"
#include "registry/products/forms/TF_Produtos.h"
#include "registry/products/forms/TF_Produtos_CodigoBarras.h"
#include "reports/bank/forms/TF_DI_CheqDev.h"
#include "reports/bank/forms/TF_DI_CheqPre.h"
#include "reports/bank/forms/TF_DI_CheqRecebidos.h"
#include "reports/bank/forms/TF_DI_ChequesParaEmitir.h"
#include "reports/bank/forms/TF_DI_CopiaDeCheques.h"
#include "reports/bank/forms/TF_DI_FichaRazao.h"
#include "reports/bank/forms/TF_DI_MovBanc.h"
#include "reports/finance/forms/TF_DI_DupPagar.h"
#include "reports/finance/forms/TF_DI_DupReceb.h"
#include "reports/finance/forms/TF_DI_LotesDeCartoes.h"
#include "reports/management/forms/TF_DI_BalanceteGerencialSintetico.h"
#include "reports/management/forms/TF_DI_MovGerencialAnalitico.h"
#include "reports/management/forms/TF_DI_PrevisaoOrcamentaria.h"
#include "reports/management/forms/TF_Di_FluxoCaixa.h"
#include "reports/services/forms/TF_DI_ListagemServico.h"
#include "reports/services/forms/TF_DI_OS_Relat.h"
#include "reports/finance/forms/TF_DI_ValesFuncionarios.h"
#include "reports/products/forms/TF_DI_GiroAnaliticoDeProdutos.h"
#include "reports/products/forms/TF_DI_GiroSinteticoDeProdutos.h"
#include "reports/products/forms/TF_DI_ListaDePrecos.h"
#include "reports/products/forms/TF_DI_PosicaoCompras.h"
#include "reports/products/forms/TF_DI_VendasPorNF_Simplificado.h"
#include "reports/fiscal/forms/TelaNotasEmitidas.h"
#include "reports/fiscal/forms/TelaNotasServicoEmitidas.h"
#include "reports/turnover/forms/TF_DI_GiroDeVendas_Tela.h"
#include "reports/frame/forms/TF_DI_DataRel.h"
#include "reports/listings/forms/TF_Auditor.h"
#include "reports/listings/forms/TF_DI_Clientes.h"
#include "reports/listings/forms/TF_DI_ListagemCadastro.h"
#include "sales/consultation/forms/TF_Cons_VenOrca.h"
#include "sales/consultation/forms/TF_Cons_VenOrca_Tablet.h"
#include "sales/consultation/forms/TF_DI_VenOrca.h"
#include "sales/consultation/forms/TF_ListaImpressorasRDprint.h"
#include "sales/consultation/forms/TF_NFC120_Modo_Impressao_Pedido.h"
#include "sales/consultation/forms/TF_OpcaoImpressaoPedido.h"
#include "sales/consultation/forms/TF_SelFormaPg.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "purchases/forms/TFDistribuicaoDFe.h"
#include "purchases/forms/TF_CadastrarProdutosAutomatico.h"
#include "purchases/forms/TF_Compras_novo.h"
#include "purchases/forms/TF_ConciliaProduto.h"
#include "purchases/forms/TF_ImportacaoNFE.h"
#include "purchases/forms/TF_ImportXML_CFOP_Manual.h"
#include "purchases/forms/TF_ImportXml_Edit.h"
#include "purchases/forms/TF_Cons_Compras.h"
#include "purchases/forms/TF_OpcaoVisualizacaoCompras.h"
#include "purchases/forms/TF_TipoDocCompras.h"
#include "sales/orders/forms/TF_RecuperaDoc.h"
#include "sales/orders/forms/TF_VenOrcCliente.h"
#include "sales/orders/forms/TF_VenOrcFxExtras.h"
#include "sales/orders/forms/TF_VenOrcaConfirma.h"
#include "sales/orders/forms/TF_VenOrca_Extras.h"
#include "services/forms/TF_Cons_VenOS.h"
#include "services/forms/TF_DI_OS.h"
#include "sales/returns/forms/TF_Cons_Troca.h"
#include "sales/returns/forms/TF_Troca.h"
#include "services/forms/TF_ProfissionalParceiro.h"
#include "services/forms/TF_VenOS2.h"
#include "services/forms/TF_VenOS2Confirma.h"
#include "shared/dialogos/Autorizacao.h"
#include "shared/dialogos/TF_ColarEspecial.h"
#include "shared/dialogos/TF_DialogoBox.h"
#include "shared/dialogos/TF_Escolha.h"
#include "shared/dialogos/TF_NF999_PisCofins.h"
#include "shared/dialogos/TF_Valor.h"
#include "shared/dialogos/TF_VerImagem.h"
#include "shared/forms/TF_CalcPVe.h"
#include "shell/acessos/forms/TF_Acessos.h"
#include "shell/autorizacao/forms/TF_VenOrcaAcesUsu1.h"
#include "shell/forms/janelas/Janelas.h"
#include "shell/logon/forms/TF_MudarSenha.h"
#include "shell/logon/forms/TF_Senha.h"
#include "app/dialogos/tests/DialogosPrograma.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/DigitacaoTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QTest>
#include <functional>
#include <memory>

namespace pellurix {

// The slip dialogs come first and the entries written here follow. No window is built while the
// list is made: each entry holds a closure, and the window comes to life when a test calls criar.
// The names are labels, not unique keys: TF_DI_GiroDeVendas_Tela has two entries with different
// arguments, and both are opened. A new window class declared directly on FormularioBase needs an
// entry under its own name, or the coverage check of the test below fails. TelasEm1366 picks its
// screens from this same list by name, so renaming a label can break it too.
std::vector<Dialogo> todosOsDialogos()
{
    // The two argument objects made here are locals, yet the entries that use them outlive this
    // function: dialogo takes its arguments by value and its closure captures copies. They must be
    // filled before the list below is built, as a later change would not reach the copies.
    TIDDocVenda documento;
    documento.TIPO_DOC = QStringLiteral("PED");
    email::PedidoEmailRelatorio relatorio;
    relatorio.descricao = QStringLiteral("Periodo : hoje");
    // The slip entries come from a function of their own, so this file does not include the
    // headers of those two windows directly.
    std::vector<Dialogo> dialogos = dialogosBoletos();
    // An entry made with dialogo builds its window from arguments fixed now, the same at each
    // opening. An entry with its own lambda builds them when the window opens: TF_ColarEspecial
    // asks for the database connection at that moment, not while the list is being made, and the
    // import windows get objects prepared for them. A window whose class derives from another base
    // goes under a base's name, as TF_Ad_Cartoes under TF_CadastroPadrao or
    // TF_Cons_Instrucoes_Boleta under TF_ConsultaBase.
    const std::vector<Dialogo> demais {
        dialogo<TF_NF999_CCe_Aviso>("TF_NF999_CCe_Aviso"),
        dialogo<TF_NF999_CCe_Envia>("TF_NF999_CCe_Envia"),
        dialogo<TF_NF205_Env_DANFE>("TF_NF205_Env_DANFE", nfe::TelaDANFE {}),
        dialogo<TF_NF220_Envia_Ou_Espelho>("TF_NF220_Envia_Ou_Espelho"),
        dialogo<TF_NF999_ModoOperacaoEnvio>("TF_NF999_ModoOperacaoEnvio"),
        dialogo<TF_NF999_Inutiliza_Nr_NF>("TF_NF999_Inutiliza_Nr_NF", nfe::OrigemInutilizacao {}),
        dialogo<TF_NF999_Envia_XMLs_ParaContador>("TF_NF999_Envia_XMLs_ParaContador"),
        dialogo<TF_Cons_VenNF>("TF_Cons_VenNF"),
        dialogo<TF_NF010_Dados_Entra>("TF_NF010_Dados_Entra"),
        dialogo<TF_NFSe>("TF_NFSe"),
        dialogo<TF_NFW010_Dados_Entra>("TF_NFW010_Dados_Entra"),
        { "TF_NF010_Dados_Entra_PisCofins",
            [] { return std::make_unique<TF_NF010_Dados_Entra_PisCofins>(nfe::BasesPisCofins {}, [] {}); } },
        dialogo<TF_NF010_Dados_Entra_BC_ICMS>("TF_NF010_Dados_Entra_BC_ICMS", Decimal(10)),
        dialogo<TF_NF220_Cheques_ChequeMoradia>("TF_NF220_Cheques_ChequeMoradia"),
        { "TF_ColarEspecial",
            [] { return std::make_unique<TF_ColarEspecial>(QSqlDatabase::database(), QStringLiteral("TESTE")); } },
        dialogo<TF_Escolha>("TF_Escolha", QStringLiteral("F_Escolha"), QStringLiteral("Escolha"), QStringLiteral("Itens"),
            QStringList { QStringLiteral("UM"), QStringLiteral("DOIS") }),
        dialogo<TF_DialogoBox>("TF_DialogoBox"),
        dialogo<TF_Valor>("TF_Valor"),
        dialogo<TF_AutorizaAcesso>("TF_AutorizaAcesso"),
        dialogo<TF_NF999_PisCofins>("TF_NF999_PisCofins", QStringLiteral("07")),
        dialogo<TF_VerImagem>("TF_VerImagem"),
        dialogo<TF_CalcPVe>("TF_CalcPVe", PedidoCalculoPreco {}),
        dialogo<compras::TF_Compras_novo>("TF_Compras_novo"),
        dialogo<compras::TF_TipoDocCompras>("TF_TipoDocCompras"),
        dialogo<compras::TF_OpcaoVisualizacaoCompras>("TF_OpcaoVisualizacaoCompras"),
        dialogo<compras::TFDistribuicaoDFe>("TFDistribuicaoDFe"),
        dialogo<compras::TF_ImportXML_CFOP_Manual>("TF_ImportXML_CFOP_Manual", QString()),
        dialogo<compras::TF_ImportXml_Edit>("TF_ImportXml_Edit"),
        { "TF_CadastrarProdutosAutomatico",
            [] {
                // An invoice of one unmatched item.
                struct Itens : compras::ItensNFeImportada {
                    // Gives a new list with the same single item at each call, so the window finds
                    // something to show however often it asks.
                    QList<compras::ItemNFeImportada> itensNFe() const override
                    {
                        compras::ItemNFeImportada i;
                        i.item = 1;
                        i.nomeProduto = QStringLiteral("ITEM");
                        return { i };
                    }
                    // Matches are dropped on purpose: the item stays as it was and the next call
                    // of itensNFe returns it again.
                    void conciliaItensCadastrados(const QList<compras::ProdutoCadastradoNFe>&) override { }
                };
                // Static because the window is returned from this lambda and used afterwards: a
                // local object would be gone by then, and a reference kept to it would dangle.
                // Sharing it between openings costs nothing here, as Itens adds no fields of its
                // own.
                static Itens itens;
                return std::make_unique<compras::TF_CadastrarProdutosAutomatico>(itens);
            } },
        dialogo<compras::TF_Cons_Compras>("TF_Cons_Compras"),
        { "TF_ImportacaoNFE",
            [] {
                // A supplier invoice without items: an unmatched item would start the matching assistant over it.
                compras::NFeFornecedor nota;
                nota.nNF = QStringLiteral("1");
                // Built from the first nota and kept until the program ends, so it is still there
                // while the returned window is in use. Later openings fill a new nota, but the
                // initialization runs once and the same importacao is passed again.
                static compras::ImportacaoNFe importacao(nota);
                return std::make_unique<compras::TF_ImportacaoNFE>(importacao, 1);
            } },
        { "TF_ConciliaProduto",
            [] {
                // A number and a name are all that is set on the item, and the list that goes with
                // it is empty; the other fields keep their defaults.
                compras::ItemImportacao item;
                item.item = 1;
                item.nomeProduto = QStringLiteral("ITEM");
                return std::make_unique<compras::TF_ConciliaProduto>(item, QStringList {});
            } },
        dialogo<TF_Ad_Cartoes>("TF_CadastroPadrao"),
        dialogo<TF_Cons_Instrucoes_Boleta>("TF_ConsultaBase"),
        dialogo<TF_VenOrca_Extras>("TF_VenOrca_Extras"),
        dialogo<TF_VenOrcaConfirma>("TF_VenOrcaConfirma"),
        dialogo<TF_VenOrcFxExtras>("TF_VenOrcFxExtras"),
        dialogo<TF_VenOrcCliente>("TF_VenOrcCliente"),
        dialogo<TF_Ped010_Dados_Entra>("TF_Ped010_Dados_Entra"),
        dialogo<TF_RecuperaDoc>("TF_RecuperaDoc"),
        dialogo<TF_Cons_VenOrca>("TF_Cons_VenOrca"),
        dialogo<TF_ListaImpressorasRDprint>("TF_ListaImpressorasRDprint", PedidoEscolhaLayout {}),
        dialogo<TF_Cons_VenOrca_Tablet>("TF_Cons_VenOrca_Tablet"),
        dialogo<TF_NFC120_Modo_Impressao_Pedido>("TF_NFC120_Modo_Impressao_Pedido"),
        dialogo<TF_OpcaoImpressaoPedido>("TF_OpcaoImpressaoPedido"),
        dialogo<TF_SelFormaPg>("TF_SelFormaPg"),
        dialogo<TF_DI_VenOrca>("TF_DI_VenOrca"),
        dialogo<TF_Cons_VenOS>("TF_Cons_VenOS"),
        dialogo<TF_DI_OS>("TF_DI_OS"),
        dialogo<TF_VenOS2Confirma>("TF_VenOS2Confirma", true),
        dialogo<TF_VenOS2>("TF_VenOS2"),
        dialogo<TF_Troca>("TF_Troca"),
        dialogo<TF_Cons_Troca>("TF_Cons_Troca"),
        dialogo<TF_ProfissionalParceiro>(
            "TF_ProfissionalParceiro", ResumoParceiroOS {}, TotaisOS {}, false, QDate(2026, 12, 14)),
        dialogo<TF_ConfigPrincipal>("TF_ConfigPrincipal"),
        dialogo<TF_Lista_Impressora>("TF_Lista_Impressora"),
        dialogo<TF_ListaImpressao_MaisConfig>("TF_ListaImpressao_MaisConfig", QList<bool> { true, true, true }),
        dialogo<TF_ConfigCFOP>("TF_ConfigCFOP"),
        dialogo<TF_ImpressPreferencial>("TF_ImpressPreferencial"),
        dialogo<TF_LstImpressaoConfig>("TF_LstImpressaoConfig", QStringLiteral("PEDIDO")),
        dialogo<TF_ConfigNF>("TF_ConfigNF"),
        dialogo<TF_SelecionaPortador>("TF_SelecionaPortador"),
        dialogo<TF_Cons_DupReceb>("TF_Cons_DupReceb"),
        dialogo<TF_GeraParcelasVen>("TF_GeraParcelasVen"),
        dialogo<TF_DupRecebBaixarMarcadas>("TF_DupRecebBaixarMarcadas", QList<qint64> {}),
        dialogo<TF_DupRecebBaixar>("TF_DupRecebBaixar", qint64(0), QStringLiteral("0,00")),
        dialogo<TF_GeraParcelasVen_Tablet>("TF_GeraParcelasVen_Tablet"),
        dialogo<TF_DupReceb>("TF_DupReceb"),
        dialogo<TF_Cons_DupPagar>("TF_Cons_DupPagar"),
        dialogo<TF_DupPagarBaixa>("TF_DupPagarBaixa", qint64(0)),
        dialogo<TF_DupPagarBaixarMarcadas>("TF_DupPagarBaixarMarcadas", QList<qint64> {}, Decimal()),
        dialogo<TF_InfoDupPagFormasPg>("TF_InfoDupPagFormasPg", qint64(0)),
        dialogo<TF_GeraParcelasDupRec>("TF_GeraParcelasDupRec", QStringLiteral("0010 - JOAO"), QStringLiteral("100,00"),
            QStringLiteral("P1")),
        dialogo<TF_DupRecebDisplayVencidas>("TF_DupRecebDisplayVencidas", ExibicaoVencidas {}),
        dialogo<TF_SelFilial>("TF_SelFilial"),
        dialogo<TF_Di_RetornoBanco>("TF_Di_RetornoBanco"),
        dialogo<TF_Cons_Ab_Caixa>("TF_Cons_Ab_Caixa"),
        dialogo<TF_DataReferenciaCaixa>("TF_DataReferenciaCaixa"),
        dialogo<TF_Ab_Caixa>("TF_Ab_Caixa"),
        dialogo<TF_DI_Caixa>("TF_DI_Caixa"),
        dialogo<TF_Cons_Turnos>("TF_Cons_Turnos"),
        dialogo<TF_GerenciadorCaixa>("TF_GerenciadorCaixa"),
        dialogo<TF_CopiaDeCheques>("TF_CopiaDeCheques"),
        dialogo<TF_Caixa>("TF_Caixa"),
        dialogo<TF_Senha>("TF_Senha"),
        dialogo<TF_MudarSenha>("TF_MudarSenha"),
        dialogo<TF_Acessos>("TF_Acessos"),
        dialogo<TF_VenOrcaAcesUsu1>("TF_VenOrcaAcesUsu1"),
        dialogo<TF_Sobre>("TF_Sobre"),
        dialogo<TF_Logoff>("TF_Logoff"),
        dialogo<TfrmFilialNFCe>("TfrmFilialNFCe"),
        dialogo<TF_NFc000_Gerenciador>("TF_NFc000_Gerenciador"),
        dialogo<TF_NFC130_Env_DANFCE>("TF_NFC130_Env_DANFCE", TelaImpressaoNFCe {}),
        dialogo<TF_NFc999_Inutiliza_Nr_NFC>("TF_NFc999_Inutiliza_Nr_NFC"),
        dialogo<TF_FuncioComissao>("TF_FuncioComissao"),
        dialogo<TF_Cliente_Info_Comerc>("TF_Cliente_Info_Comerc", 1),
        dialogo<TF_TermosTerceiros>("TF_TermosTerceiros"),
        dialogo<TFAjusteCliente>("TFAjusteCliente"),
        dialogo<TF_Etiquetas>("TF_Etiquetas"),
        dialogo<TF_Produtos>("TF_Produtos"),
        dialogo<TF_Produtos_CodigoBarras>("TF_Produtos_CodigoBarras"),
        dialogo<TF_ProdutoImg>("TF_ProdutoImg"),
        dialogo<TF_NCM_CodBarras>("TF_NCM_CodBarras"),
        dialogo<TF_Cons_Produtos_PC>("TF_Cons_Produtos_PC"),
        dialogo<TF_Produto_Expresso>("TF_Produto_Expresso"),
        dialogo<TF_MudaFrete>("TF_MudaFrete"),
        dialogo<TF_ProReaj>("TF_ProReaj"),
        dialogo<TF_EnviandoEmail>("TF_EnviandoEmail"),
        dialogo<TF_DI_VenEmail>("TF_DI_VenEmail", documento, QStringLiteral("Pedido")),
        dialogo<TF_DI_RelEmail>("TF_DI_RelEmail", relatorio),
        dialogo<TF_Config_Emails>("TF_Config_Emails"),
        dialogo<TF_EpsonTM_T81FBIII_Utilit>("TF_EpsonTM_T81FBIII_Utilit"),
        dialogo<TF_Leitor>("TF_Leitor", true),
        dialogo<TF_Horario_Verao>("TF_Horario_Verao"),
        dialogo<TF_TEFMensagem>("TF_TEFMensagem"),
        dialogo<TF_TEFCancela>("TF_TEFCancela"),
        dialogo<TF_Impressao_TEF>("TF_Impressao_TEF"),
        dialogo<TF_TransferenciaDeProdutos>("TF_TransferenciaDeProdutos"),
        dialogo<TF_Cons_TransferenciaDeProdutos>("TF_Cons_TransferenciaDeProdutos"),
        dialogo<TF_AjusEst>("TF_AjusEst", QStringLiteral("S"), QStringLiteral("SAÍDA de Ajuste no Estoque de Produtos")),
        dialogo<TF_Cons_AjustEst>("TF_Cons_AjustEst", QStringLiteral("E")),
        dialogo<TF_AjusEstQuick>("TF_AjusEstQuick", QStringLiteral("000000001.91")),
        dialogo<TF_DI_PosicaoDeEstoque>("TelaRelatorioEstoque"),
        dialogo<TF_DI_Transf_Estoq>("TF_DI_Transf_Estoq"),
        dialogo<TF_DI_PosicaoDeAjustes>("TF_DI_PosicaoDeAjustes"),
        dialogo<relatorios::TF_DI_ListagemCadastro>("TelaRelatorio", QStringLiteral("TF_DI_ContasCaixa")),
        dialogo<relatorios::TF_DI_Clientes>("TF_DI_Clientes"),
        dialogo<relatorios::TF_Auditor>("TF_Auditor"),
        dialogo<relatorios::TF_DI_DupReceb>("TF_DI_DupReceb"),
        dialogo<relatorios::TF_DI_DupPagar>("TF_DI_DupPagar"),
        dialogo<relatorios::TF_DI_ValesFuncionarios>("TF_DI_ValesFuncionarios"),
        dialogo<relatorios::TF_DI_LotesDeCartoes>("TF_DI_LotesDeCartoes"),
        dialogo<relatorios::TF_DI_OS_Relat>("TF_DI_OS_Relat"),
        dialogo<relatorios::TF_DI_Servico>("TF_DI_Servico"),
        dialogo<relatorios::TF_DI_AndamentoOS>("TF_DI_AndamentoOS"),
        dialogo<relatorios::TF_DI_VendasPorNFemitidas>("TF_DI_VendasPorNFemitidas"),
        dialogo<relatorios::TF_DI_VendasPorNFemitidasNFCe>("TF_DI_VendasPorNFemitidasNFCe"),
        dialogo<relatorios::TF_DI_VendasPorNFemitidasNFSe>("TF_DI_VendasPorNFemitidasNFSe"),
        dialogo<relatorios::TF_DI_GiroDeVendas_Tela>("TF_DI_GiroDeVendas_Tela", QStringLiteral("PRODUTO"),
            QStringLiteral("Giro de vendas - Resumida por produto")),
        dialogo<relatorios::TF_DI_GiroDeVendas_Tela>("TF_DI_GiroDeVendas_Tela", QStringLiteral("NFSE"),
            QStringLiteral("Vendas de Serviços (NFS-e)")),
        dialogo<relatorios::TF_DI_DataRel>("TF_DI_DataRel", 6),
        dialogo<TF_SpedFisc_aPrincipal>("TF_SpedFisc_aPrincipal"),
        dialogo<relatorios::TF_DI_CheqPre>("TF_DI_CheqPre"),
        dialogo<relatorios::TF_DI_FichaRazao>("TF_DI_FichaRazao", relatorios::TipoFichaRazao::PreDatados),
        dialogo<relatorios::TF_DI_CheqRecebidos>("TF_DI_CheqRecebidos"),
        dialogo<relatorios::TF_DI_CheqDev>("TF_DI_CheqDev"),
        dialogo<relatorios::TF_DI_CopiaDeCheques>("TF_DI_CopiaDeCheques"),
        dialogo<relatorios::TF_DI_ChequesParaEmitir>("TF_DI_ChequesParaEmitir"),
        dialogo<relatorios::TF_DI_MovBanc>("TF_DI_MovBanc"),
        dialogo<relatorios::TF_DI_BalanceteGerencialSintetico>("TF_DI_BalanceteGerencialSintetico"),
        dialogo<relatorios::TF_DI_MovGerencialAnalitico>("TF_DI_MovGerencialAnalitico"),
        dialogo<relatorios::TF_Di_FluxoCaixa>("TF_Di_FluxoCaixa"),
        dialogo<relatorios::TF_DI_PrevisaoOrcamentaria>("TF_DI_PrevisaoOrcamentaria"),
        dialogo<relatorios::TF_DI_GiroAnaliticoDeProdutos>("TF_DI_GiroAnaliticoDeProdutos"),
        dialogo<relatorios::TF_DI_GiroSinteticoDeProdutos>("TF_DI_GiroSinteticoDeProdutos"),
        dialogo<relatorios::TF_DI_ListaDePrecos>("TF_DI_ListaDePrecos"),
        dialogo<relatorios::TF_DI_PosicaoCompras>("TF_DI_PosicaoCompras"),
        dialogo<relatorios::TF_DI_VendasPorNF_Simplificado>("TF_DI_VendasPorNF_Simplificado"),
    };
    // demais is const, so its entries are copied, closures and captured arguments included. The
    // order of the joined list is the order in which the tests open the windows.
    dialogos.insert(dialogos.end(), demais.begin(), demais.end());
    return dialogos;
}

namespace {

// The window classes the sources build directly on the form base.
QSet<QString> classesDoPrograma()
{
    // A set, so a class name found in more than one header counts once.
    QSet<QString> classes;
    // The multiline option lets the caret match at the start of each line; without it just a class
    // on the very first line of a header would be found. The line class TF_X : public
    // FormularioBase gives TF_X, while class TF_X : public TF_ConsultaBase gives nothing, since
    // that window is covered through its base. The closing word boundary keeps out bases whose
    // name merely begins with FormularioBase. The declaration must start its line, with this same
    // spacing, to be counted.
    static const QRegularExpression declaracao(
        QStringLiteral("^class (\\w+) : public FormularioBase\\b"), QRegularExpression::MultilineOption);
    // The sources are read from disk while the test runs, so the folder in PELLURIX_PASTA_FONTES,
    // which has to be a string literal, must exist on the machine that runs it. A folder that is
    // not there gives no files and an empty set, which the test refuses.
    QDirIterator arquivos(QStringLiteral(PELLURIX_PASTA_FONTES), { QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        // The full path is needed, not just the file name: the next check looks for a tests folder
        // anywhere in it, so that windows declared for tests alone do not ask for an entry in the
        // list.
        const QString caminho = arquivos.next();
        if (caminho.contains(QLatin1String("/tests/")))
            continue;
        QFile arquivo(caminho);
        // A header that cannot be opened adds no names and the scan goes on with the next one.
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        // Read whole, not line by line, because one header may declare several windows and the
        // global match walks through all of them in a single text.
        const QString texto = QString::fromUtf8(arquivo.readAll());
        // The loop has no step of its own: m.next() in the body moves the iterator on, and capture
        // 1 is the class name without the rest of the declaration.
        for (auto m = declaracao.globalMatch(texto); m.hasNext();)
            classes << m.next().captured(1);
    }
    // The names carry no namespace, which is why an entry such as the one for
    // relatorios::TF_Auditor is labelled plain TF_Auditor: the test compares the two as text.
    return classes;
}

// Tells the appearance check's box from the other messages a window may show on opening, such as a
// question or a warning, which do not fail the test.
bool caixaDeAparencia(const MensagensRoteirizadas::Registro& r)
{
    // One sign is enough: the routine's name in the text or in the title, or the message code in
    // the text. The comparison is by exact case, so a change to the wording of that box must be
    // carried over here, or the test would pass without seeing it.
    return r.texto.contains(QLatin1String("MudaCor_e_Padrao")) || r.titulo.contains(QLatin1String("MudaCor_e_Padrao"))
        || r.texto.contains(QLatin1String("MSG-08102015182751x"));
}

// Puts a MensagensLivres in place of the message service for the length of each test. The windows'
// messages then end up as records in mensagens(), which the test clears before a window opens and
// reads after it has been activated again.
class TodosOsDialogos : public BancoTeste {
protected:
    // The base is set up first and the messages are exchanged last, so that the free ones are in
    // force when the test body starts, whatever the base did before.
    void SetUp() override
    {
        BancoTeste::SetUp();
        auto livres = std::make_unique<MensagensLivres>();
        // The plain pointer has to be taken before the move below, which gives the object's
        // ownership away and leaves livres without it.
        m_livres = livres.get();
        trocarMensagens(std::move(livres));
    }
    void TearDown() override
    {
        // What the dialogs asked on opening was answered as closing the box would: only the appearance counts.
        mensagens().limpar();
        // The base goes last, the reverse of SetUp, when no message record of the test is left.
        BancoTeste::TearDown();
    }
    MensagensLivres* m_livres = nullptr;
};

// Works in two stages. First the labels of the list are compared with the classes found in the
// sources, so a new window cannot be left out unnoticed. Then each window is created, activated,
// made to lose the focus to another window and activated again, and the messages recorded
// meanwhile are searched for the appearance box. Windows that could not be built or that closed
// themselves are collected by name and judged at the end.
TEST_F(TodosOsDialogos, CadaDialogoAbreEReativaSemACaixaDaAparencia)
{
    const std::vector<Dialogo> dialogos = todosOsDialogos();
    // Labels repeated in the list fall together here: TF_CadastroPadrao, used by
    // TF_Instrucoes_Boleta and by TF_Ad_Cartoes, becomes one name. The loop further down still
    // goes through the list itself, so both windows are opened.
    QSet<QString> cobertas;
    for (const Dialogo& d : dialogos)
        cobertas << QString::fromLatin1(d.classe);
    const QSet<QString> programa = classesDoPrograma();
    // Without this a wrong source folder or a pattern that no longer matches would give an empty
    // set, and the loop below would pass without comparing anything.
    ASSERT_FALSE(programa.isEmpty());
    // The check goes one way: a class in the sources must have a label, but a label that the scan
    // did not find is accepted, as variants and deeper classes have entries too. Each missing
    // class is reported in the same run.
    for (const QString& classe : programa)
        EXPECT_TRUE(cobertas.contains(classe)) << "window class not opened by this test: " << classe.toStdString();

    // The window that takes the focus away. It lives outside the loop and is reused for each
    // dialog, hidden again at the end of a full round.
    QWidget outra;
    outra.setWindowTitle(QStringLiteral("outra janela"));
    // Names of the windows whose construction threw, in the order of the list; the end of the test
    // expects exactly one.
    QStringList semPar;
    // Names of the windows that were not active after being shown because they had closed
    // themselves.
    QStringList fechadas;
    for (const Dialogo& d : dialogos) {
        // Adds the label to the failures raised in this round, also to the assertions that print
        // no name of their own.
        SCOPED_TRACE(d.classe);
        // The records pile up from window to window, so they are cleared before the next one is
        // even built: a box shown by a constructor then counts for the right dialog.
        mensagens().limpar();
        // Declared outside the inner block so that the window outlives fecha and can still be
        // hidden below. It is destroyed at the end of the round, before the next window is made.
        std::unique_ptr<QWidget> janela;
        {
            // Active while the window is built, shown and activated again, as a box may come up at
            // each of these steps. A modal box left open would wait for an answer that nobody
            // gives and hold up the whole run.
            FechaDialogos fecha(nullptr);
            // Covers the construction alone. An exception thrown later, while the window is shown
            // or activated, is not taken for a missing peer and fails the test.
            try {
                // The entry's closure runs here, so what it looks up for itself, such as the
                // database connection, is looked up now.
                janela = d.criar();
            } catch (const std::exception&) {
                // Opens only over its peer (the firms' remote base), which this test does not start.
                semPar << QString::fromLatin1(d.classe);
                // janela is still null at this point, so the round has to end before anything uses
                // it. The hiding below is skipped as well, which does no harm: outra was hidden by
                // the round before or has not been shown yet.
                continue;
            }
            // The next line dereferences the pointer, so an entry that returns null stops the
            // whole test here.
            ASSERT_TRUE(janela);
            // A screen that closes itself on opening (its own check said no) is never activated again.
            if (mostrarAtiva(*janela)) {
                // Lets the events queued by the first activation run before the focus moves, so
                // that work put off until then is done while the window is still the active one.
                QCoreApplication::processEvents();
                // The dialog has to lose the focus for the next step to be a real second
                // activation. If the other window cannot take it, the rest would prove nothing, so
                // the test stops.
                ASSERT_TRUE(mostrarAtiva(outra));
                // The activation that matters most: a box that returns each time shows up again
                // here. The result is a condition and not an assertion, because a window may have
                // closed itself in the meantime, and then there are no events of its own to wait
                // for.
                if (mostrarAtiva(*janela))
                    QCoreApplication::processEvents();
            } else {
                // Not becoming active is accepted from a window that has closed. One that stays on
                // the screen without the focus fails, since its appearance check may not have run
                // at all.
                EXPECT_FALSE(janela->isVisible()) << "shown but never active";
                // The window is not dropped from the test: its messages are still searched below.
                // The limit at the end lets nine such windows pass and fails at the tenth, with
                // all their names in the message.
                fechadas << QString::fromLatin1(d.classe);
            }
        }
        // Read after fecha has gone, when both activations are over, so the records hold what came
        // up from the constructor onwards. A box found is reported with its text and the loop goes
        // on to the other dialogs.
        for (const MensagensRoteirizadas::Registro& r : mensagens().registros())
            EXPECT_FALSE(caixaDeAparencia(r)) << d.classe << ": " << r.texto.toStdString();
        // Both windows leave the screen before the next round, so that the next dialog does not
        // open beside an old one and outra has to be shown and activated anew.
        janela->hide();
        outra.hide();
    }
    // Compared as a whole list, so it fails both ways: when another window throws while being
    // built, and when TF_ColarEspecial starts to open without its peer and the list comes out
    // empty.
    EXPECT_EQ(semPar, QStringList { QStringLiteral("TF_ColarEspecial") });
    // Most dialogs open on a new installation; the few that refuse to are named here.
    EXPECT_LT(fechadas.size(), 10) << fechadas.join(QLatin1Char(' ')).toStdString();
}

} // namespace
} // namespace pellurix
