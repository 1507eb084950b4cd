#pragma once

#include <QString>

// Two facts of particular installations, kept in the program's data file "Dados\Restricoes_OS.ini" (no
// screen edits it): the company CNPJs whose users asked never to delete a service order ([Excluir]
// CNPJs, separated by commas) and the tenant code of the firm whose orders may be altered in any status
// ([Alterar] CodigoCliente). Without the file nothing is restricted and nothing is widened.
namespace pellurix {

// The path of the data file (mapped to the file system).
QString Arquivo_Restricoes_OS();

// False when the company's CNPJ (EMPRESA-CGC) is one of the listed ones.
bool Permite_Excluir_OS();

// True when this installation's tenant code (FTP-CodigoClienteNorvadesk) is the listed one.
bool Altera_OS_Em_Qualquer_Status();

} // namespace pellurix
