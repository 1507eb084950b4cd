/*
 * Fills the main window once, in the constructor, with the version, branch, company name and
 * database setting. The session must be set and the database reachable beforehand, because nothing
 * here refreshes these texts later.
 */
#include "shell/TF_Menu_Pellurix.h"

#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"

#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace pellurix {

TF_Menu_Pellurix::TF_Menu_Pellurix(QWidget* pai) : QMainWindow(pai)
{
    const Sessao& s = sessao();
    setWindowTitle(QStringLiteral("Pellurix - Versao ") + s.sVersaoSistema);
    const QString empresa = MostraCampo_Txt(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), QStringLiteral("1"),
                                            QStringLiteral("NOME"));
    // The label shows HTML, so both values are escaped; a company name containing "&" or "<" would
    // otherwise be read as markup.
    auto* centro = new QLabel(QStringLiteral("<h2>Pellurix</h2><p>%1</p><p>Banco de dados: %2</p>")
                                  .arg(empresa.toHtmlEscaped(), Le_ConfigIB(QStringLiteral("Database")).toHtmlEscaped()),
                              this);
    centro->setAlignment(Qt::AlignCenter);
    setCentralWidget(centro);
    statusBar()->showMessage(QStringLiteral("Conectado | Filial %1").arg(s.iCodigoFilial));
    resize(900, 600);
}

} // namespace pellurix
