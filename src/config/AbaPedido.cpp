/*
 * Declares the order tab's fields and, apart from them, the two that describe the cash drawer.
 * Most order fields come from short builders that fix the tab and the group; the others attach a
 * reader, a writer or a table of codes to a plain declaration. Two writers look outside their own
 * field: when the heading's name or address is left blank, they store the company's data instead,
 * read through ler from the settings. For that reason the save has to handle the company's fields
 * first. The drawer's fields go through doIni and are returned by a function of their own.
 */
#include "config/DeclaracaoCampos.h"
#include "shared/config/Configuracao.h"
#include "shared/impressoras/Impressoras.h"

namespace pellurix {

namespace {
using namespace declaracao;

// A few fields below name another tab instead of this one, so the list isn't limited to this page.
constexpr const char* kAbaAbaPedido = "Pedido";
// The default group of caixa; a box goes elsewhere just when its declaration names a group.
constexpr const char* kGeralAbaPedido = "Geral";
constexpr const char* kGraficoAbaPedido = "Pedido Modo Grafico";
// Shared by the text-mode lines, their style lists and the box for the dynamic page.
constexpr const char* kTextoAbaPedido = "Pedido Modo Texto";

// Most of the tab is check boxes, so the tab is fixed here and the group may be left out. The
// recovery boxes and the dynamic page box are the ones that pass a group.
CampoConfig caixa(const char* chave, const char* controle, const char* legenda, const char* grupo = kGeralAbaPedido)
{
    return marca(chave, controle, legenda, kAbaAbaPedido, grupo);
}

// Shows the word NENHUM when no product code is stored for the waiter's service. A stored code is
// returned as it is, its outer blanks included, since the trimming serves the test alone.
QString lerNenhum(const QString& armazenado, const CampoConfig&)
{
    return armazenado.trimmed().isEmpty() ? QStringLiteral("NENHUM") : armazenado;
}

// Reads one setting under "TXT", the place where the company's name and address are looked up. The
// keys passed in are plain ASCII, so Latin-1 decoding doesn't alter them.
QString ler(const char* chave)
{
    return Le_Config(QStringLiteral("TXT"), QString::fromLatin1(chave));
}

// Read after the block "Empresa" has written the company's keys, whether used or not.
QString nomeOuEmpresa(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    // Reading this before the company's block is written would give the earlier name, and a save
    // that changes the company and leaves the heading blank would then store the old one.
    const QString nome = ler("EMPRESA-NOME");
    // A heading made of blanks counts as empty and takes the company's name. Any other text is
    // stored as typed, without trimming.
    return mostrado.trimmed().isEmpty() ? nome : mostrado;
}
// Writer for the heading's address. It works like nomeOuEmpresa, except that the replacement is
// put together from five settings.
QString enderecoOuEmpresa(const QString& mostrado, const CampoConfig&, const ValoresTela&)
{
    const QString sep = QStringLiteral(", ");
    // The parts come out as street, number, district and city joined by commas, then " - " and the
    // state, for example "Rua A, 10, Centro, Campinas - SP". The separators are fixed, so a blank
    // setting leaves its place empty between them.
    const QString endereco = ler("EMPRESA-ENDERECO") + sep + ler("EMPRESA-NUMERO") + sep + ler("EMPRESA-BAIRRO") + sep
        + ler("EMPRESA-CIDADE") + QStringLiteral(" - ") + ler("EMPRESA-UF");
    // The composed address is used just for a blank field; a typed one wins even if it differs
    // from the company's.
    return mostrado.trimmed().isEmpty() ? endereco : mostrado;
}

// Unlike the style lists of the service orders, each of these has its own caption, because the
// line it belongs to is named there.
CampoConfig estiloAbaPedido(const char* chave, const char* controle, const char* legenda)
{
    // "Normal" is the default and also the first item below; the two spellings have to stay the
    // same.
    CampoConfig c = oculto(texto(chave, controle, legenda, kAbaAbaPedido, 0, kTextoAbaPedido, "Normal"));
    // texto makes a text field, so the type is changed afterwards and the items are filled in by
    // hand.
    c.tipo = Controle::ListaEditavel;
    c.itens = { QStringLiteral("Normal"), QStringLiteral("Negrito"), QStringLiteral("Italico"),
        QStringLiteral("Sublinhado") };
    return c;
}
} // namespace

// What binds these fields together is the order's settings, not the page they appear on: the two
// log boxes go to the tab "Geral" and the beauty salon box to "O.S.". When looking for a control
// of those tabs, search here as well.
QList<CampoConfig> Campos_Aba_Pedido()
{
    // Built ahead of the list because its type has to change, which can't be done inside the
    // braces below. It takes its place further down, after the dynamic page box.
    CampoConfig layout = texto("Pedido-LayoutImpressaoSerImpresso", "C_LayoutImpressao",
        "Leiaute padrão para impressão direta:", kAbaAbaPedido, 0, kGeralAbaPedido);
    // Just the type is set; the declaration brings no choices of its own.
    layout.tipo = Controle::ListaEditavel;

    // Limits differ by print mode: in graphic mode 78 characters for the company's name, 100 for
    // the other heading lines and 120 for the footer, in text mode 80 for each line. A nullptr
    // before a writer leaves the reader unset. In the calls to codigos, captions and codes are
    // paired by place, so "Pedido" goes with PED and "Orçamento" with ORC; reorder one list and
    // the other has to follow. The codes are stored values, so renaming a caption is harmless but
    // renaming a code isn't.
    return {
        caixa("Pedido-Bx_Estoque_Pedido", "C_BxEstPed", "Baixar o estoque assim que o pedido for confirmado"),
        caixa("Pedido-Mostrar_Mens_Estoq_Min_Atingido_Msg_201411181608",
            "C_Mostrar_Mens_Estoq_Min_Atingido_Msg_201411181608",
            "Mostrar mensagem de estoque mínimo atingido MSG-201411181608"),
        caixa("Pedido-Mostrar_Mens_Falta_Estoq_Item_a_Item_Msg_201411041615",
            "C_Mostrar_Mens_Falta_Estoq_Item_a_Item_Msg_201411041615",
            "Mostrar mensagem de falta de estoq item a item MSG-201411041615"),
        com(texto("Pedido-NomeEmpresa", "C_NomeEmpresaPed", "Nome Empresa", kAbaAbaPedido, 78, kGraficoAbaPedido), nullptr,
            nomeOuEmpresa),
        texto("Pedido-NomeEmpresa2", "C_NomeEmpresaPed2", "Slogan", kAbaAbaPedido, 100, kGraficoAbaPedido),
        texto("Pedido-NomeEmpresa3", "C_NomeEmpresaPed3", "Serviço", kAbaAbaPedido, 100, kGraficoAbaPedido),
        com(texto("Pedido-Endereco", "C_EnderecoPed", "Endereço", kAbaAbaPedido, 100, kGraficoAbaPedido), nullptr, enderecoOuEmpresa),
        texto("Pedido-Observacao", "C_ObservacaoPed", "Observações", kAbaAbaPedido, 100, kGraficoAbaPedido),
        texto("Pedido-Rodape1", "C_Rodape1Ped", "Linha 1", kAbaAbaPedido, 120, kGraficoAbaPedido),
        texto("Pedido-Rodape2", "C_Rodape2Ped", "Linha 2", kAbaAbaPedido, 120, kGraficoAbaPedido),
        texto("Pedido-NomeEmprPedTXT", "NomeEmpresaPedTXT", "Nome Empresa", kAbaAbaPedido, 80, kTextoAbaPedido),
        texto("Pedido-NomeEmpr2PedTXT", "NomeEmpresa2PedTXT", "Slogan", kAbaAbaPedido, 80, kTextoAbaPedido),
        texto("Pedido-NomeEmpr3PedTXT", "NomeEmpresa3PedTXT", "Serviço", kAbaAbaPedido, 80, kTextoAbaPedido),
        texto("Pedido-EnderPedTXT", "C_EnderecoPedTXT", "Endereço", kAbaAbaPedido, 80, kTextoAbaPedido),
        oculto(texto("Pedido-ObservPedTXT", "C_ObservacaoPedTXT", "Observações", kAbaAbaPedido, 80, kTextoAbaPedido)),
        oculto(texto("Pedido-RodapePedTXT", "RodapePedTXT", "Rodapé", kAbaAbaPedido, 80, kTextoAbaPedido)),
        estiloAbaPedido("Pedido-ModNEmpPed1", "CB_ModNEmpPed1", "Estilo Nome Empresa"),
        estiloAbaPedido("Pedido-ModNEmpPed2", "CB_ModNEmpPed2", "Estilo Slogan"),
        estiloAbaPedido("Pedido-ModNEmpPed3", "CB_ModNEmpPed3", "Estilo Serviço"),
        estiloAbaPedido("Pedido-ModEndPed", "CB_ModEndPed", "Estilo Endereço"),
        estiloAbaPedido("Pedido-ModObsPed", "CB_ModObsPed", "Estilo Observações"),
        estiloAbaPedido("Pedido-ModRodPed", "CB_ModRodPed", "Estilo Rodapé"),
        texto("Pedido-NrMaximoItens_NaTela", "C_NrMaximoItens_NaTela",
            "Nr máximo de ítens permitido para o Pedido / Orçamento (Na tela)", kAbaAbaPedido, 3, kGeralAbaPedido),
        texto("Pedido-LinhasAposPedBobina", "C_LinhasAposPedBobina",
            "Nr de linhas a saltar apos impressão do Pedido Bobina", kAbaAbaPedido, 0, kGeralAbaPedido),
        texto("Pedido-ViasimpressaoPedBobina", "C_ViasImpressaoPedBobina", "Nr de vias na impressão do Pedido Bobina",
            kAbaAbaPedido, 0, kGeralAbaPedido),
        caixa("Pedido-Exigir_senha_fx_pedido", "C_SenhaFx",
            "Exigir a senha do vendedor para fechamento do Pedido / Orçamento"),
        caixa("Pedido-DescontoClientePorGrupo", "CB_DescontoClientePorGrupo",
            "Considerar desconto PRÉ-CADASTRADO por cliente"),
        caixa("Pedido-FocarTelaCliente", "CB_FocarTelaCliente", "Focar na tela \"Cliente\" do Pedido/Orçamento."),
        caixa("Pedido-ExibirMsgGravacao", "C_ExibirMsgInformativoGravar",
            "Exibir mensagem informativa sobre gravação do pedido/orçamento."),
        caixa("PEDIDO-EXIBIR_MSG_DETALHADAS_DO_ANDAMENTO_GRAVACAO_PED_ORC",
            "C_ExibirMsgDetalhadasAndamentoGravacaoPedOrc",
            "Exibir mensagens detalhadas do andamento da Gravação do Pedido"),
        caixa(
            "Pedido-ExigirLayoutImpressao", "C_ExigirLayoutImpressao", "Escolher forma de impressão ao fechar pedido."),
        caixa("Pedido-Usar_Frete_Fechamento", "C_UsarFrete_FechPed",
            "Usar campo \"Frete ou Serviço\" no fechamento do Pedido/Orçamento"),
        caixa("Pedido-Faturar_Dcto_Emitido", "CB_FaturarPed", "Faturar pedido no ato da emissão do Ped. / Orç."),
        caixa("Pedido-ComplementoProduto", "C_ComplemProduto", "Permitir informar grade do produto - Ped. / NF"),
        caixa("Pedido-AlertaDupRec_Vencidas", "C_Exibir_AlertaDupRec_Vencidas",
            "Exibir alerta de duplicatas vencidas no ato da venda."),
        caixa("Pedido-ImpressaoPagDinamica", "CB_PaginaInteiraDinamica",
            "Imprimir página dinamica conforme quant. de ítens. (Essa opção somente é válida no layout página inteira)",
            kTextoAbaPedido),
        layout,
        oculto(lista("Pedido-FormatoQtdePED", "RG_FormatoQtdePED", "Formato QTDE.", kAbaAbaPedido,
            { "Inteiro", "0,00", "0,000" }, kGeralAbaPedido, 1)),
        lista("Pedido-Tipo_Documento", "C_TipoDoc", "Trabalhar somente com Pedido, Orçamento ou Ambos ?", kAbaAbaPedido,
            { "Ambos", "Pedido", "Orçamento" }, kGeralAbaPedido),
        // A missing key shows what the order screen then does (detailed): a save of the untouched screen
        // must not switch the closing tab's layout.
        codigos(lista("Pedido-Formas_Pgto_Padrao", "C_Pedido_Formas_Pgto_Padrao",
                    "Formas de pagamento padrão do sistema", kAbaAbaPedido, { "EXPRESSA", "DETALHADA" }, kGeralAbaPedido, 1),
            { "EXPRESSA", "DETALHADA" }, 1, "DETALHADA"),
        lista("Pedido-ComecarFocoPedido", "C_ComecarFocoPedido", "Focar primeiro nos Itens ou no Cliente ?", kAbaAbaPedido,
            { "Nos Itens", "No Cliente" }, kGeralAbaPedido),
        caixa("PEDIDO-AGILIZAR_CAD_CLI_COMO_DELIVERY", "CB_Agilizar_CadCli_Como_Delivery",
            "Agilizar cadastro dos clientes como Delivery"),
        codigos(lista("Pedido-Comecar_Foco_Tipo_Doc", "C_ComecarFocoTipoDoc", "Iniciar tela como Pedido ou Orçamento ?",
                    kAbaAbaPedido, { "Pedido", "Orçamento" }, kGeralAbaPedido),
            { "PED", "ORC" }, 1, "ORC"),
        com(texto("Pedido-NomeImprePedido", "C_NomeDocImprePedido", "Nome doc a ser impresso nos Pedidos", kAbaAbaPedido, 20,
                kGeralAbaPedido, "Orçamento(P)"),
            Ler_Ou_Padrao),
        com(texto("Pedido-NomeImpreOrcamento", "C_NomeDocImpreOrcamento", "Nome doc a ser impresso nos Orçamentos",
                kAbaAbaPedido, 20, kGeralAbaPedido, "Orçamento(O)"),
            Ler_Ou_Padrao),
        texto("Pedido-PercJurosCarne", "C_PercJurosAtrasoCarne", "Juros / dia atraso - Carnê", kAbaAbaPedido, 9, kGeralAbaPedido),
        caixa("Pedido-Usar_Desconto_Fechamento", "C_UsarDescontoPedido",
            "Usar campo \"Desconto\" no fechamento do pedido/orçam."),
        caixa("Pedido-Habilitar_Campo_Fone_Consulta_Cli_Delivery", "C_HabilitarCampoFoneConsCliDelivery",
            "Habilitar campo FONE para consultar Cliente (Só para Tele-Entregas (Delivery) ) "),
        caixa("PEDIDO-USAR_CAMPOS_EXTRAS_NA_VENDA", "C_USAR_CAMPOS_EXTRAS_NA_VENDA", "Utilizar campos Extras na venda"),
        marca("PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC", "C_SALVAR_LOG_GRAVACAO_PED_ORC",
            "Salvar Log de Gravação de Pedidos/Orçamentos.", "Geral", "Logs e auditora"),
        marca("PEDIDO-SALVAR_LOG_GRAVACAO_NFE", "C_SALVAR_LOG_GRAVACAO_NFE", "Salvar Log de Gravação NF-e", "Geral",
            "Logs e auditora"),
        caixa("PEDIDO-MOSTRAR_ESTADO_TELA_AO_GRAVAR_PED_ORC", "C_Mostrar_EstadoDaTela_AposGravarPed",
            "Mostrar ESTADO da tela após gravar Pedido/Orçamento"),
        caixa("PEDIDO-PERMITE_OUTRAS_TABELAS_DE_PRECOS", "C_Permitir_Outras_Tabelas_Preco",
            "Permitir outras tabelas de preços em Pedido/Orçamento"),
        caixa("PEDIDO-SUGERIR_PAGAMENTO_NO_FECHAMENTO", "C_SUGERIR_PAGAMENTO_NO_FECHAMENTO",
            "Auto sugerir pagamento no fechamento em Pedido/Orçamento"),
        caixa("PEDIDO-AUTO_QUITAR_PEDIDOS_A_VISTA", "C_AUTO_QUITAR_PEDIDOS_A_VISTA",
            "Auto quitar Pedidos nas formas de pagamento DINHEIRO/CARTÃO"),
        caixa("PEDIDO-SEMPRE_ATUALIZAR_PRECO_PRODUTO", "cbAtualizarPreco",
            "Sempre atualizar preço do produto ao usar ENTER no campo Código"),
        caixa("PEDIDO-TRABALHAR_COM_TURNOS", "C_TrabalharComTurnos", "Trabalhar com Turnos"),
        caixa(
            "PEDIDO-RAMO_RESTAURANTE_OU_SIMILAR", "C_Ramo_de_Restaurante_ou_Similar", "Ramo de Restaurante ou similar"),
        caixa("PEDIDO-RAMO_PIZZARIA", "C_Ramo_Pizzaria", "Ramo de Pizzaria"),
        // The service-order tab shows this box; until it is built, the order tab keeps its value.
        // Written with the order's keys, shown on the service orders' page.
        marca("PEDIDO-RAMO_SALAO_BELEZA", "cbRamoSalaoBeleza", "Ramo Salão de Beleza", "O.S.", "Geral> Configurar Orçamento"),
        caixa("PEDIDO-COMANDA_MODO_TEXTO", "chkComandaModoTexto", "Imprime Comanda Modo Texto?"),
        com(texto("PEDIDO-COD_PROD_REF_SERVICO_GARCON", "C_Codigo_Prod_Serv_Garcon",
                "Código Produto do Serviço Garçon (10%)", kAbaAbaPedido, 20, kGeralAbaPedido),
            lerNenhum),
        caixa("PEDIDO-GORJETA_GARCON_AUTOMATICO", "C_Aplicar_Gorjeta_Automatico",
            "Aplicar Gorjeta Garçon 10% AUTOMÁTICO na venda"),
        oculto(texto("PEDIDO-FORMATOVALORUNITARIO", "C_CasasDecimaisVU",
            "Quantidade de casas decimais para Valor Unitário?", kAbaAbaPedido, 1, kGeralAbaPedido)),
        texto("PEDIDO-NUMEROMESAS", "edtNumeroDeMesas", "Quantidade de Mesas", kAbaAbaPedido, 3, kGeralAbaPedido),
        caixa("PEDIDO-USA_FILIAL_ESTOQUE", "chkUsaFilialEstoque", "Usa Filial Estoque?"),
        texto("PEDIDO-FILIAL_ESTOQUE", "C_CodFilialEstoque", "Filial Estoque", kAbaAbaPedido, 2, kGeralAbaPedido),
        caixa("PEDIDO-OCULTAR_DADOS_SW", "cbSoftwareHouse",
            "Omitir dados da desenvolvedora do rodapé do pedido / orçamento"),
        caixa(
            "RECUPERA_DOC_PED-ITENS", "cbRecPedItens", "Guia Itens", " Recuperação de Dados dos Pedidos / Orçamentos "),
        caixa("RECUPERA_DOC_PED-CLIENTE", "cbRecPedCliente", "Guia Cliente",
            " Recuperação de Dados dos Pedidos / Orçamentos "),
    };
}

// The workstation's cash drawer, kept in the user's INI.
QList<CampoConfig> Campos_Gaveta_Declarados()
{
    // doIni wraps the finished text field and marks it for the section "GERAL", which sets it
    // apart from the order's fields above. The drawer hangs on one machine, so its port can differ
    // from one workstation to the next.
    CampoConfig porta = doIni(
        texto("PORTA_GAVETA", "cmbPortasCOM", "Selecione a porta (COM) para gaveta de dinheiro", kAbaAbaPedido, 0, kGeralAbaPedido),
        "GERAL");
    // The list is editable and gets no items here, so the port can also be typed.
    porta.tipo = Controle::ListaEditavel;
    // Same section as the port, since the two settings describe one device.
    CampoConfig modelo = doIni(
        texto("MODELO_GAVETA", "cmbModeloGaveta", "Selecione o Modelo do dispositivo (Gaveta)", kAbaAbaPedido, 0, kGeralAbaPedido),
        "GERAL");
    modelo.tipo = Controle::ListaEditavel;
    // The models come from the printers' module, so the choices offered here follow what
    // Modelos_Gaveta returns and aren't repeated by hand.
    modelo.itens = Modelos_Gaveta();
    // Port first, then model.
    return { porta, modelo };
}

} // namespace pellurix
