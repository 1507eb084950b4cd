/*
 * Draws a raised panel that works as a push button, with a caption whose marked letter is
 * underlined. The caption is kept as given and turned into HTML for the label, while
 * captionVisivel derives the plain text from the kept one. A left press sinks the frame and sets a
 * flag; the release raises it again and emits clicado only if the pointer is still over the panel.
 */
#include "shared/forms/PainelBotao.h"

#include <QLabel>
#include <QMouseEvent>

namespace pellurix {

namespace {
// "&Voltar" -> "<u>V</u>oltar"; "&&" is a plain "&".
QString comSublinhado(const QString& caption)
{
    QString html;
    bool marcado = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            const QChar seguinte = caption[++i];
            // Only the first mark underlines: in "&Sim &Nao" the S is underlined, while the N is
            // written plain and its "&" dropped.
            if (seguinte == QLatin1Char('&') || marcado) {
                html += QString(seguinte).toHtmlEscaped();
            } else {
                html += QStringLiteral("<u>") + QString(seguinte).toHtmlEscaped() + QStringLiteral("</u>");
                marcado = true;
            }
            continue;
        }
        // An "&" that ends the caption has no letter to mark and comes through here as ordinary
        // text.
        html += QString(c).toHtmlEscaped();
    }
    return html;
}
} // namespace

PainelBotao::PainelBotao(QWidget* pai)
    : QFrame(pai)
    , m_rotulo(new QLabel(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the focus in the field where it was.
    setFocusPolicy(Qt::NoFocus);
    // Without the fill, the Window colour set by definirCor would not be painted.
    setAutoFillBackground(true);
    m_rotulo->setAlignment(Qt::AlignCenter);
    m_rotulo->setTextFormat(Qt::RichText);
    m_rotulo->setWordWrap(true);
    // Presses on the label reach the panel beneath it, which decides what counts as a click.
    m_rotulo->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PainelBotao::definirCaption(const QString& caption)
{
    m_caption = caption;
    // Blanks as written: captions line their parts up with them ("&OK    (F12 / ENTER / ESC)").
    m_rotulo->setText(
        QStringLiteral("<span style=\"white-space:pre-wrap\">") + comSublinhado(caption) + QStringLiteral("</span>"));
}

QString PainelBotao::captionVisivel() const
{
    QString t = m_caption;
    const qsizetype e = t.indexOf(QLatin1Char('&'));
    // "&Voltar" becomes "Voltar"; an "&" in last place marks nothing and stays.
    if (e >= 0 && e < t.size() - 1)
        t.remove(e, 1);
    return t.replace(QLatin1String("&&"), QLatin1String("&"));
}

void PainelBotao::definirCor(const QColor& cor)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, cor);
    setPalette(p);
}

void PainelBotao::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    m_pressionado = true;
    setFrameShadow(QFrame::Sunken);
}

void PainelBotao::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !m_pressionado)
        return;
    m_pressionado = false;
    setFrameShadow(QFrame::Raised);
    if (rect().contains(evento->position().toPoint()))
        emit clicado();
}

void PainelBotao::resizeEvent(QResizeEvent*)
{
    // The 2 pixels of frame plus 2 of space make 4 a side: a 100 x 30 panel gives the label 92 x
    // 22.
    const int margem = lineWidth() + 2;
    m_rotulo->setGeometry(rect().adjusted(margem, margem, -margem, -margem));
}

} // namespace pellurix
