#include "registry/products/forms/TF_Produtos.h"

#include "registry/products/ComandosProduto.h"
#include "registry/products/GravacaoProduto.h"
#include "registry/products/ListaProdutos.h"
#include "registry/products/ValidacaoProduto.h"
#include "registry/products/forms/FormatoNumerico.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/CalculoPreco.h"
#include "shared/estoque/Orcamentos.h"
#include "shared/forms/TF_CalcPVe.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/CodigosProduto.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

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
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

// The four classification codes with their names beside them and their look-ups.
struct ClassificacaoProduto {
    const char* controle;
    const char* rotulo;
    const char* nome; // the name's control
    const char* tabela;
    const char* colunaNome;
    const char* consulta;
    const char* prefixo;
};

namespace {

// Controls of the fields the checks name.
const QHash<QString, QString>& controleDoCampo()
{
    static const QHash<QString, QString> mapa {
        { QStringLiteral("codigo"), QStringLiteral("C_Cod") },
        { QStringLiteral("nome"), QStringLiteral("C_Nome") },
        { QStringLiteral("codigoBarra"), QStringLiteral("C_CodBarra") },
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

const ClassificacaoProduto kClassificacoes[] = {
    { "C_Grupo", "Grupo/Dpto", "C_NomeGrupo", "GR_PROD", "NOME", "TF_Cons_GruposDeProdutos", "TabGr_ProdCons" },
    { "C_SubG", "Sub-Grupo", "C_NomeSubGrup", "SUBG_PR", "NOME", "TF_Cons_SubGruposDeProd", "TabSubG_PrCons" },
    { "C_Forn", "Cód Fornec.", "C_Nome_for", "FORNECE", "NOME", "TF_Cons_Fornece", "TabForneceCons" },
    { "C_GrComissao", "Grupo Comis.", "C_Descr_Comissao", "GR_COMISSAO", "DESCRICAO", "TF_Cons_GrDeComissao",
        "TabGrComiss" },
};

// The name of a classification code; empty when the code is none (a text that is no number included).
QString nomeClassificacao(const ClassificacaoProduto& c, const QString& codigo)
{
    bool numero = false;
    const qint64 valor = codigo.trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    return Consulta_Valor_SQL(
        QStringLiteral("select %1 from %2 where CODIGO = ?").arg(QLatin1String(c.colunaNome), QLatin1String(c.tabela)),
        { valor })
        .toString();
}

QString decimalNaTela(const Decimal& valor)
{
    return valor.toString(2).replace(QLatin1Char('.'), QLatin1Char(','));
}

Decimal decimalDaTela(const QString& texto)
{
    return Valor_Texto_Para_Float(texto);
}

const QStringList kCst { {}, QStringLiteral("000"), QStringLiteral("010"), QStringLiteral("020"), QStringLiteral("030"),
    QStringLiteral("040"), QStringLiteral("041"), QStringLiteral("050"), QStringLiteral("051"), QStringLiteral("060"),
    QStringLiteral("070"), QStringLiteral("090") };
const QStringList kCsosn { {}, QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"),
    QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"), QStringLiteral("300"), QStringLiteral("400"),
    QStringLiteral("500"), QStringLiteral("900") };

} // namespace

TF_Produtos::TF_Produtos(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Produtos"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Cadastro de produtos (F_Produtos)"));
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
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
        { "BtnFechar", "&Fechar-Esc", nullptr },
    };
    for (const auto& c : comandos) {
        auto* botao = new QToolButton(this);
        botao->setObjectName(QString::fromLatin1(c.nome));
        botao->setText(QString::fromUtf8(c.legenda));
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (c.acao)
            connect(botao, &QToolButton::clicked, this, c.acao);
        else
            connect(botao, &QToolButton::clicked, this, &QDialog::reject);
        botoes->addWidget(botao);
        m_botoes.insert(botao->objectName(), botao);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);

    Paginas = new QTabWidget(this);
    raiz->addWidget(Paginas);
    criarLista(raiz);
    auto* geral = new QWidget;
    auto* obs = new QWidget;
    auto* impostos = new QWidget;
    for (QWidget* pagina : { geral, obs, impostos })
        new QFormLayout(pagina);
    Paginas->addTab(geral, QStringLiteral("G&eral"));
    Paginas->addTab(obs, QStringLiteral("Obs, Sugestão..."));
    Paginas->addTab(impostos, QStringLiteral("Impostos, Imagem"));

    C_Cod = campo("C_Cod", QStringLiteral("Código"), geral);
    C_Cod->setMaxLength(12);
    connect(C_Cod, &QLineEdit::returnPressed, this, [this] {
        if (m_modo.isEmpty())
            BtnConsultarClick();
    });
    lbClon = new QLabel(geral);
    static_cast<QFormLayout*>(geral->layout())->addRow(lbClon);
    campo("C_Nome", QStringLiteral("Nome"), geral, 420)->setMaxLength(120);
    lista("C_Tipo", QStringLiteral("Tipo"), geral, { {}, QStringLiteral("PRODUTO"), QStringLiteral("SERVICO") });
    lista("C_Unidade", QStringLiteral("Unidade"), geral, {});
    for (const ClassificacaoProduto& c : kClassificacoes)
        classificacao(c, geral);
    lista("CB_Tamanho", QStringLiteral("Tamanho"), geral, {});
    campo("C_CodBarra", QStringLiteral("Código de barras"), geral)->setMaxLength(14);
    campo("C_Fabric", QStringLiteral("Código fábrica"), geral)->setMaxLength(16);
    campo("C_PcoCompra", QStringLiteral("Preço de compra"), geral);
    campo("C_CompraDolar", QStringLiteral("Compra em dólar"), geral);
    campo("C_Custo", QStringLiteral("Preço de custo"), geral);
    campo("C_PMedio", QStringLiteral("Custo médio"), geral);
    campo("C_Estoque", QStringLiteral("Estoq da filial"), geral);
    campo("C_Est_Min", QStringLiteral("Estoque mínimo"), geral);
    campo("C_Est_Max", QStringLiteral("Estoque máximo"), geral);
    campo("C_Peso", QStringLiteral("Peso (kg)"), geral);
    marca("C_Desat", QStringLiteral("Desativado"), geral);
    GridPrecos = new QTableWidget(0, 3, geral);
    GridPrecos->setObjectName(QStringLiteral("GridPrecos"));
    GridPrecos->setHorizontalHeaderLabels(
        { QStringLiteral("Grupo"), QStringLiteral("Pço Venda"), QStringLiteral("% Lucro") });
    GridPrecos->horizontalHeader()->setStretchLastSection(true);
    GridPrecos->setMinimumHeight(110);
    m_controles.insert(GridPrecos->objectName(), GridPrecos);
    static_cast<QFormLayout*>(geral->layout())->addRow(QStringLiteral("Preços"), GridPrecos);
    connect(static_cast<QLineEdit*>(m_controles.value(QStringLiteral("C_Custo"))), &QLineEdit::editingFinished, this,
        &TF_Produtos::C_CustoExit);
    BtnCalc = new QPushButton(QStringLiteral("Calc. Preço"), geral);
    BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
    connect(BtnCalc, &QPushButton::clicked, this, &TF_Produtos::BtnCalcClick);
    static_cast<QFormLayout*>(geral->layout())->addRow(QString(), BtnCalc);

    campo("EditObs1", QStringLiteral("Aplicação / Obs 1"), obs, 420)->setMaxLength(100);
    campo("EditObs2", QStringLiteral("Obs 2 / Descrição ANP"), obs, 420)->setMaxLength(100);
    campo("C_Sugestao", QStringLiteral("Sugestão"), obs, 300)->setMaxLength(40);
    campo("C_Endereco", QStringLiteral("Endereço"), obs)->setMaxLength(15);
    campo("C_Consulta1", QStringLiteral("Consulta 1"), obs)->setMaxLength(15);
    campo("C_Consulta2", QStringLiteral("Consulta 2 / Código ANP"), obs)->setMaxLength(15);
    campo("C_CodigoProdBaixa", QStringLiteral("Produto de vínculo do estoque"), obs)->setMaxLength(12);
    campo("C_QtdeBaixa", QStringLiteral("Quantidade baixada"), obs);
    marca("C_FracionarQtde", QStringLiteral("Fracionar quantidade"), obs);
    marca("C_PossuiTaxaDeServico", QStringLiteral("Possui taxa de serviço"), obs);

    campo("C_CodigoMercosul", QStringLiteral("NCM"), impostos)->setMaxLength(8);
    campo("C_Clas_Fiscal", QStringLiteral("Class. fiscal"), impostos)->setMaxLength(10);
    lista("CB_CST_PARA_DENTRO", QStringLiteral("CST dentro do estado"), impostos, kCst);
    lista("CB_CST_PARA_FORA", QStringLiteral("CST fora do estado"), impostos, kCst);
    lista("CB_CSOSN_PARA_DENTRO", QStringLiteral("CSOSN dentro do estado"), impostos, kCsosn);
    lista("CB_CSOSN_PARA_FORA", QStringLiteral("CSOSN fora do estado"), impostos, kCsosn);
    campo("C_CFOP_Para_Dentro", QStringLiteral("CFOP para dentro"), impostos, 80);
    campo("C_CFOP_Para_Fora", QStringLiteral("CFOP para fora"), impostos, 80);
    campo("C_CFOP_Para_Exterior", QStringLiteral("CFOP para exterior"), impostos, 80);
    campo("RE_Aliq_ICMS_Interna", QStringLiteral("Alíquota ICMS interna %"), impostos, 80);
    campo("C_Percent_IPI", QStringLiteral("Alíquota IPI %"), impostos, 80);
    campo("C_Indice_ou_Vr_Reduc_BC", QStringLiteral("Redução BC ICMS %"), impostos, 80);
    campo("C_Aliq_FCP", QStringLiteral("Alíquota FCP %"), impostos, 80);
    marca("chkIncideFCP", QStringLiteral("Incide FCP"), impostos);
    marca("chkMonofasico", QStringLiteral("Monofásico"), impostos);
    marca("CB_Enviar_CodBar_Sefaz", QStringLiteral("Enviar código de barras à SEFAZ"), impostos);
    marca("C_Nunca_Atualizar_NCM", QStringLiteral("Nunca atualizar o NCM nas compras"), impostos);
    campo("edCodBenef", QStringLiteral("Código benefício fiscal"), impostos)->setMaxLength(10);
    campo("ImagemProduto", QStringLiteral("Imagem"), impostos, 200)->setMaxLength(25);

    // Lists of the database, filled once.
    auto* unidades = static_cast<QComboBox*>(m_controles.value(QStringLiteral("C_Unidade")));
    unidades->addItem(QString());
    QSqlQuery medidas = Executa_Select(QStringLiteral("SELECT MEDIDA, NOME FROM MEDIDAS ORDER BY MEDIDA"));
    while (medidas.next())
        unidades->addItem(
            medidas.value(0).toString().leftJustified(6) + QStringLiteral(" - ") + medidas.value(1).toString());
    auto* tamanhos = static_cast<QComboBox*>(m_controles.value(QStringLiteral("CB_Tamanho")));
    tamanhos->addItem(QString());
    QSqlQuery t = Executa_Select(QStringLiteral("SELECT TAMANHO FROM TAMANHOS ORDER BY TAMANHO"));
    while (t.next())
        tamanhos->addItem(t.value(0).toString());

    editando(false, {});
    resize(760, 640);
}

QLineEdit* TF_Produtos::campo(const char* nome, const QString& rotulo, QWidget* pagina, int largura)
{
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setMaximumWidth(largura * 2);
    m_controles.insert(edit->objectName(), edit);
    static_cast<QFormLayout*>(pagina->layout())->addRow(rotulo, edit);
    return edit;
}

void TF_Produtos::classificacao(const ClassificacaoProduto& c, QWidget* pagina)
{
    auto* codigo = new QLineEdit(pagina);
    codigo->setObjectName(QString::fromLatin1(c.controle));
    codigo->setMaximumWidth(90);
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
    connect(codigo, &QLineEdit::textChanged, nome,
        [c, nome](const QString& texto) { nome->setText(nomeClassificacao(c, texto)); });
    // Enter on a code that is none opens the look-up.
    connect(codigo, &QLineEdit::returnPressed, this, [this, c, codigo, nome] {
        if (m_modo.isEmpty() || !nome->text().isEmpty())
            return;
        const QString prefixo = QString::fromLatin1(c.prefixo);
        const QString campoCodigo = prefixo + QStringLiteral("CODIGO");
        const RespostaConsulta r
            = Abre_Consulta(PedidoConsulta { QString::fromLatin1(c.consulta), {}, { campoCodigo } });
        if (r.resultado == ResultadoOK)
            codigo->setText(r.campos.value(campoCodigo).toString().trimmed());
        codigo->setFocus();
    });
}

QComboBox* TF_Produtos::lista(const char* nome, const QString& rotulo, QWidget* pagina, const QStringList& itens)
{
    auto* combo = new QComboBox(pagina);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->addItems(itens);
    m_controles.insert(combo->objectName(), combo);
    static_cast<QFormLayout*>(pagina->layout())->addRow(rotulo, combo);
    return combo;
}

QCheckBox* TF_Produtos::marca(const char* nome, const QString& rotulo, QWidget* pagina)
{
    auto* caixa = new QCheckBox(rotulo, pagina);
    caixa->setObjectName(QString::fromLatin1(nome));
    m_controles.insert(caixa->objectName(), caixa);
    static_cast<QFormLayout*>(pagina->layout())->addRow(caixa);
    return caixa;
}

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

void TF_Produtos::definirTexto(const char* nome, const QString& valor)
{
    QWidget* w = m_controles.value(QString::fromLatin1(nome));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(valor);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        int i = c->findText(valor);
        for (int j = 0; i < 0 && !valor.isEmpty() && j < c->count(); ++j)
            if (c->itemText(j).startsWith(valor.left(3)) && !c->itemText(j).isEmpty()
                && valor.size() <= c->itemText(j).size())
                i = j;
        c->setCurrentIndex(std::max(i, 0));
    } else if (auto* m = qobject_cast<QCheckBox*>(w)) {
        m->setChecked(valor == QLatin1String("S"));
    }
}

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
    p.estoqueCarregado = m_controles.value(QStringLiteral("C_Estoque"))->property("carregado").value<Decimal>();
    p.estoqueLiberado = m_controles.value(QStringLiteral("C_Estoque"))->isEnabled() && m_modo == kModoInsercao;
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
    p.imagem = texto("ImagemProduto");
    p.custosFinais = m_custosFinais;
    for (int linha = 0; linha < GridPrecos->rowCount(); ++linha) {
        const auto celula = [&](int coluna) {
            const QTableWidgetItem* item = GridPrecos->item(linha, coluna);
            return item ? item->text() : QString();
        };
        if (celula(0).isEmpty() && celula(1).isEmpty())
            continue;
        p.precos.push_back({ celula(0), decimalDaTela(celula(1)), decimalDaTela(celula(2)) });
    }
    return p;
}

void TF_Produtos::mostrar(const RegistroProduto& p)
{
    m_custosFinais = p.custosFinais;
    definirTexto("C_Cod", p.codigo);
    definirTexto("C_Nome", p.nome);
    definirTexto("C_Tipo", p.tipo);
    definirTexto("C_Unidade", p.unidade);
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
    definirTexto("ImagemProduto", p.imagem);
    GridPrecos->setRowCount(0);
    for (const LinhaPrecoProduto& linha : p.precos) {
        const int r = GridPrecos->rowCount();
        GridPrecos->insertRow(r);
        GridPrecos->setItem(r, 0, new QTableWidgetItem(linha.grupo));
        GridPrecos->setItem(r, 1, new QTableWidgetItem(decimalNaTela(linha.preco)));
        GridPrecos->setItem(r, 2, new QTableWidgetItem(decimalNaTela(linha.margem)));
    }
    GridPrecos->insertRow(GridPrecos->rowCount()); // a blank line to type a new price
}

void TF_Produtos::limpar()
{
    RegistroProduto vazio;
    vazio.enviarCodigoBarraSefaz = true;
    vazio.incideFcp = true;
    mostrar(vazio);
    lbClon->clear();
}

void TF_Produtos::editando(bool sim, const QString& modo)
{
    m_modo = sim ? modo : QString();
    for (QWidget* controle : std::as_const(m_controles))
        controle->setEnabled(sim);
    C_Cod->setEnabled(true);
    C_Cod->setReadOnly(sim && modo != kModoInsercao);
    m_controles.value(QStringLiteral("C_Estoque"))->setEnabled(sim && modo == kModoInsercao);
    for (const char* nome : { "BtnGravar", "BtnCancelar" })
        m_botoes.value(QString::fromLatin1(nome))->setEnabled(sim);
    for (const char* nome : { "BtnNovo", "BtnExcluir", "BtnEditar", "BtnConsultar", "BtnFechar", "BtnDuplicarProd",
             "btnExcluirDefinitivo" })
        m_botoes.value(QString::fromLatin1(nome))->setEnabled(!sim);
}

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
    auto* precos = new FormatoNumerico(false, Grid_Produtos);
    Grid_Produtos->setItemDelegateForColumn(3, precos);
    Grid_Produtos->setItemDelegateForColumn(4, precos);
    raiz->addWidget(Grid_Produtos, 1);
    raiz->addWidget(new QLabel(QStringLiteral("Um clique para consultar e duplo clique para editar o produto"), this));

    connect(C_ConsultarRapido, &QLineEdit::textChanged, this, [this] { abrirLista(); });
    connect(C_ConsultarRapido, &QLineEdit::returnPressed, this, [this] {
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
        Grid_Produtos->setColumnHidden(i, i >= 5);
        if (i < 5)
            m_lista->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(titulos[i]));
    }
    Grid_Produtos->setColumnWidth(1, 360);
    if (auto* selecao = Grid_Produtos->selectionModel())
        connect(
            selecao, &QItemSelectionModel::currentRowChanged, this, &TF_Produtos::aoMoverNaLista, Qt::UniqueConnection);
}

bool TF_Produtos::navegacaoPermitida()
{
    if (m_modo.isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Para navegar você deve gravar primeiro."), QStringLiteral("ERRO AO NAVEGAR"), MsgErro);
    return false;
}

void TF_Produtos::navegar(int passo)
{
    if (!navegacaoPermitida() || m_lista->rowCount() == 0)
        return;
    if (passo == 2)
        while (m_lista->canFetchMore())
            m_lista->fetchMore();
    const int atual = Grid_Produtos->currentIndex().row();
    const int ultima = m_lista->rowCount() - 1;
    const int linha = passo == -2 ? 0 : passo == 2 ? ultima : std::clamp(atual + passo, 0, ultima);
    Grid_Produtos->setCurrentIndex(m_lista->index(linha, 0));
}

void TF_Produtos::aoMoverNaLista(const QModelIndex& atual)
{
    if (!atual.isValid() || !m_modo.isEmpty())
        return;
    carregar(m_lista->data(m_lista->index(atual.row(), 0)).toString().trimmed());
}

void TF_Produtos::carregar(const QString& codigo)
{
    const auto produto = Carrega_Produto(codigo);
    if (!produto) {
        ExibeMsg(QStringLiteral("Produto não encontrado."), QStringLiteral("CONSULTA DE PRODUTO"), MsgAviso);
        return;
    }
    mostrar(*produto);
    editando(false, {});
}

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
            if (m_botoes.value(botao)->isEnabled())
                (this->*t.acao)();
            return true;
        }
    const bool ctrl = evento->modifiers() & Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_Escape:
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
        evento->ignore();
        reject();
        return;
    }
    FormularioBase::closeEvent(evento);
}

void TF_Produtos::BtnNovoClick()
{
    if (!Verifica_Acesso(QStringLiteral("PRO_NOVO"), true))
        return;
    limpar();
    editando(true, kModoInsercao);
    Paginas->setCurrentIndex(0);
    m_controles.value(QStringLiteral("C_Nome"))->setFocus();
}

void TF_Produtos::BtnEditarClick()
{
    if (C_Cod->text().trimmed().isEmpty())
        return;
    if (C_Cod->text().trimmed() == kProdutoPadrao) {
        ExibeMsg(Mensagem_Produto_Padrao(), QStringLiteral("PRODUTO PADRÃO"), MsgErro);
        return;
    }
    if (!Verifica_Acesso(QStringLiteral("PRO_ALT"), true))
        return;
    lbClon->clear();
    editando(true, kModoEdicao);
    m_controles.value(QStringLiteral("C_Nome"))->setFocus();
}

void TF_Produtos::BtnCancelarClick()
{
    lbClon->clear();
    const QString codigo = C_Cod->text().trimmed();
    editando(false, {});
    if (Carrega_Produto(codigo))
        carregar(codigo);
    else
        limpar();
}

void TF_Produtos::BtnConsultarClick()
{
    const QString codigo = Localiza_CodigoProduto(C_Cod->text().trimmed());
    if (codigo.isEmpty()) {
        ExibeMsg(QStringLiteral("Produto não encontrado."), QStringLiteral("CONSULTA DE PRODUTO"), MsgAviso);
        return;
    }
    lbClon->clear();
    carregar(codigo);
}

void TF_Produtos::BtnGravarClick()
{
    RegistroProduto produto = registro();
    if (!C_Cod->isReadOnly() && !produto.codigo.trimmed().isEmpty()
        && !Valida_Caracteres_Codigo_Produto(maiusculas(produto.codigo.trimmed())))
        return;
    RespostasValidacao respostas;
    ResultadoValidacao validacao;
    for (;;) {
        validacao = Valida_Produto(produto, m_modo, respostas);
        for (const AchadoProduto& aviso : validacao.avisos)
            if (!respostas.codigosRepetidosAceitos || aviso.verificacao > 11)
                ExibeMsg(aviso.mensagem, aviso.titulo, aviso.tipoMsg);
        if (validacao.aceito())
            break;
        const AchadoProduto& recusa = *validacao.recusa;
        focar(recusa.campo, recusa.aba ? std::optional<int>(static_cast<int>(*recusa.aba)) : std::nullopt);
        if (recusa.natureza == AchadoProduto::Natureza::Confirmacao) {
            if (ExibeMsg(recusa.mensagem, recusa.titulo, MsgPergunta) != RespSim)
                return;
            respostas.codigosRepetidosAceitos = true;
            continue;
        }
        ExibeMsg(recusa.mensagem, recusa.titulo, recusa.tipoMsg);
        if (recusa.natureza == AchadoProduto::Natureza::PrecoDuplicado
            && ExibeMsg(QStringLiteral("Deseja excluir o venda duplicado?"), recusa.titulo, MsgPergunta) == RespSim)
            GridPrecos->removeRow(recusa.linhaPreco);
        return;
    }
    // The group-1 price before the save, for the quotes that hold the product.
    QSqlQuery antes = Executa_Select(
        QStringLiteral("select first 1 PRECO_VENDA from PCO_PROD where CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1"),
        { produto.codigo });
    const Decimal precoAntes = antes.next() ? decimalDoCampo(antes, 0) : Decimal();
    const ResultadoGravacaoProduto gravacao = Grava_Produto(produto, m_modo, validacao.custoAnterior);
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
    if (!erro.isEmpty())
        ExibeMsg(erro, kTituloErroOrcamento, MsgErro);
    lbClon->clear();
    Paginas->setCurrentIndex(0);
    abrirLista();
    carregar(produto.codigo);
}

void TF_Produtos::BtnExcluirClick()
{
    lbClon->clear();
    const RegistroProduto produto = registro();
    if (const auto recusa = Verifica_Exclusao_Produto(produto.codigo.trimmed(), produto.produtoBaixa)) {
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
    if (const auto erro = Exclui_Produto(produto.codigo.trimmed(), produto.nome)) {
        ExibeMsg(erro->mensagem, erro->titulo, MsgErro);
        return;
    }
    limpar();
    editando(false, {});
}

void TF_Produtos::btnExcluirDefinitivoClick()
{
    const RegistroProduto produto = registro();
    const QString codigo = produto.codigo.trimmed();
    if (!Verifica_Acesso(QStringLiteral("PRO_EXC"), true) || codigo.isEmpty())
        return;
    if (codigo == kProdutoPadrao) {
        ExibeMsg(Mensagem_Produto_Padrao(), QStringLiteral("PRODUTO PADRÃO"), MsgErro);
        return;
    }
    if (ExibeMsg(Pergunta_Exclusao_Definitiva(codigo, produto.nome, m_senhaTecnicaAceita),
            QStringLiteral("Produto - Exclusão Definitiva"), MsgPergunta)
        != RespSim)
        return;
    if (!m_senhaTecnicaAceita) {
        if (!Pede_Autorizacao_Tecnica(QStringLiteral("EXCLUIR DEFINITIVAMENTE O PRODUTO E SUAS DEPENDÊNCIAS ")
                + codigo + QStringLiteral(" - ") + produto.nome))
            return;
        m_senhaTecnicaAceita = true;
    }
    if (const auto erro = Exclui_Produto_Definitivo(codigo, produto.nome)) {
        ExibeMsg(erro->mensagem, erro->titulo, MsgErro);
        return;
    }
    limpar();
    editando(false, {});
}

void TF_Produtos::C_CustoExit()
{
    if (m_modo.isEmpty())
        return;
    const Decimal custo = decimalDaTela(texto("C_Custo"));
    QSqlQuery q = Executa_Select(QStringLiteral("select PCO_CUSTO from PRODUTOS where CODIGO = ?"), { texto("C_Cod") });
    const Decimal guardado = q.next() ? decimalDoCampo(q, 0) : Decimal();
    if (custo == guardado)
        return;
    if (ExibeMsg(QStringLiteral("Percebo que você alterou [Pço de Custo em real],|MSG-17102016203431|Deseja alterar "
                                "automaticamente o preço de venda com base no campo [%Lucrar] ?"),
            QStringLiteral("CUSTO ALTERADO"), MsgPergunta)
        != RespSim)
        return;
    // Rows without a margin keep their price.
    for (int linha = 0; linha < GridPrecos->rowCount(); ++linha) {
        const QTableWidgetItem* margem = GridPrecos->item(linha, 2);
        if (!margem)
            continue;
        if (const auto preco = Preco_Pela_Margem(custo, decimalDaTela(margem->text())))
            GridPrecos->setItem(linha, 1, new QTableWidgetItem(decimalNaTela(*preco)));
    }
}

void TF_Produtos::BtnCalcClick()
{
    if (m_botoes.value(QStringLiteral("BtnEditar"))->isEnabled()) {
        ExibeMsg(QStringLiteral("Primeiro você tem que clicar em alterar"), QStringLiteral("ATENÇÃO"), MsgErro);
        return;
    }
    const RegistroProduto p = registro();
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
    const bool guardado
        = !MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), p.codigo, QStringLiteral("CODIGO"))
               .isEmpty();
    Dados_Calculo_Preco dados;
    QList<LinhaCustoFinal> linhas;
    // Cancel leaves the form as it was.
    if (!Calcula_Preco_Venda(
            { guardado ? p.codigo : QString(), Chave_Preco_Grupo1(p.codigo), p.nome, *fator }, dados, &linhas))
        return;
    m_custosFinais.clear();
    for (const LinhaCustoFinal& l : linhas)
        m_custosFinais << l.item;
    const int linha = std::max(0, GridPrecos->currentRow());
    if (linha < GridPrecos->rowCount()) {
        GridPrecos->setItem(linha, 1,
            new QTableWidgetItem(decimalNaTela(dados.Preco_Venda.arredondado(8, Arredondamento::MeioParaCima))));
        GridPrecos->setItem(linha, 2, new QTableWidgetItem(decimalNaTela(dados.Perc_A_Lucrar)));
    }
    definirTexto("C_PcoCompra", decimalNaTela(dados.Pco_Compra));
    definirTexto("C_Custo", decimalNaTela(dados.Custo_Total));
}

void TF_Produtos::BtnDuplicarProdClick()
{
    if (!Verifica_Acesso(QStringLiteral("PRO_NOVO"), true))
        return;
    const RegistroProduto origem = registro();
    if (origem.codigo.trimmed().isEmpty())
        return;
    const RegistroProduto clone = Clona_Produto(origem);
    mostrar(clone);
    lbClon->setText(Legenda_Clone(origem));
    editando(true, kModoInsercao);
    Paginas->setCurrentIndex(0);
    m_controles.value(QStringLiteral("C_Nome"))->setFocus();
}

} // namespace pellurix
