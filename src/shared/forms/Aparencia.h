#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The look every form applies when it becomes active: its colour, list and grid colours, combo boxes
// that take no free text, speed buttons drawn raised. A failure is reported once a day at most.
namespace pellurix {

// Colours of the system (Windows values 0x00BBGGRR turned into QColor).
QColor corDeWindows(quint32 valor);
QColor corPadraoFormulario(); // iCorPadraoFormulario, RGB 242, 248, 255
QColor corPadraoListas(); // iCorPadraoListas
inline const QColor iCorLinhaImparGrade = QColor(224, 240, 254);
inline const QColor iCorLinhaAtivaGrade = QColor(240, 240, 255); // $00FFF0F0
inline const QColor iCorMemoSkin = QColor(240, 228, 183); // $00B7E4F0
// Face colour of the visual skin (read only when sUsaSkin is "S"; without a skin it is never used).
QColor corFaceSkin();
void definirCorFaceSkin(const QColor& cor);

// Applies the appearance to the form for the kind "CADASTRO", "CONSULTA" or "DIALOGO_IMPRESSAO" (any
// other kind is reported and the form is still coloured). Nothing while reconnecting or when the form
// has no focused control yet. Controls with tag 9999 are left as they are.
bool MudaCor_e_Padrao_Inicial_DosObjetos(QWidget* formulario, const QString& tipo);
// The appearance of the kind applied as a form becomes active; a failure is reported (Avisa_Erro_MudaCor_e_Padrao)
// with the visual theme as its likely cause, and the form goes on.
bool MudaCor_e_Padrao_Ao_Ativar(QWidget* formulario, const QString& tipo);
// The usual activation of data-entry forms ("CADASTRO"), with that report.
bool MudaCor_e_Padrao_Cadastro(QWidget* formulario);
// Reports an appearance failure: once a day per database (CONFIG row
// GERAL-ULTIMA_DATA_ERRO_MUDA_COR_E_PADRAO_INICIAL_DOS_OBJETOS); the second of the day is silent.
bool Avisa_Erro_MudaCor_e_Padrao(const QString& detalhe);

} // namespace pellurix
