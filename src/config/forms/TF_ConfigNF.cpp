/*
 * Builds the invoice layout screen from the field table in Campos_Layout_NF and moves a LayoutNF
 * between storage and controls. The constructor lays out a tick box and two short edits for each
 * field, files them in three hashes under the field's name, then loads the stored layout and shows
 * it through mostrar. Confirming takes the opposite path: layout() reads the same controls back
 * and Grava_Layout_NF stores the result, with the dialog closing only if that call does not throw.
 * The hashes are the link between both directions, so they must be filled before either one runs.
 */
#include "config/forms/TF_ConfigNF.h"

#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
constexpr int kColunasPorPagina = 3; // three columns of fields on each page
}

TF_ConfigNF::TF_ConfigNF(QWidget* pai)
    : FormularioBase(QStringLiteral("F_ConfigNF"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Configurar Nota Fiscal (F_ConfigNF)"));
    auto* raiz = new QVBoxLayout(this);
    Pagina = new QTabWidget(this);
    Pagina->setObjectName(QStringLiteral("Pagina"));
    raiz->addWidget(Pagina, 1);
    QList<QGridLayout*> grades;
    for (const char* titulo : { "Configurar", "Continua ...", "Continua ..." }) {
        auto* rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        auto* conteudo = new QWidget;
        auto* grade = new QGridLayout(conteudo);
        // Each block takes three grid columns: the tick box, then line and column. The headings
        // therefore sit at b * 3 + 1 and b * 3 + 2, and the column after the last block takes the
        // spare width.
        for (int b = 0; b < kColunasPorPagina; ++b) {
            grade->addWidget(new QLabel(QStringLiteral("Lin")), 0, b * 3 + 1);
            grade->addWidget(new QLabel(QStringLiteral("Col")), 0, b * 3 + 2);
        }
        grade->setColumnStretch(kColunasPorPagina * 3, 1);
        rolagem->setWidget(conteudo);
        Pagina->addTab(rolagem, QString::fromUtf8(titulo));
        grades << grade;
    }
    // Blanks are accepted as well as digits, and so is an empty edit, so the text read back by
    // layout() is not necessarily a number.
    const auto* posicao = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]{0,3}")), this);
    QList<int> porPagina(3, 0);
    for (const CampoLayoutNF& c : Campos_Layout_NF()) {
        QGridLayout* grade = grades[c.pagina];
        const int total = int(std::count_if(Campos_Layout_NF().cbegin(), Campos_Layout_NF().cend(),
            [&c](const CampoLayoutNF& o) { return o.pagina == c.pagina; }));
        // Rounds up so that three blocks hold the whole page. With 35 fields this gives (35 + 2) /
        // 3 = 12 rows per block; field n = 12 then lands on row 1 + 12 % 12 = 1 of the block
        // starting at grid column (12 / 12) * 3 = 3. Row 0 stays free for the headings.
        const int porColuna = (total + kColunasPorPagina - 1) / kColunasPorPagina;
        const int n = porPagina[c.pagina]++;
        const int linha = 1 + n % porColuna;
        const int bloco = (n / porColuna) * 3;
        auto* caixa = new QCheckBox(c.legenda);
        caixa->setObjectName(QStringLiteral("C_") + c.nome + QStringLiteral("_I"));
        auto* lin = new QLineEdit;
        auto* col = new QLineEdit;
        lin->setObjectName(QStringLiteral("C_") + c.nome + QStringLiteral("_L"));
        col->setObjectName(QStringLiteral("C_") + c.nome + QStringLiteral("_C"));
        for (QLineEdit* e : { lin, col }) {
            e->setMaxLength(3);
            e->setValidator(posicao);
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
        }
        grade->addWidget(caixa, linha, bloco);
        grade->addWidget(lin, linha, bloco + 1);
        grade->addWidget(col, linha, bloco + 2);
        m_imprime.insert(c.nome, caixa);
        m_linha.insert(c.nome, lin);
        m_coluna.insert(c.nome, col);
    }
    // The product code's printed size, on the first page.
    auto* tamanho = new QHBoxLayout;
    tamanho->addWidget(new QLabel(QStringLiteral("Tamanho Código Produto")));
    SE_TamanhoCodigo = new QSpinBox;
    SE_TamanhoCodigo->setObjectName(QStringLiteral("SE_TamanhoCodigo"));
    SE_TamanhoCodigo->setRange(1, 12);
    tamanho->addWidget(SE_TamanhoCodigo);
    tamanho->addStretch();
    grades[0]->addLayout(tamanho, grades[0]->rowCount(), 0, 1, kColunasPorPagina * 3);
    // Kept as the form has it: shown, disabled and never stored.
    C_ServicosAgrupProdutos = new QCheckBox(QStringLiteral("Serviços agrupados aos produtos"));
    C_ServicosAgrupProdutos->setObjectName(QStringLiteral("C_ServicosAgrupProdutos"));
    C_ServicosAgrupProdutos->setEnabled(false);
    grades[1]->addWidget(C_ServicosAgrupProdutos, grades[1]->rowCount(), 0, 1, kColunasPorPagina * 3);
    // Runs after the extra rows are added, because rowCount() is taken as the first row past the
    // content; stretching that empty row keeps the fields packed at the top.
    for (QGridLayout* g : grades)
        g->setRowStretch(g->rowCount(), 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar F12"), this);
    confirmar->setObjectName(QStringLiteral("sSpeedButton2"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    cancelar->setObjectName(QStringLiteral("sSpeedButton3"));
    for (QPushButton* b : { confirmar, cancelar }) {
        // In a dialog an auto-default button can be pressed by Enter in an edit, which would save
        // or cancel while the user is still typing.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, &TF_ConfigNF::sSpeedButton2Click);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    mostrar(Carrega_Layout_NF());
    Pagina->setCurrentIndex(0);
    resize(900, 640);
}

void TF_ConfigNF::mostrar(const LayoutNF& layout)
{
    // A stored name without a control is skipped, since the look-ups return null for an unknown
    // key.
    for (auto it = layout.campos.cbegin(); it != layout.campos.cend(); ++it) {
        if (QCheckBox* c = imprime(it.key()))
            c->setChecked(it->imprime);
        if (QLineEdit* l = linha(it.key()))
            l->setText(it->linha);
        if (QLineEdit* c = coluna(it.key()))
            c->setText(it->coluna);
    }
    SE_TamanhoCodigo->setValue(layout.tamanhoCodigo);
}

LayoutNF TF_ConfigNF::layout() const
{
    LayoutNF l;
    // Walks the field table rather than the stored names, so each field is returned even if it was
    // absent when loaded. The pointers need no test here because the constructor made the three
    // controls for each entry of this same table.
    for (const CampoLayoutNF& c : Campos_Layout_NF())
        l.campos.insert(c.nome, { imprime(c.nome)->isChecked(), linha(c.nome)->text(), coluna(c.nome)->text() });
    l.tamanhoCodigo = SE_TamanhoCodigo->value();
    return l;
}

void TF_ConfigNF::sSpeedButton2Click()
{
    try {
        Grava_Layout_NF(layout());
    } catch (const AbortoSilencioso&) {
        return; // the user gave up starting the transaction: already told
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("||Nenhum campo da nota fiscal foi gravado."),
            QStringLiteral("ERRO GRAVAR CONFIGURAÇAO"), MsgErro);
        return;
    }
    accept();
}

} // namespace pellurix
