#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One e-mail as the program sends it: sender, recipients, subject, a plain-text body and attachments.
namespace pellurix::email {

struct AnexoEmail {
    QString nome; // file name the recipient sees
    QByteArray dados;
};

struct MensagemEmail {
    QString remetente; // address of "From" and of the envelope
    QString nomeRemetente; // display name; none when empty
    QStringList destinatarios;
    QStringList copias; // "Cc"
    QStringList copiasOcultas; // envelope only
    QStringList responderPara; // "Reply-To"
    QString assunto;
    QString corpo;
    QList<AnexoEmail> anexos;
    bool prioridadeAlta = false;
};

// The addresses of a recipients text: split on ";" and ",", each trimmed, blanks left out.
QStringList Divide_Destinatarios(const QString& texto);

// Reads each file into an attachment named as the file. A file that cannot be read raises Erro naming
// it, before anything is sent.
QList<AnexoEmail> Le_Anexos(const QStringList& arquivos);

// Raises Erro when a text that goes into a header line (subject, name, address) holds a line break:
// it would add header lines of its own.
void Exige_Linha_Unica(const QString& texto, const QString& campo);

} // namespace pellurix::email
