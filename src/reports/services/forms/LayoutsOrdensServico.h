#pragma once

#include <QString>
#include <QStringList>

// The service reports' built-in layouts in the catalogue: "OS_Resumido" over the summary rows,
// "OS_Detalhada" over the detailed lines, and the listings "Listagem_Servicos" and "Listagem_AndamentoOS".
namespace pellurix::relatorios {

void registrarLayoutsOrdensServico();
// The layouts a style lists: the summary offers the detailed ones too.
QStringList Layouts_Ordens_Servico(bool detalhado);
// True for a layout that prints the detailed lines.
bool Layout_Detalhado_OS(const QString& nome);

} // namespace pellurix::relatorios
