/*
 * Switches one framed panel between a wait band and a captcha retry area. mostrarAguarde shows the
 * first and mostrarRetentativa the second, each hiding the other, and fechar hides both. The panel
 * makes no request itself: its buttons and link only emit signals, and the owner performs the
 * look-up and supplies the captcha image.
 */
#include "registry/people_fiscal_finance/forms/PainelConsultaCnpj.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

// Both areas are built once and share the layout; the frame starts hidden. The form must not be
// null, since mostrarAguarde reads its width through parentWidget.
PainelConsultaCnpj::PainelConsultaCnpj(QWidget* form)
    : QFrame(form)
{
    setObjectName(QStringLiteral("pnConsultaCNPJ"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Consultar CNPJ"), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold; padding: 3px"));
    layout->addWidget(titulo);

    pnAguarde = new QLabel(QStringLiteral("Aguarde, consultando..."), this);
    pnAguarde->setObjectName(QStringLiteral("pnAguarde"));
    pnAguarde->setAlignment(Qt::AlignCenter);
    pnAguarde->setMinimumSize(320, 60);
    pnAguarde->setStyleSheet(QStringLiteral("font-size: 12pt; font-weight: bold"));
    layout->addWidget(pnAguarde);

    // The retry controls share one container, so showing or hiding it switches them together and
    // retentativa can test a single widget.
    m_retentativa = new QWidget(this);
    auto* r = new QVBoxLayout(m_retentativa);
    r->setContentsMargins(0, 0, 0, 0);
    imCaptcha = new QLabel(m_retentativa);
    imCaptcha->setObjectName(QStringLiteral("imCaptcha"));
    imCaptcha->setMinimumSize(300, 60);
    imCaptcha->setFrameShape(QFrame::StyledPanel);
    imCaptcha->setAlignment(Qt::AlignCenter);
    LabAtualizarCaptcha = new QLabel(QStringLiteral("<a href=\"#\">Atualizar Captcha</a>"), m_retentativa);
    LabAtualizarCaptcha->setObjectName(QStringLiteral("LabAtualizarCaptcha"));
    edCaptcha = new QLineEdit(m_retentativa);
    edCaptcha->setObjectName(QStringLiteral("edCaptcha"));
    edCaptcha->setMaxLength(30);
    btCNPJOk = new QPushButton(QStringLiteral("&OK"), m_retentativa);
    btCNPJOk->setObjectName(QStringLiteral("btCNPJOk"));
    btCNPJCancelar = new QPushButton(QStringLiteral("Cance&lar"), m_retentativa);
    btCNPJCancelar->setObjectName(QStringLiteral("btCNPJCancelar"));
    for (QPushButton* b : { btCNPJOk, btCNPJCancelar })
        b->setAutoDefault(false);
    r->addWidget(imCaptcha);
    r->addWidget(LabAtualizarCaptcha, 0, Qt::AlignRight);
    r->addWidget(new QLabel(QStringLiteral("Digite o Captcha:"), m_retentativa));
    r->addWidget(edCaptcha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btCNPJOk);
    botoes->addWidget(btCNPJCancelar);
    r->addLayout(botoes);
    layout->addWidget(m_retentativa);

    // textEdited fires for user edits only, so the setText below does not call this again. setText
    // also sends the cursor to the end, so its position is restored: typing "x" inside "AB" gives
    // "AXB" with the cursor after the X.
    connect(edCaptcha, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const int cursor = edCaptcha->cursorPosition();
        edCaptcha->setText(texto.toUpper());
        edCaptcha->setCursorPosition(cursor);
    });
    // Enter in the captcha is the form's key (its key preview comes first): it confirms while the retry panel is open.
    connect(btCNPJOk, &QPushButton::clicked, this, &PainelConsultaCnpj::confirmado);
    connect(btCNPJCancelar, &QPushButton::clicked, this, &PainelConsultaCnpj::cancelado);
    connect(LabAtualizarCaptcha, &QLabel::linkActivated, this, &PainelConsultaCnpj::atualizarCaptcha);
    // Lets eventFilter see when the edit loses focus.
    edCaptcha->installEventFilter(this);
    hide();
}

void PainelConsultaCnpj::mostrarAguarde(int topo, int esquerda)
{
    m_retentativa->hide();
    pnAguarde->show();
    // Resizes after the areas are switched, because the centring below uses the new width: 340 on
    // a form 800 wide gives x = 230. A panel wider than the form starts at 0.
    adjustSize();
    const int largura = parentWidget()->width();
    move(esquerda >= 0 ? esquerda : qMax(0, (largura - width()) / 2), topo);
    show();
    raise();
    repaint();
    // The band is drawn before the request holds the screen.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Hides the band alone; the frame stays as it was, ready for mostrarRetentativa or fechar.
void PainelConsultaCnpj::fecharAguarde()
{
    pnAguarde->hide();
}

void PainelConsultaCnpj::mostrarRetentativa()
{
    pnAguarde->hide();
    m_retentativa->show();
    adjustSize();
    show();
    raise();
    // The edit can take the focus only once its container and the panel are shown.
    edCaptcha->setFocus();
}

void PainelConsultaCnpj::fechar()
{
    pnAguarde->hide();
    m_retentativa->hide();
    hide();
}

// isVisible also depends on the parents, so this is false while the form itself is hidden.
bool PainelConsultaCnpj::retentativa() const
{
    return isVisible() && m_retentativa->isVisible();
}

// A file that cannot be loaded gives a null pixmap, which leaves the label without an image.
void PainelConsultaCnpj::mostrarImagem(const QString& arquivo)
{
    imCaptcha->setPixmap(QPixmap(arquivo));
}

bool PainelConsultaCnpj::eventFilter(QObject* objeto, QEvent* evento)
{
    // While the retry panel is open, the focus stays on its edit.
    if (objeto == edCaptcha && evento->type() == QEvent::FocusOut && retentativa()) {
        // Only Tab and Shift+Tab are undone; a mouse click or another window may still take the
        // focus.
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
            QMetaObject::invokeMethod(edCaptcha, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    }
    return QFrame::eventFilter(objeto, evento);
}

} // namespace pellurix
