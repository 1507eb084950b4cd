/*
 * Runs the closing page of the NF: carrier, volumes, totals, substitution tax and payment plans.
 * The NF record is the single source: handlers write the typed value into it, let the entry rules
 * work on it and call m_atualizar(), while mostrar() copies the record to the widgets. m_mostrando
 * is up during that copy, so handlers that test it do not take the page's own writing for typing.
 * The plan grid is rebuilt as a whole on each mostrar(), which is why its edits are handled
 * through the event queue.
 */
#include "nfe/entry/forms/FechamentoPaginaNF.h"

#include "nfe/entry/DestinatarioNF.h"
#include "nfe/entry/FechamentoNF.h"
#include "nfe/entry/PlanosFechamentoNF.h"
#include "nfe/entry/SubstituicaoST.h"
#include "platform/Relogio.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/numeros/Numeros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// The order must match the header labels in the constructor and the list of cell texts built in
// mostrar().
enum ColunaPlano { ColCodigo, ColNome, ColVencimento, ColValor };

// Two decimals with a comma, an exact half going to the even digit: 2.345 is shown as "2,34" and
// 2.355 as "2,36".
QString dinheiro(const Decimal& valor)
{
    return valor.toString(2, Arredondamento::MeioParaPar).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Points are dropped as thousands separators before parsing, so "1.234,56" is read as 1234,56. A
// text that is no number, an empty one included, gives zero.
Decimal valorDigitado(const QString& texto)
{
    return lerNumero(QString(texto).remove(QLatin1Char('.')).trimmed()).value_or(Decimal());
}
} // namespace

FechamentoPaginaNF::FechamentoPaginaNF(
    QWidget* pai, nfe::NotaEntrada& nota, std::function<void()> gravar, std::function<void()> atualizar)
    : QWidget(pai)
    , m_nota(nota)
    , m_atualizar(std::move(atualizar))
{
    auto* layout = new QVBoxLayout(this);

    // The carrier: the code looked up on leaving it (an unknown one opens the look-up, none is "1").
    auto* transporte = new QGroupBox(QStringLiteral("T R A N S P O R T A D O R"), this);
    auto* formTransporte = new QFormLayout(transporte);
    m_transportadora = edicao("C_Transportadora", 5);
    m_transportadora->setValidator(new QIntValidator(0, 99999, m_transportadora));
    m_transportadora->setMaximumWidth(70);
    auto* consultar = new QPushButton(QStringLiteral("..."), transporte);
    consultar->setObjectName(QStringLiteral("Consultar_Transport"));
    consultar->setToolTip(QStringLiteral("Consultar transportadoras"));
    consultar->setMaximumWidth(32);
    m_transportadoraNome = edicao("C_TransportadoraNome", 50);
    m_placa = edicao("C_Placa", 8);
    m_placa->setMaximumWidth(90);
    auto* linhaTransp = new QHBoxLayout;
    linhaTransp->addWidget(m_transportadora);
    linhaTransp->addWidget(consultar);
    linhaTransp->addWidget(m_transportadoraNome, 1);
    linhaTransp->addWidget(new QLabel(QStringLiteral("Placa:"), transporte));
    linhaTransp->addWidget(m_placa);
    formTransporte->addRow(QStringLiteral("Transportadora:"), linhaTransp);
    m_fretePorConta = new QComboBox(transporte);
    m_fretePorConta->setObjectName(QStringLiteral("C_FretePorConta"));
    // The record keeps the position in this list, not the digit in the text: "9-Sem frete" is
    // index 5. Inserting or reordering entries would change the meaning of stored values. Index 1
    // also has an effect in mostrar(), where it opens the freight amount.
    m_fretePorConta->addItems(
        { QStringLiteral("0-Por conta do Remetente (CIF);"), QString::fromUtf8("1-Por conta do Destinatário (FOB);"),
            QStringLiteral("2-Por conta de Terceiros;"), QString::fromUtf8("3-Transp. Próprio por conta do Remetente;"),
            QString::fromUtf8("4-Transp. Próprio por conta do Destinatário;"), QStringLiteral("9-Sem frete") });
    m_vrFrete = valor("C_VrFrete", transporte);
    m_vrFrete->setMaximumWidth(110);
    auto* linhaFrete = new QHBoxLayout;
    linhaFrete->addWidget(m_fretePorConta, 1);
    auto* rotuloFrete = new QLabel(QStringLiteral("Frete ( + )"), transporte);
    rotuloFrete->setObjectName(QStringLiteral("L_Frete"));
    linhaFrete->addWidget(rotuloFrete);
    linhaFrete->addWidget(m_vrFrete);
    formTransporte->addRow(QStringLiteral("Frete por conta:"), linhaFrete);
    layout->addWidget(transporte);

    auto* volumes = new QGroupBox(QStringLiteral("V O L U M E S"), this);
    auto* linhaVol = new QHBoxLayout(volumes);
    m_qtde = edicao("C_Qtde", 15);
    m_especie = edicao("C_EspecieVolumes", 60);
    m_marca = edicao("C_MarcaVol", 60);
    m_numeroVol = edicao("C_NumeroVol", 60);
    m_pesoBruto = edicao("C_PesoBruto", 20);
    m_pesoLiquido = edicao("C_PesoLiquido", 20);
    for (const auto& [rotulo, campo] : { std::pair { "Qtde:", m_qtde }, std::pair { "Espécie:", m_especie },
             std::pair { "Marca:", m_marca }, std::pair { "Número:", m_numeroVol },
             std::pair { "Peso bruto:", m_pesoBruto }, std::pair { "Peso líquido:", m_pesoLiquido } }) {
        linhaVol->addWidget(new QLabel(QString::fromUtf8(rotulo), volumes));
        linhaVol->addWidget(campo, 1);
    }
    layout->addWidget(volumes);
    layout->addWidget(criarTotais());

    m_totais = new QLabel(this);
    m_totais->setObjectName(QStringLiteral("LbTotalICMS"));
    layout->addWidget(m_totais);

    auto* pagamento = new QGroupBox(QStringLiteral("FORMAS DE PAGAMENTO"), this);
    auto* layoutPg = new QVBoxLayout(pagamento);
    m_planos = new QTableWidget(0, 4, pagamento);
    m_planos->setObjectName(QStringLiteral("C_Planos"));
    m_planos->setHorizontalHeaderLabels({ QString::fromUtf8("Código"), QStringLiteral("Plano de pagamento"),
        QStringLiteral("Vencimento"), QStringLiteral("Valor") });
    m_planos->horizontalHeader()->setSectionResizeMode(ColNome, QHeaderView::Stretch);
    m_planos->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_planos->setSelectionMode(QAbstractItemView::SingleSelection);
    layoutPg->addWidget(m_planos);
    auto* botoesPg = new QHBoxLayout;
    // Each plan button is bound to a method without arguments; the method finds the marked row by
    // itself when it needs one.
    const auto botao = [&](const char* nome, const char* texto, void (FechamentoPaginaNF::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(texto), pagamento);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, acao);
        botoesPg->addWidget(b);
    };
    botao("PesquisaPlano", "Incluir F3", &FechamentoPaginaNF::incluirPlano);
    botao("BtnAlterarFormaPgto", "Alterar F7", &FechamentoPaginaNF::alterarPlano);
    botao("B_Excluir_plano", "Excluir F9", &FechamentoPaginaNF::excluirPlano);
    botao("B_Gerar_parcela", "Gerar parcelas F4", &FechamentoPaginaNF::gerarParcelas);
    botoesPg->addStretch();
    m_falta = new QLabel(pagamento);
    m_falta->setObjectName(QStringLiteral("lbFalta"));
    botoesPg->addWidget(m_falta);
    m_totalPlanos = new QLabel(pagamento);
    m_totalPlanos->setObjectName(QStringLiteral("DBEdit1"));
    botoesPg->addWidget(m_totalPlanos);
    layoutPg->addLayout(botoesPg);
    layout->addWidget(pagamento, 1);

    auto* linhaGravar = new QHBoxLayout;
    // This label is not kept in a member. mostrar() finds it by its object name, so the name must
    // stay equal in both places.
    auto* total = new QLabel(this);
    total->setObjectName(QStringLiteral("C_TotalLiq"));
    linhaGravar->addWidget(total, 1);
    auto* botaoGravar = new QPushButton(QStringLiteral("Gravar F12"), this);
    botaoGravar->setObjectName(QStringLiteral("BtnGravar"));
    connect(botaoGravar, &QPushButton::clicked, this, std::move(gravar));
    linhaGravar->addWidget(botaoGravar);
    layout->addLayout(linhaGravar);

    // Fields into the record as they are left; the carrier's rule runs on its code.
    connect(m_transportadora, &QLineEdit::editingFinished, this, [this] {
        if (m_mostrando)
            return;
        // The code goes into the record first because the carrier's rule receives the NF and not
        // the field.
        m_nota.cab.transportadora = m_transportadora->text().trimmed();
        nfe::Transportadora_Saida(m_nota);
        m_atualizar();
    });
    connect(consultar, &QPushButton::clicked, this, [this] {
        if (nfe::Consultar_TransportClick(m_nota))
            m_atualizar();
    });
    // The texts follow the typing, the numbers are read when left.
    connect(m_transportadoraNome, &QLineEdit::textEdited, this,
        [this](const QString& texto) { m_nota.cab.transportadoraNome = texto.trimmed(); });
    connect(
        m_placa, &QLineEdit::textEdited, this, [this](const QString& texto) { m_nota.cab.placa = texto.trimmed(); });
    // currentIndexChanged is also emitted when mostrar() sets the index, so without the flag each
    // refresh could store and refresh again. Index -1 means nothing is selected and is not stored.
    connect(m_fretePorConta, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (m_mostrando || indice < 0)
            return;
        m_nota.totais.indicePagadorFrete = indice;
        m_atualizar();
    });
    // A negative freight is refused, not turned into 0; with the MVA group open the ST base follows it.
    aoSair(m_vrFrete, QStringLiteral("Frete"), [this](const Decimal& v) { m_nota.st.frete = v; },
        [this] { recalcularMVA(); });
    // Volume texts and the numbers below go straight to the record when the field is left. No rule
    // or refresh follows, so the field keeps what was typed until the next mostrar().
    const auto texto = [this](QLineEdit* campo, QString nfe::TotaisNF::*valor) {
        connect(campo, &QLineEdit::editingFinished, this,
            [this, campo, valor] { m_nota.totais.*valor = campo->text().trimmed(); });
    };
    texto(m_especie, &nfe::TotaisNF::especieVolumes);
    texto(m_marca, &nfe::TotaisNF::marcaVolumes);
    texto(m_numeroVol, &nfe::TotaisNF::numeroVolumes);
    const auto numero = [this](QLineEdit* campo, Decimal nfe::TotaisNF::*valor) {
        connect(campo, &QLineEdit::editingFinished, this,
            [this, campo, valor] { m_nota.totais.*valor = valorDigitado(campo->text()); });
    };
    numero(m_qtde, &nfe::TotaisNF::qtdeVolumes);
    numero(m_pesoBruto, &nfe::TotaisNF::pesoBruto);
    numero(m_pesoLiquido, &nfe::TotaisNF::pesoLiquido);
    // The typed text is taken at once; the rule runs queued, as the grid is rebuilt after it and never
    // inside the cell's own change.
    connect(m_planos, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        // The text is copied now because the queued call runs later, when a rebuild may already
        // have deleted this item. A cell without an item counts as empty text.
        const QTableWidgetItem* item = m_planos->item(linha, coluna);
        const QString texto = item ? item->text() : QString();
        QMetaObject::invokeMethod(
            this, [this, linha, coluna, texto] { planoEditado(linha, coluna, texto); }, Qt::QueuedConnection);
    });
}

// Creates an amount field. The filter turns a typed point into a comma, which matters because
// valorDigitado() drops points: "12.5" would otherwise be read as 125. Read-only amounts take no
// focus, so Tab passes over them.
QLineEdit* FechamentoPaginaNF::valor(const char* nome, QWidget* pai, bool somenteLeitura)
{
    auto* campo = new TEditRegras(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->definirFiltro(&Ponto_Como_Virgula);
    campo->setMaxLength(20);
    campo->setMaximumWidth(100);
    campo->setAlignment(Qt::AlignRight);
    campo->setReadOnly(somenteLeitura);
    if (somenteLeitura)
        campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

// Wires the leaving of an amount field: parse, check, store through `gravar`, run `depois`,
// refresh. A non-empty `nome` asks for the negative check and is the name given to it; an empty
// one skips the check. `depois` may be empty.
void FechamentoPaginaNF::aoSair(
    QLineEdit* campo, const QString& nome, std::function<void(const Decimal&)> gravar, std::function<void()> depois)
{
    connect(campo, &QLineEdit::editingFinished, this, [this, campo, nome, gravar, depois] {
        // Disabling a field that has the focus moves the focus away and can emit editingFinished
        // in the middle of mostrar(), hence the flag. Read-only fields are skipped because their
        // text is a rounded display of a computed value and must not be stored over it.
        if (m_mostrando || campo->isReadOnly())
            return;
        const Decimal v = valorDigitado(campo->text());
        // A refused value is not stored and no refresh follows: the record keeps its former
        // amount, and the text stays selected for retyping.
        if (!nome.isEmpty() && !Valida_Valor_Nao_Negativo(nome, v)) {
            campo->setFocus();
            campo->selectAll();
            return;
        }
        // The value has to be in the record before `depois` runs, since the rules called there
        // read the NF.
        gravar(v);
        if (depois)
            depois();
        m_atualizar();
    });
}

// With the group closed the ST base is typed by hand, and a recalculation would overwrite it, so
// nothing is done then.
void FechamentoPaginaNF::recalcularMVA()
{
    if (m_nota.st.mvaVisivel)
        nfe::Calcula_BC_ST_MVA(m_nota);
}

// Builds the totals grid and then wires its fields to the record. `linha` and `coluna` are a
// cursor that `par` and `proxima` move by reference, so the order of the calls is the layout. The
// local lambdas that capture it are not used after the method returns.
QGroupBox* FechamentoPaginaNF::criarTotais()
{
    auto* grupo = new QGroupBox(QStringLiteral("T O T A I S"), this);
    auto* grade = new QGridLayout(grupo);
    int coluna = 0;
    int linha = 0;
    // One amount of the grid: its label, then its field, left to right.
    const auto par = [&](const char* rotulo, const char* nome, bool somenteLeitura = false) {
        // Each amount takes two columns. The second row has four of them in columns 0 to 7, which
        // leaves column 8 for the MVA button.
        QLineEdit* campo = valor(nome, grupo, somenteLeitura);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulo), grupo), linha, coluna++);
        grade->addWidget(campo, linha, coluna++);
        return campo;
    };
    // Starts the next row at its first column. Without it, the following amounts would go on to
    // the right in the same row.
    const auto proxima = [&] {
        ++linha;
        coluna = 0;
    };
    m_descPerc = par("Desconto % ( - )", "C_DescPerc");
    m_descVr = par("Desconto valor ( - )", "C_DescVr");
    m_seguro = par("Seguro ( + )", "C_Seguro");
    m_despesas = par("Outras Despesas ( + )", "C_Despesas");
    m_ipi = par("IPI ( + )", "C_IPI", true);
    proxima();
    m_baseST = par("Base C. ICMS Sub.:", "C_BaseCalcICMSsub");
    m_icmsSubst = par("ICMS Subst. (+  )", "C_IcmsSubst");
    m_fcpST = par("Vr FCP Subst. ( + )", "C_Fcp_St");
    m_subTotal = par("Sub total ( = )", "C_SubTotal", true);
    m_botaoMVA = new QPushButton(QStringLiteral("Habilitar MVA"), grupo);
    m_botaoMVA->setObjectName(QStringLiteral("btnMVA"));
    m_botaoMVA->setCheckable(true);
    grade->addWidget(m_botaoMVA, linha, coluna++);
    proxima();
    // The MVA group: the margin typed, the ST base and value computed from the ST items.
    m_grupoMVA = new QWidget(grupo);
    m_grupoMVA->setObjectName(QStringLiteral("pnMVA"));
    auto* linhaMVA = new QHBoxLayout(m_grupoMVA);
    linhaMVA->setContentsMargins(0, 0, 0, 0);
    m_mva = valor("edMVA", m_grupoMVA);
    m_mvaBase = valor("edMvaBC", m_grupoMVA);
    m_mvaBase->setToolTip(QString::fromUtf8("Base de Cálculo do ICMS Substitutição Tributária\nValor Produtos ST + Frete "
                                            "+ Seguro + Outras Despesas + IPI"));
    m_mvaValor = valor("edMvaIcmsSt", m_grupoMVA);
    for (const auto& [rotulo, campo] : { std::pair { "MVA %:", m_mva }, std::pair { "BC ICMS ST:", m_mvaBase },
             std::pair { "ICMS ST:", m_mvaValor } }) {
        linhaMVA->addWidget(new QLabel(QString::fromUtf8(rotulo), m_grupoMVA));
        linhaMVA->addWidget(campo);
    }
    linhaMVA->addStretch();
    // A column span of -1 stretches the group to the right edge of the grid, so its own row layout
    // does not follow the columns of the amounts.
    grade->addWidget(m_grupoMVA, linha, 0, 1, -1);
    proxima();
    m_baseISS = par("Vr Base ISSQN", "C_ValorBaseISS");
    m_aliquotaISS = par("Alíq. ISSQN", "C_AliquotaISS");
    m_valorISS = par("Valor ISSQN", "C_ValorISS", true);
    proxima();
    m_retTec = par("Ret. Técnica", "edRetTec");
    m_retINSS = par("Ret. INSS", "edRetINSS");
    m_retISS = par("Ret. ISS", "edRetISS");
    m_valorTotRet = par("Vr NF s/ retenções", "edValorTotRet", true);
    m_valorLiqRet = par("Vr líquido c/ retenções", "edValorLiqRet", true);
    proxima();
    m_recebido = par("Valor Recebido", "C_VrRecebido");
    m_troco = par("Troco", "C_Troco", true);
    proxima();
    // Tab leaves this box instead of being typed into it, which keeps keyboard movement through
    // the page going.
    m_informacoes = new QPlainTextEdit(grupo);
    m_informacoes->setObjectName(QStringLiteral("memoInfo"));
    m_informacoes->setMaximumHeight(60);
    m_informacoes->setTabChangesFocus(true);
    grade->addWidget(new QLabel(QString::fromUtf8("Informações complementares:"), grupo), linha, 0);
    grade->addWidget(m_informacoes, linha, 1, 1, -1);

    // The handlers below capture these references and outlive this method. They refer to members
    // of the NF itself, so they stay valid as long as the NF outlives the page.
    nfe::TotaisNF& t = m_nota.totais;
    nfe::SubstituicaoNF& st = m_nota.st;
    // The two discounts pass an empty name, so a negative amount is not refused on leaving them,
    // unlike the other amounts wired here.
    aoSair(m_descPerc, {}, [&t](const Decimal& v) { t.descPerc = v; });
    aoSair(m_descVr, {}, [&t](const Decimal& v) { t.descVr = v; });
    aoSair(m_seguro, QStringLiteral("Seguro"), [&st](const Decimal& v) { st.seguro = v; }, [this] { recalcularMVA(); });
    aoSair(m_despesas, QStringLiteral("Despesas"), [&st](const Decimal& v) { st.despesas = v; },
        [this] { recalcularMVA(); });
    aoSair(m_icmsSubst, QStringLiteral("ICMS Subst."), [&st](const Decimal& v) { st.valorST = v; });
    // The ST base has a dependent amount: once the base is stored, Atualiza_FCP_ST() runs on the
    // record before the refresh.
    aoSair(m_baseST, QStringLiteral("Base ICMS Subst."), [&st](const Decimal& v) { st.baseST = v; },
        [this] { nfe::Atualiza_FCP_ST(m_nota); });
    aoSair(m_fcpST, QStringLiteral("FCP Subst."), [&st](const Decimal& v) { st.fcpST = v; });
    // No test of mvaVisivel is needed here: the margin field sits inside the group, which
    // mostrar() hides while MVA is off.
    aoSair(m_mva, QStringLiteral("MVA"), [&st](const Decimal& v) { st.mva = v; },
        [this] { nfe::Calcula_BC_ST_MVA(m_nota); });
    // This field and C_BaseCalcICMSsub edit the same st.baseST, and the next one shares st.valorST
    // with C_IcmsSubst. mostrar() writes both fields of each pair, so they show the same amount.
    aoSair(m_mvaBase, QStringLiteral("Base ICMS Subst."), [&st](const Decimal& v) { st.baseST = v; });
    aoSair(m_mvaValor, QStringLiteral("ICMS Subst."), [&st](const Decimal& v) { st.valorST = v; });
    aoSair(m_baseISS, QStringLiteral("Base ISSQN"), [&t](const Decimal& v) { t.baseISS = v; });
    aoSair(m_aliquotaISS, QString::fromUtf8("Alíquota ISSQN"), [&t](const Decimal& v) { t.aliquotaISS = v; });
    aoSair(m_retTec, QString::fromUtf8("Retenção técnica"), [&t](const Decimal& v) { t.retTec = v; });
    aoSair(m_retINSS, QStringLiteral("Ret. INSS"), [&t](const Decimal& v) { t.retINSS = v; });
    aoSair(m_retISS, QStringLiteral("Ret. ISS"), [&t](const Decimal& v) { t.retISS = v; });
    aoSair(m_recebido, QStringLiteral("Valor recebido"), [&t](const Decimal& v) { t.vrRecebido = v; });
    // `clicked` carries the button's new state and is not emitted by setChecked(), so mostrar()
    // can set the button without switching MVA again. The refresh precedes setFocus() because the
    // group has to be visible for its field to take the focus.
    connect(m_botaoMVA, &QPushButton::clicked, this, [this](bool ligado) {
        nfe::Habilita_MVA(m_nota, ligado);
        m_atualizar();
        if (ligado)
            m_mva->setFocus();
    });
    // setPlainText() also emits textChanged, so the flag keeps a refresh from writing the text
    // back to the record.
    connect(m_informacoes, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_mostrando)
            m_nota.totais.infoComplementar = m_informacoes->toPlainText();
    });
    return grupo;
}

// The page is the first parent; a field added to a group box's layout is then reparented to that
// box by Qt.
QLineEdit* FechamentoPaginaNF::edicao(const char* nome, int tamanho)
{
    auto* campo = new QLineEdit(this);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setMaxLength(tamanho);
    return campo;
}

// Gives -1 when the grid has no current row, and can also give the empty row past the last plan.
// Callers hand it on unchecked to the plan rules.
int FechamentoPaginaNF::linhaMarcada() const
{
    return m_planos->currentRow();
}

// Row -1 stands in for a marked row here, while alterarPlano() passes the current one to the same
// rule. The page is refreshed only when the rule reports true.
void FechamentoPaginaNF::incluirPlano()
{
    if (nfe::PesquisaPlanoClick(m_nota, -1, plataforma::hoje()))
        m_atualizar();
}

void FechamentoPaginaNF::alterarPlano()
{
    if (nfe::PesquisaPlanoClick(m_nota, linhaMarcada(), plataforma::hoje()))
        m_atualizar();
}

// The deletion is left to the rule; a false answer means no refresh, so the grid stays as it is.
void FechamentoPaginaNF::excluirPlano()
{
    if (nfe::B_Excluir_planoClick(m_nota, linhaMarcada()))
        m_atualizar();
}

// The closing is calculated before the instalments are generated, so that they start from current
// totals. The refresh is unconditional because the calculation may have changed the record even if
// no instalment came out.
void FechamentoPaginaNF::gerarParcelas()
{
    nfe::CalculaFechamentoFormNF(m_nota, plataforma::hoje());
    nfe::B_Gerar_parcelaClick(m_nota, plataforma::hoje());
    m_atualizar();
    m_planos->setFocus();
}

// A cell typed in the grid: the code through the plan rule, the due date and the value as typed; the
// empty row past the last takes a new plan.
void FechamentoPaginaNF::planoEditado(int linha, int coluna, const QString& texto)
{
    // The code goes to its rule without a range test because the empty row is a legal target: with
    // two plans in the record it is row 2, one past the last index.
    if (coluna == ColCodigo) {
        nfe::Codigo_Plano_Digitado(m_nota, linha, texto, plataforma::hoje());
    } else if (linha < m_nota.planos.size() && nfe::PodeAlterarPlanos(m_nota)) {
        // The row was tested against the list above because this call was queued: the plans may
        // have changed since the cell was typed. The reference is used at once and not kept.
        nfe::PlanoNF& plano = m_nota.planos[linha];
        if (coluna == ColVencimento) {
            // A text that is not a real date in this form, such as "31/02/2024", leaves the former
            // due date in the record.
            const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (data.isValid())
                plano.Vencimento = data;
        } else if (coluna == ColValor) {
            plano.Valor = Arredonda_Casas(2, valorDigitado(texto));
        }
        m_nota.bPlanoAlterado = true;
    }
    // Runs for refused edits too, since the cell still holds the typed text and has to be brought
    // back to what the record says.
    m_atualizar();
}

// Puts the cursor on the carrier's code with the text selected, so typing replaces it.
void FechamentoPaginaNF::entrar()
{
    m_transportadora->setFocus();
    m_transportadora->selectAll();
}

// Copies the whole record to the page without storing anything in it. `totalICMS` arrives as ready
// text and is shown unchanged. The flag raised here is lowered on the last line, so a return added
// in between would leave the page deaf to later edits.
void FechamentoPaginaNF::mostrar(const QString& totalICMS)
{
    m_mostrando = true;
    const nfe::CabecalhoNF& c = m_nota.cab;
    const nfe::TotaisNF& t = m_nota.totais;
    // Writes only a text that differs, since setText() would move the cursor and drop the
    // selection of a field the user is in.
    const auto escrever = [](QLineEdit* campo, const QString& texto) {
        if (campo->text() != texto)
            campo->setText(texto);
    };
    escrever(m_transportadora, c.transportadora);
    escrever(m_transportadoraNome, c.transportadoraNome);
    escrever(m_placa, c.placa);
    m_fretePorConta->setCurrentIndex(t.indicePagadorFrete);
    escrever(m_vrFrete, dinheiro(m_nota.st.frete));
    escrever(m_qtde, textoCurto(t.qtdeVolumes));
    escrever(m_especie, t.especieVolumes);
    escrever(m_marca, t.marcaVolumes);
    escrever(m_numeroVol, t.numeroVolumes);
    escrever(m_pesoBruto, textoCurto(t.pesoBruto));
    escrever(m_pesoLiquido, textoCurto(t.pesoLiquido));
    const nfe::SubstituicaoNF& st = m_nota.st;
    // st.baseST and st.valorST appear twice, once for the plain fields and once for the MVA group,
    // so the hidden pair is current when the group opens.
    for (const auto& [campo, v] : { std::pair { m_descPerc, t.descPerc }, std::pair { m_descVr, t.descVr },
             std::pair { m_seguro, st.seguro }, std::pair { m_despesas, st.despesas }, std::pair { m_ipi, st.ipi },
             std::pair { m_baseST, st.baseST }, std::pair { m_icmsSubst, st.valorST }, std::pair { m_fcpST, st.fcpST },
             std::pair { m_subTotal, t.subTotal }, std::pair { m_mvaBase, st.baseST },
             std::pair { m_mvaValor, st.valorST }, std::pair { m_baseISS, t.baseISS },
             std::pair { m_aliquotaISS, t.aliquotaISS }, std::pair { m_valorISS, t.valorISS },
             std::pair { m_retTec, t.retTec }, std::pair { m_retINSS, t.retINSS }, std::pair { m_retISS, t.retISS },
             std::pair { m_valorTotRet, t.valorTotRet }, std::pair { m_valorLiqRet, t.valorLiqRet },
             std::pair { m_recebido, t.vrRecebido } })
        escrever(campo, dinheiro(v));
    escrever(m_mva, textoCurto(st.mva));
    // Change is shown only when more was received than the net total: 100,00 received for 80,00
    // gives 20,00, and 50,00 received gives 0,00 rather than a negative amount.
    const Decimal troco = t.vrRecebido - t.totalLiq;
    escrever(m_troco, dinheiro(troco > Decimal() ? troco : Decimal()));
    // The MVA group computes the substitution values; while it is open they are not typed.
    m_botaoMVA->setChecked(st.mvaVisivel);
    m_botaoMVA->setText(st.mvaVisivel ? QStringLiteral("Desabilitar MVA") : QStringLiteral("Habilitar MVA"));
    m_grupoMVA->setVisible(st.mvaVisivel);
    // Read-only also makes the handlers of aoSair() skip these two fields, so the computed amounts
    // are not replaced by their displayed text.
    m_baseST->setReadOnly(st.mvaVisivel);
    m_icmsSubst->setReadOnly(st.mvaVisivel);
    // The discounts and other amounts stay closed while a differentiated PIS/COFINS base locks them.
    for (QLineEdit* campo : { m_descPerc, m_descVr, m_seguro, m_despesas, m_icmsSubst, m_vrFrete })
        campo->setEnabled(!m_nota.paineis.totaisBloqueados && (campo != m_vrFrete || t.freteHabilitado
                                                                   || t.indicePagadorFrete == 1));
    // setPlainText() resets the cursor, so an unchanged text is left alone; otherwise a refresh
    // would disturb someone writing in the box.
    if (m_informacoes->toPlainText() != t.infoComplementar)
        m_informacoes->setPlainText(t.infoComplementar);
    m_totais->setText(
        QStringLiteral("Vr Total produtos: %1    Desconto: %2    IPI: %3    ICMS: %4")
            .arg(dinheiro(m_nota.totalProdutos), dinheiro(m_nota.descontoNF), dinheiro(m_nota.st.ipi), totalICMS));
    if (auto* total = findChild<QLabel*>(QStringLiteral("C_TotalLiq")))
        total->setText(QStringLiteral("Vr Total da Nota: ") + dinheiro(t.totalLiq));

    // Filling the cells would emit cellChanged and queue planoEditado() for them. m_mostrando
    // could not stop that, as it is down again by the time queued calls run, so the grid's signals
    // are blocked until this method ends.
    const QSignalBlocker bloqueio(m_planos);
    // Read before the row count changes, because removing rows can move the current cell.
    const int marcada = m_planos->currentRow();
    // One empty row past the last takes a plan typed by code.
    m_planos->setRowCount(int(m_nota.planos.size()) + (m_nota.bPlanoBloqueado ? 0 : 1));
    for (int r = 0; r < m_planos->rowCount(); ++r) {
        const bool vazia = r >= m_nota.planos.size();
        // The empty row works on a default plan. Its code stays blank unless positive, an invalid
        // date formats as an empty text, and the amount is blanked explicitly so that it does not
        // read "0,00".
        const nfe::PlanoNF plano = vazia ? nfe::PlanoNF {} : m_nota.planos.at(r);
        const QStringList valores { plano.CodigoPlano > 0 ? QString::number(plano.CodigoPlano) : QString(),
            plano.NomePlano, plano.Vencimento.toString(QStringLiteral("dd/MM/yyyy")),
            vazia ? QString() : dinheiro(plano.Valor) };
        for (int col = 0; col < valores.size(); ++col) {
            auto* item = new QTableWidgetItem(valores.at(col));
            Qt::ItemFlags flags = item->flags();
            // The name is not typed, as it belongs to the plan's code. Locked plans have no
            // editable cell, and the empty row accepts just the code, which is what creates a
            // plan.
            if (col == ColNome || m_nota.bPlanoBloqueado || (vazia && col != ColCodigo))
                flags &= ~Qt::ItemIsEditable;
            item->setFlags(flags);
            // The grid takes ownership of the new item and deletes the one it replaces, so no
            // pointer to a cell's item may be kept across a refresh.
            m_planos->setItem(r, col, item);
        }
    }
    // The marked row is restored by number. If the list became shorter than that, the grid's own
    // choice stands.
    if (marcada >= 0 && marcada < m_planos->rowCount())
        m_planos->setCurrentCell(marcada, m_planos->currentColumn());
    const Decimal totalPlanos = nfe::Total_Planos_NF(m_nota);
    m_totalPlanos->setText(QStringLiteral("Total: ") + dinheiro(totalPlanos));
    // What the plans still lack of the net total, or exceed it by.
    const Decimal falta = t.totalLiq - totalPlanos;
    // For a net total of 100,00, plans of 70,00 show "Falta: 30,00" and plans of 120,00 show
    // "Ultrapassou: 20,00", with the sign removed by the subtraction from zero. An exact match
    // shows "Falta: 0,00".
    m_falta->setText(falta < Decimal() ? QStringLiteral("Ultrapassou: ") + dinheiro(Decimal() - falta)
                                       : QStringLiteral("Falta: ") + dinheiro(falta));
    m_falta->setStyleSheet(falta < Decimal() ? QStringLiteral("color: maroon") : QStringLiteral("color: navy"));
    m_mostrando = false;
}

} // namespace pellurix
