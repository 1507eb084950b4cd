/*
 * Screen for maintaining label templates and the fields each one prints. Templates are read into
 * m_modelos and the chosen template's fields into m_campos; a grid row picks the current one, the
 * mostrar methods copy it into the boxes, and the editado slots copy the boxes back into the lists
 * and note the code as edited. m_mostrando is raised while code fills the widgets, because many of
 * their signals also fire for changes made by code and would otherwise count as user edits. Edits
 * stay in memory until BtnSalvarClick writes the current template, while BtnTesteClick builds a
 * test file straight from those in-memory values.
 */
#include "registry/products/forms/TF_Etiquetas.h"

#include "registry/products/ImpressaoEtiquetas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AbreArquivo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Spin box limited to 0..maximo. QSpinBox pulls a value outside the range to the nearest end, so a
// stored 12 in a box with maximum 9 is shown as 9.
QSpinBox* numero(QWidget* pai, const char* nome, int maximo)
{
    auto* s = new QSpinBox(pai);
    s->setObjectName(QString::fromLatin1(nome));
    s->setRange(0, maximo);
    return s;
}

// Each radio button gets its position in textos as its group id, and the screen reads and sets
// choices by that id. Reordering the texts of a group therefore changes what is stored: in {
// "EPL", "ZPL" }, id 1 must stay ZPL.
QButtonGroup* opcoes(QWidget* pai, QHBoxLayout* linha, const QStringList& textos)
{
    auto* grupo = new QButtonGroup(pai);
    for (int i = 0; i < textos.size(); ++i) {
        auto* r = new QRadioButton(textos[i], pai);
        grupo->addButton(r, i);
        linha->addWidget(r);
    }
    return grupo;
}

// The two field types that use the second-line position and the character limit; mostrarCampo
// enables those boxes for them alone.
bool ehNomeLongo(const QString& tipo)
{
    return tipo == QLatin1String("PRODUTO") || tipo == QLatin1String("EMPRESA");
}

} // namespace

// Builds all the widgets first, then connects the edit signals, and loads the templates last.
// Filling the combo boxes before the connections exist keeps their first index changes from
// reaching the edit slots.
TF_Etiquetas::TF_Etiquetas(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Etiquetas"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Cadastro de Modelos de Etiquetas (F_Etiquetas)"));
    auto* principal = new QHBoxLayout(this);

    auto* esquerda = new QVBoxLayout;
    auto* gbModelos = new QGroupBox(QStringLiteral("Modelos Cadastrados"), this);
    auto* lm = new QVBoxLayout(gbModelos);
    GridModelos = new QTableWidget(0, 5, gbModelos);
    GridModelos->setObjectName(QStringLiteral("GridModelos"));
    GridModelos->setHorizontalHeaderLabels(
        { QStringLiteral("Cod."), QStringLiteral("Nome"), QStringLiteral("Impressora"), QStringLiteral("Carreiras"),
            QStringLiteral("Filial Padrão") });
    GridModelos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridModelos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridModelos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridModelos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridModelos->verticalHeader()->hide();
    lm->addWidget(GridModelos);
    esquerda->addWidget(gbModelos, 1);

    auto* gbConfig = new QGroupBox(QStringLiteral(" Configurações do Modelo "), this);
    auto* lc = new QGridLayout(gbConfig);
    CB_ModeloBase = new QComboBox(gbConfig);
    CB_ModeloBase->setObjectName(QStringLiteral("CB_ModeloBase"));
    // Shows the first six base models, with the first " - " of each tightened to "-", so "1 - X"
    // reads "1-X". The copy is needed because replace() changes the string in place. mostrarModelo
    // selects by number minus one, so the order of this list must follow the base model numbers.
    for (const QString& m : Modelos_Etiqueta_Lista().mid(0, 6))
        CB_ModeloBase->addItem(QString(m).replace(m.indexOf(QStringLiteral(" - ")), 3, QStringLiteral("-")));
    CB_Impressora = new QComboBox(gbConfig);
    CB_Impressora->setObjectName(QStringLiteral("CB_Impressora"));
    // mostrarModelo finds the template's printer here by its text, so these names must match the
    // stored ones; a printer that isn't listed leaves the box blank.
    CB_Impressora->addItems({ QStringLiteral("TLP2844"), QStringLiteral("GC420T"), QStringLiteral("ZD220T") });
    // Both lists only show what the template was made for.
    CB_ModeloBase->setEnabled(false);
    CB_Impressora->setEnabled(false);
    CB_Carreiras = new QComboBox(gbConfig);
    CB_Carreiras->setObjectName(QStringLiteral("CB_Carreiras"));
    CB_Carreiras->addItems({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    ED_Nome = new QLineEdit(gbConfig);
    ED_Nome->setObjectName(QStringLiteral("ED_Nome"));
    ED_Nome->setMaxLength(100);
    ED_Velocidade = numero(gbConfig, "ED_Velocidade", 99);
    CB_Temperatura = new QComboBox(gbConfig);
    CB_Temperatura->setObjectName(QStringLiteral("CB_Temperatura"));
    // Entry i sits at index i - 1, which is why the slots add 1 when reading and mostrarModelo
    // subtracts 1 when showing. The font and column lists follow the same rule.
    for (int i = 1; i <= 15; ++i)
        CB_Temperatura->addItem(QString::number(i));
    auto* linguagem = new QHBoxLayout;
    linguagem->addWidget(new QLabel(QStringLiteral(" Linguagem "), gbConfig));
    RG_Linguagem = opcoes(gbConfig, linguagem, { QStringLiteral("EPL"), QStringLiteral("ZPL") });
    // The base model's long names over their own line: beside their caption they made the window wider than a
    // 1366 px screen.
    lc->addWidget(new QLabel(QStringLiteral("Modelo Padrão Base"), gbConfig), 0, 0, 1, 4);
    lc->addWidget(CB_ModeloBase, 1, 0, 1, 4);
    lc->addWidget(new QLabel(QStringLiteral("Impressora"), gbConfig), 2, 0);
    lc->addWidget(CB_Impressora, 2, 1);
    lc->addWidget(new QLabel(QStringLiteral("Carreiras"), gbConfig), 2, 2);
    lc->addWidget(CB_Carreiras, 2, 3);
    lc->addWidget(new QLabel(QStringLiteral("Nome"), gbConfig), 3, 0);
    lc->addWidget(ED_Nome, 3, 1, 1, 3);
    lc->addWidget(new QLabel(QStringLiteral("Velocidade"), gbConfig), 4, 0);
    lc->addWidget(ED_Velocidade, 4, 1);
    lc->addWidget(new QLabel(QStringLiteral("Temperatura"), gbConfig), 4, 2);
    lc->addWidget(CB_Temperatura, 4, 3);
    lc->addLayout(linguagem, 5, 0, 1, 4);
    esquerda->addWidget(gbConfig);

    auto* botoes = new QHBoxLayout;
    auto* salvar = new QPushButton(QStringLiteral("Salvar Alterações"), this);
    salvar->setObjectName(QStringLiteral("BtnSalvar"));
    // An auto-default button in a dialog can be pressed by Enter typed in another box; turning
    // that off keeps Enter in the name box from saving.
    salvar->setAutoDefault(false);
    connect(salvar, &QPushButton::clicked, this, &TF_Etiquetas::BtnSalvarClick);
    botoes->addWidget(salvar);
    botoes->addStretch();
    botoes->addWidget(new QLabel(QStringLiteral("Código Produto"), this));
    ED_CodigoProduto = new QLineEdit(this);
    ED_CodigoProduto->setObjectName(QStringLiteral("ED_CodigoProduto"));
    // Upper-cases the code while it is typed. setText() sends the cursor to the end, so its place
    // is kept and restored, or typing in the middle of the code would jump. textEdited isn't
    // emitted by setText(), so the handler doesn't call itself.
    connect(ED_CodigoProduto, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = ED_CodigoProduto->cursorPosition();
        ED_CodigoProduto->setText(t.toUpper());
        ED_CodigoProduto->setCursorPosition(cursor);
    });
    botoes->addWidget(ED_CodigoProduto);
    auto* teste = new QPushButton(QStringLiteral("Teste"), this);
    teste->setObjectName(QStringLiteral("BtnTeste"));
    teste->setAutoDefault(false);
    connect(teste, &QPushButton::clicked, this, &TF_Etiquetas::BtnTesteClick);
    botoes->addWidget(teste);
    esquerda->addLayout(botoes);
    principal->addLayout(esquerda, 3);

    auto* gbCampos = new QGroupBox(QStringLiteral(" Campos do Modelo "), this);
    auto* lcampos = new QHBoxLayout(gbCampos);
    GridCampos = new QTableWidget(0, 1, gbCampos);
    GridCampos->setObjectName(QStringLiteral("GridCampos"));
    GridCampos->setHorizontalHeaderLabels({ QStringLiteral("Campo") });
    GridCampos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCampos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCampos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCampos->horizontalHeader()->setStretchLastSection(true);
    GridCampos->verticalHeader()->hide();
    GridCampos->setFixedWidth(150);
    lcampos->addWidget(GridCampos);

    auto* detalhes = new QVBoxLayout;
    GB_TextoGeral = new QGroupBox(QStringLiteral(" Texto Geral  "), gbCampos);
    auto* lt = new QFormLayout(GB_TextoGeral);
    CB_Fonte = new QComboBox(GB_TextoGeral);
    CB_Fonte->setObjectName(QStringLiteral("CB_Fonte"));
    for (int i = 1; i <= 5; ++i)
        CB_Fonte->addItem(QString::number(i));
    ED_FonteVert = numero(GB_TextoGeral, "ED_FonteVert", 9);
    ED_FonteHori = numero(GB_TextoGeral, "ED_FonteHori", 9);
    ED_Linha2Vert = numero(GB_TextoGeral, "ED_Linha2Vert", 9999);
    ED_MaxChar = numero(GB_TextoGeral, "ED_MaxChar", 50);
    lt->addRow(QStringLiteral(" Tipo Fonte "), CB_Fonte);
    lt->addRow(QStringLiteral("Tam. Fonte Vertical:"), ED_FonteVert);
    lt->addRow(QStringLiteral("Tam. Fonte Horizontal:"), ED_FonteHori);
    lt->addRow(QStringLiteral("Vert. 2ª linha prod/empr:"), ED_Linha2Vert);
    lt->addRow(QStringLiteral("Max. Carac. prod/empr.:"), ED_MaxChar);
    detalhes->addWidget(GB_TextoGeral);

    GB_Barras = new QGroupBox(QStringLiteral(" Código de Barras"), gbCampos);
    auto* lb = new QFormLayout(GB_Barras);
    auto* conteudo = new QHBoxLayout;
    // Id 0 (Sim) is stored as "S" and id 1 (Não) as "N".
    RG_ImprimirConteudo = opcoes(GB_Barras, conteudo, { QStringLiteral("Sim"), QStringLiteral("Não") });
    lb->addRow(QStringLiteral(" Imprimir Conteúdo"), conteudo);
    ED_BarraEstreita = numero(GB_Barras, "ED_BarraEstreita", 10);
    ED_BarraLarga = numero(GB_Barras, "ED_BarraLarga", 10);
    ED_BarraAltura = numero(GB_Barras, "ED_BarraAltura", 9999);
    lb->addRow(QStringLiteral("Barra Estreita:"), ED_BarraEstreita);
    lb->addRow(QStringLiteral("Barra Larga:"), ED_BarraLarga);
    lb->addRow(QStringLiteral("Altura:"), ED_BarraAltura);
    detalhes->addWidget(GB_Barras);

    GB_TextoFixo = new QGroupBox(QStringLiteral(" Texto Fixo "), gbCampos);
    auto* lf = new QVBoxLayout(GB_TextoFixo);
    ED_TextoFixo = new QLineEdit(GB_TextoFixo);
    ED_TextoFixo->setObjectName(QStringLiteral("ED_TextoFixo"));
    ED_TextoFixo->setMaxLength(50);
    lf->addWidget(ED_TextoFixo);
    detalhes->addWidget(GB_TextoFixo);

    auto* gbPosicoes = new QGroupBox(QStringLiteral(" Posições "), gbCampos);
    auto* lp = new QHBoxLayout(gbPosicoes);
    const char* titulos[] = { " [ Carreira 1 ] ", " [ Carreira 2 ] ", " [ Carreira 3 ]" };
    for (int c = 0; c < 3; ++c) {
        GB_Carreira[c] = new QGroupBox(QString::fromLatin1(titulos[c]), gbPosicoes);
        auto* f = new QFormLayout(GB_Carreira[c]);
        ED_Vertical[c] = numero(GB_Carreira[c], "ED_Vertical", 9999);
        ED_Horizontal[c] = numero(GB_Carreira[c], "ED_Horizontal", 9999);
        // Replaces the name given through numero(), which is the same for the three columns, with
        // a distinct one: c = 0 gives ED_C1_Vertical.
        ED_Vertical[c]->setObjectName(QStringLiteral("ED_C%1_Vertical").arg(c + 1));
        ED_Horizontal[c]->setObjectName(QStringLiteral("ED_C%1_Horizontal").arg(c + 1));
        f->addRow(QStringLiteral("Vertical:"), ED_Vertical[c]);
        f->addRow(QStringLiteral("Horizontal:"), ED_Horizontal[c]);
        lp->addWidget(GB_Carreira[c]);
    }
    detalhes->addWidget(gbPosicoes);

    auto* gbRotacao = new QGroupBox(QStringLiteral(" Rotação "), gbCampos);
    auto* lr = new QHBoxLayout(gbRotacao);
    // The id is the number of quarter turns, and it is what the field stores: 270 is saved as 3.
    RG_Rotacao = opcoes(gbRotacao, lr, { QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270") });
    detalhes->addWidget(gbRotacao);
    detalhes->addStretch();
    lcampos->addLayout(detalhes);
    principal->addWidget(gbCampos, 4);

    // Edits of the template's own boxes and of the field's.
    for (QComboBox* c : { CB_Carreiras, CB_Temperatura })
        connect(c, &QComboBox::currentIndexChanged, this, &TF_Etiquetas::modeloEditado);
    // textEdited and idClicked come only from the user, but valueChanged and currentIndexChanged
    // also fire when code sets a value, which is why both edit slots test m_mostrando first.
    connect(ED_Nome, &QLineEdit::textEdited, this, &TF_Etiquetas::modeloEditado);
    connect(ED_Velocidade, &QSpinBox::valueChanged, this, &TF_Etiquetas::modeloEditado);
    connect(RG_Linguagem, &QButtonGroup::idClicked, this, &TF_Etiquetas::modeloEditado);
    for (QSpinBox* s : { ED_FonteVert, ED_FonteHori, ED_Linha2Vert, ED_MaxChar, ED_BarraEstreita, ED_BarraLarga,
             ED_BarraAltura, ED_Vertical[0], ED_Vertical[1], ED_Vertical[2], ED_Horizontal[0], ED_Horizontal[1],
             ED_Horizontal[2] })
        connect(s, &QSpinBox::valueChanged, this, &TF_Etiquetas::campoEditado);
    connect(CB_Fonte, &QComboBox::currentIndexChanged, this, &TF_Etiquetas::campoEditado);
    connect(ED_TextoFixo, &QLineEdit::textEdited, this, &TF_Etiquetas::campoEditado);
    connect(RG_ImprimirConteudo, &QButtonGroup::idClicked, this, &TF_Etiquetas::campoEditado);
    connect(RG_Rotacao, &QButtonGroup::idClicked, this, &TF_Etiquetas::campoEditado);
    // The signal also carries the column and the previous cell; the lambda keeps only the new row,
    // which is -1 when there is no current cell.
    connect(GridModelos, &QTableWidget::currentCellChanged, this, [this](int linha) { modeloEscolhido(linha); });
    connect(GridCampos, &QTableWidget::currentCellChanged, this, [this](int linha) { campoEscolhido(linha); });

    // Must follow the connections: selecting the first row reaches modeloEscolhido through the
    // grid's signal, and that is what fills the boxes.
    carregarModelos();
    resize(1000, 620);
}

// Null when no template is chosen. The pointer goes into m_modelos, so it must not be kept across
// a reload of the list.
const ModeloEtiqueta* TF_Etiquetas::modeloAtual() const
{
    return m_modelo >= 0 && m_modelo < m_modelos.size() ? &m_modelos[m_modelo] : nullptr;
}

// Null when no field is chosen. The pointer goes into m_campos, which is replaced whenever another
// template is chosen.
const CampoEtiqueta* TF_Etiquetas::campoAtual() const
{
    return m_campo >= 0 && m_campo < m_campos.size() ? &m_campos[m_campo] : nullptr;
}

// Reads the templates again and forgets which ones were edited, so edits not yet saved are lost.
// Row i of the grid is always entry i of m_modelos; sorting the grid by itself would break that
// link.
void TF_Etiquetas::carregarModelos()
{
    m_modelos = Lista_Modelos_Etiqueta();
    m_modelosEditados.clear();
    m_mostrando = true;
    GridModelos->setRowCount(int(m_modelos.size()));
    for (int i = 0; i < m_modelos.size(); ++i) {
        const ModeloEtiqueta& m = m_modelos[i];
        const QStringList valores = { QString::number(m.codigo), m.nome, m.impressoraBase, QString::number(m.carreiras),
            QString::number(m.filial) };
        for (int c = 0; c < valores.size(); ++c)
            GridModelos->setItem(i, c, new QTableWidgetItem(valores[c]));
    }
    m_mostrando = false;
    // With no template current, selecting row 0 counts as a change; modeloEscolhido ignores a row
    // equal to m_modelo. The flag is already lowered here because that slot also returns while it
    // is raised.
    m_modelo = -1;
    if (!m_modelos.isEmpty())
        GridModelos->setCurrentCell(0, 0);
    else
        modeloEscolhido(-1);
}

void TF_Etiquetas::modeloEscolhido(int linha)
{
    // The grid also signals a move between columns of the same row. Without the second test such a
    // move would read the fields again and drop their unsaved edits.
    if (m_mostrando || linha == m_modelo)
        return;
    m_modelo = linha;
    // Another template: the fields are read again, unsaved field edits dropped.
    m_campos = modeloAtual() ? Campos_Modelo_Etiqueta(modeloAtual()->codigo) : QList<CampoEtiqueta>();
    // Only the field marks are cleared. Edits to the template's own data remain in m_modelos and
    // m_modelosEditados, so they can still be saved after coming back to it.
    m_camposEditados.clear();
    mostrarModelo();
    // mostrarModelo lowers the flag when it ends, so it is raised again here: changing the row
    // count can move the current cell, and campoEscolhido must not act on that while the list is
    // being filled.
    m_mostrando = true;
    GridCampos->setRowCount(int(m_campos.size()));
    for (int i = 0; i < m_campos.size(); ++i)
        GridCampos->setItem(i, 0, new QTableWidgetItem(m_campos[i].campoDesc()));
    m_mostrando = false;
    m_campo = -1;
    if (!m_campos.isEmpty())
        GridCampos->setCurrentCell(0, 0);
    else
        campoEscolhido(-1);
}

void TF_Etiquetas::campoEscolhido(int linha)
{
    if (m_mostrando)
        return;
    m_campo = linha;
    mostrarCampo();
}

// Copies the current template into its boxes, or blanks them when there is none. It lowers
// m_mostrando at the end whatever its state was before, so a caller that still has widgets to fill
// must raise it again.
void TF_Etiquetas::mostrarModelo()
{
    m_mostrando = true;
    const ModeloEtiqueta* m = modeloAtual();
    // Base model "3" selects index 2. Text that isn't a number converts to 0 and gives -1, which
    // shows nothing.
    CB_ModeloBase->setCurrentIndex(m ? m->modeloBase.toInt() - 1 : -1);
    CB_Impressora->setCurrentIndex(m ? CB_Impressora->findText(m->impressoraBase) : -1);
    // The column count is held to 1..3 before it becomes an index: 5 shows as "3" and 0 shows as
    // "1".
    CB_Carreiras->setCurrentIndex(m ? qBound(1, m->carreiras, 3) - 1 : -1);
    ED_Nome->setText(m ? m->nome : QString());
    ED_Velocidade->setValue(m ? m->velocidade : 0);
    CB_Temperatura->setCurrentIndex(m && m->temperatura >= 1 && m->temperatura <= 15 ? m->temperatura - 1 : -1);
    // Anything other than "ZPL", including no template at all, shows as EPL.
    if (QAbstractButton* b = RG_Linguagem->button(m && m->linguagem == QLatin1String("ZPL") ? 1 : 0))
        b->setChecked(true);
    const int carreiras = m ? m->carreiras : 0;
    GB_Carreira[0]->setEnabled(true);
    GB_Carreira[1]->setEnabled(carreiras > 1);
    GB_Carreira[2]->setEnabled(carreiras > 2);
    m_mostrando = false;
}

void TF_Etiquetas::mostrarCampo()
{
    m_mostrando = true;
    const CampoEtiqueta* f = campoAtual();
    // Stands in when no field is chosen, so the lines below need no null tests; the boxes then
    // show the defaults of CampoEtiqueta. It has to be a named local because c refers to it until
    // the end of the method.
    const CampoEtiqueta vazio;
    const CampoEtiqueta& c = f ? *f : vazio;
    CB_Fonte->setCurrentIndex(c.fonte >= 1 && c.fonte <= 5 ? c.fonte - 1 : -1);
    ED_FonteVert->setValue(c.fonteTamVert);
    ED_FonteHori->setValue(c.fonteTamHori);
    ED_Linha2Vert->setValue(c.prodLinha2Vert);
    ED_MaxChar->setValue(c.prodMaxChar);
    RG_ImprimirConteudo->button(c.barrasImpCod == QLatin1String("N") ? 1 : 0)->setChecked(true);
    ED_BarraEstreita->setValue(c.barrasTamEstreita);
    ED_BarraLarga->setValue(c.barrasTamLarga);
    ED_BarraAltura->setValue(c.barrasAltura);
    ED_TextoFixo->setText(c.textoFixo);
    for (int i = 0; i < 3; ++i) {
        ED_Vertical[i]->setValue(c.vertical[i]);
        ED_Horizontal[i]->setValue(c.horizontal[i]);
    }
    // Keeps the id within the four buttons, so a stored 4 shows as 270.
    if (QAbstractButton* b = RG_Rotacao->button(qBound(0, c.rotacao, 3)))
        b->setChecked(true);
    // The field's type decides what can be edited: a BARRAS field opens only the bar code group,
    // any other opens the general text group, and TEXTO opens the fixed text as well. With no
    // field, all three are disabled.
    const bool barras = f && c.tipo == QLatin1String("BARRAS");
    GB_TextoGeral->setEnabled(f && !barras);
    GB_Barras->setEnabled(barras);
    GB_TextoFixo->setEnabled(f && c.tipo == QLatin1String("TEXTO"));
    ED_Linha2Vert->setEnabled(f && ehNomeLongo(c.tipo));
    ED_MaxChar->setEnabled(f && ehNomeLongo(c.tipo));
    m_mostrando = false;
}

// Copies all the editable boxes into the current template whichever one changed, then refreshes
// its name and column count in the grid. The base model and printer are left alone because their
// lists are disabled.
void TF_Etiquetas::modeloEditado()
{
    if (m_mostrando || !modeloAtual())
        return;
    ModeloEtiqueta& m = m_modelos[m_modelo];
    m.nome = ED_Nome->text();
    // Index back to value: index 1 gives 2 columns. A box with nothing selected has index -1 and
    // gives 0.
    m.carreiras = CB_Carreiras->currentIndex() + 1;
    m.velocidade = ED_Velocidade->value();
    m.temperatura = CB_Temperatura->currentIndex() + 1;
    m.linguagem = RG_Linguagem->checkedId() == 1 ? QStringLiteral("ZPL") : QStringLiteral("EPL");
    // A set of codes, so typing ten letters in the name still leaves one mark for the template.
    m_modelosEditados.insert(m.codigo);
    GridModelos->item(m_modelo, 1)->setText(m.nome);
    GridModelos->item(m_modelo, 3)->setText(QString::number(m.carreiras));
    GB_Carreira[1]->setEnabled(m.carreiras > 1);
    GB_Carreira[2]->setEnabled(m.carreiras > 2);
}

// Copies every box into the current field, including the disabled ones, which still hold the
// values mostrarCampo put there. Position, size and rotation edits all pass through here, so a new
// field box must be added both here and in mostrarCampo.
void TF_Etiquetas::campoEditado()
{
    if (m_mostrando || !campoAtual())
        return;
    CampoEtiqueta& c = m_campos[m_campo];
    c.fonte = CB_Fonte->currentIndex() + 1;
    c.fonteTamVert = ED_FonteVert->value();
    c.fonteTamHori = ED_FonteHori->value();
    c.prodLinha2Vert = ED_Linha2Vert->value();
    c.prodMaxChar = ED_MaxChar->value();
    c.barrasImpCod = RG_ImprimirConteudo->checkedId() == 1 ? QStringLiteral("N") : QStringLiteral("S");
    c.barrasTamEstreita = ED_BarraEstreita->value();
    c.barrasTamLarga = ED_BarraLarga->value();
    c.barrasAltura = ED_BarraAltura->value();
    c.textoFixo = ED_TextoFixo->text();
    for (int i = 0; i < 3; ++i) {
        c.vertical[i] = ED_Vertical[i]->value();
        c.horizontal[i] = ED_Horizontal[i]->value();
    }
    // checkedId() is -1 when no button is checked; that is stored as 0, no rotation.
    c.rotacao = qMax(0, RG_Rotacao->checkedId());
    m_camposEditados.insert(c.codigo);
}

// Saves the current template only; other edited templates keep their marks until they are chosen
// and saved. Of the fields, only those marked as edited are passed on.
void TF_Etiquetas::BtnSalvarClick()
{
    const ModeloEtiqueta* m = modeloAtual();
    if (!m)
        return;
    const bool modeloMudou = m_modelosEditados.contains(m->codigo);
    QList<CampoEtiqueta> campos;
    for (const CampoEtiqueta& c : m_campos) {
        if (m_camposEditados.contains(c.codigo))
            campos << c;
    }
    if (!modeloMudou && campos.isEmpty())
        return;
    // An empty optional means the template's own data didn't change and only fields are sent. The
    // marks are cleared after the call, so an exception thrown by it would leave them in place for
    // another try.
    Grava_Modelo_Etiqueta(modeloMudou ? std::optional<ModeloEtiqueta>(*m) : std::nullopt, campos);
    m_modelosEditados.remove(m->codigo);
    m_camposEditados.clear();
}

// Generates the test from the values on screen, saved or not, so a change can be tried before it
// is stored.
void TF_Etiquetas::BtnTesteClick()
{
    const ModeloEtiqueta* m = modeloAtual();
    if (!m)
        return;
    const QString arquivo = Arquivo_Teste_Etiqueta(*m);
    Gera_Arquivo_Etiqueta(*m, m_campos, ModoEtiqueta::Teste, ED_CodigoProduto->text().trimmed(), true, arquivo,
        m->carreiras, true, m->linguagem);
    // The file is opened only if it exists once the generator has run.
    if (QFile::exists(arquivo))
        Abre_Arquivo_Sistema(arquivo);
}

// Escape closes the window through reject() and writes nothing; any other key is reported as not
// handled.
bool TF_Etiquetas::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace pellurix
