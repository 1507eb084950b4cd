#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// An independent reading of an EFD ICMS/IPI file, written apart from the program's writer (no code shared) so
// that the tests can hold the file to the layout and to its own sums. It answers the faults found, one text
// each; an empty list means the file passed.
namespace pellurix::teste {

QStringList conferirArquivoSped(const QByteArray& conteudo);
QStringList conferirArquivoSpedEm(const QString& caminho);

} // namespace pellurix::teste
