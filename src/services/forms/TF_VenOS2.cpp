#include "services/forms/TF_VenOS2.h"

#include "platform/Relogio.h"
#include "sales/orders/fechamento/EditorPlanos.h"
#include "services/FechamentoOS.h"
#include "services/GravacaoOS.h"
#include "services/SituacaoOS.h"
#include "services/TotaisOS.h"
#include "services/forms/ModelosOS.h"
#include "services/forms/SaidaOS.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/produtos/LeituraCodigoBarras.h"
#include "shared/seguranca/Acesso.h"
#include "shared/vendas/DocumentoVenda.h"
#include "shared/vendas/SelecaoDocumento.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace pellurix {

namespace {
enum Aba { AbaItens, AbaCliente, AbaFechamento };

QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("###,##0.00"));
}

Decimal valorDoCampo(const QLineEdit* campo)
{
    return lerNumero(QString(campo->text()).remove(QLatin1Char('.'))).value_or(Decimal());
}

QLineEdit* campoTexto(QFormLayout* layout, const QString& rotulo, const QString& nome, int tamanho)
{
    auto* campo = new QLineEdit;
    campo->setObjectName(nome);
    if (tamanho > 0)
        campo->setMaxLength(tamanho);
    layout->addRow(rotulo, campo);
    return campo;
}

QPushButton* botao(QLayout* layout, const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
    return b;
}
} // namespace

TF_VenOS2::TF_VenOS2(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOS2"), QStringLiteral("CADASTRO"), pai)
    , m_itens(new ModeloItensOS(m_doc, this))
    , m_planos(new ModeloPlanosOS(m_doc, this))
{
    setWindowTitle(QStringLiteral("Consulta de OS(F_VenOS2)"));
    resize(1000, 517);
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(criarAbaItens(), QStringLiteral("Itens"));
    PageControl1->addTab(criarAbaCliente(), QStringLiteral("Cliente"));
    PageControl1->addTab(criarAbaFechamento(), QStringLiteral("Fechamento"));
    // The tabs change only through the screen's own buttons and keys.
    PageControl1->tabBar()->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    PreparaParaNovaOS();
}

TF_VenOS2::~TF_VenOS2() = default;

QWidget* TF_VenOS2::criarAbaItens()
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* barra = new QHBoxLayout;
    BtnProsseguirParaCli = botao(barra, QStringLiteral("Prosseg. F12"), QStringLiteral("BtnProsseguirParaCli"));
    BtnCancelarVenda = botao(barra, QStringLiteral("Cance&lar F7"), QStringLiteral("BtnCancelarVenda"));
    for (const auto& [texto, nome] :
        std::initializer_list<std::pair<const char*, const char*>> { { "&Novo F4", "BtnNovaVenda" },
            { "&Excluir F3", "BtnExcluir" }, { "&Alterar F6", "BtnAlterar" }, { "&Consultar F8", "BtnConsultar" },
            { "&Fechar O.S.", "BtnFecharOS" }, { "&Reabrir O.S.", "BtnReabrirOS" }, { "&Gravar O.S.", "BtnGravarOS" },
            { "Cont. Receb.", "BtnContReceb" }, { "&Quitar O.S.", "BtnQuitarOS" }, { "Cancel. Quit.", "BtnCancelQuit" },
            { "&Geren. NFCe", "BtnGerenciar_NFCe" } }) {
        QPushButton* b = botao(barra, QString::fromUtf8(texto), QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [this, nome = QString::fromLatin1(nome)] { acaoDoCiclo(nome); });
        acoesDoCiclo << b;
    }
    BtnCodigoBarras = botao(barra, QStringLiteral("Cód. Barras"), QStringLiteral("BtnCodigoBarras"));
    BtnCodigoBarras->setToolTip(QStringLiteral("Pesquisar Produto pelo Código de Barras"));
    connect(BtnProsseguirParaCli, &QPushButton::clicked, this, &TF_VenOS2::BtnProsseguirParaCliClick);
    connect(BtnCancelarVenda, &QPushButton::clicked, this, [this] {
        if (SairOS(m_doc))
            PreparaParaNovaOS();
    });
    connect(BtnCodigoBarras, &QPushButton::clicked, this, &TF_VenOS2::BtnCodigoBarrasClick);
    layout->addLayout(barra);

    DBGrid_Itens = new QTableView;
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    DBGrid_Itens->setModel(m_itens);
    DBGrid_Itens->setToolTip(QStringLiteral("Clique com o botão direito no ítem para ver as opções"));
    DBGrid_Itens->horizontalHeader()->setSectionResizeMode(ModeloItensOS::Descricao, QHeaderView::Stretch);
    DBGrid_Itens->setEditTriggers(
        QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    layout->addWidget(DBGrid_Itens);
    connect(DBGrid_Itens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TF_VenOS2::tecnicoDaLinha);
    DBGrid_Itens->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto acaoDaGrade = [this](const QString& texto, void (TF_VenOS2::*metodo)()) {
        auto* acao = new QAction(texto, DBGrid_Itens);
        connect(acao, &QAction::triggered, this, metodo);
        DBGrid_Itens->addAction(acao);
    };
    acaoDaGrade(QStringLiteral("Inserir linha em branco"), &TF_VenOS2::inserirLinhaEmBranco);
    acaoDaGrade(QStringLiteral("Novo Ítem"), &TF_VenOS2::novoItem);
    acaoDaGrade(QStringLiteral("Excluir ítem"), &TF_VenOS2::excluirItem);
    acaoDaGrade(QStringLiteral("Traço"), &TF_VenOS2::tracoNoItem);

    auto* rodape = new QHBoxLayout;
    C_CodTecnico = new QLineEdit;
    C_CodTecnico->setObjectName(QStringLiteral("C_CodTecnico"));
    C_NomeTecnico_Item = new QLineEdit;
    C_NomeTecnico_Item->setReadOnly(true);
    C_CodigoAndamentoOS = new QLineEdit;
    C_CodigoAndamentoOS->setObjectName(QStringLiteral("C_CodigoAndamentoOS"));
    C_NomeAndamentoOS = new QLineEdit;
    C_NomeAndamentoOS->setReadOnly(true);
    C_Observ1A = new QLineEdit;
    C_Observ1A->setReadOnly(true);
    C_Observ2A = new QLineEdit;
    C_Observ2A->setReadOnly(true);
    auto* observacoes = new QHBoxLayout;
    observacoes->addWidget(new QLabel(QStringLiteral("Obs Produto")));
    observacoes->addWidget(C_Observ1A);
    observacoes->addWidget(C_Observ2A);
    layout->addLayout(observacoes);
    rodape->addWidget(new QLabel(QStringLiteral("Profissional")));
    rodape->addWidget(C_CodTecnico);
    rodape->addWidget(C_NomeTecnico_Item);
    rodape->addWidget(new QLabel(QStringLiteral("Andamento")));
    rodape->addWidget(C_CodigoAndamentoOS);
    rodape->addWidget(C_NomeAndamentoOS);
    PainelPecas = new QLabel;
    PainelMaoDeObra = new QLabel;
    PainelTotal = new QLabel;
    rodape->addWidget(new QLabel(QStringLiteral("Valor Produtos :")));
    rodape->addWidget(PainelPecas);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Serviços :")));
    rodape->addWidget(PainelMaoDeObra);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total :")));
    rodape->addWidget(PainelTotal);
    layout->addLayout(rodape);
    connect(C_CodigoAndamentoOS, &QLineEdit::editingFinished, this, [this] {
        m_doc.andamento = C_CodigoAndamentoOS->text().trimmed().toInt();
        C_NomeAndamentoOS->setText(MostraCampo_Txt(QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"),
            QString::number(m_doc.andamento), QStringLiteral("NOME")));
    });
    connect(C_CodTecnico, &QLineEdit::editingFinished, this, &TF_VenOS2::saidaTecnico);
    return aba;
}

QWidget* TF_VenOS2::criarAbaCliente()
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* formulario = new QFormLayout;
    C_CPF_CGC = campoTexto(formulario, QStringLiteral("CNPJ - CPF"), QStringLiteral("C_CPF_CGC"), 18);
    C_CodCliente = campoTexto(formulario, QStringLiteral("Cód/Nome cliente"), QStringLiteral("C_CodCliente"), 7);
    C_NomeB = campoTexto(formulario, QStringLiteral("Nome"), QStringLiteral("C_NomeB"), 50);
    C_NomeFantasiaB = campoTexto(formulario, QStringLiteral("Nome Fantasia"), QStringLiteral("C_NomeFantasiaB"), 40);
    Cb_endereco = new QComboBox;
    Cb_endereco->addItems({ QStringLiteral("Cobrança"), QStringLiteral("Entrega") });
    formulario->addRow(QStringLiteral("Endereço de"), Cb_endereco);
    C_EnderecoB = campoTexto(formulario, QStringLiteral("Endereço"), QStringLiteral("C_EnderecoB"), 50);
    C_Numero_EndeB = campoTexto(formulario, QStringLiteral("Número"), QStringLiteral("C_Numero_EndeB"), 10);
    C_BairroB = campoTexto(formulario, QStringLiteral("Bairro"), QStringLiteral("C_BairroB"), 30);
    C_CidadeB = campoTexto(formulario, QStringLiteral("Cidade"), QStringLiteral("C_CidadeB"), 40);
    C_CodigoCidadeB = campoTexto(formulario, QStringLiteral("Cód Município"), QStringLiteral("C_CodigoCidadeB"), 7);
    C_Estado = campoTexto(formulario, QStringLiteral("Estado"), QStringLiteral("C_Estado"), 2);
    C_CepB = campoTexto(formulario, QStringLiteral("CEP"), QStringLiteral("C_CepB"), 0);
    C_CepB->setInputMask(QStringLiteral("99999-999"));
    C_Fone1 = campoTexto(formulario, QStringLiteral("Telefone 1"), QStringLiteral("C_Fone1"), 14);
    C_Fone2 = campoTexto(formulario, QStringLiteral("Telefone 2"), QStringLiteral("C_Fone2"), 14);
    C_InscEst = campoTexto(formulario, QStringLiteral("Insc. Est. / RG"), QStringLiteral("C_InscEst"), 25);
    C_Obs1 = campoTexto(formulario, QStringLiteral("Equipamento"), QStringLiteral("C_Obs1"), 0);
    C_Obs2 = campoTexto(formulario, QStringLiteral("Defeito"), QStringLiteral("C_Obs2"), 0);
    C_Data_Ped = campoTexto(formulario, QStringLiteral("Data"), QStringLiteral("C_Data_Ped"), 0);
    C_Data_Ped->setInputMask(QStringLiteral("99/99/9999"));
    C_HoraOS = campoTexto(formulario, QStringLiteral("Hora"), QStringLiteral("C_HoraOS"), 0);
    C_HoraOS->setInputMask(QStringLiteral("99:99:99"));
    C_CodVendedor = campoTexto(formulario, QStringLiteral("Vendedor"), QStringLiteral("C_CodVendedor"), 7);
    C_NomeVendedor = campoTexto(formulario, QStringLiteral("Nome do vendedor"), QStringLiteral("C_NomeVendedor"), 0);
    C_NomeVendedor->setReadOnly(true);
    CB_LocalOS = new QComboBox;
    CB_LocalOS->addItems({ QStringLiteral("Interna"), QStringLiteral("Externa") });
    formulario->addRow(QStringLiteral("Local O.S."), CB_LocalOS);
    layout->addLayout(formulario);
    auto* barra = new QHBoxLayout;
    connect(botao(barra, QStringLiteral("&Prosseg. F12"), QStringLiteral("ProsseguirParaFechamento")),
        &QPushButton::clicked, this, &TF_VenOS2::ProsseguirParaFechamentoClick);
    connect(botao(barra, QStringLiteral("&Voltar ESC"), QStringLiteral("BtnCancelar")), &QPushButton::clicked, this,
        &TF_VenOS2::VoltarClick);
    layout->addLayout(barra);
    connect(C_CodVendedor, &QLineEdit::editingFinished, this, &TF_VenOS2::saidaVendedor);
    connect(C_CodCliente, &QLineEdit::editingFinished, this, [this] {
        const int codigo = C_CodCliente->text().trimmed().toInt();
        if (codigo > 1 && codigo != m_doc.cliente.codigo)
            CarregaDadosDoClienteParaFormularioPed(codigo);
    });
    connect(Cb_endereco, &QComboBox::currentIndexChanged, this, [this] {
        m_doc.enderecoEntrega = Cb_endereco->currentIndex() == 1;
        if (m_doc.cliente.codigo > 1)
            CarregaDadosDoClienteParaFormularioPed(m_doc.cliente.codigo);
    });
    return aba;
}

QWidget* TF_VenOS2::criarAbaFechamento()
{
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* totais = new QFormLayout;
    C_TotalPecas = new QLabel;
    C_MaoDeObra = new QLabel;
    C_SubTotal = new QLabel;
    C_DescPerc = new QLineEdit;
    C_DescPerc->setObjectName(QStringLiteral("C_DescPerc"));
    C_DescVr = new QLineEdit;
    C_DescVr->setObjectName(QStringLiteral("C_DescVr"));
    C_TotalLiq = new QLabel;
    totais->addRow(QStringLiteral("Peças"), C_TotalPecas);
    totais->addRow(QStringLiteral("Serviços (+)"), C_MaoDeObra);
    totais->addRow(QStringLiteral("Desconto %"), C_DescPerc);
    totais->addRow(QStringLiteral("Sub-total"), C_SubTotal);
    totais->addRow(QStringLiteral("Desconto R$"), C_DescVr);
    totais->addRow(QStringLiteral("Total Líquido"), C_TotalLiq);
    layout->addLayout(totais);
    for (QLineEdit* campo : { C_DescPerc, C_DescVr })
        connect(campo, &QLineEdit::editingFinished, this, &TF_VenOS2::atualizarTotais);
    DBGrid_Planos = new QTableView;
    DBGrid_Planos->setObjectName(QStringLiteral("DBGrid_Planos"));
    DBGrid_Planos->setModel(m_planos);
    DBGrid_Planos->horizontalHeader()->setSectionResizeMode(ModeloPlanosOS::Nome, QHeaderView::Stretch);
    layout->addWidget(DBGrid_Planos);
    connect(m_planos, &QAbstractItemModel::dataChanged, this, [this] { DBGrid_Planos->viewport()->update(); });
    auto* barra = new QHBoxLayout;
    connect(botao(barra, QStringLiteral("&Gerar Parc."), QStringLiteral("B_Gerar_parcela")), &QPushButton::clicked,
        this, &TF_VenOS2::B_Gerar_parcelaClick);
    connect(botao(barra, QStringLiteral("&Excluir Parc."), QStringLiteral("sSpeedButton2")), &QPushButton::clicked,
        this, &TF_VenOS2::ExcluirParcelaClick);
    connect(botao(barra, QStringLiteral("Concluir F12"), QStringLiteral("Concluir")), &QPushButton::clicked, this,
        &TF_VenOS2::ConcluirClick);
    connect(botao(barra, QStringLiteral("&Voltar ESC"), QStringLiteral("B_Cancelar")), &QPushButton::clicked, this,
        &TF_VenOS2::VoltarClick);
    layout->addLayout(barra);
    return aba;
}

void TF_VenOS2::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    mudarAba(AbaItens);
}

void TF_VenOS2::PreparaParaNovaOS()
{
    m_doc = NovoDocumentoOS(plataforma::hoje(), QTime::currentTime());
    m_estado = {};
    m_itens->recarregar();
    m_planos->recarregar();
    C_CodigoAndamentoOS->setText(QStringLiteral("1"));
    C_NomeAndamentoOS->setText(MostraCampo_Txt(
        QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"), QStringLiteral("1"), QStringLiteral("NOME")));
    C_CodTecnico->clear();
    C_NomeTecnico_Item->clear();
    C_DescPerc->setText(QStringLiteral("0,00"));
    C_DescVr->setText(QStringLiteral("0,00"));
    mostrarCliente();
    m_telaLiberada = ExisteProdutoServicoInicial();
    habilitarTudo(m_telaLiberada);
    mudarAba(AbaItens);
    Soma_Itens();
}

void TF_VenOS2::habilitarTudo(bool habilitar)
{
    for (QPushButton* b : acoesDoCiclo)
        b->setEnabled(habilitar);
    BtnProsseguirParaCli->setEnabled(habilitar);
    BtnCancelarVenda->setEnabled(habilitar);
    BtnCodigoBarras->setEnabled(habilitar);
    DBGrid_Itens->setEnabled(habilitar);
}

void TF_VenOS2::mudarAba(int aba)
{
    PageControl1->setCurrentIndex(aba);
    if (aba == AbaItens) {
        if (m_itens->rowCount() == 0 && m_telaLiberada)
            m_itens->acrescentarLinha();
        DBGrid_Itens->setFocus();
        DBGrid_Itens->setCurrentIndex(m_itens->index(m_itens->rowCount() - 1, ModeloItensOS::TipoItem));
    }
}

void TF_VenOS2::Soma_Itens()
{
    const TotaisOS totais = CalculaTotaisFormPed(m_doc);
    PainelPecas->setText(textoValor(totais.pecas));
    PainelMaoDeObra->setText(textoValor(totais.servicos));
    PainelTotal->setText(textoValor(totais.base()));
    setWindowTitle(TituloJanelaOS(m_doc));
}

void TF_VenOS2::atualizarTotais()
{
    m_doc.descontoPercentual = valorDoCampo(C_DescPerc);
    m_doc.descontoValor = valorDoCampo(C_DescVr);
    const TotaisOS totais = CalculaTotaisFormPed(m_doc);
    C_TotalPecas->setText(textoValor(totais.pecas));
    C_MaoDeObra->setText(textoValor(totais.servicos));
    C_SubTotal->setText(textoValor(totais.subTotal));
    C_TotalLiq->setText(textoValor(totais.liquido));
    AplicaLiquidoAoPlanoUnico(m_doc, totais.liquido);
    m_planos->recarregar();
}

void TF_VenOS2::tecnicoDaLinha()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (!m_doc.tecnicoPorItem || linha < 0 || linha >= m_doc.itens.size())
        return;
    const ItemOS& item = m_doc.itens.at(linha);
    C_CodTecnico->setEnabled(item.servico());
    C_CodTecnico->setText(
        item.tecnico > 0 ? QStringLiteral("%1").arg(item.tecnico, 5, 10, QLatin1Char('0')) : QString());
    C_NomeTecnico_Item->setText(MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(item.tecnico), QStringLiteral("NOME")));
}

void TF_VenOS2::enterNaGradeItens()
{
    const QModelIndex atual = DBGrid_Itens->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    const auto irPara = [this, linha](int coluna) { DBGrid_Itens->setCurrentIndex(m_itens->index(linha, coluna)); };
    ItemOS item = m_doc.itens.at(linha);
    switch (atual.column()) {
    case ModeloItensOS::TipoItem:
        if (ValidaTipoItemOS(item.tipoItem) && Verifica_Acesso(QStringLiteral("OS_NOVA"), true))
            irPara(ModeloItensOS::Codigo);
        return;
    case ModeloItensOS::Codigo: {
        if (!item.descricao.trimmed().isEmpty() && item.peca()
            && !MostraCampo_Txt(
                QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.codigo.toUpper(), QStringLiteral("CODIGO"))
                    .isEmpty()) {
            irPara(ModeloItensOS::Qtde);
            return;
        }
        if (!CabeMaisUmItemOS(m_itens->rowCount()))
            return;
        const QString digitado = item.codigo;
        item.codigo = m_doc.itens.at(linha).codigo;
        const bool achou = ResolveCodigoItemOS(item, digitado, [](bool servico) -> std::optional<QString> {
            if (!servico) {
                QString codigo;
                Consulta_Produto(codigo);
                return codigo.isEmpty() ? std::nullopt : std::optional(codigo);
            }
            const RespostaConsulta r = Abre_Consulta(
                { QStringLiteral("TF_Cons_Servicos"), {}, { QStringLiteral("TabServicosConsCODIGO") } });
            if (r.resultado == ResultadoCancelar)
                return std::nullopt;
            return r.campos.value(QStringLiteral("TabServicosConsCODIGO")).toString();
        });
        if (!achou)
            return;
        if (item.servico() && m_doc.tecnicoPorItem && item.tecnico == 0 && m_doc.tecnico > 0)
            item.tecnico = m_doc.tecnico;
        m_itens->alterarLinha(linha, item);
        Soma_Itens();
        irPara(item.servico() ? ModeloItensOS::Descricao : ModeloItensOS::Qtde);
        return;
    }
    case ModeloItensOS::Descricao:
        irPara(ModeloItensOS::Qtde);
        return;
    case ModeloItensOS::Qtde:
        irPara(ModeloItensOS::ValorUnitario);
        return;
    default:
        Soma_Itens();
        if (item.descricao.trimmed().isEmpty())
            return;
        if (linha + 1 == m_itens->rowCount())
            m_itens->acrescentarLinha();
        DBGrid_Itens->setCurrentIndex(m_itens->index(linha + 1, ModeloItensOS::TipoItem));
    }
}

void TF_VenOS2::enterNaGradePlanos()
{
    const QModelIndex atual = DBGrid_Planos->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    PlanoOS& plano = m_doc.planos[linha];
    if (atual.column() == ModeloPlanosOS::Codigo) {
        const int codigo = Consulta_Plano_Pagamento(QString::number(plano.codigoPlano));
        if (codigo <= 0)
            return;
        plano.codigoPlano = codigo;
        plano.nomePlano = MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
            QString::number(codigo), QStringLiteral("NOME"));
        plano.vencimento = plataforma::hoje();
        m_planos->recarregar();
        DBGrid_Planos->setCurrentIndex(m_planos->index(linha, ModeloPlanosOS::Vencimento));
    } else if (atual.column() == ModeloPlanosOS::Valor) {
        if (linha + 1 == m_planos->rowCount()) {
            m_doc.planos.append(PlanoOS {});
            m_planos->recarregar();
        }
        DBGrid_Planos->setCurrentIndex(m_planos->index(linha + 1, ModeloPlanosOS::Codigo));
    } else {
        DBGrid_Planos->setCurrentIndex(m_planos->index(linha, atual.column() + 1));
    }
}

void TF_VenOS2::focar(CampoOS campo)
{
    QWidget* alvo = nullptr;
    switch (campo) {
    case CampoOS::Andamento:
        alvo = C_CodigoAndamentoOS;
        break;
    case CampoOS::Tecnico:
        alvo = C_CodTecnico;
        break;
    case CampoOS::Vendedor:
        alvo = C_CodVendedor;
        break;
    case CampoOS::Data:
        alvo = C_Data_Ped;
        break;
    case CampoOS::Hora:
        alvo = C_HoraOS;
        break;
    case CampoOS::Cliente:
        alvo = C_CodCliente;
        break;
    case CampoOS::CpfCnpj:
        alvo = C_CPF_CGC;
        break;
    case CampoOS::InscEstadual:
        alvo = C_InscEst;
        break;
    case CampoOS::Nome:
        alvo = C_NomeB;
        break;
    case CampoOS::DescontoPercentual:
        alvo = C_DescPerc;
        break;
    case CampoOS::Planos:
        alvo = DBGrid_Planos;
        break;
    default:
        alvo = DBGrid_Itens;
    }
    if (alvo->isEnabled() && alvo->isVisible())
        alvo->setFocus();
}

void TF_VenOS2::BtnProsseguirParaCliClick()
{
    if (!m_telaLiberada)
        return;
    CampoOS foco = CampoOS::Nenhum;
    m_doc.andamento = C_CodigoAndamentoOS->text().trimmed().toInt();
    if (!m_doc.tecnicoPorItem)
        m_doc.tecnico = C_CodTecnico->text().trimmed().toInt();
    lerCliente();
    const bool segue = ProsseguirParaCliente(m_doc, m_estado, foco);
    m_itens->recarregar();
    Soma_Itens();
    if (!segue) {
        if (foco == CampoOS::Cliente || foco == CampoOS::Grade)
            mudarAba(AbaItens);
        focar(foco);
        return;
    }
    mostrarCliente();
    mudarAba(AbaCliente);
    const bool cpfPrimeiro
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("OS-CPF_PRIMEIRO_FOCO"), false).trimmed()
        == QLatin1String("S");
    (cpfPrimeiro ? C_CPF_CGC : C_CodVendedor)->setFocus();
}

void TF_VenOS2::ProsseguirParaFechamentoClick()
{
    lerCliente();
    CampoOS foco = CampoOS::Nenhum;
    if (!ProsseguirParaFechamento(m_doc, m_estado, foco)) {
        focar(foco);
        return;
    }
    mudarAba(AbaFechamento);
    atualizarTotais();
    PropoePrimeiroPlanoOS(m_doc, CalculaTotaisFormPed(m_doc), plataforma::hoje());
    m_planos->recarregar();
    DBGrid_Planos->setFocus();
}

void TF_VenOS2::VoltarClick()
{
    mudarAba(PageControl1->currentIndex() == AbaFechamento ? AbaCliente : AbaItens);
}

void TF_VenOS2::B_Gerar_parcelaClick()
{
    atualizarTotais();
    if (Gerar_Parcelas_OS(m_doc, CalculaTotaisFormPed(m_doc).liquido))
        m_planos->recarregar();
    DBGrid_Planos->setFocus();
}

void TF_VenOS2::ExcluirParcelaClick()
{
    const int linha = DBGrid_Planos->currentIndex().row();
    if (linha >= 0 && linha < m_planos->rowCount())
        m_planos->removerLinha(linha);
}

void TF_VenOS2::ConcluirClick()
{
    atualizarTotais();
    CampoOS foco = CampoOS::Nenhum;
    if (!Concluir_OS(m_doc, plataforma::hoje(), foco)) {
        m_planos->recarregar();
        focar(foco);
        return;
    }
    Saida_OS_Gravada(Identidade_OS(m_doc.tipo, m_doc.numero, m_doc.chave));
    PreparaParaNovaOS();
}

void TF_VenOS2::BtnCodigoBarrasClick()
{
    for (;;) {
        const QRect area = geometry();
        const QString leitura
            = Le_Codigo_Barras(QStringLiteral("Consultar"), true, area.left() + 3, area.bottom() - 139);
        const int barra = leitura.indexOf(QLatin1Char('|'));
        if (leitura.trimmed().isEmpty() || barra < 0 || leitura.mid(barra + 1).trimmed().isEmpty())
            return;
        const Decimal quantidade = lerNumero(leitura.left(barra).trimmed()).value_or(Decimal(1));
        const std::optional<ItemOS> item = ItemDoCodigoBarrasOS(leitura.mid(barra + 1), quantidade);
        if (!item)
            continue;
        int linha = DBGrid_Itens->currentIndex().row();
        if (linha < 0 || !m_doc.itens.at(linha).codigo.trimmed().isEmpty())
            linha = m_itens->acrescentarLinha();
        m_itens->alterarLinha(linha, *item);
        DBGrid_Itens->setCurrentIndex(m_itens->index(linha, ModeloItensOS::Codigo));
        Soma_Itens();
    }
}

void TF_VenOS2::lerCliente()
{
    ClienteOS& c = m_doc.cliente;
    c.codigo = C_CodCliente->text().trimmed().toInt();
    c.nome = C_NomeB->text().trimmed();
    c.nomeFantasia = C_NomeFantasiaB->text().trimmed();
    c.cpfCnpj = C_CPF_CGC->text().trimmed();
    c.endereco = C_EnderecoB->text().trimmed();
    c.numero = C_Numero_EndeB->text().trimmed();
    c.bairro = C_BairroB->text().trimmed();
    c.cidade = C_CidadeB->text().trimmed();
    c.codigoCidade = C_CodigoCidadeB->text().trimmed();
    c.estado = C_Estado->text().trimmed();
    c.cep = C_CepB->text() == QLatin1String("-") ? QString() : C_CepB->text();
    c.fone1 = C_Fone1->text().trimmed();
    c.fone2 = C_Fone2->text().trimmed();
    c.inscEstadualRg = C_InscEst->text().trimmed();
    c.equipamento = C_Obs1->text();
    c.defeito = C_Obs2->text();
    m_doc.data = lerData(C_Data_Ped->text()).value_or(QDate());
    m_doc.hora = QTime::fromString(C_HoraOS->text(), QStringLiteral("HH:mm:ss"));
    m_doc.vendedor = C_CodVendedor->text().trimmed().toInt();
    m_doc.localExterno = CB_LocalOS->currentIndex() == 1;
    m_doc.enderecoEntrega = Cb_endereco->currentIndex() == 1;
}

void TF_VenOS2::mostrarCliente()
{
    const ClienteOS& c = m_doc.cliente;
    C_CodCliente->setText(QString::number(c.codigo));
    C_NomeB->setText(c.nome);
    C_NomeFantasiaB->setText(c.nomeFantasia);
    C_CPF_CGC->setText(c.cpfCnpj);
    C_EnderecoB->setText(c.endereco);
    C_Numero_EndeB->setText(c.numero);
    C_BairroB->setText(c.bairro);
    C_CidadeB->setText(c.cidade);
    C_CodigoCidadeB->setText(c.codigoCidade);
    C_Estado->setText(c.estado);
    C_CepB->setText(c.cep);
    C_Fone1->setText(c.fone1);
    C_Fone2->setText(c.fone2);
    C_InscEst->setText(c.inscEstadualRg);
    C_Obs1->setText(c.equipamento);
    C_Obs2->setText(c.defeito);
    C_Data_Ped->setText(m_doc.data.toString(QStringLiteral("dd/MM/yyyy")));
    C_HoraOS->setText(m_doc.hora.toString(QStringLiteral("HH:mm:ss")));
    C_CodVendedor->setText(m_doc.vendedor > 0 ? QString::number(m_doc.vendedor) : QString());
    C_NomeVendedor->setText(m_doc.vendedor > 0 ? MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"),
                                QString::number(m_doc.vendedor), QStringLiteral("NOME"))
                                               : QString());
    CB_LocalOS->setCurrentIndex(m_doc.localExterno ? 1 : 0);
    const QSignalBlocker semRecarga(Cb_endereco);
    Cb_endereco->setCurrentIndex(m_doc.enderecoEntrega ? 1 : 0);
}

void TF_VenOS2::CarregaDadosDoClienteParaFormularioPed(int codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CL.*, case CL.PESSOA when 'J' then CL.INSC_EST_RG when 'F' then CL.RG end as "
                       "INSC_EST_REGISTRO_GERAL from CLIENTES CL where CL.CODIGO_CLIENTE = ?"),
        { codigo });
    if (!q.next()) {
        ExibeMsg(QStringLiteral("Cliente não encontrado"), QStringLiteral("ERRO CLIENTE"), MsgErro);
        return;
    }
    const auto texto = [&q](const char* coluna) { return q.value(QString::fromLatin1(coluna)).toString().trimmed(); };
    lerCliente();
    ClienteOS& c = m_doc.cliente;
    c.codigo = codigo;
    c.nome = texto("NOME");
    c.nomeFantasia = texto("NOME_FANTASIA");
    c.cpfCnpj = texto("CGC_CPF");
    c.inscEstadualRg = texto("INSC_EST_REGISTRO_GERAL");
    if (m_doc.enderecoEntrega) {
        c.endereco = texto("ENTR_ENDERECO");
        c.bairro = texto("ENTR_BAIRRO");
        c.cidade = texto("ENTR_CIDADE");
        c.estado = texto("ENTR_UF");
    } else {
        c.endereco = texto("ENDERECO");
        c.numero = texto("NUMERO");
        c.bairro = texto("BAIRRO");
        c.cidade = texto("CIDADE");
        c.codigoCidade = texto("CODIGO_CIDADE");
        c.estado = texto("ESTADO");
    }
    c.cep = texto("CEP");
    c.fone1 = texto("FONE1");
    c.fone2 = texto("FONE2");
    c.aniversario = q.value(QStringLiteral("DATA_ANIVER")).toDate();
    c.equipamento = texto("OBS");
    mostrarCliente();
}

void TF_VenOS2::saidaTecnico()
{
    const int codigo = C_CodTecnico->text().trimmed().toInt();
    const QString nome = MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigo), QStringLiteral("NOME"));
    if (!C_CodTecnico->text().trimmed().isEmpty() && nome.isEmpty()) {
        ExibeMsg(QStringLiteral("Profissional não encontrado."), QStringLiteral("ERRO CÓD. FUNCIONÁRIO"), MsgAviso);
        C_NomeTecnico_Item->clear();
        C_CodTecnico->setFocus();
        return;
    }
    C_NomeTecnico_Item->setText(nome);
    if (!m_doc.tecnicoPorItem) {
        m_doc.tecnico = codigo;
        return;
    }
    const int linha = DBGrid_Itens->currentIndex().row();
    if (codigo > 0 && linha >= 0 && linha < m_doc.itens.size() && m_doc.itens.at(linha).servico()) {
        ItemOS item = m_doc.itens.at(linha);
        item.tecnico = codigo;
        m_itens->alterarLinha(linha, item);
    }
}

void TF_VenOS2::saidaVendedor()
{
    const QString codigo = C_CodVendedor->text().trimmed();
    if (codigo.isEmpty())
        return;
    const QString nome
        = MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    if (nome.isEmpty()) {
        ExibeMsg(QStringLiteral("Vendedor não encontrado."), QStringLiteral("ERRO CÓD. FUNCIONÁRIO"), MsgErro);
        C_CodVendedor->setFocus();
    }
    C_NomeVendedor->setText(nome);
}

void TF_VenOS2::AtuObservProduto()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    const QString codigo = m_doc.itens.at(linha).codigo;
    C_Observ1A->setText(
        MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("OBS1")));
    C_Observ2A->setText(
        MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QStringLiteral("OBS2")));
}

void TF_VenOS2::inserirLinhaEmBranco()
{
    const int linha = std::max(0, DBGrid_Itens->currentIndex().row());
    if (!CabeMaisUmItemOS(m_itens->rowCount() + 1))
        return;
    m_itens->inserirLinha(linha);
    DBGrid_Itens->setCurrentIndex(m_itens->index(linha, ModeloItensOS::TipoItem));
}

void TF_VenOS2::novoItem()
{
    if (!CabeMaisUmItemOS(m_itens->rowCount() + 1))
        return;
    const int linha = m_itens->acrescentarLinha();
    DBGrid_Itens->setCurrentIndex(m_itens->index(linha, ModeloItensOS::TipoItem));
}

void TF_VenOS2::excluirItem()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    if (ExibeMsg(QStringLiteral("Confirma o cancelamento do ítem?"), QStringLiteral("CANCELAR ÍTEM"), MsgPergunta)
        != RespSim)
        return;
    const Decimal unitario = m_doc.itens.at(linha).valorUnitario;
    m_itens->removerLinha(linha);
    Soma_Itens();
    ExibeMsg(QStringLiteral("O ítem no valor de R$ ") + formatarComMascara(unitario, QStringLiteral("###,##0.00"))
            + QStringLiteral(" foi cancelado com sucesso."),
        QStringLiteral("CANCELAMENTO DE ÍTEM"), MsgInformacao);
}

void TF_VenOS2::tracoNoItem()
{
    const int linha = DBGrid_Itens->currentIndex().row();
    if (linha < 0 || linha >= m_doc.itens.size())
        return;
    ItemOS item = m_doc.itens.at(linha);
    item.descricao = QString(90, QLatin1Char('-'));
    m_itens->alterarLinha(linha, item);
}

void TF_VenOS2::definirBuscaOS(EscolheOS busca)
{
    m_buscaOS = std::move(busca);
}

EscolheOS TF_VenOS2::buscaOS() const
{
    if (m_buscaOS)
        return m_buscaOS;
    return [](const QString&) {
        TIDDocVenda escolhido;
        Seleciona_Documento_OS(escolhido);
        QString chave;
        if (!escolhido.NR_PED_ORC_OS.isEmpty())
            Campo_Documento_Venda(escolhido, QStringLiteral("CHAVE_TABELA"), chave);
        return chave.trimmed().toInt();
    };
}

void TF_VenOS2::acaoDoCiclo(const QString& botao)
{
    const EscolheOS busca = buscaOS();
    if (botao == QLatin1String("BtnNovaVenda"))
        novaOS();
    else if (botao == QLatin1String("BtnAlterar"))
        alterarOS();
    else if (botao == QLatin1String("BtnGravarOS"))
        gravarOS();
    else if (botao == QLatin1String("BtnConsultar")) {
        if (Consultar_OS(busca))
            PreparaParaNovaOS();
    } else if (botao == QLatin1String("BtnExcluir"))
        Excluir_OS(busca);
    else if (botao == QLatin1String("BtnFecharOS"))
        Fechar_OS(busca);
    else if (botao == QLatin1String("BtnReabrirOS"))
        Reabrir_OS(busca);
    else if (botao == QLatin1String("BtnQuitarOS"))
        Quitar_OS(busca);
    else if (botao == QLatin1String("BtnCancelQuit"))
        Cancelar_Quitacao_OS(busca);
    else if (botao == QLatin1String("BtnContReceb"))
        Contas_Receber_OS();
    else if (botao == QLatin1String("BtnGerenciar_NFCe"))
        Gerenciar_NFCe_OS();
    if (PageControl1->currentIndex() == AbaItens)
        DBGrid_Itens->setFocus();
}

void TF_VenOS2::novaOS()
{
    if (!Verifica_Acesso(QStringLiteral("OS_NOVA"), true))
        return;
    const bool temItens
        = std::any_of(m_doc.itens.begin(), m_doc.itens.end(), [](const ItemOS& i) { return !i.emBranco(); });
    if (temItens
        && ExibeMsg(QStringLiteral("Existe itens na tela que serão cancelados, confirma assim mesmo criar nova O.S. ?"),
               QStringLiteral("CRIAR NOVA O.S."), MsgPergunta)
            != RespSim)
        return;
    PreparaParaNovaOS();
}

void TF_VenOS2::alterarOS()
{
    const int chave = Alterar_OS(buscaOS());
    if (chave == 0)
        return;
    if (const std::optional<DocumentoOS> documento = Recupera_OS_Para_Edicao(chave))
        carregarOS(*documento);
}

void TF_VenOS2::carregarOS(const DocumentoOS& documento)
{
    PreparaParaNovaOS();
    m_doc = documento;
    m_estado.tipoTela = documento.tipo;
    m_estado.ultimoClienteValidado = documento.cliente.codigo;
    m_itens->recarregar();
    m_planos->recarregar();
    C_CodigoAndamentoOS->setText(QString::number(documento.andamento));
    C_NomeAndamentoOS->setText(MostraCampo_Txt(QStringLiteral("ANDAMENTO_OS"), QStringLiteral("CODIGO"),
        QString::number(documento.andamento), QStringLiteral("NOME")));
    C_DescPerc->setText(textoValor(documento.descontoPercentual));
    C_DescVr->setText(textoValor(documento.descontoValor));
    mostrarCliente();
    mudarAba(AbaItens);
    Soma_Itens();
}

void TF_VenOS2::gravarOS()
{
    DBGrid_Itens->setFocus(); // commits an open editor
    if (!GravarOS(m_doc))
        return;
    PreparaParaNovaOS();
    FormularioBase::accept();
}

void TF_VenOS2::consultarAndamento()
{
    Consulta_Andamento_OS(C_CodigoAndamentoOS, C_NomeAndamentoOS);
    m_doc.andamento = C_CodigoAndamentoOS->text().trimmed().toInt();
}

void TF_VenOS2::consultarTecnico()
{
    if (!C_CodTecnico->isEnabled())
        return;
    const int linha = DBGrid_Itens->currentIndex().row();
    const bool temTecnico = linha >= 0 && linha < m_doc.itens.size() && m_doc.itens.at(linha).tecnico > 0;
    const int codigo = temTecnico ? Consulta_Profissional() : Consulta_Profissional_Obrigatoria();
    if (codigo <= 0)
        return;
    C_CodTecnico->setText(QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')));
    emit C_CodTecnico->editingFinished();
}

bool TF_VenOS2::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    const int aba = PageControl1->currentIndex();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Tab;
    if (enter && (focusWidget() == DBGrid_Itens || DBGrid_Itens->isAncestorOf(focusWidget()))) {
        DBGrid_Itens->setFocus(); // commits an open editor
        enterNaGradeItens();
        return true;
    }
    if (enter && (focusWidget() == DBGrid_Planos || DBGrid_Planos->isAncestorOf(focusWidget()))) {
        DBGrid_Planos->setFocus();
        enterNaGradePlanos();
        return true;
    }
    switch (tecla) {
    case Qt::Key_F12:
        if (aba == AbaItens)
            BtnProsseguirParaCliClick();
        else if (aba == AbaCliente)
            ProsseguirParaFechamentoClick();
        else
            ConcluirClick();
        return true;
    case Qt::Key_Escape:
        if (aba == AbaItens)
            close();
        else
            VoltarClick();
        return true;
    case Qt::Key_F7:
        if (aba == AbaItens)
            BtnCancelarVenda->click();
        return aba == AbaItens;
    case Qt::Key_F9:
        if (aba == AbaItens)
            consultarAndamento();
        return aba == AbaItens;
    case Qt::Key_F8:
        if (aba == AbaItens)
            AtuObservProduto();
        return aba == AbaItens;
    case Qt::Key_F6:
        if (aba == AbaItens)
            consultarTecnico();
        else if (aba == AbaCliente && Consulta_Vendedor(false) > 0)
            mostrarCliente();
        return true;
    case Qt::Key_F5:
        if (aba == AbaCliente) {
            const int codigo = Consulta_Cliente(C_CodCliente, nullptr, 0);
            if (codigo > 0)
                CarregaDadosDoClienteParaFormularioPed(codigo);
        }
        return aba == AbaCliente;
    default:
        return false;
    }
}

void TF_VenOS2::reject()
{
    // Closing asks as "Cancelar" does; a refusal keeps the screen on the items tab.
    if (!SairOS(m_doc)) {
        mudarAba(AbaItens);
        return;
    }
    FormularioBase::reject();
}

} // namespace pellurix
