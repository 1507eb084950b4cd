/*
 * Paints the tabs of a QTabWidget in the skin's face colour by giving its tab bar a proxy style,
 * and colours the pages through their palettes. The style draws the shape and the caption of a tab
 * itself and hands other elements to the base style. Both take the colour from corFaceSkin() when
 * they paint, so that colour has to be set before the form is built.
 */
#include "shared/forms/AbasSkin.h"

#include "shared/core/Sessao.h"
#include "shared/forms/Aparencia.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

namespace pellurix {

namespace {

class EstiloAbasSkin : public QProxyStyle {
public:
    void drawControl(
        ControlElement elemento, const QStyleOption* opcao, QPainter* pintor, const QWidget* widget) const override
    {
        // The cast gives null when the option is not a tab's; such elements go to the base style.
        const auto* aba = qstyleoption_cast<const QStyleOptionTab*>(opcao);
        if (!aba) {
            QProxyStyle::drawControl(elemento, opcao, pintor, widget);
            return;
        }
        // The tab shown stands 2 pixels taller than the others and opens into its page.
        const bool atual = aba->state & State_Selected;
        // A tab 24 pixels high that is not current starts 2 lower and keeps 22; its caption moves
        // down with it.
        const QRect area = atual ? aba->rect : aba->rect.adjusted(0, 2, 0, 0);
        if (elemento == CE_TabBarTabShape) {
            pintor->save();
            pintor->fillRect(area, corFaceSkin());
            pintor->setPen(aba->palette.color(QPalette::Mid));
            const QRect borda = area.adjusted(0, 0, -1, -1);
            pintor->drawLine(borda.bottomLeft(), borda.topLeft());
            pintor->drawLine(borda.topLeft(), borda.topRight());
            pintor->drawLine(borda.topRight(), borda.bottomRight());
            // The current tab gets no bottom line, which is what joins it to its page.
            if (!atual)
                pintor->drawLine(borda.bottomLeft(), borda.bottomRight());
            pintor->restore();
            return;
        }
        if (elemento == CE_TabBarTabLabel) {
            pintor->save();
            pintor->setPen(aba->palette.color(QPalette::WindowText));
            const QRect texto = area.adjusted(5, 3, 0, 0);
            pintor->drawText(texto, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, aba->text);
            pintor->restore();
            return;
        }
        QProxyStyle::drawControl(elemento, opcao, pintor, widget);
    }
};

// A null page is normal here: currentChanged sends -1 when the last tab goes, and widget(-1) is
// null.
void pintarPagina(QWidget* pagina)
{
    if (!pagina)
        return;
    QPalette paleta = pagina->palette();
    paleta.setColor(QPalette::Window, corFaceSkin());
    pagina->setPalette(paleta);
    pagina->setAutoFillBackground(true);
}

} // namespace

bool Abas_Com_Skin()
{
    return sessao().ConfigLocalMaq.sEvXPStyle == QLatin1String("S");
}

void Desenha_Abas_Skin(QTabWidget* abas)
{
    // Without the skin neither style nor connection is installed.
    if (!abas || !Abas_Com_Skin())
        return;
    auto* estilo = new EstiloAbasSkin;
    estilo->setParent(abas->tabBar()); // setStyle does not take the style over
    abas->tabBar()->setStyle(estilo);
    for (int i = 0; i < abas->count(); ++i)
        pintarPagina(abas->widget(i));
    // Pages added later (a tab shown only to some users) take the colour when they are shown.
    QObject::connect(
        abas, &QTabWidget::currentChanged, abas, [abas](int indice) { pintarPagina(abas->widget(indice)); });
}

} // namespace pellurix
