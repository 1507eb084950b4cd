#pragma once

#include <QSqlQuery>
#include <QString>

namespace pellurix::nfse {

// The stored NFS-e document's row taken by the unit of work in use (SELECT `colunas` ... WITH LOCK), positioned on
// it, for a write that changes a pending document. One deleted meanwhile, or whose note was authorised or cancelled
// meanwhile, is refused in words ending in `nadaFeito` ("Nada foi gravado."); one stored anew by another
// workstation's save while this unit waited for it raises a conflict, so the unit runs again on what that save left.
QSqlQuery Trava_Documento_Pendente_NFSe(int chave, const QString& colunas, const QString& nadaFeito);

} // namespace pellurix::nfse
