#pragma once

#include "config/CamposConfig.h"

// Loading the configuration screen: every declared value of the logged branch, of branch 1 (the shared
// keys), of the user's local INI, the titles of the order's extra fields and the order layouts.
namespace pellurix {

// Every field starts with its design value; a CONFIG row of the branch whose key equals the upper-cased
// name exactly fills its field (a later row of the same key wins); rows no field knows are ignored.
// Secrets are never shown: the load only notes that one is stored.
ValoresTela Carrega_Configuracao();

// The order layouts for the direct print: those the output choice offers ("6-MEIA_PAGINA.LAY"), then the
// files "PEDIDO*.lay" of the program's "Dados\" in the order the folder gives them; and the one to choose for
// a stored name: the last whose name contains it, any case; empty for none.
QStringList Layouts_Pedido();
QString Layout_Pedido_Escolhido(const QStringList& layouts, const QString& armazenado);

// "Matriz\TitulosCampos_ObsExtensa.txt" of the program folder.
QString Arquivo_Titulos_Extras();

} // namespace pellurix
