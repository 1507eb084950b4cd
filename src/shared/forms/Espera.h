#pragma once

#include <QString>

// Wait windows, progress, the animated cursors and the keyboard and mouse block. Long tasks run on the
// main thread and call these routines between their steps; the routines that pump window messages let
// the user's clicks on "Cancelar" and "Encerrar" through in the middle of the task.
namespace pellurix {

class TF_TEFAguarde;
class TF_TEFAguardeProgres;
class TF_AguardeEncer;

// The open instance of each window; null when closed.
TF_TEFAguarde* F_TEFAguarde();
TF_TEFAguardeProgres* F_TEFAguardeProgres();
TF_AguardeEncer* F_AguardeEncer();

// ---- the general wait window (its opening routines serve the fiscal-printer and TEF routines too) ----

// Shows the wait window with the task's text: the cancel and minimise buttons when asked, and the
// detail lines (line breaks between them) when given. Reuses the open window.
void Mostra_TEFAguarde(const QString& tarefa, bool botoes = false, const QString& detalhes = {});
// Shows the wait window with just a text.
void Mostra_TEFAguarde_Simples(const QString& texto);
// Closes the wait window when it is open and puts the default cursor back. Always true.
bool Fecha_TEFAguarde();
// The same, as the NFC-e flow calls it.
bool Libera_TEFAguarde();

// ---- progress ----

void Mostra_TEFAguardeProgres(const QString& mensagem, int maximo);
// Text and gauge; lets pending clicks through. Does nothing while no progress window is open.
void Atualiza_TEFAguardeProgres(const QString& mensagem, int posicao);
void Fecha_TEFAguardeProgres();
// The progress window's "Cancelar" (or Esc) was pressed since it was shown.
bool Cancelado_TEFAguardeProgres();

// ---- the closable wait window; the task polls estadoInterface().iStatusTarefa (3: the user asked to end) ----

void Mostra_AguardeEncer(const QString& mensagem);
void Fecha_AguardeEncer();

// The progress report box, modal, with a text the user can copy; the category is not used. False.
bool Exibe_Msg_MostraAndamento(const QString& categoria, const QString& mensagem, const QString& titulo);

// Pauses while window messages are processed; 0 processes the pending ones once.
void Espera_Processando(quint32 milissegundos);

// ---- cursors: 1 is the animated cursor slot, -11 the standard hourglass ----

// Loads "c:\windows\cursors\Globe.ani" into slot 1: 1, or -11 when the file is missing.
int Cursor_Espera();
// Loads the animated cursor of the index (0 printing ... 8 the default wait cursor, "Imagens\Ani*.ani")
// into slot 1: 1; the default wait cursor when that file is missing (1); -11 when both are missing.
int Carrega_Cursor_Animado(int indice);
// Sets the screen cursor to the animated cursor of the index. True.
bool Ativa_Cursor_Animado(int indice);
// Sets the screen cursor to the default arrow. True.
bool Restaura_Cursor();

// Blocks (true) or releases (false) the user's keyboard and mouse input; estadoInterface().bEntradaBloqueada
// follows it. True.
bool Bloqueia_Teclado_e_Mouse(bool bloquear);

} // namespace pellurix
