#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

// The next product number of the register several branches share: the counter row
// "ULTIMO_CODIGO_PRODUTO" of the remote base's table GENERATOR, advanced in a transaction of that base.
namespace pellurix {

// Advances the counter row `descricao` of GENERATOR on that connection and answers the new number; 0 with
// the reason in `erro` when it could not. The increment is written on the stored value and read back in
// the same transaction, so two workstations never draw the same number.
qint64 Avanca_Generator_Remoto(QSqlDatabase banco, const QString& descricao, QString& erro);

// The next product number from the remote MySQL base; 0 after its own error box when the base cannot be
// reached or the counter cannot be advanced.
qint64 Proximo_Codigo_Produto_MySQL();

} // namespace pellurix
