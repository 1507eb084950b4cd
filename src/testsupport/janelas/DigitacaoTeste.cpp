/*
 * Types awkward texts into the fields of real windows and searches the messages that follow for
 * database errors. The look-up check works from a zero timer, inside the modal loop of the dialog
 * it examines: for each search option it lists the fields, enters each text, clicks the filter
 * buttons and scans the recorded messages, clearing them before the next text. For screens that
 * open windows of their own, one class queues an answer just before each message box is shown, and
 * another rejects stray modal dialogs from a repeating timer.
 */
#include "testsupport/janelas/DigitacaoTeste.h"

#include "shared/consultas/Consultas.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/mensagens/PreparoMensagem.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {

const QStringList& textosDigitados()
{
    // The last text is 28 characters repeated 15 times, 420 in all; the accented one is 36
    // repeated 3 times, 108.
    static const QStringList textos = {
        QStringLiteral("CAMISETA POLO AZUL"),
        QStringLiteral("11.222.333/0001-81"),
        QStringLiteral("12345678901234567890123456789"),
        QStringLiteral("9999999999"), // a code of ten figures: more than an INTEGER column holds
        QStringLiteral("AÇÚCAR ÁÉÍÓÚ ÀÈ ÂÊÔ ÃÕ ÄËÏÖÜ Ñ ÇÇÇÇ ").repeated(3),
        QStringLiteral("D'ÁGUA ' OR '1'='1' -- \"X\" ''"),
        QStringLiteral("%_% 100% ALGODÃO \\%' %"),
        QStringLiteral("PRODUTO DE NOME MUITO LONGO ").repeated(15),
    };
    return textos;
}

void editarComoUsuario(QLineEdit& campo, const QString& texto)
{
    campo.setFocus(Qt::OtherFocusReason);
    campo.selectAll();
    // An input method commit inserts the whole text over the selection in a single event, so
    // handlers of edits see one change instead of one per character.
    QInputMethodEvent edicao;
    edicao.setCommitString(texto);
    QApplication::sendEvent(&campo, &edicao);
    QApplication::processEvents();
}

void digitarNoCampo(QLineEdit& campo, const QString& texto)
{
    // A handler of any of these signals may destroy the field, so it is checked again before each
    // further use.
    const QPointer<QLineEdit> vivo(&campo);
    // A hidden field cannot take the focus, so its signals are emitted by hand; setText alone does
    // not emit textEdited.
    if (!campo.isVisible()) {
        campo.setText(texto);
        emit campo.textEdited(campo.text());
        if (vivo)
            emit campo.returnPressed();
        if (vivo)
            emit campo.editingFinished();
        return;
    }
    editarComoUsuario(campo, texto);
    if (vivo && vivo->hasFocus())
        EntradasRoteirizadas::enviarTecla(vivo, Qt::Key_Return);
    QApplication::processEvents();
    // Tab is skipped when Enter has already moved the focus, since the field has then been left.
    if (vivo && vivo->hasFocus())
        EntradasRoteirizadas::enviarTecla(vivo, Qt::Key_Tab);
    QApplication::processEvents();
}

void acionarFiltros(QWidget& janela)
{
    const QPointer<QWidget> viva(&janela);
    // The list is taken before the first click, so the window is checked again for each button:
    // once a click destroys it, its buttons are gone too.
    for (QPushButton* botao : janela.findChildren<QPushButton*>()) {
        if (viva && botao->isVisible() && botao->isEnabled()
            && botao->text().contains(QLatin1String("Filtr"), Qt::CaseInsensitive)) {
            botao->click();
            QApplication::processEvents();
        }
    }
}

QList<QLineEdit*> camposDigitaveis(QWidget& janela)
{
    QList<QLineEdit*> campos;
    for (QLineEdit* e : janela.findChildren<QLineEdit*>()) {
        // The editor inside a combo box or a spin box belongs to that control.
        const QWidget* pai = e->parentWidget();
        if (e->isEnabled() && !e->isReadOnly() && !qobject_cast<const QComboBox*>(pai)
            && !qobject_cast<const QAbstractSpinBox*>(pai))
            campos << e;
    }
    return campos;
}

int MensagensLivres::exibir(const PedidoMensagem& pedido)
{
    const QList<int> possiveis
        = Respostas_Possiveis(pedido.tipo, { pedido.botao0, pedido.botao1, pedido.botao2, pedido.botao3 });
    // The answer is queued before the base class shows the box and takes it. The preferred answer
    // is used only if the box offers it; otherwise the first possible one, or RespOK when there is
    // none.
    responder(possiveis.contains(respostaPergunta) ? respostaPergunta : possiveis.value(0, RespOK));
    if (registros().size() > 500) {
        // A screen that asks again at every answer would never end.
        ADD_FAILURE() << "a mesma tela perguntou sem parar: " << pedido.texto.toStdString();
        std::abort();
    }
    return MensagensRoteirizadas::exibir(pedido);
}

void MensagensLivres::exibirSimples(const QString& texto)
{
    responder(RespOK);
    MensagensRoteirizadas::exibirSimples(texto);
}

void MensagensLivres::exibirAndamento(const QString& titulo, const QString& texto)
{
    responder(RespOK);
    MensagensRoteirizadas::exibirAndamento(titulo, texto);
}

QStringList falhasDeBanco(const MensagensRoteirizadas& mensagens)
{
    static const char* const sinais[] = { "truncation", "Dynamic SQL", "SQL error", "Token unknown", "conversion error",
        "arithmetic exception", "malformed string", "Firebird", "isc_" };
    QStringList falhas;
    for (const MensagensRoteirizadas::Registro& r : mensagens.registros()) {
        for (const char* sinal : sinais) {
            if (r.texto.contains(QLatin1String(sinal), Qt::CaseInsensitive)
                || r.titulo.contains(QLatin1String(sinal), Qt::CaseInsensitive)) {
                // One sign is enough: a message holding both "SQL error" and "Token unknown" is
                // listed once.
                falhas << r.titulo + QStringLiteral(": ") + r.texto;
                break;
            }
        }
    }
    return falhas;
}

struct FechaDialogos::Dados {
    QPointer<QWidget> tela;
    QTimer vigia;
    int fechados = 0;
};

FechaDialogos::FechaDialogos(QWidget* tela)
    : m_dados(std::make_unique<Dados>())
{
    m_dados->tela = tela;
    m_dados->vigia.setInterval(5);
    // The raw pointer is valid for as long as the timer can fire, because the timer is a member of
    // the same object.
    QObject::connect(&m_dados->vigia, &QTimer::timeout, [d = m_dados.get()] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialogo && dialogo != d->tela) {
            ++d->fechados;
            dialogo->reject();
        }
    });
    m_dados->vigia.start();
}

// Defined here because the unique_ptr needs the complete Dados type to destroy it.
FechaDialogos::~FechaDialogos() = default;

int FechaDialogos::fechados() const
{
    return m_dados->fechados;
}

void esperarConsultasAceitamTextos(std::initializer_list<const char*> formularios, MensagensRoteirizadas& mensagens)
{
    for (const char* formulario : formularios) {
        SCOPED_TRACE(formulario);
        int campos = 0;
        // The captured references stay valid because the opening call below does not return before
        // the dialog closes.
        QTimer::singleShot(0, [&campos, &mensagens, formulario] {
            auto* consulta = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(consulta, nullptr);
            // The null entry stands for the look-up as it opens, so one without radio buttons
            // still gets a pass. With two usable radio buttons and two visible fields there are 3
            // passes, 2 fields and 8 texts: 48 entries.
            QList<QAbstractButton*> opcoes { nullptr };
            for (QRadioButton* r : consulta->findChildren<QRadioButton*>())
                opcoes << r;
            for (QAbstractButton* opcao : opcoes) {
                if (opcao && !(opcao->isVisible() && opcao->isEnabled()))
                    continue;
                if (opcao)
                    opcao->click();
                // Listed anew for each option, since choosing one may enable or hide fields.
                for (QLineEdit* campo : camposDigitaveis(*consulta)) {
                    if (!campo->isVisible())
                        continue;
                    ++campos;
                    for (const QString& texto : textosDigitados()) {
                        SCOPED_TRACE(campo->objectName().toStdString() + " <- " + texto.left(40).toStdString());
                        EXPECT_NO_THROW(editarComoUsuario(*campo, texto));
                        EXPECT_NO_THROW(acionarFiltros(*consulta));
                        const QStringList falhas = falhasDeBanco(mensagens);
                        EXPECT_TRUE(falhas.isEmpty())
                            << formulario << ": " << falhas.join(QLatin1Char('\n')).toStdString();
                        mensagens.limpar();
                        if (QApplication::activeModalWidget() != consulta)
                            return; // the look-up closed itself
                    }
                }
            }
            consulta->reject();
        });
        RespostaConsulta r;
        EXPECT_NO_THROW(r = Abre_Consulta_Registrada({ QString::fromLatin1(formulario), {}, {} }));
        // Without this, a look-up in which nothing was typed would pass.
        EXPECT_GT(campos, 0) << "a look-up with no search field";
    }
}

} // namespace pellurix
