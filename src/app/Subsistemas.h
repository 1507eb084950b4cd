#pragma once

namespace pellurix {

// The subsystems built so far hand their look-ups, screens, the barcode dialog and the forms' appearance
// to the shared seams and the menu; a look-up whose subsystem is not built yet answers that it is not
// available. The program calls it once at start; the tests of the whole program do the same.
void Instala_Servicos_Subsistemas();

class TF_Menu_Pellurix;
// The screens that take the whole display from the main window: orders, tables, cash, NF-e, the previous NF-e and
// NFS-e (the service orders and purchases open as ordinary windows over it).
void Liga_Documentos_Tela_Cheia(TF_Menu_Pellurix& menu);

} // namespace pellurix
