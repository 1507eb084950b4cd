#pragma once

#include <QString>
#include <QStringList>

// What an installation may change in the e-mail screens without a new program: the mail domains whose
// webmail shows accents badly, the words that keep account 1's name out of the signature, and the terms
// of use shown before sending.
namespace pellurix::email {

// Branch settings (CONFIG), ";" between entries. A branch without the row gets the default.
inline const QString kChaveDominiosSemAcento = QStringLiteral("GERAL-EMAIL_DOMINIOS_SEM_ACENTO");
inline const QString kChaveOcultaContaAssinatura = QStringLiteral("GERAL-EMAIL_OCULTA_CONTA_ASSINATURA");

// Upper-case fragments of a recipient text that lead to the accent question ("@HOTMAIL." by default).
QStringList Dominios_Sem_Acento();
// Upper-case words that keep account 1's name out of the signature ("QUORVAN" and "PELLURIX" by default).
QStringList Palavras_Oculta_Conta_Assinatura();

// The terms of use: the file "Dados\TermosUsoEmail.txt" of the installation (UTF-8) when it is there,
// else the text the program ships with.
QString Termos_Uso_Email();

} // namespace pellurix::email
