#pragma once

#include <QString>

namespace pellurix {

// The value of one option of a driver's connection options ("NOME=valor;OUTRO=valor"), the name compared
// without case; empty when absent.
QString Opcao_Conexao(const QString& opcoes, const QString& nome);

} // namespace pellurix
