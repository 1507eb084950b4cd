#pragma once

#include "shared/vendas/DocumentoVenda.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The rules of the document e-mail screen, without its window: which document the heading names, its
// client and recipients, the attachment's name in "Enviados\", the subject and the signed body.
namespace pellurix::email {

enum class TipoDocumentoEmail {
    Pedido = 1, // order or quote
    OrdemServico = 3,
    NotaPromissoria = 4, // one instalment, by its duplicate number
    NotasPedido = 5, // the order's promissory notes
    Carne = 7, // one booklet instalment
    CarnePedido = 8, // the order's booklet
    Relatorio = 9,
};

// The kind a heading names ("Carne Pedido: PED01-77", "Ordem de serviço (O.S.): 123", ": PED01-55"...),
// the first match of the screen's table, else an order. A heading that begins with "Relatório:" is a
// report whatever its title says.
TipoDocumentoEmail Tipo_Documento_Email(const QString& cabecalho);
// The heading's text after its first ":", at most 17 characters, without blanks.
QString Numero_Documento_Email(const QString& cabecalho);

// The screen's document: what it was opened with and what follows from it.
struct DocumentoEmail {
    TIDDocVenda documento;
    TipoDocumentoEmail tipo = TipoDocumentoEmail::Pedido;
    QString numero; // as the heading gives it ("0" for a report until its file is made)
    int chave = 0; // the sale's key where the kind has one
    QString tipoDoc; // "PED", "ORC"... of that sale
    QString descricao; // in the subject ("Carnê Pedido")
    QString descricaoMensagem; // in the boxes ("do Carnê pedido")
    QString prefixo; // of the file ("CN_")
    QString tituloJanela;
    QString cliente; // client code ("0" for a report)
};
DocumentoEmail Prepara_Documento_Email(const TIDDocVenda& documento, const QString& cabecalho);

// The client's EMAIL1 and EMAIL2, each when filled.
QStringList Destinatarios_Cliente(const QString& codigoCliente);

// A report's number when its file is made: day, month, minute and second ("ddmmnnss").
QString Numero_Relatorio_Email(const QDateTime& agora);
// The number the attachment, its subject and its boxes carry: a report's from the clock, the notes' and
// booklets' with "/" and "\" as "-", the others as the heading gives it.
QString Numero_Anexo_Email(const DocumentoEmail& d, const QDateTime& agora);
// The number as it goes into a file name: "/" and "\" become "-", then only letters, digits, "-" and
// "_" stay, so no number leads the file out of "Enviados\".
QString Numero_Arquivo_Email(const QString& numero);
// "Enviados\" of the program folder, as the file system sees it (created when missing).
QString Pasta_Enviados_Local();
// The attachment's full path: the folder, the prefix, the number for a file and the format's extension.
QString Arquivo_Anexo_Email(const DocumentoEmail& d, const QString& numero, const QString& formato);

// The formats of the chooser ("PDF", "RTF", "XLS", "JPG").
const QStringList& Formatos_Anexo_Email();

// Description + " Nr: " + number + " - " + the company's fantasy name.
QString Assunto_Documento_Email(const DocumentoEmail& d, const QString& numero);
// The body's lines: the client of the sale, the greeting, the user and the company's signature.
QStringList Corpo_Documento_Email(const DocumentoEmail& d);

// The recipients memo's lines joined with ";", from the first filled line on.
QString Junta_Destinatarios(const QStringList& linhas);
// True when the recipients are at a webmail that shows accents badly and the user answered "Sim" to
// having them taken out.
bool Pergunta_Remover_Acentos(const QString& destinatarios);

// The boxes of an attachment that is missing and of a send that failed.
void Avisa_Anexo_Nao_Gerado(const DocumentoEmail& d, const QString& numero, bool aoEnviar);
void Avisa_Email_Nao_Enviado(const DocumentoEmail& d, const QString& numero);

} // namespace pellurix::email
