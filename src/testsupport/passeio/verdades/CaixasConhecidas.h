#pragma once

#include <QString>

// Faults of the walk an open issue already names: boxes no user may see, requests the fiscal doubles refused.
namespace pellurix::passeio {

// The title of the issue that owns a forbidden box of this text; empty when none does (then it is the walk's).
QString donaDaCaixaProibida(const QString& texto);
// The same for a request a fiscal double refused (a schema, a signature or one of the authority's rules: the sender's
// fault), as the double words it ("NFeAutorizacao4: 866 Rejeicao: ...").
QString donaDoPedidoRecusado(const QString& texto);

} // namespace pellurix::passeio
