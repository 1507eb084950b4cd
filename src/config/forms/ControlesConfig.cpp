#include "config/forms/ControlesConfig.h"

#include "shared/forms/Controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Adds a scrollable tab and returns the inner widget, not the scroll area, because groups are
// added to that widget's vertical layout.
QWidget* paginaRolavel(QTabWidget* abas, const QString& legenda)
{
    auto* rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    auto* conteudo = new QWidget;
    // The layout is set before setWidget, as QScrollArea needs it there to size and show the
    // content properly.
    conteudo->setLayout(new QVBoxLayout);
    rolagem->setWidget(conteudo);
    abas->addTab(rolagem, legenda);
    return conteudo;
}

QFormLayout* formularioDe(QWidget* w)
{
    if (auto* f = qobject_cast<QFormLayout*>(w->layout()))
        return f;
    return nullptr;
}

// Returns the page's group with this caption, creating it on first use, so fields of one group
// land together even when they are not adjacent in the field list. An empty caption gives a plain
// widget without a frame.
QWidget* grupo(QWidget* pagina, const QString& legenda, QHash<QString, QWidget*>& grupos)
{
    // The page's address is part of the key so that equal captions on two pages stay two groups.
    // The key is only good while those pages live; the map is local to construir.
    const QString chave = QString::number(quintptr(pagina)) + legenda;
    if (QWidget* g = grupos.value(chave))
        return g;
    QWidget* g = nullptr;
    if (legenda.isEmpty()) {
        g = new QWidget;
    } else {
        auto* caixa = new QGroupBox(legenda);
        g = caixa;
    }
    g->setLayout(new QFormLayout);
    qobject_cast<QVBoxLayout*>(pagina->layout())->addWidget(g);
    grupos.insert(chave, g);
    return g;
}
// The grid of a group where the fields of printed items stand a row each: the row's caption (or its print
// switch), then its column, line ... under their captions.
struct GradeGrupo {
    QGridLayout* grade = nullptr;
    // Maps linhaGrade to its grid row, counted from 1.
    QHash<QString, int> linhas;
    QHash<int, QLabel*> rotulos; // a row's caption until its print switch takes the place
};

void porNaGrade(const CampoConfig& campo, QWidget* w, QWidget* g, QHash<QWidget*, GradeGrupo>& grades)
{
    // The reference creates an empty entry on first use; its null grid pointer is what tells that
    // the grid has still to be built and added to the group's form.
    GradeGrupo& grade = grades[g];
    if (!grade.grade) {
        auto* caixa = new QWidget(g);
        grade.grade = new QGridLayout(caixa);
        grade.grade->setContentsMargins(0, 0, 0, 0);
        grade.grade->setColumnStretch(9, 1); // positions are a few digits: the rest of the row stays free
        formularioDe(g)->addRow(caixa);
    }
    int linha = grade.linhas.value(campo.linhaGrade, -1);
    if (linha < 0) {
        // With two rows known, the size is 2 and the new row is 3.
        linha = int(grade.linhas.size()) + 1; // row 0 holds the captions of the places
        grade.linhas.insert(campo.linhaGrade, linha);
        if (campo.colunaGrade != 0) {
            auto* rotulo = new QLabel(campo.linhaGrade);
            grade.grade->addWidget(rotulo, linha, 0);
            grade.rotulos.insert(linha, rotulo);
        }
    }
    // Column 0 belongs to the print switch, which carries its own caption. If the row's label was
    // put there first, it is taken out and deleted; if the switch comes first, no label is made.
    // Either order of fields gives the same grid.
    if (campo.colunaGrade == 0) {
        if (QLabel* rotulo = grade.rotulos.take(linha))
            delete rotulo;
    } else if (!grade.grade->itemAtPosition(0, campo.colunaGrade)) {
        // The first field to use a column supplies its heading; later fields in that column add
        // none.
        grade.grade->addWidget(new QLabel(campo.legenda), 0, campo.colunaGrade);
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    grade.grade->addWidget(w, linha, campo.colunaGrade);
}
} // namespace

// Returns null for Controle::Nenhum, so a caller must skip such fields or check the result.
QWidget* ControlesConfig::criar(const CampoConfig& campo, QWidget* pai)
{
    QWidget* w = nullptr;
    switch (campo.tipo) {
    case Controle::Marca:
        w = new QCheckBox(campo.legenda, pai);
        break;
    case Controle::Texto:
    case Controle::Segredo: {
        auto* e = new QLineEdit(pai);
        // A limit of zero or less leaves the line edit's own default maximum in force.
        if (campo.limite > 0)
            e->setMaxLength(campo.limite);
        if (campo.tipo == Controle::Segredo)
            e->setEchoMode(QLineEdit::Password);
        if (campo.maiusculas)
            Maiusculas_Ao_Digitar(e);
        w = e;
        break;
    }
    case Controle::Memo: {
        auto* m = new QPlainTextEdit(pai);
        // Tab moves to the next field instead of being typed into the memo.
        m->setTabChangesFocus(true);
        w = m;
        break;
    }
    case Controle::Lista:
    case Controle::ListaEditavel: {
        auto* c = new QComboBox(pai);
        c->setEditable(campo.tipo == Controle::ListaEditavel);
        c->addItems(campo.itens);
        w = c;
        break;
    }
    case Controle::Nenhum:
        return nullptr;
    }
    w->setObjectName(campo.controle);
    w->setToolTip(campo.chave);
    return w;
}

void ControlesConfig::construir(
    QTabWidget* pagina, const QStringList& abas, const QHash<QString, QStringList>& abasInternas)
{
    // The tabs named by the caller come first and in the caller's order; a tab known only from a
    // field is appended when that field is reached.
    for (const QString& aba : abas)
        m_paginas.insert(aba, paginaRolavel(pagina, aba));
    QHash<QString, QTabWidget*> internas;
    QHash<QString, QWidget*> grupos;
    QHash<QWidget*, GradeGrupo> grades;
    QHash<QString, bool> abaMostraCampo; // a tab whose every field is hidden is not shown either
    for (const CampoConfig* campo : Todos_Campos_Config()) {
        if (campo->tipo == Controle::Nenhum)
            continue;
        // One visible field is enough: hidden then visible gives false, then true, and later
        // hidden fields cannot turn it back.
        abaMostraCampo[campo->aba] = abaMostraCampo.value(campo->aba) || !campo->oculto;
        if (!m_paginas.contains(campo->aba))
            m_paginas.insert(campo->aba, paginaRolavel(pagina, campo->aba));
        QWidget* destino = m_paginas.value(campo->aba);
        const QStringList internasDaAba = abasInternas.value(campo->aba);
        QString legendaGrupo = campo->grupo;
        // "Inner tab>group" places a group inside an inner tab.
        QString internaPedida;
        // "Notas>Margens" asks for inner tab "Notas" and group "Margens". On a tab without inner
        // tabs the prefix is cut off and otherwise unused.
        if (const int separador = legendaGrupo.indexOf(QLatin1Char('>')); separador >= 0) {
            internaPedida = legendaGrupo.left(separador);
            legendaGrupo = legendaGrupo.mid(separador + 1);
        }
        if (!internasDaAba.isEmpty()) {
            // A reference into the map, so the inner tab widget created below is stored for the
            // tab's later fields.
            QTabWidget*& abasDentro = internas[campo->aba];
            if (!abasDentro) {
                abasDentro = new QTabWidget;
                qobject_cast<QVBoxLayout*>(destino->layout())->addWidget(abasDentro);
                for (const QString& interna : internasDaAba)
                    m_paginas.insert(campo->aba + QLatin1Char('>') + interna, paginaRolavel(abasDentro, interna));
            }
            // The inner tab is the one asked for with ">", else the one named like the group, else
            // the first.
            const QString interna = !internaPedida.isEmpty() ? internaPedida
                : internasDaAba.contains(campo->grupo)       ? campo->grupo
                                                             : internasDaAba.first();
            destino = m_paginas.value(campo->aba + QLatin1Char('>') + interna);
            // The inner tab already shows this name, so the group goes without a caption instead
            // of repeating it.
            if (internaPedida.isEmpty() && interna == campo->grupo)
                legendaGrupo.clear();
        }
        QWidget* g = grupo(destino, legendaGrupo, grupos);
        QWidget* w = criar(*campo, g);
        // Hidden fields are recorded too, so their values still pass through mostrar and ler.
        // Names must be unique, since a second insert under the same name replaces the first
        // widget.
        m_controles.insert(campo->controle, w);
        QFormLayout* f = formularioDe(g);
        // A colunaGrade of zero or more places the field in the group's grid; a negative one gives
        // it a form row of its own.
        if (campo->colunaGrade >= 0) {
            porNaGrade(*campo, w, g, grades);
            w->setVisible(!campo->oculto);
            continue;
        }
        if (campo->tipo == Controle::Marca) {
            // A check box carries its caption itself, so it takes the whole row without a label.
            f->addRow(w);
        } else {
            auto* rotulo = new QLabel(campo->legenda, g);
            rotulo->setBuddy(w);
            f->addRow(rotulo, w);
            rotulo->setVisible(!campo->oculto);
        }
        w->setVisible(!campo->oculto);
        if (campo->oculto)
            w->setEnabled(false);
    }
    // Tabs are matched by their text. A tab without any field has no entry in the map and stays
    // visible.
    for (int i = 0; i < pagina->count(); ++i)
        if (abaMostraCampo.contains(pagina->tabText(i)) && !abaMostraCampo.value(pagina->tabText(i)))
            pagina->setTabVisible(i, false);
    for (auto it = m_paginas.cbegin(); it != m_paginas.cend(); ++it) {
        // A page holding inner tabs gives them its whole height.
        if (!internas.contains(it.key()))
            qobject_cast<QVBoxLayout*>(it.value()->layout())->addStretch();
    }
}

QString ControlesConfig::valor(const QString& nome) const
{
    QWidget* w = controle(nome);
    if (auto* c = qobject_cast<QCheckBox*>(w))
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    // An editable list gives its text, a fixed one the index of the choice: the third item reads
    // as "2", and no choice as "-1".
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->isEditable() ? c->currentText() : QString::number(c->currentIndex());
    return {};
}

void ControlesConfig::definir(const QString& nome, const QString& valor)
{
    QWidget* w = controle(nome);
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Only an exact "S" checks the box; empty text, "s" or "N" clears it.
        c->setChecked(valor == QLatin1String("S"));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(valor);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(valor);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setCurrentText(valor);
        else
            c->setCurrentIndex(valor.toInt() < c->count() ? valor.toInt() : -1);
    }
}

void ControlesConfig::mostrar(const ValoresTela& tela)
{
    for (auto it = tela.valores.cbegin(); it != tela.valores.cend(); ++it)
        definir(it.key(), it.value());
    // For a stored secret only a placeholder is set here, which tells the user that one exists
    // without putting it in the field. Placeholder text is not part of text(), so valor does not
    // return it.
    for (const QString& nome : tela.segredosGuardados) {
        if (auto* e = qobject_cast<QLineEdit*>(controle(nome)))
            e->setPlaceholderText(QStringLiteral("(guardada: digite somente para trocar)"));
    }
}

void ControlesConfig::ler(ValoresTela& tela) const
{
    // Every recorded control is written to tela, whether or not the user changed it.
    for (auto it = m_controles.cbegin(); it != m_controles.cend(); ++it)
        tela.definir(it.key(), valor(it.key()));
}

} // namespace pellurix
