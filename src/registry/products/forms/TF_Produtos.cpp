/*
 * Runs the product registration window: tabs of fields, a quick-search list below them, and the
 * commands that create, change, clone, price, save and delete a product. Controls and buttons are
 * kept in two maps by object name, and texto and definirTexto read and write them as strings. A
 * product travels from Carrega_Produto through mostrar to the screen, and back through registro to
 * Valida_Produto and Grava_Produto. The state shared by the commands is m_modo, empty while
 * browsing and set by editando while typing; list navigation, closing and the shortcuts depend on
 * it.
 */
#include "registry/products/forms/TF_Produtos.h"

#include "registry/products/ComandosProduto.h"
#include "registry/products/ComposicaoProduto.h"
#include "registry/products/CopiaImagemProduto.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/ListaProdutos.h"
#include "registry/products/NCM.h"
#include "registry/products/ValidacaoProduto.h"
#include "registry/products/forms/FormatoNumerico.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/data/ValoresSql.h"
#include "shared/documentos/Gtin.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/estoque/Orcamentos.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/forms/AbasSkin.h"
#include "shared/forms/Componentes.h"
#include "shared/forms/TComboBox.h"
#include "shared/forms/TF_CalcPVe.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace pellurix {

// The four classification codes with their names beside them and their look-ups.
struct ClassificacaoProduto {
    // Object name of the code's edit box. It is also its key in m_controles, so
    // consultarClassificacao can find the box again from this row alone.
    const char* controle;
    const char* rotulo;
    const char* nome; // the name's control
    // Table and name column are pasted into the SQL text by nomeClassificacao, since identifiers
    // cannot be bound as parameters. They must stay constants of the program, not typed text.
    const char* tabela;
    const char* colunaNome;
    const char* consulta;
    // Put before CODIGO to form the key under which the look-up returns the chosen code, for
    // example TabGr_ProdCons gives TabGr_ProdConsCODIGO.
    const char* prefixo;
    const char* botao; // opens the look-up
    // Becomes the maximum length of the edit box: 4 digits for the groups, 6 for the supplier.
    int largura; // digits of the code
    const char* naoEncontrado; // message and title when the chosen code is gone from the table
    const char* tituloNaoEncontrado;
};

namespace {

// The default product can be neither changed nor deleted.
void avisaProdutoPadrao()
{
    const FalhaComando falha = Falha_Produto_Padrao();
    ExibeMsg(falha.mensagem, falha.titulo, MsgErro);
}

// Controls of the fields the checks name.
const QHash<QString, QString>& controleDoCampo()
{
    // The keys are the field names that a refusal carries in its campo, and the values are object
    // names in m_controles. A name absent from this map gives an empty string in focar, which then
    // finds no control and leaves the focus where it is.
    static const QHash<QString, QString> mapa {
        { QStringLiteral("codigo"), QStringLiteral("C_Cod") },
        { QStringLiteral("nome"), QStringLiteral("C_Nome") },
        { QStringLiteral("codigoBarra"), QStringLiteral("C_CodBarra") },
        { QStringLiteral("ncm"), QStringLiteral("C_CodigoMercosul") },
        { QStringLiteral("codigoFabricante"), QStringLiteral("C_Fabric") },
        { QStringLiteral("tipo"), QStringLiteral("C_Tipo") },
        { QStringLiteral("fornecedor"), QStringLiteral("C_Forn") },
        { QStringLiteral("grupo"), QStringLiteral("C_Grupo") },
        { QStringLiteral("subGrupo"), QStringLiteral("C_SubG") },
        { QStringLiteral("grupoComissao"), QStringLiteral("C_GrComissao") },
        { QStringLiteral("unidade"), QStringLiteral("C_Unidade") },
        { QStringLiteral("peso"), QStringLiteral("C_Peso") },
        { QStringLiteral("estoque"), QStringLiteral("C_Estoque") },
        { QStringLiteral("precoCompra"), QStringLiteral("C_PcoCompra") },
        { QStringLiteral("custo"), QStringLiteral("C_Custo") },
        { QStringLiteral("custoMedio"), QStringLiteral("C_PMedio") },
        { QStringLiteral("estoqueMinimo"), QStringLiteral("C_Est_Min") },
        { QStringLiteral("estoqueMaximo"), QStringLiteral("C_Est_Max") },
        { QStringLiteral("produtoBaixa"), QStringLiteral("C_CodigoProdBaixa") },
        { QStringLiteral("obs2"), QStringLiteral("EditObs2") },
        { QStringLiteral("aliquotaIcmsInterna"), QStringLiteral("RE_Aliq_ICMS_Interna") },
        { QStringLiteral("aliquotaIpi"), QStringLiteral("C_Percent_IPI") },
        { QStringLiteral("aliquotaFcp"), QStringLiteral("C_Aliq_FCP") },
        { QStringLiteral("reducaoBaseIcms"), QStringLiteral("C_Indice_ou_Vr_Reduc_BC") },
        { QStringLiteral("cstDentro"), QStringLiteral("CB_CST_PARA_DENTRO") },
        { QStringLiteral("cstFora"), QStringLiteral("CB_CST_PARA_FORA") },
        { QStringLiteral("csosnDentro"), QStringLiteral("CB_CSOSN_PARA_DENTRO") },
        { QStringLiteral("csosnFora"), QStringLiteral("CB_CSOSN_PARA_FORA") },
        { QStringLiteral("cfopDentro"), QStringLiteral("C_CFOP_Para_Dentro") },
        { QStringLiteral("cfopFora"), QStringLiteral("C_CFOP_Para_Fora") },
        { QStringLiteral("cfopExterior"), QStringLiteral("C_CFOP_Para_Exterior") },
        { QStringLiteral("precos"), QStringLiteral("GridPrecos") },
    };
    return mapa;
}

// The constructor builds one row of the general page from each entry, in this order. The
// connections made there copy the entry; its members are pointers to string literals, so the
// copies stay valid as long as the program runs.
const ClassificacaoProduto kClassificacoes[] = {
    { "C_Grupo", "Grupo/Dpto", "C_NomeGrupo", "GR_PROD", "NOME", "TF_Cons_GruposDeProdutos", "TabGr_ProdCons",
        "Btn_ConsGrupoProd", 4,
        "O código de GRUPO DE PRODUTOS não foi encontrado na tabela de GRUPOS. Informe um código válido.",
        "ERRO GRUPO DE PRODUTOS" },
    { "C_SubG", "Sub-Grupo", "C_NomeSubGrup", "SUBG_PR", "NOME", "TF_Cons_SubGruposDeProd", "TabSubG_PrCons",
        "Btn_ConsSubGrupoProd", 4,
        "O código de SUB GRUPO DE PRODUTOS não foi encontrado na tabela. Informe um código válido.",
        "ERRO SUB GRUPO DE PRODUTOS" },
    { "C_Forn", "Cód Fornec.", "C_Nome_for", "FORNECE", "NOME", "TF_Cons_Fornece", "TabForneceCons", "Btn_ConsForneced",
        6, "O código do FORNECEDOR não foi encontrado na tabela. Informe um código válido.",
        "ERRO CÓDIGO DE FORNECEDOR" },
    { "C_GrComissao", "Grupo Comis.", "C_Descr_Comissao", "GR_COMISSAO", "DESCRICAO", "TF_Cons_GrDeComissao",
        "TabGrComiss", "Btn_ConsGrupoComiss", 4,
        "O código de GRUPO DE COMISSÃO não foi encontrado na tabela. Informe um código válido.",
        "ERRO GRUPO DE COMISSÃO" },
};

// The name of a classification code; empty when the code is none (a text that is no number included).
QString nomeClassificacao(const ClassificacaoProduto& c, const QString& codigo)
{
    // The text is parsed before the table is queried, so an empty box or stray letters cost no
    // query and simply give no name. Leading zeros do not matter: 0012 is looked up as 12.
    bool numero = false;
    const qint64 valor = codigo.trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    // The code goes in as a bound number, while column and table names come from kClassificacoes.
    // A code with no row gives a null value, which becomes an empty string; callers take that as
    // "does not exist".
    return Consulta_Valor_SQL(
        QStringLiteral("select %1 from %2 where CODIGO = ?").arg(QLatin1String(c.colunaNome), QLatin1String(c.tabela)),
        { valor })
        .toString();
}

// Screen format of the decimal fields: the decimal point becomes a comma, so 12.50 is shown as
// 12,50. decimalDaTela is the way back, and registro relies on the pair.
QString decimalNaTela(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

Decimal decimalDaTela(const QString& texto)
{
    return Valor_Texto_Para_Float(texto);
}

} // namespace

// Builds the whole window in code. The order matters: the pages get their form layouts before
// campo, lista and marca add rows to them, and editando comes near the end because it uses many
// controls and buttons from the maps without testing for null. A control or button that editando
// names must therefore be created before that call.
TF_Produtos::TF_Produtos(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Produtos"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Cadastro de produtos (F_Produtos)"));
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    // One row per command button. A null action marks the close button, which is connected to
    // reject instead of a click method.
    const struct {
        const char* nome;
        const char* legenda;
        void (TF_Produtos::*acao)();
    } comandos[] = {
        { "BtnGravar", "Gravar - F12", &TF_Produtos::BtnGravarClick },
        { "BtnCancelar", "Cance&lar-F7", &TF_Produtos::BtnCancelarClick },
        { "BtnNovo", "&Novo-F4", &TF_Produtos::BtnNovoClick },
        { "BtnExcluir", "&Excluir-F3", &TF_Produtos::BtnExcluirClick },
        { "BtnEditar", "&Alterar-F6", &TF_Produtos::BtnEditarClick },
        { "BtnConsultar", "&Consultar-F8", &TF_Produtos::BtnConsultarClick },
        { "BtnDuplicarProd", "Clonar Prod.", &TF_Produtos::BtnDuplicarProdClick },
        { "btnExcluirDefinitivo", "Excluir Definitivo", &TF_Produtos::btnExcluirDefinitivoClick },
        { "BtnCodBarras", "Cód &Barras", &TF_Produtos::BtnCodBarrasClick },
        { "BtnFechar", "&Fechar-Esc", nullptr },
    };
    for (const auto& c : comandos) {
        auto* botao = new QToolButton(this);
        botao->setObjectName(QString::fromLatin1(c.nome));
        botao->setText(QString::fromUtf8(c.legenda));
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // QDialog::reject is virtual, so the close button ends up in this class's own reject and
        // gets its test for unsaved data. Escape on the first tab takes the same path.
        if (c.acao)
            connect(botao, &QToolButton::clicked, this, c.acao);
        else
            connect(botao, &QToolButton::clicked, this, &QDialog::reject);
        botoes->addWidget(botao);
        m_botoes.insert(botao->objectName(), botao);
    }
    criarFerramentas(botoes);
    botoes->addStretch();
    raiz->addLayout(botoes);

    // The order in which pages are added fixes their index, and other methods use the bare
    // numbers: 0 for the general page, 1 for the notes, 2 for the taxes, and 4 in carregar for the
    // purchases. Inserting a page before these means changing those numbers too.
    Paginas = new QTabWidget(this);
    raiz->addWidget(Paginas);
    criarLista(raiz);
    auto* geral = new QWidget;
    auto* obs = new QWidget;
    auto* impostos = new QWidget;
    // campo, lista, marca and botaoAoLado cast the page's layout to QFormLayout without a check,
    // so the layout has to exist before the first field is added.
    for (QWidget* pagina : { geral, obs, impostos })
        new QFormLayout(pagina);
    Adiciona_Pagina_Rolavel(Paginas, geral, QStringLiteral("G&eral"));
    Adiciona_Pagina_Rolavel(Paginas, obs, QStringLiteral("Obs, Sugestão..."));
    Adiciona_Pagina_Rolavel(Paginas, impostos, QStringLiteral("Impostos, Imagem"));

    C_Cod = campo("C_Cod", QStringLiteral("Código"), geral);
    C_Cod->setMaxLength(12);
    // The code box stays enabled while browsing, and Enter there opens the product look-up. With a
    // product being typed Enter does not open it, as the look-up would replace what is on screen.
    aoEnterNoCampo(C_Cod, [this] {
        if (m_modo.isEmpty())
            BtnConsultarClick();
    });
    lbClon = new QLabel(geral);
    static_cast<QFormLayout*>(geral->layout())->addRow(lbClon);
    campo("C_Nome", QStringLiteral("Nome"), geral, 420)->setMaxLength(120);
    lista("C_Tipo", QStringLiteral("Tipo"), geral, { {}, QStringLiteral("PRODUTO"), QStringLiteral("SERVICO") });
    criarUnidade(geral);
    for (const ClassificacaoProduto& c : kClassificacoes)
        classificacao(c, geral);
    QComboBox* tamanho = lista("CB_Tamanho", QStringLiteral("Tamanho"), geral, {});
    connect(botaoAoLado(tamanho, "BtnInserir_Tamanho", QStringLiteral("+"), QStringLiteral("Incluir NOVO TAMANHO")),
        &QToolButton::clicked, this, &TF_Produtos::BtnInserir_TamanhoClick);
    connect(botaoAoLado(
                tamanho, "BtnExcluir_Tamanho", QStringLiteral("-"), QStringLiteral("Excluir este TAMANHO\nda tabela")),
        &QToolButton::clicked, this, &TF_Produtos::BtnExcluir_TamanhoClick);
    QLineEdit* ncm = campo("C_CodigoMercosul", QStringLiteral("NCM"), geral);
    ncm->setMaxLength(8);
    connect(botaoAoLado(ncm, "Btn_Cons_NCM", QStringLiteral("..."), QStringLiteral("Consultar NCM")),
        &QToolButton::clicked, this, &TF_Produtos::Btn_Cons_NCMClick);
    aoEnterNoCampo(ncm, [this] { C_CodigoMercosulEnter(); });
    // Spaces are stripped when the field is left, for instance from a pasted code. Since
    // setMaxLength(8) counts them while they are in the box, a code pasted with spaces may already
    // have been cut.
    connect(ncm, &QLineEdit::editingFinished, this, [ncm] { ncm->setText(ncm->text().remove(QLatin1Char(' '))); });
    QLineEdit* barras = campo("C_CodBarra", QStringLiteral("Código de barras"), geral);
    barras->setMaxLength(14);
    // The check digit of the 12-digit body typed.
    connect(botaoAoLado(barras, "SpeedButton1", QStringLiteral("DV"), QStringLiteral("Calcular o dígito verificador")),
        &QToolButton::clicked, this, [barras] { barras->setText(Calcula_Digito_GTIN13(barras->text()).left(14)); });
    campo("C_Fabric", QStringLiteral("Código fábrica"), geral)->setMaxLength(16);
    campo("C_PcoCompra", QStringLiteral("Preço de compra"), geral);
    campo("C_CompraDolar", QStringLiteral("Compra em dólar"), geral);
    campo("C_Custo", QStringLiteral("Preço de custo"), geral);
    campo("C_PMedio", QStringLiteral("Custo médio"), geral);
    QLineEdit* estoque = campo("C_Estoque", QStringLiteral("Estoq filial"), geral);
    // The label gets an object name because editando looks it up by that name to put its standard
    // text back at each change of mode.
    if (QWidget* rotulo = static_cast<QFormLayout*>(geral->layout())->labelForField(estoque))
        rotulo->setObjectName(QStringLiteral("LbEstoq_da_Filial"));
    connect(botaoAoLado(estoque, "btn_Editar_Estoque", QStringLiteral("Editar"), QStringLiteral("Editar o estoque")),
        &QToolButton::clicked, this, &TF_Produtos::btn_Editar_EstoqueClick);
    campo("C_Est_Min", QStringLiteral("Estoque mínimo"), geral);
    campo("C_Est_Max", QStringLiteral("Estoque máximo"), geral);
    campo("C_Peso", QStringLiteral("Peso (kg)"), geral);
    criarDescontoMaximo(geral);
    marca("C_Desat", QStringLiteral("Desativado"), geral);
    marca("C_FracionarQtde", QStringLiteral("Fracionar Qtde"), geral);
    marca("C_PossuiTaxaDeServico", QStringLiteral("Possui taxa de serviço"), geral);
    marca("C_Nunca_Atualizar_NCM", QStringLiteral("Nunca atualizar NCM pelo COMPRAS"), geral);
    marca("CB_Enviar_CodBar_Sefaz", QStringLiteral("Enviar Cód Barras para Sefaz"), geral);
    pnEstoques = new QWidget(geral);
    pnEstoques->setObjectName(QStringLiteral("pnEstoques"));
    new QHBoxLayout(pnEstoques);
    pnEstoques->layout()->setContentsMargins(0, 0, 0, 0);
    static_cast<QFormLayout*>(geral->layout())->addRow(pnEstoques);
    criarGradePrecos(geral);
    // Leaving the cost field offers to recalculate the sale prices from their margins. The cast
    // needs no test because the field was created a few lines above.
    connect(static_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_Custo"))), &QLineEdit::editingFinished, this,
        &TF_Produtos::C_CustoExit);
    BtnCalc = new QPushButton(QStringLiteral("Calc. Preço"), geral);
    BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
    connect(BtnCalc, &QPushButton::clicked, this, &TF_Produtos::BtnCalcClick);
    static_cast<QFormLayout*>(geral->layout())->addRow(QString(), BtnCalc);

    campo("EditObs1", QStringLiteral("Aplicação / Obs. 1"), obs, 420)->setMaxLength(100);
    campo("EditObs2", QStringLiteral("Aplicação / Obs. 2 / Descrição ANP"), obs, 420)->setMaxLength(100);
    campo("C_Sugestao", QStringLiteral("Sugestão"), obs, 300)->setMaxLength(40);
    campo("C_Endereco", QStringLiteral("Endereço"), obs)->setMaxLength(15);
    campo("C_Consulta1", QStringLiteral("Consulta 1"), obs)->setMaxLength(15);
    campo("C_Consulta2", QStringLiteral("Consulta 2 / Código ANP"), obs)->setMaxLength(15);
    criarVinculo(obs);

    campo("C_Clas_Fiscal", QStringLiteral("Class. fiscal"), impostos)->setMaxLength(10);
    // The tax situations with their descriptions; the first three characters are the code saved.
    const auto itensFiscais = [](void (TComboBox::*carregar)()) {
        // The list is loaded into a temporary combo through the member function passed in, and its
        // texts are copied out. This way one load serves both the inside and the outside combo.
        // The blank item put in front is what definirTexto falls back to when a product has no
        // code.
        TComboBox fonte;
        (fonte.*carregar)();
        QStringList itens { QString() };
        for (int i = 0; i < fonte.count(); ++i)
            itens << fonte.itemText(i);
        return itens;
    };
    const QStringList cst = itensFiscais(&TComboBox::Carrega_CST);
    const QStringList csosn = itensFiscais(&TComboBox::Carrega_CSOSN);
    lista("CB_CST_PARA_DENTRO", QStringLiteral("CST dentro do estado"), impostos, cst);
    lista("CB_CST_PARA_FORA", QStringLiteral("CST fora do estado"), impostos, cst);
    lista("CB_CSOSN_PARA_DENTRO", QStringLiteral("CSOSN dentro do estado"), impostos, csosn);
    lista("CB_CSOSN_PARA_FORA", QStringLiteral("CSOSN fora do estado"), impostos, csosn);
    const struct {
        const char* campo;
        const char* rotulo;
        const char* botao;
    } cfops[] = { { "C_CFOP_Para_Dentro", "CFOP para dentro", "Btn_Consultar_CFOP_Para_DENTRO_" },
        { "C_CFOP_Para_Fora", "CFOP para fora", "Btn_Consultar_CFOP_Para_FORA_" },
        { "C_CFOP_Para_Exterior", "CFOP para exterior", "Btn_Consultar_CFOP_Para_EXTERIOR_" } };
    for (const auto& c : cfops) {
        QLineEdit* cfop = campo(c.campo, QString::fromUtf8(c.rotulo), impostos, 80);
        cfop->setToolTip(
            QStringLiteral("Exemplos:\n\n5,102 para produto normal a ser revendido,\n5,101 para produto que "
                           "você fabricou a ser vendido,\n5,405 para produto com substituição tributária a "
                           "ser revendido.\n\n(IMPORTANTE: Consulte seu contador)"));
        // The name is copied into a QString and captured by value, because the lambdas run long
        // after the loop variable is gone. Both the look-up and the check on leaving use it to
        // tell which of the three CFOP fields they serve.
        const QString nome = QString::fromLatin1(c.campo);
        connect(botaoAoLado(cfop, c.botao, QStringLiteral("..."), QStringLiteral("Consultar CFOP")),
            &QToolButton::clicked, this, [this, nome] { consultarCfop(nome); });
        connect(cfop, &QLineEdit::editingFinished, this, [this, nome] { C_CFOPExit(nome); });
    }
    QLineEdit* icms = campo("RE_Aliq_ICMS_Interna", QStringLiteral("Alíquota Interna de ICMS:"), impostos, 80);
    icms->setToolTip(QStringLiteral("Alíquota interna de ICMS praticada no estado"));
    connect(botaoAoLado(icms, "BtnAlterarICMS", QStringLiteral("Alterar"),
                QStringLiteral(
                    "Permite alterar a Alíquota Interna (Estadual) de ICMS\nOBS: Será solicitada Senha Técnica")),
        &QToolButton::clicked, this, &TF_Produtos::BtnAlterarICMSClick);
    campo("C_Percent_IPI", QStringLiteral("Alíquota IPI %"), impostos, 80);
    campo("C_Indice_ou_Vr_Reduc_BC", QStringLiteral("Redução BC ICMS %"), impostos, 80);
    // This field also sends its events through the form's event filter, besides the normal
    // handling that campo gives.
    campo("C_Aliq_FCP", QStringLiteral("Alíquota FCP %"), impostos, 80)->installEventFilter(this);
    marca("chkIncideFCP", QStringLiteral("Este produto destaca FCP?"), impostos);
    marca("chkMonofasico", QStringLiteral("Este produto está no regime de tributação Monofásica?"), impostos);
    campo("edCodBenef", QStringLiteral("Código benefício fiscal"), impostos)->setMaxLength(10);
    criarIlustracao(impostos);

    // Lists of the database: every unit while products are browsed.
    PreencheComboMedidaTodas();
    preencherTamanhos();
    criarComposicao();
    criarCompras();
    ligarCampos();
    mostrarCamposDoRegime();
    Desenha_Abas_Skin(Paginas);

    // Starts in browsing mode: fields locked, list and search open. It has to follow the creation
    // of the controls, since a missing entry in m_controles or m_botoes would be a null pointer
    // there.
    editando(false, {});
    resize(1003, 760);
}

// Creates an edit box, registers it under its object name and adds it as a row of the page. The
// registration is what lets texto, definirTexto and editando reach it. The width limit is twice
// the value passed, so 80 allows 160 pixels and 420 allows 840.
QLineEdit* TF_Produtos::campo(const char* nome, const QString& rotulo, QWidget* pagina, int largura)
{
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaximumWidth(largura * 2);
    m_controles.insert(edit->objectName(), edit);
    static_cast<QFormLayout*>(pagina->layout())->addRow(rotulo, edit);
    return edit;
}

// Puts a small button beside a field that is already in its page's form layout, and registers it
// in m_botoes. The first button of a plain field turns its row into a horizontal one; a later
// button finds that row and joins it. The field must have been added to the form before this call,
// otherwise no row is found to work on.
QToolButton* TF_Produtos::botaoAoLado(QWidget* campo, const char* nome, const QString& texto, const QString& dica)
{
    auto* formulario = static_cast<QFormLayout*>(campo->parentWidget()->layout());
    // The row whose field is this one, alone or already inside a row of buttons.
    QHBoxLayout* lado = nullptr;
    int linha = -1;
    for (int r = 0; r < formulario->rowCount() && linha < 0; ++r) {
        QLayoutItem* item = formulario->itemAt(r, QFormLayout::FieldRole);
        if (!item)
            continue;
        if (item->widget() == campo)
            linha = r;
        else if (item->layout() && item->layout()->indexOf(campo) >= 0) {
            linha = r;
            lado = static_cast<QHBoxLayout*>(item->layout());
        }
    }
    if (!lado) {
        // The field moves into a row of its own with the buttons beside it.
        QLayoutItem* sozinho = formulario->itemAt(linha, QFormLayout::FieldRole);
        // removeItem only detaches the layout item, so the item has to be deleted here; the field
        // itself is a child of the page and survives. The cell must be empty before setLayout can
        // place the new row in it, and the row's label stays in place.
        formulario->removeItem(sozinho);
        delete sozinho;
        lado = new QHBoxLayout;
        lado->addWidget(campo);
        lado->addStretch();
        formulario->setLayout(linha, QFormLayout::FieldRole, lado);
    }
    auto* botao = new QToolButton(campo->parentWidget());
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setText(texto);
    botao->setToolTip(dica);
    // Inserted before the last entry of the row. For the size combo that entry is the stretch, so
    // the row grows from combo, "+", stretch to combo, "+", "-", stretch. For a classification the
    // last entry is the name, so with two entries the button goes to position 1, between code and
    // name.
    lado->insertWidget(lado->count() - 1, botao);
    m_botoes.insert(botao->objectName(), botao);
    return botao;
}

// Builds a classification row: a box for the code that takes digits only, a look-up button and a
// read-only name. The name box is not entered in m_controles here, so registro does not read it.
void TF_Produtos::classificacao(const ClassificacaoProduto& c, QWidget* pagina)
{
    auto* codigo = new QLineEdit(pagina);
    codigo->setObjectName(QString::fromLatin1(c.controle));
    codigo->setMaximumWidth(90);
    codigo->setMaxLength(c.largura);
    codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), codigo));
    m_controles.insert(codigo->objectName(), codigo);
    auto* nome = new QLineEdit(pagina);
    nome->setObjectName(QString::fromLatin1(c.nome));
    nome->setReadOnly(true);
    nome->setFocusPolicy(Qt::NoFocus);
    auto* linha = new QHBoxLayout;
    linha->addWidget(codigo);
    linha->addWidget(nome, 1);
    static_cast<QFormLayout*>(pagina->layout())->addRow(QString::fromUtf8(c.rotulo), linha);
    // The name follows the code on each change of text, whether typed or set by mostrar, with one
    // query per change. That is why mostrar sets only the four codes and leaves their names alone.
    connect(codigo, &QLineEdit::textChanged, nome,
        [c, nome](const QString& texto) { nome->setText(nomeClassificacao(c, texto)); });
    connect(botaoAoLado(codigo, c.botao, QStringLiteral("..."), QStringLiteral("Consultar")), &QToolButton::clicked,
        this, [this, c] { consultarClassificacao(c); });
    // Enter on a code that is none opens the look-up.
    aoEnterNoCampo(codigo, [this, c, nome] {
        if (!m_modo.isEmpty() && nome->text().isEmpty())
            consultarClassificacao(c);
    });
}

// Opens the look-up of one classification and, if a row was chosen, writes its code into the
// field. Cancelling leaves the code as it was. In both cases the focus returns to the code,
// provided the field is enabled.
void TF_Produtos::consultarClassificacao(const ClassificacaoProduto& c)
{
    auto* codigo = static_cast<QLineEdit*>(m_controles.value(QString::fromLatin1(c.controle)));
    const QString campoCodigo = QString::fromLatin1(c.prefixo) + QStringLiteral("CODIGO");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QString::fromLatin1(c.consulta), {}, { campoCodigo } });
    if (r.resultado == ResultadoOK) {
        // The name is read again from the table: the row may have gone since the look-up listed it.
        codigo->setText(r.campos.value(campoCodigo).toString().trimmed());
        // A chosen code that no longer has a name is reported, but it remains in the field, so the
        // user sees which one it was. The first tab is shown because the classification fields are
        // there.
        if (nomeClassificacao(c, codigo->text()).isEmpty()) {
            ExibeMsg(QString::fromUtf8(c.naoEncontrado), QString::fromUtf8(c.tituloNaoEncontrado), MsgErro);
            Paginas->setCurrentIndex(0);
        }
    }
    if (codigo->isEnabled())
        codigo->setFocus();
}

// Creates a combo with fixed items and registers it like campo does. Where the first item is
// blank, as in the type and tax lists, index 0 means "nothing chosen", which is what definirTexto
// selects for an unknown value.
QComboBox* TF_Produtos::lista(const char* nome, const QString& rotulo, QWidget* pagina, const QStringList& itens)
{
    auto* combo = new QComboBox(pagina);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->addItems(itens);
    m_controles.insert(combo->objectName(), combo);
    static_cast<QFormLayout*>(pagina->layout())->addRow(rotulo, combo);
    return combo;
}

// Adds a checkbox on a row of its own. Its value travels through texto and definirTexto as S or N,
// so the callers compare with those letters instead of asking the widget.
QCheckBox* TF_Produtos::marca(const char* nome, const QString& rotulo, QWidget* pagina)
{
    auto* caixa = new QCheckBox(rotulo, pagina);
    caixa->setObjectName(QString::fromLatin1(nome));
    m_controles.insert(caixa->objectName(), caixa);
    static_cast<QFormLayout*>(pagina->layout())->addRow(caixa);
    return caixa;
}

// Reads a control by object name, whatever its kind: the text of an edit box, the current item of
// a combo, S or N for a checkbox. An unknown name or another kind of widget gives an empty string,
// so a misspelled name shows up as an empty field and not as an error.
QString TF_Produtos::texto(const char* nome) const
{
    QWidget* w = m_controles.value(QString::fromLatin1(nome));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* m = qobject_cast<QCheckBox*>(w))
        return m->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    return {};
}

// Writes a control by object name, the counterpart of texto. A name that is not registered is
// ignored silently. For a checkbox, S ticks it and anything else, empty included, clears it.
void TF_Produtos::definirTexto(const char* nome, const QString& valor)
{
    QWidget* w = m_controles.value(QString::fromLatin1(nome));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(valor);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // An exact match wins. Otherwise the first item that begins with the value's first three
        // characters is taken, as long as the value is not longer than the item. So a stored 102
        // selects the item whose text starts with 102 and goes on with its description. The loop
        // stops at the first hit because i is then no longer negative.
        int i = c->findText(valor);
        for (int j = 0; i < 0 && !valor.isEmpty() && j < c->count(); ++j)
            if (c->itemText(j).startsWith(valor.left(3)) && !c->itemText(j).isEmpty()
                && valor.size() <= c->itemText(j).size())
                i = j;
        // With no match i is still -1 and the first item is chosen, so the combo does not keep the
        // previous product's choice.
        c->setCurrentIndex(std::max(i, 0));
    } else if (auto* m = qobject_cast<QCheckBox*>(w)) {
        m->setChecked(valor == QLatin1String("S"));
    }
}

// Takes a snapshot of the screen as a product, without changing anything or checking values. The
// save, the delete, the price calculation and the clone start from it. A field added to mostrar
// has to be added here as well, or its value is lost on the way back.
RegistroProduto TF_Produtos::registro() const
{
    RegistroProduto p;
    p.codigo = texto("C_Cod");
    p.nome = texto("C_Nome");
    p.tipo = texto("C_Tipo");
    p.unidade = texto("C_Unidade");
    p.grupo = texto("C_Grupo");
    p.subGrupo = texto("C_SubG");
    p.fornecedor = texto("C_Forn");
    p.grupoComissao = texto("C_GrComissao");
    p.tamanho = texto("CB_Tamanho");
    p.codigoBarra = texto("C_CodBarra");
    p.codigoFabricante = texto("C_Fabric");
    p.precoCompra = decimalDaTela(texto("C_PcoCompra"));
    p.precoCompraDolar = decimalDaTela(texto("C_CompraDolar"));
    p.custo = decimalDaTela(texto("C_Custo"));
    p.custoMedio = decimalDaTela(texto("C_PMedio"));
    p.estoque = decimalDaTela(texto("C_Estoque"));
    // The stock as it was when the product was shown, kept by mostrar in a property of the edit
    // box. It travels beside the stock now on screen, so the two can be compared later. If the
    // property was never set, value gives a default Decimal.
    p.estoqueCarregado = m_controles.value(QStringLiteral("C_Estoque"))->property("carregado").value<Decimal>();
    const QWidget* estoque = m_controles.value(QStringLiteral("C_Estoque"));
    // The stock counts as released when the field is enabled and either the product is new or the
    // property "liberado" was set. editando puts that property back to false at each change of
    // mode, so a release does not carry over to the next product.
    p.estoqueLiberado = estoque->isEnabled() && (m_modo == kModoInsercao || estoque->property("liberado").toBool());
    p.estoqueMinimo = decimalDaTela(texto("C_Est_Min"));
    p.estoqueMaximo = decimalDaTela(texto("C_Est_Max"));
    p.peso = decimalDaTela(texto("C_Peso"));
    p.desativado = texto("C_Desat") == QLatin1String("S");
    p.obs1 = texto("EditObs1");
    p.obs2 = texto("EditObs2");
    p.sugestao = texto("C_Sugestao");
    p.endereco = texto("C_Endereco");
    p.pesquisa1 = texto("C_Consulta1");
    p.pesquisa2 = texto("C_Consulta2");
    p.produtoBaixa = texto("C_CodigoProdBaixa");
    p.quantidadeBaixa = decimalDaTela(texto("C_QtdeBaixa"));
    p.fracionarQuantidade = texto("C_FracionarQtde") == QLatin1String("S");
    p.taxaDeServico = texto("C_PossuiTaxaDeServico") == QLatin1String("S");
    p.ncm = texto("C_CodigoMercosul");
    p.classeFiscal = texto("C_Clas_Fiscal");
    p.cstDentro = texto("CB_CST_PARA_DENTRO");
    p.cstFora = texto("CB_CST_PARA_FORA");
    p.csosnDentro = texto("CB_CSOSN_PARA_DENTRO");
    p.csosnFora = texto("CB_CSOSN_PARA_FORA");
    p.cfopDentro = texto("C_CFOP_Para_Dentro");
    p.cfopFora = texto("C_CFOP_Para_Fora");
    p.cfopExterior = texto("C_CFOP_Para_Exterior");
    p.aliquotaIcmsInterna = texto("RE_Aliq_ICMS_Interna");
    p.aliquotaIpi = decimalDaTela(texto("C_Percent_IPI"));
    p.reducaoBaseIcms = decimalDaTela(texto("C_Indice_ou_Vr_Reduc_BC"));
    p.aliquotaFcp = decimalDaTela(texto("C_Aliq_FCP"));
    p.incideFcp = texto("chkIncideFCP") == QLatin1String("S");
    p.monofasico = texto("chkMonofasico") == QLatin1String("S");
    p.enviarCodigoBarraSefaz = texto("CB_Enviar_CodBar_Sefaz") == QLatin1String("S");
    p.nuncaAtualizarNcm = texto("C_Nunca_Atualizar_NCM") == QLatin1String("S");
    p.beneficioFiscal = texto("edCodBenef");
    // The image has no edit box of its own; its text is read back from the tooltip of the picture.
    p.imagem = ImagemProduto->toolTip();
    // The final costs have no control on the form. They are kept in m_custosFinais, filled by
    // mostrar and replaced by BtnCalcClick, and join the product here.
    p.custosFinais = m_custosFinais;
    const auto celula = [](const QTableWidget* grade, int linha, int coluna) {
        const QTableWidgetItem* item = grade->item(linha, coluna);
        return item ? item->text() : QString();
    };
    // A price row with neither group nor price is skipped, even if it has a margin, so blank rows
    // at the end of the grid are not taken as prices. A row with one of the two is kept and left
    // for the validation to judge.
    for (int linha = 0; linha < GridPrecos->rowCount(); ++linha) {
        if (celula(GridPrecos, linha, ColGrupo).isEmpty() && celula(GridPrecos, linha, ColVenda).isEmpty())
            continue;
        LinhaPrecoProduto preco { celula(GridPrecos, linha, ColGrupo),
            decimalDaTela(celula(GridPrecos, linha, ColVenda)), decimalDaTela(celula(GridPrecos, linha, ColMargem)) };
        preco.nomeGrupo = celula(GridPrecos, linha, ColNomeGrupo);
        preco.chave = celula(GridPrecos, linha, ColChave);
        preco.filialDescricao = celula(GridPrecos, linha, ColFilial);
        // The branch number is kept in the cell's user data, while the cell's text is only its
        // description. Without that data the row keeps the default value of filial, so a row
        // without a branch can be told from one that has it.
        if (const QTableWidgetItem* filial = GridPrecos->item(linha, ColFilial);
            filial && !filial->data(Qt::UserRole).isNull())
            preco.filial = filial->data(Qt::UserRole).toInt();
        p.precos.push_back(std::move(preco));
    }
    // Rows without a code are not part of the composition.
    for (int linha = 0; linha < DBGrid_SubProduto->rowCount(); ++linha) {
        // Column 0 holds the code, column 1 the description and column 2 the quantity as typed.
        // The code is trimmed first, so a row with only spaces in it counts as having no code.
        const QString codigo = celula(DBGrid_SubProduto, linha, 0).trimmed();
        if (!codigo.isEmpty())
            p.subProdutos.push_back(
                { codigo, decimalDaTela(celula(DBGrid_SubProduto, linha, 2)), celula(DBGrid_SubProduto, linha, 1) });
    }
    return p;
}

// Puts a product on the screen, the counterpart of registro, without touching m_modo. Setting the
// codes fires their textChanged handlers, which look up the names. carregar, limpar and the clone
// use it, so it must write a value for empty fields too; otherwise something of the previous
// product would stay behind.
void TF_Produtos::mostrar(const RegistroProduto& p)
{
    m_custosFinais = p.custosFinais;
    definirTexto("C_Cod", p.codigo);
    definirTexto("C_Nome", p.nome);
    definirTexto("C_Tipo", p.tipo);
    escolherUnidade(p.unidade);
    definirTexto("C_Grupo", p.grupo);
    definirTexto("C_SubG", p.subGrupo);
    definirTexto("C_Forn", p.fornecedor);
    definirTexto("C_GrComissao", p.grupoComissao);
    definirTexto("CB_Tamanho", p.tamanho);
    definirTexto("C_CodBarra", p.codigoBarra);
    definirTexto("C_Fabric", p.codigoFabricante);
    definirTexto("C_PcoCompra", decimalNaTela(p.precoCompra));
    definirTexto("C_CompraDolar", decimalNaTela(p.precoCompraDolar));
    definirTexto("C_Custo", decimalNaTela(p.custo));
    definirTexto("C_PMedio", decimalNaTela(p.custoMedio));
    definirTexto("C_Estoque", decimalNaTela(p.estoque));
    // Kept apart from the visible text, because the user may change the stock on screen while the
    // value it was loaded with is still needed. registro reads this property back.
    m_controles.value(QStringLiteral("C_Estoque"))->setProperty("carregado", QVariant::fromValue(p.estoqueCarregado));
    definirTexto("C_Est_Min", decimalNaTela(p.estoqueMinimo));
    definirTexto("C_Est_Max", decimalNaTela(p.estoqueMaximo));
    definirTexto("C_Peso", decimalNaTela(p.peso));
    definirTexto("C_Desat", p.desativado ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("EditObs1", p.obs1);
    definirTexto("EditObs2", p.obs2);
    definirTexto("C_Sugestao", p.sugestao);
    definirTexto("C_Endereco", p.endereco);
    definirTexto("C_Consulta1", p.pesquisa1);
    definirTexto("C_Consulta2", p.pesquisa2);
    definirTexto("C_CodigoProdBaixa", p.produtoBaixa);
    definirTexto("C_QtdeBaixa", decimalNaTela(p.quantidadeBaixa));
    definirTexto("C_FracionarQtde", p.fracionarQuantidade ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("C_PossuiTaxaDeServico", p.taxaDeServico ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("C_CodigoMercosul", p.ncm);
    definirTexto("C_Clas_Fiscal", p.classeFiscal);
    definirTexto("CB_CST_PARA_DENTRO", p.cstDentro);
    definirTexto("CB_CST_PARA_FORA", p.cstFora);
    definirTexto("CB_CSOSN_PARA_DENTRO", p.csosnDentro);
    definirTexto("CB_CSOSN_PARA_FORA", p.csosnFora);
    definirTexto("C_CFOP_Para_Dentro", p.cfopDentro);
    definirTexto("C_CFOP_Para_Fora", p.cfopFora);
    definirTexto("C_CFOP_Para_Exterior", p.cfopExterior);
    definirTexto("RE_Aliq_ICMS_Interna", p.aliquotaIcmsInterna);
    definirTexto("C_Percent_IPI", decimalNaTela(p.aliquotaIpi));
    definirTexto("C_Indice_ou_Vr_Reduc_BC", decimalNaTela(p.reducaoBaseIcms));
    definirTexto("C_Aliq_FCP", decimalNaTela(p.aliquotaFcp));
    definirTexto("chkIncideFCP", p.incideFcp ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("chkMonofasico", p.monofasico ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("CB_Enviar_CodBar_Sefaz", p.enviarCodigoBarraSefaz ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("C_Nunca_Atualizar_NCM", p.nuncaAtualizarNcm ? QStringLiteral("S") : QStringLiteral("N"));
    definirTexto("edCodBenef", p.beneficioFiscal);
    mostrarImagem(p.imagem.trimmed(), Arquivo_Imagem_Produto(p.imagem));
    mostrarPrecos(p.precos);
    mostrarComposicao(p.subProdutos);
    definirTexto("C_NomeProdBaixa", p.nomeProdutoBaixa);
}

// Shows an empty product with the defaults for a new one. Since it goes through mostrar, the price
// grid, the composition and the final costs are replaced too. It does not change the mode; callers
// combine it with editando.
void TF_Produtos::limpar()
{
    RegistroProduto vazio;
    vazio.enviarCodigoBarraSefaz = true;
    // The FCP and single-phase boxes keep their state.
    vazio.incideFcp = texto("chkIncideFCP") == QLatin1String("S");
    vazio.monofasico = texto("chkMonofasico") == QLatin1String("S");
    // The service charge starts ticked unless the setting holds exactly NENHUM once spaces are
    // trimmed. An empty setting therefore also ticks it.
    vazio.taxaDeServico
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-COD_PROD_REF_SERVICO_GARCON"), false)
              .trimmed()
        != QLatin1String("NENHUM");
    mostrar(vazio);
    lbClon->clear();
}

// Switches the form between browsing and typing, and is the place where m_modo is assigned. It
// first enables or disables the registered controls in bulk and then applies the exceptions, so
// the exceptions must stay after that loop or it would undo them. modo is ignored when sim is
// false.
void TF_Produtos::editando(bool sim, const QString& modo)
{
    m_modo = sim ? modo : QString();
    for (QWidget* controle : std::as_const(m_controles))
        controle->setEnabled(sim);
    // The code stays enabled while browsing, so Enter on it can open the look-up. When an existing
    // product is edited it is read-only, since it identifies the row being saved; on insertion it
    // can be typed. BtnGravarClick uses this read-only state to decide whether the code's
    // characters need checking.
    C_Cod->setEnabled(true);
    C_Cod->setReadOnly(sim && modo != kModoInsercao);
    m_controles.value(QStringLiteral("C_Estoque"))->setEnabled(sim && modo == kModoInsercao);
    for (const char* nome : { "BtnGravar", "BtnCancelar" })
        m_botoes.value(QString::fromLatin1(nome))->setEnabled(sim);
    for (const char* nome : { "BtnNovo", "BtnExcluir", "BtnEditar", "BtnConsultar", "BtnFechar", "BtnDuplicarProd",
             "btnExcluirDefinitivo" })
        m_botoes.value(QString::fromLatin1(nome))->setEnabled(!sim);
    // Opened only by their own buttons while typing: the internal ICMS rate (technician password) and the
    // stock of an existing product (the stock tool).
    m_controles.value(QStringLiteral("RE_Aliq_ICMS_Interna"))->setEnabled(false);
    // Closes the stock again after an earlier release, and the next lines restore its label.
    // Without this, registro could report the stock of the next product as released.
    m_controles.value(QStringLiteral("C_Estoque"))->setProperty("liberado", false);
    if (auto* rotulo = findChild<QLabel*>(QStringLiteral("LbEstoq_da_Filial")))
        rotulo->setText(QStringLiteral("Estoq filial"));
    for (const char* nome : { "BtnInserir_Tamanho", "BtnExcluir_Tamanho", "Btn_Cons_NCM", "BtnAlterarICMS",
             "Btn_IncluirSubProduto", "Btn_ExcluirSubProduto", "BtnProduto", "BtnSubProduto",
             "Btn_Consultar_CFOP_Para_DENTRO_", "Btn_Consultar_CFOP_Para_FORA_", "Btn_Consultar_CFOP_Para_EXTERIOR_",
             "SpeedButton1", "Btn_BuscaImagemProduto", "BtnLimparImagem", "Btn_ConsGrupoProd", "Btn_ConsSubGrupoProd",
             "Btn_ConsGrupoComiss", "Btn_ConsForneced" })
        m_botoes.value(QString::fromLatin1(nome))->setEnabled(sim);
    // The stock button works only when an existing product is edited. On insertion the stock field
    // itself is already open.
    m_botoes.value(QStringLiteral("btn_Editar_Estoque"))->setEnabled(sim && modo == kModoEdicao);
    for (const char* nome :
        { "C_NomeGrupo", "C_NomeSubGrup", "C_Nome_for", "C_Descr_Comissao", "C_NomeProdBaixa", "C_NomeSubProdBaixa" })
        if (auto* nomeCampo = findChild<QLineEdit*>(QString::fromLatin1(nome)))
            nomeCampo->setReadOnly(true);
    // Runs after the bulk enabling, which would otherwise overwrite what it sets on the same
    // controls.
    camposPorRegraDoModo(sim);
    CorEdit(sim ? modo : QStringLiteral("DESABILITADO"));
    btMostrarPrecos->setEnabled(!sim);
    if (!sim)
        unidadesParaConsulta();
    CB_OutrasFuncoes->setEnabled(!sim);
    // The list, the search box and the extra functions are locked while typing, because moving to
    // another row would replace the unsaved data on screen.
    Grid_Produtos->setEnabled(!sim);
    C_ConsultarRapido->setEnabled(!sim);
}

// Brings the user to the field named by a check. The tab is changed first, when one is given, so
// that the field is visible when it receives the focus. An unknown field or a disabled control
// gets no focus, but the tab still changes.
void TF_Produtos::focar(const QString& campo, std::optional<int> aba)
{
    if (aba)
        Paginas->setCurrentIndex(*aba);
    if (QWidget* w = m_controles.value(controleDoCampo().value(campo)); w && w->isEnabled())
        w->setFocus();
}

void TF_Produtos::criarLista(QVBoxLayout* raiz)
{
    auto* busca = new QHBoxLayout;
    C_ConsultarRapido = new QLineEdit(this);
    C_ConsultarRapido->setObjectName(QStringLiteral("C_ConsultarRapido"));
    C_ConsultarRapido->setMaxLength(71);
    C_ConsultarRapido->setToolTip(QStringLiteral("Digite iniciais do nome, ex:  TEXTO1%TEXTO2 para pesquisar - Setas "
                                                 "do teclado para navegar - ENTER para Alterar"));
    busca->addWidget(C_ConsultarRapido, 1);
    busca->addWidget(new QLabel(QStringLiteral("<--- Digite iniciais do nome, ex:  TEXTO1%TEXTO2 para pesquisa\n<--- "
                                               "Setas do teclado para navegar - ENTER para Alterar"),
        this));
    cbMostrarDesativados = new QCheckBox(QStringLiteral("Mostrar Desativados"), this);
    busca->addWidget(cbMostrarDesativados);
    // The step is a small code shared with navegar: -1 and 1 move one row, while -2 and 2 jump to
    // the first and the last row.
    const struct {
        const char* nome;
        const char* legenda;
        int passo;
    } navegacao[] = { { "BtnPrimeiro", "|<", -2 }, { "BtnAnterior", "<", -1 }, { "BtnPosterior", ">", 1 },
        { "BtnUltimo", ">|", 2 } };
    for (const auto& n : navegacao) {
        auto* botao = new QToolButton(this);
        botao->setObjectName(QString::fromLatin1(n.nome));
        botao->setText(QString::fromLatin1(n.legenda));
        const int passo = n.passo;
        connect(botao, &QToolButton::clicked, this, [this, passo] { navegar(passo); });
        busca->addWidget(botao);
    }
    raiz->addLayout(busca);

    m_lista = new QSqlQueryModel(this);
    Grid_Produtos = new QTableView(this);
    Grid_Produtos->setObjectName(QStringLiteral("Grid_Produtos"));
    Grid_Produtos->setModel(m_lista);
    Grid_Produtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Produtos->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Produtos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Produtos->setMinimumHeight(150);
    // One delegate formats both price columns, 3 for the sale price and 4 for the cost. The
    // positions must agree with the columns selected by Sql_Navegador_Produtos and with the titles
    // in abrirLista.
    auto* precos = new FormatoNumerico(false, Grid_Produtos);
    Grid_Produtos->setItemDelegateForColumn(3, precos);
    Grid_Produtos->setItemDelegateForColumn(4, precos);
    raiz->addWidget(Grid_Produtos, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Um clique para consultar e duplo clique para editar o produto"), this));

    // The query runs again at each change of the search text. Clearing the box from code has the
    // same effect, but only if it held something, which is why BtnConsultarClick treats the empty
    // box apart.
    connect(C_ConsultarRapido, &QLineEdit::textChanged, this, [this] { abrirLista(); });
    aoEnterNoCampo(C_ConsultarRapido, [this] {
        // Enter edits the product shown in the form, not the first match as such: BtnEditarClick
        // works on the code in C_Cod. An empty list is ignored.
        if (m_lista->rowCount() > 0)
            BtnEditarClick();
    });
    connect(cbMostrarDesativados, &QCheckBox::toggled, this, [this] { abrirLista(); });
    connect(Grid_Produtos, &QTableView::doubleClicked, this, [this] {
        if (navegacaoPermitida())
            BtnEditarClick();
    });
    abrirLista();
}

// Runs the list's query with the search text in upper case and the choice about deactivated
// products. If the query cannot be prepared or executed, the method returns early and the previous
// list stays on screen. A successful load resets the model, so no row is current afterwards and
// callers that need one must select it.
void TF_Produtos::abrirLista()
{
    const ConsultaSql c
        = Sql_Navegador_Produtos(C_ConsultarRapido->text().toUpper(), cbMostrarDesativados->isChecked());
    QSqlQuery q(banco());
    if (!q.prepare(c.sql))
        return;
    for (const QVariant& v : c.valores)
        q.addBindValue(v);
    if (!q.exec())
        return;
    m_lista->setQuery(std::move(q));
    const char* const titulos[] = { "Código", "Nome", "Estoq Fil-1", "Pço1 Venda", "Pço Custo" };
    for (int i = 0; i < m_lista->columnCount(); ++i) {
        // The first five columns are shown with titles; further columns of the query stay in the
        // model but hidden.
        Grid_Produtos->setColumnHidden(i, i >= 5);
        if (i < 5)
            m_lista->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulos[i]));
    }
    Grid_Produtos->setColumnWidth(1, 360);
    // The selection model outlives the reloads, since the grid keeps the same model object. The
    // unique connection keeps repeated calls from adding the slot again, which would load a
    // product several times for one move.
    if (auto* selecao = Grid_Produtos->selectionModel())
        connect(
            selecao, &QItemSelectionModel::currentRowChanged, this, &TF_Produtos::aoMoverNaLista, Qt::UniqueConnection);
}

// Tells whether the user may leave the product on screen and, if one is being typed, says why not.
// Callers just stop on false, because the message has already been shown.
bool TF_Produtos::navegacaoPermitida()
{
    if (m_modo.isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Para navegar você deve gravar primeiro."), QStringLiteral("ERRO AO NAVEGAR"), MsgErro);
    return false;
}

// Moves the current row of the list; it does not load anything itself. The change of row fires
// aoMoverNaLista, which shows the product.
void TF_Produtos::navegar(int passo)
{
    if (!navegacaoPermitida() || m_lista->rowCount() == 0)
        return;
    // QSqlQueryModel may bring the rows in portions, so rowCount covers just those fetched so far.
    // Before the jump to the end the rest is fetched, otherwise "last" would be the last row of a
    // portion.
    if (passo == 2)
        while (m_lista->canFetchMore())
            m_lista->fetchMore();
    const int atual = Grid_Produtos->currentIndex().row();
    const int ultima = m_lista->rowCount() - 1;
    // Single steps are held inside the list: with 10 rows, a step of 1 from row 9 gives 10 and is
    // cut back to 9. With no current row atual is -1, so a step in either direction ends on row 0.
    const int linha = passo == -2 ? 0 : passo == 2 ? ultima : std::clamp(atual + passo, 0, ultima);
    Grid_Produtos->setCurrentIndex(m_lista->index(linha, 0));
}

// One wheel event moves one row, however large the turn; turning down goes to the next product.
// The mode is tested here, before navegar, so that the wheel is ignored quietly while typing
// instead of bringing up a message at each turn.
void TF_Produtos::wheelEvent(QWheelEvent* evento)
{
    const int giro = evento->angleDelta().y();
    if (giro != 0 && m_modo.isEmpty() && m_lista->rowCount() > 0)
        navegar(giro < 0 ? 1 : -1);
    evento->accept();
}

// Shows the product of the row that became current, with the code taken from column 0. While a
// product is being typed the move is ignored, so that a change in the list cannot overwrite the
// form.
void TF_Produtos::aoMoverNaLista(const QModelIndex& atual)
{
    if (!atual.isValid() || !m_modo.isEmpty())
        return;
    carregar(m_lista->data(m_lista->index(atual.row(), 0)).toString().trimmed());
}

// Reads a product from the database, shows it and returns the form to browsing. If the code does
// not exist, a message is given and the screen and mode stay as they were. Callers such as
// BtnGravarClick count on the return to browsing that happens here.
void TF_Produtos::carregar(const QString& codigo)
{
    const auto produto = Carrega_Produto(codigo);
    if (!produto) {
        ExibeMsg(QStringLiteral("Produto não encontrado."), QStringLiteral("CONSULTA DE PRODUTO"), MsgAviso);
        return;
    }
    mostrar(*produto);
    // The composition as loaded is remembered, because after a delete depoisDeExcluir needs the
    // old sub-products and the screen may no longer hold them.
    m_composicaoAntiga = produto->subProdutos;
    Mostra_Estoques_Filiais(produto->codigo.trimmed());
    editando(false, {});
    // The purchases are read here only if their tab is the one on screen, which spares that query
    // while the user runs through the list.
    if (Paginas->currentIndex() == 4)
        Carrega_Compras_Produto();
    setWindowTitle(
        QStringLiteral("Cad Produtos (F_Produtos). -> ") + C_Cod->text() + QStringLiteral(" - ") + texto("C_Nome"));
}

// Handles the form's shortcuts and returns true when the key has been used. Returning false lets
// the key go on to the focused control.
bool TF_Produtos::teclasProprias(QKeyEvent* evento)
{
    const struct {
        int tecla;
        void (TF_Produtos::*acao)();
    } teclas[] = {
        { Qt::Key_F12, &TF_Produtos::BtnGravarClick },
        { Qt::Key_F7, &TF_Produtos::BtnCancelarClick },
        { Qt::Key_F4, &TF_Produtos::BtnNovoClick },
        { Qt::Key_F3, &TF_Produtos::BtnExcluirClick },
        { Qt::Key_F6, &TF_Produtos::BtnEditarClick },
        { Qt::Key_F8, &TF_Produtos::BtnConsultarClick },
    };
    for (const auto& t : teclas)
        if (evento->key() == t.tecla && evento->modifiers() == Qt::NoModifier) {
            const QString botao = QString::fromLatin1(t.tecla == Qt::Key_F12 ? "BtnGravar"
                    : t.tecla == Qt::Key_F7                                  ? "BtnCancelar"
                    : t.tecla == Qt::Key_F4                                  ? "BtnNovo"
                    : t.tecla == Qt::Key_F3                                  ? "BtnExcluir"
                    : t.tecla == Qt::Key_F6                                  ? "BtnEditar"
                                                                             : "BtnConsultar");
            // A shortcut obeys its button: if the button is disabled the action does not run. The
            // key still counts as used, so F4 during typing does nothing at all and does not reach
            // the field.
            if (m_botoes.value(botao)->isEnabled())
                (this->*t.acao)();
            return true;
        }
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_Escape:
        // Escape goes back to the first tab, and only from there does it try to close the window.
        if (Paginas->currentIndex() != 0)
            Paginas->setCurrentIndex(0);
        else
            reject();
        return true;
    case Qt::Key_PageUp:
        navegar(-1);
        return true;
    case Qt::Key_PageDown:
        navegar(1);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End without Ctrl are left to the edit box, where they move the cursor.
        if (!ctrl)
            return false;
        navegar(evento->key() == Qt::Key_Home ? -2 : 2);
        return true;
    case Qt::Key_F5:
        Paginas->setCurrentIndex(0);
        GridPrecos->setFocus();
        return true;
    case Qt::Key_F11:
        C_ConsultarRapido->setFocus();
        return true;
    default:
        return false;
    }
}

// Common exit of the close button, Escape and the window's own close. Any mode other than browsing
// refuses it, so code that closes the form must call editando(false, {}) first.
void TF_Produtos::reject()
{
    // A product being typed is saved or cancelled first.
    if (!m_modo.isEmpty()) {
        ExibeMsg(QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a "
                                "janela"),
            QStringLiteral("ATENÇÃO"), MsgErro);
        return;
    }
    FormularioBase::reject();
}

void TF_Produtos::closeEvent(QCloseEvent* evento)
{
    if (!m_modo.isEmpty()) {
        // The close is refused, and reject is called just for its message: with m_modo set it
        // shows the warning and returns without closing.
        evento->ignore();
        reject();
        return;
    }
    FormularioBase::closeEvent(evento);
}

// Opens the product on screen for editing. Without a code nothing happens, and the default product
// is refused before the access right is even asked for. The units are prepared before editando,
// and the focus comes last because the name field is still disabled until then.
void TF_Produtos::BtnEditarClick()
{
    if (C_Cod->text().trimmed().isEmpty())
        return;
    if (C_Cod->text().trimmed() == kProdutoPadrao) {
        avisaProdutoPadrao();
        return;
    }
    if (!Verifica_Acesso(QStringLiteral("PRO_EDIT"), true))
        return;
    lbClon->clear();
    mostrarVisaoDaFilial();
    unidadesParaEditar(true);
    editando(true, kModoEdicao);
    m_avisoNomeLongo = true;
    m_controles.value(QStringLiteral("C_Nome"))->setFocus();
}

// Drops what was typed by reading the product again. The code is taken from the screen first, and
// its existence is tested before carregar: the code of a new product is not in the table yet, so
// the form is cleared instead of showing the "not found" message.
void TF_Produtos::BtnCancelarClick()
{
    lbClon->clear();
    m_avisoNomeLongo = false;
    const QString codigo = C_Cod->text().trimmed();
    editando(false, {});
    if (Carrega_Produto(codigo))
        carregar(codigo);
    else
        limpar();
}

void TF_Produtos::BtnConsultarClick()
{
    // The code is remembered before the look-up opens, so that the list can return to the same
    // product if nothing is chosen.
    const QString lembrado = C_Cod->text().trimmed();
    Paginas->setCurrentIndex(0);
    const QString campoCodigo = QStringLiteral("TabProdutosConsCODIGO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Produtos_PC"), {}, { campoCodigo } });
    const QString escolhido = r.campos.value(campoCodigo).toString().trimmed();
    if (r.resultado == ResultadoOK && !escolhido.isEmpty()) {
        m_avisoNomeLongo = false;
        limpar();
        // posicionarLista moves the row with the signals blocked, so the explicit carregar that
        // follows is the one load of the product.
        posicionarLista(escolhido);
        carregar(escolhido);
    } else {
        // Nothing chosen: the full list again, on the product that was shown.
        if (C_ConsultarRapido->text().isEmpty())
            abrirLista();
        else
            C_ConsultarRapido->clear(); // reopens the list
        posicionarLista(lembrado);
        // If the remembered product is not in the reopened list there is no current row, and the
        // form keeps what it showed.
        if (Grid_Produtos->currentIndex().isValid())
            carregar(m_lista->data(m_lista->index(Grid_Produtos->currentIndex().row(), 0)).toString().trimmed());
    }
    CB_OutrasFuncoes->setEnabled(m_botoes.value(QStringLiteral("BtnNovo"))->isEnabled());
}

// The list's current row moves to the product without showing it again (the caller shows it).
void TF_Produtos::posicionarLista(const QString& codigo)
{
    if (codigo.isEmpty())
        return;
    // The rows not fetched yet are brought in first, since the product may be beyond those already
    // in the model. A code that is not found leaves the current row as it is.
    while (m_lista->canFetchMore())
        m_lista->fetchMore();
    for (int linha = 0; linha < m_lista->rowCount(); ++linha)
        if (m_lista->data(m_lista->index(linha, 0)).toString().trimmed() == codigo) {
            // Blocks currentRowChanged for the time of the move; otherwise aoMoverNaLista would
            // load the product here and the caller would load it a second time.
            const QSignalBlocker bloqueio(Grid_Produtos->selectionModel());
            Grid_Produtos->setCurrentIndex(m_lista->index(linha, 0));
            Grid_Produtos->selectRow(linha);
            return;
        }
}

// Gravar's first checks on the form: the NCM's length, the tax situation against the inside CFOP, a zero
// internal ICMS rate (keep it, take the suggestion or type one) and an NCM missing from the NCM table
// (registered here, in a unit of work of its own, before the product's).
bool TF_Produtos::checagensAntesDeGravar()
{
    lbClon->clear();
    // Apostrophes are taken out of the name on the form itself. The product must therefore be read
    // by registro after this method, as BtnGravarClick does.
    definirTexto("C_Nome", texto("C_Nome").remove(QLatin1Char('\'')));
    const QString ncm = texto("C_CodigoMercosul").remove(QLatin1Char('_')).trimmed();
    if (const auto falha = Verifica_Tamanho_NCM(ncm)) {
        ExibeMsg(falha->mensagem, falha->titulo, MsgInformacao);
        return false;
    }
    const QString crt
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_CRT"), false);
    QString modo = QStringLiteral("COM_MSG");
    // Only the first three characters of the tax items are passed, that is the code without the
    // description. The user has been told already when this returns false, as the mode asks for
    // messages, and the save stops.
    if (!CST_CSOSN_Compativel_CFOP(modo, crt, texto("CB_CST_PARA_DENTRO").left(3),
            texto("CB_CSOSN_PARA_DENTRO").left(3), texto("C_CFOP_Para_Dentro").trimmed(), C_Cod->text()))
        return false;
    // With CRT 1 a zero rate passes without a question. For other values the user has to confirm
    // it, accept the suggested rate or type one.
    if (crt != QLatin1String("1") && Valor_Texto_Para_Float(texto("RE_Aliq_ICMS_Interna")).isZero()) {
        const auto sugestao = Sugere_Aliquota_ICMS_Interna();
        const QString titulo = QStringLiteral("ALÍQUOTA ZERADA");
        // Opens the rate field, which editando keeps disabled, and puts the focus on it. The
        // callers return false afterwards, so the user types the rate and starts the save again.
        const auto informar = [this] {
            Paginas->setCurrentIndex(2);
            QWidget* aliquota = m_controles.value(QStringLiteral("RE_Aliq_ICMS_Interna"));
            aliquota->setEnabled(true);
            aliquota->setFocus();
        };
        if (sugestao) {
            const QString taxa = sugestao->aliquota.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
            // The three buttons come back as different answers: RespNao uses the suggested rate,
            // RespSimTodos lets the user type one and ends the save, and the remaining answers
            // keep 0% and go on. A suggestion of zero is not written to the field.
            const int resposta = ExibeMsg(Pergunta_Aliquota_Zerada(sugestao), titulo, MsgPersonalizada, 16,
                QStringLiteral("Manter 0%|Arial|14|$00FFDBAE|ENTER|Clique para gravar com 0% de ICMS interno"),
                QStringLiteral("Usar ") + taxa + QStringLiteral("%|Arial|14|$00C1FFC1|F9|Clique para gravar com ")
                    + taxa + QStringLiteral("% de ICMS interno"),
                QStringLiteral("Informar Aliq.|Arial|14|$00A6D2FF|F12|Clique para informar você mesmo a alíquota"));
            if (resposta == RespNao && sugestao->aliquota > Decimal())
                definirTexto("RE_Aliq_ICMS_Interna", taxa);
            if (resposta == RespSimTodos) {
                informar();
                return false;
            }
        } else if (ExibeMsg(Pergunta_Aliquota_Zerada(sugestao), titulo + QStringLiteral("||"), MsgPergunta)
            == RespNao) {
            informar();
            return false;
        }
    }
    // A known NCM ends the checks here. What follows deals with one that is not in the table:
    // register it now, or return to the field.
    if (Descricao_NCM(ncm))
        return true;
    if (ExibeMsg(Pergunta_NCM_Nao_Cadastrado(), QStringLiteral("NCM NÃO CADASTRADO"), MsgPergunta) == RespNao) {
        focar(QStringLiteral("ncm"), 0);
        return false;
    }
    QString descricao;
    Exibe_DialogoBox(QStringLiteral("Descricao do NCM"), QStringLiteral("Informe a descricao do NCM"), texto("C_Nome"),
        1100, {}, false, false, {}, descricao);
    // The save goes on only if the NCM could be registered. AbortoSilencioso stops it without a
    // message; other errors are shown first.
    try {
        Cadastra_NCM_Pelo_Produto(ncm, descricao);
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), QStringLiteral("ERRO GRAVANDO NCM"),
            MsgErro);
        return false;
    }
    return true;
}

// Saves the product in stages that must keep their order: the search for an existing product on
// import, the checks on the form, the validation, the save itself, and then the quotes. Leaving at
// an early stage keeps the form in typing mode with the data intact, so the user can correct it
// and save again.
void TF_Produtos::BtnGravarClick()
{
    // A product typed for an invoice item that another registration already wrote: that one is handed back,
    // before any question of the save.
    const bool novoPelaImportacao = bAbertoPelaImportacao && m_modo == kModoInsercao && produtoJaCadastrado;
    if (novoPelaImportacao) {
        // Three results are possible: no value means the search failed and its message was shown,
        // an empty string means no such product exists and the save goes on, and a code means that
        // product is handed over instead.
        const std::optional<QString> existente = produtoJaCadastradoAgora(registro());
        if (!existente)
            return;
        if (!existente->isEmpty()) {
            entregaProdutoExistente(*existente);
            return;
        }
    }
    if (!checagensAntesDeGravar())
        return;
    // Read only now, because checagensAntesDeGravar may have changed the name and the ICMS rate on
    // the form.
    RegistroProduto produto = registro();
    // The characters are checked only when the code could be typed. An existing product's code is
    // read-only and passes as it is, and an empty code is left to the later steps.
    if (!C_Cod->isReadOnly() && !produto.codigo.trimmed().isEmpty()
        && !Valida_Caracteres_Codigo_Produto(maiusculas(produto.codigo.trimmed())))
        return;
    RespostasValidacao respostas;
    ResultadoValidacao validacao;
    // Validates until the product is accepted or the user gives up. A refusal that is only a
    // confirmation can be accepted, which records the answer in respostas and validates again from
    // the start; other refusals end the save.
    for (;;) {
        validacao = Valida_Produto(produto, m_modo, respostas);
        // After a confirmation the whole validation runs a second time and returns its earlier
        // warnings again. Those numbered up to 11 are then skipped, as the user has seen them,
        // while number 12 and above are still shown.
        for (const AchadoProduto& aviso : validacao.avisos)
            if (!respostas.codigosRepetidosAceitos || aviso.verificacao > 11)
                ExibeMsg(aviso.mensagem, aviso.titulo, aviso.tipoMsg);
        if (validacao.aceito())
            break;
        const AchadoProduto& recusa = *validacao.recusa;
        // The focus is set before the message, so that when the message closes the user is already
        // on the field to correct.
        focar(recusa.campo, recusa.aba ? std::optional<int>(static_cast<int>(*recusa.aba)) : std::nullopt);
        if (recusa.natureza == AchadoProduto::Natureza::Confirmacao) {
            if (ExibeMsg(recusa.mensagem, recusa.titulo, MsgPergunta) != RespSim)
                return;
            respostas.codigosRepetidosAceitos = true;
            continue;
        }
        ExibeMsg(recusa.mensagem, recusa.titulo, recusa.tipoMsg);
        // For a duplicated price the user may have the row removed at once. The save ends all the
        // same and has to be started again with the corrected grid.
        if (recusa.natureza == AchadoProduto::Natureza::PrecoDuplicado
            && ExibeMsg(QStringLiteral("Deseja excluir o venda duplicado?"), recusa.titulo, MsgPergunta) == RespSim)
            GridPrecos->removeRow(recusa.linhaPreco);
        return;
    }
    // The group-1 price before the save, for the quotes that hold the product.
    QSqlQuery antes = Executa_Select(
        QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1"),
        { produto.codigo });
    // It has to be read before Grava_Produto, which may replace the price. A product without a
    // group-1 price, such as a new one, counts with a default Decimal.
    const Decimal precoAntes = antes.next() ? decimalDoCampo(antes, 0) : Decimal();
    // For an import the search function goes along, so the save can still find a product
    // registered since the earlier search. Outside an import an empty function is passed.
    const ResultadoGravacaoProduto gravacao = Grava_Produto(
        produto, m_modo, validacao.custoAnterior, novoPelaImportacao ? produtoJaCadastrado : ProdutoJaCadastrado());
    if (!gravacao.produtoExistente.isEmpty()) {
        C_Cod->setText(produto.codigo);
        entregaProdutoExistente(gravacao.produtoExistente);
        return;
    }
    // Nothing was saved: the code held by the product is put on screen and the form stays in
    // typing mode. An empty message means there is nothing to tell the user.
    if (!gravacao.gravado) {
        C_Cod->setText(produto.codigo);
        if (!gravacao.mensagem.isEmpty())
            ExibeMsg(gravacao.mensagem, gravacao.titulo, MsgErro);
        return;
    }
    // The product is committed: the quotes are asked about afterwards, in their own unit of work.
    QString erro;
    Atualiza_Orcamentos_Produto(
        produto.codigo, validacao.custoAnterior, precoAntes,
        [](const QString& texto, const QString& titulo) { return ExibeMsg(texto, titulo, MsgPergunta) == RespSim; },
        &erro);
    // An error with the quotes is only reported. The product is already saved, so the method goes
    // on to show it.
    if (!erro.isEmpty())
        ExibeMsg(erro, kTituloErroOrcamento, MsgErro);
    lbClon->clear();
    Paginas->setCurrentIndex(0);
    abrirLista();
    // Reads the saved product back from the database and, through carregar, ends the typing mode.
    // This must come before devolveAImportacao, whose close would be refused while m_modo is set.
    carregar(produto.codigo);
    if (bAbertoPelaImportacao)
        devolveAImportacao(produto.codigo);
}

// Asks the import's function whether the item already has a product. An error is shown here and
// returned as no value, which keeps "could not look" apart from "found nothing".
std::optional<QString> TF_Produtos::produtoJaCadastradoAgora(const RegistroProduto& produto)
{
    try {
        TransacaoAvulsa consulta; // rolled back: it only looks
        return produtoJaCadastrado(produto, consulta.transacao());
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|O produto não foi gravado."),
            QStringLiteral("ERRO GRAVAR PRODUTO"), MsgErro);
        return std::nullopt;
    }
}

// Used when the imported item turns out to have a product already. It tells the user, drops the
// typed data, shows the existing product and returns it to the import.
void TF_Produtos::entregaProdutoExistente(const QString& codigo)
{
    ExibeMsg(
        QStringLiteral("O produto %1 - %2 já está cadastrado com o código de barras ou o código do fornecedor "
                       "deste item.|Nenhum produto novo foi gravado: o item será conciliado a este produto.")
            .arg(codigo,
                MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"))),
        QStringLiteral("Cadastrar Produto"), MsgInformacao);
    lbClon->clear();
    // Typing ends explicitly, without relying on carregar: that one leaves the mode alone when the
    // product is not found, and the window would then refuse to close.
    editando(false, {});
    Paginas->setCurrentIndex(0);
    abrirLista();
    carregar(codigo);
    devolveAImportacao(codigo);
}

// Hands the import the product as read from the database, not as typed. If it cannot be read or no
// callback was set, nothing is handed over, but the window closes all the same.
void TF_Produtos::devolveAImportacao(const QString& codigo)
{
    const std::optional<RegistroProduto> produto = Carrega_Produto(codigo);
    if (produto && aoGravarPelaImportacao)
        aoGravarPelaImportacao(*produto);
    close();
}

// Only fills the name and the barcode with the item's data. It neither clears the form nor changes
// the mode, so both must be right before the call.
void TF_Produtos::Preenche_Pela_Importacao(const QString& nome, const QString& codigoBarra)
{
    definirTexto("C_Nome", nome);
    definirTexto("C_CodBarra", codigoBarra);
}

// Deletes the product on screen. The rules of Verifica_Exclusao_Produto are checked before the
// access right and the confirmation, so the user is not asked about a delete that would be refused
// anyway. Each refusal leaves the form unchanged.
void TF_Produtos::BtnExcluirClick()
{
    lbClon->clear();
    const RegistroProduto produto = registro();
    if (const auto recusa = Verifica_Exclusao_Produto(produto.codigo.trimmed())) {
        Paginas->setCurrentIndex(0);
        ExibeMsg(recusa->mensagem, recusa->titulo, MsgErro);
        return;
    }
    Paginas->setCurrentIndex(0);
    if (!Verifica_Acesso(QStringLiteral("PRO_EXC"), true) || produto.codigo.trimmed().isEmpty())
        return;
    if (ExibeMsg(QStringLiteral("Deseja realmente excluir o produto |") + produto.nome + QLatin1Char('?'),
            QStringLiteral("EXCLUIR PRODUTO"), MsgPergunta)
        != RespSim)
        return;
    // A linked code that is no product is told; the delete goes on.
    if (const VinculoEstoque vinculo = Verifica_Vinculo_Estoque(produto.produtoBaixa); vinculo.mensagem) {
        ExibeMsg(vinculo.mensagem->mensagem, vinculo.mensagem->titulo, MsgErro);
        // A valid link to another product's stock stops the delete after the message. If there was
        // a message but no link, the notes tab is shown and the delete continues.
        if (vinculo.vinculado)
            return;
        Paginas->setCurrentIndex(1);
    }
    if (const auto erro = Exclui_Produto(produto.codigo.trimmed(), produto.nome)) {
        ExibeMsg(erro->mensagem, erro->titulo, MsgErro);
        return;
    }
    depoisDeExcluir();
}

// Common ending of both kinds of delete. The sub-products must be handled before the remembered
// composition is cleared.
void TF_Produtos::depoisDeExcluir()
{
    Exclui_SubProdutos_Sem_Uso(m_composicaoAntiga);
    m_composicaoAntiga.clear();
    limpar();
    // Back to browsing before a row is selected below, because aoMoverNaLista ignores moves while
    // m_modo is set. The selection then loads the first product; with an empty list the form stays
    // blank.
    editando(false, {});
    C_ConsultarRapido->clear();
    abrirLista();
    if (m_lista->rowCount() > 0)
        Grid_Produtos->setCurrentIndex(m_lista->index(0, 0));
}

// Deletes the product together with what depends on it, which needs a technician's authorisation
// besides the access right and the confirmation.
void TF_Produtos::btnExcluirDefinitivoClick()
{
    const RegistroProduto produto = registro();
    const QString codigo = produto.codigo.trimmed();
    if (!Verifica_Acesso(QStringLiteral("PRO_EXC"), true) || codigo.isEmpty())
        return;
    if (codigo == kProdutoPadrao) {
        avisaProdutoPadrao();
        return;
    }
    if (ExibeMsg(Pergunta_Exclusao_Definitiva(codigo, produto.nome, m_senhaTecnicaAceita),
            QStringLiteral("Produto - Exclusão Definitiva"), MsgPergunta)
        != RespSim)
        return;
    if (!m_senhaTecnicaAceita) {
        if (!Pede_Autorizacao_Tecnica(QStringLiteral("EXCLUIR DEFINITIVAMENTE O PRODUTO E SUAS DEPENDÊNCIAS ") + codigo
                + QStringLiteral(" - ") + produto.nome))
            return;
        // Remembered for as long as this form object exists, so further deletes skip the password.
        // The confirmation is still asked each time, and its text takes this flag into account.
        m_senhaTecnicaAceita = true;
    }
    if (const auto erro = Exclui_Produto_Definitivo(codigo, produto.nome)) {
        ExibeMsg(erro->mensagem, erro->titulo, MsgErro);
        return;
    }
    depoisDeExcluir();
}

void TF_Produtos::C_CustoExit()
{
    if (m_modo.isEmpty() || !guardaCodigoBarras("C_Custo", QStringLiteral("Preço de Custo em Real")))
        return;
    const Decimal custo = decimalDaTela(texto("C_Custo"));
    QSqlQuery q = Executa_Select(QStringLiteral("select PCO_CUSTO from PRODUTOS where CODIGO = ?"), { texto("C_Cod") });
    // The typed cost is compared with the stored one, so leaving the field without a change asks
    // nothing. A product not saved yet has no row and is compared with a default Decimal.
    const Decimal guardado = q.next() ? decimalDoCampo(q, 0) : Decimal();
    if (custo == guardado)
        return;
    if (ExibeMsg(QStringLiteral("Percebo que você alterou [Pço de Custo em real],|MSG-17102016203431|Deseja alterar "
                                "automaticamente o preço de venda com base no campo [%Lucrar] ?"),
            QStringLiteral("CUSTO ALTERADO"), MsgPergunta)
        != RespSim)
        return;
    // Rows without a margin keep their price.
    m_preenchendo = true;
    for (int linha = 0; linha < GridPrecos->rowCount(); ++linha) {
        const QTableWidgetItem* margem = GridPrecos->item(linha, ColMargem);
        if (!margem)
            continue;
        if (const auto preco = Preco_Pela_Margem(custo, decimalDaTela(margem->text())))
            GridPrecos->setItem(linha, ColVenda, new QTableWidgetItem(decimalNaTela(*preco)));
    }
    m_preenchendo = false;
}

void TF_Produtos::BtnCalcClick()
{
    // The Alterar button is enabled only while browsing, so its state serves as the test for
    // whether a product is being typed.
    if (m_botoes.value(QStringLiteral("BtnEditar"))->isEnabled()) {
        ExibeMsg(QStringLiteral("Primeiro você tem que clicar em alterar"), QStringLiteral("ATENÇÃO"), MsgErro);
        return;
    }
    const RegistroProduto p = registro();
    // No factor means that the two purchase prices, in real and in dollar, do not settle which one
    // to use; the calculation then stops with a message.
    const auto fator = Fator_Calculo_Preco(p.precoCompra, p.precoCompraDolar);
    if (!fator) {
        ExibeMsg(Mensagem_Preco_Compra_Ambiguo(), QStringLiteral("ERRO PREÇO DE COMPRA"), MsgErro);
        focar(QStringLiteral("C_PcoCompra"), 0);
        return;
    }
    if (p.precos.size() > 1)
        ExibeMsg(QStringLiteral("Vejo que você tem mais de um preço, então lembre-se : para calcular clique no preço "
                                "primeiro"),
            QStringLiteral("ATENÇÃO"), MsgErro);
    Paginas->setCurrentIndex(0);
    // Whether the product is already in the table. For one that is not, the calculation receives
    // an empty code instead of the one on screen.
    const bool guardado
        = !MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), p.codigo, QStringLiteral("CODIGO"))
               .isEmpty();
    Dados_Calculo_Preco dados;
    QList<LinhaCustoFinal> linhas;
    // Cancel leaves the form as it was.
    if (!Calcula_Preco_Venda(
            { guardado ? p.codigo : QString(), Chave_Preco_Grupo1(p.codigo), p.nome, *fator }, dados, &linhas))
        return;
    // Replaced only after the calculation was confirmed. They wait in m_custosFinais until
    // registro takes them along in the save.
    m_custosFinais.clear();
    for (const LinhaCustoFinal& l : linhas)
        m_custosFinais << l.item;
    // The result goes to the selected price row. With no row selected currentRow is -1 and the
    // first row is used; if the grid has no rows, price and margin are not written, but the
    // purchase price and cost below still are.
    const int linha = std::max(0, GridPrecos->currentRow());
    if (linha < GridPrecos->rowCount()) {
        m_preenchendo = true;
        GridPrecos->setItem(linha, ColVenda,
            new QTableWidgetItem(decimalNaTela(dados.Preco_Venda.arredondado(8, Arredondamento::MeioParaCima))));
        GridPrecos->setItem(linha, ColMargem, new QTableWidgetItem(decimalNaTela(dados.Perc_A_Lucrar)));
        m_preenchendo = false;
    }
    definirTexto("C_PcoCompra", decimalNaTela(dados.Pco_Compra));
    definirTexto("C_Custo", decimalNaTela(dados.Custo_Total));
}

// Starts a new product from the one on screen. It is read from the form and passed through
// Clona_Produto, and nothing is written to the database until the user saves. Without a code there
// is nothing to clone.
void TF_Produtos::BtnDuplicarProdClick()
{
    if (!Verifica_Acesso(QStringLiteral("PRO_NOVO"), true))
        return;
    mostrarVisaoDaFilial();
    const RegistroProduto origem = registro();
    if (origem.codigo.trimmed().isEmpty())
        return;
    const RegistroProduto clone = Clona_Produto(origem);
    mostrar(clone);
    unidadesParaEditar(false);
    lbClon->setText(Legenda_Clone(origem));
    // Insertion mode makes the code writable and the save treats the clone as a new product. The
    // steps that follow depend on it: the clone starts active even if its source was deactivated,
    // receives its own code, and the name field can now take the focus.
    editando(true, kModoInsercao);
    definirTexto("C_Desat", QStringLiteral("N"));
    codigoDoNovo();
    Paginas->setCurrentIndex(0);
    m_controles.value(QStringLiteral("C_Nome"))->setFocus();
}

} // namespace pellurix
