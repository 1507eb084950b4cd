/*
 * Asks for a start and an end date in a modal dialog and hands them back as bare digits joined by
 * a bar. The printer type fixes the year's length once, at construction, and both the input masks
 * and the date check follow it. Enter and loss of focus lead to the same check, which remembers
 * the text it accepted so that leaving the edit does not repeat it. The free function at the end
 * wraps the whole exchange for callers that only want the resulting text.
 */
#include "reports/frame/forms/TF_DI_DataRel.h"

#include "devices/ImpressoraFiscal.h"
#include "shared/datas/Datas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix::relatorios {

// Types 4, 6 and 8 get four-digit years, any other type two. The flag is set before the body runs
// because the mask built there depends on it.
TF_DI_DataRel::TF_DI_DataRel(int tipoImpressoraFiscal, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_DataRel"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_anoComQuatro(tipoImpressoraFiscal == 4 || tipoImpressoraFiscal == 6 || tipoImpressoraFiscal == 8)
{
    setWindowTitle(QStringLiteral("Intervalo de datas (F_DI_DataRel)"));
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Datas "), this);
    auto* grade = new QGridLayout(grupo);
    const QString mascara = m_anoComQuatro ? QStringLiteral("99/99/9999;_") : QStringLiteral("99/99/99;_");
    // The captures by reference are used only while the constructor runs; the slots inside outlive
    // it and therefore copy the edit's pointer.
    const auto edit = [&](const char* nome, const QString& rotulo, int coluna) {
        auto* e = new QLineEdit(grupo);
        e->setObjectName(QString::fromLatin1(nome));
        Definir_Mascara(e, mascara);
        grade->addWidget(new QLabel(rotulo, grupo), 0, coluna);
        grade->addWidget(e, 1, coluna);
        validarAoEnter(e, [this, e] { return dataAceita(e); });
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // Leaving the edit by the mouse or Tab: an unacceptable date takes the focus back. A text already
            // checked on Enter is not asked about twice.
            if (e->hasFocus() || !isVisible() || m_conferido.value(e) == e->text())
                return;
            // The focus goes back through a zero timer, so it moves after the current focus change
            // has finished. With the edit as context, the call is dropped if the edit is destroyed
            // first.
            if (!dataAceita(e))
                QTimer::singleShot(0, e, [e] { e->setFocus(); });
        });
        return e;
    };
    C_DataIni = edit("C_DataIni", QStringLiteral("Data inicial"), 0);
    C_DataFim = edit("C_DataFim", QStringLiteral("Data final"), 1);
    raiz->addWidget(grupo);
    auto* botoes = new QHBoxLayout;
    B_Ok = new QPushButton(QStringLiteral("OK F12"), this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancel = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    botoes->addWidget(B_Ok);
    botoes->addWidget(B_Cancel);
    raiz->addLayout(botoes);
    // The buttons do what their keys do.
    connect(B_Ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_DI_DataRel::digitos(const QLineEdit* edit)
{
    QString texto;
    // Mask separators and blanks fall out here: "05/03/24" gives "050324".
    for (const QChar c : edit->text())
        if (c.isDigit())
            texto += c;
    return texto;
}

QString TF_DI_DataRel::intervalo() const
{
    return digitos(C_DataIni) + QLatin1Char('|') + digitos(C_DataFim);
}

bool TF_DI_DataRel::dataAceita(const QLineEdit* edit)
{
    const QString d = digitos(edit);
    // An edit without digits passes, so either end of the interval may stay blank.
    if (d.isEmpty())
        return true;
    // The slashes are put back by position, and the year is whatever follows the fourth digit:
    // "05032024" becomes "05/03/2024", "050324" becomes "05/03/24".
    const QString data = d.mid(0, 2) + QLatin1Char('/') + d.mid(2, 2) + QLatin1Char('/') + d.mid(4);
    // A partly typed date is no date: it goes to the check as typed and is refused there.
    const bool aceita = Valida_Data(d.size() == (m_anoComQuatro ? 8 : 6) ? data : edit->text(), true);
    // A refused text is not remembered, so leaving the edit with it again runs the check again.
    m_conferido[edit] = aceita ? edit->text() : QString();
    return aceita;
}

bool TF_DI_DataRel::teclasProprias(QKeyEvent* evento)
{
    // This has to precede the modifier test below, which turns away every other combined key.
    if (evento->modifiers() == Qt::ControlModifier && evento->key() == Qt::Key_F) {
        Abre_Consulta_Produtos();
        return true;
    }
    if (evento->modifiers() != Qt::NoModifier)
        return false;
    if (evento->key() == Qt::Key_F12) {
        accept();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

QString Pergunta_Intervalo_Datas()
{
    TF_DI_DataRel dialogo(Retorna_TipoImpressoraFiscal());
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.intervalo();
}

} // namespace pellurix::relatorios
