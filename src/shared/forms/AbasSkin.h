#pragma once

class QTabWidget;

// Tabs drawn in the skin's colours: with the workstation's visual skin on (EvXPStyle "S" in the user's
// local settings) each tab is filled with the skin's face colour of the main window and outlined, its
// caption written 5 pixels from the tab's left and 3 from its top, and every page takes the same colour.
// Without the skin the tabs keep the platform's look.
namespace pellurix {

bool Abas_Com_Skin();
// Called once when the form is built; the tab widget owns what it installs.
void Desenha_Abas_Skin(QTabWidget* abas);

} // namespace pellurix
