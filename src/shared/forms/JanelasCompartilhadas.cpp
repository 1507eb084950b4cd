/*
 * Registers the callbacks through which code without windows of its own shows messages, dialogs, a
 * file choice, the wait and progress windows and the busy cursor. The callbacks run later, when
 * that code asks for them, so the message and cursor ones test for a QApplication themselves
 * instead of relying on a test at registration. Around a message, one callback clears the way for
 * the answer and another may block input again.
 */
#include "shared/forms/JanelasCompartilhadas.h"

#include "platform/BloqueioEntrada.h"
#include "platform/Caminhos.h"
#include "platform/ui/CursorTela.h"
#include "shared/core/Sessao.h"
#include "shared/dialogos/Autorizacao.h"
#include "shared/dialogos/TF_DialogoBox.h"
#include "shared/forms/Espera.h"
#include "shared/forms/TF_MsgTEF_Personalizada.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/mensagens/PreparoMensagem.h"
#include "shared/sistema/AndamentoTarefa.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/sistema/EscolhaArquivo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace pellurix {

void registrarJanelasCompartilhadas()
{
    TelaMensagens tela;
    tela.criarApresentador = []() -> std::unique_ptr<ApresentadorMensagens> {
        // A plain QCoreApplication cannot show widgets, so no presenter is made under one.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return criarApresentadorJanelas();
    };
    // The user must be able to answer, and the box must not hide behind the wait window.
    tela.antes = [] {
        // Input counts as blocked when either the interface state or the platform says so.
        if (estadoInterface().bEntradaBloqueada || plataforma::entradaBloqueada())
            Bloqueia_Teclado_e_Mouse(false);
        Fecha_TEFAguarde();
        plataforma::definirCursorTela(plataforma::crDefault);
    };
    // The printing routine that reported a silent printer goes on talking to it with input blocked.
    tela.depois = [](const QString& texto) {
        // The search runs on the prepared text, not on the raw message; other messages leave input
        // as it is.
        if (Prepara_Texto_Mensagem(texto).texto.contains(QLatin1String("Impressao nao responde.")))
            Bloqueia_Teclado_e_Mouse(true);
    };
    registrarTelaMensagens(std::move(tela));

    registrarJanelasDialogos({ &Executa_DialogoBox, &Executa_Autorizacao });
    definirEscolhaArquivo([](const PedidoEscolhaArquivo& p) {
        QString inicio = plataforma::caminhoLocal(p.pasta);
        // Folder and proposed name become one starting path, so the dialog opens in that folder
        // with the name proposed; a cancelled dialog returns an empty string.
        if (!p.nomeProposto.isEmpty())
            inicio = QDir(inicio).filePath(p.nomeProposto);
        return QFileDialog::getOpenFileName(
            QApplication::activeWindow(), p.titulo, inicio, Filtro_Dialogo_Arquivo(p.filtro));
    });
    registrarAvisoAguarde([](const QString& texto) { Mostra_TEFAguarde(texto); }, [] { Fecha_TEFAguarde(); });
    registrarJanelaAndamento(
        { Mostra_TEFAguardeProgres, Atualiza_TEFAguardeProgres, Fecha_TEFAguardeProgres, Cancelado_TEFAguardeProgres });
    registrarCursorOcupado(
        [] {
            // Qt keeps override cursors on a stack, so each set needs its own restore: after two
            // sets, one restore still leaves the wait cursor.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                QApplication::setOverrideCursor(Qt::WaitCursor);
        },
        [] {
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                QApplication::restoreOverrideCursor();
        });
}

} // namespace pellurix
