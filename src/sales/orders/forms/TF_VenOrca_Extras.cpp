/*
 * Shows the extra fields of an order beside their titles, without letting them be edited. The
 * constructor builds one row of label and line edit per field, still blank; ajustar() then fills
 * the rows from a map. Both derive the object names from the row number, which is how labels and
 * map values find their row.
 */
#include "sales/orders/forms/TF_VenOrca_Extras.h"
#include "shared/forms/PaginaRolavel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QVariantMap>

namespace pellurix {

TF_VenOrca_Extras::TF_VenOrca_Extras(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOrca_Extras"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Campos Extras"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Campos Extras"), this));
    // The 25 fields scroll on a screen too short for them all.
    auto* campos = new QWidget(this);
    campos->setObjectName(QStringLiteral("pnCamposExtras"));
    auto* grade = new QGridLayout(campos);
    grade->setContentsMargins(0, 0, 0, 0);
    v->addWidget(Pagina_Rolavel(campos), 1);
    // The titles memo stays as the stored text; each line is shown beside its field.
    M_TitulosCamposExtras_Memo_NaVenda = new QPlainTextEdit(this);
    M_TitulosCamposExtras_Memo_NaVenda->setObjectName(QStringLiteral("M_TitulosCamposExtras_Memo_NaVenda"));
    M_TitulosCamposExtras_Memo_NaVenda->setReadOnly(true);
    M_TitulosCamposExtras_Memo_NaVenda->hide();
    for (int i = 0; i < QuantidadeCamposExtras; ++i) {
        auto* titulo = new QLabel(this);
        // Two digits with a leading zero: row 0 becomes LbTitulo01 and row 24 LbTitulo25.
        // ajustar() rebuilds these names, so the format must change in both places.
        titulo->setObjectName(QStringLiteral("LbTitulo%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("C_EditCampoExtra%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        e->setReadOnly(true);
        e->setFrame(false);
        // The limit also applies to setText(), so a longer stored value is shown cut.
        e->setMaxLength(TamanhoCampoExtra);
        C_EditCampoExtra[i] = e;
        grade->addWidget(titulo, i, 0);
        grade->addWidget(e, i, 1);
    }
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(BtnOK);
}

void TF_VenOrca_Extras::ajustar(const QVariantMap& ajustes)
{
    const QString titulos = ajustes.value(QStringLiteral("M_TitulosCamposExtras_Memo_NaVenda")).toString();
    M_TitulosCamposExtras_Memo_NaVenda->setPlainText(titulos);
    // "\r\n" has to be tried first: otherwise "A\r\nB" would split into "A", an empty title and
    // "B", and every later title would sit one row too low.
    const QStringList linhas = titulos.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < QuantidadeCamposExtras; ++i) {
        const QString nome = QStringLiteral("C_EditCampoExtra%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // A key absent from the map yields an empty text, so a second call leaves no value from
        // the first one behind.
        C_EditCampoExtra[i]->setText(ajustes.value(nome).toString().toUpper());
        // value(i) returns an empty string past the last line: with three titles, rows 4 to 25 get
        // blank labels.
        if (auto* titulo = findChild<QLabel*>(QStringLiteral("LbTitulo%1").arg(i + 1, 2, 10, QLatin1Char('0'))))
            titulo->setText(linhas.value(i));
    }
}

bool TF_VenOrca_Extras::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    return false;
}

} // namespace pellurix
