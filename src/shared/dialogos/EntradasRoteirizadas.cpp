/*
 * Answers dialogs from a queue of steps instead of waiting for a user. The queueing methods add
 * steps; executar takes them one at a time, sends the key events straight to the dialog's widgets
 * and records what was asked and whether it was accepted. One run may use several steps when the
 * dialog stays open after a refusal. RoteiroEntradas installs this presenter and keeps a plain
 * pointer to it, so queue the answers before the code that opens the dialog.
 */
#include "shared/dialogos/EntradasRoteirizadas.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>

namespace pellurix {

void EntradasRoteirizadas::digitar(const QString& texto)
{
    m_roteiro.enqueue({ true, -1, texto });
}

void EntradasRoteirizadas::escolher(int opcao, const QString& texto)
{
    m_roteiro.enqueue({ true, opcao, texto });
}

void EntradasRoteirizadas::cancelar(const QString& texto)
{
    m_roteiro.enqueue({ false, -1, texto });
}

void EntradasRoteirizadas::limpar()
{
    m_roteiro.clear();
    m_registros.clear();
    m_inesperadas.clear();
}

void EntradasRoteirizadas::enviarTecla(QWidget* alvo, int tecla, Qt::KeyboardModifiers mods, const QString& texto)
{
    if (!alvo)
        return;
    QKeyEvent pressiona(QEvent::KeyPress, tecla, mods, texto);
    QApplication::sendEvent(alvo, &pressiona);
    QKeyEvent solta(QEvent::KeyRelease, tecla, mods, texto);
    QApplication::sendEvent(alvo, &solta);
}

void EntradasRoteirizadas::enviarTexto(QWidget* alvo, const QString& texto)
{
    for (const QChar ch : texto) {
        if (ch == QLatin1Char('\b'))
            enviarTecla(alvo, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        else if (ch.unicode() < 0x100)
            enviarTecla(alvo, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
        else
            enviarTecla(alvo, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    }
}

int EntradasRoteirizadas::recusarComTransacaoAberta(DialogoEntrada& dialogo)
{
    const PedidoEntrada p = dialogo.pedido();
    m_registros << Registro { p, false, {} };
    m_inesperadas << QStringLiteral("[%1] %2: %3 (com transação aberta)").arg(p.formulario, p.titulo, p.rotulo);
    std::fprintf(stderr, "pergunta com transação aberta: %s\n", qPrintable(m_inesperadas.last()));
    return QDialog::Rejected;
}

int EntradasRoteirizadas::executar(DialogoEntrada& dialogo)
{
    QDialog* janela = dialogo.janela();
    const auto inesperada = [&](const QString& motivo) {
        const PedidoEntrada p = dialogo.pedido();
        m_inesperadas << QStringLiteral("[%1] %2: %3%4").arg(p.formulario, p.titulo, p.rotulo, motivo);
        std::fprintf(stderr, "pergunta sem resposta preparada: %s\n", qPrintable(m_inesperadas.last()));
        // The 51st unexpected prompt aborts the process, because a caller that asks again after
        // every cancel would otherwise loop forever.
        if (m_inesperadas.size() > 50) {
            std::fprintf(stderr, "perguntas inesperadas demais; interrompendo\n");
            std::abort();
        }
        janela->reject();
    };
    if (m_roteiro.isEmpty()) {
        m_registros << Registro { dialogo.pedido(), false, QString() };
        inesperada(QString());
        return QDialog::Rejected;
    }
    // show() replaces exec(), which would block in its own event loop. The result is therefore
    // reset by hand, or a reused dialog could still hold an earlier Accepted.
    janela->setResult(QDialog::Rejected);
    janela->show();
    for (;;) {
        const Passo passo = m_roteiro.dequeue();
        // The prompt is captured before the option and text are applied, so the record shows the
        // dialog as it was asked.
        Registro registro { dialogo.pedido(), false, passo.texto };
        QWidget* campo = dialogo.campoDigitacao();
        if (campo)
            campo->setFocus(Qt::OtherFocusReason);
        if (passo.opcao >= 0)
            dialogo.escolherOpcao(passo.opcao);
        enviarTexto(campo ? campo : (janela->focusWidget() ? janela->focusWidget() : janela), passo.texto);
        // The key goes where the focus is now (typing may have moved it), as the user's key would.
        enviarTecla(janela->focusWidget() ? janela->focusWidget() : janela,
            passo.confirmar ? dialogo.teclaConfirmar() : dialogo.teclaCancelar());
        // Both conditions are needed: a dialog that is still visible has refused the answer,
        // whatever its result says.
        registro.confirmado = !janela->isVisible() && janela->result() == QDialog::Accepted;
        m_registros << registro;
        if (!janela->isVisible())
            break;
        // The dialog refused the answer and stays open, as it would for the user: the next queued
        // answer is typed into it.
        if (m_roteiro.isEmpty()) {
            // With one queued answer that is refused, the run leaves one unconfirmed record and
            // one unexpected entry, and the dialog is rejected.
            inesperada(QStringLiteral(" (continua aberto)"));
            break;
        }
    }
    return janela->result();
}

RoteiroEntradas::RoteiroEntradas()
{
    auto entradas = std::make_unique<EntradasRoteirizadas>();
    // The pointer is taken before ownership moves away, and is valid only until another presenter
    // is installed.
    m_entradas = entradas.get();
    definirApresentadorEntradas(std::move(entradas));
}

RoteiroEntradas::~RoteiroEntradas()
{
    // This brings back the real presenter, not the one installed before, so instances must not be
    // nested.
    definirApresentadorEntradas(nullptr);
}

} // namespace pellurix
