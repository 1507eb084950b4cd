#pragma once

#include "shared/forms/TF_ConsultaBase.h"

#include <QVariantList>

class QSortFilterProxyModel;
class QStandardItemModel;

// The plain look-up form a registry starts with: the rows of one SELECT in the grid DBGridConsultar, a
// search edit (Edit_Consultar_Grid) that filters them as the user types, OK and Cancel. Keys as every
// look-up: Ctrl+Enter chooses, Esc cancels, Ctrl+F opens the product look-up; in the search edit Enter
// chooses and the arrow, page, Ctrl+Home and Ctrl+End keys move through the rows. A registry declares one
// in a few lines and registers it under its form name:
//
//     Registra_Consulta_Padrao(QStringLiteral("TF_Cons_Filiais"),
//         {QStringLiteral("F_Cons_Filiais"), QStringLiteral("Consultar filiais"),
//          QStringLiteral("select CODIGO, NOME from FILIAIS order by NOME"), {}, QStringLiteral("TabFiliaisCons"),
//          QStringLiteral("NOME")});
namespace pellurix {

struct DefinicaoConsulta {
    QString nome; // object name of the form ("F_Cons_Filiais")
    QString titulo; // caption
    QString sql; // the SELECT, written in code
    QVariantList valores; // its bound values
    QString prefixoCampos; // fields are read as prefix + column ("TabFiliaisCons" + "CODIGO")
    QString colunaBusca; // the column the search edit filters
};

class TF_ConsultaPadrao : public TF_ConsultaBase {
    Q_OBJECT
public:
    explicit TF_ConsultaPadrao(const DefinicaoConsulta& definicao, QWidget* pai = nullptr);

    QVariant campo(const QString& nome) const override;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void carregar();

    DefinicaoConsulta m_definicao;
    QStandardItemModel* m_linhas = nullptr;
    QSortFilterProxyModel* m_filtro = nullptr;
};

// Registers a plain look-up under the form name the wrappers open.
void Registra_Consulta_Padrao(const QString& formulario, const DefinicaoConsulta& definicao);

} // namespace pellurix
