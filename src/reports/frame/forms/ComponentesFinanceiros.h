#pragma once

#include "reports/frame/forms/TelaRelatorio.h"
#include "shared/forms/MascaraCampo.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The pieces the report screens share (the financial ones first had them): named edits, the registries' range
// pickers and the dates.
namespace pellurix::relatorios::financeiro {

inline QLineEdit* novoEdit(const char* nome, QWidget* pai, const QString& mascara = {})
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (!mascara.isEmpty())
        Definir_Mascara(e, mascara);
    return e;
}

// A date edit wide enough for its whole mask, whatever the grid column it shares.
inline QLineEdit* novaData(const char* nome, QWidget* pai, const QString& mascara)
{
    QLineEdit* e = novoEdit(nome, pai, mascara);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    return e;
}

inline QPushButton* novoBotao(const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(QStringLiteral("..."), pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

inline DefinicaoSeletor seletor(
    const char* tabela, const char* consulta, const char* prefixoCampos, const char* colunaCodigo = "CODIGO")
{
    DefinicaoSeletor s;
    s.tabela = QString::fromLatin1(tabela);
    s.colunaCodigo = QString::fromLatin1(colunaCodigo);
    s.consulta = QString::fromLatin1(consulta);
    s.campoCodigo = QString::fromLatin1(prefixoCampos) + QString::fromLatin1(colunaCodigo);
    s.campoNome = QString::fromLatin1(prefixoCampos) + QStringLiteral("NOME");
    return s;
}

inline DefinicaoSeletor seletorFilial()
{
    return seletor("FILIAIS", "TF_Cons_Filiais", "TabFiliaisCons");
}
inline DefinicaoSeletor seletorFuncionario()
{
    return seletor("FUNCIONA", "TF_Cons_Funcionarios", "TabFuncionaCons");
}

// Shows or hides a picker whose code the user types only in one of the options: the code, its name, its
// button and the label that names it.
inline void mostraSeletor(QLineEdit* codigo, QLineEdit* nome, QPushButton* botao, bool mostra)
{
    for (QLabel* rotulo : codigo->parentWidget()->findChildren<QLabel*>())
        if (rotulo->buddy() == codigo)
            rotulo->setVisible(mostra);
    codigo->setVisible(mostra);
    nome->setVisible(mostra);
    botao->setVisible(mostra);
}

// A date edit's text, or "" when nothing but the mask is in it.
inline QString textoData(const QLineEdit* data)
{
    return data->text().remove(QLatin1Char('/')).trimmed().isEmpty() ? QString() : data->text();
}

// Dates enabled (window colour) or disabled (face colour) with their labels.
inline void habilitaDatas(const QList<QWidget*>& controles, bool habilita)
{
    for (QWidget* w : controles)
        w->setEnabled(habilita);
}

} // namespace pellurix::relatorios::financeiro
