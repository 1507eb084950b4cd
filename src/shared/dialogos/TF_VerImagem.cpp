/*
 * Shows one picture in a frameless window until the user dismisses it. Exibe_Imagem loads the file
 * through carregar before running the dialog, so a picture that cannot be read raises Erro and no
 * window opens. The ways of closing it, by key, button or click, all lead to accept().
 */
#include "shared/dialogos/TF_VerImagem.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_VerImagem::TF_VerImagem(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VerImagem"), QStringLiteral("CADASTRO"), pai)
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    setToolTip(
        QStringLiteral("Para fechar a janela,\r\nclique na imagem ou\r\npressione ENTER, F12,\r\nESC ou espaço."));
    EvSplashScreen1 = new QLabel(this);
    EvSplashScreen1->setObjectName(QStringLiteral("EvSplashScreen1"));
    EvSplashScreen1->setAlignment(Qt::AlignCenter);
    // QLabel has no clicked signal, so the dialog watches the label's events and catches the mouse
    // press in eventFilter.
    EvSplashScreen1->installEventFilter(this);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(EvSplashScreen1);
    layout->addWidget(BtnOK, 0, Qt::AlignHCenter);
}

void TF_VerImagem::carregar(const QString& arquivo)
{
    const QString caminho = plataforma::caminhoLocal(arquivo);
    QPixmap imagem;
    // Loads into a local pixmap first: on failure the picture shown and m_arquivo stay unchanged.
    // The message carries the converted local path, while m_arquivo keeps the name as the caller
    // gave it.
    if (!imagem.load(caminho))
        throw Erro(QStringLiteral("Não foi possível carregar a imagem ") + caminho);
    m_arquivo = arquivo;
    EvSplashScreen1->setPixmap(imagem);
    // Fits the window to the new picture, so it must follow setPixmap.
    adjustSize();
}

PedidoEntrada TF_VerImagem::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Imagem;
    p.formulario = objectName();
    p.rotulo = m_arquivo;
    return p;
}

// Esc accepts like the other keys, since there is nothing here to cancel.
bool TF_VerImagem::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F12:
    case Qt::Key_Space:
        accept();
        return true;
    default:
        return false;
    }
}

bool TF_VerImagem::eventFilter(QObject* alvo, QEvent* evento)
{
    // A press of any mouse button closes the viewer, and true stops the event there. Other events
    // go on to the base class.
    if (alvo == EvSplashScreen1 && evento->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return FormularioBase::eventFilter(alvo, evento);
}

void Exibe_Imagem(const QString& arquivo)
{
    TF_VerImagem visor;
    visor.carregar(arquivo);
    QApplication::processEvents();
    visor.repaint();
    Executa_Dialogo(visor);
}

} // namespace pellurix
